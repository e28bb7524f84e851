// Pictures of every account dialog in English and Hungarian, written to
// $KV32_SHOT_DIR when it is set.
#include <gtest/gtest.h>

#include "kv32/ui/dialogs/supervision/acc_groups_dlg.h"
#include "kv32/ui/dialogs/supervision/acc_info_dlg.h"
#include "kv32/ui/dialogs/supervision/depo_accounts_dlg.h"
#include "kv32/ui/dialogs/supervision/tr_acc_dlg.h"
#include "kv32/ui/dialogs/supervision/tr_acc_list_dlg.h"
#include "kv32/logic/res/supervision_b_ids.h"
#include "logic/security_test_fixture.h"
#include "ui/dialogs/accounts/account_dialogs_fixture.h"
#include "support/trading_records.h"

namespace {

using namespace acctest;

// Adds one order on ACC1 to the order table, so the info dialog has a row to open from when the
// orders list is in front.
class AccountPictures : public AccountDialogs {
protected:
    AccountPictures()
    {
        kv32test::OrderSpec o;
        o.account = "ACC1";
        o.code = "0BRD1INSTR0000001";
        kv32test::Feed(OrderTable(), COrderTable::kRequest, kv32test::OrderRecord(o));
    }
    // Empties the order table so later tests start without this order.
    ~AccountPictures() override { OrderTable().Free(); }

    // Runs the dialog, lets more act on it first, saves the picture and closes with Cancel. For
    // example, "user" with suffix "en" is saved as accounts-user-en.png.
    void Picture(fw::Dialog& dlg, const std::string& name, const char* suffix, const std::function<void(fw::Dialog&)>& more = {})
    {
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            if (more)
                more(d);
            Shoot(d, ("accounts-" + name + "-" + suffix + ".png").c_str());
            d.endDialog(fw::IDCANCEL);
        });
    }
};

TEST_F(AccountPictures, EveryDialogInBothLanguages)
{
    for (const auto& [language, suffix] :
        { std::pair { fw::Language::English, "en" }, std::pair { fw::Language::Hungarian, "hu" } }) {
        // The language is set before each dialog is built, so the same loop gives the English and
        // the Hungarian pictures.
        fw::setLanguage(language);
        const bool english = language == fw::Language::English;

        CTrAccLocalArray list;
        list.m_entries = { { "ACC1", "Main account" }, { "ACC2", "Pension savings" }, { "B-770", "Family" } };
        CTrAccDlg user(list, "/nonexistent/never-written.tra");
        Picture(user, "user", suffix);
        // The title is checked after the dialog has closed, in each language.
        EXPECT_EQ(user.windowTitle().toStdString(), english ? "Trading Accounts" : "Kereskedési számlák");

        CTrAccAddDlg entry("ACC2", "Pension savings");
        Picture(entry, "entry", suffix);

        {
            // Kept in its own block, so this row leaves the front before the later dialogs read
            // theirs.
            FakeActiveRow firms(17, 0);
            router.Reply({ Page88("00000001", true, { "ACC1:A", "ACC2:S", "B-770:A" }), End() });
            CTrAccListDlg firm;
            Picture(firm, "firm", suffix);
        }

        // Two depository accounts, the second suspended.
        router.Reply({ { 89, "000002" + Pad("DEPO-0001", 12) + "A" + Pad("DEPO-0002", 12) + "S" }, End() });
        CDepoAccountsDlg depository;
        Picture(depository, "depository", suffix);

        {
            FakeActiveRow orders(kListOrders, 0);
            // The same layout as reply 47 in the info test, here with amounts 1500000, 1234567,
            // 30000 and 4000.
            router.Reply({ { 47,
                               std::string(10, ' ') + Pad("ACC1", 12) + std::string(12, ' ') + Pad("DEPO-0001", 12)
                                   + std::string(12, ' ') + "00001500000" + "00001234567" + "0000030000"
                                   + "0000004000" },
                End() });
            CTrAccInfoDlg info;
            Picture(info, "info", suffix);
        }

        // Each opening of the groups dialog reads groups, users, accounts and page 88 again, so
        // all four replies are queued for each tab. The tab is selected before the picture is
        // taken.
        for (int tab : { kGroupUsers, kGroupAccounts }) {
            router.Reply({ { 60,
                               "00000001" + Pad("FIRM1", 12) + "1" + Digits(2, 8) + Pad("GRP1", 12) + Pad("Clients", 30)
                                   + Pad("GRP2", 12) + Pad("House", 30) },
                End() });
            router.Reply({ { 62, "00000001" + std::string(24, ' ') + "1" + Digits(1, 8) + Pad("TRADER01", 12) + "A" },
                End() });
            router.Reply({ { 61,
                               "00000001" + std::string(24, ' ') + "1" + Digits(1, 8) + Pad("ACC1", 12)
                                   + Pad("Main account", 30) },
                End() });
            router.Reply({ Page88("00000001", true, { "ACC1:A", "ACC2:A", "B-770:A" }), End() });
            CTrdAccGroupsDlg groups;
            Picture(groups, tab == kGroupUsers ? "groups-users" : "groups-accounts", suffix, [&](fw::Dialog&) {
                groups.SelectTab(tab);
            });
        }

        CTrdAccGroups_NewGroup newGroup;
        // A typed name shows the dialog as it looks with a name filled in.
        Picture(newGroup, "new-group", suffix, [](fw::Dialog& d) { d.userType(IDC_GRP_NAME, "DESK-A"); });
    }
}

} // namespace
