// An exchange message and a news head that the exchange sends for the status line come there in
// the highlight colours of the palette in force, as the alert log's and the audit events' lines
// do; one sent for no display leaves the line as it was; a form's prompt over it gives it back in
// those colours. In both languages, logged on as a
// supervisor against the simulated exchange, the broadcasts taken by the program's own polls.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <string>

#include "fw/core/codepage.h"
#include "fw/core/msgbox.h"
#include "fw/core/strings.h"
#include "fw/ui/app.h"
#include "fw/ui/dialog.h"
#include "fw/ui/statusbar.h"
#include "handlers/broadcasts.h"
#include "kv32/app/main_frame.h"
#include "kv32/logic/host/ui_port.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/app/session_core.h"
#include "support/exchange_app.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"
#include "typed_logon.h"

namespace {

constexpr const char* kSupervisor = "SUP1";
constexpr const char* kTrader = "BRK1T1";
constexpr int kSendMessage = 144;
constexpr int kPublishNews = 154;

std::string Padded(std::string text, size_t width)
{
    text.resize(width, ' ');
    return text;
}

// A message to the user from the user's own desk, as the message dialog sends it.
std::string MessageRequest(char display, const std::string& text)
{
    return Padded(kSupervisor, 12) + Padded(kSupervisor, 12) + Padded("", 12) + 'N' + display + "080000"
        + Padded(text, 640);
}

// A news head of the day's first type and language, published at once.
std::string NewsRequest(char display, const std::string& title)
{
    const exchange::DataSet& seed = kv32test::ExchangeSeedData();
    const std::string body = "The body.";
    return Padded(kSupervisor, 12) + Padded(seed.newsTypes.front().code, 4)
        + Padded(seed.languages.front().code, 2) + Padded("", 12) + Padded("", 12) + "080000"
        + Padded(title, 40) + Padded("", 80) + 'N' + 'N' + display + "0009" + body;
}

// 0x00BBGGRR, as the status bar keeps its colours.
uint32_t ColourRef(QPalette::ColorRole role)
{
    const QColor c = QApplication::palette().color(role);
    return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8
        | static_cast<uint32_t>(c.blue()) << 16;
}

class StatusLineColours : public ::testing::TestWithParam<bool> {
protected:
    virtual const char* User() const { return kSupervisor; }
    void SetUp() override
    {
        fw::setLanguage(GetParam() ? fw::Language::Hungarian : fw::Language::English);
        inis.Write("kv32.ini", "[general]\nLogoPeriod=0\n");
        fw::setMessageBoxHook([](const std::string&, uint32_t type) { return fw::unattendedAnswer(type); });
        // What pops up on its own meanwhile (the supervisor's audit events) the user closes.
        fw::Dialog::setModalHook([](fw::Dialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
        ASSERT_NO_FATAL_FAILURE(exchange.Start(User()));
        frame = exchange.frame;
    }
    void TearDown() override
    {
        exchange.End();
        fw::setLanguage(fw::Language::English);
    }

    // The exchange takes a request of the user's desk; its broadcast comes with the next poll.
    void HostTakes(int type, const std::string& request)
    {
        const exchange::ReplyPacket reply = exchange.link->Ask({ { type, request } });
        ASSERT_FALSE(reply.empty());
        ASSERT_EQ(reply.front().type, 193) << reply.front().data;
    }

    fw::MessagePane& Line() { return *frame->GetStatusBar().Bar()->messagePane(); }

    // Waits (bounded) for the status line to show `text`.
    bool LineShows(const std::string& text)
    {
        return kv32test::RunEventsUntil([&] { return frame->GetStatusBar().Bar()->paneText(0) == text; });
    }

    kvtest::ScratchIniDir inis;
    kvtest::ScopedEnv userPath { "kv3userpath", inis.Path().c_str() };
    kv32test::ScratchFolder work { "kvwork" };
    kv32test::WorkingFolder working { work.Path() };
    kv32test::ExchangeApp exchange;
    CMainFrame* frame = nullptr;
};

TEST_P(StatusLineColours, MessagesAndNewsForTheStatusLineComeInTheHighlightColours)
{
    ASSERT_NO_FATAL_FAILURE(kv32test::ChooseFromMenuById(*frame, ID_KV_LOGON));
    ASSERT_NE(ps, nullptr);
    ASSERT_TRUE(kv32test::RunEventsUntil([&] { return !frame->IsCatchingUp(); }));
    ASSERT_NE(frame->GetStatusBar().Bar(), nullptr);
    const uint32_t text = ColourRef(QPalette::HighlightedText), back = ColourRef(QPalette::Highlight);

    // The status line back in its own colours first, as a plain text leaves it.
    frame->setPaneText(0, "ready");
    ASSERT_FALSE(Line().coloured());

    const std::string message = fw::utf8ToCp1250("Szünet 12:30-kor, folytatás 13:00-kor").text;
    ASSERT_NO_FATAL_FAILURE(HostTakes(kSendMessage, MessageRequest('S', message)));
    ASSERT_TRUE(LineShows(message)) << frame->GetStatusBar().Bar()->paneText(0);
    EXPECT_TRUE(Line().coloured());
    EXPECT_EQ(Line().textColour(), text);
    EXPECT_EQ(Line().backColour(), back);

    frame->setPaneText(0, "ready");
    const std::string title = fw::utf8ToCp1250("Osztalékfizetés").text;
    ASSERT_NO_FATAL_FAILURE(HostTakes(kPublishNews, NewsRequest('S', title)));
    ASSERT_TRUE(LineShows(title)) << frame->GetStatusBar().Bar()->paneText(0);
    EXPECT_TRUE(Line().coloured());
    EXPECT_EQ(Line().textColour(), text);
    EXPECT_EQ(Line().backColour(), back);

    // Neither a message nor a news head sent for no display touches the line.
    frame->setPaneText(0, "ready");
    const int messages = ExchMessageTable().GetCount(), news = NewsTable().GetCount();
    ASSERT_NO_FATAL_FAILURE(HostTakes(kSendMessage, MessageRequest('N', "quiet message")));
    ASSERT_NO_FATAL_FAILURE(HostTakes(kPublishNews, NewsRequest('N', "quiet news")));
    ASSERT_TRUE(kv32test::RunEventsUntil(
        [&] { return ExchMessageTable().GetCount() > messages && NewsTable().GetCount() > news; }));
    EXPECT_EQ(frame->GetStatusBar().Bar()->paneText(0), "ready");
    EXPECT_FALSE(Line().coloured());
}

INSTANTIATE_TEST_SUITE_P(Languages, StatusLineColours, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hungarian" : "English"; });

// A trader's form shows its field's prompt on the status line over an exchange message there in
// the highlight colours: leaving the field, and closing the form, bring the message back as it
// was shown, colours included.
class StatusPromptOverColours : public StatusLineColours {
protected:
    const char* User() const override { return kTrader; }

    // An exchange message to everybody, for the status line, as another desk sends it.
    void MessageForTheLineArrives(const std::string& text)
    {
        exchange::Exchange& host = *exchange.link->host;
        exchange::DataSet& day = host.data();
        exchange::ExchangeMessage message
            = day.messages.empty() ? exchange::ExchangeMessage {} : day.messages.back();
        for (const exchange::ExchangeMessage& m : day.messages)
            message.key = std::max(message.key, m.key);
        ++message.key;
        message.sender = kSupervisor;
        message.toUser.clear();
        message.toFirm.clear();
        message.status = 'S';
        message.display = 'S';
        message.sendTime = "120000";
        message.text = text;
        day.messages.push_back(message);
        exchange::DeliverMessage(host, message);
    }

    // The line shows the message in the highlight colours.
    void ExpectMessageInColours(const std::string& message)
    {
        EXPECT_EQ(frame->GetStatusBar().Bar()->paneText(0), message);
        EXPECT_TRUE(Line().coloured());
        EXPECT_EQ(Line().textColour(), ColourRef(QPalette::HighlightedText));
        EXPECT_EQ(Line().backColour(), ColourRef(QPalette::Highlight));
    }
};

TEST_P(StatusPromptOverColours, TheMessageComesBackInItsColoursAfterTheFieldsPrompt)
{
    ASSERT_NO_FATAL_FAILURE(kv32test::ChooseFromMenuById(*frame, ID_KV_LOGON));
    ASSERT_NE(ps, nullptr);
    ASSERT_TRUE(kv32test::RunEventsUntil([&] { return !frame->IsCatchingUp(); }));
    const std::string message = fw::utf8ToCp1250("Szünet 12:30-kor, folytatás 13:00-kor").text;
    MessageForTheLineArrives(message);
    ASSERT_TRUE(kv32test::RunEventsUntil([&] {
        fw::App::instance()->postCommand(frame, ID_KV_REFRESH);
        return frame->GetStatusBar().Bar()->paneText(0) == message;
    })) << frame->GetStatusBar().Bar()->paneText(0);
    ExpectMessageInColours(message);

    // A form's field shows its prompt while it has the focus (twice over, as a field taken again
    // does), and gives the line back when it is left, as the trading forms' fields do.
    {
        KvStatusPrompt prompt;
        prompt.Show("Magyar Telekom");
        prompt.Show("Magyar Telekom Nyrt.");
        EXPECT_EQ(frame->GetStatusBar().Bar()->paneText(0), "Magyar Telekom Nyrt.");
        EXPECT_FALSE(Line().coloured()) << "the prompt in the line's own colours";
        prompt.Restore();
        ExpectMessageInColours(message);
        // And when the form closes with its field still prompting.
        prompt.Show("OTP Bank");
    }
    ExpectMessageInColours(message);
}

INSTANTIATE_TEST_SUITE_P(Languages, StatusPromptOverColours, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hungarian" : "English"; });

} // namespace

#endif
