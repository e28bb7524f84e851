/*
 * Keeps a spreadsheet sheet in step with a grid document through an XLSheetPort taken from one
 * factory shared by the whole process. Setup opens the sheet that XLSheetName derives from the
 * document title and marks the view linked. onInitialUpdate then writes every row, and each later
 * update that the document itself sends passes its hint to WriteRows. WriteRows reads cell texts
 * through the document's styles and groups runs of qualifying grid rows into blocks of at most
 * kBlockRows. It names each block's A1 range with XLColumnName and ends with MarkSaved. m_nRows
 * and m_nCols remember the last written size, so rows and columns a shrinking table left behind
 * are covered too.
 */
#include "kvcore/grid/xl_view.h"

#include "fw/core/gridsource.h"
#include "fw/core/msgbox.h"
#include "fw/core/strings.h"
#include "kvcore/app/message_box.h"
#include "kvcore/grid/gx_doc.h"
#include "kvcore/res/grid_ids.h"

#include <algorithm>
#include <cctype>

namespace kvcore {

XLSheetPort::~XLSheetPort() = default;

namespace {

// The factory is a function-local static, so it exists at first use, and every CXLView shares it.
CXLView::PortFactory& Factory()
{
    static CXLView::PortFactory factory;
    return factory;
}

} // namespace

void CXLView::SetPortFactory(PortFactory factory) { Factory() = std::move(factory); }

// With no factory set this returns null, and Setup then reports failure.
std::unique_ptr<XLSheetPort> CXLView::MakePort() { return Factory() ? Factory()() : nullptr; }

// Bijective base 26: each step takes the letter (n-1)%26 and keeps (n-1)/26. For 28, 27%26=1 gives
// 'B' and n becomes 1, then 0 gives 'A' in front, so the result is "AB". Zero or a negative column
// gives an empty string.
std::string XLColumnName(int col)
{
    std::string name;
    for (int n = col; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

std::string XLSheetName(const std::string& title)
{
    std::string name = title;
    for (char& c : name)
        if (c == ':' || c == '/' || c == '\\' || c == '?' || c == '*')
            c = ' ';
    // "Orders - 2": the number of a second window on the same table is not part of the name.
    const std::size_t dash = name.rfind("- ");
    // The dash must follow a blank and not stand first. In "Orders - 2", rfind finds 7 and name[6]
    // is a blank. The tail "2" is all digits, so erase(6) leaves "Orders".
    if (dash != std::string::npos && dash > 0 && name[dash - 1] == ' ') {
        const std::string tail = name.substr(dash + 2);
        // An empty tail ("Orders - ") or one with other characters keeps the name whole. Only the
        // last "- " is examined.
        if (!tail.empty() && std::all_of(tail.begin(), tail.end(), [](unsigned char c) { return std::isdigit(c); }))
            name.erase(dash - 1);
    }
    // The cut comes after the suffix check, so the check sees the whole title. It counts bytes.
    if (name.size() > 31)
        name.resize(31);
    return name;
}

CXLView::CXLView(std::unique_ptr<XLSheetPort> port) : m_port(std::move(port)) { }

CXLView::~CXLView() = default;

bool CXLView::Setup()
{
    const CTGXDoc* doc = dynamic_cast<const CTGXDoc*>(document());
    // A document that is not a CTGXDoc, a missing port and a failed OpenSheet all end alike: the
    // message is shown and m_bLinked stays false, so updates write nothing.
    if (!doc || !m_port || !m_port->OpenSheet(XLSheetName(doc->title()))) {
        KvMessageBoxId(IDS_CANNOT_START_EXCEL, fw::MB_OK | fw::MB_ICONEXCLAMATION);
        return false;
    }
    m_bLinked = true;
    // The workbook is a file the user opens himself: he learns here where it is.
    if (const std::string where = m_port->Location(); !where.empty()) {
        std::string text = fw::loadString(IDS_EXCEL_LINKED_TO);
        // Only the first "%s" is replaced; text without one is shown as loaded.
        if (const std::size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, where);
        KvMessageBox(text, fw::MB_OK | fw::MB_ICONINFORMATION);
    }
    return true;
}

void CXLView::onInitialUpdate()
{
    // A null hint makes the first write cover every row, titles included.
    if (Setup())
        onDocumentUpdate(nullptr, 0, nullptr);
}

void CXLView::onDocumentUpdate(fw::DocumentView* sender, intptr_t, fw::Hint* object)
{
    // A non-null sender means another view sent the update, and it is ignored.
    if (sender || !m_bLinked)
        return;
    WriteRows(object);
}

void CXLView::WriteRows(const fw::Hint* object)
{
    const CTGXDoc* doc = dynamic_cast<const CTGXDoc*>(document());
    if (!doc)
        return;
    const auto* hint = dynamic_cast<const fw::RowHint*>(object);
    // rows and cols take the larger of the old and new size, so leftovers of a shrunk table are
    // covered. The members then keep the new size; at -1 at first, max picks the document's count.
    // Example: 10 rows before, 7 now gives rows=10 and count=7.
    const int rows = std::max(doc->GetRowCount(), m_nRows);
    const int cols = std::max(doc->GetColumnNumber(), m_nCols);
    m_nRows = doc->GetRowCount();
    m_nCols = doc->GetColumnNumber();
    if (cols <= 0)
        return;
    // Grid row 0 holds the titles; grid row r shows view row r - 1 and lands in sheet row r + 1.
    // Rows that went away are blanked, also when a hint tells the change.
    const int count = m_nRows;
    // Without a hint every grid row qualifies, title row included. With one, row 0 never does,
    // rows beyond the current count always do, and the others do when the hint's entry for view
    // row gridRow-1 is nonzero.
    auto qualifies = [hint, count](int gridRow) {
        return !hint || (gridRow > 0 && (gridRow > count || hint->GetRow(gridRow - 1) != 0));
    };
    const std::string lastColumn = XLColumnName(cols);
    int gridRow = 0;
    // Example with kBlockRows 11 and a full write of grid rows 0..24: the blocks are 0-10, 11-21
    // and 22-24, written to sheet rows 1-11, 12-22 and 23-25.
    while (gridRow <= rows) {
        if (!qualifies(gridRow)) {
            ++gridRow;
            continue;
        }
        std::vector<std::vector<std::string>> block;
        const int first = gridRow;
        while (gridRow <= rows && qualifies(gridRow) && static_cast<int>(block.size()) < kBlockRows) {
            std::vector<std::string> texts(static_cast<std::size_t>(cols));
            for (int col = 0; col < cols; ++col) {
                fw::CellStyle style;
                // Document columns are 1-based. A text stays empty unless GetStyleRowCol succeeds.
                if (doc->GetStyleRowCol(gridRow, col + 1, style))
                    texts[static_cast<std::size_t>(col)] = style.value;
            }
            block.push_back(std::move(texts));
            ++gridRow;
        }
        XLRange range;
        range.firstRow = first + 1;
        // gridRow has already stepped past the block's last grid row, so it equals that row's
        // sheet row.
        range.lastRow = gridRow;
        range.columns = cols;
        range.from = "A" + std::to_string(range.firstRow);
        range.to = lastColumn + std::to_string(range.lastRow);
        m_port->PutRange(range, block);
    }
    // This runs once after all blocks, even when the hint marked no row.
    m_port->MarkSaved();
}

} // namespace kvcore
