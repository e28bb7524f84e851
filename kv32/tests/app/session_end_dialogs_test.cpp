// The session ends while a list window's modal window is open (a dialog, or with "Confirm
// Operations" on a question in the program's own box): the desktop ends its session, the link to
// the host is lost, or the host logs the user off. The window closes (a question with the answer
// that changes nothing), the settings are saved, the host is told where the link still holds and
// is sent nothing else, and the program goes on, logged off. It used to destroy the windows under
// the running dialog and abort.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "box_answers.h"
#include "confirmed_session.h"
#include "fw/core/menu.h"
#include "fw/core/resources.h"
#include "fw/ui/app.h"
#include "fw/ui/dialog.h"
#include "fw/ui/view.h"
#include "kv32/app/main_menu.h"
#include "kvcore/dialogs/color_select_dlg.h"
#include "kvcore/dialogs/sort_dlg.h"
#include "kvcore/dialogs/title_dlg.h"
#include "kvcore/gridview/table_view.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/res/grid_ids.h"
#include "kvcore/router/cvorl.h"
#include "list_window_walk.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "BRK1T1";

// A list window's command that opens a modal window, and what it sends when that is cancelled.
struct Opener {
    std::uint32_t window = 0; // the table id
    std::uint32_t command = 0;
    std::string dialog; // ModalKey
    std::vector<int> sent; // the transactions' types
};

std::vector<int> TransactionTypes(const std::vector<kv32test::Msg>& requests)
{
    return kv32test::SortedTypes(kv32test::Transactions(requests));
}

// A window's key; a box is told by its text's first line (the rest may name what the window
// shows), since all boxes share one template.
std::string ModalKey(const QDialog& dialog)
{
    if (const auto* box = qobject_cast<const CMessageBoxDlg*>(&dialog)) {
        const std::string text = kv32test::BoxText(*box);
        return "box \"" + text.substr(0, text.find('\n')) + "\"";
    }
    return kv32test::DialogKey(dialog);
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

class SessionEndUnderDialogs : public kv32test::ConfirmedSession {
protected:
    void LogOn() { ConfirmedSession::LogOn(kUser); }

    fw::View* WindowView(std::uint32_t table) { return kv32test::ListWindowView(*exchange.app, table); }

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
            const std::vector<std::uint32_t> commands
                = kv32test::ListWindowCommands(*view, row.id, exchange.frame, exchange.app.get());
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
                exchange.router->ClearRecord();
                {
                    kv32test::ModalWatch watch([&](QDialog& dialog) {
                        if (opened.empty())
                            opened = ModalKey(dialog);
                        kv32test::Dismiss(dialog);
                    });
                    fw::App::runCommandIfEnabled(view, command);
                }
                if (!opened.empty() && found.insert(opened).second)
                    openers.push_back(
                        { row.id, command, opened, TransactionTypes(exchange.router->Requests()) });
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
};

TEST_F(SessionEndUnderDialogs, EveryRoadClosesEveryListWindowDialogSavesAndGoesOnLoggedOff)
{
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const std::vector<Opener> openers = FindOpeners();
    EndProgram();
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
                kv32test::ModalWatch watch([&](QDialog& dialog) {
                    if (!opened.empty()) {
                        // What the end brings ("You have been logged out.", the host's word on
                        // the logoff) is read and let go.
                        kv32test::Dismiss(dialog);
                        return;
                    }
                    opened = ModalKey(dialog);
                    EndSessionBy(road);
                    // The poll that finds the lost link or the host's word: the user's "Refresh",
                    // as the timer or the high-speed mode runs it.
                    fw::App::instance()->postCommand(frame, ID_KV_REFRESH);
                    // Where the link or the host ended the session a box stays for the user to
                    // read; the user then answers it as one who wants nothing done.
                    auto* box = qobject_cast<CMessageBoxDlg*>(&dialog);
                    if (box != nullptr && road != Road::DesktopEnds) {
                        QPointer<CMessageBoxDlg> open(box);
                        QTimer::singleShot(0, box, [open] {
                            if (open != nullptr && open->isVisible())
                                kv32test::AnswerSafely(*open);
                        });
                    }
                });
                fw::App::runCommandIfEnabled(view, opener.command);
                // A command that opens its dialog only once the window holds rows the session
                // has not loaded yet leaves nothing to end under.
                if (opened.empty()) {
                    notReopened.insert(opener.dialog);
                    EndProgram();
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
            // Every transaction sent: what the command sends when its window is cancelled, and the
            // logoff where the link holds; a question the end closed is not taken as Yes.
            std::vector<int> expected = opener.sent;
            if (road != Road::LinkLost)
                expected.push_back(kv32test::kLogoffTransaction);
            std::sort(expected.begin(), expected.end());
            const std::vector<int> sent = TransactionTypes(exchange.router->Requests());
            EXPECT_EQ(sent, expected) << "sent " << kv32test::TypesText(sent) << ", not " << kv32test::TypesText(expected);
            EndProgram();
        }
    }
    for (const std::string& known : { std::string("fw::PrintPreview"), "dialog " + std::to_string(IDD_WINDOW_TITLE),
             "dialog " + std::to_string(IDD_SORT), "dialog " + std::to_string(IDD_COLOR_SELECT) })
        EXPECT_FALSE(notReopened.contains(known)) << known;
    EXPECT_LT(notReopened.size(), dialogs.size() / 2) << "most dialogs were ended under";
}

} // namespace

#endif
