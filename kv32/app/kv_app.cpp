/*
 * Connects the logic's shell port and table updates to the windowed side, binds the application's
 * commands, runs start-up and shut-down, and batches table updates while the main frame catches up
 * with the day. The constructor makes this object the UI port and a table listener, and the
 * destructor undoes each only while it still names this object. initInstance runs the steps of
 * StartupSteps through KvRunStartup and only then offers automation; exitInstance takes automation
 * and the print log down before the core's own exit. A table update is either held and the release
 * timer armed, or it first releases what is held and then reaches every document, so documents
 * hear of updates in the order they came.
 */
#include "kv32/app/kv_app.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include <QApplication>
#include <QPalette>

#include "fw/ui/childframe.h"
#include "fw/ui/statusbar.h"
#include "kv32/app/main_frame.h"
#include "kv32/app/main_menu.h"
#include "kv32/logic/host/app_commands.h"
#include "kv32/logic/host/app_settings.h"
#include "kv32/logic/host/audit_queue.h"
#include "kv32/logic/host/command_bindings.h"
#include "kv32/logic/host/regional_check.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/ui/dialogs/alerts/alert_openers.h"
#include "kv32/ui/dialogs/messages/msg_dlgs.h"
#include "kv32/ui/dialogs/shell/audit_dlgs.h"
#include "kv32/ui/dialogs/shell/setup_dlgs.h"
#include "kv32/ui/dialogs/supervision/ref_price_dlg.h"
#include "kv32/ui/dialogs/supervision/schedule_entry_dlg.h"
#include "kv32/ui/dialogs/supervision/supervisor_dlgs.h"
#include "kv32/ui/dialogs/supervision/suspend_dlg.h"
#include "kv32/ui/windows/market_window_commands.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/app/session_core.h"
#include "kvcore/doc/ct_doc.h"
#include "kvcore/router/kv_trace.h"

CKvApp::CKvApp()
{
    // From here on the logic's shell calls and table updates reach this object; the destructor
    // clears both registrations.
    KvSetUiPort(this);
    KvAddTableListener(this);
    // Single-shot and armed only when idle, so a held batch is told at most kHeldUpdatesMs after
    // its first update, however many follow it.
    m_heldUpdatesTimer.setSingleShot(true);
    connect(&m_heldUpdatesTimer, &QTimer::timeout, this, [this] { ReleaseHeldTableUpdates(true); });
    KvInstallAuditDisplay();
    KvInstallMessageDialogs();
    KvInstallAlertDialogs();
    // The bound opener always opens the table window activated and visible, with no extra
    // argument.
    KvBindAppCommands(
        commands(),
        [this](uint32_t id, bool activate, bool visible) { OpenTable(id, activate, visible, nullptr); },
        [this] { WriteDiagnosticFile(); });
    // The runner gets a way to open the security table window and the main frame as its parent.
    commands().onCommand(ID_SECURITIES_SELECTION, [this] {
        KvRunSecuritiesSelectionCommand(
            [this] { return OpenTable(CSecurityTable::kTableId, true, true, nullptr); }, GetMainFrame());
    });
    KvBindMarketWindowCommands(commands());
    commands().onCommand(ID_KV_APP_ABOUT, [this] {
        CAboutDlg dlg(GetMainFrame());
        dlg.doModal();
    });
    // Open/Close Ticker Window; the logon of a user whose ticker was open at the last logoff
    // only opens it, for the workspace may have opened it already.
    commands().onCommand(ID_KV_TICKER_WINDOW, [this] {
        // A toggle: an open ticker document is closed, otherwise a new ticker window opens.
        if (CTDoc* open = GetFirstDoc(CTable118::kTickerWindow))
            open->onCloseDocument();
        else
            OpenTable(CTable118::kTickerWindow, true, true, nullptr);
    });
    // Unlike the toggle, this never closes a ticker that is already open, so a second logon does
    // not undo the workspace.
    commands().onCommand(ID_KV_TICKER_REOPEN, [this] {
        if (GetFirstDoc(CTable118::kTickerWindow) == nullptr)
            OpenTable(CTable118::kTickerWindow, true, true, nullptr);
    });
    commands().onCommand(ID_KV_BENCH_SETUP, [this] {
        // Without a session the options dialog does not show at all.
        if (ps == nullptr)
            return;
        COptionsDlg dlg(GetMainFrame());
        // The windows show what the new settings change.
        if (dlg.doModal() == fw::IDOK)
            UpdateAllDocuments(0, 0, nullptr);
    });
    // The supervisors' dialogs of the main menu, within a session.
    const auto inSession = [this](std::function<void(QWidget*)> run) {
        return [this, run] {
            if (ps != nullptr)
                run(GetMainFrame());
        };
    };
    // The four suspend commands share one runner and differ only by kind; these ids must match the
    // main menu's items. kind = kind copies the value into the handler, which outlives the loop's
    // pairs.
    for (const auto& [id, kind] : { std::pair { 32880u, kSuspendAll }, std::pair { 32881u, kUnsuspendAll },
             std::pair { 33097u, kSuspendIssuer }, std::pair { 33098u, kUnsuspendIssuer } })
        commands().onCommand(
            id, inSession([kind = kind](QWidget* parent) { KvRunSuspend(kind, {}, {}, parent); }));
    // The three reference price commands share one runner and differ only by mode.
    for (const auto& [id, mode] : { std::pair { 33077u, kRefPriceTyped },
             std::pair { 33187u, kRefPriceUpper }, std::pair { 33188u, kRefPriceLower } })
        commands().onCommand(id, inSession([mode = mode](QWidget* parent) { KvRunRefPrice(mode, parent); }));
    commands().onCommand(32882, inSession([](QWidget* parent) { KvRunScheduleEntry(parent); }));
    commands().onCommand(33163, inSession([](QWidget* parent) {
        CMarketReplayDlg dlg(parent);
        dlg.doModal();
    }));
}

// Without a main frame the file gets no frame entries; otherwise each child frame adds one entry
// telling whether its updates are off.
void CKvApp::WriteDiagnosticFile()
{
    std::vector<CKvFrameDiagnosis> frames;
    if (CMainFrameCore* frame = GetMainFrame()) {
        for (fw::ChildFrame* child : frame->childFrames(false))
            frames.push_back({ !child->updatesEnabled() });
    }
    std::string documents;
    // The string handed to ResetAllDocumentsControls is what the file gets as the documents' part.
    ResetAllDocumentsControls(documents);
    KvWriteDiagnosticFile(frames, documents);
}

CKvApp::~CKvApp()
{
    // The global print log is cleared only while it still names this object's printer, which is
    // destroyed with this object; one set elsewhere stays.
    if (KvPrintLog() == m_pPrintLog.get())
        KvPrintLog() = nullptr;
    KvRemoveTableListener(this);
    if (KvUiPort() == this)
        KvSetUiPort(nullptr);
}

// Only builds the steps; KvRunStartup runs them.
KvStartupSteps CKvApp::StartupSteps()
{
    KvStartupSteps steps;
    steps.loadProfile = [this] { LoadStdProfileSettings(); };
    steps.openPrintLog = [this] {
        KvLinePrinterFactory() = m_makePrinter; // the setup dialog makes its printers alike
        m_pPrintLog = KvOpenPrintLog(KvAppSettings(), m_makePrinter);
        KvPrintLog() = m_pPrintLog.get();
        // Refused means no log opened and the settings say off; LoadStdProfileSettings then keeps
        // bPrintLog at 0 whenever the profile is read again.
        m_bPrintLogRefused = !m_pPrintLog && KvAppSettings().bPrintLog == 0;
    };
    steps.clearAuditQueue = [] { ClearAuditDisplayQueue(); };
    steps.registerMessages = [] {
        // The main frame's constructor binds its commands to these two ids.
        KvNotifications().logNotify = registerMessage("WM_LOGNOTIFY");
        KvNotifications().auditNotify = registerMessage("WM_AUDITNOTIFY");
    };
    steps.baseStart = [this] {
        // The host tables are the session's permanent targets: they must exist
        // before a logon from the command line loads them.
        KvTables();
        return CKvAppCore::initInstance();
    };
    steps.regionalCheck = [this] { return CheckRegionalSettings(m_sLocale.c_str()); };
    // The operating system needs no check here, so NOCHECKVERSION, which only
    // excused a wrong operating system, changes nothing: a component of the
    // wrong version always stops the program.
    steps.componentCheck = [this] {
        // m_versionOf, when set, replaces the installed versions; the step passes only on a
        // nonzero result.
        return CheckComponentVersions(m_versionOf ? m_versionOf : InstalledComponentVersions()) != 0;
    };
    return steps;
}

bool CKvApp::initInstance()
{
    // A failed step stops here: no automation object is made and false ends the program.
    if (!KvRunStartup(StartupSteps()))
        return false;
    m_pAutomation = std::make_unique<CKvAutomation>();
    m_pAutomation->Register();
    return true;
}

int CKvApp::exitInstance()
{
    // Automation is withdrawn first, then the print log, then the core exits.
    if (m_pAutomation) {
        m_pAutomation->Unregister();
        m_pAutomation.reset();
    }
    // The global is cleared before the printer it named is destroyed.
    KvPrintLog() = nullptr;
    m_pPrintLog.reset();
    return CKvAppCore::exitInstance();
}

std::unique_ptr<CMainFrameCore> CKvApp::CreateMainFrame()
{
    return std::make_unique<CMainFrame>();
}

void CKvApp::LoadStdProfileSettings()
{
    // The base reads the profile first, so the refusal overrides whatever it read.
    CKvAppT<CKvAppCore>::LoadStdProfileSettings();
    if (m_bPrintLogRefused)
        KvAppSettings().bPrintLog = 0;
}

void CKvApp::Beep(unsigned /*type*/)
{
    QApplication::beep();
}

void CKvApp::SetStatusText(const std::string& text)
{
    if (CMainFrameCore* frame = GetMainFrame())
        frame->setPaneText(0, text);
}

std::string CKvApp::StatusText() const
{
    const CMainFrameCore* frame = GetMainFrame();
    return frame != nullptr ? frame->paneText(0) : std::string();
}

KvStatusLook CKvApp::StatusLook() const
{
    // Takes the text of pane 0 and, when the message pane draws its own colours, those colours
    // too, so ShowStatusLook can put the same look back.
    KvStatusLook look { StatusText() };
    const CMainFrameCore* frame = GetMainFrame();
    const fw::StatusBar* bar = frame != nullptr ? frame->GetStatusBar().Bar() : nullptr;
    if (const fw::MessagePane* pane = bar != nullptr ? bar->messagePane() : nullptr;
        pane != nullptr && pane->coloured()) {
        look.coloured = true;
        look.textColour = pane->textColour();
        look.backColour = pane->backColour();
    }
    return look;
}

void CKvApp::ShowStatusLook(const KvStatusLook& look)
{
    CMainFrameCore* frame = GetMainFrame();
    if (frame == nullptr)
        return;
    // A coloured look is drawn again with its colours; a plain one only sets pane 0's text.
    if (look.coloured)
        frame->GetStatusBar().SetOwnerDrawText(look.text, look.textColour, look.backColour);
    else
        frame->setPaneText(0, look.text);
}

void CKvApp::SetLogText(const std::string& text)
{
    CMainFrameCore* frame = GetMainFrame();
    if (frame == nullptr)
        return;
    // The highlight colours of the palette in force, as 0x00BBGGRR.
    const auto colorRef = [](const QColor& c) {
        // For example red 0x12, green 0x34, blue 0x56 gives 0x00563412.
        return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8
            | static_cast<uint32_t>(c.blue()) << 16;
    };
    const QPalette palette = QApplication::palette();
    frame->GetStatusBar().SetOwnerDrawText(text, colorRef(palette.color(QPalette::HighlightedText)),
        colorRef(palette.color(QPalette::Highlight)));
}

void CKvApp::PostNotify(unsigned message)
{
    if (CMainFrameCore* frame = GetMainFrame())
        postMessage(frame, message);
}

bool CKvApp::HasSession() const
{
    return ps != nullptr;
}

bool CKvApp::IsMainWindowEnabled() const
{
    const CMainFrameCore* frame = GetMainFrame();
    // False as well while a modal loop runs, even when the frame itself is enabled.
    return frame != nullptr && frame->isEnabled() && !inModalState();
}

void CKvApp::OnTableUpdate(uint16_t tableId, const fw::RowHint* hint)
{
    // While the day comes in, packet after packet, the windows hear of it in batches: redoing
    // a large sorted window for every packet would take longer than the packets themselves.
    const CMainFrameCoreLogic* frame = CMainFrameCoreLogic::Current();
    // Held only when all three hold: a frame exists, it is catching up, and a session is open.
    if (frame != nullptr && frame->IsCatchingUp() && ps != nullptr) {
        m_heldUpdates.Hold(tableId, hint);
        if (!m_heldUpdatesTimer.isActive())
            m_heldUpdatesTimer.start(kHeldUpdatesMs);
        return;
    }
    // Held updates go out first, so documents see them before this newer one; without a session
    // they are dropped instead.
    ReleaseHeldTableUpdates(true);
    // The documents only read the hint.
    UpdateAllDocuments(tableId, 0, const_cast<fw::RowHint*>(hint));
}

void CKvApp::ReleaseHeldTableUpdates(bool tell)
{
    // Stopped on both paths, so a pending timeout cannot release a second time.
    m_heldUpdatesTimer.stop();
    // Not telling, or no session: the held updates and the counters are dropped together.
    if (!tell || ps == nullptr) {
        m_heldUpdates.Drop();
        m_nHeldReleases = 0;
        m_nLongestHeldReleaseMs = 0;
        return;
    }
    // With nothing held no time is measured and no release is counted.
    if (!m_heldUpdates.Empty()) {
        const auto began = std::chrono::steady_clock::now();
        m_heldUpdates.Release([this](uint16_t tableId, const fw::RowHint* hint) {
            UpdateAllDocuments(tableId, 0, const_cast<fw::RowHint*>(hint));
        });
        const auto took
            = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        ++m_nHeldReleases;
        m_nLongestHeldReleaseMs = std::max<int64_t>(m_nLongestHeldReleaseMs, took.count());
    }
    const CMainFrameCoreLogic* frame = CMainFrameCoreLogic::Current();
    // While still catching up the counters keep adding across timer releases; once it ends, for
    // example 30 releases with the longest at 42 ms, one trace line tells them and they restart at
    // zero.
    if (m_nHeldReleases > 0 && (frame == nullptr || !frame->IsCatchingUp())) {
        KvTrace("the windows heard of the day in " + std::to_string(m_nHeldReleases)
            + " releases of held updates, the longest " + std::to_string(m_nLongestHeldReleaseMs) + " ms");
        m_nHeldReleases = 0;
        m_nLongestHeldReleaseMs = 0;
    }
}
