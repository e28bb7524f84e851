// A command's question is up when the host logs the user off (by its logoff broadcast, or by
// error 90 in a poll's reply, taken while the question waits); the user then answers Yes: nothing
// of the command reaches the exchange, and the user is told once, in the session's language, that
// the session has ended and nothing was sent; no "Not logged on." and no second "You have been
// logged out." follow. The commands are the program's own asking commands of the trader's Orders
// window and of the supervisor's Users window, as their views declare them.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "box_answers.h"
#include "confirmed_session.h"
#include "dispatch/verdict.h"
#include "fw/core/strings.h"
#include "fw/ui/app.h"
#include "kv32/logic/lists/list_actions.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/app_core_logic.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/res/ids.h"
#include "list_window_walk.h"
#include "support/host_day_seeds.h"

namespace {

enum class Road { LogoffBroadcast, Error90 };

struct Case {
    const char* user;
    std::uint32_t table; // the window whose asking command is given
    Road road;
    bool hungarian;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.user << ", table " << c.table << (c.road == Road::Error90 ? ", error 90" : ", logoff broadcast")
         << (c.hungarian ? ", Hungarian" : ", English");
}

// Each road in each language once, over an order command and a supervisor's command.
const Case kCases[] = {
    { "BRK1T1", COrderTable::kTableId, Road::LogoffBroadcast, false },
    { "BRK1T1", COrderTable::kTableId, Road::Error90, true },
    { "SUP1", CTraderTable::kTableId, Road::LogoffBroadcast, true },
    { "SUP1", CTraderTable::kTableId, Road::Error90, false },
};

class QuestionAfterHostLogoff : public kv32test::ConfirmedSession,
                                public ::testing::WithParamInterface<Case> {
protected:
    void SeedHost(exchange::Exchange& host) override { kv32test::HostDaySeeds(host).Seed(); }

    static void LetGo(QDialog& dialog) { kv32test::Dismiss(dialog); }

    // The window's first asking command (as its view declares it) that the user may give and a
    // row enables, with that row current; nullopt when there is none.
    std::optional<std::pair<std::uint32_t, int>> AskingCommand(fw::View& view)
    {
        const std::string viewClass = view.metaObject()->className();
        for (const KvAskingCommand& asking : KvAskingCommands()) {
            if (asking.first != viewClass || !CanAccess(asking.second, 0))
                continue;
            if (const int row = kv32test::RowEnabling(view, asking.second); row > 0)
                return std::make_pair(asking.second, row);
        }
        return std::nullopt;
    }

    // The host lets the user go while the question is up; the polls under the question (the
    // user's "Refresh", as the timer runs it) take its word.
    void HostLogsOff(Road road)
    {
        if (road == Road::LogoffBroadcast) {
            exchange.app->DoCommand("LOGOFF");
        } else {
            exchange::Session* session = exchange.link->host->sessions().find(1);
            ASSERT_NE(session, nullptr);
            session->outbox.push_front(exchange::VerdictMessage(
                exchange::Refuse("You have been logged out.", exchange::kLoggedOutError)));
        }
        EXPECT_TRUE(kv32test::RunEventsUntil([&] {
            if (exchange.frame->SessionOnItsWayOut())
                return true;
            fw::App::instance()->postCommand(exchange.frame, ID_KV_REFRESH);
            return false;
        })) << "the program heard the host's word under the question";
    }
};

TEST_P(QuestionAfterHostLogoff, YesSendsNothingAndTheUserIsToldOnce)
{
    const Case c = GetParam();
    ASSERT_NO_FATAL_FAILURE(LogOn(c.user, c.hungarian));
    fw::View* view = kv32test::WindowWithAllRows(*exchange.app, c.table, 1, LetGo);
    ASSERT_NE(view, nullptr);
    const std::optional<std::pair<std::uint32_t, int>> command = AskingCommand(*view);
    ASSERT_TRUE(command.has_value()) << "no asking command of table " << c.table << " is enabled";
    kv32test::SelectAllRows(view, command->second);
    SCOPED_TRACE("command " + std::to_string(command->first));

    exchange.router->ClearRecord();
    int questions = 0;
    std::vector<std::string> boxes; // every other box, by its text
    QPointer<CMessageBoxDlg> question;
    {
        kv32test::ModalWatch watch([&](QDialog& dialog) {
            auto* box = qobject_cast<CMessageBoxDlg*>(&dialog);
            if (box != nullptr && box == question)
                return;
            if (box == nullptr || !kv32test::IsQuestion(*box) || questions++ > 0) {
                if (box != nullptr)
                    boxes.push_back(kv32test::BoxText(*box));
                LetGo(dialog);
                return;
            }
            question = box;
            HostLogsOff(c.road);
            if (question != nullptr && question->isVisible())
                kv32test::PressAnswer(
                    *question, kv32test::Offers(*question, fw::IDYES) ? fw::IDYES : fw::IDOK);
        });
        fw::App::runCommandIfEnabled(view, command->first);
        // The session ends at the polls that follow, as the host asked.
        EXPECT_TRUE(kv32test::RunEventsUntil([&] {
            if (ps != nullptr)
                fw::App::instance()->postCommand(exchange.frame, ID_KV_REFRESH);
            return ps == nullptr;
        })) << "the session ended";
    }
    EXPECT_EQ(questions, 1) << "the command asked";

    std::vector<int> sent;
    for (const kv32test::Msg& m : kv32test::Transactions(exchange.router->Requests()))
        if (m.type != kv32test::kLogoffTransaction)
            sent.push_back(m.type);
    EXPECT_TRUE(sent.empty()) << "sent after the host's logoff: " << kv32test::TypesText(sent);

    std::string shown;
    for (const std::string& box : boxes)
        shown += "\n  \"" + box + "\"";
    ASSERT_EQ(boxes.size(), 1u) << "one notice, and nothing else:" << shown;
    EXPECT_EQ(boxes.front(), fw::loadString(IDS_LOGGED_OUT_NOT_SENT));
}

INSTANTIATE_TEST_SUITE_P(Roads, QuestionAfterHostLogoff, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(info.param.user)
            + (info.param.road == Road::Error90 ? "_Error90" : "_LogoffBroadcast")
            + (info.param.hungarian ? "_Hungarian" : "_English");
    });

} // namespace

#endif
