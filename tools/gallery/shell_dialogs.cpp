// gallery_shell_dialogs <output folder>: renders the workstation's own small dialogs and its quote
// window to PNG, in English and Hungarian, offscreen, over a few sample users, firms, markets,
// boards and one security: the supervisor requests, Go To, the market and board selection, the
// order methods of a board, Bench Setup, About and the quote window.
#include "shot.h"

#include "fw/core/locale.h"
#include "fw/core/resources.h"
#include "fw/ui/app.h"
#include "kv32/ui/dialogs/shell/audit_dlgs.h"
#include "kv32/ui/dialogs/shell/defaults_page.h"
#include "kv32/logic/host/audit_queue.h"
#include "kv32/ui/dialogs/shell/selection_dlgs.h"
#include "kv32/ui/dialogs/shell/setup_dlgs.h"
#include "kv32/ui/dialogs/supervision/supervisor_dlgs.h"
#include "kv32/logic/host/app_settings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/ui/windows/quote_wnd.h"
#include "kvcore/values/intl_info.h"

#include <QDir>
#include <cstring>

namespace {

// Fills the tables the dialogs read: three traders, two firms, two markets, two boards sharing one
// methods string, one security with quote figures, a trading end of 16:30, two audit groups, two
// event types under ORD, one audit event and two default selections.
void FillSampleTables()
{
    for (const char* code : { "BRK1T1", "BRK1T2", "BRK2T1" }) {
        TraderRec rec;
        std::strcpy(rec.szCode, code);
        std::strcpy(rec.szName, code);
        TraderTable().AddRec(rec);
    }
    for (const char* code : { "BRK1", "BRK2" }) {
        ParticipantRec rec;
        std::strcpy(rec.szCode, code);
        rec.nYFlag = 1;
        ParticipantTable().AddRec(rec);
    }
    for (const char* name : { "Equities", "Bonds" }) {
        MarketRec m {};
        // The market code is the first two letters of the name, "Eq" and "Bo". The {} initialiser
        // leaves the rest of the record zero.
        std::strncpy(m.szCode, name, 2);
        std::strcpy(m.szName, name);
        MarketTable().AddRec(m);
    }
    const char* methods = "11011100011101010110000111110100";
    for (const char* name : { "Main Board", "Odd Lots" }) {
        BoardRec b;
        // The board code is the first four characters of the name, "Main" and "Odd " (ending in a
        // space).
        std::strncpy(b.szCode, name, 4);
        std::strcpy(b.szName, name);
        std::strcpy(b.szText, methods);
        BoardTable().AddRec(b);
    }
    // The security is zeroed first, so only its short name and the bid depth, offer, offer depth,
    // last, high and low figures are set.
    auto rec = std::make_unique<SecurityRec>();
    std::memset(static_cast<void*>(rec.get()), 0, sizeof(SecurityRec));
    std::strcpy(rec->szShortName, "ALFA");
    rec->dBidDepthTotal = CDouble(4200, 0);
    rec->dOffer = CDouble(2774.5, 2);
    rec->dOfferDepthTotal = CDouble(1500, 0);
    rec->dLast = CDouble(2771, 2);
    rec->dHigh = CDouble(2790, 2);
    rec->dLow = CDouble(2750.25, 2);
    SecurityTable().AddRec(*rec);
    KvSetTradingEnd(KvAppSettings(), 16, 30);
    for (const char* code : { "ORD", "TRD" }) {
        AuditGroupRec g {};
        std::strcpy(g.szCode, code);
        std::strcpy(g.szName, std::strcmp(code, "ORD") == 0 ? "Orders" : "Trades");
        AuditGroupTable().AddRec(g);
    }
    for (const char* text : { "Order entered", "Order withdrawn" }) {
        AuditTypeRec t {};
        std::strcpy(t.szGroupCode, "ORD");
        std::strcpy(t.szTypeText, text);
        t.szOverride[0] = 'P';
        AuditEventTypeTable().AddRec(t);
    }
    // This single event matches the ORD group, the "Order entered" type, trader BRK1T1, firm BRK1,
    // the Main Board and ALFA added above.
    AuditEventRec ev {};
    ev.time.SetDateTime(2026, 12, 10, 9, 36, 2);
    std::strcpy(ev.szGroupName, "Orders");
    std::strcpy(ev.szTypeText, "Order entered");
    std::strcpy(ev.szUser, "BRK1T1");
    std::strcpy(ev.szFirm, "BRK1");
    std::strcpy(ev.szBoardName, "Main Board");
    std::strcpy(ev.szSecurity, "ALFA");
    std::strcpy(ev.szText, "Order 42: 1500 ALFA at 2774.50");
    AuditTable().AddRec(ev);
    DefSelTable().AddSelection("BR-2026-001");
    DefSelTable().AddSelection("BR-2026-017");
}

// Shot calls initialize itself, so dialogs that need only their constructor arguments go straight
// here. Before saving, the dialog is sized to its contents and shown, and it is hidden afterwards.
// The file name follows the pattern <out>/<name>-<lang>.png.
bool Shot(fw::Dialog& dlg, const QDir& out, const char* name, const char* lang)
{
    dlg.initialize();
    dlg.adjustSize();
    dlg.show();
    const bool ok = gallery::save(dlg, QStringLiteral("%1/%2-%3.png").arg(out.path(), name, lang));
    dlg.hide();
    return ok;
}

// Each dialog is built in its own block and destroyed before the next one. ok &= keeps every later
// shot running after a failed save, but the overall result becomes false.
bool Render(const QDir& out, const char* lang)
{
    bool ok = true;
    {
        // This dialog is initialized before its items are set, so the items it fills exist when
        // setItemText and setCurSel reach them.
        CAccessDlg dlg;
        dlg.initialize();
        dlg.setItemText(469, "TRADERS");
        dlg.setItemText(588, "DEALER");
        dlg.setCurSel(591, 2);
        ok &= Shot(dlg, out, "shell-access", lang);
    }
    {
        CDefaultRoleDlg dlg("BRK1T1", "DEALER");
        ok &= Shot(dlg, out, "shell-default-role", lang);
    }
    {
        CLogonVerDlg dlg(CLogonVerDlg::kFirmsTable, "BRK1");
        ok &= Shot(dlg, out, "shell-logon-verify", lang);
    }
    {
        CMarketReplayDlg dlg;
        dlg.initialize();
        dlg.checkButton(543, 1);
        dlg.userClick(543);
        dlg.setItemText(544, "25");
        ok &= Shot(dlg, out, "shell-market-replay", lang);
    }
    {
        CNetAddressDlg dlg("BRK1T2");
        dlg.initialize();
        // Each added string holds two addresses separated by a tab.
        dlg.addString(153, "127.0.0.1\t127.0.0.9");
        dlg.addString(153, "127.0.1.0\t127.0.1.255");
        ok &= Shot(dlg, out, "shell-network-address", lang);
    }
    {
        CUserPassDlg dlg("BRK2T1");
        ok &= Shot(dlg, out, "shell-password", lang);
    }
    {
        CGotoDlg dlg(8);
        dlg.initialize();
        dlg.setItemText(292, "000000000042");
        ok &= Shot(dlg, out, "shell-goto", lang);
    }
    {
        CMktBrd11Dlg dlg;
        ok &= Shot(dlg, out, "shell-market-board", lang);
    }
    {
        CBrdOrMetDlg dlg(0);
        ok &= Shot(dlg, out, "shell-order-methods", lang);
    }
    {
        COptionsDlg dlg;
        ok &= Shot(dlg, out, "shell-bench-setup", lang);
    }
    {
        CAboutDlg dlg;
        ok &= Shot(dlg, out, "shell-about", lang);
    }
    {
        // The defaults page is shown inside a property sheet, and the sheet is what Shot
        // initializes and saves. The sheet's title is given in English and Hungarian.
        COptionsDefaultsPg page;
        CKvPropertySheet sheet(fw::resourceText("Options", "Beállítások"));
        sheet.addPage(page);
        ok &= Shot(sheet, out, "shell-default-selection", lang);
    }
    {
        CAuditModeDlg dlg(0);
        ok &= Shot(dlg, out, "shell-audit-mode", lang);
    }
    {
        // Every slot of the display queue is set to -1, except the first slot, which is set to 0,
        // before the dialog is built.
        AuditDisplayQueue().fill(-1);
        AuditDisplayQueue()[0] = 0;
        CAuditRecvDlg dlg;
        ok &= Shot(dlg, out, "shell-audit-event", lang);
    }
    {
        // The quote window is not a dialog, so it does not go through Shot. It is sized to its
        // size hint, shown and saved as shell-quote-<lang>.png, and it is not hidden afterwards.
        // Index 0 is ALFA, the only security added.
        CQuoteWnd quote;
        quote.SetSecurity(0);
        quote.resize(quote.sizeHint());
        quote.show();
        ok &= gallery::save(quote, QStringLiteral("%1/shell-quote-%2.png").arg(out.path(), lang));
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // The locale is set before each Render, so the values drawn follow the language being
    // rendered.
    auto render = [](const QDir& out, const char* lang, const fw::LocaleInfo& locale) {
        KvSetIntl(locale);
        return Render(out, lang);
    };
    // The preparation step wraps FillSampleTables and always reports success.
    return gallery::runGallery(argc, argv, "gallery_shell_dialogs", [] { FillSampleTables(); return true; }, render);
}
