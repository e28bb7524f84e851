// Every dialog template of the core library and the workstation, in English and Hungarian:
// Tab and Shift+Tab visit the controls in the template's order, also where a numeric field
// replaced the template's edit after the dialog was built (as the dialogs do with every
// right-aligned edit of a number), and the focus arriving in an edit by Tab, Shift+Tab, an
// access key or as the dialog's first focus selects its whole text, so that typed digits
// replace a prefilled value.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fw/core/resources.h"
#include "fw/test/keys.h"
#include "fw/ui/app.h"
#include "fw/ui/text.h"
#include "kv32/logic/res/dialog_templates.h"
#include "kv32/ui/dialogs/kv_dialog.h"
#include "kvcore/controls/num_edit.h"
#include "kvcore/ui/num_edit_widget.h"
#include "support/number_gestures.h"

namespace {

constexpr const char* kPrefill = "5976.60";
constexpr const char* kTyped = "15";

bool IsProductModule(std::string_view module)
{
    return module.starts_with("kvcore") || module.starts_with("kv32");
}

bool IsNumberEdit(const fw::ControlDef& c)
{
    return c.kind == fw::ControlKind::Edit && (c.style & fw::StyleRight) && !(c.style & fw::StyleMultiline);
}

bool IsCaption(fw::ControlKind kind)
{
    return kind == fw::ControlKind::Label || kind == fw::ControlKind::GroupBox
        || kind == fw::ControlKind::Picture;
}

// A template's dialog as the program builds it, with its numeric fields in place and every
// field holding a value.
struct BuiltDialog {
    explicit BuiltDialog(const fw::DialogTemplate& t)
        : tmpl(t)
        , dialog(t.id)
    {
        dialog.initialize();
        for (const fw::ControlDef& c : t.controls)
            if (c.id != fw::kStaticId && IsNumberEdit(c) && dialog.item(c.id) != nullptr) {
                CDblEdit& edit = engines.emplace_back();
                edit.Initialize("", true);
                edit.SetDecMax(2);
                dialog.setItemWidget(c.id, std::make_unique<KvNumEditWidget>(edit));
            }
        Prefill();
    }

    void Prefill()
    {
        for (const fw::ControlDef& c : tmpl.controls) {
            QWidget* w = c.id == fw::kStaticId ? nullptr : dialog.item(c.id);
            if (auto* number = qobject_cast<KvNumEditWidget*>(w))
                number->setText(QString::fromLatin1(kPrefill).replace(u'.', QLatin1Char(KvDecimalChar())));
            else if (qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QComboBox*>(w) != nullptr)
                dialog.setItemText(c.id, "ABC");
        }
    }

    // A control takes the focus itself, through its focus proxy or in one of its parts (a grid).
    bool TakesTab(const QWidget* w) const
    {
        if (w == nullptr || !w->isVisibleTo(&dialog) || !w->isEnabled())
            return false;
        const QWidget* target = w;
        while (target->focusProxy() != nullptr)
            target = target->focusProxy();
        if ((target->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            return true;
        for (const QWidget* part : w->findChildren<QWidget*>())
            if (!part->isWindow() && part->isVisibleTo(&dialog) && (part->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
                return true;
        return false;
    }

    // The controls Tab stops at, in the template's order; a group of radio buttons is one stop,
    // at its checked button or else its first.
    std::vector<uint32_t> TabStops() const
    {
        std::vector<uint32_t> stops;
        std::set<const QButtonGroup*> groups;
        for (const fw::ControlDef& c : tmpl.controls) {
            if (IsCaption(c.kind) || c.id == fw::kStaticId)
                continue;
            QWidget* w = dialog.item(c.id);
            if (!TakesTab(w))
                continue;
            auto* radio = qobject_cast<QRadioButton*>(w);
            const QButtonGroup* group = radio != nullptr ? radio->group() : nullptr;
            if (group == nullptr) {
                stops.push_back(c.id);
                continue;
            }
            if (!groups.insert(group).second)
                continue;
            QWidget* stop = TakesTab(group->checkedButton()) ? group->checkedButton() : w;
            for (const fw::ControlDef& member : tmpl.controls)
                if (member.id != fw::kStaticId && dialog.item(member.id) == stop)
                    stops.push_back(member.id);
        }
        return stops;
    }

    const fw::DialogTemplate& tmpl;
    std::deque<CDblEdit> engines; // outlive the dialog's fields
    CKvDialog dialog;
};

// A field that takes typing, and what typing "15" over its whole text leaves.
enum class Field { None, ReadOnly, Text, Number, Combo };

Field FieldOf(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->isReadOnly() ? Field::ReadOnly : Field::Text;
    if (qobject_cast<KvNumEditWidget*>(w) != nullptr)
        return Field::Number;
    if (auto* c = qobject_cast<QComboBox*>(w); c != nullptr && c->isEditable())
        return Field::Combo;
    return Field::None;
}

// Empty when the field took the typed digits in place of its whole text.
std::string TypedOver(BuiltDialog& built, uint32_t id)
{
    QWidget* w = built.dialog.item(id);
    const Field field = FieldOf(w);
    if (field == Field::None)
        return {};
    if (field == Field::ReadOnly) {
        auto* e = qobject_cast<QLineEdit*>(w);
        return e->selectedText() == e->text() ? "" : "the read-only text is not selected";
    }
    const std::string before = built.dialog.itemText(id);
    fw::test::typeKeys(kTyped);
    const std::string after = built.dialog.itemText(id);
    bool replaced = after == kTyped;
    if (field == Field::Number) {
        // The field's own form of 15 (no digits of the old value left in it).
        auto* number = qobject_cast<KvNumEditWidget*>(w);
        auto* engine = dynamic_cast<KvDblEditBase*>(&number->engine());
        replaced = engine != nullptr && engine->GetValue() == 15.0;
    }
    return replaced ? ""
                    : "typing " + std::string(kTyped) + " over \"" + before + "\" gave \"" + after + "\"";
}

std::string Ids(const std::vector<uint32_t>& ids)
{
    std::string out;
    for (uint32_t id : ids)
        out += (out.empty() ? "" : " ") + std::to_string(id);
    return out;
}

// The walk from the first stop round to it again, one id per control (a control made of
// several focusable parts, like a grid, counts once).
std::vector<uint32_t> Walk(
    BuiltDialog& built, bool forward, const std::vector<uint32_t>& stops, std::vector<std::string>& problems)
{
    std::vector<uint32_t> seen;
    uint32_t previous = stops.front();
    built.dialog.gotoItem(previous);
    for (size_t step = 0; step < stops.size() * 4 + 8; ++step) {
        const uint32_t id = fw::test::tabWalk(built.dialog, forward, 1).front();
        if (id == previous)
            continue; // another part of the same control, or nowhere else to go
        if (id == stops.front())
            break;
        seen.push_back(id);
        previous = id;
        if (const std::string wrong = TypedOver(built, id); !wrong.empty())
            problems.push_back(
                std::string(forward ? "Tab" : "Shift+Tab") + " to " + std::to_string(id) + ": " + wrong);
    }
    return seen;
}

// A label's access key that no other control of the dialog shares.
std::map<QLabel*, QKeyCombination> AccessKeys(QWidget& dialog)
{
    std::map<int, int> uses;
    std::map<QLabel*, QKeyCombination> keys;
    auto keyOf = [](const QString& text) {
        const QKeySequence seq = QKeySequence::mnemonic(text);
        return seq.isEmpty() ? QKeyCombination() : seq[0];
    };
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisibleTo(&dialog) && label->buddy() != nullptr)
            if (const QKeyCombination k = keyOf(label->text());
                k.key() != Qt::Key_unknown && k.toCombined() != 0) {
                ++uses[k.toCombined()];
                keys[label] = k;
            }
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (button->isVisibleTo(&dialog))
            if (const QKeyCombination k = keyOf(button->text()); k.toCombined() != 0)
                ++uses[k.toCombined()];
    std::erase_if(keys, [&](const auto& entry) { return uses[entry.second.toCombined()] > 1; });
    return keys;
}

std::vector<std::string> CheckDialog(const fw::DialogTemplate& t)
{
    std::vector<std::string> problems;
    BuiltDialog built(t);
    fw::Dialog& dialog = built.dialog;
    if (!fw::test::showActive(dialog)) {
        dialog.hide();
        return { "the dialog did not become the active window" };
    }
    const std::vector<uint32_t> stops = built.TabStops();
    if (stops.empty()) {
        dialog.hide();
        return {};
    }
    // The first focus: nothing set it, so the first stop of the template.
    if (dialog.focusId() != stops.front())
        problems.push_back(
            "first focus on " + std::to_string(dialog.focusId()) + ", not " + std::to_string(stops.front()));
    else if (const std::string wrong = TypedOver(built, stops.front()); !wrong.empty())
        problems.push_back("first focus: " + wrong);

    built.Prefill();
    if (const auto forward = Walk(built, true, stops, problems);
        forward != std::vector<uint32_t>(stops.begin() + 1, stops.end()))
        problems.push_back("Tab visits " + Ids(forward) + "; the template has " + Ids(stops));
    built.Prefill();
    std::vector<uint32_t> reversed(stops.rbegin(), stops.rend() - 1);
    if (const auto backward = Walk(built, false, stops, problems); backward != reversed)
        problems.push_back("Shift+Tab visits " + Ids(backward) + "; the template has " + Ids(stops));

    built.Prefill();
    for (const auto& [label, key] : AccessKeys(dialog)) {
        const uint32_t buddy = [&] {
            for (uint32_t id : stops)
                if (dialog.item(id) == label->buddy())
                    return id;
            return 0u;
        }();
        if (buddy == 0 || FieldOf(label->buddy()) == Field::None)
            continue;
        dialog.gotoItem(buddy == stops.front() ? stops.back() : stops.front());
        fw::test::pressKey(key);
        const std::string name = "access key of \"" + fw::fromQt(label->text()) + "\"";
        if (dialog.focusId() != buddy)
            problems.push_back(name + " gave the focus to " + std::to_string(dialog.focusId()) + ", not "
                + std::to_string(buddy));
        else if (const std::string wrong = TypedOver(built, buddy); !wrong.empty())
            problems.push_back(name + ": " + wrong);
    }
    dialog.hide();
    return problems;
}

TEST(DialogFocusOrder, EveryTemplateTabsInItsOrderAndSelectsAFieldOnArrival)
{
    fw::App app;
    Kv32RegisterDialogTemplates();
    size_t dialogs = 0;
    for (const bool hungarian : { false, true }) {
        kv32test::Language language(hungarian);
        for (const fw::ResourceSet& set : fw::resourceSets()) {
            if (!IsProductModule(set.module))
                continue;
            for (const fw::DialogTemplate& t : set.dialogs) {
                ++dialogs;
                for (const std::string& problem : CheckDialog(t))
                    ADD_FAILURE() << (hungarian ? "hu" : "en") << " dialog " << t.id << " (" << t.titleEn
                                  << "): " << problem;
            }
        }
    }
    EXPECT_GT(dialogs, 100u);
}

} // namespace
