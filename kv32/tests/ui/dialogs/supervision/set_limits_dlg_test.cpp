// The set limits dialog offscreen over the scripted router: the row's limits
// shown, the transaction of each kind, the rights that leave a user only the
// order limit, and typed limits refused before anything is sent.
#include <gtest/gtest.h>

#include <QTest>

#include "fw/core/codepage.h"
#include "kv32/logic/res/supervision_a_ids.h"
#include "kv32/ui/dialogs/supervision/set_limits_dlg.h"
#include "kvcore/ui/num_edit_widget.h"
#include "support/typed_keys.h"
#include "ui/dialogs/supervision/supervision_fixture.h"

namespace {

using namespace supervisiontest;

class SetLimitsDialog : public SupervisionFixture {
protected:
    const CCashLimitRow row { "ACC1", "BRK1T1", "BRK1", "CP01", 2000000, std::nullopt, 5000 };
};

TEST_F(SetLimitsDialog, EachKindSendsItsTransactionAndCloses)
{
    const std::string block = "CP01  " + std::string("Y-0000000000001000Y") + "N+" + std::string(16, '0')
        + "Y" + "Y0000000000005000";
    struct Case {
        int kind;
        int code;
        std::string record;
    };
    const Case cases[] = {
        { kLimitFirm, 150, kUser + "BRK1        " + block },
        { kLimitUser, 156, kUser + "BRK1T1      " + block },
        { kLimitAccount, 165, kUser + "ACC1        BRK1        " + block },
    };
    RightRec right {};
    right.nMsgType = 156;
    right.nValue = 1; // bit 2 clear: a user's limits are all open
    RightTable().AddRec(right);
    for (const Case& c : cases) {
        router.ClearRecord();
        router.Reply({ { 193, Accepted() } });
        script.answerMessageBox(fw::IDOK);
        CSetLimitsDlg dlg(row, c.kind);
        const int result = fw::test::runModal(dlg, [](fw::Dialog& d) {
            EXPECT_EQ(d.itemText(IDC_SL_CASH_POOL), "CP01");
            EXPECT_EQ(d.itemText(IDC_SL_WARN), "") << "no warning limit set";
            EXPECT_EQ(d.itemText(IDC_SL_HARD), "2000000");
            EXPECT_EQ(d.itemText(IDC_SL_ORDER), "5000");
            EXPECT_TRUE(d.isButtonChecked(IDC_SL_LOG_WARN));
            EXPECT_FALSE(d.isButtonChecked(IDC_SL_ALLOW_BREACH));
            EXPECT_TRUE(d.isItemEnabled(IDC_SL_HARD));
            d.userType(IDC_SL_WARN, "-1000");
            d.userType(IDC_SL_HARD, "");
            d.userClick(IDC_SL_ALLOW_BREACH);
            d.userClick(fw::kIdOk);
        });
        EXPECT_EQ(result, fw::IDOK) << c.kind;
        EXPECT_EQ(Sent(c.code), std::vector<std::string> { c.record }) << c.kind;
    }
}

// Ctrl+A selects a limit, so that the keys typed next replace it instead of joining it.
TEST_F(SetLimitsDialog, CtrlASelectsTheLimitSoTypingReplacesIt)
{
    CSetLimitsDlg dlg(row, kLimitFirm);
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        QWidget* order = d.item(IDC_SL_ORDER);
        ASSERT_NE(order, nullptr);
        d.gotoItem(IDC_SL_ORDER);
        QTest::keyClick(order, Qt::Key_End);
        QTest::keyClick(order, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(order, QStringLiteral("20"));
        EXPECT_EQ(d.itemText(IDC_SL_ORDER), "20");
        d.onCancel();
    });
}

// Real keys into the limits, each a signed whole number of at most 16 digits without digit
// groups: keys that make no such number are refused, and the block carries exactly the number
// the field shows, every digit of it, also where a double would round (2^53 + 1).
TEST_F(SetLimitsDialog, TypedLimitsGoOutExactlyAsShown)
{
    struct Case {
        uint32_t id;
        const char* keys;
        const char* shown;
        const char* wire; // the limit's sign and digits in the limits block
    };
    const Case cases[] = {
        { IDC_SL_WARN, "-9999999999999999", "-9999999999999999", "-9999999999999999" },
        { IDC_SL_WARN, "9999999999999999", "9999999999999999", "+9999999999999999" },
        { IDC_SL_WARN, "12345678901234567", "1234567890123456", "+1234567890123456" }, // one digit too many
        { IDC_SL_WARN, "1-2", "-12", "-0000000000000012" }, // the sign key turns the sign
        { IDC_SL_WARN, "12a5", "125", "+0000000000000125" },
        { IDC_SL_WARN, "1.5", "1.5", nullptr }, // a decimal where there are none: shown, refused
        { IDC_SL_WARN, "1e3", "13", "+0000000000000013" },
        { IDC_SL_HARD, "9007199254740993", "9007199254740993", "+9007199254740993" },
        { IDC_SL_HARD, "-1000", "-1000", "-0000000000001000" },
        { IDC_SL_HARD, "0", "0", "+0000000000000000" },
        { IDC_SL_ORDER, "-5", "5", "0000000000000005" }, // no sign on the wire, none taken
        { IDC_SL_ORDER, "9999999999999999", "9999999999999999", "9999999999999999" },
        { IDC_SL_ORDER, "99999999999999999", "9999999999999999", "9999999999999999" },
    };
    constexpr size_t kBlockStart = 24; // after the user and the firm
    const auto wireOf = [&](const std::string& record, uint32_t id) {
        const size_t offset = id == IDC_SL_WARN ? 7 : id == IDC_SL_HARD ? 26 : 45;
        return record.substr(kBlockStart + offset, id == IDC_SL_ORDER ? 16 : 17);
    };
    // No hard limit set, so that any warning limit may be sent.
    CCashLimitRow noHard = row;
    noHard.hard.reset();
    for (const Case& c : cases) {
        router.ClearRecord();
        router.Reply({ { 193, Accepted() } });
        script.answerMessageBox(fw::IDOK);
        CSetLimitsDlg dlg(noHard, kLimitFirm);
        std::string shown;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            QWidget* w = d.item(c.id);
            ASSERT_NE(qobject_cast<KvNumEditWidget*>(w), nullptr) << c.id << " is a numeric edit";
            d.gotoItem(c.id);
            QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(w, QString::fromLatin1(c.keys));
            shown = d.itemText(c.id);
            d.userClick(fw::kIdOk);
            if (d.isVisible())
                d.onCancel();
        });
        EXPECT_EQ(shown, c.shown) << c.keys;
        const std::vector<std::string> sent = Sent(150);
        if (c.wire == nullptr) {
            EXPECT_TRUE(sent.empty()) << c.keys;
            continue;
        }
        ASSERT_EQ(sent.size(), 1u) << c.keys;
        EXPECT_EQ(wireOf(sent[0], c.id), c.wire) << c.keys;
    }
}

TEST_F(SetLimitsDialog, WithoutTheRightsRowAUserKeepsOnlyTheOrderLimit)
{
    for (const auto& [kind, onlyOrder] :
        { std::pair { kLimitUser, true }, std::pair { kLimitFirm, false } }) {
        CSetLimitsDlg dlg(row, kind);
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            for (uint32_t id : { IDC_SL_WARN, IDC_SL_HARD, IDC_SL_LOG_WARN, IDC_SL_ALLOW_BREACH })
                EXPECT_EQ(d.isItemEnabled(id), !onlyOrder) << kind << " " << id;
            EXPECT_TRUE(d.isItemEnabled(IDC_SL_ORDER));
            d.onCancel();
        });
    }
}

// A user who may change only the order limit sends a new one whatever warning and hard limits
// are stored: the greyed-out pair goes back as it came, in either order and sign.
TEST_F(SetLimitsDialog, AnOrderOnlyUserSendsANewOrderLimitWithAnyStoredPair)
{
    // A limit in the block: its sign and 16 digits.
    const auto limit = [](long long value) {
        const std::string digits = std::to_string(value < 0 ? -value : value);
        return std::string(value < 0 ? "-" : "+") + std::string(16 - digits.size(), '0') + digits;
    };
    const std::pair<long long, long long> pairs[] = { { 600000, 500000 }, { -4, -5 }, { 500000, 600000 } };
    for (const auto& [warn, hard] : pairs) {
        SCOPED_TRACE(std::to_string(warn) + "/" + std::to_string(hard));
        router.ClearRecord();
        router.Reply({ { 193, Accepted() } });
        script.answerMessageBox(fw::IDOK);
        const CCashLimitRow stored { "ACC1", "BRK1T1", "BRK1", "CP01", hard, warn, 5000 };
        CSetLimitsDlg dlg(stored, kLimitUser); // no rights row: only the order limit is open
        const int result = fw::test::runModal(dlg, [](fw::Dialog& d) {
            EXPECT_FALSE(d.isItemEnabled(IDC_SL_WARN));
            QWidget* order = d.item(IDC_SL_ORDER);
            d.gotoItem(IDC_SL_ORDER);
            QTest::keyClick(order, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(order, QStringLiteral("7000"));
            d.userClick(fw::kIdOk);
            if (d.isVisible())
                d.onCancel();
        });
        EXPECT_EQ(result, fw::IDOK);
        EXPECT_EQ(Sent(156),
            std::vector<std::string> { kUser + "BRK1T1      " + "CP01  " + "Y" + limit(warn) + "Y" + "Y"
                + limit(hard) + "N" + "Y" + "0000000000007000" });
    }
}

TEST_F(SetLimitsDialog, UnsendableLimitsAreRefusedAndARefusalKeepsTheDialog)
{
    router.Reply({ { 192, Refused() } });
    for (int i = 0; i < 3; ++i)
        script.answerMessageBox(fw::IDOK);
    CSetLimitsDlg dlg(row, kLimitFirm);
    std::string hardBefore;
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        hardBefore = d.itemText(IDC_SL_HARD);
        d.gotoItem(IDC_SL_HARD);
        kv32test::TypeOver(d.item(IDC_SL_HARD), "12.5");
        d.userClick(fw::kIdOk);
        EXPECT_EQ(d.focusId(), static_cast<uint32_t>(IDC_SL_HARD));
        EXPECT_EQ(d.itemText(IDC_SL_HARD), hardBefore) << "the refused entry gives back the limit before it";
        d.userType(IDC_SL_HARD, "12");
        d.userType(IDC_SL_ORDER, "-3");
        d.userClick(fw::kIdOk);
        EXPECT_EQ(d.focusId(), static_cast<uint32_t>(IDC_SL_ORDER));
        d.userType(IDC_SL_ORDER, "3");
        d.userClick(fw::kIdOk);
        EXPECT_TRUE(d.isVisible()) << "refused by the host";
        EXPECT_EQ(d.itemText(IDC_SL_HARD), "12");
        d.onCancel();
    });
    EXPECT_EQ(Sent(150).size(), 1u);
    ASSERT_EQ(script.messageBoxes().size(), 3u);
    EXPECT_EQ(script.messageBoxes()[0].find("The number was not taken: \".\" is the decimal separator"), 0u)
        << script.messageBoxes()[0];
    EXPECT_EQ(script.messageBoxes()[1], "Invalid value.");
    EXPECT_EQ(script.messageBoxes()[2], "Refused by the host.");
}

// A warning limit typed above the hard limit is refused with the reason, in the user's
// language, and the warning limit takes the focus; nothing goes to the host until it is mended.
TEST_F(SetLimitsDialog, AWarnLimitAboveTheHardLimitIsRefusedWithTheReason)
{
    const std::pair<fw::Language, const char*> languages[] = {
        { fw::Language::English, "The warn limit must not be above the hard limit." },
        { fw::Language::Hungarian, "A figyelmeztetési limit nem lehet nagyobb a kemény limitnél." },
    };
    for (const auto& [language, reason] : languages) {
        fw::setLanguage(language);
        router.ClearRecord();
        const std::size_t boxesBefore = script.messageBoxes().size();
        router.Reply({ { 193, Accepted() } });
        script.answerMessageBox(fw::IDOK);
        script.answerMessageBox(fw::IDOK);
        CSetLimitsDlg dlg(row, kLimitFirm); // hard limit 2,000,000
        fw::test::runModal(dlg, [](fw::Dialog& d) {
            QWidget* warn = d.item(IDC_SL_WARN);
            d.gotoItem(IDC_SL_WARN);
            QTest::keyClick(warn, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(warn, QStringLiteral("2000001"));
            d.userClick(fw::kIdOk);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.focusId(), static_cast<uint32_t>(IDC_SL_WARN));
            // The refused field comes back with its whole text selected: the mended figure
            // is typed over it.
            QTest::keyClicks(warn, QStringLiteral("2000000"));
            d.userClick(fw::kIdOk); // 2,000,000: as high as the hard limit, allowed
        });
        fw::setLanguage(fw::Language::English);
        ASSERT_GT(script.messageBoxes().size(), boxesBefore);
        EXPECT_EQ(fw::cp1250ToUtf8(script.messageBoxes()[boxesBefore]), reason);
        const std::vector<std::string> sent = Sent(150);
        ASSERT_EQ(sent.size(), 1u) << "only the mended limits are sent";
        EXPECT_EQ(sent[0].substr(24 + 6, 18), "Y+0000000002000000");
    }
}

} // namespace
