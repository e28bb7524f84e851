/*
 * Runs the Boards, Markets and Instruments documents on one CStateListDoc. A KvStateListLayout
 * gives each one its record offsets, first column id, operator codes and colour name, and the
 * template supplies the table. A row's identity packs its place with a four-byte stamp of the
 * code. NoteShownCodes records those codes after each open and update, so the next update can
 * match the old selection against the reloaded table. It also builds the Suspend and Unsuspend
 * transaction texts.
 */
#include "kv32/logic/lists/boards_list.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "kv32/logic/res/market_window_strings.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/host_table.h"

namespace {

// In struct order: table id, first column id, code, name, status and colour offsets, suspend and
// unsuspend operators, menu commands, then the suspended colour's name. Markets and instruments
// both read MarketRec.
constexpr KvStateListLayout kBoards { 2, 450, offsetof(BoardRec, szCode), offsetof(BoardRec, szName),
    offsetof(BoardRec, szStatus), offsetof(BoardRec, nActive), 5, 6, ID_MW_SUSPEND_BOARD, ID_MW_UNSUSPEND_BOARD,
    IDS_SUSPENDED_BOARD };
constexpr KvStateListLayout kMarkets { 3, 500, offsetof(MarketRec, szCode), offsetof(MarketRec, szName),
    offsetof(MarketRec, szState), offsetof(MarketRec, nState), 1, 2, ID_MW_SUSPEND_MARKET, ID_MW_UNSUSPEND_MARKET,
    IDS_SUSPENDED_MARKETS };
constexpr KvStateListLayout kInstruments { 5, 490, offsetof(MarketRec, szCode), offsetof(MarketRec, szName),
    offsetof(MarketRec, szState), offsetof(MarketRec, nState), 3, 4, ID_MW_SUSPEND_INSTRUMENT,
    ID_MW_UNSUSPEND_INSTRUMENT, IDS_SUSPENDED_INSTRUMENTS };

} // namespace

// Two grid columns, name and status, with ids firstColumn and firstColumn + 1. The code is not
// shown as a column.
CStateListDoc::CStateListDoc(const KvStateListLayout& layout)
    : m_layout(layout)
    , m_columns {
        { static_cast<std::uint16_t>(layout.firstColumn), layout.nameOffset, kJustLeft, kvcore::kGXText },
        { static_cast<std::uint16_t>(layout.firstColumn + 1), layout.statusOffset, kJustLeft, kvcore::kGXText },
    }
{
    Kv32RegisterMarketWindowResources();
}

// Codes are noted at opening, so the first update already has stamps to compare against.
bool CStateListDoc::onNewDocument()
{
    if (!CTDoc::onNewDocument())
        return false;
    NoteShownCodes();
    Retitle();
    return true;
}

// RowIdentity is evaluated against the codes noted before this update. Only after the base update
// are the new codes recorded for the next one.
void CStateListDoc::UpdateDocument(intptr_t hint, fw::Hint* object)
{
    SelectionKeeper keep(*this);
    CTDoc::UpdateDocument(hint, object);
    NoteShownCodes();
}

namespace {

// Bits 0 to 30 hold the place and bits 31 to 62 the 32-bit code, so bit 63 stays clear and a valid
// identity is never negative.
constexpr int kPlaceBits = 31; // a code of 32 bits above keeps the identity positive
constexpr std::int64_t kPlaceMask = (std::int64_t { 1 } << kPlaceBits) - 1;

} // namespace

// Packs the first four bytes big-endian, with zeros after any NUL: "AB" gives 0x41420000. A row
// outside the table gives 0.
std::uint32_t CStateListDoc::CodeStamp(int row) const
{
    const std::uint8_t* rec = GetRowData(row);
    if (rec == nullptr)
        return 0;
    const auto* code = rec + m_layout.codeOffset;
    std::uint32_t stamp = 0;
    for (std::size_t i = 0, n = strnlen(reinterpret_cast<const char*>(code), 4); i < 4; ++i)
        stamp = stamp << 8 | (i < n ? code[i] : 0u);
    return stamp;
}

void CStateListDoc::NoteShownCodes()
{
    // A negative host count is treated as zero.
    m_shownCodes.resize(static_cast<std::size_t>(std::max(HostCount(), 0)));
    for (std::size_t i = 0; i < m_shownCodes.size(); ++i)
        m_shownCodes[i] = CodeStamp(static_cast<int>(i));
}

// A place noted at the last update uses the code it showed then; a row beyond those uses its
// current code. Row 3 with stamp S gives S << 31 | 3. A row beyond the mask, or outside both,
// gives -1.
std::int64_t CStateListDoc::RowIdentity(int row) const
{
    if (row < 0 || row > kPlaceMask)
        return -1;
    const auto place = static_cast<std::size_t>(row);
    if (place >= m_shownCodes.size() && row >= HostCount())
        return -1;
    const std::uint32_t code = place < m_shownCodes.size() ? m_shownCodes[place] : CodeStamp(row);
    return static_cast<std::int64_t>(code) << kPlaceBits | row;
}

// First tries the same place with the same code. Failing that, the first row whose code matches
// wins, so entries with equal codes go to the earliest. No match gives -1.
int CStateListDoc::RowOfIdentity(std::int64_t identity) const
{
    if (identity < 0)
        return -1;
    const auto place = static_cast<int>(identity & kPlaceMask);
    const auto code = static_cast<std::uint32_t>(identity >> kPlaceBits);
    if (place < HostCount() && CodeStamp(place) == code)
        return place;
    for (int row = 0; row < HostCount(); ++row)
        if (CodeStamp(row) == code)
            return row;
    return -1;
}

const std::uint8_t* CStateListDoc::GetRowData(int row) const
{
    return row < 0 || row >= HostCount() ? nullptr : HostRecord(row);
}

void CStateListDoc::SetDocDescription()
{
    KvDescribeColumns(*this, m_columns, m_layout.firstColumn, kColumns);
}

void CStateListDoc::MakeTitle(std::string& title)
{
    title = Kv32ShellString(GetDocID());
}

// Code and Name give "" outside the table, but Status gives null, which StateCommandAllowed
// rejects.
const char* CStateListDoc::Code(int row) const
{
    const std::uint8_t* rec = GetRowData(row);
    return rec == nullptr ? "" : reinterpret_cast<const char*>(rec + m_layout.codeOffset);
}

const char* CStateListDoc::Name(int row) const
{
    const std::uint8_t* rec = GetRowData(row);
    return rec == nullptr ? "" : reinterpret_cast<const char*>(rec + m_layout.nameOffset);
}

const char* CStateListDoc::Status(int row) const
{
    const std::uint8_t* rec = GetRowData(row);
    return rec == nullptr ? nullptr : reinterpret_cast<const char*>(rec + m_layout.statusOffset);
}

CBoardsDoc::CBoardsDoc()
    : CStateListDocT(BoardTable(), kBoards)
{
}

CMarketsDoc::CMarketsDoc()
    : CStateListDocT(MarketTable(), kMarkets)
{
}

CInstrsDoc::CInstrsDoc()
    : CStateListDocT(InstrumentTable(), kInstruments)
{
}

// Suspend needs the active status text, and Unsuspend the suspended one, compared in the current
// language.
bool StateCommandAllowed(bool suspend, const char* status)
{
    return status != nullptr && Kv32TableString(suspend ? IDS_STATE_ACTIVE : IDS_STATE_SUSPENDED) == status;
}

// Fields in order: the user, the operator code, the code in 4 characters, the notify letter and
// the display type.
std::string BuildStateSuspendText(char operatorCode, std::string_view code, bool notify, char displayType)
{
    KvFieldWriter w;
    AppendUserField(w);
    w.Char(operatorCode);
    w.Text(code, 4);
    w.Char(notify ? 'Y' : 'N');
    w.Char(displayType);
    return w.Str();
}

// No transaction for a row outside the table or an empty text. With no session, notify counts as
// on. The identifier is the entry's name.
std::optional<KvRowTransaction> StateSuspendTransaction(const CStateListDoc& doc, int row, bool suspend)
{
    if (doc.GetRowData(row) == nullptr)
        return std::nullopt;
    const CSession* session = KvSession();
    KvRowTransaction t;
    t.code = 142;
    t.text = BuildStateSuspendText(suspend ? doc.Layout().suspendOperator : doc.Layout().unsuspendOperator,
        doc.Code(row), session == nullptr || session->m_bSuspendNotify != 0, KvDisplayType());
    t.identifier = doc.Name(row);
    if (t.text.empty())
        return std::nullopt;
    return t;
}
