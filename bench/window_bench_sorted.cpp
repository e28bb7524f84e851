// The orders window sorted by its status column over 100,000 orders, kept in step with 10,000
// order changes a second (batches of 1,000, each change a new status, so rows move), against a
// baseline given the same record bytes: the records parsed into plain structs found through a
// hash map, shown by a bare QTableView behind a QSortFilterProxyModel with dynamic sorting on
// the same column, one change signal per changed row. Both figures include their decode; the
// decode alone is compared as well (the table's decode against parse + hash map).
#include "grid_bench_support.h"
#include "window_bench_cases.h"

#include <QSortFilterProxyModel>
#include <array>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kv32/logic/lists/orders_list.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/ui/windows/orders_view.h"
#include "kvcore/router/vorl_target.h"
#include "support/trading_records.h"

namespace {

constexpr int kOrders = 100000;
constexpr int kBatches = 100;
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

Figures RunWindow(const std::vector<std::vector<std::string>>& batches)
{
    auto doc = std::make_unique<COrdersDoc>();
    COrdersView view;
    view.setDocument(doc.get());
    doc->onNewDocument();
    view.resize(1200, 800);
    view.onInitialUpdate();
    view.show();
    // Sorted by the status column, as a user sorts it from the column's menu.
    const COrderRec* first = OrderTable().GetRec(0);
    const auto statusOffset = static_cast<std::uint16_t>(
        reinterpret_cast<const char*>(&first->szStatus) - reinterpret_cast<const char*>(first));
    for (int v = 1; v <= doc->GetColumnNumber(); ++v) {
        const int id = doc->MapColView2Doc(v);
        if (id >= 0 && static_cast<std::size_t>(id) < doc->m_offset.size()
            && doc->m_offset[id] == statusOffset) {
            doc->SetSortColumn(v, 1);
            break;
        }
    }
    gridbench::settle();
    std::printf("  window lists %d rows, %s\n", doc->GetRowCount(),
        doc->m_sortKeys.empty() ? "NOT SORTED (no status column)" : "sorted by status");
    struct Forward : CTableUpdateListener {
        CTDoc& doc;
        explicit Forward(CTDoc& d)
            : doc(d)
        {
            KvAddTableListener(this);
        }
        ~Forward() override { KvRemoveTableListener(this); }
        void OnTableUpdate(std::uint16_t id, const fw::RowHint* hint) override
        {
            if (id == COrderTable::kTableId)
                doc.UpdateDocument(0, const_cast<fw::RowHint*>(hint));
        }
    } forward(*doc);
    Figures f;
    for (std::vector<std::string> batch : batches) {
        const double start = gridbench::cpuSeconds();
        for (std::string& r : batch)
            Feed(r);
        const double decoded = gridbench::cpuSeconds();
        OrderTable().OnPostReceive();
        gridbench::settle();
        f.total += gridbench::cpuSeconds() - start;
        f.decode += decoded - start;
    }
    view.setDocument(nullptr);
    f.decode /= kBatches;
    f.total /= kBatches;
    return f;
}

Figures RunBare(BareBook& book, const std::vector<std::vector<std::string>>& batches)
{
    BareOrdersModel model(book);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setDynamicSortFilter(true);
    proxy.sort(1);
    QTableView view;
    view.setModel(&proxy);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.resize(1200, 800);
    view.show();
    gridbench::settle();
    Figures f;
    std::vector<int> changed;
    changed.reserve(gridbench::kBatch);
    for (const std::vector<std::string>& batch : batches) {
        const double start = gridbench::cpuSeconds();
        changed.clear();
        for (const std::string& r : batch)
            changed.push_back(book.Decode(r));
        const double decoded = gridbench::cpuSeconds();
        for (const int row : changed)
            model.rowChanged(row);
        gridbench::settle();
        f.total += gridbench::cpuSeconds() - start;
        f.decode += decoded - start;
    }
    f.decode /= kBatches;
    f.total /= kBatches;
    return f;
}

} // namespace

void RunSortedOrdersWindow()
{
    std::printf("orders window sorted by status: %d orders, all listed, %d batches of %d order changes\n",
        kOrders, kBatches, gridbench::kBatch);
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
    for (int b = 0; b < kBatches; ++b)
        batches.push_back(MakeChanges(rng, seq));
    const Figures window = RunWindow(batches);
    const Figures bare = RunBare(book, batches);
    std::printf("  sorted window, with its table's decode %8.1f us CPU per 1,000 changes (decode %.1f)\n",
        window.total * 1e6, window.decode * 1e6);
    std::printf(
        "  bare QTableView + QSortFilterProxyModel, with parse + hash map %8.1f us CPU per 1,000 changes "
        "(parse + hash map %.1f)\n",
        bare.total * 1e6, bare.decode * 1e6);
    std::printf("  ratio window / bare %.2fx (goal <= 1.5x); order changes: decode / parse + hash map %.2fx "
                "(goal <= 1.3x)\n",
        bare.total > 0 ? window.total / bare.total : 0.0,
        bare.decode > 0 ? window.decode / bare.decode : 0.0);
    OrderTable().Free();
}
