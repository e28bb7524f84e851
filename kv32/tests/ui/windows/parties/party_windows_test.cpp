// The users, firms, control events and replies windows offscreen in the
// application over the scripted router: which users the rights show, which
// commands the current row's state allows, the records the commands send and
// the lines they leave in the replies window.
#include "ui/windows/list_fixture.h"

#include <cstdio>

#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/ui/dialogs/alerts/alert_openers.h"
#include "kv32/ui/dialogs/market/permission_dlg.h"
#include "kv32/ui/dialogs/market/price_control_event_dlg.h"
#include "kv32/ui/dialogs/supervision/suspend_dlg.h"
#include "kv32/ui/dialogs/supervision/tr_acc_list_dlg.h"
#include "kv32/ui/dialogs/supervision/supervisor_dlgs.h"
#include "kv32/logic/lists/alert_defs_list.h"
#include "kv32/logic/lists/cash_positions_list.h"
#include "kv32/logic/lists/control_events_list.h"
#include "kv32/logic/lists/firms_list.h"
#include "kv32/logic/lists/position_lists.h"
#include "kv32/logic/lists/users_list.h"
#include "kv32/logic/res/party_window_strings.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/host/session.h"
#include "kv32/ui/windows/cash_positions_view.h"
#include "kv32/ui/windows/control_events_view.h"
#include "kv32/ui/windows/firms_view.h"
#include "kv32/ui/windows/users_view.h"
#include "kv32/ui/windows/view_openers.h"
#include "kvcore/frame/main_frame_core.h"

#include <QMdiArea>

namespace kv32test {
namespace {

// Fixture for the users, firms, control events and replies windows. On top of the list fixture it
// grants the rights the commands check. It also has helpers that fill the trader, participant,
// trade event and rights tables row by row, and one that reads back the replies table.
class PartyWindows : public ListWindows {
protected:
    void SetUp() override
    {
        ListWindows::SetUp();
        // Type 142 is the type the user, firm and event commands are later read back from with
        // Sent(142). It is granted once per listed code, so each command in these tests finds its
        // permission.
        for (int code : { 25, 26, 29, 30, 31, 33, 35, 7, 27, 28, 54, 12, 13 })
            Grant(142, code);
        // Type 147 is what the approve-on command is sent on later in the suspend test; the other
        // types are granted with code 0 the same way.
        for (int type : { 147, 148, 39, 45 })
            Grant(type, 0);
        // The display type is reset here and again in TearDown, so the 'P' the suspend test sets
        // does not carry into the next test.
        KvDisplayType() = ' ';
        Colours();
    }
    // Runs before the base TearDown so the shared display type is back to ' ' before the list
    // fixture cleans up.
    void TearDown() override
    {
        KvDisplayType() = ' ';
        ListWindows::TearDown();
    }
    // Suspended rows in the colour the tables give them when loaded.
    static void Colours()
    {
        // The trader table names its one colour with a string id, while the participant table
        // below gets name id 0 for the same colour.
        TraderTable().m_aColors = { 0x8080FF };
        TraderTable().m_aColorNames = { IDS_SUSPENDED_TRADER };
        ParticipantTable().m_aColors = { 0x8080FF };
        ParticipantTable().m_aColorNames = { 0 };
    }
    // Adds one trader row. By default the user is active and not an approver. Status and the yes
    // text come from the table strings, so they follow the current language.
    static void User(const char* code, const char* firm, bool active = true, bool approve = false)
    {
        TraderRec rec;
        // The index is the row count before the add, so users are numbered 0, 1, 2… in the order
        // they are added. The users window tests rely on this when they expect row 1 to reach a
        // dialog as 1.
        rec.nIndex = TraderTable().GetCount();
        std::snprintf(rec.szCode, sizeof rec.szCode, "%s", code);
        std::snprintf(rec.szName, sizeof rec.szName, "Name of %s", code);
        std::snprintf(rec.szFirm, sizeof rec.szFirm, "%s", firm);
        std::snprintf(rec.szRole, sizeof rec.szRole, "TRADER");
        std::snprintf(rec.szStatus, sizeof rec.szStatus, "%s",
            Kv32TableString(active ? IDS_STATE_ACTIVE : IDS_STATE_SUSPENDED).c_str());
        std::snprintf(rec.szApprove, sizeof rec.szApprove, "%s", approve ? Kv32TableString(IDS_YES).c_str() : "");
        std::snprintf(rec.szActive, sizeof rec.szActive, "%s", Kv32TableString(IDS_YES).c_str());
        // Every statistic is distinct per user. For example, the user with index 1 gets 1001,
        // 2001, 3001… in its statistics.
        for (int i = 0; i < kPartyStatistics; ++i)
            rec.aStats[i] = CDouble(1000.0 * (i + 1) + rec.nIndex, 0);
        // An active row carries -1 and a suspended one 0, matching the status text written above.
        rec.nActive = active ? -1 : 0;
        TraderTable().AddRec(rec);
    }
    // Adds one participant row. The type string decides broker or issuer for the firm commands,
    // and the status decides suspend or unsuspend.
    static void Firm(const char* code, const char* name, const char* type, bool active = true)
    {
        ParticipantRec rec;
        std::snprintf(rec.szCode, sizeof rec.szCode, "%s", code);
        std::snprintf(rec.szName, sizeof rec.szName, "%s", name);
        std::snprintf(rec.szType, sizeof rec.szType, "%s", type);
        std::snprintf(rec.szStatus, sizeof rec.szStatus, "%s",
            Kv32TableString(active ? IDS_STATE_ACTIVE : IDS_STATE_SUSPENDED).c_str());
        rec.nActiveCount = 3;
        for (int i = 0; i < kPartyStatistics; ++i)
            rec.aStats[i] = CDouble(25000.0 * (i + 1) + ParticipantTable().GetCount(), 0);
        rec.nActive = active ? -1 : 0;
        ParticipantTable().AddRec(rec);
    }
    // Adds one control event with the event and kind texts the event table derives from the two
    // letters. The subject goes in the object name column.
    static void Event(int id, char type, char kind, const char* subject)
    {
        TradeEventRec rec;
        rec.nIndex = TradeEventTable().GetCount();
        rec.nEventId = id;
        rec.cEventType = type;
        // The seconds follow the id, so event 42 is at 10:15:42 and every added event gets its own
        // time.
        rec.time = CDateTime(2026, 3, 2, 10, 15, id % 60);
        std::snprintf(rec.szEventText, sizeof rec.szEventText, "%s", CTradeEventTable::EventText(type).c_str());
        std::snprintf(rec.szText12, sizeof rec.szText12, "SUP1");
        std::snprintf(rec.szObjectName, sizeof rec.szObjectName, "%s", subject);
        std::snprintf(rec.szKind, sizeof rec.szKind, "%s", CTradeEventTable::KindText(kind).c_str());
        // Only a 'G' event gets a reference price and only an 'H' event gets lower and upper
        // limits. The other event rows leave these fields as the record default.
        if (type == 'G')
            rec.dRefPrice = CDouble(123.45, 2);
        if (type == 'H') {
            rec.dLowerLimit = CDouble(110.0, 3);
            rec.dUpperLimit = CDouble(130.0, 3);
        }
        TradeEventTable().AddRec(rec);
    }
    // Appends a rights record with right 18 and the given value. Without a call there is simply no
    // such record, which the users window treats as its own case.
    static void Rights18(int value)
    {
        RightRec rec { RightTable().GetCount(), 18, 0, value };
        RightTable().AddRec(rec);
    }
    // The logged-on TRADER01 and MATE of firm F1, STRANGER of F2, and the
    // users' rights value (negative: no rights record).
    void FreshUsersWithRights(int rights18)
    {
        // Starts each case from empty tables. The colours are set again after freeing, as SetUp
        // set them for the first tables.
        FreeTables();
        Colours();
        // MATE is added before the logged-on TRADER01, so the table order does not put the current
        // user first. Callers sort before comparing.
        User("MATE", "F1");
        User("TRADER01", "F1");
        User("STRANGER", "F2");
        // A negative argument leaves the rights table without a record 18, the "-1" rows of the
        // cases tables.
        if (rights18 >= 0)
            Rights18(rights18);
    }
    // The identifiers of the replies table in table order, one per reply line. This is what the
    // suspend commands are checked against.
    std::vector<std::string> Replies() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < RepliesTable().GetCount(); ++i)
            lines.emplace_back(RepliesTable().GetRec(i)->szIdentifier);
        return lines;
    }
};

// The records as the host reads them, written out by hand.
TEST_F(PartyWindows, RecordsOfTheUserFirmAndEventCommands)
{
    // Every command record starts with the logged-on user padded to 12 characters.
    const std::string P = "TRADER01    ";
    // A user or firm command is the prefix, one operation byte, the code padded to 12, and the two
    // flag characters as given.
    EXPECT_EQ(BuildUserOperatorText(kOprUserLogoff, "BOB", 'Y', 'N'), P + "\x23" "BOB         YN");
    EXPECT_EQ(BuildUserOperatorText(kOprUserSuspend, "BOB", 'Y', 'P'), P + "\x1D" "BOB         YP");
    EXPECT_EQ(BuildUserOperatorText(kOprUserUnsuspend, "BOB", 'N', ' '), P + "\x1E" "BOB         N ");
    // Approve carries no operation byte or flags, only the prefix and the padded code.
    EXPECT_EQ(BuildApproveText("BOB"), P + "BOB         ");
    EXPECT_EQ(BuildFirmOperatorText(kOprFirmSuspend, "FIRMA", 'Y', 'S'), P + "\x19" "FIRMA       YS");
    // An event delete is the prefix, one operation byte and the id in four digits, so 42 becomes
    // 0042.
    EXPECT_EQ(BuildEventDeleteText(42), P + "\x08" "0042");
    for (const std::string& text : { BuildUserOperatorText(kOprUserLogoff, "BOB", 'Y', 'N'), BuildApproveText("BOB"),
             BuildEventDeleteText(42) })
        EXPECT_EQ(text.size(), text == BuildApproveText("BOB") ? 24u : text.size() == 17 ? 17u : 27u);
    // A code or id too long for its field sends nothing rather than a cut one.
    EXPECT_EQ(BuildUserOperatorText(kOprUserLogoff, "THIRTEENCHARS", 'Y', 'N'), "");
    // 10000 needs five digits and -1 has no four-digit form, so both give an empty record.
    EXPECT_EQ(BuildEventDeleteText(10000), "");
    EXPECT_EQ(BuildEventDeleteText(-1), "");
}

TEST_F(PartyWindows, UsersTheRightsShow)
{
    // TRADER01 is the logged-on user.
    const struct {
        // Read with the shown lists: no record, 0, 8 and 8|2 show every user. 4 shows the users of
        // the logged-on user's firm F1. 2 and 6 show only the logged-on user.
        int rights; // -1: no rights record
        std::vector<std::string> shown;
    } cases[] = {
        { -1, { "TRADER01", "MATE", "STRANGER" } },
        { 0, { "TRADER01", "MATE", "STRANGER" } },
        { 2, { "TRADER01" } },
        { 4, { "TRADER01", "MATE" } },
        { 6, { "TRADER01" } },
        { 8, { "TRADER01", "MATE", "STRANGER" } },
        { 8 | 2, { "TRADER01", "MATE", "STRANGER" } },
    };
    for (const auto& c : cases) {
        FreshUsersWithRights(c.rights);
        // Table 16 is the users window; its title string is also string 16, as the suspend test
        // checks.
        auto* view = Open<CTradersView>(16);
        ASSERT_NE(view, nullptr);
        std::vector<std::string> shown;
        const auto* doc = static_cast<CTradersDoc*>(view->GetListDoc());
        for (int row = 0; row < doc->GetRowCount(); ++row)
            shown.emplace_back(doc->GetRowRecord(row)->szCode);
        // Both lists are sorted, so only which users are shown matters, not their row order.
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> expected = c.shown;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << "rights " << c.rights;
        // Closing every window makes the next case build a new users document from its fresh
        // tables instead of finding this one.
        app->CloseAllDocuments();
    }
}

TEST_F(PartyWindows, CommandsTheCurrentRowAllows)
{
    const std::string yes = Kv32TableString(IDS_YES);
    // Only the status and approve fields are set. The command checks in this test look at nothing
    // else of the row.
    TraderRec active, suspended, approving;
    std::snprintf(active.szStatus, sizeof active.szStatus, "%s", Kv32TableString(IDS_STATE_ACTIVE).c_str());
    std::snprintf(suspended.szStatus, sizeof suspended.szStatus, "%s", Kv32TableString(IDS_STATE_SUSPENDED).c_str());
    approving = active;
    std::snprintf(approving.szApprove, sizeof approving.szApprove, "%s", yes.c_str());
    const struct {
        unsigned id;
        bool onActive, onSuspended, onApproving, onNone;
    } users[] = {
        { ID_USER_SUSPEND, true, false, true, false },
        { ID_USER_UNSUSPEND, false, true, false, false },
        { ID_USER_APPROVE_ON, true, true, false, false },
        { ID_USER_APPROVE_OFF, false, false, true, false },
        { ID_USER_LOGOFF, true, true, true, false },
        { ID_USER_PASSWORD, true, true, true, false },
        { ID_USER_ORDERS, true, true, true, true },
        { ID_USER_ALERTS_VIEW, true, true, true, true },
    };
    for (const auto& c : users) {
        EXPECT_EQ(UserCommandAllowed(c.id, &active), c.onActive) << c.id;
        EXPECT_EQ(UserCommandAllowed(c.id, &suspended), c.onSuspended) << c.id;
        EXPECT_EQ(UserCommandAllowed(c.id, &approving), c.onApproving) << c.id;
        // With no current row only the orders and alerts view commands stay on. Every command that
        // acts on one user needs a row.
        EXPECT_EQ(UserCommandAllowed(c.id, nullptr), c.onNone) << c.id;
    }

    // Firm commands depend on the type and the status. Issuer commands need the type ISSR, and
    // suspend and unsuspend follow the status.
    ParticipantRec broker, issuer, suspendedIssuer;
    std::snprintf(broker.szType, sizeof broker.szType, "BROK");
    std::snprintf(broker.szStatus, sizeof broker.szStatus, "%s", Kv32TableString(IDS_STATE_ACTIVE).c_str());
    issuer = broker;
    std::snprintf(issuer.szType, sizeof issuer.szType, "ISSR");
    suspendedIssuer = issuer;
    std::snprintf(suspendedIssuer.szStatus, sizeof suspendedIssuer.szStatus, "%s",
        Kv32TableString(IDS_STATE_SUSPENDED).c_str());
    const struct {
        unsigned id;
        bool onBroker, onIssuer, onSuspendedIssuer, onNone;
    } firms[] = {
        { ID_FIRM_SUSPEND, true, true, false, false },
        { ID_FIRM_UNSUSPEND, false, false, true, false },
        { ID_ISSUER_SUSPEND, false, true, false, false },
        { ID_ISSUER_UNSUSPEND, false, false, true, false },
        { ID_FIRM_LOGON_VERIFY, true, true, true, false },
        { ID_FIRM_ALERTS_VIEW, true, true, true, true },
    };
    for (const auto& c : firms) {
        EXPECT_EQ(FirmCommandAllowed(c.id, &broker), c.onBroker) << c.id;
        EXPECT_EQ(FirmCommandAllowed(c.id, &issuer), c.onIssuer) << c.id;
        EXPECT_EQ(FirmCommandAllowed(c.id, &suspendedIssuer), c.onSuspendedIssuer) << c.id;
        // As for users, only alerts view works without a current firm.
        EXPECT_EQ(FirmCommandAllowed(c.id, nullptr), c.onNone) << c.id;
    }
    // A suspended broker still has no issuer commands.
    ParticipantRec suspendedBroker = broker;
    std::snprintf(suspendedBroker.szStatus, sizeof suspendedBroker.szStatus, "%s",
        Kv32TableString(IDS_STATE_SUSPENDED).c_str());
    // The issuer unsuspend check looks at the type as well as the status, so a suspended broker
    // gets false.
    EXPECT_FALSE(FirmCommandAllowed(ID_ISSUER_UNSUSPEND, &suspendedBroker));

    const struct {
        char type, kind;
        bool view, remove;
    } events[] = {
        { 'A', 'P', true, true },
        { 'A', 'p', true, true }, // the same kind text
        { 'B', 'S', true, false },
        { 'C', 'F', true, false },
        { 'G', 'P', true, true }, // enabled, but deletes nothing (below)
    };
    // Only the event type and kind text are set. Delete is on for types 'A' and 'G' with kind P,
    // and off for 'B' and 'C'.
    for (const auto& c : events) {
        TradeEventRec e;
        e.cEventType = c.type;
        std::snprintf(e.szKind, sizeof e.szKind, "%s", CTradeEventTable::KindText(c.kind).c_str());
        EXPECT_EQ(EventCommandAllowed(ID_EVENT_VIEW, &e), c.view) << c.type << c.kind;
        EXPECT_EQ(EventCommandAllowed(ID_EVENT_DELETE, &e), c.remove) << c.type << c.kind;
    }
    // View also needs a current event row.
    EXPECT_FALSE(EventCommandAllowed(ID_EVENT_VIEW, nullptr));
}

TEST_F(PartyWindows, SuspendingThreeUsersFillsTheRepliesOneLogoffDoesNot)
{
    User("ALICE", "F1");
    User("BOB", "F1");
    User("CAROL", "F2");
    User("DAVE", "F2", false);
    // With display type 'P' the suspend records sent below end in P. The firms test, run with ' ',
    // ends its records in a space.
    KvDisplayType() = 'P';
    auto* view = Open<CTradersView>(16);
    ASSERT_NE(view, nullptr);
    // The users title carries the row count, here the four added users.
    EXPECT_EQ(view->GetListDoc()->title(), Kv32ShellString(16) + " - 4");

    int asked = 0;
    // Every send is answered with one type 193 message. Its text counts the answers, so "done 2"
    // marks the third answer.
    router->AnswerWith([&](const std::vector<Msg>&) {
        return std::vector<Msg> { { 193, WithZero("done " + std::to_string(asked++)) } };
    });
    // Rows are selected as 2, 0, 1, yet the records go out as ALICE, BOB, CAROL, that is in row
    // order.
    Select(*view, { 2, 0, 1 });
    // All three selected users are active, so suspend is on and unsuspend is off.
    EXPECT_TRUE(Enabled(*view, ID_USER_SUSPEND));
    EXPECT_FALSE(Enabled(*view, ID_USER_UNSUSPEND));
    view->routeCommand(ID_USER_SUSPEND);
    const std::string P = "TRADER01    \x1D";
    EXPECT_EQ(Sent(142), (std::vector<std::string> { P + "ALICE       YP", P + "BOB         YP", P + "CAROL       YP" }));
    EXPECT_EQ(Replies(), (std::vector<std::string> { "ALICE", "BOB", "CAROL" }));
    // The third reply line holds "done 2", so each record got its own answer and the lines keep
    // the order of sending.
    EXPECT_STREQ(RepliesTable().GetRec(2)->szMessage, "done 2");
    // The replies window shows the table's lines.
    CTDoc* replies = app->OpenTable(CRepliesTable::kTableId, false, true, nullptr);
    ASSERT_NE(replies, nullptr);
    EXPECT_EQ(replies->GetRowCount(), 3);
    // Unlike the users window, the replies title has no row count.
    EXPECT_EQ(replies->title(), Kv32ShellString(29));

    // One user logged off: one record, the replies stay.
    router->ClearRecord();
    // Row 3 is DAVE, added suspended, which turns suspend off and unsuspend on.
    Select(*view, { 3 });
    EXPECT_FALSE(Enabled(*view, ID_USER_SUSPEND));
    EXPECT_TRUE(Enabled(*view, ID_USER_UNSUSPEND));
    view->routeCommand(ID_USER_LOGOFF);
    // The logoff record carries YN whatever the display type, unlike the suspend records above.
    EXPECT_EQ(Sent(142), (std::vector<std::string> { "TRADER01    \x23" "DAVE        YN" }));
    // A command on a single user adds no reply line, so the three lines of the suspend stay.
    EXPECT_EQ(Replies().size(), 3u);

    // Approve on goes out as its own transaction.
    router->ClearRecord();
    Select(*view, { 0 });
    view->routeCommand(ID_USER_APPROVE_ON);
    // Approve on goes out as type 147 with the short record of BuildApproveText, not through the
    // operator record of type 142.
    EXPECT_EQ(Sent(147), (std::vector<std::string> { "TRADER01    ALICE       " }));

    // An emptied replies table leaves an empty window.
    RepliesTable().Free();
    // The window only sees the freed table after the update is broadcast for the replies table.
    app->UpdateAllDocuments(CRepliesTable::kTableId, 0, nullptr);
    EXPECT_EQ(replies->GetRowCount(), 0);
}

TEST_F(PartyWindows, UsersWindowOpensTheDialogsAndWindowsOfItsUsers)
{
    User("ALICE", "F1");
    User("BOB", "F1");
    User("CAROL", "F2");
    auto* view = Open<CTradersView>(16);
    ASSERT_NE(view, nullptr);
    // Row 1 is BOB, trader table index 1, which the installed dialogs below expect to be given.
    Select(*view, { 1 });
    EXPECT_TRUE(Opens<CUserPassDlg>(*view, ID_USER_PASSWORD));
    EXPECT_TRUE(Opens<CNetAddressDlg>(*view, ID_USER_NET_ADDRESS));
    EXPECT_TRUE(Opens<CLogonVerDlg>(*view, ID_USER_LOGON_VERIFY));
    EXPECT_TRUE(Opens<CAccessDlg>(*view, ID_PERMISSION_ACCESS));
    EXPECT_TRUE(Opens<CDefaultRoleDlg>(*view, ID_PERMISSION_ROLE));
    // Set Access Group... starts on the role of the user in the current row.
    std::string accessRole = "none";
    // The hook reads the role field of the modal dialog and cancels it, so the command returns
    // without sending anything.
    fw::Dialog::setModalHook([&](fw::Dialog& d) {
        accessRole = d.itemText(IDC_ROLE);
        d.endDialog(fw::IDCANCEL);
    });
    view->routeCommand(ID_PERMISSION_ACCESS);
    // The hook is cleared before other commands here open their own dialogs.
    fw::Dialog::setModalHook({});
    // The role comes from the user's szRole, which User always fills with TRADER.
    EXPECT_EQ(accessRole, "TRADER");

    // The dialogs installed by other parts of the program get the user's row
    // of the trader table; without one installed the command is off.
    for (unsigned id : { ID_PERMISSION_SET, ID_PERMISSION_DELETE, ID_USER_ALERT_DEFS, ID_USER_CASH_POSITIONS }) {
        // Starts at -2 so a dialog that is never called, or is handed -1, shows up as a failure.
        int given = -2;
        KvSetCommandDialog(id, [&](int row) {
            given = row;
            return static_cast<int>(fw::IDCANCEL);
        });
        EXPECT_TRUE(Enabled(*view, id)) << id;
        view->routeCommand(id);
        EXPECT_EQ(given, 1) << id;
        // Clearing the opener turns the command off, so availability follows whether one is
        // installed, not the row.
        KvSetCommandDialog(id, nullptr);
        EXPECT_FALSE(Enabled(*view, id)) << id;
    }
    // Puts the program's own openers back after the loop left those commands without one.
    KvInstallPermissionDialog();
    KvInstallAlertDialogs();
    // Alerts View brings up the users alerts window.
    EXPECT_TRUE(Enabled(*view, ID_USER_ALERTS_VIEW));
    view->routeCommand(ID_USER_ALERTS_VIEW);
    // Table 27 is where the alerts command put its document. The cast checks it is the alerts
    // window and not another table document.
    ASSERT_NE(ps->GetTableDoc(27), nullptr);
    EXPECT_NE(dynamic_cast<CTAlertsDoc*>(ps->GetTableDoc(27)), nullptr);

    // Two selected users: the orders window lists only theirs.
    OrderSpec mine;
    mine.number = 1;
    mine.user = "ALICE";
    Order(mine);
    OrderSpec theirs;
    theirs.number = 2;
    theirs.user = "CAROL";
    Order(theirs);
    OrderSpec other;
    other.number = 3;
    other.user = "BOB";
    Order(other);
    // Rows 2 and 0 are CAROL and ALICE, so two of the three orders are listed and BOB's is not.
    Select(*view, { 2, 0 });
    view->routeCommand(ID_USER_ORDERS);
    ASSERT_EQ(app->GetDocTemplate(8)->documents().size(), 1u);
    auto* orders = dynamic_cast<CTableIndexDoc*>(app->GetDocTemplate(8)->documents().front().get());
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(orders->GetRowCount(), 2);
}

// The main frame's View openers: each cash positions command opens the window
// of its kind with no codes, and the users window keeps to the own firm unless
// the rights show every user; each is offered as the permissions allow.
TEST_F(PartyWindows, ViewOpenersSetTheirWindowsCriteria)
{
    fw::CommandMap frame;
    // The openers are bound into this local command map, which is queried below for both the
    // update and the command handlers.
    KvBindViewOpeners(frame);
    const struct {
        unsigned id;
        int right; // the permission's message type; 0 for the users window
        int kind; // the cash positions kind; -1 for the users window
        int rights18; // -1 no rights record for users
        std::vector<std::string> users;
    } cases[] = {
        { ID_VIEW_CASH_FIRM, 46, CCurPosFilter::kFirms, -1, {} },
        { ID_VIEW_CASH_ACCOUNT, 86, CCurPosFilter::kTradingAccounts, -1, {} },
        { ID_VIEW_CASH_USER, 90, CCurPosFilter::kUsers, -1, {} },
        { ID_VIEW_USERS, 0, -1, -1, { "MATE", "STRANGER", "TRADER01" } },
        { ID_VIEW_USERS, 0, -1, 8, { "MATE", "STRANGER", "TRADER01" } },
        { ID_VIEW_USERS, 0, -1, 0, { "MATE", "STRANGER", "TRADER01" } },
        { ID_VIEW_USERS, 0, -1, 4, { "MATE", "TRADER01" } },
        { ID_VIEW_USERS, 0, -1, 2, { "TRADER01" } },
    };
    const auto enabled = [&frame](unsigned id) {
        fw::CmdUI ui(id);
        (*frame.findUpdate(id))(ui);
        return ui.enabled();
    };
    for (const auto& c : cases) {
        FreshUsersWithRights(c.rights18);
        // Cash commands are first expected to be off. Only after their message type is granted
        // does the check expect them on.
        if (c.right != 0) {
            EXPECT_FALSE(enabled(c.id)) << c.id << " without its right";
            Grant(c.right, 0);
        }
        ASSERT_NE(frame.findCommand(c.id), nullptr) << c.id;
        EXPECT_TRUE(enabled(c.id)) << c.id;
        (*frame.findCommand(c.id))(c.id);
        // A cash case expects the criteria equal to a default filter with only the kind set,
        // meaning no firm, user or account code.
        if (c.kind >= 0) {
            auto* doc = dynamic_cast<CCurPosDoc*>(ps->GetTableDoc(CCurPosDoc::kTableId));
            ASSERT_NE(doc, nullptr) << c.id;
            CCurPosFilter expected;
            expected.m_nKind = c.kind;
            EXPECT_EQ(doc->Criteria(), expected) << c.id;
        } else {
            // The users cases expect the same mapping as UsersTheRightsShow: everyone for no
            // record, 0 and 8, firm F1 for 4, and only TRADER01 for 2.
            auto* doc = dynamic_cast<CTradersDoc*>(ps->GetTableDoc(CTradersDoc::kTableId));
            ASSERT_NE(doc, nullptr);
            std::vector<std::string> shown;
            for (int row = 0; row < doc->GetRowCount(); ++row)
                shown.emplace_back(doc->GetRowRecord(row)->szCode);
            std::sort(shown.begin(), shown.end());
            EXPECT_EQ(shown, c.users) << "rights " << c.rights18;
        }
        // Closing lets the next case open a new window with its own criteria and rights.
        app->CloseAllDocuments();
    }
}

TEST_F(PartyWindows, CashPositionsOpenTheWindowOfTheCurrentUserOrFirm)
{
    User("ALICE", "FIRMA");
    User("BOB", "FIRMB");
    Firm("FIRMA", "Alpha Brokers", "BROK");
    Firm("FIRMB", "Beta Securities", "BROK");
    // Only the firms' cash right is granted. The user's cash command here goes through the openers
    // installed next.
    Grant(46, 0); // firms' cash positions
    KvInstallCashPositionsOpeners();
    // Gives no value when no cash positions document is open, so a command that opened nothing
    // fails the comparison.
    const auto cashCriteria = [] {
        auto* doc = dynamic_cast<CCurPosDoc*>(ps->GetTableDoc(CCurPosDoc::kTableId));
        return doc == nullptr ? std::optional<CCurPosFilter>() : std::optional<CCurPosFilter>(doc->Criteria());
    };
    // Also requires an empty account, which none of these commands fill.
    const auto same = [](const std::optional<CCurPosFilter>& got, int kind, const char* firm, const char* user) {
        return got && got->m_nKind == kind && got->m_strFirm == firm && got->m_strUser == user
            && got->m_strAccount.empty();
    };

    auto* users = Open<CTradersView>(16);
    ASSERT_NE(users, nullptr);
    // Row 1 is BOB of FIRMB, so the user's window is filtered on both his firm and his code.
    Select(*users, { 1 });
    EXPECT_TRUE(Enabled(*users, ID_USER_CASH_POSITIONS));
    users->routeCommand(ID_USER_CASH_POSITIONS);
    EXPECT_TRUE(same(cashCriteria(), CCurPosFilter::kUsers, "FIRMB", "BOB"));

    auto* firms = Open<CFirmsView>(17);
    ASSERT_NE(firms, nullptr);
    // The firms window opens with no current row, and the command needs one.
    EXPECT_FALSE(Enabled(*firms, ID_FIRM_CASH_POSITIONS)) << "no current firm";
    Select(*firms, { 0 });
    EXPECT_TRUE(Enabled(*firms, ID_FIRM_CASH_POSITIONS));
    firms->routeCommand(ID_FIRM_CASH_POSITIONS);
    EXPECT_TRUE(same(cashCriteria(), CCurPosFilter::kFirms, "FIRMA", ""));
    // Two documents: the one opened for BOB's user and this one for FIRMA.
    EXPECT_EQ(app->GetDocTemplate(CCurPosDoc::kTableId)->documents().size(), 2u);
    // The same firm again brings its window to the front.
    firms->routeCommand(ID_FIRM_CASH_POSITIONS);
    // A second request for the same firm finds the existing window instead of adding a third.
    EXPECT_EQ(app->GetDocTemplate(CCurPosDoc::kTableId)->documents().size(), 2u);
    // Removes the openers this test installed so later tests start without them.
    KvSetCommandDialog(ID_USER_CASH_POSITIONS, nullptr);
    KvSetCommandDialog(ID_FIRM_CASH_POSITIONS, nullptr);
}

TEST_F(PartyWindows, SuspendingTwoFirmsNamesThemInTheReplies)
{
    Firm("FIRMA", "Alpha Brokers", "BROK");
    Firm("FIRMB", "Beta Securities", "BROK");
    Firm("ISSR1", "Gamma Issuer", "ISSR");
    auto* view = Open<CFirmsView>(17);
    ASSERT_NE(view, nullptr);
    // The firms title, unlike the users title, carries no count.
    EXPECT_EQ(view->GetListDoc()->title(), Kv32ShellString(17)) << "no count in the title";
    router->AnswerWith([](const std::vector<Msg>&) { return std::vector<Msg> { { 193, WithZero("done") } }; });
    Select(*view, { 0, 1 });
    // Both selected rows are brokers, so the issuer commands stay off.
    EXPECT_FALSE(Enabled(*view, ID_ISSUER_SUSPEND));
    view->routeCommand(ID_FIRM_SUSPEND);
    const std::string P = "TRADER01    \x19";
    EXPECT_EQ(Sent(142), (std::vector<std::string> { P + "FIRMA       Y ", P + "FIRMB       Y " }));
    // Firm reply lines show the firm's name, where user reply lines show the code.
    EXPECT_EQ(Replies(), (std::vector<std::string> { "Alpha Brokers", "Beta Securities" }));

    // The issuer's suspension opens its dialog.
    Select(*view, { 2 });
    EXPECT_TRUE(Enabled(*view, ID_ISSUER_SUSPEND));
    // For an issuer the suspend command opens a dialog rather than sending a record at once.
    EXPECT_TRUE(Opens<CSuspendDlg>(*view, ID_ISSUER_SUSPEND));
    EXPECT_TRUE(Opens<CLogonVerDlg>(*view, ID_FIRM_LOGON_VERIFY));
    EXPECT_TRUE(Opens<CTrAccListDlg>(*view, ID_FIRM_TRADING_ACCOUNTS));
    EXPECT_FALSE(Enabled(*view, ID_PERMISSION_SET));

    // Every type switch off: an empty window whose title tells the filter.
    auto& filter = dynamic_cast<CCriteriaOf<CFirmsFilter, ParticipantRec>&>(view->GetListDoc()->Filter()).Get();
    // With filtering on and all four types off, no firm passes, so the window is empty after the
    // update.
    filter.m_bNoFiltering = 0;
    filter.m_bShowBrokers = filter.m_bShowExchanges = filter.m_bShowInstitutions = filter.m_bShowIssuers = 0;
    view->GetListDoc()->UpdateDocument(0, nullptr);
    EXPECT_EQ(view->GetListDoc()->GetRowCount(), 0);
    std::string described = Kv32ShellString(17);
    // The description is appended to the bare title string, which is why it must differ from
    // string 17 alone.
    filter.GetDescription(described);
    EXPECT_EQ(view->GetListDoc()->title(), described);
    EXPECT_NE(described, Kv32ShellString(17));
}

TEST_F(PartyWindows, SecurityHoldingsOfTheCurrentFirm)
{
    Firm("FIRMA", "Alpha Brokers", "BROK");
    auto* view = Open<CFirmsView>(17);
    ASSERT_NE(view, nullptr);
    Select(*view, { 0 });
    ASSERT_TRUE(Enabled(*view, ID_FIRM_SECURITY_HOLDINGS));
    // Opens the holdings window keyed by the current row's firm.
    view->routeCommand(ID_FIRM_SECURITY_HOLDINGS);
    // The firm's window is the one open: asking for it again finds it.
    std::string key = "FIRMA";
    // Asking table 14 with the key FIRMA returns the window just opened, whose Firm is FIRMA.
    auto* holdings = dynamic_cast<CCurPosSecsDoc*>(app->OpenTable(14, true, true, &key));
    ASSERT_NE(holdings, nullptr);
    EXPECT_EQ(holdings->Firm(), "FIRMA");
}

TEST_F(PartyWindows, SecurityHoldingsFollowTheActiveFirmsWindowAndShowNegativesInRed)
{
    Firm("FIRMA", "Alpha Brokers", "BROK");
    Firm("FIRMB", "Beta Securities", "BROK");
    auto* view = Open<CFirmsView>(17);
    ASSERT_NE(view, nullptr);
    Select(*view, { 0 });
    view->routeCommand(ID_FIRM_SECURITY_HOLDINGS);
    auto* holdings = dynamic_cast<CCurPosSecsDoc*>(ps->GetTableDoc(CCurPosSecsDoc::kTableId));
    ASSERT_NE(holdings, nullptr);
    // Without a key the window compares its firm with the firms window's current row.
    app->GetMainFrame()->mdiArea()->setActiveSubWindow(view->parentFrame());
    // 1 while the current row is FIRMA, the holdings' own firm; 0 after moving to FIRMB or when
    // given FIRMB as the key.
    EXPECT_EQ(holdings->CheckTable(nullptr), 1);
    Select(*view, { 1 });
    EXPECT_EQ(holdings->CheckTable(nullptr), 0);
    std::string other = "FIRMB";
    EXPECT_EQ(holdings->CheckTable(&other), 0);
    view->routeCommand(ID_FIRM_SECURITY_HOLDINGS);
    // Opening for FIRMB adds a second holdings window rather than reusing the FIRMA one.
    EXPECT_EQ(app->GetDocTemplate(CCurPosSecsDoc::kTableId)->documents().size(), 2u);

    // Open, current, planned buy and sell below zero are red; the traded figures never.
    const auto number = [](long long v) {
        char text[24];
        // The sign takes one of the sixteen places, so -1000 becomes -000000000001000 and 900
        // becomes 0000000000000900.
        std::snprintf(text, sizeof text, "%016lld", v);
        return std::string(text);
    };
    // One record: a 10-character sequence, a blank 12-character field, the instrument code, then
    // nine 16-digit figures.
    Feed(*holdings, 45,
        "0000000001" + Padded("", 12) + Padded("INSTR0000001", 12) + number(-1000) + number(900) + number(-10)
            + number(20) + number(1000) + number(0) + number(-10) + number(0) + number(1));
    holdings->OnPostReceive();
    ASSERT_EQ(holdings->GetRowCount(), 1);
    const struct {
        int method;
        int col;
        bool red;
    } cells[] = {
        { 0, 2, true }, { 0, 3, false }, { 0, 4, true }, { 0, 5, false }, { 0, 7, false }, { 1, 2, true },
        { 1, 4, true }, { 1, 3, false },
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message() << c.method << " " << c.col);
        // Method 0 is checked on the cell background and method 1 on the text colour, as the
        // expectation below picks.
        kvcore::CTGXDoc::m_iColorMethod = c.method;
        fw::CellStyle style;
        ASSERT_TRUE(holdings->GetStyleRowCol(1, c.col, style));
        EXPECT_EQ((c.method == 0 ? style.back : style.text) == kNegativeRed, c.red) << style.value;
    }
    // The colour method is static, so it is put back to 0 for the tests that follow.
    kvcore::CTGXDoc::m_iColorMethod = 0;
}

TEST_F(PartyWindows, ControlEventsDeleteOnlyAPendingSuspension)
{
    Event(42, 'A', 'P', "ALFA");
    Event(43, 'G', 'P', "ALFA");
    Event(44, 'C', 'F', "Gamma Issuer");
    router->AnswerWith([](const std::vector<Msg>&) { return std::vector<Msg> { { 193, WithZero("done") } }; });
    auto* view = Open<CSupervisorOperationsView>(28);
    ASSERT_NE(view, nullptr);
    // The events title counts its rows, here the three added events.
    EXPECT_EQ(view->GetListDoc()->title(), Kv32ShellString(28) + " - 3");

    Select(*view, { 1 });
    view->routeCommand(ID_EVENT_DELETE);
    // The 'G' row has delete on, yet nothing is sent and no box is shown.
    EXPECT_TRUE(Sent(142).empty()) << "a reference price event is not deleted";
    EXPECT_TRUE(boxes.empty());
    // Viewing a 'G' event opens the price control dialog.
    EXPECT_TRUE(Opens<CPriceControlEventDlg>(*view, ID_EVENT_VIEW));

    Select(*view, { 2 });
    // A 'C' event can be viewed, in the suspend dialog, but not deleted.
    EXPECT_FALSE(Enabled(*view, ID_EVENT_DELETE));
    EXPECT_TRUE(Opens<CSuspendDlg>(*view, ID_EVENT_VIEW));

    Select(*view, { 0 });
    ASSERT_TRUE(Enabled(*view, ID_EVENT_DELETE));
    view->routeCommand(ID_EVENT_DELETE);
    // Event 42 of type 'A', kind P, goes out as the four-digit id after the operation byte.
    EXPECT_EQ(Sent(142), (std::vector<std::string> { "TRADER01    \x08" "0042" }));
}

TEST_F(PartyWindows, PicturesInBothLanguages)
{
    // Pictures are always grabbed but saved only when this variable names a folder.
    const char* dirName = std::getenv("KV32_SHOT_DIR");
    for (const auto& [language, suffix] :
        { std::pair { fw::Language::English, "en" }, std::pair { fw::Language::Hungarian, "hu" } }) {
        fw::setLanguage(language);
        // Tables are rebuilt after each language switch so the status and yes texts, taken from
        // the table strings, are in that language.
        FreeTables();
        Colours();
        User("TRADER01", "FIRMA");
        User("BROKER02", "FIRMA", false, true);
        User("DEALER07", "FIRMB");
        Firm("FIRMA", "Alpha Brokers", "BROK");
        Firm("FIRMB", "Beta Securities", "BROK", false);
        Firm("ISSR1", "Gamma Issuer", "ISSR");
        Event(42, 'A', 'P', "ALFA");
        Event(43, 'G', 'F', "ALFA");
        Event(44, 'H', 'F', "ALFA");
        RepliesTable().AddReply("TRADER01");
        RepliesTable().SetMessage(0, "OK");
        RepliesTable().AddReply("BROKER02");
        RepliesTable().SetMessage(1, "User is already suspended");
        auto* users = Open<CTradersView>(16);
        auto* firms = Open<CFirmsView>(17);
        auto* events = Open<CSupervisorOperationsView>(28);
        CTDoc* replies = app->OpenTable(29, true, true, nullptr);
        ASSERT_TRUE(users && firms && events && replies);
        auto* repliesView = dynamic_cast<CTView*>(replies->firstView());
        ASSERT_NE(repliesView, nullptr);
        for (auto [view, name] : { std::pair<CTView*, const char*> { users, "users" }, { firms, "firms" },
                 { events, "control-events" }, { repliesView, "replies" } }) {
            // Columns are sized to their content before the frame gets a fixed size, so the
            // picture shows whole texts.
            view->OnGridSizeToContent();
            view->parentFrame()->resize(1400, 200);
            const QImage image = view->parentFrame()->grab().toImage();
            EXPECT_FALSE(image.isNull());
            if (dirName != nullptr)
                image.save(QDir(dirName).filePath(QStringLiteral("list-%1-%2.png").arg(name, suffix)));
        }
        // The first column title follows the chosen language.
        EXPECT_EQ(users->GetDocument()->GetColumnTitle(1), language == fw::Language::English ? "User" : "Felhaszn\xE1l\xF3");
        EXPECT_EQ(replies->GetRowCount(), 2);
        // Closing every window lets the next language open new ones on its own tables.
        app->CloseAllDocuments();
    }
}

} // namespace
} // namespace kv32test
