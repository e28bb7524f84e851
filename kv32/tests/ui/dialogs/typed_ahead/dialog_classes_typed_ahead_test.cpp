// Every dialog class the number, date and typed text checks open, and those whose only widgets of
// the program are lists, with their real controls (the program's number, digit, combo and date
// widgets), in English and in Hungarian, their fields filled as a user fills them so that Enter
// may send, and once more with their dates and times left out: every access key a person can use,
// followed by Enter and by Space, typed ahead (no turn of the event loop between the keys, as a
// busy window receives them) ends exactly as with a pause after each key: the same result, the
// same records sent, the same boxes, the same buttons checked, the focus on the same control
// showing the same text. A template with such widgets that no opener builds fails the test unless
// one of the checks' short lists gives the reason.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "fw/core/resources.h"
#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "fw/test/type_ahead.h"
#include "fw/ui/datetimefield.h"
#include "kv32/logic/forms/shell/setup_rules.h"
#include "kv32/logic/res/dialog_templates.h"
#include "support/clock_support.h"
#include "support/fake_router.h"
#include "support/number_gestures.h"
#include "ui/dialogs/dates/date_dialogs.h"
#include "ui/dialogs/numbers/number_dialogs.h"
#include "ui/dialogs/numbers/number_field_check.h"
#include "ui/dialogs/texts/text_dialogs.h"
#include "ui/dialogs/typed_ahead/choice_dialogs.h"
#include "ui/dialogs/usable_keys.h"

namespace {

using numbertest::DialogOpener;

bool HoldsProgramWidget(const fw::DialogTemplate& t, const fw::ControlDef& c)
{
    return numbertest::HoldsNumber(c) || texttest::SentTypedText(t.id, c)
        || c.kind == fw::ControlKind::DateTime || c.kind == fw::ControlKind::ComboList
        || c.kind == fw::ControlKind::ComboEdit;
}

bool OpenToUser(fw::Dialog& d, const QWidget* w)
{
    return w != nullptr && w->isVisibleTo(&d) && w->isEnabled();
}

// What a user fills in before pressing Enter, in the template's order (a board before its
// securities): a choice in each list that has none, a number in each empty numeric field and a
// text in each empty text that goes to the host; the focus goes back where the dialog put it.
void FillEmptyFields(fw::Dialog& d)
{
    const fw::DialogTemplate* t = fw::findDialog(d.templateId());
    if (t == nullptr)
        return;
    const uint32_t focus = d.focusId();
    const std::vector<QWidget*> numbers = numbertest::NumberFields(d);
    for (const fw::ControlDef& c : t->controls) {
        QWidget* w = d.item(c.id);
        if (c.id == fw::kStaticId || !OpenToUser(d, w))
            continue;
        if (c.kind == fw::ControlKind::ComboList && d.curSel(c.id) < 0 && d.itemCount(c.id) > 0) {
            d.userSelect(c.id, 0);
        } else if (std::find(numbers.begin(), numbers.end(), w) != numbers.end()
            && d.itemText(c.id).empty()) {
            d.gotoItem(c.id);
            fw::test::typeKeys("100");
        } else if (texttest::SentTypedText(t->id, c) && d.itemText(c.id).empty()) {
            d.gotoItem(c.id);
            fw::test::typeKeys("AB1");
        }
    }
    if (d.item(focus) != nullptr && OpenToUser(d, d.item(focus)))
        d.gotoItem(focus);
}

// The dates and times that may be blank and hold a value, open to the user.
std::vector<uint32_t> FilledBlankableDates(fw::Dialog& d)
{
    std::vector<uint32_t> ids;
    for (const uint32_t id : d.itemIds())
        if (auto* field = d.itemAs<fw::DateTimeField>(id);
            field != nullptr && field->blankAllowed() && !field->isBlank() && OpenToUser(d, field))
            ids.push_back(id);
    return ids;
}

// Each of them emptied by Delete, as a user leaves a date or time out.
void EmptyDates(fw::Dialog& d)
{
    const uint32_t focus = d.focusId();
    for (const uint32_t id : FilledBlankableDates(d)) {
        d.gotoItem(id);
        fw::test::pressKey(QKeyCombination(Qt::Key_Delete));
    }
    if (d.item(focus) != nullptr && OpenToUser(d, d.item(focus)))
        d.gotoItem(focus);
}

// The dialog as the keys left it: the buttons checked, the control with the focus and its text.
std::string State(fw::Dialog& d)
{
    std::string out = "checked";
    for (const uint32_t id : d.itemIds())
        if (auto* button = qobject_cast<QAbstractButton*>(d.item(id));
            button != nullptr && button->isChecked())
            out += " " + std::to_string(id);
    const uint32_t focus = d.focusId();
    out += "; focus " + std::to_string(focus);
    if (focus != 0 && focus != fw::kStaticId)
        out += " \"" + d.itemText(focus) + "\"";
    return out;
}

struct Case {
    bool datesEmptied;
    int key;
    Qt::Key after;
    bool ahead;
};

// Each share of the walk, by language and every other opener, is a test of its own, so that the
// shares run side by side and none comes near the test time limit under the sanitizers.
constexpr std::size_t kShares = 2;
struct WalkShare {
    bool hungarian;
    std::size_t share;
};

class TypedAheadInClass : public numbertest::NumberDialogFixture, public ::testing::WithParamInterface<WalkShare> {
protected:
    TypedAheadInClass()
    {
        // The host accepts every transaction at once; a request whose answer an opener queued
        // (the lists a dialog asks for as it opens) gets that one.
        router.AnswerOrDropWith(
            [](const std::vector<kv32test::Msg>&) -> std::optional<std::vector<kv32test::Msg>> {
                if (!kvtest::Fake().replies.empty())
                    return std::nullopt;
                return std::vector<kv32test::Msg> { { 193, std::string("Accepted.") + '\0' } };
            });
    }

    // The keys a person can use in the opener's dialog, filled in; `opened` gets its template and
    // `dates` whether it has a date or time the user may leave out.
    std::map<int, uint32_t> KeysOf(const DialogOpener& opener, uint32_t& opened, bool& dates)
    {
        std::map<int, uint32_t> keys;
        opener.open(router, [&](fw::Dialog& dlg, const std::function<void(fw::Dialog&)>& prepare) {
            numbertest::ShownBoxes boxes;
            fw::test::runModal(dlg, [&](fw::Dialog& d) {
                ASSERT_TRUE(fw::test::showActive(d)) << opener.name;
                prepare(d);
                FillEmptyFields(d);
                opened = d.templateId();
                dates = !FilledBlankableDates(d).empty();
                keys = kv32test::UsableKeys(d);
                d.onCancel();
            });
        });
        return keys;
    }

    // One case in a fresh dialog of the opener: what the user meets afterwards.
    std::string Outcome(const DialogOpener& opener, const Case& c)
    {
        std::string out;
        opener.open(router, [&](fw::Dialog& dlg, const std::function<void(fw::Dialog&)>& prepare) {
            // A dialog a key opens from this one is noted and closed; its own tests use it.
            fw::test::Script nested;
            std::vector<uint32_t> inner;
            for (const fw::ResourceSet& set : fw::resourceSets())
                for (const fw::DialogTemplate& t : set.dialogs)
                    nested.expectDialog(t.id, [&inner](fw::Dialog& d) {
                        inner.push_back(d.templateId());
                        d.endDialog(fw::IDCANCEL);
                    });
            for (int i = 0; i < 2; ++i) {
                nested.answerFile(std::nullopt);
                nested.answerColor(std::nullopt);
                nested.answerFont(std::nullopt);
                nested.answerPrint(std::nullopt);
                nested.answerPopup(0);
            }
            numbertest::ShownBoxes boxes;
            // The user's setup as it was: the setup dialog's OK keeps the choices, which the next
            // case would start from.
            const KvSetup setup = KvCurrentSetup();
            size_t sentBefore = 0;
            size_t boxesBefore = 0;
            std::string state;
            std::vector<kv32test::Msg> sent;
            const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
                ASSERT_TRUE(fw::test::showActive(d)) << opener.name;
                prepare(d);
                FillEmptyFields(d);
                if (c.datesEmptied)
                    EmptyDates(d);
                sentBefore = router.Requests().size();
                boxesBefore = boxes.count();
                const std::vector<fw::test::TypedKey> keys
                    = { fw::test::typed(QKeyCombination(Qt::AltModifier, Qt::Key(c.key))),
                          fw::test::typed(c.after) };
                if (c.ahead)
                    fw::test::typeAhead(d, keys);
                else
                    fw::test::typeOneByOne(d, keys);
                fw::test::processEvents();
                state = State(d);
                const std::vector<kv32test::Msg> all = router.Requests();
                sent.assign(
                    all.begin() + static_cast<std::ptrdiff_t>(std::min(sentBefore, all.size())), all.end());
                if (d.isVisible())
                    d.onCancel();
            });
            KvApplySetup(setup);
            out = "result " + std::to_string(result) + "; " + state;
            for (const kv32test::Msg& m : sent)
                out += "; record " + std::to_string(m.type) + " \"" + m.bytes + "\"";
            for (size_t i = boxesBefore; i < boxes.texts().size(); ++i)
                out += "; box \"" + boxes.texts()[i] + "\"";
            for (const uint32_t id : inner)
                out += "; dialog " + std::to_string(id);
            if (!nested.fileRequests().empty())
                out += "; file dialog";
        });
        return out;
    }
};

TEST_P(TypedAheadInClass, EveryAccessKeyThenEnterOrSpaceActsAsWithAPauseInEveryDialogClass)
{
    const bool hungarian = GetParam().hungarian;
    Kv32RegisterDialogTemplates();
    // The trading time stands still, so that two dialogs of a case read the same moment.
    fw::ManualClock clock { 0, kvtest::LocalMoment(2026, 12, 10, 10, 15, 0) };
    fw::ClockScope clockScope { clock };
    std::set<uint32_t> opened;
    std::set<std::string> sending; // the openers where some case sent a record
    size_t compared = 0;
    {
        kv32test::Language language(hungarian);
        std::vector<DialogOpener> openers = datetest::DateDialogOpeners();
        openers.insert(openers.end(), choicetest::ChoiceDialogOpeners().begin(),
            choicetest::ChoiceDialogOpeners().end());
        for (std::size_t o = 0; o < openers.size(); ++o) {
            const DialogOpener& opener = openers[o];
            uint32_t templateId = 0;
            bool dates = false;
            const std::map<int, uint32_t> keys = KeysOf(opener, templateId, dates);
            opened.insert(templateId);
            if (o % kShares != GetParam().share)
                continue;
            for (const bool datesEmptied : { false, true })
                for (const auto& [key, control] : keys)
                    for (const Qt::Key after : { Qt::Key_Return, Qt::Key_Space }) {
                        if (datesEmptied && !dates)
                            continue;
                        const std::string paused = Outcome(opener, { datesEmptied, key, after, false });
                        const std::string ahead = Outcome(opener, { datesEmptied, key, after, true });
                        ++compared;
                        if (paused.find("; record ") != std::string::npos)
                            sending.insert(opener.name);
                        EXPECT_EQ(ahead, paused)
                            << (hungarian ? "hu " : "en ") << opener.name << " (" << templateId << "), Alt+"
                            << QKeySequence(key).toString().toStdString() << " (control " << control
                            << ") then " << (after == Qt::Key_Return ? "Enter" : "Space")
                            << (datesEmptied ? ", its dates and times left out" : "");
                    }
        }
    }
    // The program's templates with its own widgets, each opened in its class or listed with a reason.
    std::set<uint32_t> unopened;
    for (const std::span<const numbertest::UnopenedTemplate> list :
        { numbertest::UnopenedTemplates(), datetest::UnopenedDateTemplates(),
            texttest::UnopenedTextTemplates(), choicetest::UnopenedChoiceTemplates() })
        for (const numbertest::UnopenedTemplate& u : list)
            unopened.insert(u.id);
    for (const auto& [id, title] : numbertest::ProgramTemplatesWith(HoldsProgramWidget))
        EXPECT_TRUE(opened.count(id) != 0 || unopened.count(id) != 0)
            << "template " << id << " (" << title
            << ") holds the program's widgets but no dialog class of it is opened";
    EXPECT_GT(compared, 200u / kShares);
    // Filled in, Enter sends in many dialogs; otherwise every case would only meet a refusal.
    EXPECT_GT(sending.size(), 10u / kShares);
    ::testing::Test::RecordProperty("compared", int(compared));
    ::testing::Test::RecordProperty("sending", int(sending.size()));
}

INSTANTIATE_TEST_SUITE_P(Shares, TypedAheadInClass,
    ::testing::Values(WalkShare { false, 0 }, WalkShare { false, 1 }, WalkShare { true, 0 }, WalkShare { true, 1 }),
    [](const ::testing::TestParamInfo<WalkShare>& info) {
        return std::string(info.param.hungarian ? "Hungarian" : "English") + std::to_string(info.param.share + 1);
    });

} // namespace
