// Every typed text field of every dialog the workstation registers (titles, references, comments,
// names, accounts, passwords, the message and news texts), in the dialog's own class, in English and
// in Hungarian: a character the host's code page cannot carry, typed as a key press, is refused when
// the user presses OK, with the character named in the user's language, the field given the focus,
// the dialog left open and nothing sent to the host. The texts the program keeps to itself (its
// table of them) take any character. The fields come from the program's templates; a template with
// typed text that no opener builds fails the test unless it is on the short list below with its
// reason.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "kv32/logic/res/dialog_templates.h"
#include "kv32/logic/res/local_texts.h"
#include "kvcore/ui/sendable_text.h"
#include "support/number_gestures.h"
#include "ui/dialogs/numbers/number_dialogs.h"
#include "ui/dialogs/texts/text_dialogs.h"

namespace texttest {
namespace {

// CYRILLIC CAPITAL LETTER ZHE: a letter a user may well type, which Windows-1250 lacks.
constexpr char32_t kUnsendable = 0x0416;

// A typed text the program keeps to itself: it takes any character.
bool KeptLocal(uint32_t templateId, uint32_t id)
{
    const std::vector<uint32_t> local = Kv32LocalTextIds(templateId);
    return std::find(local.begin(), local.end(), id) != local.end();
}

std::map<uint32_t, std::string> TemplatesWithTypedText()
{
    return numbertest::ProgramTemplatesWith(
        [](const fw::DialogTemplate& t, const fw::ControlDef& c) { return SentTypedText(t.id, c); });
}

// The fields of the dialog's own template that the user can type into as it stands: those that
// go to the host, or those the program keeps to itself.
std::vector<uint32_t> OpenTextFields(fw::Dialog& d, bool local)
{
    std::vector<uint32_t> ids;
    if (const fw::DialogTemplate* t = fw::findDialog(d.templateId()))
        for (const fw::ControlDef& c : t->controls)
            if (KvTypedTextControl(c) && KeptLocal(t->id, c.id) == local && d.item(c.id) != nullptr
                && d.item(c.id)->isVisibleTo(&d) && d.item(c.id)->isEnabled())
                ids.push_back(c.id);
    return ids;
}

// The widget that takes the keys of a field.
QWidget* KeyTarget(QWidget* field)
{
    if (auto* combo = qobject_cast<QComboBox*>(field); combo != nullptr && combo->lineEdit() != nullptr)
        return combo->lineEdit();
    return field;
}

QString Shown(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(KeyTarget(field)))
        return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        return plain->toPlainText();
    return {};
}

void Restore(QWidget* field, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(KeyTarget(field)))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        plain->setPlainText(text);
}

void TypeCharacter(QWidget* field, char32_t character)
{
    QWidget* target = KeyTarget(field);
    const QString text = QString::fromUcs4(&character, 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

using TypedTextCheck = numbertest::NumberDialogFixture;

TEST_F(TypedTextCheck, EveryTypedTextFieldRefusesACharacterTheHostCannotCarryAndSendsNothing)
{
    Kv32RegisterDialogTemplates();
    std::vector<numbertest::DialogOpener> openers(
        numbertest::DialogOpeners().begin(), numbertest::DialogOpeners().end());
    openers.insert(openers.end(), TextDialogOpeners().begin(), TextDialogOpeners().end());
    const std::map<uint32_t, std::string> withText = TemplatesWithTypedText();
    std::set<uint32_t> checked;
    std::set<std::pair<uint32_t, uint32_t>> localChecked;
    size_t fieldsChecked = 0;
    size_t byOk = 0;
    for (const bool hungarian : { false, true }) {
        kv32test::Language language(hungarian);
        const std::string expected = KvUnsendableMessage(kUnsendable);
        for (const numbertest::DialogOpener& opener : openers) {
            const std::string where = std::string(hungarian ? "hu " : "en ") + opener.name;
            opener.open(router, [&](fw::Dialog& dlg, const std::function<void(fw::Dialog&)>& prepare) {
                if (withText.count(dlg.templateId()) == 0 && Kv32LocalTextIds(dlg.templateId()).empty())
                    return;
                fw::test::runModal(dlg, [&](fw::Dialog& d) {
                    ASSERT_TRUE(fw::test::showActive(d)) << where;
                    prepare(d);
                    const std::vector<uint32_t> fields = OpenTextFields(d, false);
                    // A dialog opened with its text fields closed is checked by another opener of
                    // its class (the coverage check at the end says so).
                    for (const uint32_t id : fields) {
                        const std::string name = where + ", field " + std::to_string(id);
                        QWidget* field = d.item(id);
                        const QString before = Shown(field);
                        d.gotoItem(id);
                        TypeCharacter(field, kUnsendable);
                        ASSERT_TRUE(Shown(field).contains(QString::fromUcs4(&kUnsendable, 1))) << name;
                        const size_t sentBefore = router.Requests().size();
                        fw::test::Script boxes;
                        boxes.answerMessageBox(fw::IDOK);
                        if (d.isItemEnabled(fw::kIdOk)) {
                            d.userClick(fw::kIdOk);
                            ++byOk;
                        } else {
                            // OK is off until the rest is filled in (or another button sends): the
                            // check every send asks first finds the field as it stands.
                            EXPECT_FALSE(KvSendableFields(d)) << name;
                        }
                        ASSERT_EQ(boxes.messageBoxes().size(), 1u) << name;
                        EXPECT_EQ(boxes.messageBoxes()[0], expected) << name;
                        EXPECT_TRUE(d.isVisible()) << name << ": the dialog stays open";
                        EXPECT_EQ(d.focusId(), id) << name << ": the field has the focus";
                        EXPECT_EQ(router.Requests().size(), sentBefore) << name << ": nothing is sent";
                        Restore(field, before);
                        checked.insert(d.templateId());
                        ++fieldsChecked;
                    }
                    // A text the program keeps to itself takes the character: the check every
                    // send asks first says nothing (an unanswered box fails the test).
                    for (const uint32_t id : OpenTextFields(d, true)) {
                        QWidget* field = d.item(id);
                        const QString before = Shown(field);
                        d.gotoItem(id);
                        TypeCharacter(field, kUnsendable);
                        fw::test::Script noBox;
                        EXPECT_TRUE(KvSendableFields(d, Kv32LocalTextIds(d.templateId())))
                            << where << ", field " << id;
                        EXPECT_TRUE(noBox.messageBoxes().empty()) << where << ", field " << id;
                        Restore(field, before);
                        localChecked.insert({ d.templateId(), id });
                    }
                    d.onCancel();
                });
            });
        }
    }
    std::set<uint32_t> unopened;
    for (const numbertest::UnopenedTemplate& u : UnopenedTextTemplates()) {
        unopened.insert(u.id);
        EXPECT_EQ(checked.count(u.id), 0u) << "template " << u.id << " is checked after all: " << u.reason;
    }
    for (const auto& [id, title] : withText)
        EXPECT_TRUE(checked.count(id) != 0 || unopened.count(id) != 0)
            << "template " << id << " (" << title
            << ") has typed text fields but no dialog class of it is checked";
    for (const Kv32LocalText& local : Kv32LocalTexts())
        EXPECT_EQ(localChecked.count({ local.templateId, local.controlId }), 1u)
            << "template " << local.templateId << ", field " << local.controlId << " (" << local.use
            << "): no dialog of it was checked";
    EXPECT_LE(UnopenedTextTemplates().size(), 4u)
        << "the list of templates not opened is meant to stay short";
    EXPECT_GT(fieldsChecked, 40u);
    EXPECT_GT(byOk * 4, fieldsChecked * 3) << "most fields are refused as the user meets it, by OK";
}

} // namespace
} // namespace texttest
