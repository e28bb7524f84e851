// gallery_order_entry <output folder>: renders the order entry dialog in its regular and
// primary-distribution layouts to PNG, in English and Hungarian, offscreen, over one board,
// two securities and a logged-on trader with two trading accounts.
#include "shot.h"

#include "fw/ui/app.h"
#include "kv32/ui/dialogs/orders/order_entry_dlg.h"
#include "kv32/logic/res/order_entry_ids.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/values/intl_info.h"

#include <QDir>
#include <cstring>
#include <memory>

namespace {

// Holds the session that Prepare creates as a function-local static, so the pointer stays valid
// through every render that follows.
CSession* g_session = nullptr;

// Builds a Main Board security from a code, two names and an order methods string, which
// CSecurityTable::TakeMethods reads into the record. Bid and offer are set here, and every field
// not set stays zero.
void AddSecurity(const char* code, const char* shortName, const char* name, const char* methods)
{
    auto rec = std::make_unique<SecurityRec>();
    // The whole record is zeroed first, so the strcpy calls and the fields set after them are the
    // only values that are not zero.
    std::memset(static_cast<void*>(rec.get()), 0, sizeof(SecurityRec));
    std::strcpy(rec->szCode, code);
    std::strcpy(rec->szShortName, shortName);
    std::strcpy(rec->szName, name);
    std::strcpy(rec->szBoardName, "Main Board");
    rec->nPriceDec = 2;
    rec->nYieldDec = 3;
    rec->nAlertLink = -1;
    rec->dBid = CDouble(2771, 2);
    rec->dOffer = CDouble(2774.5, 2);
    CSecurityTable::TakeMethods(*rec, methods);
    SecurityTable().AddRec(*rec);
}

// Passed to runGallery as the preparation step. It registers one board and two securities, ALFA at
// index 0 and BETA at index 1. It then logs on trader BRK1T1 with the accounts BRK1A1 and BRK1A2
// and adds a default selection.
bool Prepare()
{
    BoardRec b;
    std::strcpy(b.szCode, "MAIN");
    std::strcpy(b.szName, "Main Board");
    BoardTable().AddRec(b);
    AddSecurity("0MAINALFA00000001", "ALFA", "Alfa Industries Plc.", "11000000000111011100000111111000");
    AddSecurity("0MAINBETA00000002", "BETA", "Beta Bank Plc.", "01000000001000000100000001000000");
    // The session is static, so g_session and ps still point at a live object after Prepare
    // returns.
    static CSession session("BRK1T1");
    session.m_sUser = "BRK1T1";
    session.m_settings.options.orderColor = 0;
    session.GetTrAccLocal()->m_entries = { { "BRK1A1", "Main account" }, { "BRK1A2", "Second account" } };
    g_session = &session;
    ps = &session;
    // This is the same text the regular layout later types as its reference.
    DefSelTable().AddSelection("BR-2026-001");
    return true;
}

// The dialog is sized to its contents before it is shown, then saved and hidden. With name
// "order-entry" and lang "hu", the file is <out>/order-entry-hu.png.
bool Shot(COrderEntryDlg& dlg, const QDir& out, const char* name, const char* lang)
{
    dlg.adjustSize();
    dlg.show();
    const bool ok = gallery::save(dlg, QStringLiteral("%1/%2-%3.png").arg(out.path(), name, lang));
    dlg.hide();
    return ok;
}

// Each dialog lives in its own block and is destroyed before the next one is made. ok &= lets a
// failed save still allow the second shot, while making the result false.
bool Render(const QDir& out, const char* lang)
{
    bool ok = true;
    {
        COrderEntryDlg dlg(1, 0);
        dlg.Form().convert = nullptr;
        dlg.initialize();
        dlg.userSelect(IDC_OE_BOARD, 0);
        dlg.userSelect(IDC_OE_SECURITY, 0);
        dlg.userSelect(IDC_OE_ACCOUNT, 0);
        // Typed as the user of this language types it.
        dlg.userType(IDC_OE_PRICE, std::string("2774") + KvDecimalChar() + "50");
        dlg.userType(IDC_OE_QUANTITY, "100");
        dlg.userType(IDC_OE_REFERENCE, "BR-2026-001");
        dlg.show();
        dlg.gotoItem(IDC_OE_QUANTITY); // the quote window shows below the fields
        ok &= Shot(dlg, out, "order-entry", lang);
    }
    {
        // Unlike the first dialog, this one is shown before its fields are filled.
        COrderEntryDlg dlg(2, 1);
        dlg.initialize();
        dlg.show();
        dlg.userSelect(IDC_OE_BOARD, 0);
        // Index 1 selects BETA, the second security Prepare added.
        dlg.userSelect(IDC_OE_SECURITY, 1);
        dlg.userClick(IDC_OE_LIMIT);
        dlg.userClick(IDC_OE_DAY);
        dlg.userType(IDC_OE_PRICE, std::string("98") + KvDecimalChar() + "75");
        dlg.userType(IDC_OE_QUANTITY, "5000");
        dlg.gotoItem(IDC_OE_REFERENCE_PD);
        ok &= Shot(dlg, out, "order-entry-primary", lang);
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // The locale is set before each Render, so KvDecimalChar gives the separator of the language
    // being drawn.
    auto render = [](const QDir& out, const char* lang, const fw::LocaleInfo& locale) {
        KvSetIntl(locale);
        return Render(out, lang);
    };
    const int rc = gallery::runGallery(argc, argv, "gallery_order_entry", Prepare, render);
    // ps is cleared before main returns, once runGallery has finished with the session.
    ps = nullptr;
    return rc;
}
