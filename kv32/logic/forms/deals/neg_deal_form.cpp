/*
 * Holds the rules behind the negotiated deal input. It reads a security's flags into what the form
 * enables, picks a starting security and price from the active list window, checks the typed
 * values and packs them into the 164-byte record of transaction 134. Every security lookup by row
 * goes through SecurityAt, so a row of -1 or one past the table's end reads as no security.
 * BuildNegDealRecord repeats only the fitting of the numbers, so the dialog needs CheckNegDeal and
 * CheckNegDealWidths to pass before it. KvPriceYieldSwap is the only part that keeps state: the
 * last price and yield texts typed.
 */
#include "kv32/logic/forms/deals/neg_deal_form.h"

#include <cstring>

#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/host/text_format.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/forms/orders/active_row.h"
#include "kvcore/values/field_writer.h"
#include "kvcore/values/number_text.h"

namespace {

// Widths of the 134 record. They add up to 12+12+1+17+12+9+9+16+40+4+4+12+8+6+1 = 163, which is
// kNegDealTextLength, with the user written twice.
constexpr int kUserWidth = 12;
constexpr int kAccountWidth = 12;
constexpr int kKeyWidth = 17;
constexpr int kQuantityWidth = 16;
constexpr int kReferenceWidth = 40;
constexpr int kMinutesWidth = 4;
constexpr int kDateWidth = 8;
constexpr int kTimeWidth = 6;

// Returns null for negative rows and for rows at or past the count.
const SecurityRec* SecurityAt(int row)
{
    CSecurityTable& t = SecurityTable();
    return row >= 0 && row < t.GetCount() ? t.GetRec(row) : nullptr;
}

// Empty text passes.
bool DigitsOnly(std::string_view text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}


} // namespace

KvNegDealRules NegDealRules(int securityRow)
{
    KvNegDealRules r;
    const SecurityRec* s = SecurityAt(securityRow);
    if (s == nullptr)
        return r;
    r.found = true;
    // Unlike the other flags, the account box is enabled by '0'.
    r.accountEnabled = s->cTrdAccFlag == '0';
    r.dealsAllowed = s->cNegDealFlag == '1';
    r.yieldEnabled = s->cYieldFlag == '1';
    r.settleEnabled = s->cSettleDateFlag == '1';
    // 'S' allows only sell, 'B' only buy and 'E' both; any other flag allows neither side.
    r.sellEnabled = s->cSideFlag == 'S' || s->cSideFlag == 'E';
    r.buyEnabled = s->cSideFlag == 'B' || s->cSideFlag == 'E';
    r.ownCounterparty = s->cOwnFirmFlag == '1';
    r.priceDecimals = s->nPriceDec;
    r.yieldDecimals = s->nYieldDec;
    return r;
}

// Example: Sell checked with both sides barred gives Buy. Buy checked with both barred stays Buy,
// because switching to Sell needs Sell to be allowed.
int NegDealAdjustSide(int side, bool buyEnabled, bool sellEnabled)
{
    if (side == kDealSell && !sellEnabled)
        return kDealBuy;
    if (side == kDealBuy && !buyEnabled && sellEnabled)
        return kDealSell;
    return side;
}

KvDealPricePreset NegDealPricePreset(int securityRow, int side)
{
    const SecurityRec* s = SecurityAt(securityRow);
    if (s == nullptr)
        return {};
    // The entries refer to the security record's own fields. The first nonzero one wins, in the
    // order bid or offer, last today, last earlier, and a sell starts from the offer while a buy
    // starts from the bid.
    const struct {
        const CDouble& price;
        unsigned hint;
    } order[] = {
        { side == kDealBuy ? s->dBid : s->dOffer, side == kDealBuy ? IDS_HINT_BID : IDS_HINT_OFFER },
        { s->dLast, IDS_HINT_LAST_TODAY },
        { s->dPrevPrice, IDS_HINT_LAST_EARLIER },
    };
    for (const auto& o : order)
        if (static_cast<double>(o.price) != 0.0)
            return { o.price, o.hint };
    // When every price is zero, the result is a zero carrying the security's price decimals, with
    // hint 0.
    return { CDouble(0.0, static_cast<unsigned>(s->nPriceDec)), 0 };
}

bool NegDealOkEnabled(const KvNegDealOkInput& in)
{
    // The quantity must read as at least 1.0, so a zero quantity keeps OK off even with every flag
    // set.
    return in.boardListed && in.securityListed && in.dealsAllowed && in.counterpartySelected
        && Str2Dbl(in.quantityText, 0) >= 1.0;
}

void KvPriceYieldSwap::Clear()
{
    m_sPrice.clear();
    m_sYield.clear();
}

std::string KvPriceYieldSwap::Toggle(bool yieldNow, const std::string& fieldText, const std::string& convertedText)
{
    // Example: the field holds "101.5" as a price and the Yield box turns on with nothing
    // converted. "101.5" is kept as the price text, and the last yield text, possibly empty, is
    // returned.
    std::string& keep = yieldNow ? m_sPrice : m_sYield;
    const std::string& restore = yieldNow ? m_sYield : m_sPrice;
    keep = fieldText;
    return convertedText.empty() ? restore : convertedText;
}

std::vector<KvSecurityChoice> NegDealSecurities(std::string_view boardCode)
{
    std::vector<KvSecurityChoice> out;
    const std::string code(boardCode);
    // A security whose distribution field equals the localized "yes" is left out, and CodeHasBoard
    // decides from the code which board a security is on.
    const std::string yes = Kv32TableString(IDS_YES);
    CSecurityTable& t = SecurityTable();
    for (int i = 0; i < t.GetCount(); ++i) {
        const SecurityRec& s = *t.GetRec(i);
        if (!CSecurityTable::CodeHasBoard(s.szCode, code.c_str()) || yes == s.szDistribution)
            continue;
        out.push_back({ s.szShortName, i });
    }
    return out;
}

KvNegDealCheck CheckNegDeal(int securityRow, std::string_view confirmPeriod, std::string_view reminder,
    std::string_view priceText, int priceDecimals)
{
    // The security is checked first, so a missing security is reported even when the minute counts
    // are wrong too.
    if (SecurityAt(securityRow) == nullptr)
        return { IDS_INVALID_SECURITY, IDC_ND_SECURITY };
    if (!DigitsOnly(confirmPeriod))
        return { IDS_INVALID_NUMBER, IDC_ND_CONFIRM_PERIOD };
    if (!DigitsOnly(reminder))
        return { IDS_INVALID_NUMBER, IDC_ND_REMINDER };
    // The price must fit 9 characters with the decimals of the field's current meaning; its sign
    // is checked separately, in CheckNegDealWidths.
    if (!Cur2Str(priceText, kNegDealPriceWidth, priceDecimals))
        return { IDS_INVALID_VALUE, IDC_ND_PRICE };
    return {};
}

bool DealPriceSignFits(std::string_view priceText, bool yield)
{
    // Text that does not read as a number passes here and is left to the Cur2Str checks; only a
    // readable negative value with Yield off fails.
    const std::optional<KvTypedNumber> number = ReadTypedNumber(priceText);
    return yield || !number || !number->negative;
}

KvNegDealCheck CheckNegDealWidths(const KvNegDealInput& in)
{
    if (!DealPriceSignFits(in.priceText, in.yield))
        return { IDS_INVALID_VALUE, IDC_ND_PRICE };
    if (in.account.size() > static_cast<size_t>(kAccountWidth))
        return { IDS_INVALID_VALUE, IDC_ND_ACCOUNT };
    if (!Cur2Str(in.quantityText, kQuantityWidth, 0))
        return { IDS_INVALID_VALUE, IDC_ND_QUANTITY };
    if (in.reference.size() > static_cast<size_t>(kReferenceWidth))
        return { IDS_INVALID_VALUE, IDC_ND_REFERENCE };
    return {};
}

std::string BuildNegDealRecord(const KvNegDealInput& in)
{
    // All four numbers are converted before anything is written, and any one that does not fit
    // gives an empty record. Unlike the amendment, the checks are not rerun, and empty minute
    // counts go to Cur2Str as they are.
    const std::optional<std::string> price = Cur2Str(in.priceText, kNegDealPriceWidth, in.priceDecimals);
    const std::optional<std::string> quantity = Cur2Str(in.quantityText, kQuantityWidth, 0);
    const std::optional<std::string> confirm = Cur2Str(in.confirmPeriod, kMinutesWidth, 0);
    const std::optional<std::string> reminder = Cur2Str(in.reminder, kMinutesWidth, 0);
    if (!price || !quantity || !confirm || !reminder)
        return {};
    KvFieldWriter w;
    w.TextCut(in.user, kUserWidth);
    w.Text(in.account, kAccountWidth);
    w.Char(in.side == kDealBuy ? 'B' : 'S');
    w.Text(in.securityKey, kKeyWidth);
    w.Text(in.counterparty, kUserWidth);
    const std::string blanks(kNegDealPriceWidth, ' ');
    // A price fills the first 9-character slot and a yield fills the second, and the other slot
    // stays blank.
    w.Raw(in.yield ? blanks : *price).Raw(in.yield ? *price : blanks);
    w.Raw(*quantity);
    w.Text(in.reference, kReferenceWidth);
    w.Raw(*confirm).Raw(*reminder);
    // The user is written a second time here, after the minute counts.
    w.TextCut(in.user, kUserWidth);
    w.Text(in.settleDate, kDateWidth);
    w.Text(in.disseminationTime, kTimeWidth);
    // A missing source goes out as a blank, never as a NUL inside the text.
    w.Char(in.tradeSource == '\0' ? ' ' : in.tradeSource);
    // The text must be exactly 163 characters; the NUL pushed after it brings the record to
    // kNegDealRecordLength, 164.
    if (!w.Ok() || w.Size() != kNegDealTextLength)
        return {};
    std::string record = w.Str();
    record.push_back('\0');
    return record;
}

unsigned NegDealErrorFocus(int errorNumber)
{
    // Price and quantity each take two host field numbers; numbers not listed give 0.
    switch (errorNumber) {
    case 1:
        return IDC_ND_ACCOUNT;
    case 3:
        return IDC_ND_SECURITY;
    case 4:
        return IDC_ND_COUNTERPARTY;
    case 5:
    case 6:
        return IDC_ND_PRICE;
    case 7:
    case 8:
        return IDC_ND_QUANTITY;
    case 9:
        return IDC_ND_CONFIRM_PERIOD;
    default:
        return 0;
    }
}

std::string NegDealQuestion(int side, const std::string& board, const std::string& security,
    const std::string& price, const std::string& quantity, const std::string& account)
{
    // kDealBuy names the buy string and any other side the sell string.
    const std::string sideText = Kv32DealDialogString(side == kDealBuy ? IDS_DEAL_BUY : IDS_DEAL_SELL);
    return KvFillText(Kv32DealDialogString(IDS_DEAL_CONFIRM), { sideText, board, security, price, quantity, account });
}

KvDealWindowRow KvActiveDealWindowRow()
{
    KvDealWindowRow w;
    // With no active list window, the table id stays 0 and every other field keeps its default.
    const KvActiveRow* active = KvActiveListRow();
    if (active == nullptr)
        return w;
    w.tableId = active->TableId();
    const int index = active->RecordIndex();
    // Reads the security code of the window's current record, or an empty key when the index is
    // outside the table.
    const auto keyOf = [index](auto& table) {
        return index >= 0 && index < table.GetCount() ? std::string(table.GetRec(index)->szSecurityCode)
                                                      : std::string();
    };
    switch (w.tableId) {
    // A securities window gives the security row directly and a summary window gives its board.
    // Orders, trades and deals give only a security code, which NegDealPreset looks up.
    case kListSecurities:
        w.securityRow = index;
        break;
    case kListSummary:
        w.boardRow = active->BoardIndex();
        break;
    case kListOrders:
        w.securityKey = keyOf(OrderTable());
        break;
    case kListTrades:
        w.securityKey = keyOf(TradeTable());
        break;
    case kListNegDeals:
        w.securityKey = keyOf(NegDealTable());
        break;
    // The order book row counts only when its index is 0 or more; its bid goes to firstPrice and
    // its offer to secondPrice.
    case kListOrderBook: {
        w.securityKey = active->BookSecurityKey();
        w.hasBookRow = index >= 0;
        const KvBookRow row = active->BookRow();
        w.firstPrice = row.bid;
        w.secondPrice = row.offer;
        break;
    }
    default:
        break;
    }
    return w;
}

KvNegDealPreset NegDealPreset(const KvDealWindowRow& window, int side, std::optional<int> sourceSecurity)
{
    KvNegDealPreset p;
    CSecurityTable& securities = SecurityTable();
    // A security row's board is found by the four characters after the first of its code, copied
    // into a NUL-terminated buffer; no security gives -1.
    const auto boardOf = [](int row) {
        const SecurityRec* s = SecurityAt(row);
        if (s == nullptr)
            return -1;
        char code[5] = {};
        std::memcpy(code, s->szCode + 1, 4);
        return BoardTable().FindByCode(code);
    };
    // An invalid row sets the security to -1 and the board with it, since boardOf(-1) returns -1.
    const auto take = [&](int row) {
        p.securityRow = SecurityAt(row) != nullptr ? row : -1;
        p.boardRow = boardOf(p.securityRow);
    };
    switch (window.tableId) {
    case kListSecurities:
        take(window.securityRow);
        // Only a securities window asks for the market price to follow the chosen security.
        p.pricePreset = true;
        break;
    case kListSummary:
        p.boardRow = window.boardRow >= 0 && window.boardRow < BoardTable().GetCount() ? window.boardRow : -1;
        break;
    case kListOrders:
    case kListTrades:
    case kListNegDeals:
        take(securities.FindByCode(window.securityKey));
        break;
    case kListOrderBook:
        // The window's security row is used when set, else its key is looked up. With a book row,
        // a buy takes the bid and a sell takes the offer.
        take(window.securityRow >= 0 ? window.securityRow : securities.FindByCode(window.securityKey));
        if (window.hasBookRow)
            p.price = side == kDealBuy ? window.firstPrice : window.secondPrice;
        break;
    default:
        break;
    }
    // A source security replaces the window's. An invalid one sets the security to -1 but keeps
    // whatever board the window gave.
    if (sourceSecurity) {
        const int row = SecurityAt(*sourceSecurity) != nullptr ? *sourceSecurity : -1;
        p.securityRow = row;
        if (row >= 0)
            p.boardRow = boardOf(row);
    }
    return p;
}
