/*
 * Helpers for the order and deal dialogs that read the current session. KvPaintSide sets or resets
 * the palette of a dialog and its labels. KvAccountName and KvFillTradingAccounts query the
 * session's trading account array, and both leave their result empty when there is none.
 */
#include "kv32/ui/dialogs/side_colours.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include "fw/ui/dialog.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/host/tr_acc_local.h"

void KvPaintSide(QWidget& dialog, int side, bool always)
{
    const CSession* session = KvSession();
    const bool setting = session != nullptr && session->m_settings.options.orderColor != 0;
    // Without a session, or with the setting off and always false, the default palette is
    // restored, undoing any earlier paint.
    if (session == nullptr || (!setting && !always)) {
        dialog.setAutoFillBackground(false);
        dialog.setPalette(QPalette());
        return;
    }
    // Side 1 takes m_colour1; any other value takes m_colour2.
    const fw::Color c = side == 1 ? session->m_colour1 : session->m_colour2;
    const QColor colour(c.red(), c.green(), c.blue());
    QPalette p = dialog.palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Button, colour);
    dialog.setPalette(p);
    dialog.setAutoFillBackground(true);
    // Static texts take the side colour only with the setting.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        // With the setting off, which is reached only through always, labels fill their own
        // background with the application's window colour so they stay plain. With it on, they
        // show the dialog's side colour.
        label->setAutoFillBackground(!setting);
        if (!setting) {
            QPalette plain = label->palette();
            plain.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
            label->setPalette(plain);
        }
    }
    dialog.update();
}

std::string KvAccountName(const std::string& account)
{
    std::string name;
    if (CTrAccLocalArray* accounts = GetCurrentSessionData())
        accounts->FindName(account, name);
    return name;
}

void KvFillTradingAccounts(fw::Dialog& dialog, std::uint32_t id, bool warnIfEmpty)
{
    CTrAccLocalArray* accounts = GetCurrentSessionData();
    std::vector<std::string> items;
    int selected = -1;
    // Items are appended to whatever the list already holds. selected is filled but not applied to
    // the list.
    if (accounts != nullptr && accounts->FillList(items, selected, "", warnIfEmpty))
        for (const std::string& a : items)
            dialog.addString(id, a);
}
