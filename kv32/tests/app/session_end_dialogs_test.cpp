// The session ends while a list window's modal dialog is open: the desktop ends its session, the
// link to the host is lost, or the host logs the user off. The dialog closes, the settings are
// saved, the host is told where the link still holds, and the program goes on, logged off. It
// used to destroy the windows under the running dialog and abort.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fw/core/menu.h"
#include "fw/core/msgbox.h"
#include "fw/core/resources.h"
#include "fw/ui/app.h"
#include "fw/ui/dialog.h"
#include "fw/ui/shown_box.h"
#include "fw/ui/view.h"
#include "kv32/app/main_menu.h"
#include "kvcore/app/session_core.h"
#include "kvcore/dialogs/color_select_dlg.h"
#include "kvcore/dialogs/sort_dlg.h"
#include "kvcore/dialogs/title_dlg.h"
#include "kvcore/gridview/table_view.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/res/grid_ids.h"
#include "kvcore/router/cvorl.h"
#include "support/exchange_app.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"
#include "typed_logon.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "BRK1T1";
constexpr int kLogoffTransaction = 130;

// What a modal window is: its template for the program's dialogs, else its class.
std::string DialogKey(const QDialog& dialog)
{
    if (const auto* own = qobject_cast<const fw::Dialog*>(&dialog))
        return "dialog " + std::to_string(own->templateId());
    return dialog.metaObject()->className();
}

void Cancel(QDialog& dialog)
{
    if (auto* own = qobject_cast<fw::Dialog*>(&dialog))
        own->endDialog(fw::IDCANCEL);
    else
        dialog.done(QDialog::Rejected);
}

// At every turn of the event loop while it lives, hands the modal dialog on top, if it is new,
// to `onDialog`; a popup menu on the way is closed.
class ModalWatch {
public:
    explicit ModalWatch(std::function<void(QDialog&)> onDialog)
        : m_onDialog(std::move(onDialog))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Look(); });
        m_timer.start();
    }
    const QPointer<QDialog>& Seen() const { return m_seen; }

private:
    void Look()
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A box is answered by the test's box hook, on the box itself.
        if (dialog == nullptr || dialog == m_seen || !dialog->isVisible() || fw::isMessageBox(*dialog))
            return;
        m_seen = dialog;
        m_onDialog(*dialog);
    }

    std::function<void(QDialog&)> m_onDialog;
    QPointer<QDialog> m_seen;
    QTimer m_timer;
};

// A list window's command that opens a modal dialog.
struct Opener {
    std::uint32_t window = 0; // the table id
    std::uint32_t command = 0;
    std::string dialog; // DialogKey
};

void AddMenuItems(const fw::Menu& menu, std::vector<std::uint32_t>& ids)
{
    for (const fw::Menu& item : menu.items()) {
        if (item.isPopup())
            AddMenuItems(item, ids);
        else if (!item.isSeparator() && item.id() != 0)
            ids.push_back(item.id());
    }
}

enum class Road { DesktopEnds, LinkLost, HostLogsOff };

const char* NameOf(Road road)
{
    switch (road) {
    case Road::DesktopEnds: return "the desktop ends its session";
    case Road::LinkLost: return "the link is lost";
    case Road::HostLogsOff: return "the host logs the user off";
    }
    return "";
}

class SessionEndUnderDialogs : public ::testing::Test {
protected:
    void SetUp() override { inis.Write("kv32.ini", "[general]\nLogoPeriod=0\n"); }
    void TearDown() override { exchange.End(); }

    // The program started and logged on as the user does; every box answered by the answer that
    // changes nothing (OK for a notice, No or Cancel for a question).
    void LogOn()
    {
        boxes.clear();
        fw::setMessageBoxHook([this](const std::string& text, uint32_t type) {
            boxes.push_back(text);
            return fw::unattendedAnswer(type);
        });
        ASSERT_NO_FATAL_FAILURE(exchange.Start(kUser));
        ASSERT_NO_FATAL_FAILURE(kv32test::ChooseFromMenu(*exchange.frame, "Log on..."));
        ASSERT_NE(ps, nullptr) << (boxes.empty() ? std::string() : boxes.front());
    }

    // The list window's view, opened when it is not open.
    fw::View* WindowView(std::uint32_t table)
    {
        CTDoc* doc = exchange.app->GetFirstDoc(table);
        if (doc == nullptr)
            doc = exchange.app->OpenTable(table, true, true, nullptr);
        return doc == nullptr ? nullptr : dynamic_cast<fw::View*>(doc->firstView());
    }

    // The commands the list window itself handles (its view, document and frame), offered on its
    // context menus and on the main menu.
    std::vector<std::uint32_t> WindowCommands(fw::View& view, std::uint32_t table)
    {
        std::vector<std::uint32_t> offered;
        for (const std::uint32_t menu : { table, std::uint32_t(IDM_GRID_POPUP), std::uint32_t(IDM_COLUMN_POPUP),
                 std::uint32_t(IDR_KV_LOGGED_ON) })
            if (const fw::MenuTemplate* tmpl = fw::findMenu(menu))
                AddMenuItems(fw::buildMenu(*tmpl, fw::Language::English), offered);
        std::set<std::uint32_t> seen;
        std::vector<std::uint32_t> own;
        for (const std::uint32_t id : offered) {
            if (!seen.insert(id).second)
                continue;
            for (fw::CmdTarget* target : view.route()) {
                if (target == exchange.frame || target == exchange.app.get())
                    continue;
                if (target->commands().findCommand(id) != nullptr) {
                    own.push_back(id);
                    break;
                }
            }
        }
        return own;
    }

    // Every modal dialog the list windows open, each with the first window and command that
    // opens it: every command of every list window is run, and what it opens is cancelled.
    std::vector<Opener> FindOpeners()
    {
        std::vector<Opener> openers;
        std::set<std::string> found;
        for (const CKvTemplateRow& row : exchange.app->m_templateRows) {
            fw::View* view = WindowView(row.id);
            if (view == nullptr)
                continue;
            const std::vector<std::uint32_t> commands = WindowCommands(*view, row.id);
            QPointer<fw::View> open(view);
            for (const std::uint32_t command : commands) {
                // Opening a window for each command costs most of the test's time under the
                // sanitizers; a command that closed it (or its dialog did) gets it opened again.
                if (open.isNull()) {
                    view = WindowView(row.id);
                    open = view;
                }
                if (view == nullptr || ps == nullptr)
                    break;
                std::string opened;
                {
                    ModalWatch watch([&](QDialog& dialog) {
                        if (opened.empty())
                            opened = DialogKey(dialog);
                        Cancel(dialog);
                    });
                    fw::App::runCommandIfEnabled(view, command);
                }
                if (!opened.empty() && found.insert(opened).second)
                    openers.push_back({ row.id, command, opened });
            }
            exchange.app->CloseAllDocuments();
        }
        return openers;
    }

    // Ends the session by `road` from inside the dialog's own loop.
    void EndSessionBy(Road road)
    {
        switch (road) {
        case Road::DesktopEnds:
            EXPECT_TRUE(exchange.frame->endSessionRequested()) << "the desktop may end its session";
            break;
        case Road::LinkLost:
            exchange.router->FailNextRecv(VORLST_SEND_TRIES);
            pvorl->Recv(0);
            break;
        case Road::HostLogsOff:
            exchange.app->DoCommand("LOGOFF");
            break;
        }
    }

    kvtest::ScratchIniDir inis;
    kvtest::ScopedEnv userPath { "kv3userpath", inis.Path().c_str() };
    kv32test::ScratchFolder work { "kvwork" };
    kv32test::WorkingFolder working { work.Path() };
    kv32test::ExchangeApp exchange;
    std::vector<std::string> boxes;
};

TEST_F(SessionEndUnderDialogs, EveryRoadClosesEveryListWindowDialogSavesAndGoesOnLoggedOff)
{
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const std::vector<Opener> openers = FindOpeners();
    exchange.End();
    std::set<std::string> dialogs;
    for (const Opener& opener : openers)
        dialogs.insert(opener.dialog);
    ::testing::Test::RecordProperty("dialogs", static_cast<int>(dialogs.size()));
    // The ones that used to take the program down are among them.
    for (const std::string& known : { std::string("fw::PrintPreview"), "dialog " + std::to_string(IDD_WINDOW_TITLE),
             "dialog " + std::to_string(IDD_SORT), "dialog " + std::to_string(IDD_COLOR_SELECT) })
        EXPECT_TRUE(dialogs.contains(known)) << known;

    std::set<std::string> notReopened;
    for (const Opener& opener : openers) {
        for (const Road road : { Road::DesktopEnds, Road::LinkLost, Road::HostLogsOff }) {
            SCOPED_TRACE(opener.dialog + " of window " + std::to_string(opener.window) + " by command "
                + std::to_string(opener.command) + ": " + NameOf(road));
            ASSERT_NO_FATAL_FAILURE(LogOn());
            fw::View* view = WindowView(opener.window);
            ASSERT_NE(view, nullptr);
            const fs::path settings = ps->DefaultSettingsFile();
            std::error_code ec;
            fs::remove(settings, ec);
            exchange.router->ClearRecord();
            CMainFrame* frame = exchange.frame;
            std::string opened;
            {
                ModalWatch watch([&](QDialog& dialog) {
                    opened = DialogKey(dialog);
                    EndSessionBy(road);
                    // The poll that finds the lost link or the host's word: the user's "Refresh",
                    // as the timer or the high-speed mode runs it.
                    fw::App::instance()->postCommand(frame, ID_KV_REFRESH);
                });
                fw::App::runCommandIfEnabled(view, opener.command);
                // A command that opens its dialog only once the window holds rows the session
                // has not loaded yet leaves nothing to end under.
                if (opened.empty()) {
                    notReopened.insert(opener.dialog);
                    exchange.End();
                    continue;
                }
                EXPECT_EQ(opened, opener.dialog);
                EXPECT_TRUE(watch.Seen().isNull() || !watch.Seen()->isVisible()) << "the dialog closed";
                // The session ends at a later poll when the dialog alone was closed.
                EXPECT_TRUE(kv32test::RunEventsUntil([&] {
                    if (ps != nullptr)
                        fw::App::instance()->postCommand(frame, ID_KV_REFRESH);
                    return ps == nullptr;
                }));
            }
            EXPECT_EQ(frame->GetCurrentIDR(), frame->GetLoggedOffIDR());
            EXPECT_EQ(fw::App::instance()->modalDepth(), 0);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_TRUE(fs::exists(settings)) << "the settings were saved";
            int logoffs = 0;
            for (const kv32test::Msg& request : exchange.router->Requests())
                logoffs += request.type == kLogoffTransaction ? 1 : 0;
            EXPECT_EQ(logoffs, road == Road::LinkLost ? 0 : 1) << "the host is told, where the link holds";
            exchange.End();
        }
    }
    for (const std::string& known : { std::string("fw::PrintPreview"), "dialog " + std::to_string(IDD_WINDOW_TITLE),
             "dialog " + std::to_string(IDD_SORT), "dialog " + std::to_string(IDD_COLOR_SELECT) })
        EXPECT_FALSE(notReopened.contains(known)) << known;
    EXPECT_LT(notReopened.size(), dialogs.size() / 2) << "most dialogs were ended under";
}

} // namespace

#endif
