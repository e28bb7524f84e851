/*
 * Turns the Bench Setup dialog's edit texts into a KvSetup, and moves a KvSetup between the
 * running program and the profiles. SetupOkEnabled only looks for empty required edits.
 * ReadSetupNumbers parses every edit of kSetupEdits into a copy and stores the copy, through
 * FieldOf, only when all of them pass. KvCurrentSetup gathers the values from globals, the app and
 * table settings and the session; KvApplySetup writes them back to the same places and then to
 * section general of two profiles.
 */
#include "kv32/logic/forms/shell/setup_rules.h"

#include "fw/core/profile.h"
#include "kv32/logic/host/app_settings.h"
#include "kv32/logic/host/print_log.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/last_trade_table.h"
#include "kv32/logic/tables/table_settings.h"
#include "kvcore/app/app_core_logic.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/grid/gx_doc.h"

namespace {

constexpr const char* kGeneral = "general";
// Largest magnitude an edit may hold; with the six-digit limit below, parsing cannot overflow an
// int before this check.
constexpr int kMaxSetupNumber = 32767;

// The edits OK needs filled. The last-trades edit is not among them, so leaving it empty keeps OK
// enabled and ReadSetupNumbers then reports it.
constexpr uint32_t kRequiredEdits[] = {
    IDC_SETUP_TIME_SLICE,
    IDC_SETUP_LOGO,
    IDC_SETUP_INFORM_BY,
    IDC_SETUP_BEEPS,
    IDC_SETUP_PRICE_SLICES,
    IDC_SETUP_ANY_SLICES,
    IDC_SETUP_PAGE_WIDTH,
    IDC_SETUP_FONT_SIZE,
};

// Maps an edit id to the KvSetup member it fills; every id in kSetupEdits has a case, and other
// ids give nullptr.
int* FieldOf(KvSetup& s, uint32_t id)
{
    switch (id) {
    case IDC_SETUP_TIME_SLICE:
        return &s.timeSlice;
    case IDC_SETUP_LOGO:
        return &s.logoSeconds;
    case IDC_SETUP_INFORM_BY:
        return &s.informBy;
    case IDC_SETUP_BEEPS:
        return &s.beeps;
    case IDC_SETUP_PRICE_SLICES:
        return &s.priceSlices;
    case IDC_SETUP_ANY_SLICES:
        return &s.anySlices;
    case IDC_SETUP_PAGE_WIDTH:
        return &s.pageWidth;
    case IDC_SETUP_FONT_SIZE:
        return &s.fontSize;
    case IDC_SETUP_LAST_TRADES:
        return &s.lastTrades;
    default:
        return nullptr;
    }
}

} // namespace

// On failure value is left untouched. Signed "-120" drops the sign, reads 120 and gives -120;
// unsigned "-120" fails on '-'; "40000" fails as above 32767; "-" alone is empty once the sign is
// dropped and fails.
bool CheckSetupNumber(std::string_view text, bool isSigned, int& value)
{
    bool negative = false;
    if (isSigned && !text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // At most six digits keep v below 1,000,000, well inside int.
    if (text.empty() || text.size() > 6)
        return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > kMaxSetupNumber)
        return false;
    value = negative ? -v : v;
    return true;
}

bool SetupOkEnabled(const std::function<std::string(uint32_t)>& textOf, bool endTimeValid)
{
    if (!endTimeValid)
        return false;
    for (uint32_t id : kRequiredEdits)
        if (textOf(id).empty())
            return false;
    return true;
}

// Reads into a copy so a bad edit leaves setup as it was; edits are checked in kSetupEdits order
// and the first failing one is returned.
uint32_t ReadSetupNumbers(const std::function<std::string(uint32_t)>& textOf, KvSetup& setup)
{
    KvSetup read = setup;
    for (const KvSetupEdit& e : kSetupEdits) {
        int value = 0;
        if (!CheckSetupNumber(textOf(e.id), e.isSigned, value))
            return e.id;
        *FieldOf(read, e.id) = value;
    }
    // Any negative count collapses to -1, the hold-colour value, so "-7" is stored as -1.
    if (read.priceSlices < 0)
        read.priceSlices = -1;
    setup = read;
    return 0;
}

KvSetup KvCurrentSetup()
{
    const CKvAppSettings& app = KvAppSettings();
    const CKvTableSettings& table = KvTableSettings();
    KvSetup s;
    s.timeSlice = iTS;
    s.highSpeedDelay = iHighSpeedDelay;
    // Without a valid trading end the hour and minute keep -1.
    if (app.tradingEnd.IsValid()) {
        s.endHour = app.nETHour;
        s.endMinute = app.nETMinute;
    }
    if (CKvAppCoreLogic* logic = CKvAppCoreLogic::CurrentLogic())
        s.logoSeconds = static_cast<int>(logic->GetLogoPeriod() / 1000);
    s.colorMethod = kvcore::CTGXDoc::m_iColorMethod;
    s.lastTrades = app.nLastTrades;
    s.priceChangeMode = table.nPriceChange != 0 ? 1 : 0;
    s.priceSlices = table.nColorDelay;
    s.anySlices = table.nFlashDelay;
    s.printLog = app.bPrintLog;
    s.directPrint = app.bDirectPrint;
    s.pageWidth = app.nDPPageWidth;
    s.fontSize = app.nLogFontSize;
    s.displayType = KvDisplayType();
    // Without a session these fields keep the KvSetup defaults.
    if (CSession* session = KvSession()) {
        s.informBy = session->m_nETNotify;
        s.beeps = session->m_nETBeeps;
        s.orderColor = session->m_settings.options.orderColor;
        s.buy = session->m_colour1;
        s.sell = session->m_colour2;
        s.orderExit = session->m_bOrderExit;
        s.copyWindowPos = session->m_bCopyWindowPos;
    }
    return s;
}

void KvApplySetup(const KvSetup& s)
{
    CKvAppSettings& app = KvAppSettings();
    CKvTableSettings& table = KvTableSettings();
    iTS = s.timeSlice;
    iHighSpeedDelay = s.highSpeedDelay;
    // Both must be non-negative, so the -1 of no trading end leaves the current end untouched.
    if (s.endHour >= 0 && s.endMinute >= 0)
        KvSetTradingEnd(app, s.endHour, s.endMinute);
    if (CKvAppCoreLogic* logic = CKvAppCoreLogic::CurrentLogic())
        logic->SetLogoPeriod(static_cast<unsigned>(s.logoSeconds) * 1000u);
    kvcore::CTGXDoc::m_iColorMethod = s.colorMethod;
    table.nPriceChange = s.priceChangeMode;
    table.nColorDelay = s.priceSlices < 0 ? -1 : s.priceSlices;
    table.nFlashDelay = s.anySlices;
    KvDisplayType() = s.displayType;
    if (CSession* session = KvSession()) {
        session->m_nETNotify = s.informBy;
        session->m_nETBeeps = s.beeps;
        session->m_settings.options.orderColor = s.orderColor;
        session->m_colour1 = s.buy;
        session->m_colour2 = s.sell;
        session->m_bOrderExit = s.orderExit;
        session->m_bCopyWindowPos = s.copyWindowPos;
    }

    fw::Profile profile(kKvAppProfile);
    // The session's copies come back from the settings file; the keys are what a session
    // starts from when it has none yet.
    profile.writeInt(kGeneral, "ColorMethod", s.colorMethod);
    profile.writeInt(kGeneral, "OrderColor", s.orderColor);
    profile.writeInt(kGeneral, "ETNotify", s.informBy);
    profile.writeInt(kGeneral, "ETBeeps", s.beeps);
    fw::Profile desk(kKvDesktopProfile);
    desk.writeInt(kGeneral, "FlashDelay", table.nFlashDelay);
    desk.writeInt(kGeneral, "PriceChange", table.nPriceChange);
    desk.writeInt(kGeneral, "ColorDelay", table.nColorDelay);
    desk.writeInt(kGeneral, "OrderExit", s.orderExit);
    desk.writeInt(kGeneral, "CopyWindowPos", s.copyWindowPos);
    app.nLastTrades = s.lastTrades;
    LastTradeTable().TrimToLimit(s.lastTrades);
    profile.writeInt(kGeneral, "LastTrades", s.lastTrades);
    app.bDirectPrint = s.directPrint;
    profile.writeInt(kGeneral, "DirectPrint", s.directPrint);
    app.nDPPageWidth = s.pageWidth;
    profile.writeInt(kGeneral, "DPPageWidth", s.pageWidth);
    app.nLogFontSize = s.fontSize;
    profile.writeInt(kGeneral, "LogFontSize", s.fontSize);
    KvSwitchPrintLog(app, s.printLog != 0);
    // Written from app.bPrintLog after the switch rather than from s.printLog, so the key records
    // what the switch left in force.
    profile.writeInt(kGeneral, "PrintLog", app.bPrintLog);
}
