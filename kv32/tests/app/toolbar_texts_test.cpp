// Every button of every toolbar names its command, in English and in Hungarian: a bar of blank
// squares leaves the user clicking through them to find a window, and the Commands page of
// Customize lists the same names. With KV32_SHOT_DIR set, the bars are pictured there.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QToolBar>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "fw/ui/text.h"
#include "fw/ui/toolbars.h"
#include "kv32/logic/host/frame_work.h"
#include "kvcore/frame/toolbar_manager.h"
#include "started_app.h"

namespace {

bool IsNumber(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

struct Language {
    fw::Language language;
    const char* tag;
};

// The program started in one language, its bars showing every button a user with every right
// would see.
class ToolbarTexts : public StartedApp, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override
    {
        fw::setLanguage(GetParam().language);
        StartedApp::SetUp();
        fw::CommandBars& bars = frame->GetToolBarManager().Bars();
        bars.setRightsFilter([](std::uint32_t) { return true; });
        bars.setInterface(true);
        frame->resize(1600, 900);
        frame->show();
        fw::test::processEvents();
    }
    void TearDown() override
    {
        StartedApp::TearDown();
        fw::setLanguage(fw::Language::English);
    }
    std::vector<QToolBar*> Bars() const
    {
        std::vector<QToolBar*> bars;
        for (const CKvButtonGroup& group : KvDefaultButtonGroups()) {
            const size_t index = static_cast<size_t>(&group - KvDefaultButtonGroups().data());
            if (QToolBar* bar = frame->GetToolBarManager().Bars().bar(CKvToolBarModel::BarId(index)))
                bars.push_back(bar);
        }
        return bars;
    }
};

TEST_P(ToolbarTexts, EveryCommandOnEveryToolbarHasAShortNameAndAStatusText)
{
    size_t commands = 0;
    for (const CKvButtonGroup& group : KvDefaultButtonGroups()) {
        SCOPED_TRACE(group.name);
        for (const std::uint32_t id : group.commands) {
            const std::string prompt = fw::loadString(id);
            const size_t nl = prompt.find('\n');
            ASSERT_NE(nl, std::string::npos) << "command " << id << " has no \"status\\nshort name\" string";
            const std::string shortName = prompt.substr(nl + 1);
            EXPECT_FALSE(shortName.empty()) << "command " << id;
            EXPECT_FALSE(IsNumber(shortName)) << "command " << id;
            EXPECT_FALSE(prompt.substr(0, nl).empty()) << "command " << id << " has no status text";
            ++commands;
        }
    }
    EXPECT_GT(commands, 40u);
}

// What the user sees: each button of each bar carries its command's short name (shown where
// the theme has no picture for it, else as the tool tip), and each bar its title.
TEST_P(ToolbarTexts, NoBarHoldsABlankButton)
{
    const std::vector<QToolBar*> bars = Bars();
    ASSERT_EQ(bars.size(), KvDefaultButtonGroups().size());
    size_t buttons = 0;
    for (QToolBar* bar : bars) {
        SCOPED_TRACE(bar->windowTitle().toStdString());
        EXPECT_FALSE(bar->windowTitle().isEmpty());
        EXPECT_FALSE(IsNumber(bar->windowTitle().toStdString()));
        for (QAction* action : bar->actions()) {
            if (action->isSeparator())
                continue;
            ++buttons;
            const std::uint32_t id = action->data().toUInt();
            const std::string prompt = fw::loadString(id);
            EXPECT_EQ(fw::fromQt(action->text()), prompt.substr(prompt.find('\n') + 1)) << "command " << id;
            EXPECT_FALSE(action->text().isEmpty()) << "command " << id;
            EXPECT_FALSE(action->toolTip().isEmpty()) << "command " << id;
        }
    }
    EXPECT_GT(buttons, 40u);
}

// A right click on the bars' area offers each bar by its title, to show or hide it.
TEST_P(ToolbarTexts, TheBarsAreaMenuListsEveryBarByItsTitle)
{
    const std::unique_ptr<QMenu> menu(frame->createPopupMenu());
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> listed;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            listed.push_back(action->text().toStdString());
    for (QToolBar* bar : Bars())
        EXPECT_NE(std::find(listed.begin(), listed.end(), bar->windowTitle().toStdString()), listed.end())
            << bar->windowTitle().toStdString();
}

TEST_P(ToolbarTexts, Pictures)
{
    // The sheet is drawn in every run; only saving it waits for a folder to save it in.
    const char* out = std::getenv("KV32_SHOT_DIR");
    // Each bar on a line of its own, at its full length, so that no button hides in an overflow.
    std::vector<QImage> pictures;
    int width = 0;
    int height = 0;
    for (QToolBar* bar : Bars()) {
        QToolBar whole;
        whole.setIconSize(bar->iconSize());
        whole.setToolButtonStyle(bar->toolButtonStyle());
        whole.addActions(bar->actions());
        whole.resize(4000, bar->sizeHint().height());
        whole.show();
        fw::test::processEvents();
        int right = 0;
        for (QAction* action : whole.actions())
            if (const QWidget* button = whole.widgetForAction(action))
                right = std::max(right, button->geometry().right());
        EXPECT_GT(right, 0) << bar->windowTitle().toStdString() << ": no button shown";
        pictures.push_back(whole.grab(QRect(0, 0, right + 4, whole.height())).toImage());
        width = std::max(width, pictures.back().width());
        height += pictures.back().height() + 4;
    }
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(frame->palette().window().color());
    QPainter painter(&sheet);
    int y = 0;
    for (const QImage& picture : pictures) {
        painter.drawImage(0, y, picture);
        y += picture.height() + 4;
    }
    painter.end();
    EXPECT_FALSE(sheet.isNull());
    if (out != nullptr) {
        EXPECT_TRUE(sheet.save(QString::fromUtf8(out) + QStringLiteral("/toolbars-%1.png").arg(GetParam().tag)));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ToolbarTexts,
    ::testing::Values(Language { fw::Language::English, "en" }, Language { fw::Language::Hungarian, "hu" }),
    [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.tag); });

} // namespace
