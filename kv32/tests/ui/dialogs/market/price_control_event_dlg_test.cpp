// The price control event viewer: what it shows of reference price and price
// limit changes, of a security that is gone, and which events it leaves alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fw/test/fwtest.h"
#include "kv32/logic/res/market_dialogs_ids.h"
#include "kv32/ui/dialogs/market/price_control_event_dlg.h"
#include "support/kv32_fixture.h"
#include "ui/dialogs/deals/deal_fixture.h"

namespace {

using namespace dealtest;

// Each test starts from FillMarket's boards and securities plus one exchange message under key
// 00000042, whose text the viewer shows for any event carrying that key. The destructor empties
// the event and message tables before ClearMarket, so no row is left for the next test.
class PriceControlEventViewer : public kv32test::Kv32Fixture {
protected:
    PriceControlEventViewer()
    {
        FillMarket();
        ExchMessageRec m {};
        std::strcpy(m.szKey, "00000042");
        std::strcpy(m.szReceived, "Limits widened after the auction.");
        ExchMessageTable().AddRec(m);
    }
    ~PriceControlEventViewer() override
    {
        TradeEventTable().Free();
        ExchMessageTable().Free();
        ClearMarket();
    }
    // Adds an event with fixed figures: a reference of 12.75 at two decimals and limits of 10.0
    // and 7.5 at three. The expected texts 12.75, 10.000 and 7.500 come from these decimals. It
    // returns GetCount() - 1, which the tests use as the row of the record just added.
    static int AddEvent(char type, const char* security, const char* key)
    {
        TradeEventRec e;
        e.cEventType = type;
        std::strcpy(e.szObjectCode, security);
        std::strcpy(e.szMessageKey, key);
        e.dRefPrice = CDouble(12.75, 2);
        e.dUpperLimit = CDouble(10.0, 3);
        e.dLowerLimit = CDouble(7.5, 3);
        TradeEventTable().AddRec(e);
        return TradeEventTable().GetCount() - 1;
    }
};

TEST_F(PriceControlEventViewer, ShowsTheValuesOfItsKind)
{
    // One row per event: the expected caption and field texts, with an empty string wherever the
    // viewer leaves a field blank for that kind of event.
    struct Case {
        const char* name;
        char type;
        const char* security;
        const char* key;
        std::string title, board, shortName, reference, lower, upper, message;
    };
    // A G event fills only the reference price and an H event only the two limits. The third case
    // names GONE and a key with no message, so board and short name stay empty and the fallback
    // text is shown instead of the exchange message.
    const Case cases[] = {
        { "reference price", 'G', "BETA", "00000042", "Change Reference Price", "Main Board", "BETA", "12.75",
            "", "", "Limits widened after the auction." },
        { "price limits", 'H', "GOVT", "00000042", "Change Price Limit", "Bond Board", "GOVT", "", "7.500",
            "10.000", "Limits widened after the auction." },
        { "a security that is gone", 'H', "GONE", "00000099", "Change Price Limit", "", "", "", "7.500",
            "10.000", "No Message was found" },
    };
    for (const Case& c : cases) {
        const int row = AddEvent(c.type, c.security, c.key);
        fw::test::Script script;
        // The script answers the dialog as it opens and checks every field. Focus must start on
        // OK, and clicking OK is what makes KvShowPriceControlEvent return IDOK.
        script.expectDialog(IDD_PRICE_CONTROL_EVENT, [&](fw::Dialog& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), c.title) << c.name;
            EXPECT_EQ(d.itemText(IDC_PC_BOARD), c.board) << c.name;
            EXPECT_EQ(d.itemText(IDC_PC_SECURITY), c.shortName) << c.name;
            EXPECT_EQ(d.itemText(IDC_PC_REFERENCE), c.reference) << c.name;
            EXPECT_EQ(d.itemText(IDC_PC_LOWER), c.lower) << c.name;
            EXPECT_EQ(d.itemText(IDC_PC_UPPER), c.upper) << c.name;
            EXPECT_EQ(d.itemText(IDC_PC_MESSAGE), c.message) << c.name;
            EXPECT_EQ(d.focusId(), fw::kIdOk) << c.name;
            d.userClick(fw::kIdOk);
        });
        EXPECT_EQ(KvShowPriceControlEvent(row), fw::IDOK) << c.name;
    }
}

// ALFA stands on the main and on the bond board: an event that names it by its key shows the
// board of that key, not the first board that lists the short name.
TEST_F(PriceControlEventViewer, TheBoardIsTheOneOfTheEventsSecurity)
{
    // The fixture's market lists ALFA on two boards. The lookup by board gives the bond row, whose
    // code the events below carry.
    const int bondAlfa = SecurityTable().FindOnBoard("ALFA", "Bond Board");
    ASSERT_GE(bondAlfa, 0);
    ASSERT_NE(SecurityTable().FindByName("ALFA"), bondAlfa)
        << "the short name alone finds the main board first";
    for (char type : { 'G', 'H' }) {
        // The event carries the bond row's szCode, not the short name, so the board shown can only
        // come from a lookup by that code.
        const int row = AddEvent(type, SecurityTable().GetRec(bondAlfa)->szCode, "00000042");
        fw::test::Script script;
        script.expectDialog(IDD_PRICE_CONTROL_EVENT, [&](fw::Dialog& d) {
            EXPECT_EQ(d.itemText(IDC_PC_BOARD), "Bond Board") << type;
            EXPECT_EQ(d.itemText(IDC_PC_SECURITY), "ALFA") << type;
            d.userClick(fw::kIdOk);
        });
        EXPECT_EQ(KvShowPriceControlEvent(row), fw::IDOK) << type;
    }
}

TEST_F(PriceControlEventViewer, OtherEventsAndMissingRowsOpenNothing)
{
    // Type 'A' is neither G nor H, so the call returns IDCANCEL without a dialog. Row -1 and the
    // row just past the last one are out of range and give the same result.
    const int suspend = AddEvent('A', "BETA", "00000042");
    fw::test::Script script; // a dialog opened without a script fails the test
    EXPECT_EQ(KvShowPriceControlEvent(suspend), fw::IDCANCEL);
    EXPECT_EQ(KvShowPriceControlEvent(-1), fw::IDCANCEL);
    EXPECT_EQ(KvShowPriceControlEvent(suspend + 1), fw::IDCANCEL);
    EXPECT_TRUE(script.dialogsShown().empty());
}

} // namespace
