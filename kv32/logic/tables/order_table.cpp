#include "kv32/logic/tables/order_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kv32/logic/host/app_settings.h"
#include "kv32/logic/host/print_log.h"
#include "kv32/logic/res/trading_strings.h"
#include "kv32/logic/tables/record_text.h"
#include "kvcore/app/app_core_logic.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/app/profile_settings.h"

namespace {

constexpr char kStatusLetters[] = "OIMAWUS";

// The letters of the flag positions that have one; '_' elsewhere.
constexpr char kFlagLetters[COrderTable::kFlagCount + 1] = "MLDN_K___BYHSC_A_______TEDDC____";

bool OverwriteMode()
{
    return iMMOverWrite > 0 && iMMOverWrite % 2 == 1;
}

// A raw field up to its first zero byte, as the text readers take it.
std::string_view UpToZero(std::string_view field)
{
    return field.substr(0, std::min(field.size(), field.find('\0')));
}

// The date (and time) texts of a record as a CDateTime; invalid when the date is not one.
CDateTime DateAndTime(const char* date, const char* time)
{
    CDateTime when;
    if (when.SetDateVORL(date) && time != nullptr)
        when.SetTimeVORL(time);
    return when;
}

// A text field up to its trailing blanks, as the reader's text fields give it.
std::string_view StripBlanks(std::string_view field)
{
    while (!field.empty() && field.back() == ' ')
        field.remove_suffix(1);
    return field;
}

// Copies at most N-1 bytes and zero-fills the rest of the field, so that a row
// overwritten by a change holds the same bytes as a fresh record would.
template <size_t N> void PutText(char (&dst)[N], std::string_view text)
{
    const size_t n = std::min(text.size(), N - 1);
    if (n > 0) // an empty view may have no data at all
        std::memcpy(dst, text.data(), n);
    std::memset(dst + n, 0, N - n);
}

} // namespace

struct COrderTable::CWire {
    char print = '\0';
    char status = '\0';
    char side = '\0';
    std::string_view date, time, flags, reference, user, firm, account, accountName, code;
    std::string_view settleDate, expiryDate, expiryTime;
    CSecurityNames security;
    CDouble price, yield, quantity, hidden, balance, value, accrued, trigger, average, fillMinimum;
    uint32_t previous = 0;
    uint32_t next = 0;
};

COrderTable::COrderTable()
    : CNumberedTable<COrderRec>(kTableId, 1024, kRequest, COrderIndex::kDefaultCapacity)
    , m_statusTexts({ IDS_STATUS_OPEN, IDS_STATUS_INACTIVE, IDS_STATUS_UNAPPROVED, IDS_STATUS_MATCHED,
          IDS_STATUS_AMENDED, IDS_STATUS_WITHDRAWN, IDS_STATUS_EXPIRED, IDS_STATUS_ERROR })
    , m_sideTexts({ IDS_SIDE_BUY, IDS_SIDE_SELL })
    , m_validityTexts({ IDS_VALIDITY_SESSION, IDS_VALIDITY_DAY, IDS_VALIDITY_GTC })
{
}

void COrderTable::OnSessionStart()
{
    m_nMaxOrderNo = 0;
    if (m_aColorNames.empty()) {
        FillWindowColors(m_aColors, m_aColorNames,
            { IDS_STATUS_OPEN, IDS_STATUS_INACTIVE, IDS_STATUS_UNCONFIRMED, IDS_STATUS_UNAPPROVED,
                IDS_STATUS_MATCHED, IDS_STATUS_AMENDED, IDS_STATUS_WITHDRAWN, IDS_STATUS_ERROR,
                IDS_STATUS_DISABLED });
    }
}

std::string COrderTable::GetStatusText(char letter, uint32_t* code) const
{
    return StatusText(letter, code);
}

const std::string& COrderTable::StatusText(char letter, uint32_t* code) const
{
    static constexpr struct {
        char letter;
        uint32_t code;
    } kCodes[] = { { 'O', 0 }, { 'I', 1 }, { 'U', 3 }, { 'M', 4 }, { 'A', 5 }, { 'W', 6 }, { 'E', 7 } };
    for (size_t i = 0; i < std::size(kCodes); ++i) {
        if (kCodes[i].letter == letter) {
            if (code != nullptr)
                *code = kCodes[i].code;
            return m_statusTexts[i];
        }
    }
    if (code != nullptr)
        *code = 8;
    return m_statusTexts[std::size(kCodes)];
}

char COrderTable::GetStatusLetter(std::string_view text) const
{
    for (const char* p = kStatusLetters; *p != '\0'; ++p) {
        if (GetStatusText(*p) == text)
            return *p;
    }
    return ' ';
}

std::string COrderTable::GetSideText(char letter) const
{
    return SideText(letter);
}

const std::string& COrderTable::SideText(char letter) const
{
    return m_sideTexts[letter == 'B' ? 0 : 1];
}

std::string COrderTable::GetValidityText(std::string_view flags, std::string_view expiryDate) const
{
    if (TestFlag(flags, kSessionFlag))
        return m_validityTexts[0];
    if (TestFlag(flags, kDayFlag))
        return m_validityTexts[1];
    if (TestFlag(flags, kGtcFlag))
        return m_validityTexts[2];
    if (TestFlag(flags, kUntilDateFlag2) || TestFlag(flags, kUntilDateFlag)) {
        const std::string date(expiryDate.substr(0, 8));
        return PrintDate(DateAndTime(date.c_str(), nullptr));
    }
    return {};
}

void COrderTable::SetFlag(char* flags, int i, bool on)
{
    if (flags == nullptr || i < 0 || i >= kFlagCount)
        return;
    flags[i] = on ? '1' : '0';
}

bool COrderTable::TestFlag(std::string_view flags, int i)
{
    return i >= 0 && i < kFlagCount && static_cast<size_t>(i) < flags.size()
        && flags[static_cast<size_t>(i)] == '1';
}

bool COrderTable::FormatFlags(std::string_view flags, char* out, size_t size)
{
    if (out != nullptr && size > 0) {
        const size_t n = size - 1;
        for (size_t i = 0; i < n; ++i)
            out[i] = i < static_cast<size_t>(kFlagCount) && TestFlag(flags, static_cast<int>(i))
                ? kFlagLetters[i]
                : '_';
        out[n] = '\0';
    }
    return TestFlag(flags, kMarketMakerFlag);
}

COrderRec* COrderTable::FindSlot(uint32_t orderNo)
{
    const int row = FindRow(orderNo);
    return row < 0 ? nullptr : GetRec(row);
}

void COrderTable::ShowNewOrders() const
{
    CKvAppCoreLogic* app = CKvAppCoreLogic::CurrentLogic();
    if (CMainFrameCoreLogic* frame = app != nullptr ? app->MainFrameLogic() : nullptr)
        frame->SetOrderNumOnStatusBar(m_index.m_nNewOrders);
}

bool COrderTable::ReadWire(CRecordReader& reader, CWire& wire)
{
    // Widths the record fields hold whole, as the reader's text fields require.
    static_assert(sizeof COrderRec::szReference > 40 && sizeof COrderRec::szUser > 12
        && sizeof COrderRec::szFirm > 12 && sizeof COrderRec::szTrdAcc > 12
        && sizeof COrderRec::szTrdAccName > 30);
    wire.print = reader.Char();
    wire.date = UpToZero(reader.Raw(8));
    wire.time = UpToZero(reader.Raw(6));
    wire.status = reader.Char();
    wire.side = reader.Char();
    wire.flags = UpToZero(reader.Raw(kFlagCount));
    wire.reference = StripBlanks(reader.Raw(40));
    wire.user = StripBlanks(reader.Raw(12));
    wire.firm = StripBlanks(reader.Raw(12));
    wire.account = StripBlanks(reader.Raw(12));
    wire.accountName = StripBlanks(reader.Raw(30));
    wire.code = UpToZero(reader.Raw(17));
    wire.security = LookUpSecurity(wire.code);
    const int p = wire.security.priceDec, y = wire.security.yieldDec, v = wire.security.valueDec;
    wire.price = reader.Decimal(9, p);
    wire.yield = reader.Decimal(9, y);
    wire.quantity = reader.Decimal(16, 0);
    wire.hidden = reader.Decimal(16, 0);
    wire.balance = reader.Decimal(16, 0);
    wire.value = reader.Decimal(16, v);
    wire.settleDate = UpToZero(reader.Raw(8));
    wire.previous = reader.ULong(12);
    wire.accrued = reader.Decimal(16, v);
    wire.expiryDate = UpToZero(reader.Raw(8));
    wire.expiryTime = UpToZero(reader.Raw(6));
    wire.trigger = reader.Decimal(9, p);
    wire.next = reader.ULong(12);
    wire.average = reader.Decimal(11, p + 2);
    wire.fillMinimum = reader.Decimal(16, 0);
    return reader.Ok();
}

int COrderTable::Decode(CRecordReader& reader)
{
    const std::string_view seq = UpToZero(reader.Raw(kSeqNumWidth));
    const char carries = reader.Char();
    const uint32_t orderNo = reader.ULong(12);
    if (!reader.Ok())
        return 0;
    // Both key parts move on with every record; a record that carries an order
    // moves them only once it was read whole, so that a broken record is asked for again.
    const auto takeKeys = [&] {
        TakeSeqNum(seq);
        if (orderNo > m_nMaxOrderNo) {
            m_nMaxOrderNo = orderNo;
            TakeLastNumber(orderNo);
        }
    };
    if (carries != 'Y') {
        takeKeys();
        return 1;
    }
    const bool isNew = orderNo > m_nMaxOrderNo;

    // The one search for the order: a held order's row is asked for at once, so
    // that its bytes arrive while the fields are read.
    const CLocated at = GetCount() > 0 ? Locate(orderNo) : CLocated {};
    if (at.row >= 0)
        PrefetchRow(at.row);

    CWire wire;
    if (!ReadWire(reader, wire))
        return 0;
    takeKeys();

    // A change of an order the table does not hold is dropped; an order held
    // already is changed in its row whatever its number.
    if (at.row < 0 && GetCount() > 0 && !isNew)
        return 1;
    if (at.row >= 0) {
        // The whole record was read, so the row is overwritten only with a complete order.
        COrderRec& row = *GetRec(at.row);
        const bool marketMaker = Fill(row, orderNo, wire);
        row.nRowIndex = static_cast<uint32_t>(at.row);
        if (wire.print == 'Y' && KvAppSettings().bPrintLog != 0)
            PrintRecord(row);
        NoteChangedRow(at, IsDeadMarketMaker(row, marketMaker, wire.status));
        return 1;
    }

    ++m_index.m_nNewOrders;
    ShowNewOrders();
    COrderRec rec {};
    const bool marketMaker = Fill(rec, orderNo, wire);
    const bool recyclable = IsDeadMarketMaker(rec, marketMaker, wire.status);
    if (m_countOrder)
        m_countOrder(rec, wire.side, wire.status);
    if (recyclable)
        return 1;
    if (wire.print == 'Y' && KvAppSettings().bPrintLog != 0)
        PrintRecord(rec);
    StoreNew(rec, marketMaker);
    return 1;
}

bool COrderTable::Fill(COrderRec& rec, uint32_t orderNo, const CWire& wire)
{
    // Whatever may fail (texts that take memory) or reads another row (the
    // previous order may be this very row) comes before the first write, so that
    // a row is never left half changed.
    uint32_t chain = orderNo;
    if (wire.previous != 0) {
        if (const COrderRec* previous = FindSlot(wire.previous))
            chain = previous->nChainOrderNo;
    }
    uint32_t statusCode = 0;
    const std::string& status = StatusText(wire.status, &statusCode);
    const std::string& side = SideText(wire.side);
    const std::string validity = GetValidityText(wire.flags, wire.expiryDate);
    const CSecurityNames& security = wire.security;
    rec.nOrderNo = orderNo;
    PutText(rec.szDate, wire.date);
    PutText(rec.szTime, wire.time);
    rec.dtEntry = m_dates[0].Read(rec.szDate, rec.szTime);
    PutText(rec.szExpiryDate, wire.expiryDate);
    PutText(rec.szExpiryTime, wire.expiryTime);
    rec.dtExpiry
        = m_dates[1].Read(rec.szExpiryDate, wire.expiryTime == "000000" ? nullptr : rec.szExpiryTime);
    PutText(rec.szSettleDate, wire.settleDate);
    rec.dtSettle = m_dates[2].Read(rec.szSettleDate, nullptr);
    PutText(rec.szSecurity, security.shortName);
    PutText(rec.szSecurityCode, wire.code);
    PutText(rec.szBoardCode, security.boardCode);
    PutText(rec.szBoardName, security.boardName);
    PutText(rec.szTrdAcc, wire.account);
    PutText(rec.szTrdAcc2, {});
    PutText(rec.szTrdAccName, wire.accountName);
    PutText(rec.szReference, wire.reference);
    PutText(rec.szUser, wire.user);
    PutText(rec.szFirm, wire.firm);
    PutText(rec.szBuySell, side);
    PutText(rec.szType, wire.flags);
    const bool marketMaker = FormatFlags(wire.flags, rec.szTypeLetters, sizeof rec.szTypeLetters);
    PutText(rec.szStatus, status);
    rec.nStatusCode = statusCode;
    PutText(rec.szValidity, validity);
    rec.dPrice = wire.price;
    rec.dYield = wire.yield;
    rec.dQty = wire.quantity;
    rec.dHidden = wire.hidden;
    rec.dBalance = wire.balance;
    rec.dValue = wire.value;
    rec.dAccruedInt = wire.accrued;
    rec.dTriggerPrice = wire.trigger;
    rec.dAvgPrice = wire.average;
    rec.dFillMinQty = wire.fillMinimum;
    rec.nPrevLinkOrderNo = wire.previous;
    rec.nNextLinkOrderNo = wire.next;
    rec.nChainOrderNo = chain;
    return marketMaker;
}

void COrderTable::PrefetchRow(int row)
{
    const char* bytes = reinterpret_cast<const char*>(GetRec(row));
    constexpr size_t kLine = 64;
    for (size_t offset = 0; offset < sizeof(COrderRec); offset += kLine)
        __builtin_prefetch(bytes + offset, 1);
    __builtin_prefetch(bytes + sizeof(COrderRec) - 1, 1); // the last line of a row that starts mid-line
}

bool COrderTable::IsDeadMarketMaker(const COrderRec& rec, bool marketMaker, char status)
{
    // A market-maker order withdrawn or expired with nothing traded is dead:
    // in overwrite mode its row may serve the next market-maker order.
    return OverwriteMode() && marketMaker && (status == 'W' || status == 'E')
        && static_cast<double>(rec.dQty) == static_cast<double>(rec.dBalance);
}

void COrderTable::NoteChangedRow(CLocated at, bool recyclable)
{
    m_bChanged = 1;
    m_pendingRows.Add(at.row);
    if (recyclable)
        m_index.PushFree(at.entry);
    else
        m_index.RemoveFree(at.entry); // alive again: its row must not be taken
}

void COrderTable::StoreNew(COrderRec& rec, bool marketMaker)
{
    int row = -1;
    m_index.Reserve(m_index.GetCount() + 1);
    if (OverwriteMode() && marketMaker && m_index.HasFree()) {
        row = m_index.TakeFree();
        rec.nRowIndex = static_cast<uint32_t>(row);
        SetRec(row, rec);
        m_bChanged = 1;
    } else {
        row = GetCount();
        rec.nRowIndex = static_cast<uint32_t>(row);
        AddRec(rec);
    }
    m_index.Insert(rec.nOrderNo, row);
    m_pendingRows.Add(row);
}

void COrderTable::Free()
{
    CNumberedTable<COrderRec>::Free();
    ShowNewOrders();
}

void COrderTable::PrintRecord(const COrderRec& rec)
{
    KvPrintLogLine(FormatLine("O %1c %s %-8s %12ld %12s %-4s %-10s %-12s %12s %13s %-12s %1c",
        PrintLetter(rec.szBuySell[0]), PrintDate(rec.dtEntry).c_str(), PrintTime(rec.dtEntry).c_str(),
        static_cast<long>(rec.nOrderNo), "", rec.szBoardCode, rec.szSecurity, rec.szTrdAcc,
        PrintAmount(rec.dPrice).c_str(), PrintAmount(rec.dQty).c_str(), rec.szUser,
        PrintLetter(GetStatusLetter(rec.szStatus))));
}
