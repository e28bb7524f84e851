/*
 * Keeps the trades of a standing subscription in a deque in ascending trade number, colours each
 * by its price against the same security's trade before it, and trims the oldest beyond the user's
 * limit. Load only resets the keys, and UpdateReq then sends the standing request built from them.
 * Decode takes each record: a newer trade is appended, a known one replaced, and each changed row
 * is noted in m_pending. OnPostReceive then gives the two windows those rows, or has them rebuild
 * after a trim. m_lastPrice holds each code's latest price, so a new trade is coloured without a
 * scan.
 */
#include "kv32/logic/tables/last_trade_table.h"

#include <algorithm>
#include <cstring>

#include "fw/core/document.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/host/app_settings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/record_text.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/app_core_base.h"

namespace {
// Red goes in the low byte and blue in the third, so Rgb(0, 128, 0) is 0x008000.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return r | (g << 8) | (b << 16);
}
} // namespace

CTable118::CTable118()
{
    m_wID = kLastTradesWindow;
}

int CTable118::Load()
{
    ResetKeys();
    return 1;
}

// The colour elements are set only when empty, so a Load after a Free keeps the ones already
// there. m_bKeysSet is what lets UpdateReq send.
void CTable118::ResetKeys()
{
    ResetSeqNum();
    // The twelve-zero literal with its terminator is 13 bytes, which fills the key and ends it.
    std::memcpy(m_szKey12, "000000000000", sizeof m_szKey12);
    m_cKey1 = ' ';
    if (m_aColors.empty()) {
        // In PriceMove order: above is green, below is red, equal is black.
        m_aColors = { Rgb(0, 128, 0), Rgb(255, 0, 0), Rgb(0, 0, 0) };
        m_aColorNames = { IDS_PRICE_ABOVE_LAST, IDS_PRICE_BELOW_LAST, IDS_PRICE_EQUAL_LAST };
    }
    m_bKeysSet = true;
}

int CTable118::UpdateReq()
{
    // Before Load, or after Free, nothing is sent and 0 is returned.
    if (!m_bKeysSet)
        return 0;
    // After the user field come the 10-character sequence number, the 12-character key and the one
    // character.
    return SendStandingRequest(kRequest, this, [this](KvFieldWriter& w) {
        AppendSeqNum(w);
        w.Text(m_szKey12, 12).Char(m_cKey1);
    });
}

// Clearing m_bKeysSet stops standing requests until the next Load.
void CTable118::Free()
{
    m_rows.clear();
    m_pending.clear();
    m_lastPrice.clear();
    m_nDropped = 0;
    m_bKeysSet = false;
    ResetSeqNum();
}

// A row changed twice in one batch is noted once.
void CTable118::Note(int row)
{
    if (std::find(m_pending.begin(), m_pending.end(), row) == m_pending.end())
        m_pending.push_back(row);
}

// Every field is read before anything is checked. A record cut short returns 0 and leaves the
// sequence number unchanged.
int CTable118::Decode(CRecordReader& reader)
{
    const std::string seq = reader.TextNoStrip(kSeqNumWidth);
    const uint32_t tradeNo = reader.ULong(12);
    const std::string code = reader.TextNoStrip(17);
    // The amounts need the security's decimals, so they are read after the look-up.
    const std::string price = reader.TextNoStrip(9);
    const std::string second = reader.TextNoStrip(9);
    const CDouble quantity = reader.Decimal(16, 0);
    const std::string value = reader.TextNoStrip(16);
    const CDateTime date = reader.Date8();
    const std::string time = reader.TextNoStrip(6);
    const char letter = reader.Char();
    const CDateTime secondDate = reader.Date8();
    const char withParties = reader.Char();
    std::string party1, party2;
    // The two party fields are present only after 'Y'.
    if (withParties == 'Y') {
        party1 = reader.Text(12);
        party2 = reader.Text(12);
    }
    if (!reader.Ok())
        return 0;
    TakeSeqNum(seq);

    LastTradeRec rec;
    rec.nTradeNo = tradeNo;
    CopyText(rec.szCode, code);
    int priceDec = 0, valueDec = 0, secondDec = 0;
    // For an unknown security the short name stays empty and every decimal count stays 0.
    const int security = SecurityTable().FindByCode(code);
    if (security >= 0) {
        const SecurityRec& s = *SecurityTable().GetRec(security);
        CopyText(rec.szShortName, s.szShortName);
        priceDec = s.nPriceDec;
        valueDec = s.nValueDec;
        secondDec = s.nYieldDec;
    }
    // The board code is the code's second to fifth characters. A code shorter than 5 has no board.
    const int board = code.size() >= 5 ? BoardTable().FindByCode(code.substr(1, 4).c_str()) : -1;
    if (board >= 0)
        CopyText(rec.szBoardName, BoardTable().GetRec(board)->szName);
    CopyText(rec.szSourceName, FlagTable().NameOf(letter));
    // Reparses a kept text field now that its decimals are known.
    auto number = [](const std::string& text, int decimals) {
        CRecordReader field(text.data(), text.size());
        return field.Decimal(static_cast<int>(text.size()), decimals);
    };
    rec.dPrice = number(price, priceDec);
    rec.dSecondAmount = number(second, secondDec);
    rec.dQuantity = quantity;
    rec.dValue = number(value, valueDec);
    rec.dtTrade = date;
    // The time is set only on a valid date.
    if (rec.dtTrade.IsValid())
        rec.dtTrade.SetTimeVORL(time.c_str());
    rec.dtSecond = secondDate;
    CopyText(rec.szParty1, party1);
    CopyText(rec.szParty2, party2);

    // Trades come in ascending number: a newer one is appended, a known one
    // replaced, an older unknown one dropped.
    if (m_rows.empty() || tradeNo > m_rows.back().nTradeNo) {
        // A code's first trade gets -1, since the map has no price for it yet.
        const auto last = m_lastPrice.find(code);
        rec.nColor = PriceMoveOf(rec.dPrice, last != m_lastPrice.end() ? &last->second : nullptr);
        m_lastPrice[code] = rec.dPrice;
        m_rows.push_back(rec);
        Note(GetCount() - 1);
    } else {
        // Rows are only appended with larger numbers and trimmed from the front, so they stay
        // sorted. With rows 5, 7, 9: trade 7 is replaced, and trade 6 finds 7 and is dropped.
        const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), tradeNo,
            [](const LastTradeRec& r, uint32_t n) { return r.nTradeNo < n; });
        if (it == m_rows.end() || it->nTradeNo != tradeNo)
            return 1;
        // A replaced trade is compared with the code's earlier row in the table, not with the map,
        // which holds the latest price.
        rec.nColor = PriceMoveOf(rec.dPrice, PriceBefore(it, code));
        *it = rec;
        Note(static_cast<int>(it - m_rows.begin()));
        // A corrected price is the security's latest only when no later trade followed.
        const bool latest
            = std::none_of(it + 1, m_rows.end(), [&](const LastTradeRec& r) { return code == r.szCode; });
        if (latest)
            m_lastPrice[code] = rec.dPrice;
    }
    // A limit of 0 or less keeps every trade.
    TrimToLimit(KvAppSettings().nLastTrades);
    return 1;
}

// Compared as doubles, so 10.5 after 10.25 gives kPriceAbove.
int32_t CTable118::PriceMoveOf(const CDouble& price, const CDouble* previous)
{
    if (previous == nullptr)
        return -1;
    const double now = static_cast<double>(price), before = static_cast<double>(*previous);
    return now > before ? kPriceAbove : now < before ? kPriceBelow : kPriceEqual;
}

// Walks back from the row to the front. The result is null when the code has no earlier row, or
// that row was trimmed.
const CDouble* CTable118::PriceBefore(
    std::deque<LastTradeRec>::const_iterator row, const std::string& code) const
{
    for (auto it = row; it != m_rows.begin();) {
        --it;
        if (code == it->szCode)
            return &it->dPrice;
    }
    return nullptr;
}

void CTable118::TrimToLimit(int limit)
{
    if (limit <= 0)
        return;
    bool trimmed = false;
    while (GetCount() > limit) {
        // Each pop shifts every row index down by one.
        m_rows.pop_front();
        ++m_nDropped;
        trimmed = true;
    }
    // Rows noted before the trim no longer stand where they were: the windows rebuild.
    if (trimmed)
        m_pending.clear();
}

// Drops are kept for LastBatchDrops, and the counters are cleared for the next batch.
void CTable118::OnPostReceive()
{
    m_nReportedDrops = m_nDropped;
    if (m_nDropped > 0) {
        KvUpdateAllDocuments(kLastTradesWindow);
        KvUpdateAllDocuments(kTickerWindow);
    } else if (!m_pending.empty()) {
        // The hint carries the row count after the batch.
        fw::RowHint hint(GetCount());
        for (int row : m_pending)
            hint.AddRow(row);
        KvUpdateAllDocuments(kLastTradesWindow, &hint);
        KvUpdateAllDocuments(kTickerWindow, &hint);
    }
    m_pending.clear();
    m_nDropped = 0;
}
