// Prices at the poll's pace: in high-speed mode the polls come every 100 ms, and the figures each
// poll brings show in the Securities, Securities on Boards and Indices windows right after it,
// while the change indication (the flash, then the direction's colour) keeps counting seconds.
#include "ui/windows/market/market_fixture.h"

#include <QAbstractItemModel>
#include <set>

#include "kv32/logic/host/frame_work.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/lists/indices_list.h"
#include "kv32/logic/lists/sec_boards_list.h"
#include "kv32/logic/lists/securities_list.h"
#include "kv32/logic/tables/table_settings.h"
#include "kv32/ui/windows/indices_view.h"
#include "kv32/ui/windows/sec_boards_view.h"
#include "kv32/ui/windows/securities_view.h"

namespace {

using namespace kv32test;

// The rows of a window's grid repainted since the last look.
class RepaintedRows {
public:
    explicit RepaintedRows(QAbstractItemModel& model)
        : m_model(model)
    {
        m_connection = QObject::connect(&model, &QAbstractItemModel::dataChanged,
            [this](const QModelIndex& first, const QModelIndex& last) {
                for (int row = first.row(); row <= last.row(); ++row)
                    m_rows.insert(row);
            });
    }
    ~RepaintedRows() { QObject::disconnect(m_connection); }
    RepaintedRows(const RepaintedRows&) = delete;
    RepaintedRows& operator=(const RepaintedRows&) = delete;

    std::set<int> Take() { return std::exchange(m_rows, {}); }
    // The text the grid shows in a row under the column of this title.
    std::string Cell(int row, const char* title) const
    {
        for (int col = 0; col < m_model.columnCount(); ++col)
            if (m_model.headerData(col, Qt::Horizontal, Qt::DisplayRole).toString() == QString::fromUtf8(title))
                return m_model.data(m_model.index(row, col), Qt::DisplayRole).toString().toStdString();
        return "(no column " + std::string(title) + ")";
    }

private:
    QAbstractItemModel& m_model;
    QMetaObject::Connection m_connection;
    std::set<int> m_rows;
};

class HighSpeedPrices : public MarketWindows {
protected:
    // An index on the main board: the host marks it with 'Y' in its snapshot.
    int Index(const std::string& shortName, const std::string& instrument)
    {
        SecuritySpec s;
        s.key = ++key;
        s.shortName = shortName;
        s.instrument = instrument;
        std::string record = SecuritySnapshot(s);
        Place(record, 367, "Y");
        SecurityTable().DecodeSnapshot(record);
        return SecurityTable().GetCount() - 1;
    }
    // One poll of the high-speed mode, 100 ms after the last, bringing these reports.
    void Poll(const std::vector<std::string>& reports)
    {
        clock.advance(100);
        for (const std::string& report : reports)
            Feed(SecurityTable(), CSecurityTable::kChangeRequest, report);
        work.Run(pollSession);
        fw::test::processEvents();
    }

    CSession pollSession { "TRADER01" };
    CKvPollWork work;
    long long seq = 0;
};

TEST_F(HighSpeedPrices, EveryPollShowsItsFiguresAndTheFlashKeepsTheSecond)
{
    const int alfa = Security("ALFA");
    const int beta = Security("BETA", "BRD1", "INSTR0000002");
    const int bux = Index("BUX", "INDEX0000001");
    const std::string alfaCode = "0BRD1INSTR0000001";
    const std::string buxCode = "0BRD1INDEX0000001";
    auto* securities = Open<CSecsView>(6);
    ASSERT_NE(securities, nullptr);
    securities->GetSecsDoc()->SetRows({ beta, alfa });
    auto* boards = Open<CSecBrdsView>(CSecBrdsDoc::kTableId);
    auto* indices = Open<CIndicesView>(CIndicesDoc::kTableId);
    ASSERT_NE(boards, nullptr);
    ASSERT_NE(indices, nullptr);
    ASSERT_EQ(indices->GetListDoc()->GetRowCount(), 1);
    RepaintedRows securitiesRows(securities->model());
    RepaintedRows boardsRows(boards->model());
    RepaintedRows indicesRows(indices->model());
    KvTableSettings().nFlashDelay = 1;
    KvTableSettings().nColorDelay = 3;

    work.Run(pollSession); // the indication's first step, with nothing to show
    securitiesRows.Take();
    boardsRows.Take();
    indicesRows.Take();
    const SecurityRec& rec = *SecurityTable().GetRec(alfa);
    // A new bid and last every poll for a second and a half, the change today up.
    for (int poll = 1; poll <= 15; ++poll) {
        const std::string cents = (poll < 10 ? "0" : "") + std::to_string(poll);
        Poll({ SecurityChange(++seq, alfa, alfaCode, { { 'C', "000100" + cents }, { 'N', "000100" + cents },
                   { 'P', "000000050" } }),
            SecurityChange(++seq, bux, buxCode, { { 'N', "000100" + cents } }) });
        SCOPED_TRACE("poll " + std::to_string(poll) + " at " + std::to_string(poll * 100) + " ms");
        EXPECT_EQ(securitiesRows.Take(), std::set<int> { 1 }) << "ALFA is the window's second row";
        EXPECT_EQ(securitiesRows.Cell(1, "Bid"), "100." + cents);
        EXPECT_EQ(securitiesRows.Cell(1, "Last"), "100." + cents);
        EXPECT_FALSE(boardsRows.Take().empty());
        EXPECT_EQ(indicesRows.Take(), std::set<int> { 0 });
        EXPECT_EQ(indicesRows.Cell(0, "Value"), "100." + cents);
        EXPECT_EQ(rec.nColor, CSecurityTable::kAnyChange);
    }
    // Quiet polls repaint nothing but the indication's steps, which come a second apart (at 2 s,
    // 3 s, ...). Each report started the flash again: it lasts one whole step after the last
    // report (FlashDelay 1), the colour three (ColorDelay 3).
    struct Step {
        int64_t atMs;
        int32_t colour;
        bool repainted;
    };
    const Step steps[] = { { 1900, CSecurityTable::kAnyChange, false }, { 2000, CSecurityTable::kAnyChange, true },
        { 2900, CSecurityTable::kAnyChange, false }, { 3000, CSecurityTable::kPositive, true },
        { 4000, CSecurityTable::kPositive, false }, { 4900, CSecurityTable::kPositive, false },
        { 5000, CSecurityTable::kNoColor, true }, { 6000, CSecurityTable::kNoColor, false } };
    int64_t atMs = 1500;
    for (const Step& step : steps) {
        std::set<int> repainted;
        for (; atMs < step.atMs; atMs += 100) {
            Poll({});
            const std::set<int> rows = securitiesRows.Take();
            repainted.insert(rows.begin(), rows.end());
        }
        EXPECT_EQ(rec.nColor, step.colour) << step.atMs << " ms";
        EXPECT_EQ(repainted.count(1) == 1, step.repainted) << step.atMs << " ms";
    }
    EXPECT_TRUE(SecurityTable().PendingRows().empty());
}

} // namespace
