/*
 * Implements the grid document's column mapping, its multi-key sort of the row map, and the update
 * path that turns a hint of changed document rows into a hint of view rows to repaint.
 * UpdateDocument is the entry point. It may hand a caller's view hint straight to the views.
 * Otherwise UpdateRows passes the hint through, places changed or appended rows one by one,
 * follows row edits, or rebuilds and stably sorts the map. Comparisons read typed values out of
 * the raw row records at each column's offset, and Serialize stores and restores the layout.
 */
#include "kvcore/grid/gx_doc.h"

#include "fw/core/archive.h"
#include "fw/core/strings.h"
#include "kvcore/grid/xl_view.h"
#include "kvcore/res/grid_ids.h"
#include "kvcore/values/cdatetime.h"
#include "kvcore/values/cdouble.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numeric>
#include <type_traits>

namespace kvcore {

int CTGXDoc::m_iColorMethod = 0;

CTGXDoc::CTGXDoc()
{
    // Each entry pairs a yield column title with its price column title; they are registered in
    // table order.
    static constexpr const char* kYields[][2] = { { "Hozam", "\xC1r" }, { "V. hozam", "V\xE9tel" },
        { "E. hozam", "Elad\xE1s" }, { "B. hozam", "Utols\xF3 \xE1r" }, { "Hozam", "Utols\xF3 \xE1r" },
        { "S. hozam", "Utols\xF3 \xE1r" }, { "Ny. hozam", "Utols\xF3 \xE1r" }, { "Max. hozam", "Utols\xF3 \xE1r" },
        { "Min. hozam", "Utols\xF3 \xE1r" }, { "Yield", "Price" }, { "Bid Yield", "Bid" }, { "Offer Yield", "Offer" },
        { "Ref. Yield", "Last" }, { "Yield", "Last" }, { "WA Yield", "Last" }, { "Open Yield", "Last" },
        { "High Yield", "Last" }, { "Low Yield", "Last" } };
    for (const auto& entry : kYields)
        AddYieldEntry(entry[0], entry[1]);
    // The one command toggles the spreadsheet link, and its menu text names the step the toggle
    // would take next.
    commands().onCommand(ID_GRID_EXCEL, [this] { OnGridExcel(); });
    commands().onUpdate(ID_GRID_EXCEL,
        [this](fw::CmdUI& ui) { ui.setText(fw::loadString(IsExcelLinked() ? IDS_UNLINK_EXCEL : IDS_LINK_EXCEL)); });
}

void CTGXDoc::OnGridExcel()
{
    // Invoked while linked, it ends the link by destroying the view.
    if (m_pXLView) {
        m_pXLView.reset();
        return;
    }
    auto link = std::make_unique<CXLView>(CXLView::MakePort());
    link->setDocument(this);
    link->onInitialUpdate();
    // The link is kept only if it succeeded; otherwise it is destroyed at scope end and the
    // document stays unlinked.
    if (link->IsLinked())
        m_pXLView = std::move(link);
}

bool CTGXDoc::AddYieldEntry(const char* title, const char* priceTitle)
{
    // A full table refuses the entry without adding anything.
    if (m_yields.size() >= kMaxYieldEntries)
        return false;
    YieldEntry entry;
    entry.hasPrice = true;
    // Since hasPrice is set just above, a price title is always required; an invalid entry is
    // still appended with empty titles, so entries keep their positions.
    entry.valid = title && std::strlen(title) < 32 && (!entry.hasPrice || (priceTitle && std::strlen(priceTitle) < 32));
    if (entry.valid) {
        entry.title = title;
        entry.priceTitle = priceTitle;
    }
    m_yields.push_back(std::move(entry));
    return true;
}
CTGXDoc::~CTGXDoc() = default;

bool CTGXDoc::onNewDocument()
{
    // Taken once, here; GetColorCell reads both afterwards, so the derived overrides must answer
    // by the time a new document starts.
    m_colorOffset = GetColorOffset();
    m_pColorTable = &GetColorRefArray();
    return fw::Document::onNewDocument();
}

// Base defaults: no record, no rows, no colour index (-1), and owner-drawn values compare equal.
const std::uint8_t* CTGXDoc::GetRowData(int) const { return nullptr; }
int CTGXDoc::GetRowCount() const { return 0; }
int CTGXDoc::GetColorOffset() const { return -1; }
int CTGXDoc::OwnerDrawSort(const std::uint8_t*, const std::uint8_t*, int) const { return 0; }

int CTGXDoc::MapRowView2Doc(int row) const
{
    // Row 0 is the header and has no document row.
    if (row < 1)
        return -1;
    const auto index = static_cast<std::size_t>(row - 1);
    // Beyond the map, view row r shows document row r - 1: with an empty map, view row 3 gives
    // document row 2, returned only if the document has more than 2 rows.
    const long doc = index < m_rowMap.size() ? static_cast<long>(m_rowMap[index]) : row - 1;
    return doc < GetRowCount() ? static_cast<int>(doc) : -1;
}

int CTGXDoc::MapColView2Doc(int col) const
{
    // Beyond the selected list, display column c falls back to column id c - 1, so column 0 gives
    // -1.
    if (col >= 1 && static_cast<std::size_t>(col - 1) < m_selected.size())
        return m_selected[static_cast<std::size_t>(col - 1)];
    return col - 1;
}

unsigned CTGXDoc::GetColumnJustify(int view) const
{
    const int id = MapColView2Doc(view);
    // The header's -1 and ids without a justification entry give 0.
    return id >= 0 && static_cast<std::size_t>(id) < m_justify.size() ? m_justify[static_cast<std::size_t>(id)] : 0;
}

bool CTGXDoc::HasSortKey(int columnId) const
{
    // Only the low 16 bits hold the column id; the direction sits above them.
    return std::any_of(m_sortKeys.begin(), m_sortKeys.end(),
        [columnId](std::uint32_t key) { return static_cast<int>(key & 0xFFFF) == columnId; });
}

bool CTGXDoc::IsSorted(int view, int ascending) const
{
    const int id = MapColView2Doc(view);
    // A match needs both column and direction: column id 4 ascending is key 0x10004.
    return id >= 0 && std::find(m_sortKeys.begin(), m_sortKeys.end(),
        MakeSortKey(static_cast<std::uint16_t>(id), ascending ? kAscending : kDescending)) != m_sortKeys.end();
}

void CTGXDoc::SetSortColumn(int view, int ascending)
{
    // Sorted again, the rows the user selected stay selected; the current one is brought into view.
    SelectionKeeper keep(*this, SelectionKeeper::View::ShowsCurrent);
    const int id = MapColView2Doc(view);
    // A header or unmapped column clears every key and restores the identity map, so the views
    // redraw fully in document order.
    if (id < 0) {
        m_sortKeys.clear();
        m_rowMap.resize(static_cast<std::size_t>(std::max(GetRowCount(), 0)));
        std::iota(m_rowMap.begin(), m_rowMap.end(), 0u);
        m_mapInOrder = true;
        m_viewRowsValid = false;
        updateAllViews(nullptr);
        return;
    }
    const std::uint32_t key = MakeSortKey(static_cast<std::uint16_t>(id), ascending ? kAscending : kDescending);
    auto same = std::find_if(m_sortKeys.begin(), m_sortKeys.end(),
        [id](std::uint32_t k) { return static_cast<int>(k & 0xFFFF) == id; });
    // A column already sorted only changes direction; a new column is appended as the lowest
    // priority.
    if (same != m_sortKeys.end())
        *same = key; // keeps its priority
    else
        m_sortKeys.push_back(key);
    // With no hint, the update rebuilds and sorts the whole map.
    UpdateDocument(0, nullptr);
}

void CTGXDoc::RemoveSortColumn(int view)
{
    SelectionKeeper keep(*this, SelectionKeeper::View::ShowsCurrent);
    const int id = MapColView2Doc(view);
    // Removing a column that has no key leaves the keys as they were, but the map is still sorted
    // again.
    std::erase_if(m_sortKeys, [id](std::uint32_t k) { return static_cast<int>(k & 0xFFFF) == id; });
    UpdateDocument(0, nullptr);
}

namespace {

template <typename T> T ReadValue(const std::uint8_t* record, std::size_t offset)
{
    // memcpy reads the value at any offset in the raw record, aligned or not.
    static_assert(std::is_trivially_copyable_v<T>);
    T value{};
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

template <typename T> int ThreeWay(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

int CompareDateTimes(const CDateTime& a, const CDateTime& b)
{
    if (!a.IsValid() || !b.IsValid())
        return ThreeWay(a.IsValid(), b.IsValid()); // invalid values first, two invalid equal
    const auto order = a <=> b;
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Whether the edits only add the rows from m to n - 1 after the m rows there were.
bool OnlyAppends(const std::vector<CTHint::RowEdit>& edits, std::size_t m, std::size_t n)
{
    // With 10 rows before and 12 after, exactly two edits are needed, both inserts at row 10
    // (after the last old row); an empty edit list is never an append.
    return !edits.empty() && n >= m && edits.size() == n - m
        && std::all_of(
            edits.begin(), edits.end(), [m](const CTHint::RowEdit& e) { return e.insert && e.row == m; });
}

} // namespace

int CTGXDoc::CompareByKey(std::uint32_t key, const std::uint8_t* a, const std::uint8_t* b) const
{
    const auto id = static_cast<std::size_t>(key & 0xFFFF);
    // An id without a description compares equal, leaving the order to the later keys.
    if (id >= m_type.size() || id >= m_offset.size())
        return 0;
    const std::size_t off = m_offset[id];
    switch (m_type[id] & 0xFF) {
    case kGXUnsigned:
        return ThreeWay(ReadValue<std::uint32_t>(a, off), ReadValue<std::uint32_t>(b, off));
    case kGXSigned:
        return ThreeWay(ReadValue<std::int32_t>(a, off), ReadValue<std::int32_t>(b, off));
    case kGXText: {
        // Text compares bytewise as C strings, reduced to -1, 0 or 1.
        const int c = std::strcmp(reinterpret_cast<const char*>(a + off), reinterpret_cast<const char*>(b + off));
        return ThreeWay(c, 0);
    }
    case kGXDouble:
        return ThreeWay(static_cast<double>(ReadValue<CDouble>(a, off)), static_cast<double>(ReadValue<CDouble>(b, off)));
    case kGXDate:
    case kGXTime:
        return CompareDateTimes(ReadValue<CDateTime>(a, off), ReadValue<CDateTime>(b, off));
    case kGXOwner:
        // Owner-drawn columns ask the derived document, and only the sign of its answer is used.
        return ThreeWay(OwnerDrawSort(a, b, static_cast<int>(id)), 0);
    default:
        return 0;
    }
}

bool CTGXDoc::FirstKeyCacheable() const
{
    if (m_sortKeys.empty())
        return false;
    const auto id = static_cast<std::size_t>(m_sortKeys.front() & 0xFFFF);
    if (id >= m_type.size() || id >= m_offset.size())
        return false;
    // Text and owner-drawn keys have no single double that keeps their order, so they are never
    // cached.
    switch (m_type[id] & 0xFF) {
    case kGXUnsigned:
    case kGXSigned:
    case kGXDouble:
    case kGXDate:
    case kGXTime:
        return true;
    default:
        return false;
    }
}

double CTGXDoc::FirstKeyValue(int docRow) const
{
    // Expects FirstKeyCacheable to have held: the front key and its description are read
    // unchecked.
    const std::uint32_t key = m_sortKeys.front();
    const auto id = static_cast<std::size_t>(key & 0xFFFF);
    const std::size_t off = m_offset[id];
    const std::uint8_t* record = GetRowData(docRow);
    // A missing record, like a NaN below, takes negative infinity, the smallest value.
    double value = -std::numeric_limits<double>::infinity();
    if (record != nullptr) {
        switch (m_type[id] & 0xFF) {
        case kGXUnsigned:
            value = ReadValue<std::uint32_t>(record, off);
            break;
        case kGXSigned:
            value = ReadValue<std::int32_t>(record, off);
            break;
        case kGXDouble:
            value = static_cast<double>(ReadValue<CDouble>(record, off));
            break;
        default: {
            // Invalid dates and times sort first; valid ones by their seconds, exact in a double.
            const auto when = ReadValue<CDateTime>(record, off);
            if (when.IsValid())
                value = static_cast<double>(when - CDateTime());
            break;
        }
        }
    }
    if (std::isnan(value))
        value = -std::numeric_limits<double>::infinity();
    // Negating turns descending into ascending: values 3 and 5 descending become -3 and -5, so the
    // row with 5 comes first.
    return (key >> 16) == kDescending ? -value : value;
}

int CTGXDoc::CompareRows(int docRowA, int docRowB) const
{
    // The records are asked for once a comparison, not once a key: GetRowData is virtual.
    const std::uint8_t* a = m_sortKeys.empty() ? nullptr : GetRowData(docRowA);
    // Both records are fetched only when there are keys; if either is missing, every key compares
    // equal and document order decides.
    const std::uint8_t* b = a ? GetRowData(docRowB) : nullptr;
    for (std::uint32_t key : m_sortKeys) {
        int c = a && b ? CompareByKey(key, a, b) : 0;
        // The direction flips each key's result separately, so keys may mix directions.
        if ((key >> 16) == kDescending)
            c = -c;
        if (c != 0)
            return c;
    }
    return ThreeWay(docRowA, docRowB); // ties keep document order whatever the directions
}

void CTGXDoc::SortRowMap(CTHint* marks)
{
    // Any sort call invalidates the reverse map and the key cache, even when nothing ends up
    // moving.
    m_viewRowsValid = false;
    m_keysValid = false;
    if (m_sortKeys.empty() || m_rowMap.empty())
        return;
    // Most updates change no sort value: a map still in order (one comparison a row) moves no
    // row and marks nothing more.
    const auto inOrder = [this](std::uint32_t a, std::uint32_t b) {
        return CompareRows(static_cast<int>(a), static_cast<int>(b)) < 0;
    };
    if (std::is_sorted(m_rowMap.begin(), m_rowMap.end(), inOrder))
        return;
    // The old order is kept to tell which positions now show a different row.
    const std::vector<std::uint32_t> before = m_rowMap;
    struct Pair {
        std::uint32_t docRow;
        bool marked;
    };
    std::vector<Pair> pairs;
    pairs.reserve(before.size());
    // Each row carries the mark of its old position, so a changed row keeps its mark wherever it
    // lands.
    for (std::size_t i = 0; i < before.size(); ++i)
        pairs.push_back({ before[i], marks && marks->GetRow(static_cast<int>(i)) != 0 });
    // The stable sort keeps equal rows in their current order; CompareRows already breaks ties by
    // document row.
    std::stable_sort(pairs.begin(), pairs.end(), [this](const Pair& a, const Pair& b) {
        return CompareRows(static_cast<int>(a.docRow), static_cast<int>(b.docRow)) < 0;
    });
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (marks) {
            // A position is marked if its row changed or another row now sits there; every other
            // mark is cleared.
            if (pairs[i].marked || pairs[i].docRow != before[i])
                marks->AddRow(static_cast<int>(i));
            else
                marks->ClearRow(static_cast<int>(i));
        }
        m_rowMap[i] = pairs[i].docRow;
    }
}

bool CTGXDoc::PassesHintThrough(const fw::RowHint* changed) const
{
    // Only an unsorted document whose map is still the identity passes a hint through.
    if (!changed || !m_sortKeys.empty() || !m_mapInOrder)
        return false;
    // A removal (fewer rows than the map) passes only if the hint itself covers moved rows.
    return static_cast<std::size_t>(std::max(GetRowCount(), 0)) >= m_rowMap.size() || changed->CoversMoves();
}

const CTHint& CTGXDoc::UpdateRows(const fw::RowHint* changed, long* appendedFrom)
{
    const auto n = static_cast<std::size_t>(std::max(GetRowCount(), 0));
    const std::size_t m = m_rowMap.size();
    if (appendedFrom)
        *appendedFrom = -1;
    // The kept hint is reset on each call, so the reference returned earlier describes only the
    // last update.
    m_viewHint.Clear();
    m_viewHint.SetCoversMoves(false);
    if (PassesHintThrough(changed)) {
        // The map grows with identity entries, or shrinks, and the hint's rows and ranges are
        // copied, clipped to the new row count.
        m_rowMap.resize(n);
        for (std::size_t i = m; i < n; ++i)
            m_rowMap[i] = static_cast<std::uint32_t>(i);
        m_viewHint.SetSize(static_cast<int>(n));
        m_viewHint.SetCoversMoves(changed->CoversMoves());
        changed->ForEachRow([this, n](int row) {
            if (static_cast<std::size_t>(row) < n)
                m_viewHint.AddRow(row);
        });
        // With n = 100, a range 95..120 becomes 95..99, and a range starting at 100 or beyond is
        // dropped.
        for (const fw::RowHint::Range& range : changed->Ranges())
            if (static_cast<std::size_t>(range.first) < n)
                m_viewHint.AddRange(range.first, std::min(range.second, static_cast<int>(n) - 1));
        // Appended rows are always marked so the views paint them.
        for (std::size_t i = m; i < n; ++i)
            m_viewHint.AddRow(static_cast<int>(i));
        if (appendedFrom && n > m)
            *appendedFrom = static_cast<long>(m);
        return m_viewHint;
    }
    // Rows that only came at the end renumber nothing: the rows added and changed are put in
    // their places as by a hint without edits, at the cost of those rows (a window that only
    // grows while the day comes in); more rows than that places one by one are merged in as
    // any edits are.
    const auto* edited = dynamic_cast<const CTHint*>(changed);
    // Only a CTHint carries edits; a plain RowHint has none.
    const bool onlyAppended = edited != nullptr && OnlyAppends(edited->Edits(), m, n);
    if (edited != nullptr && !m_sortKeys.empty() && !edited->Edits().empty()) {
        // Rows placed by edits leave the map no longer 0, 1, 2, ...
        m_mapInOrder = false;
        m_viewHint.SetSize(static_cast<int>(n));
        // Pure appends try single-row placement first; if that declines, the general edit merge
        // follows.
        if (onlyAppended && ReplaceChangedRows(*edited, m_viewHint)) {
            // Its marks flag every position that shows another row, as the edits' followers do.
            m_viewHint.SetCoversMoves(true);
            if (appendedFrom && n > m)
                *appendedFrom = static_cast<long>(m);
            return m_viewHint;
        }
        if (FollowEdits(*edited, m_viewHint)) {
            if (appendedFrom && n > m)
                *appendedFrom = static_cast<long>(m);
            return m_viewHint;
        }
        // Neither path applied, so the hint is reset and the full paths below take over.
        m_viewHint.Clear();
        m_viewHint.SetCoversMoves(false);
    }
    // No hint, or fewer rows than the map, rebuilds the identity map and sorts it; a returned size
    // of 0 means redraw everything.
    if (!changed || n < m) {
        m_viewRowsValid = false;
        m_rowMap.resize(n);
        std::iota(m_rowMap.begin(), m_rowMap.end(), 0u);
        m_mapInOrder = m_sortKeys.empty();
        SortRowMap(nullptr);
        m_viewHint.SetSize(0);
        return m_viewHint;
    }
    // The map counts as in order only while there are no sort keys.
    m_mapInOrder = m_mapInOrder && m_sortKeys.empty();
    CTHint& view = m_viewHint;
    view.SetSize(static_cast<int>(n));
    // A sorted map first tries to place only the flagged rows.
    if (ReplaceChangedRows(*changed, view)) {
        if (appendedFrom && n > m)
            *appendedFrom = static_cast<long>(m);
        return view;
    }
    // The reverse map goes stale because the sort below may move any row.
    m_viewRowsValid = false;
    // New rows get identity entries and marks at their positions before the sort moves them.
    if (n > m) {
        m_rowMap.resize(n);
        for (std::size_t i = m; i < n; ++i) {
            m_rowMap[i] = static_cast<std::uint32_t>(i);
            view.AddRow(static_cast<int>(i));
        }
        if (appendedFrom)
            *appendedFrom = static_cast<long>(m);
    }
    // The hint marks document rows, so each view position is tested through the map; SortRowMap
    // then carries the marks along with their rows.
    for (std::size_t i = 0; i < n; ++i)
        if (changed->GetRow(static_cast<int>(m_rowMap[i])))
            view.AddRow(static_cast<int>(i));
    SortRowMap(&view);
    return view;
}

namespace {

// Lists this short copy in a moment whenever they grow.
constexpr std::size_t kWorthGrowingAhead = std::size_t { 1 } << 16;

// The lists that hold an entry per document row double when the window outgrows them, each
// copied and faulted in anew: several of them doubling in one update made it the slowest of a
// large day. At most one of them, the fullest past three quarters, doubles ahead of its need.
template <class... Lists> void GrowFullestAhead(Lists&... lists)
{
    // Only a list more than three quarters full is a candidate, and the fullest wins: lists at 70%
    // and 80% of capacity pick the 80% one.
    double fullest = 0.75;
    std::function<void()> grow;
    const auto consider = [&](auto& list) {
        const std::size_t capacity = list.capacity();
        // Lists with a capacity under 65536 entries are left to grow by themselves.
        if (capacity < kWorthGrowingAhead)
            return;
        const double share = static_cast<double>(list.size()) / static_cast<double>(capacity);
        if (share > fullest) {
            fullest = share;
            // The lambda holds a reference to the list, which stays valid because grow runs before
            // this function returns.
            grow = [&list, capacity] { list.reserve(capacity * 2); };
        }
    };
    (consider(lists), ...);
    // Lists are considered in argument order, and the strict comparison lets an earlier list win a
    // tie.
    if (grow)
        grow();
}

} // namespace

void CTGXDoc::UpdateDocument(intptr_t, fw::Hint* object)
{
    // At most one per-row working list is grown ahead before the update touches them.
    GrowFullestAhead(m_rowMap, m_viewRowOf, m_keyOfRow, m_newRowOf, m_changedMask);
    const auto* changed = dynamic_cast<const fw::RowHint*>(object);
    // A view hint over the rows as they stand, in document order, goes to the views as it is:
    // a copy would cost every row it flags once more.
    auto* asViewHint = dynamic_cast<CTHint*>(object);
    const int rows = std::max(GetRowCount(), 0);
    // The caller's own CTHint reaches the views unchanged only when it passes through, the map
    // matches the row count, the hint is sized to exactly those rows and no range runs past the
    // last row.
    if (asViewHint != nullptr && PassesHintThrough(changed)
        && static_cast<std::size_t>(rows) == m_rowMap.size() && changed->GetSize() == rows
        && (changed->Ranges().empty() || changed->Ranges().back().second < rows)) {
        updateAllViews(nullptr, 0, asViewHint);
        return;
    }
    // Measured before UpdateRows resizes the map.
    const bool rowsRemoved = static_cast<std::size_t>(std::max(GetRowCount(), 0)) < m_rowMap.size();
    const bool passedThrough = PassesHintThrough(changed);
    long appendedFrom = -1;
    UpdateRows(changed, &appendedFrom);
    // A sorted map that followed rows coming and going flags every position that moved.
    const bool followed = !rowsRemoved || passedThrough || m_viewHint.CoversMoves();
    // With no hint, or after a removal the map did not follow position by position, the views
    // redraw everything.
    if (!changed || !followed) {
        updateAllViews(nullptr);
        return;
    }
    // Appended rows put the old row count into the hint number; otherwise the number is 0.
    updateAllViews(nullptr, appendedFrom >= 0 ? MakeAppendHint(appendedFrom) : 0, &m_viewHint);
}

void CTGXDoc::GetColorCell(const std::uint8_t* record, int, COLORREF& back, COLORREF& text) const
{
    // The defaults are set first, so every early return leaves them in place.
    back = m_defaultBack;
    text = m_defaultText;
    if (m_colorOffset == -1 || !record)
        return;
    // The colour index is a signed 32-bit value at the document's colour offset in each record.
    const auto index = ReadValue<std::int32_t>(record, static_cast<std::size_t>(m_colorOffset));
    // An index outside the colour table keeps the default colours.
    const std::vector<std::uint32_t>& table = *m_pColorTable;
    if (index < 0 || static_cast<std::size_t>(index) >= table.size())
        return;
    // Methods other than 0 and 1 keep both defaults.
    if (m_iColorMethod == 0)
        back = table[static_cast<std::size_t>(index)];
    else if (m_iColorMethod == 1)
        text = table[static_cast<std::size_t>(index)];
}

void CTGXDoc::KeepContrast(COLORREF& back, COLORREF& text)
{
    // Only equal colours change: with method 0 and both black, the text becomes white.
    if (back != text)
        return;
    // Method 1 colours the text, so the background is the one that gives way.
    if (m_iColorMethod == 1)
        back = text == kBlack ? kWhite : kBlack;
    else
        text = back == kBlack ? kWhite : kBlack;
}

void CTGXDoc::Serialize(fw::Archive& ar)
{
    if (ar.isStoring()) {
        // The current widths are written into m_width before it is stored.
        StoreColumnWidths();
        ar.writeDWord(m_defaultBack);
        ar.writeDWord(m_defaultText);
        ar.writeWord(static_cast<std::uint16_t>(m_zoom));
        ar.writeWord(static_cast<std::uint16_t>(m_fixedColumns));
        ar.writeWord(m_columnSet);
        // The link state is written but skipped on loading.
        ar.writeWord(IsExcelLinked() ? 1 : 0);
        ar.writeWordArray(m_width);
        ar.writeDWordArray(m_sortKeys);
        ar.writeWordArray(m_selected);
        ar.writeDWordArray(m_colorRefs);
        return;
    }
    // Read everything first so a short or damaged record changes nothing.
    const COLORREF back = ar.readDWord();
    const COLORREF text = ar.readDWord();
    const std::uint16_t zoom = ar.readWord();
    const std::uint16_t fixed = ar.readWord();
    const std::uint16_t columnSet = ar.readWord();
    (void)ar.readWord(); // the Excel link is not reopened
    auto width = ar.readWordArray();
    auto keys = ar.readDWordArray();
    auto selected = ar.readWordArray();
    auto colors = ar.readDWordArray();
    m_defaultBack = back;
    m_defaultText = text;
    m_zoom = zoom;
    m_fixedColumns = fixed;
    m_columnSet = columnSet;
    m_width = std::move(width);
    m_sortKeys = std::move(keys);
    m_selected = std::move(selected);
    m_colorRefs = std::move(colors);
}

} // namespace kvcore
