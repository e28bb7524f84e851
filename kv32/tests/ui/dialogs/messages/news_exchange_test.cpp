// A message and a news item sent from the dialogs to the simulated exchange in
// process: the host reads the records the dialogs build, and the text fetched
// back with request 69 is the text that was published.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fw/core/clock.h"
#include "fw/test/fwtest.h"
#include "kv32/logic/forms/messages/message_send.h"
#include "support/clock_support.h"
#include "kv32/ui/dialogs/messages/msg_dlgs.h"
#include "kv32/ui/dialogs/messages/news_dlgs.h"
#include "kv32/logic/res/message_dialogs_ids.h"
#include "kv32/logic/host/kv_app_logic.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/tables/all_tables.h"
#include "news_exchange_fixture.h"

namespace {

using kv32test::NewsAgainstExchange;

// The scripted box answers the single notice that sending shows. The test expects exactly one box,
// whose text starts with "Message ". It also expects the host's newest message to hold the typed
// text.
TEST_F(NewsAgainstExchange, AnUrgentMessageToEverybodyIsAccepted)
{
    fw::test::Script boxes;
    boxes.answerMessageBox(fw::IDOK);
    CMsgSendDlg dlg;
    const int result = fw::test::runModal(dlg, [](fw::Dialog& d) {
        d.userClick(IDC_MSG_URGENT);
        d.userType(IDC_MSG_TEXT, "Trading halts at noon.\nPlease close your orders.");
        d.userClick(fw::kIdOk);
        // Cancel is clicked only when OK left the dialog open, so runModal still returns after a
        // refused send, and the result check below then fails.
        if (d.isVisible())
            d.userClick(fw::kIdCancel);
    });
    EXPECT_EQ(result, fw::IDOK);
    ASSERT_EQ(boxes.messageBoxes().size(), 1u);
    // rfind with position 0 matches only at the start, so it returns 0 exactly when the box text
    // begins with "Message ". The whole text is printed on failure.
    EXPECT_EQ(boxes.messageBoxes()[0].rfind("Message ", 0), 0u) << boxes.messageBoxes()[0];
    ASSERT_FALSE(link.host->data().messages.empty());
    // Each "\n" typed into the edit reaches the host as "\r\n".
    EXPECT_EQ(link.host->data().messages.back().text, "Trading halts at noon.\r\nPlease close your orders.");
}

TEST_F(NewsAgainstExchange, AWaitingMessageIsChangedInPlaceThenWithdrawn)
{
    // The host's clock stands at noon: a message for one o'clock waits.
    fw::ManualClock clock { 0, kvtest::LocalMoment(2026, 12, 10, 13, 0, 0) };
    // The scope makes the manual clock the one read for the rest of the test, so the host sees the
    // send as happening before the message's time.
    fw::ClockScope clockScope { clock };
    {
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        CMsgSendDlg dlg;
        fw::test::runModal(dlg, [](fw::Dialog& d) {
            d.userType(IDC_MSG_TEXT, "Meeting at one.");
            d.userClick(fw::kIdOk);
            if (d.isVisible())
                d.userClick(fw::kIdCancel);
        });
    }
    ASSERT_FALSE(link.host->data().messages.empty());
    const size_t count = link.host->data().messages.size();
    const exchange::ExchangeMessage waiting = link.host->data().messages.back();
    // The edit and the withdrawal below need a message the host still holds as waiting, with
    // status 'P'.
    ASSERT_EQ(waiting.status, 'P');
    // The message as its broadcast would have put it into the table.
    ExchMessageRec rec {};
    rec.time = CDateTime(2026, 12, 10, 13, 0, 0);
    std::strcpy(rec.szFromUser, "SUP1");
    std::strcpy(rec.szReceived, waiting.text.c_str());
    rec.cDisplayMode = 'S';
    rec.cStatus = 'P';
    rec.cDataFeed = 'N';
    // The host's numeric key is stored as eight digits with leading zeros, e.g. key 42 becomes
    // "00000042". The same string is later passed to request 144.
    std::snprintf(rec.szKey, sizeof rec.szKey, "%08lld", static_cast<long long>(waiting.key));
    ExchMessageTable().AddRec(rec);
    {
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        CMsgSendDlg dlg;
        // In this mode the OK button reads "&Update", as the check in the script asserts.
        dlg.SetEditMode(0);
        const int result = fw::test::runModal(dlg, [](fw::Dialog& d) {
            EXPECT_EQ(d.itemText(fw::kIdOk), "&Update");
            d.userType(IDC_MSG_TEXT, "Meeting at half past one.");
            d.userClick(fw::kIdOk);
            if (d.isVisible())
                d.userClick(fw::kIdCancel);
        });
        // On failure, the first box's text, if any, is printed to show why the update was refused.
        EXPECT_EQ(result, fw::IDOK) << (boxes.messageBoxes().empty() ? "" : boxes.messageBoxes()[0]);
    }
    // An unchanged count means the update replaced the waiting message at the host instead of
    // adding a second one.
    ASSERT_EQ(link.host->data().messages.size(), count) << "changed in place";
    EXPECT_EQ(link.host->data().messages.back().text, "Meeting at half past one.");
    fw::test::Script boxes;
    boxes.answerMessageBox(fw::IDOK);
    // Request 144 with the stored key and a last argument of 2 must return 1 and leave the host's
    // newest message in status 'W'.
    EXPECT_EQ(SendMsgType144Request("", "", "", 'S', 0, 0, "", rec.szKey, 2), 1);
    EXPECT_EQ(link.host->data().messages.back().status, 'W');
    // The fixture's destructor frees the participant, news type, language and news tables but not
    // this one, so the test frees it itself.
    ExchMessageTable().Free();
}

TEST_F(NewsAgainstExchange, APublishedItemsTextComesBackWithRequest69)
{
    fw::test::Script boxes;
    boxes.answerMessageBox(fw::IDOK);
    CNewsDlg dlg;
    const int result = fw::test::runModal(dlg, [](fw::Dialog& d) {
        // Index 0 in each list is the one issuer, news type and language the fixture adds.
        d.userSelect(IDC_NEWS_ISSUER, 0);
        d.userSelect(IDC_NEWS_TYPE, 0);
        d.userSelect(IDC_NEWS_LANGUAGE, 0);
        d.userType(IDC_NEWS_TITLE, "Dividend proposal");
        d.userType(IDC_NEWS_TEXT, "The board proposes a dividend.\nPayment in May.");
        d.userClick(fw::kIdOk);
        if (d.isVisible())
            d.userClick(fw::kIdCancel);
    });
    EXPECT_EQ(result, fw::IDOK);
    ASSERT_EQ(boxes.messageBoxes().size(), 1u);
    const std::string& accepted = boxes.messageBoxes()[0];
    ASSERT_EQ(accepted.rfind("News ", 0), 0u) << accepted;
    // The accepting box reads "News " followed by the id, and substr(5) skips that prefix. For
    // example, "News 1234" yields 1234.
    const int32_t id = std::stoi(accepted.substr(5));

    NewsRec head;
    head.nNewsId = id;
    std::strcpy(head.szTitle, "Dividend proposal");
    // The fetch works on row 0 of the news table, so a head with the accepted id is put there
    // first. The body is then read back from the same row.
    NewsTable().AddRec(head);
    ASSERT_EQ(KvFetchNewsText(0), 1);
    // The fetched body is the published text, with its line ends again as "\r\n".
    EXPECT_EQ(*NewsTable().GetRec(0)->body, "The board proposes a dividend.\r\nPayment in May.");
}

} // namespace

#endif
