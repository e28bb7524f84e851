// Every dialog template of the program (the core library's, the workstation's and the common
// font and page dialogs), in English and Hungarian: Alt and a letter reaches one control. No two
// controls of a dialog share an access key: labels (whose key moves the focus to the control
// they caption), buttons, check boxes, radio buttons and group boxes alike, hidden ones too,
// since the dialogs show them as the input asks. The program's own English templates give a few
// keys to two controls, as their users know them; the Hungarian texts share none. Pressed, each
// key reaches its own control, and no two captions send their keys to the same control.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fw/core/resources.h"
#include "fw/test/keys.h"
#include "fw/ui/app.h"
#include "fw/ui/commondlg.h"
#include "fw/ui/dialog.h"
#include "kv32/logic/res/alert_dialog_ids.h"
#include "kv32/logic/res/dialog_templates.h"
#include "kv32/logic/res/filter_dialog_ids.h"
#include "kv32/logic/res/market_dialogs_ids.h"
#include "kv32/logic/res/order_dialogs_ids.h"
#include "kv32/logic/res/order_entry_ids.h"
#include "kvcore/dialogs/grid_props_page.h"
#include "program_dialogs.h"
#include "support/number_gestures.h"

namespace {

// Keys of a dialog, as lower-case letters.
struct DialogKeys {
    std::uint32_t dialog;
    const char* keys;
};

// The keys the program's English templates give to two or three controls, kept so that the
// English dialogs read as their users know them. Pressed again, a shared key moves on to its next owner.
constexpr DialogKeys kSharedInEnglish[] = {
    // B&oard:/C&onfirm, Se&curity:/Good Till &Cancelled, &Price:/Send To &POB:, Broker &Ref.:/Buyin O&rder
    { IDD_ORDER_ENTRY, "ocpr" },
    // &Security:/&Session Order, &Price:/Stop &Price:, &Yield/Da&y Order, &Orig Qty:/C&onfirm
    { IDD_AMEND, "spyo" },
    // &Board:/&Buy, &Order Number:/C&onfirm
    { IDD_WITHDRAW, "bo" },
    // &User:/&Up
    { IDD_MM_TICK, "u" },
    // &Quantity of the buy side/&Quantity of the sell side
    { IDD_MM_ORDER, "q" },
    // Mark&et Maker/&Expired, Good Till Can&celled/&Clear
    { IDD_FILTER_ORDER, "ec" },
    // Un&confirmed/&Clear
    { IDD_FILTER_NDEAL, "c" },
    // &Copy/Good Till Can&celled/&Clear, T&rading Accounts:/&Rejected
    { IDD_FILTER_PRIVATE_ORDER, "cr" },
    // &Board: (fixed)/&Buy, &Security: (fixed)/&Sell: the side cannot be changed
    { IDD_ND_AMEND, "bs" },
    // C&reate/Clea&r of the user's, the firm's and the security's alerts
    { IDD_TRADER_ALERT, "r" },
    { IDD_FIRM_ALERT, "r" },
    { IDD_SEC_ALERT, "r" },
    // &Horizontal Lines/&Head/Foot...
    { IDD_GRID_PROPERTIES, "h" },
};

// English captions of texts that take no focus, whose keys move on to the next control, which
// has a caption of its own: the amend's fixed board and security, the deal amendment's and the deal
// confirmation's fixed board, security, counterparty, price and quantity.
constexpr DialogKeys kOnwardInEnglish[] = {
    { IDD_AMEND, "bs" },
    { IDD_ND_AMEND, "bs" },
    { IDD_ND_CONFIRM, "bscpq" },
};

bool Listed(std::span<const DialogKeys> list, std::uint32_t dialog, char key)
{
    for (const DialogKeys& entry : list)
        if (entry.dialog == dialog && std::string_view(entry.keys).find(key) != std::string_view::npos)
            return true;
    return false;
}

// A control that answers an access key, and where the key takes the user.
struct Owner {
    QWidget* widget;
    std::string text;
    QWidget* target; // the control a caption's key moves the focus to; null for a button
};

int KeyOf(const QString& text)
{
    const QKeySequence seq = QKeySequence::mnemonic(text);
    return seq.isEmpty() ? 0 : seq[0].toCombined();
}

// The owners of each key in the built dialog, as the dialog layer gave them their keys.
std::map<int, std::vector<Owner>> KeyOwners(fw::Dialog& dialog)
{
    std::map<int, std::vector<Owner>> owners;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (const int key = KeyOf(label->text()); key != 0 && label->buddy() != nullptr)
            owners[key].push_back({ label, label->text().toStdString(), label->buddy() });
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>())
        if (const int key = KeyOf(box->title()); key != 0)
            owners[key].push_back({ box, box->title().toStdString(),
                qobject_cast<QWidget*>(box->property("fwKeyTarget").value<QObject*>()) });
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        if (const int key = KeyOf(button->text()); key != 0)
            owners[key].push_back({ button, button->text().toStdString(), nullptr });
    return owners;
}

// The control's id, or the id of the control it is a part of (0 for none).
std::uint32_t IdOf(const fw::Dialog& dialog, const QWidget* w)
{
    for (const std::uint32_t id : dialog.itemIds())
        if (const QWidget* item = dialog.item(id); item == w || (item != nullptr && item->isAncestorOf(w)))
            return id;
    return 0;
}

char Letter(int key)
{
    const int code = key & ~Qt::KeyboardModifierMask;
    return code < 128 ? static_cast<char>(std::tolower(code)) : '\0';
}

std::string Texts(const std::vector<Owner>& owners)
{
    std::string out;
    for (const Owner& o : owners)
        out += (out.empty() ? "\"" : ", \"") + o.text + "\"";
    return out;
}

bool TakesFocus(const QWidget* w, const QWidget& dialog)
{
    if (w == nullptr || !w->isVisibleTo(&dialog) || !w->isEnabled())
        return false;
    if (w->focusPolicy() != Qt::NoFocus
        || (w->focusProxy() != nullptr && w->focusProxy()->focusPolicy() != Qt::NoFocus))
        return true;
    for (const QWidget* part : w->findChildren<QWidget*>())
        if (part->focusPolicy() != Qt::NoFocus)
            return true;
    return false;
}

// The key pressed with the focus nowhere: a caption's key puts it in its control, a button's
// key presses the button.
std::string Press(fw::Dialog& dialog, int key, const Owner& owner)
{
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    const auto* button = qobject_cast<QAbstractButton*>(owner.widget);
    int pressed = 0;
    QMetaObject::Connection counting;
    if (button != nullptr)
        counting = QObject::connect(button, &QAbstractButton::pressed, [&pressed] { ++pressed; });
    fw::test::pressKey(QKeyCombination::fromCombined(key));
    QObject::disconnect(counting);
    if (button != nullptr)
        return pressed == 1 ? "" : "did not press the button";
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && (focus == owner.target || owner.target->isAncestorOf(focus)))
        return {};
    return "gave the focus to "
        + (focus != nullptr ? std::to_string(IdOf(dialog, focus)) : std::string("nothing"));
}

std::vector<std::string> CheckDialog(const fw::DialogTemplate& t, bool english)
{
    std::vector<std::string> problems;
    auto dialog = std::make_unique<fw::Dialog>(t);
    const std::map<int, std::vector<Owner>> owners = KeyOwners(*dialog);
    std::map<QWidget*, std::vector<Owner>> captionsOf;
    for (const auto& [key, group] : owners) {
        const std::string name = QKeySequence(key).toString().toStdString();
        if (group.size() > 1 && !(english && Listed(kSharedInEnglish, t.id, Letter(key))))
            problems.push_back(name + " belongs to " + Texts(group));
        for (const Owner& o : group)
            if (o.target != nullptr && !(english && Listed(kOnwardInEnglish, t.id, Letter(key))))
                captionsOf[o.target].push_back(o);
    }
    // The list of shared keys stays true: each is still shared.
    for (const DialogKeys& entry : kSharedInEnglish)
        for (const char* key = entry.keys; english && entry.dialog == t.id && *key != '\0'; ++key)
            if (std::count_if(owners.begin(), owners.end(),
                    [&](const auto& o) { return Letter(o.first) == *key && o.second.size() > 1; })
                == 0)
                problems.push_back(
                    std::string("Alt+") + char(std::toupper(*key)) + " is listed as shared but is not");
    // ... and so does the list of captions whose keys move on: each is still a caption's key.
    for (const DialogKeys& entry : kOnwardInEnglish)
        for (const char* key = entry.keys; english && entry.dialog == t.id && *key != '\0'; ++key)
            if (std::none_of(owners.begin(), owners.end(), [&](const auto& o) {
                    return Letter(o.first) == *key
                        && std::any_of(
                            o.second.begin(), o.second.end(), [](const Owner& w) { return w.target; });
                }))
                problems.push_back(std::string("Alt+") + char(std::toupper(*key))
                    + " is listed as a fixed text's key but no caption has it");
    for (const auto& [target, captions] : captionsOf)
        if (captions.size() > 1)
            problems.push_back(
                Texts(captions) + " all move the focus to control " + std::to_string(IdOf(*dialog, target)));
    if (!fw::test::showActive(*dialog))
        return { "the dialog did not become the active window" };
    for (const auto& [key, group] : owners) {
        const Owner& owner = group.front();
        if (group.size() > 1 || !owner.widget->isVisibleTo(dialog.get()) || !owner.widget->isEnabled())
            continue;
        if (owner.target != nullptr && !TakesFocus(owner.target, *dialog))
            continue; // a control the dialog's code puts in its place, or one off for now
        // A button's key acts at once: OK or Cancel ended the dialog; it comes up again.
        if (!dialog->isVisible() && !fw::test::showActive(*dialog))
            return { "the dialog did not become the active window again" };
        if (const std::string wrong = Press(*dialog, key, owner); !wrong.empty())
            problems.push_back(
                QKeySequence(key).toString().toStdString() + " of \"" + owner.text + "\" " + wrong);
    }
    dialog->hide();
    return problems;
}

TEST(DialogAccessKeys, EveryKeyOfEveryDialogReachesOneControlInBothLanguages)
{
    fw::App app;
    const std::vector<const fw::DialogTemplate*> dialogs = kv32test::ProgramDialogs();
    for (const bool hungarian : { false, true }) {
        kv32test::Language language(hungarian);
        for (const fw::DialogTemplate* t : dialogs)
            for (const std::string& problem : CheckDialog(*t, !hungarian))
                ADD_FAILURE() << (hungarian ? "hu" : "en") << " dialog " << t->id << " (" << t->titleEn
                              << "): " << problem;
    }
    EXPECT_GT(dialogs.size(), 60u);
}

} // namespace
