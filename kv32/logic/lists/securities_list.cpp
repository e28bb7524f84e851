/*
 * Shows the securities the user picked, one window row per entry of m_aRows (a security-table
 * index), with 73 columns that kColumnTable maps to SecurityRec fields. IndexRows links every
 * window row to its security. UpdateDocument uses those links to turn a host row hint into the
 * window rows to repaint. RowIdentity and RowOfIdentity use them to keep selections on their
 * securities. The links must be rebuilt whenever m_aRows changes; SetRows, AppendRows and loading
 * do this through UpdateDocument or IndexRows. Free functions decide which market-window commands
 * a security allows, derive its key and related rows, and build the text of suspension
 * transactions.
 */
#include "kv32/logic/lists/securities_list.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "fw/core/archive.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/lists/market_texts.h"
#include "kv32/logic/lists/row_hint_relay.h"
#include "kv32/logic/res/market_window_strings.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/host_table.h"
#include "kvcore/values/field_writer.h"

using kvcore::kGXDate;
using kvcore::kGXDouble;
using kvcore::kGXText;
using kvcore::kGXTime;

namespace {

// The byte offset of a SecurityRec field, narrowed to 16 bits, stored in each column entry.
#define KV_AT(field) static_cast<std::uint16_t>(offsetof(SecurityRec, field))
// Numeric columns are right-justified doubles; text columns (next macro) are left-justified.
#define KV_NUM(id, field)                                                                                    \
    {                                                                                                        \
        id, KV_AT(field), kJustRight, kGXDouble                                                              \
    }
#define KV_TEXT(id, field)                                                                                   \
    {                                                                                                        \
        id, KV_AT(field), kJustLeft, kGXText                                                                 \
    }

// Ids run without a gap from 2900 to 2972, so an entry's position equals its id minus
// kFirstColumn; GetColorCell relies on this to index aAlertColors. Columns 2947 and 2948 read the
// same dtSuspension field, as a date and as a time.
constexpr KvListColumn kColumnTable[] = {
    KV_TEXT(2900, szShortName),
    KV_TEXT(2901, szBoardName),
    KV_TEXT(2902, szStatus),
    KV_TEXT(2903, szRemarks),
    KV_NUM(2904, dBid),
    KV_NUM(2905, dOffer),
    KV_NUM(2906, dLast),
    KV_NUM(2907, dClose),
    KV_NUM(2908, dChangeLast),
    KV_NUM(2909, dHigh),
    KV_NUM(2910, dLow),
    KV_NUM(2911, dOpen),
    KV_NUM(2912, dChangeToday),
    KV_NUM(2913, dPctChangeToday),
    KV_NUM(2914, dVolumeToday),
    KV_NUM(2915, dValueToday),
    KV_NUM(2916, dWap),
    KV_NUM(2917, dPrevPrice),
    { 2918, KV_AT(dtPrevDate), kJustLeft, kGXDate },
    KV_NUM(2919, dBidDepth),
    KV_NUM(2920, dBidDepthTotal),
    KV_NUM(2921, dNumBids),
    KV_NUM(2922, dOfferDepth),
    KV_NUM(2923, dOfferDepthTotal),
    KV_NUM(2924, dNumOffers),
    KV_NUM(2925, dOpenOrders),
    KV_NUM(2926, dNumOrders),
    KV_NUM(2927, dNumTrades),
    KV_NUM(2928, dQuantity),
    KV_NUM(2929, dValue),
    { 2930, KV_AT(dtTime), kJustLeft, kGXTime },
    KV_NUM(2931, dLastOffMarket),
    KV_NUM(2932, dQtyOffMarket),
    KV_NUM(2933, dVolumeCum),
    KV_NUM(2934, dValueCum),
    KV_TEXT(2935, szSession),
    KV_NUM(2936, dIpoPrice),
    KV_NUM(2937, dAccruedInterest),
    KV_NUM(2938, dYield),
    KV_NUM(2939, dEarnings),
    KV_NUM(2940, dEps),
    KV_TEXT(2941, szDistribution),
    KV_TEXT(2942, szName),
    { 2943, KV_AT(szIsin), kJustRight, kGXText },
    KV_NUM(2944, dRefPrice),
    KV_NUM(2945, dCircuitCeiling),
    KV_NUM(2946, dCircuitFloor),
    { 2947, KV_AT(dtSuspension), kJustLeft, kGXDate },
    { 2948, KV_AT(dtSuspension), kJustLeft, kGXTime },
    { 2949, KV_AT(szAnnouncement), kJustRight, kGXText },
    KV_NUM(2950, dUpperLimit),
    KV_NUM(2951, dLowerLimit),
    KV_NUM(2952, dVolOffToday),
    KV_NUM(2953, dValOffToday),
    KV_NUM(2954, dVolOffTraded),
    KV_NUM(2955, dValOffTraded),
    KV_NUM(2956, dOpenYield),
    KV_NUM(2957, dHighYield),
    KV_NUM(2958, dLowYield),
    KV_NUM(2959, dClosedYield),
    KV_NUM(2960, dRefYield),
    KV_NUM(2961, dChangeYield),
    KV_NUM(2962, dChangeLty),
    KV_NUM(2963, dLastOffYield),
    KV_NUM(2964, dBidYield),
    KV_NUM(2965, dOfferYield),
    KV_NUM(2966, dWaYield),
    KV_NUM(2967, dPlannedIssueSize),
    { 2968, KV_AT(dtMaturity), kJustLeft, kGXDate },
    KV_TEXT(2969, szStrike),
    KV_TEXT(2970, szBarrier),
    KV_TEXT(2971, szUnderlying),
    KV_NUM(2972, dIndicative),
};
// 2900 through 2972 inclusive is 73 entries, the kColumns the grid is told about.
static_assert(std::size(kColumnTable) == CSecsDoc::kColumns);

#undef KV_TEXT
#undef KV_NUM
#undef KV_AT

// The columns whose cells show the colour an alert condition gives them.
constexpr int kAlertColumns[] = { 2904, 2905, 2906, 2909, 2910, 2911, 2914, 2915, 2926, 2928, 2929 };

// Operator codes written as one character at the start of a suspension text, after the user field.
constexpr char kOprSuspendSecurity = 9;
constexpr char kOprUnsuspendSecurity = 10;
// The fixed width the suspension message is written in.
constexpr int kSuspendMessageWidth = 640;

// A position of the permission string it does not reach counts '0'.
bool MethodAllowed(const SecurityRec& s, std::size_t position)
{
    // strlen needs szMethods to end in a NUL. For example, with "1101", position 2 is '0' and is
    // refused, and position 5 lies past the end and is refused too.
    return position < std::strlen(s.szMethods) && s.szMethods[position] != '0';
}

} // namespace

CSecsDoc::CSecsDoc()
{
    Kv32RegisterMarketWindowResources();
}

bool CSecsDoc::onNewDocument()
{
    // When the base fails, the title and m_bOpened stay untouched.
    if (!CTDoc::onNewDocument())
        return false;
    Retitle();
    // Only a document that opened this way clears its rows on close.
    m_bOpened = 1;
    return true;
}

void CSecsDoc::onCloseDocument()
{
    if (m_bOpened)
        m_aRows.clear();
    CTDoc::onCloseDocument();
}

void CSecsDoc::Serialize(fw::Archive& ar)
{
    CTDoc::Serialize(ar);
    // Loading replaces m_aRows wholesale, so the links are rebuilt at once. A stale index whose
    // size happened to match would otherwise pass RowsIndexed and map rows to the wrong
    // securities.
    SecurityTable().SerializeSelection(ar, m_aRows);
    if (ar.isLoading())
        IndexRows();
}

int CSecsDoc::HostIndexOfRow(int row) const
{
    // A row outside the window, or a stored index the table has since outgrown, gives -1.
    if (row < 0 || static_cast<std::size_t>(row) >= m_aRows.size())
        return -1;
    const int index = m_aRows[static_cast<std::size_t>(row)];
    return index >= 0 && index < SecurityTable().GetCount() ? index : -1;
}

std::string CSecsDoc::HostKey(int hostIndex) const
{
    // An index outside the table gives an empty key rather than a lookup.
    return hostIndex < 0 || hostIndex >= SecurityTable().GetCount()
        ? std::string()
        : SecurityKey(*SecurityTable().GetRec(hostIndex));
}

// The identity packs the number of earlier rows showing the same security into the high 32 bits
// and the table index into the low 32. For m_aRows {7, 3, 7}, row 2 has index 7 and one earlier
// row, giving (1 << 32) | 7.
std::int64_t CSecsDoc::RowIdentity(int row) const
{
    const int index = HostIndexOfRow(row);
    if (index < 0)
        return -1;
    // The rows above that show the same security.
    std::int64_t earlier = 0;
    // Chains run in ascending row order, so the walk stops at the first link at or past row.
    // Without the links, counting over the rows above gives the same number.
    if (RowsIndexed() && static_cast<std::size_t>(index) < m_firstRowOf.size()) {
        for (int r = m_firstRowOf[static_cast<std::size_t>(index)]; r >= 0 && r < row;
             r = m_nextRowOf[static_cast<std::size_t>(r)])
            ++earlier;
    } else {
        earlier = std::count(m_aRows.begin(), m_aRows.begin() + row, index);
    }
    return earlier << 32 | index;
}

int CSecsDoc::RowOfIdentity(std::int64_t identity) const
{
    // The low 32 bits are the table index, which is only meaningful for non-negative identities.
    const auto index = static_cast<std::size_t>(identity & 0xFFFFFFFF);
    // Rows are indexed by security only once a refresh has run since they were set.
    if (identity < 0 || !RowsIndexed() || index >= m_firstRowOf.size())
        return -1;
    int row = m_firstRowOf[index];
    // The loop follows one link per earlier occurrence. For (1 << 32) | 7 with m_aRows {7, 3, 7},
    // it starts at row 0 and steps to row 2. If fewer rows now show the security, the walk ends at
    // -1.
    for (std::int64_t earlier = identity >> 32; earlier > 0 && row >= 0; --earlier)
        row = m_nextRowOf[static_cast<std::size_t>(row)];
    return row;
}

int CSecsDoc::HostKeyCount() const
{
    return SecurityTable().GetCount();
}

const std::uint8_t* CSecsDoc::GetRowData(int row) const
{
    const int index = HostIndexOfRow(row);
    // The pointer addresses the security table's own record, so no copy is made per row.
    return index < 0 ? nullptr : reinterpret_cast<const std::uint8_t*>(SecurityTable().GetRec(index));
}

int CSecsDoc::GetColorOffset() const
{
    return static_cast<int>(offsetof(SecurityRec, nColor));
}

void CSecsDoc::SetDocDescription()
{
    // Describes the kColumns columns from kFirstColumn using the table above.
    KvDescribeColumns(*this, Columns(), kFirstColumn, kColumns);
}

std::span<const KvListColumn> CSecsDoc::Columns()
{
    return kColumnTable;
}

bool CSecsDoc::IsAlertColumn(int columnId)
{
    // A linear scan of the eleven alert ids.
    for (int id : kAlertColumns)
        if (id == columnId)
            return true;
    return false;
}

void CSecsDoc::IndexRows()
{
    // m_firstRowOf is sized by the largest index present; an empty m_aRows leaves it empty.
    int last = -1;
    for (const int index : m_aRows)
        last = std::max(last, index);
    m_firstRowOf.assign(static_cast<std::size_t>(last + 1), -1);
    m_nextRowOf.assign(m_aRows.size(), -1);
    // From the end, so that each chain runs down the window.
    for (std::size_t r = m_aRows.size(); r-- > 0;) {
        const int index = m_aRows[r];
        // Negative entries stay unlinked, so they never repaint from a hint and never get an
        // identity.
        if (index < 0)
            continue;
        // Each row is pushed onto the front of its security's chain. For {7, 3, 7}, r = 2 sets
        // first[7] = 2; r = 0 then sets next[0] = 2 and first[7] = 0.
        m_nextRowOf[r] = m_firstRowOf[static_cast<std::size_t>(index)];
        m_firstRowOf[static_cast<std::size_t>(index)] = static_cast<int>(r);
    }
}

void CSecsDoc::UpdateDocument(intptr_t hint, fw::Hint* object)
{
    // Securities re-sorted by a broadcast, or rows picked anew, do not move the user's selection
    // onto other securities.
    SelectionKeeper keep(*this);
    // Any other update may come with new rows; m_aRows is public, so a new
    // count also tells of rows changed behind the document's back.
    if (dynamic_cast<const fw::RowHint*>(object) == nullptr || m_nextRowOf.size() != m_aRows.size())
        IndexRows();
    // A row hint marks each window row of every flagged security. Each security costs the length
    // of its chain rather than a scan of all rows.
    KvRelayRowHint(*this, hint, object, m_rowHint, [this](const fw::RowHint& hostHint) {
        // The hint's rows past its size read as unchanged.
        const int end = std::min(hostHint.GetSize(), static_cast<int>(m_firstRowOf.size()));
        const auto mark = [this, end](int index) {
            if (index >= end)
                return;
            for (int r = m_firstRowOf[static_cast<std::size_t>(index)]; r >= 0;
                 r = m_nextRowOf[static_cast<std::size_t>(r)])
                m_rowHint.AddRow(r);
        };
        hostHint.ForEachRow(mark);
        // Ranges are inclusive with a negative start clamped to 0. For example, {-1, 2} with end
        // 10 marks indices 0, 1 and 2.
        for (const auto& [first, last] : hostHint.Ranges())
            for (int index = std::max(first, 0); index <= last && index < end; ++index)
                mark(index);
    });
}

void CSecsDoc::GetColorCell(
    const std::uint8_t* record, int col, kvcore::COLORREF& back, kvcore::COLORREF& text) const
{
    // The base colour is applied first; an alert colour then overrides one of the two.
    CTDoc::GetColorCell(record, col, back, text);
    // col is the column's position among the ids (id - first id).
    const int id = col + kFirstColumn;
    if (record == nullptr || col < 0 || col >= kColumns || !IsAlertColumn(id))
        return;
    const kvcore::COLORREF alert = reinterpret_cast<const SecurityRec*>(record)->aAlertColors[col];
    // An alert colour of 0 means no alert and leaves the base colour.
    if (alert == 0)
        return;
    // m_iColorMethod 0 paints the alert behind the cell; any other value paints the text.
    if (m_iColorMethod == 0)
        back = alert;
    else
        text = alert;
}

std::vector<std::uint32_t>& CSecsDoc::GetColorRefArray()
{
    // The table's own arrays are returned by reference, so changes made through them change the
    // table.
    return SecurityTable().m_aColors;
}

std::vector<std::uint16_t>& CSecsDoc::GetColorElemArray()
{
    return SecurityTable().m_aColorNames;
}

int CSecsDoc::ApplyFilter(bool retitle)
{
    if (retitle)
        Retitle();
    // The list has no filter of its own and always reports 1.
    return 1;
}

void CSecsDoc::MakeTitle(std::string& title)
{
    title = Kv32ShellString(GetDocID());
}

void CSecsDoc::SetRows(std::vector<int> rows)
{
    // This keeper spans the re-indexing done by UpdateDocument, which passes a nullptr hint.
    SelectionKeeper keep(*this);
    m_aRows = std::move(rows);
    UpdateDocument(0, nullptr);
}

void CSecsDoc::AppendRows(const std::vector<std::uint32_t>& rows)
{
    SelectionKeeper keep(*this);
    // Unsigned values cannot be negative, so only the upper bound is checked. With 100 securities,
    // {5, 100, 42} appends 5 and 42.
    for (std::uint32_t row : rows)
        if (row < static_cast<std::uint32_t>(SecurityTable().GetCount()))
            m_aRows.push_back(static_cast<int>(row));
    UpdateDocument(0, nullptr);
}

int CSecsDoc::FindRowOfShortName(std::string_view text) const
{
    // Rows whose index is stale give a null record and are passed over.
    for (int row = 0; row < GetRowCount(); ++row) {
        const SecurityRec* s = GetRowRecord(row);
        if (s != nullptr && text == s->szShortName)
            return row;
    }
    return -1;
}

bool SecurityCommandAllowed(unsigned commandId, const SecurityRec* security)
{
    // The alerts view needs no security, so it is allowed even with null.
    if (commandId == ID_MW_ALERTS_VIEW)
        return true;
    if (security == nullptr)
        return false;
    switch (commandId) {
    case ID_MW_BUY:
    case ID_MW_SELL:
        // Buy and sell need permission at position 0 or position 1 of szMethods.
        return MethodAllowed(*security, 0) || MethodAllowed(*security, 1);
    case ID_MW_DEAL:
        return MethodAllowed(*security, 3);
    case ID_MW_MARKET_MAKER:
        return MethodAllowed(*security, 5);
    case ID_MW_SUSPEND_SECURITY:
        // Suspension is offered unless the security is already 'S'; unsuspension is offered unless
        // it is already 'A'.
        return security->cStatusKind != 'S';
    case ID_MW_UNSUSPEND_SECURITY:
        return security->cStatusKind != 'A';
    case ID_MW_SUSPEND_ISSUER:
    case ID_MW_UNSUSPEND_ISSUER:
        return IssuerCommandAllowed(commandId, security);
    // Commands not listed here are always allowed.
    default:
        return true;
    }
}

int SecurityIssuerRow(const SecurityRec& security)
{
    // The snapshot's participant code at 368 names the issuer.
    if (security.szInstrCode[0] == '\0')
        return -1;
    return ParticipantTable().FindByCode(security.szInstrCode);
}

bool IssuerCommandAllowed(unsigned commandId, const SecurityRec* security)
{
    if (security == nullptr)
        return false;
    const int row = SecurityIssuerRow(*security);
    if (row < 0)
        return false;
    const ParticipantRec& issuer = *ParticipantTable().GetRec(row);
    // Only a participant of type "ISSR" counts as an issuer.
    if (std::string_view(issuer.szType) != "ISSR")
        return false;
    // Suspending needs the issuer's status to equal the active text, and unsuspending needs it to
    // equal the suspended text, both in the current language.
    const unsigned state = commandId == ID_MW_SUSPEND_ISSUER ? IDS_STATE_ACTIVE : IDS_STATE_SUSPENDED;
    return Kv32TableString(state) == issuer.szStatus;
}

std::string SecurityKey(const SecurityRec& security)
{
    // strnlen is bounded by the field size less one, so a field without a NUL yields at most that
    // many characters. Trailing blanks are kept.
    return std::string(security.szCode, strnlen(security.szCode, sizeof security.szCode - 1));
}

std::vector<int> SecurityOnAllBoards(const SecurityRec& security)
{
    std::vector<int> rows;
    const std::string key = SecurityKey(security);
    // The first five key characters are kind and board; a key with no characters after them
    // matches nothing.
    if (key.size() <= 5)
        return rows;
    const std::string_view instrument = std::string_view(key).substr(5);
    CSecurityTable& table = SecurityTable();
    for (int i = 0; i < table.GetCount(); ++i) {
        const std::string other = SecurityKey(*table.GetRec(i));
        // The given security itself is included when it is in the table.
        if (other.size() > 5 && std::string_view(other).substr(5) == instrument)
            rows.push_back(i);
    }
    return rows;
}

int SecurityBoardRow(const SecurityRec& security)
{
    return security.szBoardName[0] == '\0' ? -1 : BoardTable().FindByName(security.szBoardName);
}

std::string BuildSecuritySuspendText(bool suspend, std::string_view instrumentId, const CDateTime& time,
    std::string_view message, char displayType)
{
    KvFieldWriter w;
    // The fields follow a fixed order: user, operator, a 12-wide instrument id, HHMMSS as three
    // 2-wide numbers, the 640-wide message, and the display type.
    AppendUserField(w);
    w.Char(suspend ? kOprSuspendSecurity : kOprUnsuspendSecurity);
    w.Text(instrumentId, 12);
    w.Number(time.GetHour(), 2).Number(time.GetMinute(), 2).Number(time.GetSecond(), 2);
    w.Text(message, kSuspendMessageWidth);
    w.Char(displayType);
    // Only a suspension carries the trailing 'S'.
    if (suspend)
        w.Char('S');
    return w.Str();
}

std::optional<KvRowTransaction> SecuritySuspendTransaction(bool suspend, const SecurityRec& security)
{
    const std::string key = SecurityKey(security);
    // Keys shorter than five characters have no instrument id after the kind and board.
    if (key.size() < 5)
        return std::nullopt;
    const std::string message
        = KvFormatText(KvMarketWindowString(suspend ? IDS_SECURITY_SUSPENDED : IDS_SECURITY_UNSUSPENDED),
            { security.szShortName });
    KvRowTransaction t;
    t.code = 142;
    // The instrument id: the key without its kind and board.
    t.text = BuildSecuritySuspendText(
        suspend, std::string_view(key).substr(5), CDateTime::GetTickCount(), message, KvDisplayType());
    // Short names under ten characters are padded with blanks to ten; longer ones are kept whole.
    std::string identifier = security.szShortName;
    if (identifier.size() < 10)
        identifier.resize(10, ' ');
    t.identifier = identifier;
    // An empty text from the writer means the transaction cannot be built.
    if (t.text.empty())
        return std::nullopt;
    return t;
}
