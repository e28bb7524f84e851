/*
 * Builds the logged-on user's session on the core session: construction loads the user's local
 * trading accounts file and permissions, and destruction drops them and runs the orders port's
 * discard hook. OnNewDocument reads the user's profile settings before the core's own step. The
 * settings tail is written from the live values. A loaded tail waits in a pending slot until
 * ApplySettingsTail spreads it over the table settings, the session and the trading end.
 */
#include "kv32/logic/host/session.h"

#include "fw/core/archive.h"
#include "fw/core/msgbox.h"
#include "fw/core/profile.h"
#include "kv32/logic/host/app_settings.h"
#include "kv32/logic/host/host_time.h"
#include "kv32/logic/host/local_orders_port.h"
#include "kv32/logic/host/local_permissions.h"
#include "kv32/logic/host/user_files.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/table_settings.h"
#include "kvcore/app/app_core_logic.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/grid/gx_doc.h"
#include "kvcore/router/info_req.h"
#include "kvcore/session/damaged_files.h"
#include "kvcore/session/session_record.h"
#include "kvcore/values/field_writer.h"

// Created on first use and shared for the program's life; the destructor reaches it for its
// discard hook.
CKvLocalOrdersPort& KvLocalOrdersPort()
{
    static CKvLocalOrdersPort port;
    return port;
}

char& KvDisplayType()
{
    static char letter = ' ';
    return letter;
}

std::string& KvTrAccFilePath()
{
    static std::string path;
    return path;
}

void WriteSessionTail(fw::Archive& ar, const CKvSessionTail& t)
{
    // The letter travels sign-extended to 16 bits.
    ar.writeWord(
        static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<signed char>(t.cDisplayType))));
    // Nine 32-bit values follow the letter in the struct's order; ReadSessionTail reads them back
    // in the same order.
    for (std::int32_t v : { t.nFlashDelay, t.nPriceChange, t.nColorDelay, t.nETNotify, t.nETBeeps, t.nETHour,
             t.nETMinute, t.bSaveAlerts, t.bSaveLogs })
        ar.writeLong(v);
}

CKvSessionTail ReadSessionTail(fw::Archive& ar)
{
    CKvSessionTail t;
    // Only the low byte is kept, undoing the sign extension: a letter written as 0xFF80 comes back
    // as 0x80.
    t.cDisplayType = static_cast<char>(ar.readWord() & 0xFF);
    for (std::int32_t* v : { &t.nFlashDelay, &t.nPriceChange, &t.nColorDelay, &t.nETNotify, &t.nETBeeps,
             &t.nETHour, &t.nETMinute, &t.bSaveAlerts, &t.bSaveLogs })
        *v = ar.readLong();
    return t;
}

CSession::CSession(const std::string& user)
    : m_pTrAccLocal(std::make_unique<CTrAccLocalArray>())
{
    m_sUser = user;
    m_nClassVersion = kSessionClassVersion;
    m_colour1 = fw::Color::rgb(255, 128, 128);
    m_colour2 = fw::Color::rgb(0, 255, 128);
    // A session starts on the first market and board, not on the last session's choice.
    MarketTable().m_nCurrent = 0;
    BoardTable().m_nCurrent = 0;
    // The path is glued to the folder as it stands (the folder ends with '/').
    KvTrAccFilePath() = KvUserFile(user, "tra");
    KvNoteUserFile(KvTrAccFilePath(), KvUserFileKind::Written);
    // A damaged file is set aside inside LoadFile; the session keeps whatever entries were read
    // before the damage.
    m_pTrAccLocal->LoadFile(KvTrAccFilePath());
    KvLoadLocalPermissions();
}

CSession::~CSession()
{
    m_pTrAccLocal.reset();
    KvClearLocalPermissions();
    if (const auto& discard = KvLocalOrdersPort().discard)
        discard();
}

int CSession::OnNewDocument()
{
    const fw::Profile app(kKvAppProfile);
    constexpr const char* kGeneral = "general";
    // Missing keys fall back to the tail struct's defaults: 10 minutes, 3 beeps, saving on.
    m_nETNotify = app.getInt(kGeneral, "ETNotify", 10);
    m_nETBeeps = app.getInt(kGeneral, "ETBeeps", 3);
    m_settings.options.autosave = app.getInt(kGeneral, "SaveWorkspace", 1);
    m_bSaveAlerts = app.getInt(kGeneral, "SaveAlerts", 1);
    m_bSaveLogs = app.getInt(kGeneral, "SaveLogs", 1);
    // The colour method is set on the grid document class for every grid and copied into the
    // settings record.
    kvcore::CTGXDoc::m_iColorMethod = app.getInt(kGeneral, "ColorMethod", 0);
    m_settings.options.colorMethod = kvcore::CTGXDoc::m_iColorMethod;
    m_settings.options.orderColor = app.getInt(kGeneral, "OrderColor", 1);

    const fw::Profile desk(kKvDesktopProfile);
    CKvTableSettings& table = KvTableSettings();
    table.nFlashDelay = desk.getInt(kGeneral, "FlashDelay", 1);
    table.nPriceChange = desk.getInt(kGeneral, "PriceChange", 0);
    table.nColorDelay = desk.getInt(kGeneral, "ColorDelay", 3);
    m_bOrderExit = desk.getInt(kGeneral, "OrderExit", 1);
    m_bCopyWindowPos = desk.getInt(kGeneral, "CopyWindowPos", 0);
    return CSessionCore::OnNewDocument() != 0 ? 1 : 0;
}

int CSession::TickerWindowOpen()
{
    const CKvAppCoreLogic* app = CKvAppCoreLogic::CurrentLogic();
    return app != nullptr && app->IsTableOpen(CTable118::kTickerWindow) ? 1 : 0;
}

int CSession::GetUserFirm()
{
    const CTraderTable& traders = TraderTable();
    // A negative row means the user code has no trader record; the firm is then cleared and a stop
    // box shown.
    const int row = traders.FindByCode(m_sUser.c_str());
    if (row < 0) {
        m_sUserFirm.clear();
        KvMessageBox(Kv32TableString(IDS_NO_USER_FIRM), fw::MB_ICONSTOP);
        return 0;
    }
    m_sUserFirm = traders.GetRec(row)->szFirm;
    return 1;
}

int CSession::RequestTETime()
{
    // The key is the user code cut to 12 characters, passed with its length.
    const std::string key = KvFieldWriter().TextCut(m_sUser, 12).Str();
    KvMarkHostTimeRequest();
    return VORLInfoReq(kKvHostTimeRequest, key.c_str(), static_cast<int>(key.size()), nullptr);
}

int CSession::PreSerializeWorkspace(fw::Archive& ar)
{
    if (ar.isStoring()) {
        // The word leads the workspace, so a load checks it before anything else is read.
        ar.writeWord(kKvSessionSchema);
        return 1;
    }
    // A workspace of another version is refused whole; the restore says so, once, by its reason.
    return ar.readWord() == kKvSessionSchema ? 1 : 0;
}

// Gathers the display-type letter, the table settings, the trading end from the app settings and
// the session's own fields.
CKvSessionTail CSession::CurrentTail() const
{
    const CKvTableSettings& table = KvTableSettings();
    const CKvAppSettings& app = KvAppSettings();
    CKvSessionTail t;
    t.cDisplayType = KvDisplayType();
    t.nFlashDelay = table.nFlashDelay;
    t.nPriceChange = table.nPriceChange;
    t.nColorDelay = table.nColorDelay;
    t.nETNotify = m_nETNotify;
    t.nETBeeps = m_nETBeeps;
    t.nETHour = app.nETHour;
    t.nETMinute = app.nETMinute;
    t.bSaveAlerts = m_bSaveAlerts;
    t.bSaveLogs = m_bSaveLogs;
    return t;
}

void CSession::ApplyTail(const CKvSessionTail& t)
{
    CKvTableSettings& table = KvTableSettings();
    KvDisplayType() = t.cDisplayType;
    table.nFlashDelay = t.nFlashDelay;
    table.nPriceChange = t.nPriceChange;
    table.nColorDelay = t.nColorDelay;
    m_nETNotify = t.nETNotify;
    m_nETBeeps = t.nETBeeps;
    // The trading end goes through KvSetTradingEnd rather than being stored field by field.
    KvSetTradingEnd(KvAppSettings(), t.nETHour, t.nETMinute);
    m_bSaveAlerts = t.bSaveAlerts;
    m_bSaveLogs = t.bSaveLogs;
}

void CSession::SerializeSettingsTail(fw::Archive& ar)
{
    if (ar.isStoring()) {
        WriteSessionTail(ar, CurrentTail());
        return;
    }
    // The old pending tail is dropped first, so if reading throws, nothing stale is left to apply.
    m_pendingTail.reset();
    m_pendingTail = ReadSessionTail(ar);
}

void CSession::ApplySettingsTail()
{
    // Applying is one-shot: the slot is cleared whether or not it held a tail, so a second call
    // does nothing.
    if (m_pendingTail)
        ApplyTail(*m_pendingTail);
    m_pendingTail.reset();
}

unsigned CSession::GetLoggedOnBitmapId()
{
    const CKvAppCoreLogic* app = CKvAppCoreLogic::CurrentLogic();
    const CMainFrameCoreLogic* frame = app != nullptr ? app->MainFrameLogic() : nullptr;
    return frame != nullptr ? frame->GetLoggedOnIDR() : 0;
}

CSession* KvSession()
{
    // Null when there is no current session or it is not a CSession.
    return dynamic_cast<CSession*>(ps);
}

CTrAccLocalArray* GetCurrentSessionData()
{
    CSession* session = KvSession();
    return session == nullptr ? nullptr : session->GetTrAccLocal();
}
