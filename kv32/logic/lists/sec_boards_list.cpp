/*
 * Builds the grid once, at construction, from the board table and the security table's distinct
 * short names: for each board and short name it keeps the first security found, and for each
 * security row the window row it appears in. A grid record is a RowKey; column 0 reads its short
 * name directly, and every other column is owner-drawn, column ID / 73 choosing the board and ID %
 * 73 choosing a Securities window column whose field is drawn and compared from that board's
 * security. Column titles are atoms, deleted on each rebuild and on destruction. The security
 * table's row hints are translated through the reverse map so only the affected rows repaint.
 */
#include "kv32/logic/lists/sec_boards_list.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "fw/core/gridsource.h"
#include "fw/core/strings.h"
#include "kv32/logic/lists/row_hint_relay.h"
#include "kv32/logic/lists/securities_list.h"
#include "kv32/logic/res/market_window_strings.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/grid/gx_atoms.h"

namespace {

// The Securities window's column of position k of a board group (k = 0 is
// its "Short Name").
const KvListColumn& GroupColumn(int k)
{
    // k indexes the Securities window's column table directly, so position 0 lends its
    // justification and comparison to every group's first column.
    return CSecsDoc::Columns()[static_cast<std::size_t>(k)];
}

std::string Trimmed(const char* text, std::size_t width)
{
    // strnlen keeps the read inside a fixed field that may lack a terminator; trailing spaces are
    // dropped so a padded code matches the trimmed board code.
    std::string s(text, strnlen(text, width));
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace

CSecBrdsDoc::CSecBrdsDoc()
{
    Kv32RegisterMarketWindowResources();
    CBoardTable& boards = BoardTable();
    std::unordered_map<std::string, int> boardOfCode;
    for (int b = 0; b < boards.GetCount(); ++b) {
        m_boards.push_back(Trimmed(boards.GetRec(b)->szCode, sizeof boards.GetRec(b)->szCode));
        // emplace keeps the first board of a duplicated code.
        boardOfCode.emplace(m_boards.back(), b);
    }
    CSecurityTable& securities = SecurityTable();
    std::unordered_map<std::string_view, int> rowOfName;
    for (int index : securities.GetDistinctList()) {
        const SecurityRec& s = *securities.GetRec(index);
        RowKey key {};
        // The key is zero-initialised and at most 20 characters are copied, so the name always
        // ends in a terminator.
        std::memcpy(key.szShortName, s.szShortName, sizeof key.szShortName - 1);
        key.nRow = static_cast<std::int32_t>(m_keys.size());
        // The view points into the table's record; it is used only while the constructor runs.
        rowOfName.emplace(s.szShortName, key.nRow);
        m_keys.push_back(key);
        m_firstSecurity.push_back(index);
    }
    m_onBoard.assign(m_boards.size(), std::vector<std::int32_t>(m_keys.size(), -1));
    m_rowOfSecurity.assign(static_cast<std::size_t>(securities.GetCount()), -1);
    for (int i = 0; i < securities.GetCount(); ++i) {
        const SecurityRec& s = *securities.GetRec(i);
        const auto row = rowOfName.find(s.szShortName);
        // The board is read from the four characters after the first of the security's code,
        // trimmed; a security whose name or board is not known stays out of the grid.
        const auto board = boardOfCode.find(Trimmed(s.szCode + 1, 4));
        if (row == rowOfName.end() || board == boardOfCode.end())
            continue;
        std::int32_t& entry = m_onBoard[static_cast<std::size_t>(board->second)][static_cast<std::size_t>(row->second)];
        // The first security of a short name on a board is the one shown.
        if (entry < 0) {
            entry = i;
            // Only the shown security maps back to a row, so a hint on a second security of the
            // same name and board repaints nothing.
            m_rowOfSecurity[static_cast<std::size_t>(i)] = row->second;
        }
    }
}

CSecBrdsDoc::~CSecBrdsDoc()
{
    ReleaseTitles();
}

void CSecBrdsDoc::ReleaseTitles()
{
    for (std::uint16_t atom : m_titleAtoms)
        kvcore::KvDeleteAtom(atom);
    m_titleAtoms.clear();
}

bool CSecBrdsDoc::onNewDocument()
{
    if (!CTDoc::onNewDocument())
        return false;
    Retitle();
    return true;
}

void CSecBrdsDoc::MakeTitle(std::string& title)
{
    title = Kv32ShellString(GetDocID());
}

void CSecBrdsDoc::AddColumnTitles()
{
    ReleaseTitles();
    m_atoms = 1;
    m_available.clear();
    CBoardTable& boards = BoardTable();
    const std::string shortName = fw::loadString(IDS_SECURITIES_FIRST_COLUMN);
    for (int b = 0; b < BoardCount(); ++b) {
        const BoardRec* board = b < boards.GetCount() ? boards.GetRec(b) : nullptr;
        // A board past the board table's current count is titled by its stored code.
        const std::string name = board == nullptr ? m_boards[static_cast<std::size_t>(b)] : board->szName;
        for (int k = 0; k < kGroupColumns; ++k) {
            // Example: k = 0 gives the Short Name string in every group; k = 3 on board X gives "X
            // " followed by the string three IDs after it, cut to the atom length limit.
            const std::string title = k == 0
                ? shortName
                : name + " " + fw::loadString(IDS_SECURITIES_FIRST_COLUMN + static_cast<unsigned>(k));
            const std::uint16_t atom = kvcore::KvAddAtom(title.substr(0, kvcore::kMaxAtomLength));
            // A failed atom (0) still takes its place in m_available so later titles stay on their
            // columns, but is not kept for deletion.
            if (atom != 0)
                m_titleAtoms.push_back(atom);
            m_available.push_back(atom);
        }
    }
}

void CSecBrdsDoc::AddDefaultSelColumns()
{
    if (BoardCount() == 0)
        return;
    m_selected.push_back(0);
    for (int b = 0; b < BoardCount(); ++b)
        for (int id : { 2904, 2905, 2906 })
            m_selected.push_back(static_cast<std::uint16_t>(b * kGroupColumns + id - CSecsDoc::kFirstColumn));
}

void CSecBrdsDoc::LoadDocumentInfo()
{
    CTDoc::LoadDocumentInfo();
    const auto columns = static_cast<std::uint16_t>(GetMaxColumns());
    // Columns of boards that no longer exist are dropped; when none remain, the defaults are used.
    std::erase_if(m_selected, [columns](std::uint16_t id) { return id >= columns; });
    if (m_selected.empty())
        AddDefaultSelColumns();
    // Columns added since the layout was stored get width 0.
    m_width.resize(static_cast<std::size_t>(columns), 0);
}

void CSecBrdsDoc::SetDocDescription()
{
    const auto n = static_cast<std::size_t>(GetMaxColumns());
    // The first column reads the row's own short name; every other cell is
    // drawn from the security its board group shows.
    m_offset.assign(n, 0);
    m_type.assign(n, kvcore::kGXOwner);
    m_justify.assign(n, kJustLeft);
    for (std::size_t c = 0; c < n; ++c)
        m_justify[c] = GroupColumn(static_cast<int>(c % kGroupColumns)).justify;
    if (n > 0) {
        m_type[0] = kvcore::kGXText;
        // Group columns at 73, 146 and so on stay owner-drawn: they show the board's own security
        // through GroupColumn(0) and stay blank when the board lacks the name.
        m_offset[0] = static_cast<std::uint16_t>(offsetof(RowKey, szShortName));
    }
    m_columnIdCount = static_cast<std::uint16_t>(n);
}

const std::uint8_t* CSecBrdsDoc::GetRowData(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return nullptr;
    return reinterpret_cast<const std::uint8_t*>(&m_keys[static_cast<std::size_t>(row)]);
}

std::vector<std::uint32_t>& CSecBrdsDoc::GetColorRefArray()
{
    return SecurityTable().m_aColors;
}

std::vector<std::uint16_t>& CSecBrdsDoc::GetColorElemArray()
{
    return SecurityTable().m_aColorNames;
}

int CSecBrdsDoc::HostIndexOfRow(int row) const
{
    if (row < 0 || row >= GetRowCount())
        return -1;
    const int index = m_firstSecurity[static_cast<std::size_t>(row)];
    // A stored index past the security table's current count yields -1.
    return index < SecurityTable().GetCount() ? index : -1;
}

int CSecBrdsDoc::SecurityOnBoard(int row, int board) const
{
    if (row < 0 || row >= GetRowCount() || board < 0 || board >= BoardCount())
        return -1;
    const int index = m_onBoard[static_cast<std::size_t>(board)][static_cast<std::size_t>(row)];
    return index < SecurityTable().GetCount() ? index : -1;
}

const SecurityRec* CSecBrdsDoc::CellSecurity(int row, int columnId) const
{
    if (columnId < 0)
        return nullptr;
    // Example: column 150 is board 2 (150 / 73), and its figure is drawn with group position 4
    // (150 % 73).
    const int index = SecurityOnBoard(row, columnId / kGroupColumns);
    return index < 0 ? nullptr : SecurityTable().GetRec(index);
}

int CSecBrdsDoc::RowOfKey(const std::uint8_t* value) const
{
    if (value == nullptr)
        return -1;
    // The row comes from the key itself, so it holds however the grid has sorted the records.
    return reinterpret_cast<const RowKey*>(value)->nRow;
}

void CSecBrdsDoc::OwnerDrawCell(const std::uint8_t* value, int col, int, fw::CellStyle& style) const
{
    const SecurityRec* security = CellSecurity(RowOfKey(value), col);
    if (security != nullptr)
        KvDrawFieldCell(reinterpret_cast<const std::uint8_t*>(security), GroupColumn(col % kGroupColumns), style);
}

int CSecBrdsDoc::OwnerDrawSort(const std::uint8_t* a, const std::uint8_t* b, int col) const
{
    const auto* x = reinterpret_cast<const std::uint8_t*>(CellSecurity(RowOfKey(a), col));
    const auto* y = reinterpret_cast<const std::uint8_t*>(CellSecurity(RowOfKey(b), col));
    return KvCompareField(x, y, GroupColumn(col % kGroupColumns));
}

void CSecBrdsDoc::UpdateDocument(intptr_t hint, fw::Hint* object)
{
    // The keeper is made before the relay so the selection stays on the short names it was on.
    SelectionKeeper keep(*this);
    KvRelayRowHint(*this, hint, object, m_rowHint, [this](const fw::RowHint& hostHint) {
        // Bounded by the security count taken at opening: securities added later map to no row.
        KvForEachHintedRow(hostHint, static_cast<int>(m_rowOfSecurity.size()), [this](int security) {
            if (const int row = m_rowOfSecurity[static_cast<std::size_t>(security)]; row >= 0)
                m_rowHint.AddRow(row);
        });
    });
}

int CSecBrdsDoc::FindRowOfShortName(std::string_view text) const
{
    // A linear search comparing the whole stored name; a prefix does not match.
    for (int row = 0; row < GetRowCount(); ++row)
        if (text == m_keys[static_cast<std::size_t>(row)].szShortName)
            return row;
    return -1;
}
