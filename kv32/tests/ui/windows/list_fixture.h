// The list windows offscreen in the application: the tables' reference data,
// a session of TRADER01 with every right the windows ask for, a scripted
// router, and helpers that feed records, open windows, select rows and read
// what was sent.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QImage>
#include <QPixmap>

#include "fw/core/codepage.h"
#include "fw/core/msgbox.h"
#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "fw/ui/childframe.h"
#include "fw/ui/dialog.h"
#include "fw/ui/shown_box.h"
#include "kv32/ui/dialogs/orders/amend_dlg.h"
#include "kv32/ui/dialogs/orders/order_info_dlg.h"
#include "kv32/ui/dialogs/orders/withdraw_dlg.h"
#include "kv32/ui/filters/filter_dlgs.h"
#include "kv32/ui/dialogs/shell/selection_dlgs.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/lists/neg_deals_list.h"
#include "kv32/logic/lists/orders_list.h"
#include "kv32/logic/lists/trades_list.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/app/kv_app.h"
#include "kv32/logic/host/app_settings.h"
#include "kv32/logic/host/reply_partners.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/local_order_table.h"
#include "kv32/logic/forms/orders/active_row.h"
#include "kv32/ui/windows/neg_deals_view.h"
#include "kv32/ui/windows/orders_view.h"
#include "kv32/ui/windows/trades_view.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/app/session_core.h"
#include "support/app_windows_fixture.h"
#include "support/scripted_router.h"
#include "support/security_records.h"
#include "support/trading_records.h"

namespace kv32test {

// Pads with spaces or cuts to the width: Padded("FIRM1", 12) gives FIRM1 and seven spaces, and a
// 13-character text loses its last character.
inline std::string Padded(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

// Adds to AppWindowsFixture the reference records the list windows read and the grants their
// commands need. It also provides helpers that feed orders, trades and negotiated deals with
// rising sequence numbers, and it resets order numbers and local orders between tests.
class ListWindows : public AppWindowsFixture {
protected:
    void SetUp() override
    {
        AppWindowsFixture::SetUp();
        // After a fatal failure in the base setup the tables may not be there, so nothing more is
        // fed.
        if (HasFatalFailure())
            return;
        Feed(StatusTable(), 115, StatusRecord(1, "001", 'A', "Active", "0110"));
        Feed(BoardTable(), 22, BoardRecord(1, "BRD1", "Main board", 'A'));
        Feed(MarketTable(), 20, MarketRecord(1, "MKT1", "Equities", 'A'));
        SecuritySpec alfa;
        alfa.shortName = "ALFA";
        SecurityTable().DecodeSnapshot(SecuritySnapshot(alfa));
        // Each flag record ends in its name padded to 30 characters and one trailing character.
        Feed(FlagTable(), 116, "00000001E Y" + Padded("Electronic", 30) + "0");
        Feed(FlagTable(), 116, "00000002N Y" + Padded("Negotiated deal", 30) + "1");
        // The user may use every command of the two windows.
        for (int type : { 47, 49, 133, 134, 135, 138, 139, 151, 155, 160, 161, 162 })
            Grant(type, 0);
        Grant(142, 53);
    }
    void TearDown() override
    {
        AppWindowsFixture::TearDown();
        // Command dialogs a test installed for these two ids are removed after the base teardown,
        // so the next test starts without them.
        for (unsigned id : { ID_SUMMARY_TRADING_ACCOUNT, ID_LIST_AMEND })
            KvSetCommandDialog(id, nullptr);
    }
    void FreeTables() override
    {
        AppWindowsFixture::FreeTables();
        // Twelve zeros plus the terminating NUL make 13 bytes, so each last-number buffer is reset
        // as a whole string.
        for (char* last : { OrderTable().m_szLastOrderNo, TradeTable().m_szLastOrderNo, NegDealTable().m_szLastOrderNo })
            std::memcpy(last, "000000000000", 13);
        // With the highest order number and the local orders cleared, a test's numbering does not
        // depend on the tests before it.
        OrderTable().m_nMaxOrderNo = 0;
        LocalOrderTable().RemoveAll();
        LocalOrderTable().m_workAreas.clear();
    }
    void Order(OrderSpec s)
    {
        // The fixture's counter overrides any seq already in s, so records arrive numbered in feed
        // order.
        s.seq = ++seq;
        Feed(OrderTable(), COrderTable::kRequest, OrderRecord(s));
    }
    void Order(long long number, char status, char side = 'B')
    {
        OrderSpec s;
        s.seq = ++seq;
        s.number = number;
        s.status = status;
        s.side = side;
        // The price follows the number, e.g. order 5 is priced 12005, so rows can be told apart by
        // price.
        s.price = 12000 + number;
        Feed(OrderTable(), COrderTable::kRequest, OrderRecord(s));
    }
    void Trade(long long number, char status, long long price = 12345)
    {
        TradeSpec s;
        s.seq = ++seq;
        s.number = number;
        s.status = status;
        s.price = price;
        // The linked order numbers follow the trade number: trade 7 joins buy order 107 and sell
        // order 207.
        s.buyOrder = 100 + number;
        s.sellOrder = 200 + number;
        Feed(TradeTable(), CTradeTable::kRequest, TradeRecord(s));
    }
    void Deal(long long number, char status, char side = 'B')
    {
        DealSpec s;
        s.seq = ++seq;
        s.number = number;
        s.status = status;
        s.side = side;
        Feed(NegDealTable(), CNegDealTable::kRequest, DealRecord(s));
    }

    // Order, Trade and Deal share this counter; the first record of a test gets 1.
    long long seq = 0;
};

// Which dialog a command opened; the dialog is closed at once.
// Go To... of the window with the text typed into its dialog and OK pressed.
inline void GoTo(CListView& view, const char* text)
{
    // Types the text and presses OK inside the modal run, as a user would.
    fw::Dialog::setModalHook([text](fw::Dialog& d) {
        d.userType(IDC_GOTO_TEXT, text);
        d.userClick(fw::kIdOk);
    });
    view.routeCommand(ID_VIEW_GOTO);
    // Clearing the hook lets later dialogs run without it.
    fw::Dialog::setModalHook({});
}

template <class Dlg> bool Opens(CListView& view, unsigned id)
{
    bool opened = false;
    fw::Dialog::setModalHook([&](fw::Dialog& d) {
        if (fw::isMessageBox(d))
            return; // a box on the way is answered by the fixture's box answerer
        // opened stays true once any dialog of type Dlg has come up, even if others follow; each
        // dialog is cancelled so the command can return.
        opened = opened || dynamic_cast<Dlg*>(&d) != nullptr;
        d.endDialog(fw::IDCANCEL);
    });
    view.routeCommand(id);
    fw::Dialog::setModalHook({});
    return opened;
}

} // namespace kv32test
