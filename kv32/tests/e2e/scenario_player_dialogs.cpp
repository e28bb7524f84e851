// Scenario player steps in dialogs: setting controls, expecting items, pressing buttons.
#include "scenario_player.h"
#include "scenario_player_text.h"
#include "scenario_reach.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QTabBar>
#include <algorithm>

#include "fw/core/codepage.h"
#include "fw/test/box_keys.h"
#include "fw/ui/datetimefield.h"
#include "fw/ui/dialog.h"
#include "fw/ui/paths.h"
#include "fw/ui/propertysheet.h"
#include "kvcore/ui/num_edit_widget.h"

void CScenarioPlayer::SetControl(const ScenarioStep& step, fw::Dialog& dialog)
{
    // An id that Id cannot read ends the step here, and nothing in the dialog is touched.
    const auto id = Id(step, 0);
    if (!id)
        return;
    QWidget* w = dialog.item(*id);
    if (w == nullptr)
        return Fail(
            step, "dialog " + std::to_string(dialog.templateId()) + " has no control " + step.args[0]);
    if (!dialog.isItemEnabled(*id))
        return Fail(step, "control " + step.args[0] + " is disabled");
    // The value goes to the first kind of control that matches, in this order: date-time field,
    // path, number edit, tab bar, combo or list, button, and anything else is typed.
    if (qobject_cast<fw::DateTimeField*>(w) != nullptr)
        return SetTime(step, *w);
    // A path is typed as the file system names it, whatever its characters.
    if (fw::isPathItem(dialog, *id))
        return dialog.userType(*id, step.args[1]);
    // Every control past this point takes the value in Windows-1250, so a character outside it
    // fails the step before any key is sent.
    const fw::ToCp1250Result value = fw::utf8ToCp1250(step.args[1]);
    if (!value.ok())
        return Fail(step, "the value has a character outside Windows-1250");
    if (auto* number = qobject_cast<KvNumEditWidget*>(w)) {
        // The number edit takes keys, as the user types them over its whole text.
        number->setFocus();
        // Selecting all first makes the typed keys replace the old text instead of adding to it.
        number->engine().SetSelAll();
        for (const char c : value.text) {
            // Each byte goes as one key press with no key code, only the character as its text,
            // and no release follows it.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QLatin1Char(c)));
            QApplication::sendEvent(number, &press);
        }
        return;
    }
    auto* tabs = qobject_cast<QTabBar*>(w);
    // The control may be a tab bar itself or hold one, as a tab widget does.
    if (tabs == nullptr)
        tabs = w->findChild<QTabBar*>();
    if (tabs != nullptr) {
        // Tab texts lose their '&' access-key marks and are compared in Windows-1250 through
        // CellMatches, so a tab shown as "&General" can match "General".
        for (int i = 0; i < tabs->count(); ++i)
            if (CellMatches(fw::utf8ToCp1250(tabs->tabText(i).remove(QLatin1Char('&')).toStdString()).text,
                    value.text)) {
                tabs->setCurrentIndex(i);
                return;
            }
        return Fail(step, "control " + step.args[0] + " has no tab \"" + step.args[1] + "\"");
    }
    auto* combo = qobject_cast<QComboBox*>(w);
    if (combo != nullptr || qobject_cast<QListWidget*>(w) != nullptr) {
        // An item's text in each language: "a|b" picks whichever the list has.
        int index = -1;
        const auto find = [&] {
            // For "a|b" the loop tries "a" (from 0 to the bar) and then "b" (from the bar plus one
            // to the end), stopping at the first that is found. A value with no bar is tried once
            // whole, and an empty value is tried once as "".
            for (size_t from = 0; index < 0 && from <= value.text.size();) {
                const size_t bar = std::min(value.text.find('|', from), value.text.size());
                const std::string wanted = value.text.substr(from, bar - from);
                // An exact match is tried before findString's own matching, so an item equal to
                // the text wins over one that only resembles it.
                index = dialog.findStringExact(*id, -1, wanted);
                if (index < 0)
                    index = dialog.findString(*id, -1, wanted);
                from = bar + 1;
            }
            return index >= 0;
        };
        // A list the host's answer fills (a group just created) is picked from once the item is
        // there, as a user waits to see it; an editable combo takes the text typed instead.
        if (!find() && (combo == nullptr || !combo->isEditable()))
            WaitFor(find);
        if (index >= 0) {
            dialog.userSelect(*id, index);
            return;
        }
        // An editable combo with no such item falls through and has the text typed into it.
        if (combo == nullptr || !combo->isEditable()) {
            std::string items;
            // The failure lists at most the first 20 items.
            for (int i = 0; i < dialog.itemCount(*id) && i < 20; ++i)
                items += " \"" + Utf8(dialog.itemString(*id, i)) + "\"";
            return Fail(
                step, "control " + step.args[0] + " has no item \"" + step.args[1] + "\"; items:" + items);
        }
    } else if (qobject_cast<QAbstractButton*>(w) != nullptr)
        return Fail(step, "control " + step.args[0] + " is a button: use check or press");
    // Reached by edits, by controls of no other kind above, and by an editable combo whose text
    // matched no item.
    dialog.userType(*id, value.text);
}

void CScenarioPlayer::ExpectItem(const ScenarioStep& step, fw::Dialog& dialog)
{
    const auto id = Id(step, 0);
    if (!id)
        return;
    if (dialog.item(*id) == nullptr)
        return Fail(
            step, "dialog " + std::to_string(dialog.templateId()) + " has no control " + step.args[0]);
    const fw::ToCp1250Result text = fw::utf8ToCp1250(step.args[1]);
    if (!text.ok())
        return Fail(step, "the text has a character outside Windows-1250");
    // No third argument, or any third argument but "0", expects the item to be there.
    const bool wanted = step.args.size() < 3 || step.args[2] != "0";
    // An item's text in each language: "a|b" is either.
    const auto has = [&] {
        // This splits the text on '|' as SetControl does, but only findString is asked, with no
        // exact pass first.
        for (size_t from = 0; from <= text.text.size();) {
            const size_t bar = std::min(text.text.find('|', from), text.text.size());
            if (dialog.findString(*id, -1, text.text.substr(from, bar - from)) >= 0)
                return true;
            from = bar + 1;
        }
        return false;
    };
    // WaitFor reruns has until it gives the wanted answer, so an item expected to be gone is
    // waited for until it is removed.
    if (WaitFor([&] { return has() == wanted; }))
        return;
    std::string items;
    for (int i = 0; i < dialog.itemCount(*id) && i < 20; ++i)
        items += " \"" + Utf8(dialog.itemString(*id, i)) + "\"";
    Fail(step,
        "control " + step.args[0] + (wanted ? " has no item \"" : " still has an item \"") + step.args[1]
            + "\"; items:" + items);
}

// args[0] is "ok", "cancel" or a control id. args[1], when given, names the road by which
// pressButton reaches the button.
void CScenarioPlayer::Press(const ScenarioStep& step, fw::Dialog& dialog)
{
    uint32_t id = 0;
    if (step.args[0] == "ok")
        id = fw::kIdOk;
    else if (step.args[0] == "cancel")
        id = fw::kIdCancel;
    else if (const auto n = Id(step, 0))
        id = *n;
    else
        return;
    if (dialog.item(id) == nullptr)
        return Fail(step, "dialog " + std::to_string(dialog.templateId()) + " has no button " + step.args[0]);
    if (!dialog.isItemEnabled(id))
        return Fail(step, "button " + step.args[0] + " is disabled");
    // Coverage is noted once the button is found and enabled, before it is pressed.
    Cover("dialog " + std::to_string(dialog.templateId()) + " button " + std::to_string(id));
    // OK and Apply of a property sheet are the buttons of the page in front: they apply it.
    if (const auto* sheet = dynamic_cast<const fw::PropertySheet*>(&dialog);
        sheet != nullptr && (id == fw::kIdOk || id == fw::kIdApplyNow))
        if (const fw::PropertyPage* page = sheet->page(sheet->activeIndex()))
            Cover("dialog " + std::to_string(page->templateId()) + " button " + std::to_string(id));
    // Without a road the button is clicked through userClick, and the window is not activated
    // first.
    if (step.args.size() < 2) {
        dialog.userClick(id);
        return;
    }
    const std::optional<fw::test::Road> road = fw::test::roadNamed(step.args[1]);
    if (!road)
        return Fail(step, "a road is click, tab-enter, tab-space, alt-key, letter, escape or close");
    // A road needs a real button widget, while userClick above takes any control id.
    auto* button = qobject_cast<QAbstractButton*>(dialog.item(id));
    if (button == nullptr)
        return Fail(step, "control " + step.args[0] + " is not a button");
    // Keys come to the active window, and its access keys answer only there.
    if (QWidget* window = button->window(); !window->isActiveWindow()) {
        window->activateWindow();
        WaitFor([window] { return window->isActiveWindow(); });
    }
    if (!fw::test::pressButton(dialog, *button, *road))
        return Fail(step, std::string("the button is not reached by ") + step.args[1]);
}
