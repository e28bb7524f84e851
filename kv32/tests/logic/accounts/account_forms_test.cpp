// The window-free rules of the trading account, group, account information
// and depository dialogs: golden records and keys, the user's own list, the
// ".tra" file, the paged account list and the group changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kv32/logic/forms/supervision/acc_groups_form.h"
#include "kv32/logic/forms/supervision/acc_info_form.h"
#include "kv32/logic/forms/supervision/depo_accounts_form.h"
#include "kv32/logic/forms/supervision/tr_acc_form.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/forms/orders/active_row.h"
#include "logic/security_test_fixture.h"
#include "support/trading_records.h"

namespace {

using namespace kv32test;

// Pads with spaces up to width; resize also cuts a longer string, so Pad("ACC1", 12) gives "ACC1"
// plus eight spaces and a 13-character string loses its last character.
std::string Pad(const std::string& s, size_t width)
{
    std::string out = s;
    out.resize(width, ' ');
    return out;
}

// "TRADER01" padded to 12 bytes: the user field that opens every record and key below. The
// builders get the unpadded name and must pad it themselves.
const std::string kUser = "TRADER01    ";

// Each built record is compared with its layout spelled out field by field, and its length is
// checked as well, so a golden string and a builder that share a mistake still disagree on size.
// Lengths sum the fields, e.g. account suspend 12 + 1 + 12 + 12 + 1 + 1 = 39, group add 12 + 1 +
// 12 + 12 + 30 = 67, key 88 12 + 8 + 12 = 32.
TEST(AccountRecords, GoldenRecordsWrittenByHand)
{
    struct Case {
        const char* name;
        std::string built;
        std::string golden;
    };
    const Case cases[] = {
        { "142/38 account suspend", BuildTrAccStatusRecord("TRADER01", true, "FIRM1", "ACC1", 'Y', ' '),
            kUser + '\x26' + "FIRM1       " + "ACC1        " + "Y" + " " },
        { "142/39 account unsuspend", BuildTrAccStatusRecord("TRADER01", false, "FIRM1", "ACC1", 'N', 'P'),
            kUser + '\x27' + "FIRM1       " + "ACC1        " + "N" + "P" },
        { "142/36 depository suspend", BuildDepoStatusRecord("TRADER01", true, "DEPO1", 'Y', 'S'),
            kUser + '\x24' + "DEPO1       " + "Y" + "S" },
        { "142/37 depository unsuspend", BuildDepoStatusRecord("TRADER01", false, "DEPO1", 'Y', 'N'),
            kUser + '\x25' + "DEPO1       " + "Y" + "N" },
        { "166 add", BuildGroupRecord("TRADER01", 'A', "FIRM1", "GRP1"),
            kUser + "A" + "FIRM1       " + "GRP1        " + std::string(30, ' ') },
        { "166 delete", BuildGroupRecord("TRADER01", 'D', "FIRM1", "GRP1"),
            kUser + "D" + "FIRM1       " + "GRP1        " + std::string(30, ' ') },
        { "167 account add", BuildGroupAccountRecord("TRADER01", 'A', "FIRM1", "GRP1", "ACC7"),
            kUser + "A" + "FIRM1       " + "GRP1        " + "00000001" + "ACC7        " },
        { "168 user remove", BuildGroupUserRecord("TRADER01", 'D', "FIRM1", "GRP1", "TRADER02"),
            kUser + "D" + "FIRM1       " + "GRP1        " + "TRADER02    " },
        { "88 key", TrAccListKey("TRADER01", "00000000", "FIRM1"), kUser + "00000000" + "FIRM1       " },
        { "89 key", DepoAccountKey("TRADER01"), kUser },
    };
    const size_t lengths[] = { 39, 39, 27, 27, 67, 67, 57, 49, 32, 12 };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].built, cases[i].golden) << cases[i].name;
        EXPECT_EQ(cases[i].built.size(), lengths[i]) << cases[i].name;
    }
}

// Every field here holds 12 bytes, so a 13-character value makes the builder return an empty
// string instead of a shortened record.
TEST(AccountRecords, OverlongFieldsBuildNothing)
{
    const std::string thirteen = "ABCDEFGHIJKLM";
    EXPECT_EQ(BuildTrAccStatusRecord("TRADER01", true, thirteen, "ACC1", 'Y', ' '), "");
    EXPECT_EQ(BuildDepoStatusRecord("TRADER01", true, thirteen, 'Y', ' '), "");
    EXPECT_EQ(BuildGroupRecord("TRADER01", 'A', "FIRM1", thirteen), "") << "a group name is never cut";
    EXPECT_EQ(BuildGroupUserRecord("TRADER01", 'A', "FIRM1", "G", thirteen), "");
}

// The user's own list.
struct LocalList {
    // The form changes this list in place: the tests read list.m_entries after calling the form.
    // list is declared first, so it is constructed before form receives it.
    CTrAccLocalArray list;
    CTrAccEditForm form { list };
};

// Add reports the new index in at. Order is by bytes: 'B' (0x42) sorts before 'a' (0x61), so B1
// lands at 0, and a second B1 goes after its equal at 1, pushing a1 to 2. The full list is filled
// directly through m_entries with 999 rows, so the 1000th Add succeeds and the next one is refused
// with the size left unchanged.
TEST(TrAccList, AddsInByteOrderUpToTheLimit)
{
    LocalList l;
    int at = -1;
    ASSERT_EQ(l.form.Add("a1", "lower", at), KvTrAccEdit::Done);
    ASSERT_EQ(l.form.Add("B1", "upper", at), KvTrAccEdit::Done);
    EXPECT_EQ(at, 0) << "upper-case B sorts before lower-case a";
    ASSERT_EQ(l.form.Add("B1", "twin", at), KvTrAccEdit::Done);
    EXPECT_EQ(at, 1) << "after its equal";
    EXPECT_EQ(l.list.m_entries[2].account, "a1");

    LocalList full;
    for (int i = 0; i < 999; ++i)
        full.list.m_entries.push_back({ "X" + std::to_string(1000 + i), "c" });
    EXPECT_EQ(full.form.Add("Y", "999th", at), KvTrAccEdit::Done);
    EXPECT_EQ(full.list.GetSize(), 1000);
    EXPECT_EQ(full.form.Add("Z", "1001st", at), KvTrAccEdit::ListFull);
    EXPECT_EQ(full.list.GetSize(), 1000);
}

// An empty account or comment gives Empty. The account's limit is 12 characters, so 13 gives
// TooLong. EntryOkEnabled is checked to be true exactly when the result is not Empty, so an
// overlong entry still enables OK and is refused only by Add.
TEST(TrAccList, EntryRules)
{
    struct Case {
        const char* account;
        const char* comment;
        KvTrAccEdit result;
    };
    const Case cases[] = {
        { "ACC", "", KvTrAccEdit::Empty },
        { "", "comment", KvTrAccEdit::Empty },
        { "ABCDEFGHIJKL", "twelve is fine", KvTrAccEdit::Done },
        { "ABCDEFGHIJKLM", "thirteen", KvTrAccEdit::TooLong },
    };
    for (const Case& c : cases) {
        LocalList l;
        int at = -1;
        EXPECT_EQ(l.form.Add(c.account, c.comment, at), c.result) << c.account;
        EXPECT_EQ(CTrAccEditForm::EntryOkEnabled(c.account, c.comment), c.result != KvTrAccEdit::Empty) << c.account;
    }
    // A 49-character comment is also refused as TooLong.
    LocalList l;
    int at = -1;
    EXPECT_EQ(l.form.Add("ACC", std::string(49, 'c'), at), KvTrAccEdit::TooLong);
}

TEST(TrAccList, ChangeMovesDeleteSelectsThePreviousCancelRestores)
{
    LocalList l;
    l.list.m_entries = { { "A1", "one" }, { "C1", "three" }, { "E1", "five" } };
    // A second form is built once the three entries are in place; Restore below must bring back
    // exactly these entries.
    CTrAccEditForm form(l.list);
    int at = -1;
    // Change removes A1 and inserts D1 in sorted order after C1, so at is 1.
    ASSERT_EQ(form.Change(0, "D1", "one moved", at), KvTrAccEdit::Done);
    EXPECT_EQ(at, 1);
    EXPECT_EQ(l.list.m_entries, (std::vector<CTrAccLocal> { { "C1", "three" }, { "D1", "one moved" }, { "E1", "five" } }));
    int selection = -9;
    // Delete reports the line to select: the previous line, else the first (0), else -1 once the
    // list is empty. Deleting from the empty list gives NoEntry.
    ASSERT_EQ(form.Delete(0, selection), KvTrAccEdit::Done);
    EXPECT_EQ(selection, 0) << "no previous line: the first";
    ASSERT_EQ(form.Delete(1, selection), KvTrAccEdit::Done);
    EXPECT_EQ(selection, 0);
    ASSERT_EQ(form.Delete(0, selection), KvTrAccEdit::Done);
    EXPECT_EQ(selection, -1);
    EXPECT_EQ(form.Delete(0, selection), KvTrAccEdit::NoEntry);
    // After three deletions and a change, Restore brings back the entries the list held before
    // this form's first edit.
    form.Restore();
    EXPECT_EQ(l.list.m_entries, (std::vector<CTrAccLocal> { { "A1", "one" }, { "C1", "three" }, { "E1", "five" } }));
}

class TraFile : public ::testing::Test {
protected:
    // Each test gets its own folder under the temporary directory, named with the process id so
    // that parallel test processes do not share files. It is removed with all its contents in the
    // destructor.
    TraFile()
    {
        dir = std::filesystem::temp_directory_path() / ("tra_file_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~TraFile() override { std::filesystem::remove_all(dir); }
    // Reads the whole file as raw bytes, so the comparison with the golden file also covers the
    // count and length bytes.
    static std::string Read(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path dir;
};

// Two entries: a 16-bit count, then each code and comment with a one-byte
// length; "Számla" in Windows-1250.
const std::string kGoldenTra = std::string("\x02\x00", 2) + "\x02" + "B1" + "\x05" + "upper" + "\x02" + "a1" + "\x06"
    + "Sz\xE1mla";

// Entries are added as a1 then B1 but stored in byte order, so the file holds B1 first, as in
// kGoldenTra. The Windows-1250 comment must survive byte for byte, and loading the file back gives
// the same entries.
TEST_F(TraFile, RoundTripsAgainstTheGoldenFile)
{
    CTrAccLocalArray list;
    CTrAccEditForm form(list);
    int at = -1;
    form.Add("a1", "Sz\xE1mla", at);
    form.Add("B1", "upper", at);
    const auto path = dir / "TRADER01.tra";
    ASSERT_TRUE(form.Save(path));
    EXPECT_EQ(Read(path), kGoldenTra);
    CTrAccLocalArray back;
    ASSERT_TRUE(back.LoadFile(path));
    EXPECT_EQ(back.m_entries, list.m_entries);
}

// The golden file is written first. A non-empty folder is then made at the name Save gives its
// temporary file, so Save fails, and the test checks that the old file's bytes are untouched.
TEST_F(TraFile, AFailedWriteKeepsTheOldFile)
{
    const auto path = dir / "TRADER01.tra";
    {
        std::ofstream out(path, std::ios::binary);
        out << kGoldenTra;
    }
    // The temporary file cannot be made: a folder stands where it would go.
    std::filesystem::path blocker = path;
    blocker += ".tmp" + std::to_string(::getpid());
    std::filesystem::create_directories(blocker / "x");
    CTrAccLocalArray list;
    ASSERT_TRUE(list.LoadFile(path));
    CTrAccEditForm form(list);
    int at = -1;
    form.Add("NEW", "never written", at);
    EXPECT_FALSE(form.Save(path));
    EXPECT_EQ(Read(path), kGoldenTra);
}

// Replies of request 88: continuation 8, 12 unused, last flag, count 6, rows of 13.
std::string Page88(const std::string& next, char last, int count, const std::vector<std::string>& rows)
{
    // Room for six digits and the terminating NUL. For example, Page88("00000002", '0', 2, rows)
    // gives "00000002", 12 spaces, "0", "000002", and then the 13-byte rows.
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06d", count);
    std::string text = next + std::string(12, ' ') + last + digits;
    for (const std::string& r : rows)
        text += r;
    return text;
}

class HostAccounts : public SecurityFixture {
protected:
    // The account codes of the list, in the order the rows were kept.
    std::vector<std::string> Codes(const CTrAccHostList& list) const
    {
        std::vector<std::string> out;
        for (const KvHostAccount& a : list.Rows())
            out.push_back(a.code);
        return out;
    }
};

// Three replies are queued in order. Each request's key carries the continuation from the previous
// reply: 00000000 first, then 00000002, then 00000004. The third page's last flag '1' stops the
// loop, so exactly three requests go out and all five rows are kept with their status bytes.
TEST_F(HostAccounts, ThreePagesKeepEveryRowAndEachKeyCarriesTheLastContinuation)
{
    router.Reply({ { 88, Page88("00000002", '0', 2, { Pad("ACC1", 12) + "A", Pad("ACC2", 12) + "S" }) }, End() });
    router.Reply({ { 88, Page88("00000004", '0', 2, { Pad("ACC3", 12) + "A", Pad("ACC4", 12) + "A" }) }, End() });
    router.Reply({ { 88, Page88("00000005", '1', 1, { Pad("ACC5", 12) + "X" }) }, End() });
    CTrAccHostList list;
    EXPECT_EQ(list.Request("FIRM1"), 1);
    EXPECT_EQ(Codes(list), (std::vector<std::string> { "ACC1", "ACC2", "ACC3", "ACC4", "ACC5" }));
    EXPECT_EQ(list.Rows()[1].status, 'S');
    EXPECT_EQ(RequestKeys(router, 88),
        (std::vector<std::string> { kUser + "00000000FIRM1       ", kUser + "00000002FIRM1       ",
            kUser + "00000004FIRM1       " }));
}

// Each case ends the loop differently: a page with no rows, a continuation equal to the one
// before, or a last flag with a count of 40 but only one row in the message. Rows of the page
// whose key did not move are still kept.
TEST_F(HostAccounts, LoopEndsOnEmptyPagesRepeatedKeysAndClampsCounts)
{
    struct Case {
        const char* name;
        std::vector<std::vector<Msg>> replies;
        size_t requests;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        { "a page without rows",
            { { { 88, Page88("00000001", '0', 1, { Pad("A", 12) + "A" }) }, End() },
                { { 88, Page88("00000002", '0', 0, {}) }, End() } },
            2, { "A" } },
        { "a key that does not move",
            { { { 88, Page88("00000001", '0', 1, { Pad("A", 12) + "A" }) }, End() },
                { { 88, Page88("00000001", '0', 1, { Pad("B", 12) + "A" }) }, End() } },
            2, { "A", "B" } },
        { "a count beyond the message", { { { 88, Page88("00000001", '1', 40, { Pad("A", 12) + "A" }) }, End() } }, 1,
            { "A" } },
    };
    for (const Case& c : cases) {
        // Clears the recorded requests, so RequestKeys counts only the current case's requests.
        router.ClearRecord();
        for (const auto& packet : c.replies)
            router.Reply(packet);
        CTrAccHostList list;
        list.Request("FIRM1");
        EXPECT_EQ(RequestKeys(router, 88).size(), c.requests) << c.name;
        EXPECT_EQ(Codes(list), c.codes) << c.name;
    }
}

TEST_F(HostAccounts, DepositoryRowsAreClampedToTheMessage)
{
    // The six-digit count says 9, but only two 13-byte rows follow; the list keeps just those two.
    // The request key is the user field alone.
    router.Reply({ { 89, "000009" + Pad("DEPO1", 12) + "A" + Pad("DEPO2", 12) + "S" }, End() });
    CDepoAccountList list;
    EXPECT_EQ(list.Request(), 1);
    EXPECT_EQ(RequestKeys(router, 89), std::vector<std::string> { kUser });
    ASSERT_EQ(list.Rows().size(), 2u);
    EXPECT_EQ(list.Rows()[1], (KvHostAccount { "DEPO2", 'S' }));
}

// A list window in front with one row.
struct FrontRow : KvActiveRow {
    FrontRow(uint32_t table, int record)
        : table(table)
        , record(record)
    {
    }
    uint32_t TableId() const override { return table; }
    int RecordIndex() const override { return record; }
    int CurrentColumn() const override { return 0; }
    uint32_t table;
    int record;
};

class AccountInfo : public SecurityFixture {
protected:
    // Feeds one order, one trade and one negotiated deal, each with its own account. The trade's
    // buy account is blank and the key test expects its sell account, SACC. The destructor frees
    // the three tables again, so later tests do not see these rows.
    AccountInfo()
    {
        OrderSpec o;
        o.account = "OACC";
        o.code = "0BRD1ORDERSEC0001";
        Feed(OrderTable(), COrderTable::kRequest, OrderRecord(o));
        TradeSpec t;
        t.buyAccount = "";
        t.sellAccount = "SACC";
        t.code = "0BRD1TRADESEC0001";
        Feed(TradeTable(), CTradeTable::kRequest, TradeRecord(t));
        DealSpec d;
        d.account = "DACC";
        d.code = "0BRD1DEALSEC00001";
        Feed(NegDealTable(), CNegDealTable::kRequest, DealRecord(d));
    }
    ~AccountInfo() override
    {
        OrderTable().Free();
        TradeTable().Free();
        NegDealTable().Free();
    }
};

// A 58-byte key: 12 user, 10 zeros, 12 account, 12 blank, 12 security. The security field holds
// the code after its first five characters, e.g. "0BRD1ORDERSEC0001" gives "ORDERSEC0001". A
// securities window and a null row both give no account, so the key is blank after the zeros.
TEST_F(AccountInfo, KeyPerWindowKind)
{
    struct Case {
        uint32_t table;
        std::string key;
    };
    const std::string zeros(10, '0'), blank(12, ' ');
    const Case cases[] = {
        { kListOrders, kUser + zeros + Pad("OACC", 12) + blank + "ORDERSEC0001" },
        { kListTrades, kUser + zeros + Pad("SACC", 12) + blank + "TRADESEC0001" },
        { kListNegDeals, kUser + zeros + Pad("DACC", 12) + blank + "DEALSEC00001" },
        { kListSecurities, kUser + zeros + blank + blank + blank },
    };
    for (const Case& c : cases) {
        FrontRow row(c.table, 0);
        const std::string key = AccountInfoKey("TRADER01", AccountSubjectOf(&row));
        EXPECT_EQ(key, c.key) << c.table;
        EXPECT_EQ(key.size(), 58u);
    }
    EXPECT_EQ(AccountSubjectOf(nullptr), KvAccountSubject {});
}

TEST_F(AccountInfo, ReplyFillsThePosition)
{
    // 0:10 unused, 10:12 account, 22:12, 34:12 depository, 46:12, then 11, 11, 10, 10 digits.
    const std::string reply = std::string(10, ' ') + Pad("OACC", 12) + std::string(12, ' ') + Pad("DEP9", 12)
        + std::string(12, ' ') + "00000150000" + "-0000002500" + "0000000300" + "0000000040";
    // The full reply is 58 + 11 + 11 + 10 + 10 = 100 bytes; the signed field "-0000002500" reads
    // as -2500.
    router.Reply({ { 47, reply }, End() });
    CAccountInfo info;
    FrontRow row(kListOrders, 0);
    ASSERT_EQ(info.Request(AccountSubjectOf(&row)), 1);
    const KvAccountPosition& p = info.Position();
    EXPECT_EQ(p.account, "OACC");
    EXPECT_EQ(p.depository, "DEP9");
    EXPECT_DOUBLE_EQ(p.open, 150000.0);
    EXPECT_DOUBLE_EQ(p.current, -2500.0);
    EXPECT_DOUBLE_EQ(p.plannedBuy, 300.0);
    EXPECT_DOUBLE_EQ(p.plannedSell, 40.0);

    // 80 bytes end after the second number, which leaves out the two planned amounts. Request
    // still returns 1, but no field is filled, not even the account.
    router.Reply({ { 47, reply.substr(0, 80) }, End() });
    ASSERT_EQ(info.Request(AccountSubjectOf(&row)), 1);
    EXPECT_EQ(info.Position().account, "") << "a short reply leaves the cleared values";
}

// The groups: members of FIRM1's group GRP1 and what Apply sends.
class Groups : public SecurityFixture {
protected:
    // Starts from an empty trader table with three FIRM1 traders and one FIRM2 trader, so the
    // offered users can be checked against the firm.
    Groups()
    {
        TraderTable().Free();
        for (const char* user : { "TRADER01", "TRADER02", "TRADER03" })
            Feed(TraderTable(), 18, "00000001" + Pad(user, 12) + Pad("Name", 30) + Pad("FIRM1", 12) + std::string(96, ' '));
        Feed(TraderTable(), 18, "00000001" + Pad("OTHER1", 12) + Pad("Name", 30) + Pad("FIRM2", 12) + std::string(96, ' '));
    }
    ~Groups() override { TraderTable().Free(); }
    // Eight zero-padded digits, e.g. Count(1) is "00000001".
    static std::string Count(int n)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%08d", n);
        return text;
    }
    void QueueGroup()
    {
        // One FIRM1 group, GRP1 "Clients", with the byte after the firm set to '1'. The test at
        // the end puts '\0' there to make the loop ask for further pages.
        router.Reply({ { 60, "00000001" + Pad("FIRM1", 12) + "1" + Count(1) + Pad("GRP1", 12) + Pad("Clients", 30) },
            End() });
    }
    // Queues the members, TRADER01 (62) and ACC1 (61), and the firm's host accounts ACC1 to ACC3
    // (88), which LoadMembers takes in that order.
    void QueueMembers()
    {
        const std::string head = "00000001" + std::string(24, ' ');
        router.Reply({ { 62, head + "1" + Count(1) + Pad("TRADER01", 12) + "A" }, End() });
        router.Reply({ { 61, head + "1" + Count(1) + Pad("ACC1", 12) + Pad("One", 30) }, End() });
        router.Reply({ { 88, Page88("00000001", '1', 3, { Pad("ACC1", 12) + "A", Pad("ACC2", 12) + "A", Pad("ACC3", 12) + "A" }) },
            End() });
    }
};

TEST_F(Groups, DiffsGiveExactlyTheExpectedRecordsAndApplyStopsAtTheFirstRefusal)
{
    QueueGroup();
    CAccGroupsForm form("TRADER01");
    form.LoadGroups();
    EXPECT_EQ(RequestKeys(router, 60), std::vector<std::string> { kUser + "00000000FIRM1       " });
    ASSERT_EQ(form.Groups().size(), 1u);
    EXPECT_EQ(GroupLine(form.Groups()[0]), "GRP1 - Clients");
    QueueMembers();
    form.LoadMembers(0);
    EXPECT_EQ(RequestKeys(router, 62), std::vector<std::string> { kUser + "00000000FIRM1       GRP1        " });
    EXPECT_EQ(RequestKeys(router, 61), std::vector<std::string> { kUser + "00000000FIRM1       GRP1        " });
    // Offered users are the firm's traders minus the members; offered accounts are the host
    // accounts minus ACC1.
    EXPECT_EQ(form.Available(kGroupUsers), (std::vector<std::string> { "TRADER02", "TRADER03" }));
    EXPECT_EQ(form.Available(kGroupAccounts), (std::vector<std::string> { "ACC2", "ACC3" }));
    EXPECT_FALSE(form.Changed());

    // OTHER1 belongs to FIRM2 and is not among those offered, so no record is made for it.
    // Removals come before additions among the user records.
    form.Add(kGroupUsers, { "TRADER03", "OTHER1" });
    form.Remove(kGroupUsers, { "TRADER01" });
    form.Add(kGroupAccounts, { "ACC2" });
    EXPECT_TRUE(form.Changed());
    const std::string head = kUser;
    const std::vector<KvGroupTransaction> users = {
        { 168, head + "D" + "FIRM1       GRP1        " + "TRADER01    " },
        { 168, head + "A" + "FIRM1       GRP1        " + "TRADER03    " },
    };
    const std::vector<KvGroupTransaction> accounts = {
        { 167, head + "A" + "FIRM1       GRP1        " + "00000001" + "ACC2        " },
    };
    EXPECT_EQ(form.Changes(kGroupUsers), users) << "a user of another firm is never offered";
    EXPECT_EQ(form.Changes(kGroupAccounts), accounts);

    // Shown tab "Users": the accounts go first; the second send is refused.
    std::vector<KvGroupTransaction> sent;
    // The callback returns 1 for an accepted send and 0 for a refusal. The second send is refused,
    // so Apply returns false and users[1] is never sent.
    int answers = 0;
    EXPECT_FALSE(form.Apply(kGroupUsers, [&](KvGroupTransaction& t) {
        sent.push_back(t);
        return ++answers == 2 ? 0 : 1;
    }));
    EXPECT_EQ(sent, (std::vector<KvGroupTransaction> { accounts[0], users[0] }));

    // Moved back: nothing to send, and that counts as done.
    form.Remove(kGroupUsers, { "TRADER03" });
    form.Add(kGroupUsers, { "TRADER01" });
    form.Remove(kGroupAccounts, { "ACC2" });
    sent.clear();
    // Every change is undone, so no record is left to send; Apply returns true and the callback is
    // never called.
    EXPECT_TRUE(form.Apply(kGroupAccounts, [&](KvGroupTransaction& t) {
        sent.push_back(t);
        return 1;
    }));
    EXPECT_TRUE(sent.empty());
    // The group delete uses the 67-byte group record layout with 'D'.
    EXPECT_EQ(form.DeleteRecord(), head + "D" + "FIRM1       GRP1        " + std::string(30, ' '));
}

TEST_F(Groups, EveryPageIsKeptAndAPageWithoutRowsEndsTheLoop)
{
    QueueGroup();
    CAccGroupsForm form("TRADER01");
    form.LoadGroups();
    // '\0' in the byte after the 24 spaces, instead of '1', lets the loop ask for another page.
    // Each next key carries the first eight characters of the previous reply.
    const std::string more = std::string(24, ' ') + '\0';
    router.Reply({ { 62, "00000002" + more + Count(1) + Pad("TRADER01", 12) + "A" }, End() });
    router.Reply({ { 62, "00000003" + more + Count(1) + Pad("TRADER02", 12) + "A" }, End() });
    router.Reply({ { 62, "00000004" + more + Count(0) }, End() });
    router.Reply({ { 61, "00000001" + std::string(24, ' ') + "1" + Count(0) }, End() });
    router.Reply({ { 88, Page88("00000001", '1', 0, {}) }, End() });
    // The third users reply has count 0 and ends the loop after three requests. Its last key
    // carries 00000003 from the second reply, and the rows of both earlier pages are kept.
    form.LoadMembers(0);
    EXPECT_EQ(form.Current(kGroupUsers), (std::vector<std::string> { "TRADER01", "TRADER02" }));
    const std::vector<std::string> keys = RequestKeys(router, 62);
    ASSERT_EQ(keys.size(), 3u) << "no fourth request after the empty page";
    EXPECT_EQ(keys[2], kUser + "00000003FIRM1       GRP1        ");
}

} // namespace
