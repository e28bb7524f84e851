// The roads by which a user fills the alert windows: the definitions are made in the alert
// dialogs, opened by the Alerts... command of the context menu of a record of the window that
// lists their subjects (a firm, a user, a security, an order counting row), and filled in with
// the keys: a control reached by its label's access key, or by Tab where its label has none, a
// list's item reached with Home and the arrows, a value typed. Each window is then opened as the
// walk opens every window.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <cstdint>
#include <functional>
#include <optional>

#include "dialog_window_roads.h"
#include "fw/core/menu.h"
#include "fw/test/box_keys.h"
#include "fw/test/keys.h"
#include "fw/ui/dialog.h"
#include "fw/ui/gridview.h"
#include "kv32/app/kv_app.h"
#include "kv32/logic/lists/alert_defs_list.h"
#include "kv32/logic/lists/firms_list.h"
#include "kv32/logic/lists/ord_count_list.h"
#include "kv32/logic/lists/securities_list.h"
#include "kv32/logic/lists/users_list.h"
#include "kv32/logic/res/alert_dialog_ids.h"
#include "kv32/logic/res/market_window_strings.h"
#include "kv32/logic/res/ord_count_window_strings.h"
#include "kv32/logic/res/party_window_strings.h"
#include "list_window_roads.h"
#include "list_window_walk.h"

namespace kv32test {

// The window that lists an alert window's subjects and the command of its records' menu that
// opens their alert dialog.
struct AlertDialogRoad {
    std::uint32_t subjects;
    std::uint32_t command;
};

inline std::optional<AlertDialogRoad> AlertDialogRoadOf(const CTDoc& window)
{
    if (const auto* definitions = dynamic_cast<const CAlertDefsDoc*>(&window)) {
        switch (definitions->GetKind()) {
        case CAlertDefsDoc::Kind::Firms:
            return AlertDialogRoad { CFirmsDoc::kTableId, ID_FIRM_ALERT_DEFS };
        case CAlertDefsDoc::Kind::Users:
            return AlertDialogRoad { CTradersDoc::kTableId, ID_USER_ALERT_DEFS };
        case CAlertDefsDoc::Kind::Securities:
            return AlertDialogRoad { CSecsDoc::kTableId, ID_MW_ALERTS };
        }
    }
    if (dynamic_cast<const COAlertsDoc*>(&window) != nullptr)
        return AlertDialogRoad { COrdCountDoc::kTableId, ID_ORDCOUNT_LIMITS };
    return std::nullopt;
}

// Whether the menu offers the command enabled, in a submenu too.
inline bool MenuOffers(const fw::Menu& menu, std::uint32_t command)
{
    for (const fw::Menu& item : menu.items())
        if (item.isPopup() ? MenuOffers(item, command) : item.enabled() && item.id() == command)
            return true;
    return false;
}

// The control given the focus by its label's access key, or by Tab where the label has none.
inline bool Reach(fw::Dialog& dialog, std::uint32_t id)
{
    if (FocusByLabel(dialog, id))
        return true;
    QWidget* control = dialog.item(id);
    if (control == nullptr || !control->isVisible() || !control->isEnabled())
        return false;
    for (int i = 0; i < 40 && !control->hasFocus(); ++i)
        fw::test::pressKey(Qt::Key_Tab);
    return control->hasFocus();
}

// The list's item at `at` (from 0), reached with Home and the down arrow.
inline bool ChooseAt(fw::Dialog& dialog, std::uint32_t id, int at)
{
    if (at >= dialog.itemCount(id) || !Reach(dialog, id))
        return false;
    fw::test::pressKey(Qt::Key_Home);
    for (int i = 0; i < at; ++i)
        fw::test::pressKey(Qt::Key_Down);
    return dialog.curSel(id) == at;
}

// In an alert definition dialog: a definition created for each subject in turn, from the first,
// and every criterion with an operator given its first operator and a bound, until `wanted`
// criteria are set; then Close.
inline void DefineAlerts(fw::Dialog& dialog, int wanted)
{
    auto* create = qobject_cast<QAbstractButton*>(dialog.item(IDC_ALERT_CREATE));
    int set = 0;
    for (int subject = 0; set < wanted && ChooseAt(dialog, IDC_ALERT_SUBJECT, subject); ++subject) {
        if (create != nullptr && create->isEnabled())
            fw::test::pressButton(dialog, *create, fw::test::Road::TabSpace);
        for (int criterion = 0; set < wanted && ChooseAt(dialog, IDC_ALERT_CRITERION, criterion); ++criterion) {
            // A security's percent criterion takes no operator.
            if (!ChooseAt(dialog, IDC_ALERT_OPERATOR, 0))
                continue;
            if (Reach(dialog, IDC_ALERT_VALUE))
                fw::test::typeKeys("5");
            ++set;
        }
    }
    if (auto* close = qobject_cast<QAbstractButton*>(dialog.item(fw::kIdOk)))
        fw::test::pressButton(dialog, *close, fw::test::Road::TabEnter);
}

// In the order counting limits dialog: the limits of one firm (not all firms) on a board, each
// firm of the list in turn and then the next board, every limit typed; Enter for OK.
inline void DefineOrderCountLimits(fw::Dialog& dialog, int run)
{
    const int firms = dialog.itemCount(IDC_OCA_FIRM);
    if (firms == 0 || !ChooseAt(dialog, IDC_OCA_BOARD, run / firms))
        return;
    if (dialog.isButtonChecked(IDC_OCA_ALL) != 0 && Reach(dialog, IDC_OCA_ALL))
        fw::test::pressKey(Qt::Key_Space);
    if (!ChooseAt(dialog, IDC_OCA_FIRM, run % firms))
        return;
    for (const std::uint32_t id : { IDC_OCA_NORMAL, IDC_OCA_MM, IDC_OCA_NORMAL_AVG, IDC_OCA_MM_AVG })
        if (Reach(dialog, id))
            fw::test::typeKeys("100");
    fw::test::pressKey(Qt::Key_Return);
}

// An alert window of `kind`: its definitions made in the dialog its subjects' window opens from
// the first record's menu, once for the definition dialogs (a dialog makes many), once for each
// order counting limit; then the window, once it shows rows, else null.
inline fw::View* OpenAlerts(
    CKvApp& app, std::uint32_t kind, const CTDoc& window, int rowsWanted, const fw::Dialog::ModalHook& after)
{
    const std::optional<AlertDialogRoad> road = AlertDialogRoadOf(window);
    if (!road)
        return nullptr;
    const bool perLimit = dynamic_cast<const COAlertsDoc*>(&window) != nullptr;
    app.CloseAllDocuments();
    fw::View* view = ListWindowView(app, road->subjects);
    auto* grid = dynamic_cast<fw::GridView*>(view);
    CTDoc* doc = view == nullptr ? nullptr : dynamic_cast<CTDoc*>(view->document());
    if (grid == nullptr || doc == nullptr)
        return nullptr;
    SeedSecuritiesWindow(view, 20);
    if (!ShowsRows(*grid))
        return nullptr;
    const ChosenRecord first { road->subjects, [](const std::uint8_t* record) { return record != nullptr; }, {} };
    {
        int run = 0;
        DialogFiller filler(
            [&](fw::Dialog& d) {
                if (d.templateId() == IDD_ORDCOUNT_ALERT)
                    DefineOrderCountLimits(d, run);
                else if (d.templateId() == IDD_FIRM_ALERT || d.templateId() == IDD_TRADER_ALERT
                    || d.templateId() == IDD_SEC_ALERT)
                    DefineAlerts(d, rowsWanted);
            },
            after);
        for (; run < (perLimit ? rowsWanted : 1); ++run) {
            bool offered = false;
            ChooseFromRecordsMenu(*grid, *doc, first, [&](const fw::Menu& shown) {
                offered = MenuOffers(shown, road->command);
                return offered ? road->command : 0u;
            });
            if (!offered)
                return nullptr;
            QCoreApplication::processEvents();
        }
    }
    app.CloseAllDocuments();
    fw::View* alerts = ListWindowView(app, kind);
    auto* shown = dynamic_cast<fw::GridView*>(alerts);
    return shown != nullptr && ShowsRows(*shown) ? alerts : nullptr;
}

} // namespace kv32test
