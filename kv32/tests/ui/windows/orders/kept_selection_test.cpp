// The private order book and the orders window keep the user's selection and current cell on the
// records chosen where the book or the order table moves records to other places: Delete closes
// the book up behind the orders it takes out, Move to a work area files the orders away from a
// window that shows only their old work area, and a market maker's dead quote gives its place to
// the next quote. The selection stays on the chosen records that remain, or is empty, and never
// lands on a record the user did not choose. Real shown windows, rows clicked (Ctrl to add or take
// out a row) and commands run from the menu, the work area typed into its dialog, in
// English and Hungarian.
#include <cstring>
#include <set>

#include "fw/test/keys.h"
#include "fw/ui/app.h"
#include "fw/ui/mainframe.h"

#include "kv32/logic/filters/private_order_filter.h"
#include "kv32/logic/lists/private_orders_list.h"
#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/ui/windows/private_orders_view.h"
#include "support/grid_gestures.h"
#include "ui/windows/list_fixture.h"
#include <QMdiArea>

namespace {

using namespace kv32test;

class KeptSelection : public ListWindows, public ::testing::WithParamInterface<fw::Language> {
protected:
    void SetUp() override
    {
        ListWindows::SetUp();
        if (HasFatalFailure())
            return;
        fw::setLanguage(GetParam());
    }

    // Shown, large enough for every row.
    template <class View> View* OpenShown(std::uint32_t table)
    {
        auto* view = Open<View>(table);
        if (view == nullptr)
            return nullptr;
        view->parentFrame()->resize(900, 420);
        // In front, as after the user clicked into it.
        fw::App::instance()->mainFrame()->mdiArea()->setActiveSubWindow(view->parentFrame());
        fw::test::processEvents();
        return view->isVisible() ? view : nullptr;
    }

    // The rows the user picks by the names `nameOf` gives them: a click on the first, Ctrl and a
    // click on each further one (a second time on a row takes it out again).
    template <class NameOf> void Click(CListView& view, NameOf nameOf, const std::vector<std::string>& names)
    {
        bool first = true;
        for (const std::string& name : names) {
            int row = 0;
            for (int r = 1; r <= view.rowCount() && row == 0; ++r)
                if (nameOf(r) == name)
                    row = r;
            ASSERT_TRUE(ClickCell(view, row, 1, first ? Qt::NoModifier : Qt::ControlModifier)) << name;
            first = false;
        }
    }
    template <class NameOf> static std::set<std::string> Highlighted(CListView& view, NameOf nameOf)
    {
        std::set<std::string> names;
        for (int row : view.selectedRows())
            names.insert(nameOf(row));
        return names;
    }
    template <class NameOf> static std::string Current(CListView& view, NameOf nameOf)
    {
        const fw::GridCell cell = view.currentCell();
        return cell.valid() && cell.row > 0 ? nameOf(cell.row) : "(none)";
    }

    // Runs the command as the user's menu does: only while the window enables it. (The popup of
    // a row shows what the user's stored layout names; this session keeps none.)
    static bool Run(CListView& view, std::uint32_t command)
    {
        return fw::App::runCommandIfEnabled(&view, command);
    }
};

class PrivateBookSelection : public KeptSelection {
protected:
    void SetUp() override
    {
        KeptSelection::SetUp();
        if (!HasFatalFailure())
            Reset();
    }
    // The window over the whole book again: P1 ... P6 in DESK A, in the book's order.
    void Reset()
    {
        app->CloseAllDocuments();
        LocalOrderTable().RemoveAll();
        for (int n = 1; n <= 6; ++n) {
            CLocalOrderRec rec;
            std::snprintf(rec.szWorkArea, sizeof rec.szWorkArea, "DESK A");
            std::snprintf(rec.szSecurityCode, sizeof rec.szSecurityCode, "0BRD1INSTR0000001");
            std::snprintf(rec.szBoardName, sizeof rec.szBoardName, "Main board");
            std::snprintf(rec.szTrdAcc, sizeof rec.szTrdAcc, "ACC1");
            std::snprintf(rec.szBuySell, sizeof rec.szBuySell, "%s", OrderTable().GetSideText('B').c_str());
            std::snprintf(rec.szReference, sizeof rec.szReference, "P%d", n);
            rec.dPrice = CDouble(100.0 + n, 2);
            rec.dQty = CDouble(10, 0);
            LocalOrderTable().Insert(rec);
        }
        view = OpenShown<CPrivateOrderView>(CPrivateOrderDoc::kTableId);
        ASSERT_NE(view, nullptr);
        doc = dynamic_cast<CPrivateOrderDoc*>(view->GetDocument());
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->GetRowCount(), 6);
    }
    std::string Reference(int gridRow) const
    {
        const CLocalOrderRec* order = doc->GetRowOrder(doc->MapRowView2Doc(gridRow));
        return order == nullptr ? "(none)" : order->szReference;
    }
    auto Name() const
    {
        return [this](int gridRow) { return Reference(gridRow); };
    }
    std::vector<std::string> Book() const
    {
        std::vector<std::string> refs;
        for (int i = 0; i < LocalOrderTable().GetSize(); ++i)
            refs.push_back(LocalOrderTable().GetAt(i)->szReference);
        return refs;
    }

    CPrivateOrderView* view = nullptr;
    CPrivateOrderDoc* doc = nullptr;
};

// Delete takes the selected orders out and the book closes up behind them: the orders that move
// into their places are not selected, and a current order that stays keeps the current cell, in the
// book's order and sorted by price, highest first.
TEST_P(PrivateBookSelection, DeleteLeavesNoSelectionOnTheOrdersThatMoveUp)
{
    const struct {
        const char* what;
        bool sorted;
        std::vector<std::string> clicks;
        std::vector<std::string> book;
        std::string current;
    } cases[] = {
        { "two orders", false, { "P2", "P4" }, { "P1", "P3", "P5", "P6" }, "(none)" },
        { "one order, the current one taken out of the selection", false, { "P3", "P5", "P5" },
            { "P1", "P2", "P4", "P5", "P6" }, "P5" },
        { "two orders of a sorted window", true, { "P5", "P2" }, { "P1", "P3", "P4", "P6" }, "(none)" },
        { "one order of a sorted window, another current", true, { "P4", "P1", "P1" },
            { "P1", "P2", "P3", "P5", "P6" }, "P1" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.sorted)
            doc->SetSortColumn(6, 0); // the price, highest first
        Click(*view, Name(), c.clicks);
        const fw::GridCell current = view->currentCell();
        ASSERT_TRUE(current.valid());
        ASSERT_TRUE(Run(*view, ID_POB_DELETE));
        EXPECT_EQ(Book(), c.book);
        EXPECT_EQ(Highlighted(*view, Name()), std::set<std::string> {});
        EXPECT_EQ(Current(*view, Name()), c.current);
        Reset();
        ASSERT_FALSE(HasFatalFailure());
    }
}

// Move files the chosen orders under the work area typed into its dialog: a window of every work
// area keeps them selected; a window of their old work area alone lets them go, and its selection
// with them.
TEST_P(PrivateBookSelection, MoveKeepsTheSelectionOnTheMovedOrdersOrLetsItGoWithThem)
{
    const struct {
        const char* what;
        bool onlyDeskA;
        std::set<std::string> highlighted;
        std::string current;
    } cases[] = {
        { "every work area shown", false, { "P3", "P5" }, "P5" },
        { "DESK A alone shown", true, {}, "(none)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.onlyDeskA) {
            auto* criteria = dynamic_cast<CCriteriaOf<CPrivateOrderFilter, CLocalOrderRec>*>(&doc->Filter());
            ASSERT_NE(criteria, nullptr);
            criteria->Get().m_bNoFiltering = 0;
            criteria->Get().m_bAllWAI = 0;
            criteria->Get().m_aWAI = { "DESK A" };
        }
        doc->SetSortColumn(6, 0); // the price, highest first
        Click(*view, Name(), { "P3", "P5" });
        {
            fw::test::Script script;
            script.expectDialog(IDD_WAI, [](fw::Dialog& d) {
                ASSERT_TRUE(fw::test::showActive(d));
                d.gotoItem(IDC_WAI_NAME);
                fw::test::typeKeys("DESK B");
                fw::test::pressKey(Qt::Key_Return);
            });
            ASSERT_TRUE(Run(*view, ID_POB_MOVE));
            EXPECT_EQ(script.dialogsShown(), std::vector<std::uint32_t> { IDD_WAI });
        }
        for (int i = 0; i < LocalOrderTable().GetSize(); ++i) {
            const CLocalOrderRec& order = *LocalOrderTable().GetAt(i);
            const std::string ref = order.szReference;
            EXPECT_STREQ(order.szWorkArea, ref == "P3" || ref == "P5" ? "DESK B" : "DESK A") << ref;
        }
        EXPECT_EQ(doc->GetRowCount(), c.onlyDeskA ? 4 : 6);
        EXPECT_EQ(Highlighted(*view, Name()), c.highlighted);
        EXPECT_EQ(Current(*view, Name()), c.current);
        Reset();
        ASSERT_FALSE(HasFatalFailure());
    }
}

// In the market maker's overwrite mode a quote withdrawn with nothing traded gives its row to the
// next quote: a selected dead quote's selection does not pass to the new quote, and the current
// cell on it goes with it.
TEST_P(KeptSelection, ARowReusedForTheNextQuoteDoesNotCarryTheSelection)
{
    const int savedMode = iMMOverWrite;
    iMMOverWrite = 1;
    const auto quote = [&](long long number, char status) {
        OrderSpec s;
        s.number = number;
        s.status = status;
        s.price = 12000 + number;
        s.flags[COrderTable::kMarketMakerFlag] = '1';
        Order(s);
        OrderTable().OnPostReceive();
        fw::test::processEvents();
    };
    const struct {
        const char* what;
        std::vector<std::string> clicks;
        std::set<std::string> highlighted;
        std::string current;
    } cases[] = {
        { "the dead quote selected with another", { "61", "63" }, { "63" }, "63" },
        { "the dead quote current", { "63", "61" }, { "63" }, "(none)" },
        { "the dead quote not chosen", { "62" }, { "62" }, "62" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app->CloseAllDocuments();
        OrderTable().Free();
        OrderTable().m_nMaxOrderNo = 0;
        std::memcpy(OrderTable().m_szLastOrderNo, "000000000000", 13);
        quote(61, 'O');
        Order(62, 'O');
        quote(63, 'O');
        auto* view = OpenShown<COrdersView>(8);
        ASSERT_NE(view, nullptr);
        auto* doc = dynamic_cast<COrdersDoc*>(view->GetDocument());
        const auto number = [doc](int gridRow) {
            const COrderRec* order = doc->GetRowRecord(doc->MapRowView2Doc(gridRow));
            return order == nullptr ? std::string("(none)") : std::to_string(order->nOrderNo);
        };
        Click(*view, number, c.clicks);
        const std::set<std::string> chosen = Highlighted(*view, number);
        quote(61, 'W'); // withdrawn, nothing traded: its row is free
        ASSERT_EQ(doc->GetRowCount(), 3);
        EXPECT_EQ(Highlighted(*view, number), chosen) << "the withdrawn quote is still the one chosen";
        quote(64, 'O'); // takes the dead quote's row
        ASSERT_EQ(OrderTable().GetCount(), 3) << "the row was reused";
        EXPECT_EQ(Highlighted(*view, number), c.highlighted);
        EXPECT_EQ(Current(*view, number), c.current);
    }
    iMMOverWrite = savedMode;
}

std::string LanguageName(const ::testing::TestParamInfo<fw::Language>& info)
{
    return info.param == fw::Language::English ? "English" : "Hungarian";
}

INSTANTIATE_TEST_SUITE_P(Languages, PrivateBookSelection,
    ::testing::Values(fw::Language::English, fw::Language::Hungarian), LanguageName);
INSTANTIATE_TEST_SUITE_P(Languages, KeptSelection,
    ::testing::Values(fw::Language::English, fw::Language::Hungarian), LanguageName);

} // namespace
