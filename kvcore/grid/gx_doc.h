#pragma once
// CTGXDoc: the Qt-free half of every list window. It describes the table's columns,
// which of them are shown and in which order, how rows are sorted (only the row map
// moves, never a row record) and how each cell is coloured; the row records and their
// count come from the derived document. It is a framework document, so its views
// (grid windows, the spreadsheet link) follow it through updateAllViews.
#include "fw/core/document.h"
#include "fw/core/gridsource.h"
#include "kvcore/grid/ct_hint.h"
#include "kvcore/kvcore_api.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {
class Archive;
struct CellStyle;
}

namespace kvcore {

// Type codes of a column's value in the row record.
enum GXDataType : std::uint16_t {
    kGXUnsigned = 0, // 32-bit unsigned integer
    kGXSigned = 1, // 32-bit signed integer
    kGXText = 2, // NUL-terminated text
    kGXDouble = 9, // CDouble
    kGXDate = 10, // CDateTime shown as its date
    kGXTime = 11, // CDateTime shown as its time
    kGXOwner = 12, // drawn and sorted by the derived document
};

using COLORREF = std::uint32_t;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;

class GXGridAccess;
class CXLView;

class KVCORE_API CTGXDoc : public fw::Document {
public:
    static constexpr std::uint32_t kAscending = 1;
    static constexpr std::uint32_t kDescending = 0;
    static constexpr std::size_t kMaxSortKeys = 3; // keys the sort dialog edits

    // 0 colours the background, 1 the text; other values colour nothing.
    static int m_iColorMethod;

    CTGXDoc();
    ~CTGXDoc() override;

    // Takes the colour-index offset from GetColorOffset() and the colour table from
    // GetColorRefArray(), then the framework's.
    bool onNewDocument() override;
    // The framework's storing goes through Serialize.
    void serialize(fw::Archive& ar) override { Serialize(ar); }

    // Maps and sorts the rows again and updates every view. object, when a CTHint, marks the
    // document rows that changed: the views then get a hint marking the view rows to repaint
    // and, when rows were appended, the hint number MakeAppendHint(old row count). Without a
    // hint, or when rows went away, the views redraw everything (hint 0, no object).
    virtual void UpdateDocument(intptr_t hint, fw::Hint* object);
    // Every derived document fills its column descriptions here.
    virtual void SetDocDescription() {}
    virtual std::vector<std::uint32_t>& GetColorRefArray() { return m_colorRefs; }
    virtual std::vector<std::uint16_t>& GetColorElemArray() { return m_colorElems; }

    // What a derived document supplies.
    virtual const std::uint8_t* GetRowData(int row) const;
    virtual int GetRowCount() const;
    virtual int GetColorOffset() const;
    virtual int OwnerDrawSort(const std::uint8_t* a, const std::uint8_t* b, int col) const;
    virtual void OwnerDrawCell(const std::uint8_t* value, int col, int row, fw::CellStyle& style) const;
    // The title of a column id: the string whose id the available-columns list holds for it,
    // or with the atoms flag the text of the atom it holds (at most kMaxTitleLength characters).
    virtual std::string GetColumnTitleText(int columnId) const;
    // The title of the column shown at display column view.
    std::string GetColumnTitle(int view) const;
    static constexpr std::size_t kMaxTitleLength = 128;

    // How the grid shows one cell (row 0 titles, column 0 row headers); false outside the document.
    bool GetStyleRowCol(int row, int col, fw::CellStyle& style) const;

    // What the first grid view shows: the document row and column id of its current cell (-1
    // without a view, a current cell, or on the title row), the live width of a display
    // position (0 without a view).
    int GetCurrentIndex() const;
    int GetCurrentColumn() const;
    int GetColWidth(int pos) const;
    // The document rows selected in every visible grid view, in selection order; returns the count.
    int GetSelectedRows(std::vector<unsigned>& rows) const;
    int GetSelectedRows(std::vector<std::uint16_t>& rows) const;

    // What tells a row's record apart while rows come, go and move (-1: nothing, and the
    // selection stays where it is on the screen), and the row that now shows it (-1: none).
    virtual std::int64_t RowIdentity(int /*docRow*/) const { return -1; }
    virtual int RowOfIdentity(std::int64_t /*identity*/) const { return -1; }
    // Keeps every grid view's selection and current cell on the records they were on while the
    // rows change under it, and the rows the user was reading in view: taken when made, put back
    // when it ends, without scrolling to the current cell. A record that left loses its
    // selection; a window at its top stays at its top (rows that sort in there show), one
    // scrolled to its end stays at its end, any other shows the first of the rows it showed that
    // is still there at its top. Nested keepers leave the work to the outermost.
    class KVCORE_API SelectionKeeper {
    public:
        // After the user's own sort the current cell's record is brought into view instead.
        enum class View { Stays, ShowsCurrent };
        explicit SelectionKeeper(CTGXDoc& doc, View mode = View::Stays);
        ~SelectionKeeper();
        SelectionKeeper(const SelectionKeeper&) = delete;
        SelectionKeeper& operator=(const SelectionKeeper&) = delete;

    private:
        struct GridKept {
            GXGridAccess* grid = nullptr;
            std::vector<int> rows; // the selected view rows as they were
            std::vector<std::int64_t> records; // their records
            fw::GridCell current; // the current cell as it was
            std::int64_t currentRecord = -1;
            int top = 1; // the view row at the window's top
            bool atTop = true;
            bool atEnd = false;
            std::vector<std::int64_t> shown; // the records in view from the top, away from both ends
        };
        // The view row that shows the record now, or -1.
        int ViewRowOfRecord(std::int64_t identity);
        void PutBackSelection(GridKept& kept);
        void PutBackView(const GridKept& kept);
        CTGXDoc& m_doc;
        View m_mode = View::Stays;
        bool m_outer = false;
        std::vector<GridKept> m_grids;
    };

    // Column mapping (display columns and view rows are 1-based, 0 is the header).
    int GetColumnNumber() const { return static_cast<int>(m_selected.size()); }
    int GetFixedColumns() const { return m_fixedColumns; }
    int MapRowView2Doc(int row) const;
    int MapColView2Doc(int col) const;
    unsigned GetColumnJustify(int view) const;

    // Sorting.
    void SetSortColumn(int view, int ascending);
    void RemoveSortColumn(int view);
    bool IsSorted(int view, int ascending) const;
    bool HasSortKey(int columnId) const;
    static std::uint32_t MakeSortKey(std::uint16_t columnId, std::uint32_t direction)
    {
        return columnId | (direction << 16);
    }
    // Three-way comparison of two document rows by every sort key; ties keep document order.
    int CompareRows(int docRowA, int docRowB) const;
    // Rebuilds or extends the row map and sorts it; `changed` marks document rows whose
    // values changed (none: everything is redrawn). Returns the view rows to repaint
    // (empty when everything must be redrawn; valid until the next update) and sets
    // `appendedFrom` to the old row count when rows were appended, else -1. An unsorted
    // document hands a hint that covers moved rows through as it is, removals included,
    // at the cost of what it flags.
    const CTHint& UpdateRows(const fw::RowHint* changed, long* appendedFrom = nullptr);

    // Colours of one cell: the defaults, then the row's colour index through the table.
    virtual void GetColorCell(const std::uint8_t* record, int col, COLORREF& back, COLORREF& text) const;
    // The colours a cell is painted with, never equal.
    static void KeepContrast(COLORREF& back, COLORREF& text);

    // Writes the width shown at every display position into the width list at the column id
    // shown there (the first grid view's live widths, else the last widths it reported).
    // Columns not shown keep their last width.
    void StoreColumnWidths();
    // Links the table to a spreadsheet that follows it, or ends the link (the spreadsheet
    // stays as it was last written).
    void OnGridExcel();
    bool IsExcelLinked() const { return m_pXLView != nullptr; }
    // The grid layout inside a workspace record: fixed, no version number.
    virtual void Serialize(fw::Archive& ar);

    // Yield columns show zero when their price column has a value in the same row.
    struct YieldEntry {
        bool valid = false;
        std::string title;
        bool hasPrice = false;
        std::string priceTitle;
    };
    static constexpr std::size_t kMaxYieldEntries = 128;
    // False when the table is full; a title missing or 32 characters or longer is kept as not valid.
    bool AddYieldEntry(const char* title, const char* priceTitle);
    std::vector<YieldEntry> m_yields;
    bool m_fitControl = true; // number cells shrink to fit their column
    // Column descriptions, all indexed by column id.
    std::vector<std::uint16_t> m_type;
    std::vector<std::uint16_t> m_offset;
    std::vector<std::uint16_t> m_justify;
    std::vector<std::uint16_t> m_available;
    std::vector<std::uint16_t> m_width;
    std::vector<std::uint16_t> m_selected; // column ids in display order
    std::vector<std::uint32_t> m_rowMap; // view row r shows document row m_rowMap[r - 1]
    std::vector<std::uint32_t> m_sortKeys; // highest priority first
    std::vector<std::uint32_t> m_colorRefs;
    std::vector<std::uint16_t> m_colorElems;
    COLORREF m_defaultBack = kWhite;
    COLORREF m_defaultText = kBlack;
    int m_fixedColumns = 0;
    int m_zoom = 100;
    std::uint16_t m_columnSet = 0;
    std::uint16_t m_columnIdCount = 0;
    int m_colorOffset = -1;
    int m_fitWindow = 0; // the grid view resizes its frame after zoom and size-to-content
    int m_atoms = 0; // the available columns hold atoms instead of string ids
    int m_columnChooser = 0; // handed unchanged to the column chooser
    // Current widths per display position (0-based), written into m_width on storing.
    std::vector<std::uint16_t> m_displayWidths;

private:
    bool ShowsZero(int columnId, const std::uint8_t* record) const;
    int CompareByKey(std::uint32_t key, const std::uint8_t* a, const std::uint8_t* b) const;
    void SortRowMap(CTHint* marks);
    // A sorted map after an update that flags a few changed rows (and appends some): only those
    // rows are taken out and put back at their place; marks gets the positions to repaint.
    // False (nothing done) when the update asks for a full sort instead.
    bool ReplaceChangedRows(const fw::RowHint& changed, CTHint& marks);
    // Whether every changed row below m is still in order with both its neighbours in the map.
    bool ChangedRowsStayInOrder(const fw::RowHint& changed, std::size_t m);
    // A sorted map after an update whose rows came and went in the middle, as the hint's edits
    // tell: the map is renumbered, the new and changed rows are merged back in order; marks gets
    // every position from the first one that changed. False (nothing done) when the edits do
    // not fit the map.
    bool FollowEdits(const CTHint& changed, CTHint& marks);
    // The order of the map for the incremental updates: the cached first key, then CompareRows.
    int CompareMapped(std::uint32_t docRowA, std::uint32_t docRowB) const
    {
        if (m_keysValid) {
            const double a = m_keyOfRow[docRowA];
            const double b = m_keyOfRow[docRowB];
            if (a < b)
                return -1;
            if (b < a)
                return 1;
            if (m_sortKeys.size() == 1)
                return docRowA < docRowB ? -1 : (docRowA > docRowB ? 1 : 0);
        }
        return CompareRows(static_cast<int>(docRowA), static_cast<int>(docRowB));
    }
    // CompareMapped as a "before" predicate for sorting and searching the map.
    auto MapOrder() const
    {
        return [this](std::uint32_t a, std::uint32_t b) { return CompareMapped(a, b) < 0; };
    }
    // Whether the first sort key is a number, a date or a time, whose values the map can cache.
    bool FirstKeyCacheable() const;
    // The first sort key's value of a row as the cache holds it: ascending order of the values
    // is the key's order (descending keys negated, invalid dates first).
    double FirstKeyValue(int docRow) const;
    // Brings the cache of first-key values in step with the document's n rows: every row when
    // the cache is stale, else the rows the hint flags and the rows from `from` on.
    void RefreshKeys(const fw::RowHint& changed, std::size_t from, std::size_t n);
    // The view position (0-based) of a document row, rebuilding the reverse map when it is stale.
    std::uint32_t ViewRowOf(std::uint32_t docRow);
    void RebuildViewRows();
    // Whether an update with this hint keeps the map in document order and only passes the
    // hint on (no sort keys, the map in order, nothing removed unless the hint covers moves).
    bool PassesHintThrough(const fw::RowHint* changed) const;
    // The grid views showing the document, first one first.
    std::vector<const GXGridAccess*> GridViews() const;
    template <typename Row> int CollectSelectedRows(std::vector<Row>& rows) const;

    std::unique_ptr<CXLView> m_pXLView;
    bool m_keepingSelection = false; // a SelectionKeeper is at work
    // The view rows to repaint, kept so that an update does not allocate it anew.
    CTHint m_viewHint;
    // Set while m_rowMap is 0, 1, 2, ... (no sort keys when it was built).
    bool m_mapInOrder = true;
    // ReplaceChangedRows' working lists, kept so that an update does not allocate them anew.
    std::vector<std::uint32_t> m_replaceMoving;
    std::vector<std::uint32_t> m_replacePlaced;
    // The reverse of m_rowMap (document row to view position), kept by the updates that place
    // single rows; m_viewRowsValid goes false whenever the map is built anew.
    std::vector<std::uint32_t> m_viewRowOf;
    bool m_viewRowsValid = false;
    // The first sort key's value of every document row (m_keysFor the key it was taken for),
    // so that placing a row compares two numbers in one array rather than two records; valid
    // only while the incremental updates keep it in step, a full sort drops it.
    std::vector<double> m_keyOfRow;
    std::uint32_t m_keysFor = 0;
    bool m_keysValid = false;
    // FollowEdits' working lists.
    std::vector<std::int32_t> m_newRowOf;
    std::vector<std::uint8_t> m_changedMask;
    // The colour table the rows' colour indexes point into (not owned).
    const std::vector<std::uint32_t>* m_pColorTable = &m_colorRefs;
};

} // namespace kvcore
