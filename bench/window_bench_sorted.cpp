// The orders window sorted by its status column over 100,000 orders, kept in step with 10,000
// order changes a second (batches of 1,000, each change a new status, so rows move), against a
// baseline given the same record bytes: the records parsed into plain structs found through a
// hash map, shown by a bare QTableView behind a QSortFilterProxyModel with dynamic sorting on
// the same column, one change signal per changed row. Both figures include their decode; the
// decode alone is compared as well (the table's decode against parse + hash map). The two sides run
// in interleaved rounds on one core after uncounted warm-up rounds, and the decode alone once more
// with each side right after the other's decode, so that both meet the same machine.
#include "grid_bench_support.h"
#include "window_bench_cases.h"

#include <QSortFilterProxyModel>
#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <sched.h>

#include "kv32/logic/lists/orders_list.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/ui/windows/orders_view.h"
#include "kvcore/router/vorl_target.h"
#include "support/trading_records.h"

namespace {

constexpr int kOrders = 100000;
constexpr int kBatches = 100;
constexpr int kWarmUpBatches = 5;
constexpr int kBareColumns = 20;

// An order as a plain program would keep it: the same fields, texts stripped, numbers scaled.
struct BareOrder {
    std::uint32_t number = 0;
    char status = ' ';
    char side = ' ';
    std::array<char, 9> date {};
    std::array<char, 7> time {};
    std::array<char, 33> flags {};
    std::array<char, 41> reference {};
    std::array<char, 13> user {}, firm {}, account {};
    std::array<char, 31> accountName {};
    std::array<char, 18> code {};
    double price = 0, yield = 0, quantity = 0, hidden = 0, balance = 0, value = 0, accrued = 0, trigger = 0,
           average = 0, minimumFill = 0;
    std::array<char, 9> settleDate {}, expiryDate {};
    std::array<char, 7> expiryTime {};
    std::uint32_t previous = 0, next = 0;
};

long long Digits(std::string_view r, std::size_t at, std::size_t width)
{
    long long v = 0;
    std::from_chars(r.data() + at, r.data() + at + width, v);
    return v;
}

template <std::size_t N>
void Text(std::array<char, N>& out, std::string_view r, std::size_t at, std::size_t width)
{
    std::size_t n = std::min(width, N - 1);
    while (n > 0 && r[at + n - 1] == ' ')
        --n;
    std::copy_n(r.data() + at, n, out.data());
    out[n] = '\0';
}

// The baseline's store: parse, then one hash map look-up.
struct BareBook {
    std::vector<BareOrder> rows;
    std::unordered_map<std::uint32_t, int> byNumber;

    // The row the record went to.
    int Decode(std::string_view r)
    {
        BareOrder o;
        o.number = static_cast<std::uint32_t>(Digits(r, 11, 12));
        Text(o.date, r, 24, 8);
        Text(o.time, r, 32, 6);
        o.status = r[38];
        o.side = r[39];
        Text(o.flags, r, 40, 32);
        Text(o.reference, r, 72, 40);
        Text(o.user, r, 112, 12);
        Text(o.firm, r, 124, 12);
        Text(o.account, r, 136, 12);
        Text(o.accountName, r, 148, 30);
        Text(o.code, r, 178, 17);
        o.price = static_cast<double>(Digits(r, 195, 9)) / 100;
        o.yield = static_cast<double>(Digits(r, 204, 9)) / 100;
        o.quantity = static_cast<double>(Digits(r, 213, 16));
        o.hidden = static_cast<double>(Digits(r, 229, 16));
        o.balance = static_cast<double>(Digits(r, 245, 16));
        o.value = static_cast<double>(Digits(r, 261, 16)) / 100;
        Text(o.settleDate, r, 277, 8);
        o.previous = static_cast<std::uint32_t>(Digits(r, 285, 12));
        o.accrued = static_cast<double>(Digits(r, 297, 16)) / 100;
        Text(o.expiryDate, r, 313, 8);
        Text(o.expiryTime, r, 321, 6);
        o.trigger = static_cast<double>(Digits(r, 327, 9)) / 100;
        o.next = static_cast<std::uint32_t>(Digits(r, 336, 12));
        o.average = static_cast<double>(Digits(r, 348, 11)) / 10000;
        o.minimumFill = static_cast<double>(Digits(r, 359, 16));
        const auto [it, added] = byNumber.try_emplace(o.number, static_cast<int>(rows.size()));
        if (added)
            rows.push_back(o);
        else
            rows[static_cast<std::size_t>(it->second)] = o;
        return it->second;
    }
};

class BareOrdersModel : public QAbstractTableModel {
public:
    explicit BareOrdersModel(const BareBook& book)
        : m_book(book)
    {
    }
    int rowCount(const QModelIndex& p = {}) const override
    {
        return p.isValid() ? 0 : static_cast<int>(m_book.rows.size());
    }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : kBareColumns; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const BareOrder& o = m_book.rows[static_cast<std::size_t>(i.row())];
        switch (i.column() % 10) {
        case 0:
            return QString::number(o.number);
        case 1:
            return QString(QChar(o.status));
        case 2:
            return QString(QChar(o.side));
        case 3:
            return QString::fromLatin1(o.code.data());
        case 4:
            return QString::number(o.price, 'f', 2);
        case 5:
            return QString::number(o.quantity, 'f', 0);
        case 6:
            return QString::number(o.balance, 'f', 0);
        case 7:
            return QString::number(o.value, 'f', 2);
        case 8:
            return QString::fromLatin1(o.user.data());
        default:
            return QString::fromLatin1(o.time.data());
        }
    }
    void rowChanged(int row) { emit dataChanged(index(row, 0), index(row, kBareColumns - 1)); }

private:
    const BareBook& m_book;
};

// The record bytes of one batch: changes of held orders, each to another status.
std::vector<std::string> MakeChanges(std::mt19937& rng, long long& seq)
{
    static constexpr char kLetters[] = "OIUMAWE";
    std::vector<std::string> batch;
    batch.reserve(gridbench::kBatch);
    for (int i = 0; i < gridbench::kBatch; ++i) {
        kv32test::OrderSpec s;
        s.seq = ++seq;
        s.number = 1 + static_cast<long long>(rng() % kOrders);
        s.status = kLetters[rng() % 7];
        s.side = (s.number & 1) != 0 ? 'B' : 'S';
        batch.push_back(kv32test::OrderRecord(s));
    }
    return batch;
}

void Feed(std::string& bytes)
{
    tagTMSG m;
    m.nType = COrderTable::kRequest;
    m.nLength = static_cast<int32_t>(bytes.size());
    m.pText = reinterpret_cast<unsigned char*>(bytes.data());
    OrderTable().StoreDataItem(&m);
}

struct Figures {
    double decode = 0; // per batch
    double total = 0; // per batch: decode, window or model, layout and repaint
};

// The orders window sorted by status, fed through its table one batch at a time.
class WindowRun {
public:
    WindowRun()
        : m_doc(std::make_unique<COrdersDoc>())
    {
        m_view.setDocument(m_doc.get());
        m_doc->onNewDocument();
        m_view.resize(1200, 800);
        m_view.onInitialUpdate();
        m_view.show();
        // Sorted by the status column, as a user sorts it from the column's menu.
        const COrderRec* first = OrderTable().GetRec(0);
        const auto statusOffset = static_cast<std::uint16_t>(
            reinterpret_cast<const char*>(&first->szStatus) - reinterpret_cast<const char*>(first));
        for (int v = 1; v <= m_doc->GetColumnNumber(); ++v) {
            const int id = m_doc->MapColView2Doc(v);
            if (id >= 0 && static_cast<std::size_t>(id) < m_doc->m_offset.size()
                && m_doc->m_offset[id] == statusOffset) {
                m_doc->SetSortColumn(v, 1);
                break;
            }
        }
        gridbench::settle();
        std::printf("  window lists %d rows, %s\n", m_doc->GetRowCount(),
            m_doc->m_sortKeys.empty() ? "NOT SORTED (no status column)" : "sorted by status");
        m_forward.doc = m_doc.get();
        KvAddTableListener(&m_forward);
    }
    ~WindowRun()
    {
        KvRemoveTableListener(&m_forward);
        m_view.setDocument(nullptr);
    }
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    Figures Batch(std::vector<std::string> batch)
    {
        Figures f;
        const double start = gridbench::cpuSeconds();
        for (std::string& r : batch)
            Feed(r);
        const double decoded = gridbench::cpuSeconds();
        OrderTable().OnPostReceive();
        gridbench::settle();
        f.total = gridbench::cpuSeconds() - start;
        f.decode = decoded - start;
        return f;
    }

private:
    struct Forward : CTableUpdateListener {
        CTDoc* doc = nullptr;
        void OnTableUpdate(std::uint16_t id, const fw::RowHint* hint) override
        {
            if (id == COrderTable::kTableId)
                doc->UpdateDocument(0, const_cast<fw::RowHint*>(hint));
        }
    };
    std::unique_ptr<COrdersDoc> m_doc;
    COrdersView m_view;
    Forward m_forward;
};

// The baseline: parse + hash map, a bare QTableView behind a dynamically sorting proxy.
class BareRun {
public:
    explicit BareRun(BareBook& book)
        : m_book(book)
        , m_model(book)
    {
        m_proxy.setSourceModel(&m_model);
        m_proxy.setDynamicSortFilter(true);
        m_proxy.sort(1);
        m_view.setModel(&m_proxy);
        m_view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_view.resize(1200, 800);
        m_view.show();
        gridbench::settle();
        m_changed.reserve(gridbench::kBatch);
    }

    Figures Batch(const std::vector<std::string>& batch)
    {
        Figures f;
        const double start = gridbench::cpuSeconds();
        m_changed.clear();
        for (const std::string& r : batch)
            m_changed.push_back(m_book.Decode(r));
        const double decoded = gridbench::cpuSeconds();
        for (const int row : m_changed)
            m_model.rowChanged(row);
        gridbench::settle();
        f.total = gridbench::cpuSeconds() - start;
        f.decode = decoded - start;
        return f;
    }

private:
    BareBook& m_book;
    BareOrdersModel m_model;
    QSortFilterProxyModel m_proxy;
    QTableView m_view;
    std::vector<int> m_changed;
};

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The bench on one core, so that the rounds of both sides meet the same caches and clock.
void StayOnThisCore()
{
    const int cpu = sched_getcpu();
    if (cpu < 0)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    (void)sched_setaffinity(0, sizeof one, &one);
}

} // namespace

void RunSortedOrdersWindow()
{
    std::printf("orders window sorted by status: %d orders, all listed, %d batches of %d order changes\n",
        kOrders, kBatches, gridbench::kBatch);
    StartSession(OrderTable());
    long long seq = 0;
    BareBook book;
    {
        std::mt19937 rng(3);
        static constexpr char kLetters[] = "OIUMAWE";
        for (long long n = 1; n <= kOrders; ++n) {
            kv32test::OrderSpec s;
            s.seq = ++seq;
            s.number = n;
            s.status = kLetters[rng() % 7];
            std::string r = kv32test::OrderRecord(s);
            book.Decode(r);
            Feed(r);
        }
        OrderTable().OnPostReceive();
    }
    std::mt19937 rng(7);
    std::vector<std::vector<std::string>> batches;
    for (int b = 0; b < kBatches + kWarmUpBatches; ++b)
        batches.push_back(MakeChanges(rng, seq));
    // Interleaved rounds on one core, each side first in every other round, after warm-up rounds
    // that are not counted: both sides meet the same machine, whatever else it does meanwhile.
    StayOnThisCore();
    Figures window, bare;
    std::vector<double> decodeRatios;
    {
        WindowRun windowRun;
        BareRun bareRun(book);
        for (int b = 0; b < kBatches + kWarmUpBatches; ++b) {
            const std::vector<std::string>& batch = batches[static_cast<std::size_t>(b)];
            Figures w, r;
            if (b % 2 == 0) {
                w = windowRun.Batch(batch);
                r = bareRun.Batch(batch);
            } else {
                r = bareRun.Batch(batch);
                w = windowRun.Batch(batch);
            }
            if (b < kWarmUpBatches)
                continue;
            window.total += w.total / kBatches;
            window.decode += w.decode / kBatches;
            bare.total += r.total / kBatches;
            bare.decode += r.decode / kBatches;
            if (r.decode > 0)
                decodeRatios.push_back(w.decode / r.decode);
        }
    }
    // The decode alone, each side right after the other's decode rather than after the other's
    // window work (a view's sorting leaves the caches cold for whoever comes next).
    std::vector<double> decodeOnlyRatios;
    double tableDecode = 0, bareDecode = 0;
    for (int b = 0; b < kBatches + kWarmUpBatches; ++b) {
        std::vector<std::string> batch = MakeChanges(rng, seq);
        const std::vector<std::string> copy = batch;
        double table = 0, parse = 0;
        const auto timeTable = [&] {
            const double start = gridbench::cpuSeconds();
            for (std::string& r : batch)
                Feed(r);
            table = gridbench::cpuSeconds() - start;
        };
        const auto timeParse = [&] {
            const double start = gridbench::cpuSeconds();
            for (const std::string& r : copy)
                book.Decode(r);
            parse = gridbench::cpuSeconds() - start;
        };
        if (b % 2 == 0) {
            timeTable();
            timeParse();
        } else {
            timeParse();
            timeTable();
        }
        OrderTable().OnPostReceive();
        if (b < kWarmUpBatches || parse <= 0)
            continue;
        tableDecode += table;
        bareDecode += parse;
        decodeOnlyRatios.push_back(table / parse);
    }
    std::printf("  sorted window, with its table's decode %8.1f us CPU per 1,000 changes (decode %.1f)\n",
        window.total * 1e6, window.decode * 1e6);
    std::printf(
        "  bare QTableView + QSortFilterProxyModel, with parse + hash map %8.1f us CPU per 1,000 changes "
        "(parse + hash map %.1f)\n",
        bare.total * 1e6, bare.decode * 1e6);
    std::printf(
        "  ratio window / bare %.2fx (goal <= 1.5x); decode / parse + hash map beside the views %.2fx "
        "over all rounds, %.2fx the median round\n",
        bare.total > 0 ? window.total / bare.total : 0.0, bare.decode > 0 ? window.decode / bare.decode : 0.0,
        Median(decodeRatios));
    std::printf(
        "  order changes alone: the table's decode %.1f us, parse + hash map %.1f us per 1,000 changes: "
        "%.2fx over all rounds, %.2fx the median round (goal <= 1.3x)\n",
        tableDecode / kBatches * 1e6, bareDecode / kBatches * 1e6,
        bareDecode > 0 ? tableDecode / bareDecode : 0.0, Median(decodeOnlyRatios));
    OrderTable().Free();
}
