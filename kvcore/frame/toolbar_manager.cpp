/*
 * Keeps the button-group model and the framework's command bars in step. Each group becomes one
 * bar with id BarId(index). The model's m_aDisplay holds the large-button, tool-tip and fly-by
 * settings, which are applied to the bars and to the tip filter. The rights filter and the
 * logged-on flag decide what shows. Customize builds an editable copy that ApplyCustomize writes
 * back. Serialize stores three display values and then a KvDockState, and Check reads back that
 * same layout.
 */
#include "kvcore/frame/toolbar_manager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStyle>
#include <QToolBar>

#include "fw/core/archive.h"
#include "fw/core/strings.h"
#include "fw/ui/mainframe.h"
#include "fw/ui/toolbars.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/app_core_logic.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/res/grid_ids.h"
#include "kvcore/res/table_ids.h"
#include "kvcore/router/kv_trace.h"

namespace {
// Commands of the program's windows that the core knows by number only.
constexpr uint32_t kFilterCommand = 35946; // the active window's filter
constexpr uint32_t kWithdrawCommand = 32789; // withdraw the selected orders

// A command's string is "status text\ntool tip"; the button shows the tip.
std::string TipOf(uint32_t cmd)
{
    const std::string prompt = fw::loadString(cmd);
    const size_t nl = prompt.find('\n');
    // With no newline the whole string is the tip. For example, "Print\nPrint the list" gives
    // "Print the list".
    return nl == std::string::npos ? prompt : prompt.substr(nl + 1);
}
// The desktop theme's pictures (freedesktop names) of the commands that have a fitting one; the
// others show their short name.
std::string ThemeIconOf(uint32_t cmd)
{
    struct Named {
        uint32_t cmd;
        const char* name;
    };
    static constexpr Named kNames[] = {
        { ID_KV_LOGOFF, "system-log-out" },
        { ID_KV_REFRESH, "view-refresh" },
        { ID_FILE_PRINT, "document-print" },
        { ID_GRID_ZOOMIN, "zoom-in" },
        { ID_GRID_ZOOMOUT, "zoom-out" },
        { ID_GRID_ZOOM100, "zoom-original" },
        { ID_GRID_SIZETOCONTENT, "zoom-fit-best" },
        { ID_SORT_ASCENDING, "view-sort-ascending" },
        { ID_SORT_DESCENDING, "view-sort-descending" },
        { kFilterCommand, "edit-find" },
        { kWithdrawCommand, "edit-delete" },
    };
    for (const Named& n : kNames)
        if (n.cmd == cmd)
            return n.name;
    // Commands not in the table get an empty name and show their short name instead.
    return {};
}

// Swallows the bars' tool tips or status-bar help when the user switched them off.
// Watches the whole application, as the buttons of a bar come and go with every refill.
class TipFilter : public QObject {
public:
    // The filter keeps references to the display array and the frame, so both must outlive it.
    TipFilter(const int (&display)[3], const QWidget& frame)
        : m_display(display)
        , m_frame(frame)
    {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A tip is swallowed only when its setting is 0; any other value lets it through.
        const bool tip = event->type() == QEvent::ToolTip && m_display[KvToolBarCustomize::ToolTips] == 0;
        const bool flyBy = event->type() == QEvent::StatusTip && m_display[KvToolBarCustomize::FlyBy] == 0;
        // Returning true drops the event, so no tip or help text appears. Every other event goes
        // on unchanged.
        if ((tip || flyBy) && OnBar(watched))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    bool OnBar(QObject* watched) const
    {
        const auto* widget = qobject_cast<QWidget*>(watched);
        const QWidget* parent = widget != nullptr ? widget->parentWidget() : nullptr;
        // Only widgets that sit directly on a QToolBar whose parent is this frame count.
        return parent != nullptr && qobject_cast<const QToolBar*>(parent) != nullptr
            && parent->parentWidget() == &m_frame;
    }

    const int (&m_display)[3];
    const QWidget& m_frame;
};
} // namespace

CKvToolBarManager::CKvToolBarManager(fw::MainFrame& frame)
    : m_frame(frame)
    , m_pBars(std::make_unique<fw::CommandBars>(frame))
{
    m_pBars->setTexts(
        [this](uint32_t barId) {
            // A bar's title is the name of the group whose BarId matches; an unknown id gives an
            // empty title.
            const auto& groups = m_model.Groups();
            for (size_t i = 0; i < groups.size(); ++i)
                if (CKvToolBarModel::BarId(i) == barId)
                    return groups[i].name;
            return std::string();
        },
        TipOf, [](uint32_t cmd) { return fw::loadString(cmd); });
    m_pBars->setThemeIconNames(ThemeIconOf);
    // A command's button shows only when CanAccess(cmd, 0) is nonzero.
    m_pBars->setRightsFilter([](uint32_t cmd) { return CanAccess(cmd, 0) != 0; });
    // The filter reads m_model.m_aDisplay through a reference, so later setting changes take
    // effect without setting it up again.
    m_pTipFilter = std::make_unique<TipFilter>(m_model.m_aDisplay, frame);
}

CKvToolBarManager::~CKvToolBarManager() = default;

void CKvToolBarManager::AddDefaultButtonGroup(
    const uint32_t* buttons, unsigned count, const std::string& name, bool showLoggedOff, bool showLoggedOn)
{
    // The index is taken before the group is added, so it is the new group's position and
    // BarId(index) is its bar id.
    const size_t index = m_model.Groups().size();
    m_model.AddDefaultButtonGroup(buttons, count, name, showLoggedOff, showLoggedOn);
    const KvButtonGroup& group = m_model.Groups().back();
    m_pBars->addBar({ CKvToolBarModel::BarId(index), group.buttons, showLoggedOff, showLoggedOn });
    // Icon sizes are set again on every bar, including the new one.
    ApplyDisplay();
}

KvToolBarCustomize CKvToolBarManager::Customize()
{
    // The rights are applied first, so the permitted lists copied below are current.
    PermissionToolBars();
    std::vector<KvBarEdit> bars;
    std::vector<KvButtonGroupEdit> groups;
    for (size_t i = 0; i < m_model.Groups().size(); ++i) {
        const uint32_t id = CKvToolBarModel::BarId(i);
        const QToolBar* bar = m_pBars->bar(id);
        const std::vector<uint32_t>& permitted = m_model.PermittedGroups()[i];
        // A bar counts as visible when it exists and is not hidden.
        bars.push_back({ id, m_model.Groups()[i].name, bar != nullptr && !bar->isHidden(),
            m_pBars->buttons(id), permitted });
        groups.push_back({ m_model.PermittedNames()[i], permitted });
    }
    std::array<int, KvToolBarCustomize::DisplayCount> display {};
    std::copy(std::begin(m_model.m_aDisplay), std::end(m_model.m_aDisplay), display.begin());
    return KvToolBarCustomize(std::move(bars), std::move(groups), display);
}

void CKvToolBarManager::ApplyCustomize(const KvToolBarCustomize& edit)
{
    for (const KvBarEdit& b : edit.Bars()) {
        m_pBars->setButtons(b.id, b.buttons);
        if (QToolBar* bar = m_pBars->bar(b.id))
            bar->setVisible(b.visible);
    }
    // The new display settings go into the model before they are applied to the bars.
    std::copy(edit.DisplaySettings().begin(), edit.DisplaySettings().end(), std::begin(m_model.m_aDisplay));
    ApplyDisplay();
}

void CKvToolBarManager::ApplyDisplay()
{
    const bool large = m_model.m_aDisplay[KvToolBarCustomize::LargeButtons] != 0;
    for (size_t i = 0; i < m_model.Groups().size(); ++i) {
        QToolBar* bar = m_pBars->bar(CKvToolBarModel::BarId(i));
        if (bar == nullptr)
            continue;
        // The icon extent comes from each bar's style: the large icon size, or the normal toolbar
        // icon size.
        const int extent
            = bar->style()->pixelMetric(large ? QStyle::PM_LargeIconSize : QStyle::PM_ToolBarIconSize);
        bar->setIconSize(QSize(extent, extent));
    }
}

void CKvToolBarManager::SetDockState(bool loggedOn)
{
    m_bLoggedOn = loggedOn;
    // The rights are applied before the bars switch to the logged-on or logged-off interface.
    PermissionToolBars();
    m_pBars->setInterface(loggedOn);
}

void CKvToolBarManager::SetLogOffDockState()
{
    SetDockState(false);
}

void CKvToolBarManager::SetLogOnDockState()
{
    SetDockState(true);
}

bool CKvToolBarManager::Check(fw::Archive& ar) const
{
    // The three display values are skipped, just as Serialize stores them, so the dock state is
    // read from the right place.
    for (int i = 0; i < 3; ++i)
        (void)ar.readLong();
    KvDockState state;
    if (!state.Serialize(ar))
        return false;
    // A record that parses but does not fit the present bars fails the check and is logged.
    if (!m_pBars->stateFits(state.placement)) {
        KvTrace("workspace: the toolbars' placement does not fit the bars");
        return false;
    }
    return true;
}

bool CKvToolBarManager::Serialize(fw::Archive& ar)
{
    // The stored order is the three display values, then each bar's id, visibility and buttons,
    // then the bars' placement.
    if (ar.isStoring()) {
        for (const int setting : m_model.m_aDisplay)
            ar.writeLong(setting);
        KvDockState state;
        for (size_t i = 0; i < m_model.Groups().size(); ++i) {
            const uint32_t id = CKvToolBarModel::BarId(i);
            const QToolBar* bar = m_pBars->bar(id);
            state.bars.push_back({ id, bar != nullptr && !bar->isHidden(), m_pBars->buttons(id) });
        }
        state.placement = m_pBars->saveState();
        return state.Serialize(ar);
    }
    // The display values are read into a local array and reach the model only after the dock state
    // has parsed, so a broken record leaves the settings unchanged.
    int display[3];
    for (int& setting : display)
        setting = ar.readLong();
    KvDockState state;
    if (!state.Serialize(ar))
        return false;
    std::copy(std::begin(display), std::end(display), std::begin(m_model.m_aDisplay));
    ApplyDisplay();
    CKvToolBarModel::PermissionDockState(state);
    // The current interface is applied again after loading, using the stored m_bLoggedOn.
    SetDockState(m_bLoggedOn);
    // The bars' own record drops what the rights refuse once it is in place. A record the bars
    // refuse leaves them where they are: the rest of the workspace, read whole, stands.
    if (!m_pBars->restoreState(state.placement))
        KvTrace("workspace: the toolbars' placement was refused; the bars stay where they are");
    // The result is true even when the placement was refused, because the rest of the record was
    // read in full.
    return true;
}
