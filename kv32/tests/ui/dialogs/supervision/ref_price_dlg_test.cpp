// The reference price dialog offscreen over the scripted router: a typed
// value stays open for the next one and asks before a remarkable change; the
// limit modes close after sending the action and both messages; a refused
// action sends no message.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <utility>
#include <vector>

#include "kv32/logic/host/text_format.h"
#include "kv32/logic/res/supervision_a_ids.h"
#include "kv32/ui/dialogs/supervision/ref_price_dlg.h"
#include "kvcore/values/number_text.h"
#include "support/number_gestures.h"
#include "ui/dialogs/supervision/supervision_fixture.h"

namespace {

using namespace supervisiontest;

const std::string kAlfaCode = "0MAINALFA00000001";

std::string Action(const std::string& wire)
{
    return kUser + '7' + kAlfaCode + "01v" + wire + "##" + std::string(2048 - 44, ' ');
}

std::string Announcement(const std::string& text)
{
    return kUser + std::string(12, ' ') + "EXCHANGE    NN080000" + text + std::string(640 - text.size(), ' ');
}

class RefPriceDialog : public SupervisionFixture {
protected:
    // The host accepts the action and each message; only the action's acceptance shows.
    void AcceptAction(int messages)
    {
        router.Reply({ { 193, Accepted() } });
        script.answerMessageBox(fw::IDOK);
        for (int i = 0; i < messages; ++i)
            router.Reply({ { 193, Accepted() } });
    }
    // A market of its own with a bond of three decimals added, its limits not yet told: the
    // bond's row.
    int FreshBond()
    {
        ClearMarket();
        FillMarket();
        AddSecurity("BOND", "B00000000001", "B000001", "Active", 0, 0);
        const int bond = SecurityTable().GetCount() - 1;
        SecurityTable().GetRec(bond)->nPriceDec = 3;
        return bond;
    }
    std::vector<std::string> SentAll() const
    {
        std::vector<std::string> sent;
        for (const Msg& m : router.Requests())
            if (m.type == 142 || m.type == 144)
                sent.push_back(m.bytes);
        return sent;
    }
};

TEST_F(RefPriceDialog, ATypedValueIsSentAndTheNextOneAsksWhenRemarkable)
{
    FakeActiveRow securities(kListSecurities, kAlfa);
    // The boxes in the order they come: the first value's "Accepted.", the question over the
    // remarkable change, the third value's "Accepted.".
    AcceptAction(1);
    script.answerMessageBox(fw::IDNO);
    AcceptAction(1);
    CRefPriceLimitDlg dlg(kRefPriceTyped);
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_SUP_BOARD), "Main Board");
        EXPECT_EQ(d.itemText(IDC_SUP_SECURITY), "ALFA");
        EXPECT_TRUE(d.isItemEnabled(IDC_RP_PRICE));
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk));
        d.userType(IDC_RP_PRICE, "12.5");
        EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
        d.userClick(fw::kIdOk);
        EXPECT_TRUE(d.isVisible()) << "a typed value keeps the dialog open";
        EXPECT_EQ(d.itemText(IDC_RP_PRICE), "12.50");
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk)) << "the value just sent";
        d.userType(IDC_RP_PRICE, "14.38"); // 15.04% up
        d.userClick(fw::kIdOk);
        EXPECT_EQ(d.focusId(), static_cast<uint32_t>(IDC_RP_PRICE));
        d.userType(IDC_RP_PRICE, "14.37"); // within 15%
        d.userClick(fw::kIdOk);
        d.onCancel();
    });
    EXPECT_EQ(SentAll(),
        (std::vector<std::string> { Action("000001250"), Announcement("NREFPRICECHG|" + kAlfaCode + "|"),
            Action("000001437"), Announcement("NREFPRICECHG|" + kAlfaCode + "|") }));
    ASSERT_GE(script.messageBoxes().size(), 3u);
    EXPECT_EQ(script.messageBoxes()[1],
        "The new value is remarkably different (15.04 %) from the previous stored value. Are you sure you "
        "want to "
        "continue ?\nOld value: 12.50\nNew value: 14.38");
    EXPECT_TRUE(script.allAnswersUsed());
}

// The price is a decimal edit of nine digits in the security's decimals: keys that make no
// number are refused as they are typed, and what goes out is the number the field shows.
TEST_F(RefPriceDialog, KeysThatMakeNoNumberAreRefusedAndTheShownValueIsSent)
{
    const struct {
        const char* keys;
        const char* shown;
        const char* wire;
    } cases[] = {
        { "12a.5x", "12.50", "000001250" },
        { "1e3", "13.00", "000001300" },
        { "-7", "7.00", "000000700" },
        { "9999999.99", "9999999.99", "999999999" },
        { "99999999.99", "9999999.99", "999999999" }, // one digit too many
        { "0.01", "0.01", "000000001" },
    };
    for (const auto& c : cases) {
        router.ClearRecord();
        FakeActiveRow securities(kListSecurities, kAlfa);
        AcceptAction(1);
        CRefPriceLimitDlg dlg(kRefPriceTyped);
        std::string shown;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            QWidget* price = d.item(IDC_RP_PRICE);
            d.gotoItem(IDC_RP_PRICE);
            QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(price, QString::fromLatin1(c.keys));
            shown = d.itemText(IDC_RP_PRICE);
            d.userClick(fw::kIdOk);
            d.onCancel();
        });
        EXPECT_EQ(shown, c.shown) << c.keys;
        ASSERT_FALSE(SentAll().empty()) << c.keys;
        EXPECT_EQ(SentAll()[0], Action(c.wire)) << c.keys;
    }
}

TEST_F(RefPriceDialog, TheLimitModesSendTheLimitWithBothMessagesAndClose)
{
    struct Case {
        int mode;
        const char* wire;
    };
    for (const Case& c : { Case { kRefPriceUpper, "000001400" }, Case { kRefPriceLower, "000001100" } }) {
        router.ClearRecord();
        FakeActiveRow securities(kListSecurities, kAlfa);
        AcceptAction(2);
        CRefPriceLimitDlg dlg(c.mode);
        const int result = fw::test::runModal(dlg, [](fw::Dialog& d) {
            EXPECT_FALSE(d.isItemEnabled(IDC_SUP_BOARD));
            EXPECT_FALSE(d.isItemEnabled(IDC_SUP_SECURITY));
            EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
            d.userClick(fw::kIdOk);
        });
        EXPECT_EQ(result, fw::IDOK) << c.mode;
        EXPECT_EQ(SentAll(),
            (std::vector<std::string> { Action(c.wire), Announcement("NREFPRICECHGNEWS|" + kAlfaCode + "|"),
                Announcement("NREFPRICECHG|" + kAlfaCode + "|") }))
            << c.mode;
    }
}

TEST_F(RefPriceDialog, AZeroLimitKeepsOkOffAndARefusalSendsNoMessage)
{
    FakeActiveRow gamma(kListSecurities, kGamma);
    CRefPriceLimitDlg zero(kRefPriceLower);
    fw::test::runModal(zero, [](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_RP_PRICE), "") << "a limit the host has not sent is not shown as zero";
        EXPECT_EQ(d.itemText(IDC_RP_LIMIT_NOTE), "Lower limit not known yet: the host has not sent it");
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk));
        d.onCancel();
    });

    FakeActiveRow alfa(kListSecurities, kAlfa);
    router.Reply({ { 192, Refused() } });
    script.answerMessageBox(fw::IDOK);
    CRefPriceLimitDlg refused(kRefPriceUpper);
    fw::test::runModal(refused, [](fw::Dialog& d) {
        d.userClick(fw::kIdOk);
        EXPECT_TRUE(d.isVisible()) << "refused: the dialog stays";
        d.onCancel();
    });
    EXPECT_EQ(SentAll(), std::vector<std::string> { Action("000001400") });
}

// Another security starts from the value last sent, in its own decimals; the question on a
// remarkable change measures against values sent for the same security only.
TEST_F(RefPriceDialog, AnotherSecurityStartsFromTheValueLastSent)
{
    FakeActiveRow securities(kListSecurities, kAlfa);
    AcceptAction(1);
    AcceptAction(1);
    const std::string gammaCode = "0MAINGAMA00000001";
    CRefPriceLimitDlg dlg(kRefPriceTyped);
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        d.userType(IDC_RP_PRICE, "12.5");
        d.userClick(fw::kIdOk);
        d.userSelect(IDC_SUP_SECURITY, d.findStringExact(IDC_SUP_SECURITY, -1, "GAMMA"));
        EXPECT_EQ(d.itemText(IDC_RP_PRICE), "12.50") << "the value sent for ALFA";
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk)) << "nothing typed yet";
        d.userType(IDC_RP_PRICE, "25"); // twice ALFA's, and no question
        d.userClick(fw::kIdOk);
        d.onCancel();
    });
    const std::vector<std::string> sent = SentAll();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[2].substr(13, 17 + 2 + 1 + 9), gammaCode + "01v000002500");
    EXPECT_EQ(script.messageBoxes().size(), 2u) << "the two acceptances only";
}

TEST_F(RefPriceDialog, WithoutTheSecuritiesWindowTheUserChoosesAndAnUnsentChangeIsOffered)
{
    script.answerMessageBox(fw::IDNO); // do not save the change
    script.answerMessageBox(fw::IDOK); // "Invalid value."
    CRefPriceLimitDlg dlg(kRefPriceUpper);
    fw::test::runModal(dlg, [](fw::Dialog& d) {
        auto& dlg = static_cast<CRefPriceLimitDlg&>(d);
        EXPECT_EQ(dlg.Mode(), kRefPriceTyped) << "no security to take a limit from";
        EXPECT_FALSE(d.isItemEnabled(IDC_SUP_SECURITY));
        EXPECT_FALSE(d.isItemEnabled(IDC_RP_PRICE));
        d.userSelect(IDC_SUP_BOARD, 1);
        EXPECT_EQ(d.itemCount(IDC_SUP_SECURITY), 1);
        d.userSelect(IDC_SUP_SECURITY, 0);
        EXPECT_EQ(dlg.SecurityRow(), kGovt);
        d.userType(IDC_RP_PRICE, "100.25");
        d.userSelect(IDC_SUP_BOARD, 0);
        EXPECT_EQ(d.itemText(IDC_RP_PRICE), "");
        EXPECT_FALSE(d.isItemEnabled(IDC_RP_PRICE));
        d.userSelect(IDC_SUP_SECURITY, 0);
        d.userType(IDC_RP_PRICE, "99999999"); // ten digits with the decimals
        d.userClick(fw::kIdOk);
        EXPECT_EQ(d.focusId(), static_cast<uint32_t>(IDC_RP_PRICE));
        d.onCancel();
    });
    EXPECT_TRUE(SentAll().empty());
    EXPECT_EQ(script.messageBoxes(),
        (std::vector<std::string> { "Do you wish to save changes ?", "Invalid value." }));
}

// A change report of the host for one security: its items, each a tag and its value.
void Report(int row, const std::string& code, const std::vector<std::pair<char, std::string>>& items)
{
    char header[40];
    std::snprintf(header, sizeof header, "%010d%06d", 1, row);
    std::string report = std::string(header) + code + (items.size() < 10 ? "0" : "") + std::to_string(items.size());
    for (const auto& [tag, value] : items)
        report += tag + value + '#';
    SecurityTable().DecodeUpdate(report);
}

std::string Sixteen(const std::string& digits)
{
    return std::string(16 - digits.size(), '0') + digits;
}

// The security's price limits as the host reports them: a change report with its 't' and 'u'
// items, sixteen digits with the security's decimals implied.
void ReportLimits(int row, const std::string& code, const std::string& upper, const std::string& lower)
{
    Report(row, code, { { 't', Sixteen(upper) }, { 'u', Sixteen(lower) } });
}

// The three modes in both languages, for a security of 2 price decimals and one of 3 whose
// limits came from the host: the field shows the number in the user's number form, and the wire
// carries exactly that number.
TEST_F(RefPriceDialog, EveryModeSendsTheNumberTheFieldShowsInBothLanguagesWithTwoAndThreeDecimals)
{
    const std::string bondCode = "0BONDBNDX00000001";
    AddSecurity("BOND", "BNDX00000001", "BNDX", "Active", 0, 0);
    const int bond = SecurityTable().GetCount() - 1;
    SecurityTable().GetRec(bond)->nPriceDec = 3;
    // The host numbers its rows its own way: the report names another row, the code finds the bond.
    ReportLimits(bond + 7, bondCode, "119255", "88145");
    ReportLimits(kAlfa, kAlfaCode, "1639890", "1212095");
    struct Case {
        int row;
        int mode;
        const char* typed; // plainly, for the typed mode
        const char* plain; // the number meant
        const char* wire;
    } const cases[] = {
        { kAlfa, kRefPriceUpper, nullptr, "16398.90", "001639890" },
        { kAlfa, kRefPriceLower, nullptr, "12120.95", "001212095" },
        { kAlfa, kRefPriceTyped, "16398.9", "16398.90", "001639890" },
        { bond, kRefPriceUpper, nullptr, "119.255", "000119255" },
        { bond, kRefPriceLower, nullptr, "88.145", "000088145" },
        { bond, kRefPriceTyped, "101.5", "101.500", "000101500" },
    };
    for (const bool hungarian : { false, true }) {
        kv32test::Language language(hungarian);
        for (const Case& c : cases) {
            const std::string what
                = std::string(hungarian ? "hu " : "en ") + std::to_string(c.mode) + " " + c.plain;
            router.ClearRecord();
            FakeActiveRow securities(kListSecurities, c.row);
            AcceptAction(c.mode == kRefPriceTyped ? 1 : 2);
            CRefPriceLimitDlg dlg(c.mode);
            std::string shown, after;
            fw::test::runModal(dlg, [&](fw::Dialog& d) {
                if (c.typed != nullptr)
                    kv32test::Perform(d.item(IDC_RP_PRICE), kv32test::Gesture::Typed, c.typed);
                shown = d.itemText(IDC_RP_PRICE);
                EXPECT_TRUE(d.isItemEnabled(fw::kIdOk)) << what;
                d.userClick(fw::kIdOk);
                if (d.isVisible()) {
                    after = d.itemText(IDC_RP_PRICE);
                    d.onCancel();
                }
            });
            EXPECT_EQ(shown, kv32test::UserForm(c.plain, false)) << what;
            if (c.mode == kRefPriceTyped) {
                EXPECT_EQ(after, shown) << what << ": the value sent stays in the user's form";
            }
            const std::vector<std::string> sent = SentAll();
            ASSERT_FALSE(sent.empty()) << what;
            const std::string& code = c.row == bond ? bondCode : kAlfaCode;
            EXPECT_EQ(sent[0].substr(0, 44), (kUser + '7' + code + "01v" + c.wire + "##")) << what;
        }
    }
}

// Right after the logon a bond's limits come in a later page of the catch-up than the bond itself.
// The limit modes opened before they arrive show no zero: the field stays empty with the reason
// beside it in the user's language and OK is off; the limit's arrival, told to the windows by the
// table's change step, fills the field in the user's number form and offers OK, which sends it.
TEST_F(RefPriceDialog, ALimitNotSentYetIsShownAsNotKnownAndOfferedWhenItArrives)
{
    const std::string bondCode = "0BONDB00000000001";
    struct Case {
        int mode;
        uint32_t note;
        const char* plain;
        const char* wire;
    } const cases[] = {
        { kRefPriceUpper, IDS_RP_UPPER_NOT_KNOWN, "119.255", "000119255" },
        { kRefPriceLower, IDS_RP_LOWER_NOT_KNOWN, "88.145", "000088145" },
    };
    for (const bool hungarian : { false, true }) {
        kv32test::Language language(hungarian);
        for (const Case& c : cases) {
            const std::string what = std::string(hungarian ? "hu " : "en ") + std::to_string(c.mode);
            const int bond = FreshBond();
            router.ClearRecord();
            FakeActiveRow securities(kListSecurities, bond);
            AcceptAction(2);
            CRefPriceLimitDlg dlg(c.mode);
            std::string before, noteBefore, after, noteAfter;
            bool okBefore = true, okAfter = false;
            fw::test::runModal(dlg, [&](fw::Dialog& d) {
                before = d.itemText(IDC_RP_PRICE);
                noteBefore = d.itemText(IDC_RP_LIMIT_NOTE);
                okBefore = d.isItemEnabled(fw::kIdOk);
                d.userClick(fw::kIdOk); // nothing to send yet
                // The later page: the bond's limits, and the change step that tells the windows.
                ReportLimits(bond, bondCode, "119255", "88145");
                SecurityTable().ApplyPendingChanges();
                after = d.itemText(IDC_RP_PRICE);
                noteAfter = d.itemText(IDC_RP_LIMIT_NOTE);
                okAfter = d.isItemEnabled(fw::kIdOk);
                d.userClick(fw::kIdOk);
                if (d.isVisible())
                    d.onCancel();
            });
            EXPECT_EQ(before, "") << what;
            EXPECT_EQ(noteBefore, Kv32SupervisionAString(c.note)) << what;
            EXPECT_FALSE(okBefore) << what;
            EXPECT_EQ(after, kv32test::UserForm(c.plain, false)) << what;
            EXPECT_EQ(noteAfter, "") << what;
            EXPECT_TRUE(okAfter) << what;
            const std::vector<std::string> sent = SentAll();
            ASSERT_EQ(sent.size(), 3u) << what << ": the action and both messages, once the limit is known";
            EXPECT_EQ(sent[0].substr(0, 44), kUser + '7' + bondCode + "01v" + c.wire + "##") << what;
        }
    }
}

// While the limit is awaited the field is the user's. A value typed there with the keys stays
// through the securities' changes that do not bring the limit, and through the one that does:
// the limit is then named beside the field, in the user's language and number form, and OK
// sends what the user typed. Both modes, both languages.
TEST_F(RefPriceDialog, AValueTypedWhileTheLimitIsAwaitedStaysWhenUpdatesAndTheLimitArrive)
{
    const std::string bondCode = "0BONDB00000000001";
    struct Case {
        int mode;
        uint32_t note;
        uint32_t arrived;
        const char* limit; // plainly, as it arrives
    } const cases[] = {
        { kRefPriceUpper, IDS_RP_UPPER_NOT_KNOWN, IDS_RP_UPPER_ARRIVED, "119.255" },
        { kRefPriceLower, IDS_RP_LOWER_NOT_KNOWN, IDS_RP_LOWER_ARRIVED, "88.145" },
    };
    for (const bool hungarian : { false, true }) {
        kv32test::Language language(hungarian);
        for (const Case& c : cases) {
            const std::string what = std::string(hungarian ? "hu " : "en ") + std::to_string(c.mode);
            const int bond = FreshBond();
            router.ClearRecord();
            FakeActiveRow securities(kListSecurities, bond);
            AcceptAction(2);
            CRefPriceLimitDlg dlg(c.mode);
            std::string typed, afterUpdates, noteAfterUpdates, afterLimit, noteAfterLimit, afterMore;
            bool okAfterUpdates = false, okAfterLimit = false;
            const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
                kv32test::Perform(d.item(IDC_RP_PRICE), kv32test::Gesture::Typed, "101.5");
                typed = d.itemText(IDC_RP_PRICE);
                // The market moves: the bond's bid and another security's last price, each told
                // to the windows by the table's change step.
                Report(bond, bondCode, { { 'C', "000101000" } });
                SecurityTable().ApplyPendingChanges();
                Report(kAlfa, kAlfaCode, { { 'N', "000001300" } });
                SecurityTable().ApplyPendingChanges();
                afterUpdates = d.itemText(IDC_RP_PRICE);
                noteAfterUpdates = d.itemText(IDC_RP_LIMIT_NOTE);
                okAfterUpdates = d.isItemEnabled(fw::kIdOk);
                ReportLimits(bond, bondCode, "119255", "88145");
                SecurityTable().ApplyPendingChanges();
                afterLimit = d.itemText(IDC_RP_PRICE);
                noteAfterLimit = d.itemText(IDC_RP_LIMIT_NOTE);
                okAfterLimit = d.isItemEnabled(fw::kIdOk);
                ReportLimits(bond, bondCode, "120000", "88000");
                SecurityTable().ApplyPendingChanges();
                afterMore = d.itemText(IDC_RP_PRICE);
                d.userClick(fw::kIdOk);
                if (d.isVisible())
                    d.onCancel();
            });
            EXPECT_EQ(typed, kv32test::UserForm("101.500", false)) << what;
            EXPECT_EQ(afterUpdates, typed) << what << ": updates without the limit leave the typing";
            EXPECT_EQ(noteAfterUpdates, Kv32SupervisionAString(c.note)) << what;
            EXPECT_TRUE(okAfterUpdates) << what;
            EXPECT_EQ(afterLimit, typed) << what << ": the arriving limit does not overwrite the typing";
            EXPECT_EQ(noteAfterLimit,
                KvFillText(Kv32SupervisionAString(c.arrived), { kv32test::UserForm(c.limit, false) }))
                << what;
            EXPECT_TRUE(okAfterLimit) << what;
            EXPECT_EQ(afterMore, typed) << what;
            EXPECT_EQ(result, fw::IDOK) << what;
            const std::vector<std::string> sent = SentAll();
            ASSERT_EQ(sent.size(), 3u) << what;
            EXPECT_EQ(sent[0].substr(0, 44), kUser + '7' + bondCode + "01v000101500##") << what;
        }
    }
}

// A limit of zero that the host did send is a known limit: the field offers it as zero in the
// user's number form, with no note and OK off, while a limit not sent beside it is still
// awaited.
TEST_F(RefPriceDialog, AZeroLimitTheHostSentIsOfferedAsZeroAndToldFromOneNotSent)
{
    const std::string bondCode = "0BONDB00000000001";
    struct Case {
        std::vector<std::pair<char, std::string>> sent; // the limits the host has sent
        int mode;
        const char* shown; // plainly; empty when awaited
        uint32_t note; // 0: none
    };
    const std::vector<Case> cases = {
        { { { 't', Sixteen("0") }, { 'u', Sixteen("0") } }, kRefPriceUpper, "0.000", 0 },
        { { { 't', Sixteen("0") }, { 'u', Sixteen("0") } }, kRefPriceLower, "0.000", 0 },
        { { { 't', Sixteen("0") } }, kRefPriceUpper, "0.000", 0 },
        { { { 't', Sixteen("0") } }, kRefPriceLower, "", IDS_RP_LOWER_NOT_KNOWN },
        { { { 'u', Sixteen("0") } }, kRefPriceUpper, "", IDS_RP_UPPER_NOT_KNOWN },
    };
    for (const bool hungarian : { false, true }) {
        kv32test::Language language(hungarian);
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            const std::string what = std::string(hungarian ? "hu " : "en ") + "case " + std::to_string(i);
            const int bond = FreshBond();
            Report(bond, bondCode, c.sent);
            router.ClearRecord();
            FakeActiveRow securities(kListSecurities, bond);
            CRefPriceLimitDlg dlg(c.mode);
            std::string shown, note, afterUpdate;
            bool ok = true;
            fw::test::runModal(dlg, [&](fw::Dialog& d) {
                shown = d.itemText(IDC_RP_PRICE);
                note = d.itemText(IDC_RP_LIMIT_NOTE);
                ok = d.isItemEnabled(fw::kIdOk);
                d.userClick(fw::kIdOk); // nothing to send
                Report(bond, bondCode, { { 'C', "000101000" } });
                SecurityTable().ApplyPendingChanges();
                afterUpdate = d.itemText(IDC_RP_PRICE);
                d.onCancel();
            });
            EXPECT_EQ(shown, *c.shown == '\0' ? std::string() : kv32test::UserForm(c.shown, false)) << what;
            EXPECT_EQ(note, c.note == 0 ? std::string() : Kv32SupervisionAString(c.note)) << what;
            EXPECT_FALSE(ok) << what;
            EXPECT_EQ(afterUpdate, shown) << what;
            EXPECT_TRUE(SentAll().empty()) << what;
        }
    }
}

// The value sent last is offered for the next security in its decimals and the user's form; one
// with more decimals than the next security has is not offered changed.
TEST_F(RefPriceDialog, TheValueLastSentIsOfferedInTheUsersFormAndTheNextSecurityDecimals)
{
    AddSecurity("MAIN", "TRIP00000001", "TRIPLE", "Active", 0, 0);
    SecurityTable().GetRec(SecurityTable().GetCount() - 1)->nPriceDec = 3;
    for (const bool hungarian : { false, true }) {
        kv32test::Language language(hungarian);
        router.ClearRecord();
        FakeActiveRow securities(kListSecurities, kAlfa);
        AcceptAction(1);
        AcceptAction(1);
        CRefPriceLimitDlg dlg(kRefPriceTyped);
        std::string offered, backAgain;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            kv32test::Perform(d.item(IDC_RP_PRICE), kv32test::Gesture::Typed, "12.5");
            d.userClick(fw::kIdOk);
            d.userSelect(IDC_SUP_SECURITY, d.findStringExact(IDC_SUP_SECURITY, -1, "TRIPLE"));
            offered = d.itemText(IDC_RP_PRICE);
            kv32test::Perform(d.item(IDC_RP_PRICE), kv32test::Gesture::Typed, "12.505");
            d.userClick(fw::kIdOk);
            d.userSelect(IDC_SUP_SECURITY, d.findStringExact(IDC_SUP_SECURITY, -1, "GAMMA"));
            backAgain = d.itemText(IDC_RP_PRICE);
            d.onCancel();
        });
        EXPECT_EQ(offered, kv32test::UserForm("12.500", false)) << hungarian;
        EXPECT_EQ(backAgain, "") << hungarian << ": 12.505 has no two-decimal form";
        const std::vector<std::string> sent = SentAll();
        ASSERT_EQ(sent.size(), 4u) << hungarian;
        EXPECT_EQ(sent[2].substr(13, 17 + 2 + 1 + 9), "0MAINTRIP00000001" + std::string("01v000012505"));
    }
}

} // namespace
