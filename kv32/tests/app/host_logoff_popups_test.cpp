// The host logs the user off while news and an exchange message that pop up arrive: nothing opens
// over "You have been logged out." or after it, whichever way the host said it (its logoff
// broadcast, or error 90 in a poll's reply), and the next session of the same run opens its
// pop-ups again. A logoff broadcast that the session's own end overtook is no word to the next one.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <QDialog>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "box_answers.h"
#include "confirmed_session.h"
#include "dispatch/verdict.h"
#include "fw/core/strings.h"
#include "fw/ui/app.h"
#include "handlers/broadcasts.h"
#include "kv32/logic/host/shell_dialogs.h"
#include "kvcore/app/app_core_base.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/res/app_ids.h"
#include "list_window_walk.h"

namespace {

constexpr const char* kUser = "BRK1T1";

enum class Road { LogoffBroadcast, Error90, BroadcastOvertakenByTheUsersLogoff };

const char* NameOf(Road road)
{
    switch (road) {
    case Road::LogoffBroadcast:
        return "the host's logoff broadcast";
    case Road::Error90:
        return "error 90 in a poll's reply";
    case Road::BroadcastOvertakenByTheUsersLogoff:
        return "a logoff broadcast, the user logging off before the next poll";
    }
    return "";
}

const std::string kNewsDialog = "dialog " + std::to_string(IDD_RECEIVED_NEWS);
const std::string kMessageDialog = "dialog " + std::to_string(IDD_RECEIVED_MESSAGE);

class HostLogoffPopups : public kv32test::ConfirmedSession {
protected:
    // A news head and an exchange message to everybody, both to pop up, wait at the host for the
    // session's next poll.
    void NewsAndAMessageArrive()
    {
        exchange::Exchange& host = *exchange.link->host;
        exchange::DataSet& day = host.data();
        exchange::NewsItem news = day.news.empty() ? exchange::NewsItem {} : day.news.back();
        for (const exchange::NewsItem& n : day.news)
            news.id = std::max(news.id, n.id);
        ++news.id;
        news.status = 'S';
        news.display = 'P';
        news.time = "120000";
        news.title = "Closing auction extended by ten minutes";
        day.news.push_back(news);
        exchange::DeliverNews(host, news);

        exchange::ExchangeMessage message = day.messages.empty() ? exchange::ExchangeMessage {} : day.messages.back();
        for (const exchange::ExchangeMessage& m : day.messages)
            message.key = std::max(message.key, m.key);
        ++message.key;
        message.sender = "SUP1";
        message.toUser.clear();
        message.toFirm.clear();
        message.status = 'S';
        message.display = 'P';
        message.sendTime = "120000";
        message.text = "Trading in the bond section resumes at 13:00.";
        day.messages.push_back(message);
        exchange::DeliverMessage(host, message);
    }

    // Polls (the user's "Refresh", as the timer runs it) until the session has taken in what
    // the host had for it: the day's snapshots, the broadcasts of the day so far and their
    // pop-ups. An empty outbox is not the end of those: a poll takes at most one pop-up, none
    // while another holds the main window, and the one it takes opens after the poll, at the
    // next turn of the event loop; so the session has settled when for a few turns in a row
    // nothing was to come, waiting to pop up or shown.
    void Settle()
    {
        constexpr int kQuietTurns = 3;
        int quietTurns = 0;
        bool popupShown = false;
        // The day's own pop-ups among them, let go as they come.
        kv32test::ModalWatch watch([&](QDialog& dialog) {
            popupShown = true;
            kv32test::Dismiss(dialog);
        });
        EXPECT_TRUE(kv32test::RunEventsUntil([&] {
            const exchange::Session* session = exchange.link->host->sessions().find(1);
            if (ps == nullptr || session == nullptr)
                return true;
            const bool waiting = NewsTable().m_bPopup || ExchMessageTable().m_nPopupCount > 0;
            const bool busy = exchange.frame->IsCatchingUp() || !session->outbox.empty() || waiting;
            quietTurns = std::exchange(popupShown, false) || busy ? 0 : quietTurns + 1;
            if (quietTurns < kQuietTurns) {
                fw::App::instance()->postCommand(exchange.frame, ID_KV_REFRESH);
                return false;
            }
            return true;
        }));
        ASSERT_NE(ps, nullptr);
    }

    // The host's word, then the polls (the user's "Refresh", as the timer runs it) until the
    // session has ended.
    void HostLogsOff(Road road)
    {
        switch (road) {
        case Road::LogoffBroadcast:
            NewsAndAMessageArrive();
            exchange.app->DoCommand("LOGOFF");
            break;
        case Road::Error90: {
            NewsAndAMessageArrive();
            // Where the exchange puts it when a supervisor logs the user off: first in the reply.
            exchange::Session* session = exchange.link->host->sessions().find(1);
            ASSERT_NE(session, nullptr);
            session->outbox.push_front(exchange::VerdictMessage(
                exchange::Refuse("You have been logged out.", exchange::kLoggedOutError)));
            break;
        }
        case Road::BroadcastOvertakenByTheUsersLogoff:
            exchange.app->DoCommand("LOGOFF");
            // At once, so that no poll between hears the host first (opening the menu may let
            // one run).
            fw::App::runCommandIfEnabled(exchange.frame, ID_KV_LOGOFF);
            break;
        }
        EXPECT_TRUE(kv32test::RunEventsUntil([&] {
            if (ps != nullptr)
                fw::App::instance()->postCommand(exchange.frame, ID_KV_REFRESH);
            return ps == nullptr;
        })) << "the session ended";
    }

    // The same program logs on again, as the user does from the logon dialog, to a host that
    // has the user logged on anew.
    void NextSession()
    {
        // A closed connection is owed nothing. The router stand-in would keep the reply to a poll
        // sent while "You have been logged out." was read and hand it to the next logon; a router
        // drops it with the connection.
        kvtest::Fake().replies.clear();
        kvtest::Fake().outstanding = 0;
        kvtest::Fake().started = false;
        exchange.link = std::make_unique<kv32test::ExchangeLink>(*exchange.router, kUser);
        int logonDialogs = 0;
        ASSERT_NO_FATAL_FAILURE(kv32test::LogOnFromTheMenu(*exchange.frame, kUser, logonDialogs));
        EXPECT_EQ(logonDialogs, 1);
        ASSERT_NE(ps, nullptr);
    }
};

// Each window that opens is noted (a box by its text, any other window by its template) and,
// read by the user, let go.
std::function<void(QDialog&)> NoteAndLetGo(std::vector<std::string>& opened, std::vector<std::string>& boxes)
{
    return [&opened, &boxes](QDialog& dialog) {
        if (auto* box = qobject_cast<CMessageBoxDlg*>(&dialog))
            boxes.push_back(kv32test::BoxText(*box));
        else
            opened.push_back(kv32test::DialogKey(dialog));
        kv32test::Dismiss(dialog);
    };
}

TEST_F(HostLogoffPopups, NothingOpensAfterTheHostsLogoffAndTheNextSessionOpensItsPopups)
{
    const std::string loggedOut = fw::loadString(IDS_LOGGED_OUT);
    for (const Road road : { Road::LogoffBroadcast, Road::Error90, Road::BroadcastOvertakenByTheUsersLogoff }) {
        SCOPED_TRACE(NameOf(road));
        ASSERT_NO_FATAL_FAILURE(LogOn(kUser));
        ASSERT_NO_FATAL_FAILURE(Settle());
        std::vector<std::string> opened; // any window but a box
        std::vector<std::string> boxes;
        {
            kv32test::ModalWatch watch(NoteAndLetGo(opened, boxes));
            ASSERT_NO_FATAL_FAILURE(HostLogsOff(road));
        }
        EXPECT_TRUE(opened.empty()) << "opened after the host's logoff: " << opened.front();
        const bool told = std::find(boxes.begin(), boxes.end(), loggedOut) != boxes.end();
        std::string shown;
        for (const std::string& box : boxes)
            shown += "\n  \"" + box + "\"";
        EXPECT_EQ(told, road != Road::BroadcastOvertakenByTheUsersLogoff) << "boxes shown:" << shown;

        ASSERT_NO_FATAL_FAILURE(NextSession());
        opened.clear();
        boxes.clear();
        {
            kv32test::ModalWatch watch(NoteAndLetGo(opened, boxes));
            NewsAndAMessageArrive();
            const auto seen = [&](const std::string& key) {
                return std::find(opened.begin(), opened.end(), key) != opened.end();
            };
            EXPECT_TRUE(kv32test::RunEventsUntil([&] {
                if (ps == nullptr)
                    return true;
                fw::App::instance()->postCommand(exchange.frame, ID_KV_REFRESH);
                return seen(kNewsDialog) && seen(kMessageDialog);
            }));
            EXPECT_TRUE(seen(kNewsDialog)) << "the news pop-up opened in the next session";
            EXPECT_TRUE(seen(kMessageDialog)) << "the message pop-up opened in the next session";
        }
        EXPECT_NE(ps, nullptr) << "the next session goes on";
        EXPECT_TRUE(std::find(boxes.begin(), boxes.end(), loggedOut) == boxes.end())
            << "the next session was told of the last one's logoff";
        EndProgram();
    }
}

} // namespace

#endif
