#include "kvcore/app/main_frame_logic.h"

#include "fw/core/clock.h"
#include "fw/core/strings.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/intl.h"
#include "kvcore/app/logon.h"
#include "kvcore/app/logon_checks.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/app/session_core.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/res/ids.h"
#include "kvcore/router/cvorl.h"
#include "kvcore/router/info_req.h"
#include "kvcore/router/kv_trace.h"
#include "kvcore/values/cdatetime.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {
bool RouterCritical()
{
    return pvorl != nullptr && pvorl->IsCriticalError();
}

long long MillisecondsSince(std::chrono::steady_clock::time_point began)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began)
        .count();
}
} // namespace

CMainFrameCoreLogic::CMainFrameCoreLogic() = default;

CMainFrameCoreLogic::~CMainFrameCoreLogic()
{
    if (m_pSession) {
        DropSession();
        ResetAllPermTargets();
    }
}

void CMainFrameCoreLogic::DropSession()
{
    if (ps == m_pSession.get())
        ps = nullptr;
    m_pSession.reset();
    m_bSessionEnding = false;
    m_bEndUnattended = false;
    m_bEndTold = false;
}

void CMainFrameCoreLogic::NoteSessionEnding(EndRoad road)
{
    if (ps == nullptr)
        return;
    // A box that comes up after the desktop's end began has nobody to answer it, whichever road
    // came first: the end would wait for it until the desktop killed the program.
    m_bEndUnattended = m_bEndUnattended || road == EndRoad::Desktop;
    if (std::exchange(m_bSessionEnding, true))
        return;
    m_endRoad = road;
    static constexpr const char* kRoads[] = { "the user", "the desktop", "the host's logoff", "a lost link" };
    KvTrace(std::string("the session ends by ") + kRoads[static_cast<int>(road)]);
}

void CMainFrameCoreLogic::NoteCurrentSessionEnding(EndRoad road)
{
    if (CMainFrameCoreLogic* frame = Current())
        frame->NoteSessionEnding(road);
}

bool CMainFrameCoreLogic::TakeEndNotice()
{
    return !std::exchange(m_bEndTold, true);
}

bool CMainFrameCoreLogic::RefusesCommands()
{
    if (!SessionOnItsWayOut())
        return false;
    // The host would refuse the record of a user it has let go, and a command carried out in
    // the meantime would be one the user was never told of; a user who ended the session gave
    // up its commands with it.
    if (TakeEndNotice()) {
        static constexpr unsigned kNotices[] = { IDS_SESSION_ENDING_NOT_SENT, IDS_SESSION_ENDING_NOT_SENT,
            IDS_LOGGED_OUT_NOT_SENT, IDS_LINK_LOST_NOT_SENT };
        KvMessageBoxId(kNotices[static_cast<int>(m_endRoad)], fw::MB_ICONSTOP);
    }
    KvTrace("a command answered after the session's end began was not sent");
    return true;
}

bool CMainFrameCoreLogic::CurrentRefusesCommands()
{
    CMainFrameCoreLogic* frame = Current();
    return frame != nullptr && frame->RefusesCommands();
}

int CMainFrameCoreLogic::DoCheck()
{
    const int query = QuerySecurityCheck();
    if (query == KV_SECURITY_START)
        return 1;
    if (query == KV_SECURITY_REFUSED)
        return 0;
    return CheckSecurityCode();
}

std::unique_ptr<CSessionCore> CMainFrameCoreLogic::CreateSession()
{
    return std::make_unique<CSessionCore>();
}

void CMainFrameCoreLogic::SetInterface(unsigned nIDR)
{
    m_nCurrentIDR = nIDR;
    ApplyInterface(nIDR, nIDR != GetLoggedOffIDR());
}

void CMainFrameCoreLogic::ShowClock()
{
    const CDateTime now = CDateTime::GetTickCount();
    SetPaneText(PaneTime, now.FormatTime());
    // The date pane follows any change of date (midnight, a new offset to the host, a
    // clock set back), not only the tick after 23:59:59.
    const std::string date = now.FormatDateVORL();
    if (m_bRefreshDate || date != m_sShownDate) {
        SetPaneText(PaneDate, now.FormatDate());
        m_sShownDate = date;
        m_bRefreshDate = false;
    }
}

void CMainFrameCoreLogic::PreviewOpen(bool open)
{
    const bool ended = m_bPreviewOpen && !open;
    m_bPreviewOpen = open;
    if (ended)
        UpdateAllDocuments();
}

bool CMainFrameCoreLogic::IsPollingPaused() const
{
    // A session that is ending polls no more: the box with the host's answer to the logoff
    // runs the event loop while the host has already let the user go, and a poll sent then
    // would leave the router owing its reply to a connection about to close.
    return ps == nullptr || m_bEnding || IsFrameIconic() || m_bSaverRunning || m_bLocked;
}

void CMainFrameCoreLogic::ParkOrResumeCatchUp()
{
    if (!m_bCatchingUp)
        return;
    const bool park = IsPollingPaused();
    if (park == m_bCatchUpParked)
        return;
    m_bCatchUpParked = park;
    ArmCatchUpTimer(!park);
}

void CMainFrameCoreLogic::ShowCatchUp(bool on)
{
    const std::string loading = fw::loadString(IDS_LOADING_DAY);
    const std::string shown = GetPaneText(PaneMessage);
    if (on ? shown.empty() : shown == loading)
        SetPaneText(PaneMessage, on ? loading : std::string());
}

void CMainFrameCoreLogic::OnTimer(unsigned timerId)
{
    if (timerId == kCatchUpTimer) {
        // A timer at every turn of the event loop that has no poll to bring forward would
        // only spin: it stops until polling may go on.
        ParkOrResumeCatchUp();
        // Not a clock tick: it only brings the next poll forward.
        if (m_bCatchingUp && !m_bCatchUpParked) {
            const int64_t now = fw::clock().steadyMs();
            if (m_nLastCatchUpTickMs >= 0)
                m_nLongestCatchUpGapMs = std::max(m_nLongestCatchUpGapMs, now - m_nLastCatchUpTickMs);
            m_nLastCatchUpTickMs = now;
            CVorlPollWait wait(pvorl, kCatchUpWaitMs);
            OnTableRefresh();
        }
        return;
    }
    if (timerId == kDateTimer && ps != nullptr) {
        ps->RequestTETime();
        m_bRefreshDate = true;
    }
    ShowClock();
    ParkOrResumeCatchUp();
    if (IsPollingPaused())
        return;
    if (fHighSpeedMode && IsFrameEnabled() && !fHighSpeed && iHighSpeedDelay > 0) {
        if (++ps->m_nIdleTicks >= iHighSpeedDelay)
            fHighSpeed = 1;
    }
    if (IsMenuOpen() || !IsFrameEnabled())
        fHighSpeed = 0;
    if (iTS > 0 && ++ps->m_nPollTicks >= iTS) {
        ps->m_nPollTicks = 0;
        if (!fHighSpeed)
            DoReceiveRequest();
    }
}

void CMainFrameCoreLogic::DoReceiveRequest()
{
    CKvAppCoreBase* app = CKvAppCoreBase::Current();
    // A box shown while a reply is handed out runs the event loop: the poll waits for the
    // hand-out to end rather than take another packet in the middle of it.
    if (app == nullptr || app->IsHandingOut())
        return;
    if (!IsInfoReqQueueEmpty())
        app->DoReceive();
    if (IsInfoReqQueueEmpty())
        app->DoRequest();
    // Found by the poll, not by a dialog's own set-up: that dialog still opens, and the next
    // poll closes it.
    if (RouterCritical())
        NoteSessionEnding(EndRoad::LinkLost);
    if (RouterCritical() && !InModalState())
        PostFrameCommand(ID_KV_LOGOFF);
    else if (SessionOnItsWayOut())
        CloseDialogsForLostSession();
    OnPollEvent();
}

bool CMainFrameCoreLogic::SessionOnItsWayOut() const
{
    return ps != nullptr && m_bSessionEnding;
}

void CMainFrameCoreLogic::CloseDialogsForLostSession()
{
    if (ps == nullptr || m_bEnding || !InModalState())
        return;
    // Left open, a dialog would hold the session for as long as the user is away: polling on
    // for a user the host has logged off, or logged on over a link that is gone.
    CloseModalDialogs(false);
}

void CMainFrameCoreLogic::SetCatchingUp(bool on)
{
    if (on == m_bCatchingUp)
        return;
    m_bCatchingUp = on;
    m_bCatchUpParked = on && IsPollingPaused();
    ArmCatchUpTimer(on && !m_bCatchUpParked);
    ShowCatchUp(on);
    // On the trace, so that a run nobody watches (a benchmark, a support case) sees when the
    // day had come in.
    if (!on)
        ReleaseHeldUpdates(true);
    if (on)
        KvTrace("catching up: the host's replies come back full");
    else
        KvTrace("caught up with the host after " + std::to_string(m_nFullReplies)
            + " full replies; the longest turn of the event loop meanwhile: "
            + std::to_string(m_nLongestCatchUpGapMs) + " ms");
    m_nFullReplies = 0;
    m_nLastCatchUpTickMs = -1;
    m_nLongestCatchUpGapMs = 0;
}

void CMainFrameCoreLogic::NoteReplyFill(bool full)
{
    CMainFrameCoreLogic* frame = Current();
    // The logon's first poll comes before the session stands: the session starts from it.
    if (frame != nullptr && frame->m_bLoadingSession) {
        frame->m_bSessionLoadFull = full;
        return;
    }
    // Only a session catches up; a reply that arrives while it ends changes nothing.
    if (frame == nullptr || frame->m_bEnding || (ps == nullptr && full))
        return;
    frame->SetCatchingUp(full);
    if (full)
        ++frame->m_nFullReplies;
}

void CMainFrameCoreLogic::OnTableRefresh()
{
    if (!IsPollingPaused())
        DoReceiveRequest();
}

void CMainFrameCoreLogic::AbandonLogon()
{
    if (pvorl != nullptr && pvorl->IsConnect()) {
        if (!pvorl->IsCriticalError())
            SendUserLogoff(pvorl->User());
        pvorl->Disconnect();
    }
    ResetAllPermTargets();
    sSettingsUser.clear();
}

void CMainFrameCoreLogic::OnSessionBegin()
{
    if (ps != nullptr || pvorl == nullptr || m_bEnding || m_bTerminating)
        return;
    // What the host said to the session before is no word to this one.
    if (CKvAppCoreBase* app = CKvAppCoreBase::Current())
        app->ForgetForceLogoff();
    LockUpdates(true);
    int resetLogPrinting = 0;
    if (!pvorl->IsConnect() && !RunLogonDialog(resetLogPrinting))
        return;
    // Timed from here: the user's typing in the logon dialog is not the program's time.
    const auto began = std::chrono::steady_clock::now();
    // The first load already reads the user's own files (alerts, selections, names).
    CSessionCore::FindSettingsFolder(pvorl->User());
    ResetTables();
    KvWaitCursor wait;
    m_bSessionLoadFull = false;
    m_bLoadingSession = true;
    const bool loaded = DoCheck() && (!resetLogPrinting || RequestResetLogPrinting())
        && CollectAllInfoRequestsBlocking() && !RouterCritical();
    m_bLoadingSession = false;
    if (!loaded) {
        AbandonLogon();
        return;
    }
    const long long loadedMs = MillisecondsSince(began);
    m_pSession = CreateSession();
    if (!m_pSession) {
        AbandonLogon();
        return;
    }
    ps = m_pSession.get();
    ps->m_sUser = pvorl->User();
    ps->m_sPassword = pvorl->Password();
    if (!ps->RequestTETime() || !ps->GetUserPermissions() || !ps->GetUserFirm()) {
        // A session that cannot start leaves no half-open connection behind.
        DropSession();
        AbandonLogon();
        return;
    }
    m_bRefreshDate = true;
    ps->OnNewDocument();
    SetInterface(GetLoggedOnIDR());
    ps->BCMessagesSwitch();
    ps->RestoreSettings(nullptr);
    LockUpdates(false);
    // The rest of the day the first poll had no room for is asked for at once, not at the
    // clock's next tick: until then a security's limits, say, would read as none.
    if (std::exchange(m_bSessionLoadFull, false))
        NoteReplyFill(true);
    // On the trace, so that a run nobody watches (a benchmark, a support case) sees what the
    // logon cost the program itself, apart from its start and the router connection.
    KvTrace("logged on as " + ps->m_sUser + " in " + std::to_string(MillisecondsSince(began))
        + " ms, the tables' snapshots loaded in " + std::to_string(loadedMs) + " ms");
}

void CMainFrameCoreLogic::EndSession(int bLogoff)
{
    // Storing the data shows progress; a "Log off" that arrives meanwhile finds the
    // session already ending.
    if (ps == nullptr || m_bEnding)
        return;
    NoteSessionEnding(EndRoad::User);
    if (ModalLoopsRunning()) {
        DeferEndSession(bLogoff);
        return;
    }
    struct Ending {
        bool& flag;
        explicit Ending(bool& f)
            : flag(f)
        {
            flag = true;
        }
        ~Ending() { flag = false; }
    } ending(m_bEnding);
    const std::string user = ps->m_sUser;
    KvWaitCursor wait;
    if (m_bPreviewOpen)
        ClosePrintPreview();
    LockUpdates(true);
    ps->SaveSettings(nullptr);
    StoreAllPermTargets();
    LockUpdates(false);
    // An end the desktop asked for has nobody to read the host's "Logged off."; a refusal or
    // no answer at all is answered unseen (the application's boxes know the end is unattended).
    // After the host's own logoff the user has been told already that the session has ended.
    const bool hostLetGo = m_bSessionEnding && m_endRoad == EndRoad::HostLogoff;
    if (bLogoff && !RouterCritical())
        SendUserLogoff(user, !IsEndUnattended() && !hostLetGo);
    if (pvorl != nullptr)
        pvorl->Disconnect();
    MDIDestroyAll();
    ResetAllPermTargets();
    CDateTime::ResetKvTime();
    m_bRefreshDate = true;
    if (m_bCatchingUp) {
        // Not caught up: the session ended first.
        m_bCatchingUp = false;
        m_bCatchUpParked = false;
        m_nFullReplies = 0;
        m_nLastCatchUpTickMs = -1;
        m_nLongestCatchUpGapMs = 0;
        ArmCatchUpTimer(false);
        ReleaseHeldUpdates(false);
        ShowCatchUp(false);
        KvTrace("catching up ended with the session");
    }
    DropSession();
    sSettingsUser.clear();
    SetInterface(GetLoggedOffIDR());
}

void CMainFrameCoreLogic::DeferEndSession(int bLogoff)
{
    m_bDeferredLogoff = m_bDeferredLogoff || bLogoff != 0;
    if (m_bPreviewOpen)
        ClosePrintPreview();
    CloseModalDialogs(true);
    if (m_bEndDeferred)
        return;
    m_bEndDeferred = true;
    // Nothing polls meanwhile: the session is on its way out.
    LockUpdates(true);
    KvTrace("the session ends once the open dialogs have closed");
    WhenModalLoopsReturn([this] {
        const int logoff = m_bDeferredLogoff ? 1 : 0;
        m_bEndDeferred = false;
        m_bDeferredLogoff = false;
        EndSession(logoff);
    });
}

void CMainFrameCoreLogic::OnForceLogoff()
{
    // The host's word came while the session was already ending by the user's own logoff, or
    // after it had ended: there is no session left to tell about.
    if (ps == nullptr || m_bEnding)
        return;
    if (TakeEndNotice())
        KvMessageBoxId(IDS_LOGGED_OUT, fw::MB_ICONSTOP);
    SendFrameCommand(ID_KV_LOGOFF);
}

void CMainFrameCoreLogic::OnClose()
{
    if (ps != nullptr)
        EndSession(1);
}

bool CMainFrameCoreLogic::OnQueryEndSession()
{
    if (ps != nullptr) {
        NoteSessionEnding(EndRoad::Desktop);
        // An end already under way may be waiting on a box (the host's word on the logoff): it
        // goes with its answer that changes nothing, and the end goes on.
        if (m_bEnding)
            CloseModalDialogs(true);
        SendFrameCommand(ID_KV_LOGOFF);
    }
    return true;
}

void CMainFrameCoreLogic::OnTermination()
{
    m_bTerminating = true;
    if (ps != nullptr) {
        OnQueryEndSession();
        return;
    }
    // Nothing of a session to keep, but the logon dialog would hold the exit for a user who is
    // not there, until the program was killed.
    if (InModalState()) {
        KvTrace("the program ends with no session: its open dialogs close");
        CloseModalDialogs(true);
    }
}

void CMainFrameCoreLogic::OnSettingChange()
{
    GetIntlInfo();
    SetPaneInfo();
    m_bRefreshDate = true;
    UpdateAllDocuments();
}

void CMainFrameCoreLogic::OnTimeChange()
{
    if (ps != nullptr)
        ps->RequestTETime();
}

bool CMainFrameCoreLogic::OrderPaneShown()
{
    return iMMOverWrite > 0 && iMMOverWrite % 2 == 1;
}

int CMainFrameCoreLogic::OrderPaneWidth()
{
    return OrderPaneShown() ? 60 : 0;
}

void CMainFrameCoreLogic::SetOrderNumOnStatusBar(int n)
{
    if (!OrderPaneShown())
        return;
    SetPaneText(PaneOrders, n > 0 ? std::to_string(n) : std::string());
}
