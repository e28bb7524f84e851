// The window-free rules of the suspend, reference price, set limits and
// trading event dialogs: golden records written from the record layouts, and
// tables over what enables OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/core/rescheck.h"
#include "kv32/logic/forms/supervision/ref_price_form.h"
#include "kv32/logic/forms/supervision/schedule_entry_form.h"
#include "kv32/logic/forms/supervision/set_limits_form.h"
#include "kv32/logic/forms/supervision/suspend_form.h"
#include "kv32/logic/res/supervision_a_ids.h"
#include "ui/dialogs/supervision/supervision_fixture.h"

namespace {

using namespace supervisiontest;

// Pads text with spaces on the right up to width characters; text must not be longer than width.
std::string Padded(const std::string& text, size_t width)
{
    return text + std::string(width - text.size(), ' ');
}

// Checks the supervision strings and dialog templates together as one set and prints the report's
// text on failure.
TEST(SupervisionResources, TemplatesAndTextsAreWholeInBothLanguages)
{
    const fw::ResourceSet set { "kv32-supervision-a", Kv32SupervisionAStrings(),
        Kv32SupervisionADialogTemplates() };
    const fw::ResourceReport report = fw::checkResources(std::span(&set, 1));
    EXPECT_TRUE(report.ok()) << report.text();
}

// --- suspend ---------------------------------------------------------------

TEST(SuspendRecord, EachKindSendsItsGoldenRecord)
{
    // The message field is 640 characters wide, so the shorter message is expected with trailing
    // blanks.
    const std::string message = Padded("Trading suspended for technical reasons", 640);
    struct Case {
        int kind;
        std::string code;
        std::string time;
        char display;
        char state;
        std::string golden;
    };
    // Each golden record is kUser, the one-byte operator code, the subject code if the kind has
    // one (issuer codes padded to 12), the six-digit time, the padded message and the display
    // letter; suspending a security adds the new state byte last.
    const Case cases[] = {
        { kSuspendAll, "", "070000", ' ', ' ', kUser + ',' + "070000" + message + ' ' },
        { kUnsuspendAll, "", "093000", 'P', ' ', kUser + '-' + "093000" + message + 'P' },
        { kSuspendSecurity, "ALFA00000001", "101500", 'S', 'S',
            kUser + '\x09' + "ALFA00000001" + "101500" + message + 'S' + 'S' },
        { kUnsuspendSecurity, "ALFA00000001", "070000", 'N', ' ',
            kUser + '\x0a' + "ALFA00000001" + "070000" + message + 'N' },
        { kSuspendIssuer, "ISS1", "070000", ' ', ' ',
            kUser + '\x0c' + "ISS1        " + "070000" + message + ' ' },
        { kUnsuspendIssuer, "ISS2", "120000", ' ', ' ',
            kUser + '\x0d' + "ISS2        " + "120000" + message + ' ' },
    };
    // Lengths follow the layout: 12 + 1 + 6 + 640 + 1 = 660 for the all-trading kinds, 660 + 12 =
    // 672 with a 12-character subject, and 673 when the state byte follows.
    const size_t lengths[] = { 660, 660, 673, 672, 672, 672 };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        CSuspendRequest r;
        r.kind = c.kind;
        r.subjectCode = c.code;
        r.time = c.time;
        r.message = "Trading suspended for technical reasons";
        r.display = c.display;
        r.newState = c.state;
        const std::string record = BuildSuspendRecord("TRADER01", r);
        EXPECT_EQ(record, c.golden) << "kind " << c.kind;
        EXPECT_EQ(record.size(), lengths[i]) << "kind " << c.kind;
        // Byte 12, just after the 12-character user, must be the code SuspendOperatorCode gives
        // for the kind.
        EXPECT_EQ(record[12], SuspendOperatorCode(c.kind));
    }
}

TEST(SuspendRecord, AFullMessageFillsItsFieldAndALongerOneSendsNothing)
{
    CSuspendRequest r;
    r.kind = kSuspendAll;
    r.message = std::string(640, 'x');
    const std::string record = BuildSuspendRecord("TRADER01", r);
    ASSERT_EQ(record.size(), 660u);
    // The message starts at offset 19, after 12 user bytes, 1 operator byte and 6 time bytes, and
    // a 640-character message fills its field exactly.
    EXPECT_EQ(record.substr(19, 640), r.message);
    // Line ends and other control bytes reach the host untouched.
    r.message = "line one\r\nline two\t\x0c";
    EXPECT_EQ(BuildSuspendRecord("TRADER01", r).substr(19, r.message.size()), r.message);
    // One character over the 640-byte field makes the builder return an empty string rather than
    // cut the message.
    r.message = std::string(641, 'x');
    EXPECT_EQ(BuildSuspendRecord("TRADER01", r), "");
    r.message = "m";
    r.kind = kSuspendSecurity;
    r.subjectCode = "";
    EXPECT_EQ(BuildSuspendRecord("TRADER01", r), "") << "a security kind without its security";
    // Kind 7 is outside the kinds the builder knows, so the record is empty as well.
    r.kind = 7;
    EXPECT_EQ(BuildSuspendRecord("TRADER01", r), "");
}

TEST(SuspendRules, OkFollowsKindModeSubjectMessageAndState)
{
    struct Case {
        int kind, mode;
        bool found, empty, stateEnabled, chosen;
        bool ok;
    };
    // In new mode the all-trading kinds need only a non-empty message; security and issuer kinds
    // also need a found subject; suspending a security also needs the state list enabled and a
    // state chosen; view and delete modes enable OK whatever the fields say, and kind 0 does not.
    const Case cases[] = {
        { kSuspendAll, kSuspendModeNew, false, true, false, false, false },
        { kSuspendAll, kSuspendModeNew, false, false, false, false, true },
        { kUnsuspendAll, kSuspendModeNew, false, false, false, false, true },
        { kSuspendSecurity, kSuspendModeNew, true, false, true, true, true },
        { kSuspendSecurity, kSuspendModeNew, true, false, true, false, false },
        { kSuspendSecurity, kSuspendModeNew, true, false, false, false, false },
        { kSuspendSecurity, kSuspendModeNew, false, false, true, true, false },
        { kUnsuspendSecurity, kSuspendModeNew, true, false, false, false, true },
        { kUnsuspendSecurity, kSuspendModeNew, false, false, false, false, false },
        { kSuspendIssuer, kSuspendModeNew, true, false, false, false, true },
        { kSuspendIssuer, kSuspendModeNew, false, false, false, false, false },
        { kUnsuspendIssuer, kSuspendModeNew, true, true, false, false, false },
        { kSuspendSecurity, kSuspendModeView, false, false, false, false, true },
        { kUnsuspendIssuer, kSuspendModeDelete, false, false, false, false, true },
        { 0, kSuspendModeView, true, false, false, false, false },
    };
    for (const Case& c : cases) {
        CSuspendScreen s { c.kind, c.mode, c.found, c.empty, c.stateEnabled, c.chosen };
        EXPECT_EQ(SuspendOkEnabled(s), c.ok)
            << "kind " << c.kind << " mode " << c.mode << " found " << c.found << " empty " << c.empty
            << " state " << c.stateEnabled << c.chosen;
    }
}

TEST(SuspendRules, KindsModesAndDisplayLetters)
{
    // The OK caption depends on kind and mode: in view mode the issuer kinds show none while
    // unsuspending a security still shows Unsuspend, and delete mode shows Delete.
    EXPECT_EQ(SuspendOkText(kSuspendAll, kSuspendModeNew), "Suspend");
    EXPECT_EQ(SuspendOkText(kSuspendIssuer, kSuspendModeView), "");
    EXPECT_EQ(SuspendOkText(kUnsuspendSecurity, kSuspendModeView), "Unsuspend");
    EXPECT_EQ(SuspendOkText(kUnsuspendIssuer, kSuspendModeView), "");
    EXPECT_EQ(SuspendOkText(kSuspendSecurity, kSuspendModeDelete), "Delete");
    // Guards the loop below, which walks the eight letters A to H.
    EXPECT_EQ(std::string("ABCDEFGH").size(), 8u);
    // Event letters A to F map to these kind numbers in turn; G and H map to 0.
    const int kinds[] = { 3, 4, 1, 2, 5, 6, 0, 0 };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(SuspendKindOfEvent(static_cast<char>('A' + i)), kinds[i]) << static_cast<char>('A' + i);
    // Any letter outside the four known ones falls to index 3, the same as N, as 'x' shows.
    for (const auto& [letter, index] :
        { std::pair { ' ', 0 }, { 'P', 1 }, { 'S', 2 }, { 'N', 3 }, { 'x', 3 } })
        EXPECT_EQ(SuspendDisplayIndex(letter), index) << letter;
    // Indexes 0 to 3 turn back into space, P, S and N, so the known letters round-trip.
    EXPECT_EQ(std::string({ SuspendDisplayLetter(0), SuspendDisplayLetter(1), SuspendDisplayLetter(2),
                  SuspendDisplayLetter(3) }),
        " PSN");
}

TEST(SuspendRules, PreparedReasonsNameTheirSubject)
{
    // Prepared reasons put the subject's name into each text; a security suspension offers three
    // of them.
    EXPECT_EQ(SuspendReasons(kSuspendSecurity, "ALFA"),
        (std::vector<std::string> { "Security ALFA Trading suspended on Exchange decision.",
            "Security ALFA CERTI-KO suspended on issuer's request.",
            "Security ALFA has been halted owing to reference price adjustment." }));
    const std::vector<std::string> issuer = SuspendReasons(kSuspendIssuer, "Issuer One");
    ASSERT_EQ(issuer.size(), 7u);
    EXPECT_EQ(issuer.front(), "Issuer Issuer One Trading Halt (Interim Report)");
    EXPECT_EQ(issuer.back(), "Issuer Issuer One CERTI-KO suspended on issuer's request.");
    // Only unsuspension kinds have a preset message; a suspension kind gets an empty string, as
    // the last check shows.
    EXPECT_EQ(SuspendPresetMessage(kUnsuspendAll, ""), "All Trading has been unsuspended");
    EXPECT_EQ(SuspendPresetMessage(kUnsuspendSecurity, "ALFA"), "Security ALFA has been unsuspended");
    EXPECT_EQ(SuspendReasons(kUnsuspendIssuer, "Issuer Two"),
        std::vector<std::string> { "Issuer Issuer Two has been unsuspended" });
    EXPECT_EQ(SuspendPresetMessage(kSuspendSecurity, "ALFA"), "");
}

class SuspendStates : public SupervisionFixture { };

TEST_F(SuspendStates, NewStatesFollowTheCurrentStatusTransitionFlags)
{
    struct Case {
        int row;
        std::vector<std::string> names;
        int preferred;
    };
    // States come from the current status flags: ALFA is Active with 0110, giving positions 1 and
    // 2; GOVT is Halted with 1100, yet Active is not listed; BETA is Closed with 1000 and gets an
    // empty list; row 99 is past the table and gets none.
    const Case cases[] = {
        { kAlfa, { "Suspended", "Halted" }, 0 }, // active: to 1 and 2
        { kGovt, { "Suspended" }, 0 }, // halted: back to active or on to suspended
        { kBeta, {}, -1 }, // closed: only to active
        { 99, {}, -1 },
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        const std::vector<CSuspendState> states = SuspendNewStates(c.row);
        for (const CSuspendState& s : states)
            names.push_back(s.name);
        EXPECT_EQ(names, c.names) << c.row;
        // The preferred state is the first listed, index 0, and -1 when the list is empty.
        EXPECT_EQ(SuspendPreferredState(states), c.preferred) << c.row;
    }
    EXPECT_EQ(SuspendNewStates(kAlfa)[1].letter, 'H');
    // A security kind takes the instrument code of that security row; an issuer kind takes the
    // participant code of that row, and row 5, past the two issuers, gives an empty code.
    EXPECT_EQ(SuspendSubjectCode(kSuspendSecurity, kGovt), "GOVT00000001");
    EXPECT_EQ(SuspendSubjectCode(kSuspendIssuer, 1), "ISS2");
    EXPECT_EQ(SuspendSubjectCode(kSuspendIssuer, 5), "");
}

// --- reference price -------------------------------------------------------

TEST(RefPriceRecord, TheOperatorActionCarriesTheTaggedPriceInItsBuffer)
{
    const std::string record = BuildRefPriceRecord("TRADER01", "0MAINALFA00000001", "000001250");
    // 44 bytes in all: 12 user bytes, the operator byte 7, the 17-character security key, 01, the
    // tag v, the 9-digit price and ##.
    EXPECT_EQ(record, kUser + '7' + "0MAINALFA00000001" + "01" + "v" + "000001250" + "##");
    EXPECT_EQ(record.size(), 44u);
    // The send buffer is a fixed 2048 bytes, the record first and blanks after it.
    const std::string buffer = RefPriceSendBuffer(record);
    ASSERT_EQ(buffer.size(), 2048u);
    EXPECT_EQ(buffer.substr(0, 44), record);
    EXPECT_EQ(buffer.find_first_not_of(' ', 44), std::string::npos) << "a blank tail";
    // The security key must be exactly 17 characters and the price must already be in its 9-digit
    // wire form, so a decimal text such as 12.50 is refused.
    EXPECT_EQ(BuildRefPriceRecord("TRADER01", "0MAINALFA000000012", "000001250"), "") << "18-byte code";
    EXPECT_EQ(BuildRefPriceRecord("TRADER01", "0MAINALFA00000001", "12.50"), "");
}

TEST_F(SuspendStates, RefPriceMessagesComeFromTheMessageRecord)
{
    int code = 0;
    // The text comes from RefPriceNewsText for the key, and the call sets code to 144 through its
    // reference argument.
    const std::string news = BuildRefPriceMessage(RefPriceNewsText("0MAINALFA00000001"), code);
    EXPECT_EQ(code, 144);
    // 12 user bytes, 12 blanks, a 12-byte EXCHANGE field, NN, the time 080000 and the text padded
    // to 640 give 12+12+12+2+6+640 = 684, so the text starts at offset 44.
    EXPECT_EQ(news,
        kUser + std::string(12, ' ') + "EXCHANGE    " + "NN" + "080000"
            + Padded("NREFPRICECHGNEWS|0MAINALFA00000001|", 640));
    EXPECT_EQ(news.size(), 684u);
    // The change text goes through the same layout and differs only from offset 44 on.
    EXPECT_EQ(BuildRefPriceMessage(RefPriceChangeText("0MAINALFA00000001"), code).substr(44),
        Padded("NREFPRICECHG|0MAINALFA00000001|", 640));
}

TEST(RefPriceRules, TypedPricesConvertInTheSecurityDecimalsOrAreRefused)
{
    struct Case {
        const char* text;
        int decimals;
        const char* wire; // nullptr: refused
    };
    // Wire prices are nine zero-filled digits scaled by the security's decimals: 12.5 with 2
    // decimals is 1250, giving 000001250, and a comma works as the separator; 10000000 with 2
    // decimals needs ten digits and is refused, as are extra decimals, signs, spaces, empty text
    // and malformed points.
    const Case cases[] = {
        { "12.5", 2, "000001250" },
        { "12,50", 2, "000001250" },
        { "0012", 0, "000000012" },
        { "9999999.99", 2, "999999999" },
        { "10000000", 2, nullptr }, // ten digits
        { "1.234", 2, nullptr }, // more decimals than the security
        { "-1", 2, nullptr },
        { "1 000", 2, nullptr },
        { "", 2, nullptr },
        { ".", 2, nullptr },
        { "1.2.3", 2, nullptr },
    };
    for (const Case& c : cases) {
        const auto wire = RefPriceWire(c.text, c.decimals);
        if (c.wire == nullptr)
            EXPECT_FALSE(wire.has_value()) << c.text;
        else
            EXPECT_EQ(wire.value_or("refused"), c.wire) << c.text;
    }
    // Display puts the decimal point back at the given decimals and keeps a leading zero, as
    // 000000005 becoming 0.05 shows.
    EXPECT_EQ(RefPriceDisplay("000001250", 2), "12.50");
    EXPECT_EQ(RefPriceDisplay("000000005", 2), "0.05");
    EXPECT_EQ(RefPriceDisplay("000000000", 0), "0");
}

TEST(RefPriceRules, OnlyMoreThanFifteenPercentAsks)
{
    struct Case {
        const char* before;
        const char* after;
        bool asks;
    };
    // Ratios of exactly 1.15 or 0.85 do not ask, one unit beyond either does, and a previous price
    // of zero or empty never asks.
    const Case cases[] = {
        { "000001000", "000001150", false }, // 1.15 times
        { "000001000", "000000850", false }, // 0.85 times
        { "000001000", "000001151", true },
        { "000001000", "000000849", true },
        { "000000000", "000009999", false }, // nothing sent yet
        { "", "000009999", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefPriceRemarkable(c.before, c.after), c.asks) << c.before << " -> " << c.after;
    // Percent is the change over the previous price to two decimals: (1200-1000)/1000 gives 20.00
    // and (1000-1200)/1200 is -16.666..., shown as -16.67.
    EXPECT_EQ(RefPricePercent("000001000", "000001200"), "20.00");
    EXPECT_EQ(RefPricePercent("000001200", "000001000"), "-16.67");
}

TEST(RefPriceRules, OkNeedsANewValidPriceAndAboveZeroInTheLimitModes)
{
    struct Case {
        int mode;
        const char* text;
        const char* previous;
        bool ok;
    };
    // Typed mode takes zero but not an unchanged or empty price; the upper and lower modes need a
    // price above zero; text that does not parse still enables OK.
    const Case cases[] = {
        { kRefPriceTyped, "12.50", "", true }, { kRefPriceTyped, "12.50", "12.50", false },
        { kRefPriceTyped, "0", "", true }, { kRefPriceUpper, "0.00", "", false },
        { kRefPriceLower, "0", "", false }, { kRefPriceUpper, "14.00", "", true },
        { kRefPriceTyped, "", "12.50", false },
        { kRefPriceUpper, "abc", "", true }, // refused by OK with its reason
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefPriceOkEnabled(c.mode, c.text, c.previous, 2), c.ok) << c.mode << " " << c.text;
}

// --- set limits ------------------------------------------------------------

TEST(SetLimits, EachKindSendsItsTransactionWithTheLimitsBlock)
{
    // The firm transaction uses BRK1, the user one BRK1T1 and the account one ACC1 followed by
    // BRK1, as the prefixes below show.
    const CCashLimitRow row { "ACC1", "BRK1T1", "BRK1", "CP01", std::nullopt, std::nullopt, 5000 };
    CLimitsScreen s;
    s.cashPool = "CP01";
    s.warn = "-1000";
    s.hard = "";
    s.order = "250000";
    // The 61 bytes are the cash pool padded to 6, the warning -1000 as Y- and 16 digits, a Y, the
    // empty hard limit as N+ and 16 zeros, an N, and the order limit as Y and 16 digits.
    const std::string block = "CP01  " + std::string("Y-") + "0000000000001000" + "Y" + "N+"
        + std::string(16, '0') + "N" + "Y" + "0000000000250000";
    ASSERT_EQ(block.size(), 61u);
    EXPECT_EQ(BuildLimitsBlock(s), block);
    struct Case {
        int kind;
        int code;
        std::string prefix;
    };
    // Each prefix is kUser followed by 12-wide codes from the row, so records are 24 + 61 = 85
    // bytes, or 36 + 61 = 97 for an account.
    const Case cases[] = {
        { kLimitFirm, 150, kUser + "BRK1        " },
        { kLimitUser, 156, kUser + "BRK1T1      " },
        { kLimitAccount, 165, kUser + "ACC1        " + "BRK1        " },
    };
    for (const Case& c : cases) {
        const CLimitsTransaction t = BuildLimitsTransaction(c.kind, "TRADER01", row, s);
        EXPECT_EQ(t.code, c.code) << c.kind;
        EXPECT_EQ(t.record, c.prefix + block) << c.kind;
        EXPECT_EQ(t.record.size(), c.kind == kLimitAccount ? 97u : 85u);
    }
    // Kind 3 matches no limit kind, and the code comes back 0.
    EXPECT_EQ(BuildLimitsTransaction(3, "TRADER01", row, s).code, 0);
}

TEST(SetLimits, TypedLimitsAreCheckedBeforeAnythingIsBuilt)
{
    struct Case {
        CLimitsScreen s;
        KvLimitsField bad;
    };
    const auto onlyOrder = [](std::string warn, std::string hard) {
        CLimitsScreen s { "CP", std::move(warn), std::move(hard), "7" };
        s.onlyOrderLimit = true;
        return s;
    };
    // Fields have fixed widths: a 6-character cash pool passes and 7 fails; warning and hard
    // limits take up to 16 digits with an optional minus; the order limit takes no minus and fails
    // at 17 digits; letters, commas and a bare minus are refused.
    const Case cases[] = {
        { { "CP0001", "-2", "1", "3" }, KvLimitsField::None },
        // The warning comes before the hard limit: equal is fine, above is not, when both are
        // above zero; limits of zero or below have no order.
        { { "CP", "5", "5", "" }, KvLimitsField::None },
        { { "CP", "6", "5", "" }, KvLimitsField::WarnAboveHard },
        { { "CP", "1", "-2", "" }, KvLimitsField::None },
        { { "CP", "1", "0", "" }, KvLimitsField::None },
        { { "CP", "-5", "-4", "" }, KvLimitsField::None },
        { { "CP", "-4", "-5", "" }, KvLimitsField::None },
        { { "CP", "9999999999999999", "9999999999999998", "" }, KvLimitsField::WarnAboveHard },
        { { "CP", "9999999999999999", "", "" }, KvLimitsField::None },
        { { "CP", "", "-9999999999999999", "" }, KvLimitsField::None },
        // Greyed-out limits go back as they came: only the order limit is the user's.
        { onlyOrder("600000", "500000"), KvLimitsField::None },
        { onlyOrder("-4", "-5"), KvLimitsField::None },
        { { "CP00012", "", "", "" }, KvLimitsField::CashPool },
        { { "CP", "12a", "", "" }, KvLimitsField::Warn },
        { { "CP", "", "1,000", "" }, KvLimitsField::Hard },
        { { "CP", "", "-", "" }, KvLimitsField::Hard },
        { { "CP", "", "", "12345678901234567" }, KvLimitsField::Order },
        { { "CP", "", "", "-5" }, KvLimitsField::Order },
        { { "CP", "-1234567890123456", "", "1234567890123456" }, KvLimitsField::None },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckLimits(c.s), c.bad) << c.s.cashPool << "|" << c.s.warn << "|" << c.s.hard << "|"
                                           << c.s.order << "|" << c.s.onlyOrderLimit;
        // BuildLimitsBlock applies the same check, returning empty exactly when CheckLimits names
        // a bad field.
        EXPECT_EQ(BuildLimitsBlock(c.s).empty(), c.bad != KvLimitsField::None);
    }
}

TEST(SetLimits, UserLimitsFollowTheRightsBitTwo)
{
    struct Case {
        int kind;
        int right;
        bool onlyOrder;
    };
    // The user kind is held to the order limit with right 2 or with no rights row (-1), not with
    // 5, which lacks the 2 bit; firm and account kinds are not held to it in these cases.
    const Case cases[] = {
        { kLimitUser, -1, true }, // no row: every bit set
        { kLimitUser, 2, true },
        { kLimitUser, 5, false },
        { kLimitFirm, -1, false },
        { kLimitAccount, 2, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(LimitsOnlyOrderLimit(c.kind, c.right), c.onlyOrder) << c.kind << " " << c.right;
}

// --- trading event entry ---------------------------------------------------

TEST(ScheduleEntry, RequestRecordAndReply)
{
    // The transition request key is kUser followed by ten zeros.
    EXPECT_EQ(TransitionRequestKey("TRADER01"), kUser + "0000000000");
    CScheduleEntry e { "143000", 5, "OPEN", "MAIN", "", "0MAINALFA00000001" };
    // The security key 0MAINALFA00000001 goes out as its last twelve characters after the board
    // and an empty 4-character instrument, and priority 5 as 05: 12+1+6+2+12+4+4+12 = 53.
    const std::string full
        = kUser + '*' + "143000" + "05" + "OPEN        " + "MAIN" + "    " + "ALFA00000001";
    EXPECT_EQ(BuildScheduleRecord("TRADER01", e), full);
    EXPECT_EQ(full.size(), 53u);
    CScheduleEntry bare { "070000", 0, "CLOSE", "", "EQTY", "" };
    EXPECT_EQ(BuildScheduleRecord("TRADER01", bare),
        kUser + '*' + "070000" + "00" + "CLOSE       " + "    " + "EQTY" + std::string(12, ' '));
    CScheduleEntry none { "070000", 1, "PRE", "", "", "" };
    // Without board, instrument or security, the 20 bytes from offset 33 are all blanks.
    EXPECT_EQ(BuildScheduleRecord("TRADER01", none).substr(33), std::string(20, ' '));
    // An hour of 25, a three-digit priority or a 13-character event name each make the record
    // empty.
    for (CScheduleEntry bad :
        { CScheduleEntry { "250000", 1, "X", "", "", "" }, CScheduleEntry { "070000", 100, "X", "", "", "" },
            CScheduleEntry { "070000", 1, "THIRTEENCHARS", "", "", "" } })
        EXPECT_EQ(BuildScheduleRecord("TRADER01", bad), "") << bad.time << " " << bad.priority;

    // The reply is 10 leading bytes, a 3-digit count, then names in 12-byte fields whose trailing
    // blanks are dropped.
    const std::string reply
        = "0000000001" + std::string("003") + "OPEN        " + "CLOSE       " + "HALT        ";
    EXPECT_EQ(DecodeTransitions(reply), (std::vector<std::string> { "OPEN", "CLOSE", "HALT" }));
    // A count beyond the message lists what the message holds.
    EXPECT_EQ(DecodeTransitions("0000000001" + std::string("999") + "OPEN        " + "CLO"),
        std::vector<std::string> { "OPEN" });
    // A count that is not a number, or a reply too short to hold one, yields no transitions.
    EXPECT_TRUE(DecodeTransitions("0000000001" + std::string("0x3") + "OPEN        ").empty());
    EXPECT_TRUE(DecodeTransitions("00000").empty());
    // Past means strictly earlier than the clock time; an unreadable time is never past.
    EXPECT_TRUE(ScheduleTimeIsPast("101459", "101500"));
    EXPECT_FALSE(ScheduleTimeIsPast("101500", "101500"));
    EXPECT_FALSE(ScheduleTimeIsPast("bad", "101500"));
    // A time more than a few seconds behind the clock is questioned, however it came into
    // the dialog; "now" as OK is pressed, or a moment before, is not.
    const struct {
        const char* event;
        const char* now;
        bool asked;
    } questions[] = {
        { "101500", "101500", false }, { "101500", "101501", false }, { "101500", "101510", false },
        { "101500", "101511", true }, { "101500", "235959", true }, { "090000", "101501", true },
        { "101502", "101501", false }, { "235959", "000005", false }, { "bad", "101500", false },
    };
    for (const auto& q : questions)
        EXPECT_EQ(ScheduleTimeNeedsQuestion(q.event, q.now), q.asked) << q.event << " " << q.now;
}

} // namespace
