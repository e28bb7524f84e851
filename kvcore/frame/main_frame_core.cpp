/*
 * The main window's link between CMainFrameCoreLogic and the windowing framework. The constructor
 * maps the session commands, with logon and logoff enabled by whether ps is null, and sets a gate
 * that decides which dialogs may open. OnCreate runs once after construction: it sizes the status
 * panes, builds the button groups, shows the logged-off interface and starts the clock and date
 * timers. The destructor kills those timers and the catch-up timer. The logic's overrides turn its
 * requests into framework calls, with ApplyInterface swapping toolbars, shortcuts, menu and title
 * together for one interface resource.
 */
#include "kvcore/frame/main_frame_core.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStatusBar>

#include "fw/core/resources.h"
#include "fw/core/strings.h"
#include "fw/ui/app.h"
#include "fw/ui/datetimefield.h"
#include "fw/ui/statusbar.h"
#include "fw/ui/text.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/logon.h"
#include "kvcore/app/menu_access.h"
#include "kvcore/app/session_core.h"
#include "kvcore/dialogs/logon_dlg.h"
#include "kvcore/dialogs/message_box_dlg.h"
#include "kvcore/frame/app_core.h"
#include "kvcore/frame/menu_shortcuts.h"
#include "kvcore/frame/toolbar_manager.h"
#include "kvcore/values/cdatetime.h"
#include "kvcore/values/intl_info.h"

namespace {
// Room around a pane's text (frame and margins).
constexpr int kPanePadding = 12;
} // namespace

// Members initialise in declaration order: the toolbar manager over this frame first, then the
// status bar wrapper over the framework's pane bar.
CMainFrameCore::CMainFrameCore(QWidget* parent)
    : fw::MainFrame(parent)
    , m_pToolBarManager(std::make_unique<CKvToolBarManager>(*this))
    , m_statusBar(statusPanes())
{
    // A command's string is its status-bar prompt, then after "\n" its tool tip.
    setPromptProvider([](std::uint32_t id) { return fw::loadString(id); });
    auto& map = commands();
    map.onCommand(ID_KV_LOGON, [this] { OnSessionBegin(); });
    // Logon is enabled only while ps is null and logoff only while it is not, so exactly one of
    // the two is offered at a time.
    map.onUpdate(ID_KV_LOGON, [](fw::CmdUI& ui) { ui.enable(ps == nullptr); });
    map.onCommand(ID_KV_LOGOFF, [this] { OnSessionEnd(); });
    map.onUpdate(ID_KV_LOGOFF, [](fw::CmdUI& ui) { ui.enable(ps != nullptr); });
    map.onCommand(ID_KV_SESSION_END_NO_LOGOFF, [this] { OnSessionEndNoLogoff(); });
    map.onCommand(ID_KV_FORCE_LOGOFF, [this] { OnForceLogoff(); });
    map.onCommand(ID_KV_REFRESH, [this] { OnTableRefresh(); });
    MapFrameCommands();
    // A box may tell the user something while a command sets up its dialog; if the session went
    // meanwhile, the dialog would open over nothing, with nothing behind it to act on. Boxes
    // still show: they tell what happened.
    fw::Dialog::setOpenGate([this](const fw::Dialog& dialog) {
        // Message boxes always pass the gate; any other dialog opens only while
        // SessionOnItsWayOut() is false.
        return qobject_cast<const CMessageBoxDlg*>(&dialog) != nullptr || !SessionOnItsWayOut();
    });
}

CMainFrameCore::~CMainFrameCore()
{
    // The gate's lambda captures this, so it is cleared before the frame goes, and no later dialog
    // can call into a destroyed frame.
    fw::Dialog::setOpenGate({});
    // With no application instance there are no timers to kill.
    if (fw::App* app = fw::App::instance()) {
        app->killTimer(this, kClockTimer);
        app->killTimer(this, kDateTimer);
        app->killTimer(this, kCatchUpTimer);
    }
}

// When on, the catch-up timer starts with kCatchUpPauseMs; when off, it is killed. Without an
// application instance neither happens.
void CMainFrameCore::ArmCatchUpTimer(bool on)
{
    fw::App* app = fw::App::instance();
    if (app == nullptr)
        return;
    if (on)
        app->setTimer(this, kCatchUpTimer, kCatchUpPauseMs);
    else
        app->killTimer(this, kCatchUpTimer);
}

int CMainFrameCore::OnCreate()
{
    // A second call returns 0 at once, so panes, button groups and timers are never set up twice.
    if (m_bCreated)
        return 0;
    m_bCreated = true;
    {
        // The wait cursor lasts only for the inner block, which builds the panes and bars.
        KvWaitCursor wait;
        // PaneCount panes must exist, all at width 0, before SetPaneInfo runs, because it returns
        // without doing anything on a bar with fewer panes.
        setStatusPanes(std::vector<int>(PaneCount, 0));
        SetPaneInfo();
        SetButtonGroups();
    }
    SetInterface(GetLoggedOffIDR());
    if (fw::App* app = fw::App::instance()) {
        app->setTimer(this, kClockTimer, kClockPeriodMs);
        app->setTimer(this, kDateTimer, kDatePeriodMs);
    }
    return 0;
}

void CMainFrameCore::AddDefaultButtonGroup(
    const uint32_t* buttons, unsigned count, const std::string& name, bool showLoggedOff, bool showLoggedOn)
{
    m_pToolBarManager->AddDefaultButtonGroup(buttons, count, name, showLoggedOff, showLoggedOn);
}

void CMainFrameCore::SetPaneInfo()
{
    fw::StatusBar* bar = statusPanes();
    if (bar == nullptr || bar->paneCount() < PaneCount)
        return;
    const QFontMetrics metrics(bar->font());
    const CDateTime sample(1999, 12, 30, 12, 12, 12);
    // A pane's width is the text's advance plus kPanePadding. For example, a date drawn 70 pixels
    // wide gets a pane of 82.
    const auto widthOf
        = [&](const std::string& text) { return metrics.horizontalAdvance(fw::toQt(text)) + kPanePadding; };
    // The lock keys' state is not known to a program here: their panes stay hidden.
    for (int pane : { PaneNumLock, PaneCapsLock, PaneScrollLock })
        bar->setPaneWidth(pane, 0);
    bar->setPaneWidth(PaneOrders, OrderPaneWidth());
    // The date and time panes are sized from a formatted sample, so their width follows the
    // current date and time format.
    bar->setPaneWidth(PaneDate, widthOf(sample.FormatDate()));
    bar->setPaneWidth(PaneTime, widthOf(sample.FormatTime()));
}

bool CMainFrameCore::IsFrameIconic() const
{
    return isMinimized();
}

bool CMainFrameCore::InModalState() const
{
    const fw::App* app = fw::App::instance();
    return app != nullptr && app->inModalState();
}

bool CMainFrameCore::IsFrameEnabled() const
{
    return isEnabled() && !InModalState();
}

bool CMainFrameCore::RunLogonDialog(int& resetLogPrinting)
{
    CLogonDlg dlg(this);
    // On any answer other than IDOK, the function returns false and resetLogPrinting stays as it
    // was.
    if (dlg.doModal() != fw::IDOK)
        return false;
    resetLogPrinting = dlg.m_bResetLogPrinting;
    return true;
}

void CMainFrameCore::PostFrameCommand(unsigned id)
{
    // The command is queued for later and is dropped when there is no application instance.
    if (fw::App* app = fw::App::instance())
        app->postCommand(this, id);
}

void CMainFrameCore::SendFrameCommand(unsigned id)
{
    // The command runs at once, and only if it is enabled.
    fw::App::runCommandIfEnabled(this, id);
}

void CMainFrameCore::ApplyInterface(unsigned nIDR, bool loggedOn)
{
    // Toolbars switch to the logged-on or logged-off docking state before the shortcuts and menu
    // change.
    if (loggedOn)
        m_pToolBarManager->SetLogOnDockState();
    else
        m_pToolBarManager->SetLogOffDockState();
    // The interface's own shortcuts; the user's stored ones replace them once restored.
    const fw::AccelTable* accels = fw::findAccel(nIDR);
    // A resource with no accelerator table gives an empty shortcut table.
    SetShortcutTable(accels != nullptr
            ? std::vector<fw::AccelRecord>(accels->entries.begin(), accels->entries.end())
            : std::vector<fw::AccelRecord> {});
    // With no menu template the menu stays empty, but it still goes through pruning and shortcut
    // texts before it becomes the model.
    fw::Menu menu;
    if (const fw::MenuTemplate* tmpl = fw::findMenu(nIDR))
        menu = fw::buildMenu(*tmpl, fw::language());
    PruneMenu(&menu);
    KvWriteShortcutTexts(menu, GetShortcutTable());
    setMenuModel(std::move(menu));
    if (QStatusBar* bar = statusBar())
        bar->show();
    setWindowTitle(fw::toQt(fw::loadString(nIDR)));
}

void CMainFrameCore::UpdateAllDocuments()
{
    if (CKvAppCore* app = CKvAppCore::Instance())
        app->UpdateAllDocuments(0, 0, nullptr);
}

bool CMainFrameCore::onSysCommand(fw::SysCommand command)
{
    const CKvAppCore* app = CKvAppCore::Instance();
    // Returning true lets the command through. Close always passes, and so does every command when
    // the application or its maximise flag is absent. With the flag set, every other command is
    // refused.
    if (command == fw::SysCommand::Close || app == nullptr || !app->m_cmdInfo.m_bMaximize)
        return true;
    return false;
}

void CMainFrameCore::changeEvent(QEvent* event)
{
    // On a locale change, the logic's settings handler runs first and the display locale is then
    // set from KvIntl(). The base handler sees every event.
    if (event != nullptr && event->type() == QEvent::LocaleChange) {
        OnSettingChange();
        fw::setDisplayLocale(KvIntl());
    }
    fw::MainFrame::changeEvent(event);
}

bool CMainFrameCore::onClose()
{
    // Settings saved, data stored and the host told before the window goes.
    OnClose();
    // The logic's close work runs first; the framework's close then decides the result.
    return fw::MainFrame::onClose();
}
