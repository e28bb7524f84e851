// The tick up or down dialog offscreen over the scripted router: its record,
// when OK may be pressed, the "All" boxes and the presets of the windows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fw/core/command.h"
#include "fw/test/fwtest.h"
#include "kv32/logic/forms/market/tick_form.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/res/market_dialogs_ids.h"
#include "kv32/logic/tables/right_table.h"
#include "kv32/ui/dialogs/market/market_commands.h"
#include "kv32/ui/dialogs/market/mm_tick_dlg.h"
#include "support/kv32_fixture.h"
#include "support/typed_keys.h"
#include "ui/dialogs/deals/deal_fixture.h"

namespace {

using namespace dealtest;
using kv32test::Msg;

// The logged-on user as the first field of every record, 8 letters padded to 12. Each expected
// record below starts with it, whatever firm and user the dialog chooses.
const std::string kUser = "TRADER01    ";

// resize pads with spaces or cuts to width, so the result is always exactly width long. For
// example, Pad("BRK1", 12) gives BRK1 followed by eight spaces, the form every text field of the
// record takes.
std::string Pad(std::string text, size_t width)
{
    text.resize(width, ' ');
    return text;
}

// Selects the entry whose text matches exactly, searching the whole list from the start (-1), the
// same way a user's pick would.
void Choose(fw::Dialog& d, uint32_t id, const std::string& text)
{
    d.userSelect(id, d.findStringExact(id, -1, text));
}

// Builds the market before each test and clears it after. deal holds the session whose user and
// firm the dialog opens on. The router from the base fixture keeps every request sent.
class TickDialog : public kv32test::Kv32Fixture {
protected:
    TickDialog() { FillMarket(); }
    ~TickDialog() override { ClearMarket(); }
    // Collects the bytes of each request of type kTickTransaction sent so far. Tests compare its
    // size before and after one dialog to isolate the single record that dialog sent.
    std::vector<std::string> Ticks() const
    {
        std::vector<std::string> sent;
        for (const Msg& m : router.Requests())
            if (m.type == kTickTransaction)
                sent.push_back(m.bytes);
        return sent;
    }
    DealSession deal;
};

// Checks the rule alone, without a dialog. OK needs a direction, a non-empty ticks text and at
// least one side. A count of 0 still passes, so the rule tests presence, not size.
TEST(TickRules, OkNeedsDirectionTicksAndASide)
{
    struct Case {
        int direction;
        const char* ticks;
        bool buy, sell;
        bool ok;
    };
    const Case cases[] = {
        { kTickNone, "3", true, true, false },
        { kTickUp, "", true, true, false },
        { kTickDown, "3", false, false, false },
        { kTickUp, "3", true, false, true },
        { kTickDown, "3", false, true, true },
        { kTickDown, "0", true, true, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TickOkEnabled(c.direction, c.ticks, c.buy, c.sell), c.ok)
            << c.direction << " '" << c.ticks << "' " << c.buy << c.sell;
    // Only direction and ticks are set; every other input keeps its default.
    KvTickInput tooMany;
    tooMany.direction = kTickUp;
    tooMany.ticks = "12345";
    EXPECT_EQ(BuildTickRecord(tooMany), "") << "more than four digits is refused, not cut";
}

TEST_F(TickDialog, SendsTheRecordOfTheChosenSelectors)
{
    // fill drives the dialog as a user would, and golden is the whole record expected on the wire.
    struct Case {
        const char* name;
        std::function<void(fw::Dialog&)> fill;
        std::string golden;
    };
    // Layout of a record: the padded user, then firm and user at 12 each, the 17-character book
    // key, a 12-wide account, then side, sign and four digits. The side is blank for both sides, S
    // for sell only and B for buy only. With every All ticked, the firm, user, key and account
    // fields are all spaces, 12+12+17+12 of them.
    const Case cases[] = {
        { "defaults: both sides, every account, up 1",
            [](fw::Dialog& d) {
                Choose(d, IDC_TK_BOARD, "Main Board");
                Choose(d, IDC_TK_SECURITY, "ALFA");
                d.userClick(IDC_TK_UP);
                d.userType(IDC_TK_TICKS, "1");
            },
            kUser + Pad("BRK1", 12) + Pad("TRADER01", 12) + "0MAINALFA00000001" + std::string(12, ' ')
                + " +0001" },
        { "down 3, sell only, one account",
            [](fw::Dialog& d) {
                Choose(d, IDC_TK_FIRM, "BRK2");
                Choose(d, IDC_TK_USER, "BRK2T1");
                Choose(d, IDC_TK_BOARD, "Bond Board");
                Choose(d, IDC_TK_SECURITY, "GOVT");
                d.userClick(IDC_TK_BUY);
                d.userClick(IDC_TK_ALL_ACCOUNTS);
                Choose(d, IDC_TK_ACCOUNT, "ACC2");
                d.userClick(IDC_TK_DOWN);
                d.userType(IDC_TK_TICKS, "3");
            },
            kUser + Pad("BRK2", 12) + Pad("BRK2T1", 12) + "0BONDGOVT00000001" + Pad("ACC2", 12) + "S-0003" },
        { "all firms, users and securities",
            [](fw::Dialog& d) {
                d.userClick(IDC_TK_ALL_FIRMS);
                d.userClick(IDC_TK_ALL_USERS);
                d.userClick(IDC_TK_ALL_SECURITIES);
                d.userClick(IDC_TK_SELL);
                d.userType(IDC_TK_TICKS, "12");
                d.userClick(IDC_TK_UP);
            },
            kUser + std::string(12 + 12 + 17 + 12, ' ') + "B+0012" },
    };
    for (const Case& c : cases) {
        // Each case primes a reply of type 193 with the success text, and the script answers the
        // resulting box with OK, so the dialog closes with IDOK.
        router.Reply({ { 193, std::string("Orders moved.") + '\0' } });
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        const size_t before = Ticks().size();
        CMMkrTickDlg dlg;
        const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
            EXPECT_FALSE(d.isItemEnabled(fw::kIdOk)) << c.name << ": no direction yet";
            c.fill(d);
            EXPECT_TRUE(d.isItemEnabled(fw::kIdOk)) << c.name;
            d.userClick(fw::kIdOk);
        });
        EXPECT_EQ(result, fw::IDOK) << c.name;
        ASSERT_EQ(Ticks().size(), before + 1) << c.name;
        EXPECT_EQ(Ticks().back(), c.golden) << c.name;
        // Every record has the fixed length kTickLength, whatever fields are blank.
        EXPECT_EQ(Ticks().back().size(), kTickLength) << c.name;
    }
}

// Real keys into the ticks, a digits-only field of four: other keys are refused as typed, a
// fifth digit is not taken, and the record ends with exactly the number the field shows.
TEST_F(TickDialog, TypedTicksGoOutExactlyAsShown)
{
    // keys are typed one at a time into the field. shown is the text left in it, and wire is the
    // four digits expected at the end of the record.
    const struct {
        const char* keys;
        const char* shown;
        const char* wire; // nullptr: nothing sent
        bool refusedAtOk = false; // else OK stays off when nothing is sent
    } cases[] = {
        { "3", "3", "0003" },
        { "12a3", "123", "0123" },
        { "-5", "5", "0005" },
        { "1.5", "1.5", nullptr, true }, // a decimal: stands as typed, refused when OK ends it
        { "1e3", "13", "0013" },
        { "9999", "9999", "9999" },
        { "12345", "1234", "1234" }, // one digit too many
        { "abc", "", nullptr },
    };
    // A reply is primed only for cases that are expected to send a record.
    for (const auto& c : cases) {
        if (c.wire != nullptr)
            router.Reply({ { 193, std::string("Orders moved.") + '\0' } });
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        const size_t before = Ticks().size();
        CMMkrTickDlg dlg;
        std::string shown;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            Choose(d, IDC_TK_BOARD, "Main Board");
            Choose(d, IDC_TK_SECURITY, "ALFA");
            d.userClick(IDC_TK_UP);
            QWidget* ticks = d.item(IDC_TK_TICKS);
            ASSERT_NE(ticks, nullptr);
            d.gotoItem(IDC_TK_TICKS);
            kv32test::TypeOver(ticks, c.keys);
            shown = d.itemText(IDC_TK_TICKS);
            // OK is enabled for any non-empty text, 1.5 included; that decimal is refused only
            // once OK is pressed.
            EXPECT_EQ(d.isItemEnabled(fw::kIdOk), c.wire != nullptr || c.refusedAtOk) << c.keys;
            d.userClick(fw::kIdOk);
            // After a refused or disabled OK the dialog is still up, and onCancel closes it so
            // that runModal returns.
            if (d.isVisible())
                d.onCancel();
        });
        EXPECT_EQ(shown, c.shown) << c.keys;
        if (c.wire == nullptr) {
            EXPECT_EQ(Ticks().size(), before) << c.keys;
            continue;
        }
        ASSERT_EQ(Ticks().size(), before + 1) << c.keys;
        // The last five characters are the sign and the zero-padded count, so 123 goes out as
        // +0123.
        EXPECT_EQ(Ticks().back().substr(kTickLength - 5), std::string("+") + c.wire) << c.keys;
    }
}

// OK with the defaults moves the logged-on user's own orders, never those of the first firm
// and user of the lists; a list left without a choice is refused, not sent as "All".
TEST_F(TickDialog, OpensOnTheLoggedOnFirmAndUser)
{
    // A user's firm comes from the session when sessionFirm is set; otherwise it comes from the
    // traders table, where BRK2T2 belongs to BRK2.
    struct Case {
        const char* user;
        const char* sessionFirm; // empty: looked up in the traders table
        const char* firm;
    } const cases[] = {
        { "BRK2T2", "", "BRK2" },
        { "EXCHT1", "EXCH", "EXCH" },
    };
    for (const Case& c : cases) {
        deal.session.m_sUser = c.user;
        deal.session.m_sUserFirm = c.sessionFirm;
        router.Reply({ { 193, std::string("Orders moved.") + '\0' } });
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        CMMkrTickDlg dlg;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            EXPECT_EQ(d.itemText(IDC_TK_FIRM), c.firm) << c.user;
            EXPECT_EQ(d.itemText(IDC_TK_USER), c.user) << c.user;
            d.userClick(IDC_TK_ALL_SECURITIES);
            d.userClick(IDC_TK_UP);
            d.userType(IDC_TK_TICKS, "1");
            d.userClick(fw::kIdOk);
        });
        ASSERT_FALSE(Ticks().empty()) << c.user;
        // substr(12, 24) skips the logged-on user field and takes the firm and user fields, 12
        // each.
        EXPECT_EQ(Ticks().back().substr(12, 24), Pad(c.firm, 12) + Pad(c.user, 12)) << c.user;
    }
    // Two box answers are queued for two refusals. The first OK finds neither list chosen and
    // names the firm. After All firms is ticked, the second OK names the user.
    deal.session.m_sUser = "nobody"; // not in the lists: nothing is chosen
    deal.session.m_sUserFirm.clear();
    fw::test::Script boxes;
    boxes.answerMessageBox(fw::IDOK);
    boxes.answerMessageBox(fw::IDOK);
    const size_t before = Ticks().size();
    CMMkrTickDlg dlg;
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_EQ(d.curSel(IDC_TK_FIRM), -1);
        EXPECT_EQ(d.curSel(IDC_TK_USER), -1);
        d.userClick(IDC_TK_ALL_SECURITIES);
        d.userClick(IDC_TK_UP);
        d.userType(IDC_TK_TICKS, "1");
        d.userClick(fw::kIdOk);
        d.userClick(IDC_TK_ALL_FIRMS);
        d.userClick(fw::kIdOk);
        EXPECT_TRUE(d.isVisible());
        d.userClick(fw::kIdCancel);
    });
    EXPECT_EQ(boxes.messageBoxes(),
        (std::vector<std::string> { "Choose a firm or tick All.", "Choose a user or tick All." }));
    EXPECT_EQ(Ticks().size(), before);
}

// Each All box, when ticked, clears and disables its list, and unticking enables it again. All
// securities also forces All boards on and disables both board controls. Unticking it restores
// them and leaves All boards unticked.
TEST_F(TickDialog, AllBoxesEmptyAndDisableTheirLists)
{
    CMMkrTickDlg dlg;
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        EXPECT_TRUE(d.isButtonChecked(IDC_TK_ALL_ACCOUNTS));
        EXPECT_FALSE(d.isItemEnabled(IDC_TK_ACCOUNT));
        EXPECT_TRUE(d.isButtonChecked(IDC_TK_BUY));
        EXPECT_TRUE(d.isButtonChecked(IDC_TK_SELL));
        for (uint32_t box : { IDC_TK_ALL_FIRMS, IDC_TK_ALL_USERS, IDC_TK_ALL_BOARDS }) {
            const uint32_t list = box == IDC_TK_ALL_FIRMS ? IDC_TK_FIRM
                : box == IDC_TK_ALL_USERS                 ? IDC_TK_USER
                                                          : IDC_TK_BOARD;
            d.userClick(box);
            EXPECT_FALSE(d.isItemEnabled(list)) << box;
            EXPECT_EQ(d.curSel(list), -1) << box;
            d.userClick(box);
            EXPECT_TRUE(d.isItemEnabled(list)) << box;
        }
        Choose(d, IDC_TK_BOARD, "Main Board");
        d.userClick(IDC_TK_ALL_SECURITIES);
        EXPECT_FALSE(d.isItemEnabled(IDC_TK_SECURITY));
        EXPECT_TRUE(d.isButtonChecked(IDC_TK_ALL_BOARDS)) << "every security means every board";
        EXPECT_FALSE(d.isItemEnabled(IDC_TK_ALL_BOARDS));
        EXPECT_FALSE(d.isItemEnabled(IDC_TK_BOARD));
        d.userClick(IDC_TK_ALL_SECURITIES);
        EXPECT_TRUE(d.isItemEnabled(IDC_TK_SECURITY));
        EXPECT_TRUE(d.isItemEnabled(IDC_TK_ALL_BOARDS));
        EXPECT_FALSE(d.isButtonChecked(IDC_TK_ALL_BOARDS));
        EXPECT_TRUE(d.isItemEnabled(IDC_TK_BOARD));
        d.userClick(fw::kIdCancel);
    });
}

// Both refusals keep the dialog and its typed ticks. A missing security is refused before anything
// is sent. A reply of type 192 comes after one record went out, and its text is shown in the box.
TEST_F(TickDialog, RefusalsLeaveTheDialogOpen)
{
    struct Case {
        const char* name;
        bool chooseSecurity;
        std::string box;
        size_t sent;
    };
    const Case cases[] = {
        { "no security chosen", false, "Invalid security.", 0 },
        { "the host refuses", true, "No orders to move.", 1 },
    };
    for (const Case& c : cases) {
        if (c.sent != 0)
            router.Reply({ { 192, std::string("No orders to move.") + '\0' } });
        fw::test::Script boxes;
        boxes.answerMessageBox(fw::IDOK);
        const size_t before = Ticks().size();
        CMMkrTickDlg dlg;
        const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
            Choose(d, IDC_TK_BOARD, "Main Board");
            if (c.chooseSecurity)
                Choose(d, IDC_TK_SECURITY, "BETA");
            d.userClick(IDC_TK_DOWN);
            d.userType(IDC_TK_TICKS, "1");
            d.userClick(fw::kIdOk);
            EXPECT_TRUE(d.isVisible()) << c.name;
            EXPECT_EQ(d.itemText(IDC_TK_TICKS), "1") << c.name;
            d.userClick(fw::kIdCancel);
        });
        EXPECT_EQ(result, fw::IDCANCEL) << c.name;
        EXPECT_EQ(boxes.messageBoxes(), std::vector<std::string> { c.box }) << c.name;
        EXPECT_EQ(Ticks().size(), before + c.sent) << c.name;
    }
}

// KvInstallTickDialog registers the dialog under 33161. Each case fakes the active window of a
// list, with a row and, for book-based lists, a book key, then checks the board and security the
// dialog opens on. The trades list presets nothing.
TEST_F(TickDialog, TheWindowsCommandPresetsItsSecurity)
{
    KvInstallTickDialog();
    const KvCommandDialog* run = KvFindCommandDialog(33161);
    ASSERT_NE(run, nullptr);
    struct Case {
        uint32_t table;
        int record;
        std::string bookKey;
        const char* board;
        const char* security;
    };
    const Case cases[] = {
        { kListSecurities, kBeta, "", "Main Board", "BETA" },
        { kListOrderBook, -1, "0BONDGOVT00000001", "Bond Board", "GOVT" },
        { kListMarketOrders, 0, "0MAINALFA00000001", "Main Board", "ALFA" },
        { kListTrades, 0, "", "", "" },
    };
    for (const Case& c : cases) {
        FakeActiveRow window(c.table, c.record);
        window.bookKey = c.bookKey;
        fw::test::Script script;
        script.expectDialog(IDD_MM_TICK, [&](fw::Dialog& d) {
            EXPECT_EQ(d.itemText(IDC_TK_BOARD), c.board) << c.table;
            EXPECT_EQ(d.itemText(IDC_TK_SECURITY), c.security) << c.table;
            d.userClick(fw::kIdCancel);
        });
        EXPECT_EQ((*run)(0), fw::IDCANCEL);
    }
    // The command is unregistered so that later tests do not find this dialog under 33161.
    KvSetCommandDialog(33161, nullptr);
}

// The update handler enables ID_TICK_UP_DOWN only once a right for transaction 178 exists. Without
// it, running the command opens nothing. After the RightRec is added, the command opens
// IDD_MM_TICK exactly once.
TEST_F(TickDialog, EditTickUpDownOpensTheDialogWhenTheRightsAllow)
{
    fw::CommandMap map;
    KvBindMarketCommands(map);
    RightTable().Free();
    fw::test::Script script;
    const auto enabled = [&map] {
        fw::CmdUI ui(ID_TICK_UP_DOWN);
        (*map.findUpdate(ID_TICK_UP_DOWN))(ui);
        return ui.enabled();
    };
    EXPECT_FALSE(enabled()) << "no rights for transaction 178";
    (*map.findCommand(ID_TICK_UP_DOWN))(ID_TICK_UP_DOWN);
    EXPECT_TRUE(script.dialogsShown().empty());
    RightTable().AddRec(RightRec { 0, 178, 0, 1 });
    EXPECT_TRUE(enabled());
    script.expectDialog(IDD_MM_TICK, [](fw::Dialog& d) { d.userClick(fw::kIdCancel); });
    (*map.findCommand(ID_TICK_UP_DOWN))(ID_TICK_UP_DOWN);
    EXPECT_EQ(script.dialogsShown(), std::vector<uint32_t> { IDD_MM_TICK });
    // Rights are emptied again so the other tests start without any.
    RightTable().Free();
}

} // namespace
