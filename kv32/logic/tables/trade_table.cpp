/*
 * Decodes trade records from the standing request into rows stored by trade number, and turns the
 * host's status and dissemination letters into texts. Each record starts with a sequence number, a
 * body flag and the trade number. Both keys are taken even when no body follows, so the
 * subscription moves past that record. A full record has its security resolved for the decimals of
 * its amounts, may be printed to the print log, and is stored through StoreByNumber.
 */
#include "kv32/logic/tables/trade_table.h"

#include <cstdio>
#include <cstring>

#include "kv32/logic/res/trading_strings.h"
#include "kv32/logic/host/app_settings.h"
#include "kv32/logic/host/print_log.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/record_text.h"

namespace {
// The position of a letter picks the entry at the same position in the text set built in the
// constructor. The order of the letters and of the string ids must stay aligned.
constexpr char kStatusLetters[] = "MPWUYLS";
constexpr char kDissLetters[] = "NIDSRL";
// Trades are fewer than orders: the index starts small.
constexpr int kIndexCapacity = 4096;
} // namespace

CTradeTable::CTradeTable()
    : CNumberedTable<CTradeRec>(kTableId, 512, kRequest, kIndexCapacity)
    , m_statusTexts({ IDS_TRADE_MATCHED, IDS_TRADE_PENDING, IDS_TRADE_CANCELLED, IDS_TRADE_UNAPPROVED,
          IDS_TRADE_UNCONFIRMED_BUY, IDS_TRADE_UNCONFIRMED_SELL, IDS_STATUS_ERROR })
    , m_dissTexts({ IDS_DISS_NOT_MATCHED, IDS_DISS_IMMEDIATE, IDS_DISS_DELAYED, IDS_DISS_SENT,
          IDS_DISS_RELEASED, IDS_DISS_LAPSED })
{
}

void CTradeTable::OnSessionStart()
{
    // Colours are filled only once; later session starts keep them.
    if (m_aColorNames.empty()) {
        FillWindowColors(m_aColors, m_aColorNames,
            { IDS_TRADE_MATCHED, IDS_TRADE_PENDING, IDS_TRADE_CANCELLED, IDS_TRADE_ERROR,
                IDS_TRADE_UNAPPROVED, IDS_TRADE_UNCONFIRMED_BUY, IDS_TRADE_UNCONFIRMED_SELL });
    }
}

std::string CTradeTable::GetStatusText(char letter, uint32_t* code) const
{
    // The last letter, 'S', reads as an error, as any unknown letter does.
    const char* at = letter != '\0' ? std::strchr(kStatusLetters, letter) : nullptr;
    // An unknown letter or NUL falls to index 6, the same as 'S'. For example, 'X' gives code 6
    // and the error text, while 'P' gives code 1.
    const uint32_t i = at != nullptr ? static_cast<uint32_t>(at - kStatusLetters) : 6;
    if (code != nullptr)
        *code = i;
    return m_statusTexts[i];
}

char CTradeTable::GetStatusLetter(std::string_view text) const
{
    // The lookup runs in letter order, so if two letters share a text, the first one wins.
    for (const char* p = kStatusLetters; *p != '\0'; ++p) {
        if (GetStatusText(*p) == text)
            return *p;
    }
    return ' ';
}

std::string CTradeTable::GetDissStatusText(char letter) const
{
    // strchr would match the terminating NUL, so a NUL letter is excluded explicitly and gives an
    // empty text.
    const char* at = letter != '\0' ? std::strchr(kDissLetters, letter) : nullptr;
    return at != nullptr ? m_dissTexts[static_cast<size_t>(at - kDissLetters)] : std::string();
}

int CTradeTable::FindRowByNumber(std::string_view number) const
{
    // At most the first 12 characters are parsed: a 14-character text reads only its first 12.
    CRecordReader reader(number.data(), number.size() < 12 ? number.size() : 12);
    return FindRow(reader.ULong(static_cast<int>(reader.Remaining())));
}

int CTradeTable::Decode(CRecordReader& reader)
{
    const std::string seq = reader.TextNoStrip(kSeqNumWidth);
    const char carries = reader.Char();
    const uint32_t tradeNo = reader.ULong(12);
    if (!reader.Ok())
        return 0;
    const auto takeKeys = [&] {
        TakeSeqNum(seq);
        TakeLastNumber(tradeNo);
    };
    // A record without a body still advances the sequence and last-number keys and counts as read.
    if (carries != 'Y') {
        takeKeys();
        return 1;
    }

    CTradeRec rec {};
    const char print = reader.Char();
    rec.nBuyOrderNo = reader.ULong(12);
    rec.nSellOrderNo = reader.ULong(12);
    const std::string time = reader.TextNoStrip(6);
    rec.dtAmend = reader.Time6();
    const std::string buyReference = reader.Text(40);
    const std::string sellReference = reader.Text(40);
    const std::string buyUser = reader.Text(12);
    const std::string sellUser = reader.Text(12);
    const std::string buyFirm = reader.Text(12);
    const std::string sellFirm = reader.Text(12);
    const std::string buyAccount = reader.Text(12);
    const std::string sellAccount = reader.Text(12);
    const std::string code = reader.TextNoStrip(17);
    // The security is looked up before the amounts because price, yield, value and accrued
    // interest are scaled by its decimals; quantity always uses 0.
    const CSecurityNames security = LookUpSecurity(code);
    rec.dPrice = reader.Decimal(9, security.priceDec);
    rec.dYield = reader.Decimal(9, security.yieldDec);
    rec.dQty = reader.Decimal(16, 0);
    rec.dValue = reader.Decimal(16, security.valueDec);
    rec.dtSettle = reader.Date8();
    rec.dAccruedInt = reader.Decimal(16, security.valueDec);
    rec.dtTrade = reader.Date8();
    const char status = reader.Char();
    const char source = reader.Char();
    rec.dtDiss = reader.Time6();
    const char dissStatus = reader.Char();
    // Keys are taken only after the whole body read cleanly. A short record returns 0 and leaves
    // them untouched.
    if (!reader.Ok())
        return 0;
    takeKeys();

    rec.nTradeNo = tradeNo;
    // The trade time is joined onto the trade date only when the date parsed as valid.
    if (rec.dtTrade.IsValid())
        rec.dtTrade.SetTimeVORL(time.c_str());
    CopyText(rec.szSecurity, security.shortName);
    CopyText(rec.szSecurityCode, code);
    CopyText(rec.szBoardCode, security.boardCode);
    CopyText(rec.szBoardName, security.boardName);
    CopyText(rec.szBuyReference, buyReference);
    CopyText(rec.szSellReference, sellReference);
    CopyText(rec.szBuyUser, buyUser);
    CopyText(rec.szSellUser, sellUser);
    CopyText(rec.szBuyFirm, buyFirm);
    CopyText(rec.szSellFirm, sellFirm);
    CopyText(rec.szBuyTrdAcc, buyAccount);
    CopyText(rec.szSellTrdAcc, sellAccount);
    CopyText(rec.szStatus, GetStatusText(status, &rec.nStatusCode));
    CopyText(rec.szDissStatus, GetDissStatusText(dissStatus));
    rec.cTradeSourceLetter = source;
    // An unknown source letter leaves the source name empty and the flag zero, from the
    // value-initialised record.
    if (const int letter = FlagTable().FindByLetter(source); letter >= 0) {
        const FlagRec& f = *FlagTable().GetRec(letter);
        CopyText(rec.szTradeSource, f.szName);
        rec.cTradeSourceFlag = f.cEnabled;
    }
    rec.cDealFlag = source == kDealSourceLetter ? 'Y' : 'N';

    // Printing needs both the host's mark on the record and the user's print-log setting.
    if (print == 'Y' && KvAppSettings().bPrintLog != 0)
        PrintRecord(rec);
    StoreByNumber(rec, tradeNo);
    return 1;
}

void CTradeTable::PrintRecord(const CTradeRec& rec)
{
    // The status is printed as a letter again, recovered from the stored text through
    // GetStatusLetter.
    KvPrintLogLine(
        FormatLine("T %s %-8s %*ld %*ld %*ld %-4s %-10s %-12s %-12s %12s %13s %-12s %-12s %1c %-12s %-12s",
            PrintDate(rec.dtTrade).c_str(), PrintTime(rec.dtTrade).c_str(), 12,
            static_cast<long>(rec.nBuyOrderNo), 12, static_cast<long>(rec.nSellOrderNo), 12,
            static_cast<long>(rec.nTradeNo), rec.szBoardCode, rec.szSecurity, rec.szBuyTrdAcc,
            rec.szSellTrdAcc, PrintAmount(rec.dPrice).c_str(), PrintAmount(rec.dQty).c_str(), rec.szBuyUser,
            rec.szSellUser, PrintLetter(GetStatusLetter(rec.szStatus)), rec.szBuyFirm, rec.szSellFirm));
}
