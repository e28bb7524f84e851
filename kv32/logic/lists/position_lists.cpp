/*
 * Builds the rows of three request-driven list windows: a firm's security holdings (table 14), one
 * trading account's security summary (table 39) and the cash positions of the user's own trading
 * accounts (table 15). Each document forms its request text, decodes each reply record through
 * CRecordReader into a row keyed by its code, and sorts and renumbers the rows once a reply is
 * done. CSecPositionsDocBase holds the row store and the m_bAdded flag that RowOf sets and
 * SortRows consumes, and KvSetPositionFigures derives the netts and averages. Serialize stores the
 * base layout first and then the window's own keys, and each setter restarts the requests.
 */
#include "kv32/logic/lists/position_lists.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "fw/core/archive.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/host/tr_acc_local.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/host_table.h"
#include "kv32/logic/tables/record_text.h"
#include "kv32/logic/forms/orders/active_row.h"
#include "kvcore/router/record_reader.h"
#include "kvcore/values/field_writer.h"

using kvcore::kGXDouble;
using kvcore::kGXText;

namespace {

// A negative figure of the columns first..last (by column index) in red.
template <class Offsets>
void PaintNegativeFigure(const std::uint8_t* record, int col, int first, int last, const Offsets& offsets,
    kvcore::COLORREF& back, kvcore::COLORREF& text)
{
    // Nothing is painted for a null record, a column outside first..last, or a column with no
    // offset, so other columns keep the colours the base class gave them.
    if (record == nullptr || col < first || col > last || static_cast<std::size_t>(col) >= offsets.size())
        return;
    CDouble value;
    // The row is reached as raw bytes, so the figure is copied out at the column's offset rather
    // than read through a cast.
    std::memcpy(&value, record + offsets[static_cast<std::size_t>(col)], sizeof value);
    KvPaintNegative(value, back, text);
}

// The byte offset of a row field, as 16 bits, which the grid adds to the pointer from GetRowData
// to reach a cell.
#define KV_AT(field) static_cast<std::uint16_t>(offsetof(KvSecPositionRow, field))

// The column index is the place in this table. There are 14 entries with ids 30440..30453,
// matching GetMaxColumns and GetFirstColumnID of table 14. Indices 1 to 4 are the open, current,
// planned buy and planned sell figures that GetColorCell paints.
constexpr KvListColumn kFirmColumns[] = {
    { 30440, KV_AT(szShortName), kJustLeft, kGXText },
    { 30441, KV_AT(dOpen), kJustRight, kGXDouble },
    { 30442, KV_AT(dCurrent), kJustRight, kGXDouble },
    { 30443, KV_AT(dPlannedBuy), kJustRight, kGXDouble },
    { 30444, KV_AT(dPlannedSell), kJustRight, kGXDouble },
    { 30445, KV_AT(dBuyQty), kJustRight, kGXDouble },
    { 30446, KV_AT(dSellQty), kJustRight, kGXDouble },
    { 30447, KV_AT(dNettQty), kJustRight, kGXDouble },
    { 30448, KV_AT(dBuyValue), kJustRight, kGXDouble },
    { 30449, KV_AT(dSellValue), kJustRight, kGXDouble },
    { 30450, KV_AT(dNettValue), kJustRight, kGXDouble },
    { 30451, KV_AT(dBuyWap), kJustRight, kGXDouble },
    { 30452, KV_AT(dSellWap), kJustRight, kGXDouble },
    { 30453, KV_AT(dWap), kJustRight, kGXDouble },
};

// There are 10 entries with ids 30499..30508, matching GetMaxColumns and GetFirstColumnID of table
// 39, which shows no open, current or planned figures.
constexpr KvListColumn kAccountColumns[] = {
    { 30499, KV_AT(szShortName), kJustLeft, kGXText },
    { 30500, KV_AT(dBuyQty), kJustRight, kGXDouble },
    { 30501, KV_AT(dSellQty), kJustRight, kGXDouble },
    { 30502, KV_AT(dNettQty), kJustRight, kGXDouble },
    { 30503, KV_AT(dBuyValue), kJustRight, kGXDouble },
    { 30504, KV_AT(dSellValue), kJustRight, kGXDouble },
    { 30505, KV_AT(dNettValue), kJustRight, kGXDouble },
    { 30506, KV_AT(dBuyWap), kJustRight, kGXDouble },
    { 30507, KV_AT(dSellWap), kJustRight, kGXDouble },
    { 30508, KV_AT(dWap), kJustRight, kGXDouble },
};

#undef KV_AT

// Codes are 12 characters wide in the request keys and reply records, and each number in the reply
// records of tables 14 and 39 is 16 wide.
constexpr int kCodeWidth = 12;
constexpr int kNumberWidth = 16;

// |value / (quantity x multiplier)|, 0 without a quantity.
CDouble Average(double value, double quantity, double multiplier, unsigned decimals)
{
    // A zero divisor gives 0 rather than an infinite or undefined quotient. fabs is needed because
    // the nett value is sell minus buy and can be negative. Example: value -1500, quantity 100,
    // multiplier 10 gives |-1500/1000| = 1.5.
    const double divisor = quantity * multiplier;
    return CDouble(divisor == 0 ? 0.0 : std::fabs(value / divisor), decimals);
}

std::string Field(const std::string& text, int width)
{
    // The text is written as one field of the given width, as the host's request keys lay their
    // fields out.
    KvFieldWriter w;
    w.Text(text, width);
    return w.Str();
}

} // namespace

void KvSetPositionFigures(KvSecPositionRow& row, const CDouble& buyValue, const CDouble& sellValue,
    const CDouble& buyQty, const CDouble& sellQty, const CDouble& multiplier)
{
    CSecurityTable& securities = SecurityTable();
    const int s = securities.FindByInstrument(row.szCode);
    // An instrument missing from the security table is shown by its own code.
    CopyText(row.szShortName, s < 0 ? std::string_view(row.szCode) : std::string_view(securities.GetRec(s)->szShortName));
    // A negative nPriceDec counts as 0. For example, 3 price decimals give averages with 5
    // decimals.
    const unsigned decimals = s < 0 ? 2u : static_cast<unsigned>(std::max(securities.GetRec(s)->nPriceDec, 0) + 2);
    row.dBuyValue = buyValue;
    row.dSellValue = sellValue;
    row.dBuyQty = buyQty;
    row.dSellQty = sellQty;
    row.dMultiplier = multiplier;
    // The nett value is sell minus buy, but the nett quantity is buy minus sell. For example,
    // buying 100 for 1000 and selling 40 for 500 gives a nett quantity of 60 and a nett value of
    // -500, both with 0 decimals.
    row.dNettValue = CDouble(static_cast<double>(sellValue) - static_cast<double>(buyValue), 0);
    row.dNettQty = CDouble(static_cast<double>(buyQty) - static_cast<double>(sellQty), 0);
    const double m = multiplier;
    if (m == 0)
        return; // the averages stay as they were
    // The overall average comes from the netts. With the example above and a multiplier of 1 it is
    // |-500/60|, about 8.33, rounded to the decimals.
    row.dWap = Average(row.dNettValue, row.dNettQty, m, decimals);
    row.dBuyWap = Average(buyValue, buyQty, m, decimals);
    row.dSellWap = Average(sellValue, sellQty, m, decimals);
}

const std::uint8_t* CSecPositionsDocBase::GetRowData(int row) const
{
    // The row is handed out as bytes so that the KV_AT offsets of the column tables can index into
    // it.
    return reinterpret_cast<const std::uint8_t*>(m_rows.At(row));
}

KvSecPositionRow& CSecPositionsDocBase::RowOf(const std::string& code)
{
    bool added = false;
    // The row for the code is found or appended; added tells whether it is new.
    KvSecPositionRow& row = ReplyRow(m_rows, code, added);
    if (added) {
        CopyText(row.szCode, code);
        // A new row sits at the end until the reply is done, so its number is the last place.
        // m_bAdded makes SortRows reorder the rows afterwards.
        row.nRow = static_cast<std::uint32_t>(m_rows.Count() - 1);
        m_bAdded = true;
    }
    return row;
}

void CSecPositionsDocBase::SortRows(bool byShortName)
{
    // A reply that only updated existing rows leaves their order and numbers alone.
    if (!m_bAdded)
        return;
    m_bAdded = false;
    m_rows.Sort(
        [byShortName](const KvSecPositionRow& a, const KvSecPositionRow& b) {
            // Table 14 sorts by short name and table 39 by instrument code (see their
            // OnReplyDone).
            return byShortName ? std::strcmp(a.szShortName, b.szShortName) < 0 : std::strcmp(a.szCode, b.szCode) < 0;
        },
        [](const KvSecPositionRow& r) { return std::string(r.szCode); });
    // After sorting, each row's nRow is renumbered to its new place.
    for (int i = 0; i < m_rows.Count(); ++i)
        m_rows.At(i)->nRow = static_cast<std::uint32_t>(i);
}

std::string CSecPositionsDocBase::FirmOrOwn(const std::string& firm)
{
    if (!firm.empty())
        return firm;
    const CSession* session = KvSession();
    // Without a session the firm stays empty, and the callers then send no request key.
    return session != nullptr ? session->m_sUserFirm : std::string();
}

std::string CSecPositionsDocBase::FirmName(const std::string& firm)
{
    CParticipantTable& firms = ParticipantTable();
    const int i = firms.FindByCode(firm.c_str());
    // A firm missing from the participant table is shown by its code.
    return i < 0 ? firm : std::string(firms.GetRec(i)->szName);
}

// ---- Table 14 ----

CCurPosSecsDoc::CCurPosSecsDoc()
    : CSecPositionsDocBase(kRequest)
{
    Kv32RegisterListWindowResources();
}

std::span<const KvListColumn> CCurPosSecsDoc::Columns() const
{
    return kFirmColumns;
}

std::string CCurPosSecsDoc::RequestKey()
{
    // The user's own firm is filled in only once; after that the window keeps the firm it was
    // given.
    if (m_sFirm.empty())
        m_sFirm = FirmOrOwn(m_sFirm);
    if (m_sFirm.empty())
        return {};
    // The key is 24 characters: the firm in 12, then 12 blanks.
    return Field(m_sFirm, kCodeWidth) + std::string(kCodeWidth, ' ');
}

void CCurPosSecsDoc::DecodeRecord(CRecordReader& reader)
{
    // The record holds 12 skipped characters, the code in 12, then nine numbers of 16. They are
    // open, current, planned buy, planned sell, buy value, sell value, buy quantity, sell quantity
    // and multiplier. All nine are read before Ok is checked, so a short record is dropped as a
    // whole.
    reader.Skip(12);
    const std::string code = reader.Text(kCodeWidth);
    CDouble n[9];
    for (CDouble& value : n)
        value = reader.Decimal(kNumberWidth, 0);
    if (!reader.Ok() || code.empty())
        return;
    KvSecPositionRow& row = RowOf(code);
    row.dOpen = n[0];
    row.dCurrent = n[1];
    row.dPlannedBuy = n[2];
    row.dPlannedSell = n[3];
    KvSetPositionFigures(row, n[4], n[5], n[6], n[7], n[8]);
}

void CCurPosSecsDoc::MakeTitle(std::string& title)
{
    title = Kv32ShellString(kTableId);
    if (!m_sFirm.empty())
        title += " " + FirmName(m_sFirm);
}

void CCurPosSecsDoc::Serialize(fw::Archive& ar)
{
    // The firm is written after the base layout, and reading must take the same order.
    CRequestDoc::Serialize(ar);
    if (ar.isStoring())
        ar.writeString(m_sFirm);
    else
        m_sFirm = ar.readString();
}

int CCurPosSecsDoc::CheckTable(void* key)
{
    if (const auto* firm = static_cast<const std::string*>(key))
        return *firm == m_sFirm ? 1 : 0;
    const KvActiveRow* active = KvActiveListRow();
    if (active == nullptr || active->TableId() != CParticipantTable::kTableId)
        return 0;
    // The index is checked against the participant table before GetRec is called, because the
    // active row may be stale.
    const int row = active->RecordIndex();
    if (row < 0 || row >= ParticipantTable().GetCount())
        return 0;
    return m_sFirm == ParticipantTable().GetRec(row)->szCode ? 1 : 0;
}

void CCurPosSecsDoc::GetColorCell(const std::uint8_t* record, int col, kvcore::COLORREF& back, kvcore::COLORREF& text) const
{
    // The base colours come first; only a negative figure in columns 1 to 4 overrides them.
    CSecPositionsDocBase::GetColorCell(record, col, back, text);
    // Columns 1 to 4: open, current, planned buy, planned sell.
    PaintNegativeFigure(record, col, 1, 4, m_offset, back, text);
}

void CCurPosSecsDoc::SetFirm(const std::string& firm)
{
    m_sFirm = firm;
    // Restart and then UpdateDocument, so the old firm's rows go and the new firm is asked from
    // the start.
    Restart();
    UpdateDocument(0, nullptr);
}

// ---- Table 39 ----

CTrdAccSummDoc::CTrdAccSummDoc()
    : CSecPositionsDocBase(kRequest)
{
    Kv32RegisterListWindowResources();
}

std::span<const KvListColumn> CTrdAccSummDoc::Columns() const
{
    return kAccountColumns;
}

std::string CTrdAccSummDoc::RequestKey()
{
    // The firm is resolved on every request, so an empty criteria firm means the user's own.
    m_sFirm = FirmOrOwn(m_sFirm);
    if (m_sFirm.empty())
        return {};
    const std::string text = Field(m_sFirm, kCodeWidth) + Field(m_sAccount, kCodeWidth);
    // Any text other than 24 characters (firm 12 + account 12) gives an empty key.
    return text.size() == 2 * kCodeWidth ? text : std::string();
}

void CTrdAccSummDoc::DecodeRecord(CRecordReader& reader)
{
    // The record holds the code in 12, then five numbers of 16: buy value, sell value, buy
    // quantity, sell quantity and multiplier.
    const std::string code = reader.Text(kCodeWidth);
    CDouble n[5];
    for (CDouble& value : n)
        value = reader.Decimal(kNumberWidth, 0);
    if (!reader.Ok() || code.empty())
        return;
    KvSetPositionFigures(RowOf(code), n[0], n[1], n[2], n[3], n[4]);
}

void CTrdAccSummDoc::MakeTitle(std::string& title)
{
    title = Kv32ShellString(kTableId);
    if (!m_sFirm.empty())
        title += " " + m_sAccount + " - " + FirmName(m_sFirm);
}

void CTrdAccSummDoc::Serialize(fw::Archive& ar)
{
    CRequestDoc::Serialize(ar);
    if (ar.isStoring()) {
        ar.writeString(m_sFirm);
        ar.writeString(m_sAccount);
    } else {
        m_sFirm = ar.readString();
        m_sAccount = ar.readString();
    }
}

void CTrdAccSummDoc::TakeFilter()
{
    // The window's firm and account are replaced by the criteria's before the restart, so the
    // title and the next key use them.
    m_sFirm = m_filter.m_strFirm;
    m_sAccount = m_filter.m_strAccount;
    Restart();
    UpdateDocument(0, nullptr);
}

// ---- Table 15 ----

namespace {

#define KV_AT(field) static_cast<std::uint16_t>(offsetof(KvTradingAccountRow, field))

constexpr KvListColumn kTradingAccountColumns[] = {
    { 320, KV_AT(szAccount), kJustLeft, kGXText },
    { 321, KV_AT(szClient), kJustLeft, kGXText },
    { 322, KV_AT(szDepository), kJustLeft, kGXText },
    { 323, KV_AT(dOpen), kJustRight, kGXDouble },
    { 324, KV_AT(dCurrent), kJustRight, kGXDouble },
    { 325, KV_AT(dPlannedBuy), kJustRight, kGXDouble },
    { 326, KV_AT(dPlannedSell), kJustRight, kGXDouble },
};

#undef KV_AT

bool SameAccount(std::string_view a, std::string_view b)
{
    // Accounts match only at equal length, ignoring the case of each byte.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y)); });
}

} // namespace

CTrAccDoc::CTrAccDoc()
    : CRequestDoc(kRequest)
{
    Kv32RegisterListWindowResources();
}

std::span<const KvListColumn> CTrAccDoc::Columns() const
{
    return kTradingAccountColumns;
}

const std::uint8_t* CTrAccDoc::GetRowData(int row) const
{
    return reinterpret_cast<const std::uint8_t*>(m_rows.At(row));
}

int CTrAccDoc::UpdateReq()
{
    // Each cycle starts from scratch. m_bFirstReply stays true only when no account of the list
    // has a row yet; in that case the first reply clears the old rows.
    m_bFirstReply = true;
    m_bResort = false;
    m_nReqCount = 0;
    const CTrAccLocalArray* accounts = GetCurrentSessionData();
    // Without the session's account list, no request goes out and the method returns 0.
    if (accounts == nullptr)
        return 0;
    // A security code longer than 12 keeps only its last 12 characters. For example, 15 characters
    // drop the first 3.
    const std::string security
        = m_sSecurity.size() > static_cast<std::size_t>(kCodeWidth) ? m_sSecurity.substr(m_sSecurity.size() - kCodeWidth) : m_sSecurity;
    for (const CTrAccLocal& entry : accounts->m_entries) {
        // An account without a row is asked with all zeros; one that already has a row is asked
        // with the sequence number its last reply left.
        std::string seq(kSeqWidth, '0');
        for (int i = 0; i < m_rows.Count(); ++i) {
            if (SameAccount(m_rows.At(i)->szAccount, entry.account)) {
                seq = m_rows.At(i)->szSeq;
                m_bFirstReply = false;
                break;
            }
        }
        KvFieldWriter w;
        AppendUserField(w);
        // The request holds the user field, the sequence number, the account in 12, 12 blanks and
        // the security in 12.
        w.Text(seq, kSeqWidth).Text(entry.account, kCodeWidth).Text("", kCodeWidth).Text(security, kCodeWidth);
        const std::string text = w.Str();
        if (text.empty())
            continue; // an account too long for its field is not asked about
        // When the router refuses a request the loop stops, and the remaining accounts are not
        // asked this cycle.
        if (VORLInfoReqAdd(kRequest, text.data(), static_cast<int>(text.size()), this) == 0)
            break;
        ++m_nReqCount;
    }
    return m_nReqCount > 0 ? 1 : 0;
}

void CTrAccDoc::DecodeRecord(CRecordReader& reader)
{
    // The record holds the account in 12, 12 skipped, the depository in 12, a mark character and
    // 11 skipped. Then come open and current in 11 each, and planned buy and planned sell in 10
    // each.
    const std::string account = reader.Text(kCodeWidth);
    reader.Skip(12);
    const std::string depository = reader.Text(kCodeWidth);
    const char mark = reader.Char();
    reader.Skip(11);
    const CDouble open = reader.Decimal(11, 0);
    const CDouble current = reader.Decimal(11, 0);
    const CDouble plannedBuy = reader.Decimal(10, 0);
    const CDouble plannedSell = reader.Decimal(10, 0);
    if (!reader.Ok() || account.empty())
        return;
    // Only the first valid record of a cycle that knew no row clears the old rows; every later
    // record adds to them.
    if (m_bFirstReply) {
        m_bFirstReply = false;
        m_rows.Clear();
        MarkAllRowsChanged();
    }
    bool added = false;
    KvTradingAccountRow& row = ReplyRow(m_rows, account, added);
    // The reply's sequence number is kept so that the next UpdateReq asks this account with it.
    CopyText(row.szSeq, RecordSeq());
    // The '#' mark shows all four figures as 0, whatever the record carried.
    const bool none = mark == '#';
    row.dOpen = none ? CDouble(0, 0) : open;
    row.dCurrent = none ? CDouble(0, 0) : current;
    row.dPlannedBuy = none ? CDouble(0, 0) : plannedBuy;
    row.dPlannedSell = none ? CDouble(0, 0) : plannedSell;
    // A known row only takes the new sequence number and figures. A new row also gets its account,
    // its depository, the client text from the session's list, and a resort.
    if (!added)
        return;
    CopyText(row.szAccount, account);
    CopyText(row.szDepository, depository);
    std::string client;
    if (const CTrAccLocalArray* accounts = GetCurrentSessionData(); accounts != nullptr && accounts->FindName(account, client))
        CopyText(row.szClient, client);
    m_bResort = true;
}

void CTrAccDoc::OnReplyDone()
{
    // Only a reply that added rows reorders them.
    if (!m_bResort)
        return;
    m_bResort = false;
    m_rows.Sort([](const KvTradingAccountRow& a, const KvTradingAccountRow& b) { return std::strcmp(a.szAccount, b.szAccount) < 0; },
        [](const KvTradingAccountRow& r) { return std::string(r.szAccount); });
    for (int i = 0; i < m_rows.Count(); ++i)
        m_rows.At(i)->nRow = static_cast<std::uint32_t>(i);
}

void CTrAccDoc::MakeTitle(std::string& title)
{
    title = Kv32ShellString(kTableId);
    CSecurityTable& securities = SecurityTable();
    // The security is trimmed to its last 12 characters as in UpdateReq. The title gains a name
    // only when the security table knows the code.
    const int s = m_sSecurity.empty() ? -1 : securities.FindByInstrument(m_sSecurity.substr(m_sSecurity.size() > 12 ? m_sSecurity.size() - 12 : 0));
    if (s >= 0)
        title += " " + std::string(securities.GetRec(s)->szShortName);
}

void CTrAccDoc::Serialize(fw::Archive& ar)
{
    CRequestDoc::Serialize(ar);
    if (ar.isStoring())
        ar.writeString(m_sSecurity);
    else
        m_sSecurity = ar.readString();
}

void CTrAccDoc::GetColorCell(
    const std::uint8_t* record, int col, kvcore::COLORREF& back, kvcore::COLORREF& text) const
{
    // Columns 3 to 6 of kTradingAccountColumns are the four figures.
    CRequestDoc::GetColorCell(record, col, back, text);
    // Columns 3 to 6: open, current, planned buy, planned sell.
    PaintNegativeFigure(record, col, 3, 6, m_offset, back, text);
}

int CTrAccDoc::CheckTable(void* key)
{
    const auto* security = static_cast<const std::string*>(key);
    // A null key never matches.
    return security != nullptr && *security == m_sSecurity ? 1 : 0;
}

void CTrAccDoc::SetSecurity(const std::string& code)
{
    // The new security applies to the next requests. Restart and UpdateDocument then ask every
    // account again.
    m_sSecurity = code;
    Restart();
    UpdateDocument(0, nullptr);
}
