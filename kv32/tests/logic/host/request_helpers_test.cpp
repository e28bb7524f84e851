/*
 * Tests the fixed-width field writer, the joining of CRLF-separated lines, the message send in its
 * three modes and the price/yield conversion, each checked against exact request bytes.
 * Kv32Fixture supplies `router`, which records every outgoing request and plays back replies
 * scripted with `Reply`, and `ui`, which collects each message box shown. A send or conversion is
 * called only after its reply is scripted. The tests then compare the recorded request type and
 * bytes, the return value and the boxes. Cases that must be refused are checked to leave no
 * request and no box behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "kv32/logic/res/ids.h"
#include "kv32/logic/res/strings.h"
#include "kv32/logic/forms/messages/message_send.h"
#include "kv32/logic/host/price_yield.h"
#include "kv32/logic/host/request_fields.h"
#include "kvcore/app/message_box.h"
#include "support/kv32_fixture.h"

namespace {

using kv32test::End;
using kv32test::Kv32Fixture;

// Builds a scripted reply body as the given text followed by one NUL byte. This is the form in
// which the message tests feed the host's answer text.
std::string Accepted(const std::string& text)
{
    return text + std::string(1, '\0');
}

// Each case writes "<" first, so the result shows whether the field was appended after it or
// whether a refusal wiped out what the writer already held.
TEST(RequestFields, AppendPaddedFieldKeepsTheWidth)
{
    struct Case {
        int width;
        std::string text;
        bool zero;
        // An empty expectation with a non-zero width marks a refusal. The width-0 case also
        // expects an empty string, but it is a success that returns 0.
        std::string expected; // empty: refused
    };
    // Zero-fill pads on the left ("123" at width 8 becomes "00000123"), space fill pads on the
    // right ("123     "), and text longer than the width is refused rather than cut.
    const Case cases[] = {
        { 8, "123", true, "00000123" },
        { 8, "123", false, "123     " },
        { 3, "123", true, "123" },
        { 0, "", false, "" },
        { 3, "1234", true, "" },
        { 3, "abcd", false, "" },
    };
    for (const Case& c : cases) {
        KvFieldWriter w;
        w.Raw("<");
        const int result = AppendPaddedField(w, c.width, c.text, c.zero);
        // The width test separates a refusal from the width-0 success, whose result is also 0 but
        // whose writer still holds "<".
        if (c.expected.empty() && c.width != 0) {
            EXPECT_EQ(result, 0);
            EXPECT_FALSE(w.Ok()) << c.text;
            // After a refusal Str() is empty, not "<", so the whole record built so far is dropped
            // along with the bad field.
            EXPECT_EQ(w.Str(), "") << "a refused field leaves nothing to send";
        } else {
            EXPECT_EQ(result, c.width);
            EXPECT_EQ(w.Str(), "<" + c.expected);
        }
    }
}

TEST(RequestFields, JoinLinesWithBlanks)
{
    // Only a CR LF pair becomes a single blank; "a\r\n\r\nb" therefore gives two blanks.
    EXPECT_EQ(JoinLinesWithBlanks("a\r\nb"), "a b");
    // A lone "\n\r" or a trailing "\r" is not a CR LF pair and passes through unchanged.
    EXPECT_EQ(JoinLinesWithBlanks("a\r\n\r\nb\n\rc\r"), "a  b\n\rc\r");
    EXPECT_EQ(JoinLinesWithBlanks(""), "");
}

class MessageSend : public Kv32Fixture { };

TEST_F(MessageSend, GoldenRecordsOfTheThreeModes)
{
    // The message text is padded with spaces to 640 characters: "Hello" plus 635 blanks.
    const std::string text640 = "Hello" + std::string(635, ' ');
    struct Case {
        int mode;
        int code;
        std::string golden;
    };
    // Mode 0 and mode 1 records carry three 12-wide padded names, two letters at offset 36 and the
    // six-digit time. Mode 1 also carries the eight-digit field, and both end in the 640-wide
    // text. Mode 2 carries only the sender and the eight-digit field: 12 + 8 = 20 bytes.
    const Case cases[] = {
        { 0, 144, "TRADER01    USER02      FIRM01      YP080000" + text640 },
        { 1, 169, "TRADER01    USER02      FIRM01      YP08000000001234" + text640 },
        { 2, 170, "TRADER01    00001234" },
    };
    for (const Case& c : cases) {
        // Clears the record of sent requests before each mode, so Requests()[0] is always that
        // mode's single request. The boxes are not cleared, so they accumulate one per send.
        router.ClearRecord();
        router.Reply({ { 193, Accepted("Stored") } });
        EXPECT_EQ(
            SendMsgType144Request("FIRM01", "USER02", "Hello", 'P', 'x', 1, "080000", "00001234", c.mode), 1);
        ASSERT_EQ(router.Requests().size(), 1u);
        EXPECT_EQ(router.Requests()[0].type, c.code);
        EXPECT_EQ(router.Requests()[0].bytes, c.golden) << c.mode;
    }
    // After the loop the only recorded request is mode 2's, which is 12 + 8 = 20 bytes long.
    EXPECT_EQ(router.Requests()[0].bytes.size(), 20u);
    // With a reply letter other than 'N' the host's own text is what the user sees.
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[0].text, "Stored");
}

TEST_F(MessageSend, NoReplyLetterConfirmsItself)
{
    router.Reply({ { 193, Accepted("Stored") } });
    // With a NUL reply letter and a zero flag, both letters at offset 36 go out as 'N'. The user
    // then sees the program's own "sent" string instead of the host's text.
    EXPECT_EQ(SendMsgType144Request("", "", "a", '\0', 0, 0, "", "", 0), 1);
    ASSERT_EQ(router.Requests().size(), 1u);
    EXPECT_EQ(router.Requests()[0].bytes.substr(36, 2), "NN");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, Kv32LoadString(IDS_CMD_SENT));

    // A refusal shows the host's error, never "Command sent.".
    router.Reply({ { 192, Accepted("Unknown user") } });
    // A reply of type 192 makes the send return 0, and the box shows the host's text taken from
    // that reply.
    EXPECT_EQ(SendMsgType144Request("NOBODY", "", "a", 'N', 0, 0, "", "", 0), 0);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "Unknown user");
}

TEST_F(MessageSend, NothingIsSentForAFieldTooLongOrAnUnknownMode)
{
    // 641 characters is one more than the 640-wide text field allows.
    EXPECT_EQ(SendMsgType144Request("FIRM01", "", std::string(641, 'x'), 'N', 0, 0, "", "", 0), 0);
    // "RECIPIENT0123" is 13 characters, one more than the 12-wide recipient field allows.
    EXPECT_EQ(SendMsgType144Request("RECIPIENT0123", "", "a", 'N', 0, 0, "", "", 0), 0);
    // In mode 2 the eight-wide field cannot hold nine digits.
    EXPECT_EQ(SendMsgType144Request("", "", "a", 'N', 0, 0, "", "123456789", 2), 0);
    EXPECT_EQ(SendMsgType144Request("", "", "a", 'N', 0, 0, "", "", 3), 0);
    // Every refusal happens before anything is sent, and no box is shown for any of them.
    EXPECT_TRUE(router.Requests().empty());
    EXPECT_TRUE(ui.boxes.empty());
}

class PriceYield : public Kv32Fixture {
protected:
    // Clears the remembered last input, so a test's first conversion is never answered as
    // Unchanged from an earlier test.
    PriceYield() { ResetPriceYieldConversion(); }
    // Builds an input for a fixed 17-character security key, board and date. The value carries its
    // own decimals; prices use 2 decimals and yields 4.
    PriceYieldInput Input(double value, unsigned decimals, bool yield = false)
    {
        PriceYieldInput in;
        in.yieldEntered = yield;
        in.securityKey = "0BUDAHU0000001234";
        in.board = "BUDA";
        in.date = "20261210";
        in.value = CDouble(value, decimals);
        in.priceDecimals = 2;
        in.yieldDecimals = 4;
        return in;
    }
};

TEST_F(PriceYield, PriceAsksForTheYieldOnce)
{
    CDouble out;
    // The reply body "000004250" is read with the yield's four decimals and gives 0.4250.
    router.Reply({ { 95, "000004250" }, End() });
    EXPECT_EQ(PriceYieldConversion(Input(12.5, 2), out), PriceYieldResult::Converted);
    ASSERT_EQ(router.Requests().size(), 1u);
    EXPECT_EQ(router.Requests()[0].type, 95);
    // The request is 46 bytes: user 12, key 17, date 8, then 12.50 as the nine-digit integer 1250
    // zero-filled to "000001250".
    EXPECT_EQ(router.Requests()[0].bytes, "TRADER01    0BUDAHU000000123420261210000001250");
    EXPECT_EQ(router.Requests()[0].bytes.size(), 46u);
    EXPECT_DOUBLE_EQ(out, 0.425);
    EXPECT_EQ(out.GetDecimal(), 4u);

    // The same price as the last converted one sends nothing and reports Unchanged; `out` keeps
    // 0.425.
    EXPECT_EQ(PriceYieldConversion(Input(12.5, 2), out), PriceYieldResult::Unchanged);
    EXPECT_EQ(router.Requests().size(), 1u) << "the same price twice sends one request";

    // A yield entry sends message type 94 instead of 95; "000001300" is read with the price's two
    // decimals and gives 13.00.
    router.Reply({ { 94, "000001300" }, End() });
    EXPECT_EQ(PriceYieldConversion(Input(0.425, 4, true), out), PriceYieldResult::Converted);
    EXPECT_EQ(router.Requests().back().type, 94);
    EXPECT_DOUBLE_EQ(out, 13.0);
}

TEST_F(PriceYield, WhatIsNotSent)
{
    CDouble out(7, 0);
    // This value is answered with NoOperation without any request being sent.
    EXPECT_EQ(PriceYieldConversion(Input(-999999.99, 2), out), PriceYieldResult::NoOperation);
    // 12345678.90 with two decimals is 1234567890, ten digits, which does not fit the nine-digit
    // field.
    EXPECT_EQ(PriceYieldConversion(Input(12345678.90, 2), out), PriceYieldResult::NotSent);
    PriceYieldInput longKey = Input(1, 2);
    longKey.securityKey += "X";
    // An 18-character key is one longer than the 17-character key field, so nothing is sent.
    EXPECT_EQ(PriceYieldConversion(longKey, out), PriceYieldResult::NotSent);
    EXPECT_TRUE(router.Requests().empty());

    router.Reply({ { 95, "12345" }, End() }); // shorter than the number
    // A reply shorter than the nine-digit number fails, and `out` keeps its earlier 7.
    EXPECT_EQ(PriceYieldConversion(Input(1, 2), out), PriceYieldResult::Failed);
    EXPECT_DOUBLE_EQ(out, 7.0);
    router.Reply({ { 95, "000000010" }, End() });
    // The failed input was not stored as the last one, so the same input is sent again and
    // converts to 0.0010.
    EXPECT_EQ(PriceYieldConversion(Input(1, 2), out), PriceYieldResult::Converted)
        << "a failed conversion is not remembered";
}

} // namespace
