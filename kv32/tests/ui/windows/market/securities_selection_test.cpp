// The Securities window keeps the user's selection and current cell on the securities chosen while
// the window moves under them: other securities' bids sort in above, a chosen one's bid moves it,
// the security table is updated whole, the user sorts the other way or picks the securities anew;
// and while the suspension question is up and the bids re-sort the window, Yes suspends the two
// chosen and the highlight is still on them. A real shown window, its rows clicked and its title's
// popup opened by a right-click as a person does, the question answered by its keys, in English and
// Hungarian.
#include "ui/windows/market/market_fixture.h"

#include <QTableView>
#include <cstdio>
#include <functional>
#include <set>

#include "kv32/logic/host/frame_work.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/lists/securities_list.h"
#include "kv32/logic/res/market_window_strings.h"
#include "kv32/logic/tables/table_updates.h"
#include "kv32/ui/windows/securities_view.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/res/grid_ids.h"
#include "support/grid_gestures.h"

namespace {

using namespace kv32test;

constexpr int kSecurities = 8;

std::string Instrument(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "INSTR%07d", n);
    return text;
}

// A bid of the change report in cents, eight digits.
std::string Price(int cents)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08d", cents);
    return text;
}

class SecuritiesSelection : public MarketWindows, public ::testing::WithParamInterface<fw::Language> {
protected:
    void SetUp() override
    {
        MarketWindows::SetUp();
        if (HasFatalFailure())
            return;
        fw::setLanguage(GetParam());
        // S1 ... S8, the higher the number the higher the bid.
        for (int n = 1; n <= kSecurities; ++n)
            rows.push_back(Security("S" + std::to_string(n), "BRD1", Instrument(n)));
        view = Open<CSecsView>(CSecsDoc::kTableId);
        ASSERT_NE(view, nullptr);
        view->parentFrame()->resize(900, 420);
        Activate(*view);
        doc = view->GetSecsDoc();
        doc->SetRows(rows);
        std::vector<std::pair<int, int>> bids;
        for (int n = 1; n <= kSecurities; ++n)
            bids.push_back({ n, 10000 + 100 * n });
        Bids(bids);
        fw::test::processEvents();
        ASSERT_TRUE(view->isVisible());
    }

    // The host's change reports of these bids (security number, cents), told at the next poll.
    void Bids(const std::vector<std::pair<int, int>>& bids, bool poll = true)
    {
        for (const auto& [n, cents] : bids)
            Feed(SecurityTable(), CSecurityTable::kChangeRequest,
                SecurityChange(++seq, rows[static_cast<std::size_t>(n - 1)], "0BRD1" + Instrument(n),
                    { { 'C', Price(cents) } }));
        if (!poll)
            return;
        clock.advance(100);
        work.Run(pollSession);
        fw::test::processEvents();
    }

    // The display column of the Bid column.
    int BidColumn() const
    {
        for (int col = 1; col <= doc->GetColumnNumber(); ++col)
            if (doc->MapColView2Doc(col) == 2904 - CSecsDoc::kFirstColumn)
                return col;
        return 0;
    }

    // As the user sorts: a right-click on the Bid title and the sort command in its popup.
    bool SortByBid(std::uint32_t command)
    {
        bool offered = false;
        fw::MainFrame::setPopupHook([&](const fw::Menu& shown) -> std::uint32_t {
            offered = Offers(shown, command);
            return offered ? command : 0u;
        });
        RightClickCell(*view, 0, BidColumn());
        fw::MainFrame::setPopupHook({});
        return offered;
    }

    std::string NameOfGridRow(int gridRow) const
    {
        const SecurityRec* s = doc->GetRowRecord(doc->MapRowView2Doc(gridRow));
        return s == nullptr ? "(none)" : s->szShortName;
    }

    // The grid row that shows the security now; 0 none.
    int GridRowOf(const std::string& name) const
    {
        for (int r = 1; r <= view->rowCount(); ++r)
            if (NameOfGridRow(r) == name)
                return r;
        return 0;
    }

    // The rows the user picks: a click on the first, Ctrl and a click on each further one.
    void Choose(const std::vector<std::string>& names)
    {
        bool first = true;
        for (const std::string& name : names) {
            ASSERT_TRUE(ClickCell(*view, GridRowOf(name), 1, first ? Qt::NoModifier : Qt::ControlModifier))
                << name;
            first = false;
        }
    }

    // What the grid shows highlighted, by security.
    std::multiset<std::string> Highlighted() const
    {
        std::multiset<std::string> names;
        for (int row : view->selectedRows())
            names.insert(NameOfGridRow(row));
        return names;
    }
    std::string Current() const
    {
        const fw::GridCell cell = view->currentCell();
        return cell.valid() && cell.row > 0 ? NameOfGridRow(cell.row) : "(none)";
    }
    std::vector<std::string> Order() const
    {
        std::vector<std::string> names;
        for (int r = 1; r <= view->rowCount(); ++r)
            names.push_back(NameOfGridRow(r));
        return names;
    }

    CSession pollSession { "TRADER01" };
    CKvPollWork work;
    long long seq = 0;
    std::vector<int> rows;
    CSecsView* view = nullptr;
    CSecsDoc* doc = nullptr;
};

TEST_P(SecuritiesSelection, EveryUpdateLeavesTheSelectionOnTheChosenSecurities)
{
    ASSERT_TRUE(SortByBid(ID_SORT_DESCENDING));
    ASSERT_EQ(Order(), (std::vector<std::string> { "S8", "S7", "S6", "S5", "S4", "S3", "S2", "S1" }));
    Choose({ "S5", "S2" });
    ASSERT_EQ(Highlighted(), (std::multiset<std::string> { "S2", "S5" }));
    ASSERT_EQ(Current(), "S2");
    const struct {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> order; // top rows
        std::multiset<std::string> chosen;
    } steps[] = {
        { "two securities' bids sort in above",
            [&] {
                Bids({ { 1, 20000 }, { 3, 20100 } });
            },
            { "S3", "S1", "S8" }, { "S2", "S5" } },
        { "a chosen security's bid moves it up",
            [&] {
                Bids({ { 2, 19000 } });
            },
            { "S3", "S1", "S2" }, { "S2", "S5" } },
        { "the security table updated whole",
            [&] {
                Bids({ { 5, 30000 }, { 4, 29000 } }, false);
                KvUpdateAllDocuments(CSecsDoc::kTableId);
            },
            { "S5", "S4", "S3" }, { "S2", "S5" } },
        { "sorted the other way by the user", [&] { ASSERT_TRUE(SortByBid(ID_SORT_ASCENDING)); },
            { "S6", "S7", "S8" }, { "S2", "S5" } },
        { "the securities picked anew without S5",
            [&] {
                doc->SetRows({ rows[7], rows[1], rows[0], rows[6], rows[2] });
            },
            { "S7", "S8", "S2" }, { "S2" } },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const std::vector<std::string> order = Order();
        EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 3), step.order)
            << "the window moved";
        EXPECT_EQ(Highlighted(), step.chosen);
        EXPECT_EQ(Current(), "S2");
    }
}

// A security picked twice is two records: the row the user chose keeps the selection, not the
// other row of the same security.
TEST_P(SecuritiesSelection, TheRowChosenOfASecurityShownTwiceKeepsTheSelection)
{
    doc->SetRows({ rows[1], rows[0], rows[2], rows[1] });
    ASSERT_TRUE(SortByBid(ID_SORT_DESCENDING));
    // S3, S2 (document row 0), S2 (document row 3), S1.
    ASSERT_EQ(doc->MapRowView2Doc(3), 3);
    ASSERT_TRUE(ClickCell(*view, 3, 1));
    Bids({ { 1, 20000 } });
    ASSERT_EQ(NameOfGridRow(1), "S1") << "S1 sorted in above";
    std::vector<unsigned> selected;
    doc->GetSelectedRows(selected);
    EXPECT_EQ(selected, std::vector<unsigned> { 3 });
    EXPECT_EQ(doc->GetCurrentIndex(), 3);
}

// Suspend > Security on two chosen securities asks first; while the question is up the bids
// re-sort the window. Yes, pressed by its access key, suspends the two chosen (one record each),
// and the highlight is still on them.
TEST_P(SecuritiesSelection, TheSuspensionQuestionActsOnTheChosenAndLeavesTheHighlightOnThem)
{
    session.m_bConfirm = 1;
    router->AnswerWith([](const std::vector<Msg>&) {
        return std::vector<Msg> { { 193, WithZero("accepted") } };
    });
    ASSERT_TRUE(SortByBid(ID_SORT_DESCENDING));
    Choose({ "S5", "S2" });
    std::multiset<std::string> whileUp;
    std::vector<std::string> orderWhileUp;
    {
        fw::test::Script script;
        script.whileMessageBoxOpen([&](QDialog& box) {
            Bids({ { 1, 20000 }, { 3, 20100 } });
            orderWhileUp = Order();
            whileUp = Highlighted();
            EXPECT_TRUE(fw::test::pressBoxAnswer(box, fw::IDYES, fw::test::Road::AltKey));
        });
        // As the user's menu runs it: only while the window enables it.
        ASSERT_TRUE(fw::App::runCommandIfEnabled(view, ID_MW_SUSPEND_SECURITY));
        ASSERT_EQ(script.messageBoxes().size(), 1u);
        EXPECT_EQ(script.messageBoxes()[0], fw::loadString(IDS_CONFIRM_OPERATION));
        EXPECT_TRUE(script.allAnswersUsed());
    }
    EXPECT_EQ(std::vector<std::string>(orderWhileUp.begin(), orderWhileUp.begin() + 2),
        (std::vector<std::string> { "S3", "S1" }))
        << "two securities sorted in above while the question was up";
    EXPECT_EQ(whileUp, (std::multiset<std::string> { "S2", "S5" }));
    std::multiset<std::string> suspended;
    for (const std::string& text : Sent(142))
        suspended.insert(text.substr(13, 12));
    EXPECT_EQ(suspended, (std::multiset<std::string> { Instrument(2), Instrument(5) }));
    EXPECT_EQ(Highlighted(), (std::multiset<std::string> { "S2", "S5" }));
    EXPECT_EQ(Current(), "S2");
}

INSTANTIATE_TEST_SUITE_P(Languages, SecuritiesSelection,
    ::testing::Values(fw::Language::English, fw::Language::Hungarian),
    [](const ::testing::TestParamInfo<fw::Language>& info) {
        return info.param == fw::Language::English ? std::string("English") : std::string("Hungarian");
    });

} // namespace
