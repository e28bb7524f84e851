// The News window's Delete with its question held while the exchange's news changes: the
// supervisor's waiting head, chosen before the question, is the one removed once the question is
// answered Yes though another head was published meanwhile; a chosen head removed from another
// desk meanwhile is not sent again, and the user is told. In both languages, logged on against the simulated
// exchange with "Confirm Operations" on and the broadcasts taken by the program's own polls.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "confirmed_session.h"
#include "fw/core/codepage.h"
#include "fw/test/box_keys.h"
#include "fw/test/fwtest.h"
#include "fw/ui/mainframe.h"
#include "kv32/logic/host/shell_dialogs.h"
#include "kv32/logic/lists/news_list.h"
#include "kv32/logic/res/msg_news_window_strings.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/gridview/gx_view.h"
#include "list_window_walk.h"

namespace {

constexpr const char* kSupervisor = "SUP1";
constexpr std::uint32_t kNewsList = 32967;
constexpr int kPublishNews = 154;
constexpr int kRemoveNews = 172;

std::string Padded(std::string text, size_t width)
{
    text.resize(width, ' ');
    return text;
}

// A news head of the day's first type and language from the supervisor's desk, for `time`.
std::string NewsRequest(const std::string& time, const std::string& title)
{
    const exchange::DataSet& seed = kv32test::ExchangeSeedData();
    return Padded(kSupervisor, 12) + Padded(seed.newsTypes.front().code, 4)
        + Padded(seed.languages.front().code, 2) + Padded("", 12) + Padded("", 12) + time + Padded(title, 40)
        + Padded("", 80) + "NNS" + "0004" + "Body";
}

// Runs the event loop until `done`, fifteen seconds and 3000 turns at most: false when it never
// was. A dialog nobody answers cannot hold a turn (see ClosePopUps), so the bound holds.
template <class Done> bool Until(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    for (int turn = 0; !done(); ++turn) {
        if (turn >= 3000 || std::chrono::steady_clock::now() > deadline)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// What pops up on its own after the logon (the supervisor's audit events, the news and messages
// of the day that come up in a window) the user closes with Escape. Any other dialog goes to the
// test's script, and one without a script fails the test and is cancelled rather than waiting for
// an answer that never comes. Installed again after each Script, which puts its own hook in place.
void ClosePopUps()
{
    fw::Dialog::setModalHook([](fw::Dialog& d) {
        const std::uint32_t id = d.templateId();
        if (id == IDD_AUDIT_EVENT || id == IDD_RECEIVED_NEWS || id == IDD_RECEIVED_MESSAGE)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            fw::test::modalHook(d);
    });
}

std::string Id8(int32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08d", id);
    return text;
}

class NewsDeleteQuestion : public kv32test::ConfirmedSession, public ::testing::WithParamInterface<bool> {
protected:
    // The exchange takes a request of the supervisor's desk; its broadcast comes with a later poll.
    void HostTakes(int type, const std::string& request)
    {
        const exchange::ReplyPacket reply = exchange.link->Ask({ { type, request } });
        ASSERT_FALSE(reply.empty());
        ASSERT_EQ(reply.front().type, 193) << reply.front().data;
    }
    int RowOf(const CNewsDoc& doc, const std::string& title) const
    {
        for (int row = 0; row < doc.GetRowCount(); ++row)
            if (title == doc.GetRowRecord(row)->szTitle)
                return row;
        return -1;
    }
};

TEST_P(NewsDeleteQuestion, TheChosenHeadIsRemovedOrTheUserToldItIsNoLongerWaiting)
{
    const bool hungarian = GetParam();
    ClosePopUps();
    ASSERT_NO_FATAL_FAILURE(LogOn(kSupervisor, hungarian));
    CMainFrame& frame = *exchange.frame;
    ASSERT_TRUE(Until([&] { return !frame.IsCatchingUp(); }));
    // Two heads waiting for their time.
    ASSERT_NO_FATAL_FAILURE(HostTakes(kPublishNews, NewsRequest("235800", "Chosen head")));
    ASSERT_NO_FATAL_FAILURE(HostTakes(kPublishNews, NewsRequest("235700", "Other head")));
    ASSERT_NO_FATAL_FAILURE(kv32test::ChooseFromMenuById(frame, kNewsList));
    auto* view = dynamic_cast<kvcore::CTGXView*>(kv32test::ListWindowView(*exchange.app, CNewsDoc::kTableId));
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CNewsDoc*>(view->document());
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(Until(
        [&] { return RowOf(*doc, "Chosen head") >= 0 && RowOf(*doc, "Other head") >= 0; }));

    // Delete from the head's context menu; `meanwhile` runs while the question is up, then Yes.
    const auto deleteUnderTheQuestion = [&](const char* title, const std::function<void()>& meanwhile) {
        const int row = RowOf(*doc, title);
        view->clearSelection();
        view->selectRange({ row + 1, 1, row + 1, 1 });
        view->setCurrentCell(row + 1, 1);
        exchange.router->ClearRecord();
        auto script = std::make_unique<fw::test::Script>();
        ClosePopUps();
        script->whileMessageBoxOpen([&](QDialog& box) {
            meanwhile();
            EXPECT_TRUE(fw::test::pressBoxAnswer(box, fw::IDYES));
        });
        script->answerMessageBox(fw::IDOK); // the host's answer, or why nothing was sent
        bool offered = false;
        fw::MainFrame::setPopupHook([&](const fw::Menu& shown) -> std::uint32_t {
            offered = shown.find(ID_NEWS_DELETE) != nullptr;
            return offered ? std::uint32_t { ID_NEWS_DELETE } : 0u;
        });
        const QPoint at = view->cellRect(row + 1, 2).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &click);
        fw::MainFrame::setPopupHook({});
        EXPECT_TRUE(offered);
        return script;
    };
    const auto removalsSent = [&] {
        std::vector<std::string> removals;
        for (const kv32test::Msg& m : kv32test::Transactions(exchange.router->Requests()))
            if (m.type == kRemoveNews)
                removals.push_back(m.bytes);
        return removals;
    };
    const auto& news = exchange.link->host->data().news;
    const auto statusOf = [&](int32_t id) {
        for (const auto& n : news)
            if (n.id == id)
                return n.status;
        return '?';
    };

    // A head published meanwhile, sorting in ahead of the chosen one: the chosen head is removed.
    const int32_t chosenId = doc->GetRowRecord(RowOf(*doc, "Chosen head"))->nNewsId;
    const int heads = NewsTable().GetCount();
    auto published = deleteUnderTheQuestion("Chosen head", [&] {
        ASSERT_NO_FATAL_FAILURE(HostTakes(kPublishNews, NewsRequest("000000", "Published meanwhile")));
        EXPECT_TRUE(Until([&] { return NewsTable().GetCount() > heads; }));
    });
    ASSERT_EQ(published->messageBoxes().size(), 2u);
    EXPECT_EQ(published->messageBoxes()[1], "News removed.");
    EXPECT_EQ(removalsSent(), std::vector<std::string> { Padded(kSupervisor, 12) + Id8(chosenId) });
    EXPECT_EQ(statusOf(chosenId), 'R');
    published.reset();

    // The chosen head itself removed from another desk meanwhile: nothing is sent, and the user
    // is told why.
    const int32_t otherId = doc->GetRowRecord(RowOf(*doc, "Other head"))->nNewsId;
    auto removed = deleteUnderTheQuestion("Other head", [&] {
        ASSERT_NO_FATAL_FAILURE(HostTakes(kRemoveNews, Padded(kSupervisor, 12) + Id8(otherId)));
        EXPECT_TRUE(Until([&] {
            const int row = RowOf(*doc, "Other head");
            return row >= 0 && !NewsIsWaiting(*doc->GetRowRecord(row));
        }));
    });
    ASSERT_EQ(removed->messageBoxes().size(), 2u);
    EXPECT_EQ(removed->messageBoxes()[1],
        fw::utf8ToCp1250(hungarian
                ? "A h\xc3\xadr m\xc3\xa1r nem v\xc3\xa1rakozik: k\xc3\xb6zben megjelent vagy "
                  "t\xc3\xb6r\xc3\xb6lt\xc3\xa9k.\n\nSemmi sem lett elk\xc3\xbcldve."
                : "The news item is no longer waiting: it was published or removed "
                  "meanwhile.\n\nNothing was sent.")
            .text);
    EXPECT_TRUE(removalsSent().empty());
    // The removed head changed in its place: it is not listed a second time, still waiting.
    int listed = 0;
    for (int row = 0; row < doc->GetRowCount(); ++row)
        listed += doc->GetRowRecord(row)->nNewsId == otherId;
    EXPECT_EQ(listed, 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, NewsDeleteQuestion, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hungarian" : "English"; });

} // namespace

#endif
