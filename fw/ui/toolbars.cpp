#include "fw/ui/toolbars.h"

#include "fw/core/archive.h"
#include "fw/ui/icons.h"
#include "fw/ui/mainframe.h"
#include "fw/ui/text.h"
#include "fw/ui/toolbar_placement.h"

#include <QAction>
#include <QStandardPaths>
#include <QStringList>
#include <QToolBar>
#include <algorithm>

namespace fw {

namespace {
constexpr uint32_t kStateMagic = 0x42415253; // "SRAB": our layout record, not Qt's bytes alone
constexpr uint16_t kStateVersion = 1;
} // namespace

CommandBars::CommandBars(MainFrame& frame)
    : QObject(&frame)
    , frame_(frame)
{
}

CommandBars::~CommandBars() = default;

uint32_t CommandBars::barIdOf(int n)
{
    // The first bar takes the standard toolbar id; the ids after it up to 59396 belong to the
    // status bar and other frame bars.
    return n == 0 ? 59392u : 59396u + static_cast<uint32_t>(n);
}

QString CommandBars::objectNameOf(uint32_t barId)
{
    return QStringLiteral("bar%1").arg(barId);
}

void CommandBars::setTexts(std::function<std::string(uint32_t)> title,
    std::function<std::string(uint32_t)> buttonText, std::function<std::string(uint32_t)> prompt)
{
    title_ = std::move(title);
    text_ = std::move(buttonText);
    prompt_ = std::move(prompt);
}

void CommandBars::setThemeIconNames(std::function<std::string(uint32_t)> names)
{
    themeNames_ = std::move(names);
}

QIcon CommandBars::iconFor(uint32_t id) const
{
    QIcon own = iconOf(id);
    if (!own.isNull() || !themeNames_)
        return own;
    const std::string name = themeNames_(id);
    if (name.empty())
        return {};
    // Outside a desktop session no theme is chosen and the system's icon folders are not
    // searched; the freedesktop default theme stands in.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& path : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                 QStringLiteral("icons"), QStandardPaths::LocateDirectory))
            if (!paths.contains(path))
                paths << path;
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    }
    // Current themes ship many actions only in their "-symbolic" form.
    const QString qtName = QString::fromLatin1(name.c_str());
    for (const QString& candidate : { qtName, qtName + QStringLiteral("-symbolic") })
        if (QIcon::hasThemeIcon(candidate))
            return QIcon::fromTheme(candidate);
    return {};
}

void CommandBars::setRightsFilter(std::function<bool(uint32_t)> allowed)
{
    allowed_ = std::move(allowed);
}

void CommandBars::setButtonStyle(Qt::ToolButtonStyle style)
{
    style_ = style;
    for (Bar& b : bars_)
        b.bar->setToolButtonStyle(style);
}

std::vector<uint32_t> CommandBars::permitted(const std::vector<uint32_t>& ids) const
{
    std::vector<uint32_t> out;
    for (uint32_t id : ids)
        if (id == 0 || !allowed_ || allowed_(id))
            out.push_back(id);
    // A bar the user may use nothing of keeps one separator, so it stays in the list of bars.
    if (std::all_of(out.begin(), out.end(), [](uint32_t id) { return id == 0; }))
        out = { 0 };
    return out;
}

QToolBar* CommandBars::addBar(const CommandBarDef& def)
{
    if (find(def.id))
        return nullptr;
    auto* bar = new QToolBar(&frame_); // the frame owns its bars
    bar->setObjectName(objectNameOf(def.id));
    bar->setToolButtonStyle(style_);
    frame_.addToolBar(bar);
    bars_.push_back({ def, bar, {} });
    Bar& b = bars_.back();
    b.bar->setWindowTitle(toQt(title_ ? title_(def.id) : std::to_string(def.id)));
    fill(b, permitted(def.buttons));
    b.bar->setVisible(loggedOn_ ? def.shownLoggedOn : def.shownLoggedOff);
    return bar;
}

void CommandBars::fill(Bar& b, const std::vector<uint32_t>& ids)
{
    // clear() only takes the buttons off the bar; the actions it made stay its children, with
    // their connections to the frame, for as long as the program runs. They go once control is
    // back in the event loop: a refill may come from one of their own triggers (a logon, a
    // toolbar change), whose action must outlive its signal, as the bar's own buttons do.
    const QList<QAction*> old = b.bar->actions();
    b.bar->clear();
    for (QAction* a : old)
        if (a->parent() == b.bar)
            a->deleteLater();
    b.shown = ids;
    for (uint32_t id : ids) {
        if (id == 0) {
            b.bar->addSeparator();
            continue;
        }
        QAction* a = b.bar->addAction(toQt(text_ ? text_(id) : std::to_string(id)));
        a->setData(id);
        a->setIcon(iconFor(id));
        if (prompt_) {
            std::string p = prompt_(id);
            size_t nl = p.find('\n');
            a->setStatusTip(toQt(p.substr(0, nl)));
            if (nl != std::string::npos)
                a->setToolTip(toQt(p.substr(nl + 1)));
        }
        connect(a, &QAction::triggered, &frame_, [this, id] { frame_.onMenuCommand(id); });
    }
}

void CommandBars::retitle()
{
    for (Bar& b : bars_) {
        b.bar->setWindowTitle(toQt(title_ ? title_(b.def.id) : std::to_string(b.def.id)));
        fill(b, std::vector<uint32_t>(b.shown));
    }
}

QToolBar* CommandBars::bar(uint32_t barId) const
{
    const Bar* b = find(barId);
    return b ? b->bar : nullptr;
}

std::vector<uint32_t> CommandBars::buttons(uint32_t barId) const
{
    const Bar* b = find(barId);
    return b ? b->shown : std::vector<uint32_t>();
}

bool CommandBars::setButtons(uint32_t barId, const std::vector<uint32_t>& ids)
{
    Bar* b = find(barId);
    if (b == nullptr)
        return false;
    fill(*b, permitted(ids));
    return true;
}

CommandBars::Bar* CommandBars::find(uint32_t barId)
{
    auto it = std::find_if(bars_.begin(), bars_.end(), [barId](const Bar& b) { return b.def.id == barId; });
    return it == bars_.end() ? nullptr : &*it;
}

const CommandBars::Bar* CommandBars::find(uint32_t barId) const
{
    return const_cast<CommandBars*>(this)->find(barId);
}

void CommandBars::setInterface(bool loggedOn)
{
    loggedOn_ = loggedOn;
    for (Bar& b : bars_) {
        // Back to the default place: the top, one row, in definition order.
        frame_.removeToolBar(b.bar);
        frame_.addToolBar(Qt::TopToolBarArea, b.bar);
        fill(b, permitted(b.def.buttons));
        b.bar->setVisible(loggedOn ? b.def.shownLoggedOn : b.def.shownLoggedOff);
    }
}

std::vector<uint8_t> CommandBars::saveState() const
{
    Archive ar;
    ar.writeDWord(kStateMagic);
    ar.writeWord(kStateVersion);
    ar.writeCount(static_cast<uint32_t>(bars_.size()));
    for (const Bar& b : bars_) {
        ar.writeDWord(b.def.id);
        std::vector<uint32_t> ids(b.shown.begin(), b.shown.end());
        ar.writeDWordArray(ids);
    }
    QByteArray layout = frame_.saveState();
    ar.writeCount(static_cast<uint32_t>(layout.size()));
    ar.writeBytes(
        std::span(reinterpret_cast<const uint8_t*>(layout.constData()), static_cast<size_t>(layout.size())));
    return ar.bytes();
}

std::optional<CommandBars::SavedState> CommandBars::readState(const std::vector<uint8_t>& state) const
{
    SavedState saved;
    try {
        Archive ar(state);
        if (ar.readDWord() != kStateMagic || ar.readWord() != kStateVersion)
            return std::nullopt;
        uint32_t count = ar.readCount(6);
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t id = ar.readDWord();
            saved.buttons.emplace_back(id, ar.readDWordArray());
        }
        saved.placement.resize(ar.readCount(1));
        ar.readBytes(saved.placement);
    } catch (const ArchiveError&) {
        return std::nullopt;
    }
    // The toolkit trusts the counts it reads; they are held against the bars first.
    // Every bar of the window is in the toolkit's record, ours and any other.
    const std::size_t bars = std::max<std::size_t>(bars_.size(), frame_.findChildren<QToolBar*>().size());
    if (!toolBarPlacementFits(saved.placement, bars))
        return std::nullopt;
    return saved;
}

bool CommandBars::stateFits(const std::vector<uint8_t>& state) const
{
    return readState(state).has_value();
}

bool CommandBars::restoreState(const std::vector<uint8_t>& state)
{
    const std::optional<SavedState> saved = readState(state);
    if (!saved)
        return false;
    const QByteArray layout(reinterpret_cast<const char*>(saved->placement.data()),
        static_cast<qsizetype>(saved->placement.size()));
    if (!frame_.restoreState(layout))
        return false;
    // The saved buttons of each known bar, then the user's rights: a layout saved by a user with
    // more rights loses the commands this user may not use.
    for (const auto& [id, ids] : saved->buttons)
        if (Bar* b = find(id))
            fill(*b, permitted(ids));
    return true;
}

} // namespace fw
