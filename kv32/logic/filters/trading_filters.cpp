/*
 * Matches deal, trade and last-trade records against the window's criteria, and stores and
 * describes those criteria. Each Match passes every record while m_bNoFiltering is set. Otherwise
 * it runs the list tests, each skipped when its all-flag is set, then the show switches, number
 * ranges and time bounds, and the first failing test rejects the record. Exchange writes or reads
 * the fields in one fixed order and stops right after the no-filtering word, so switched-off
 * criteria take that single word in the archive. GetDescription joins the security and board text,
 * a lone listed user and any number bounds, then hands the result to AppendDescription.
 */
#include "kv32/logic/filters/trading_filters.h"

#include <cctype>

#include "kv32/logic/res/criteria_strings.h"
#include "kv32/logic/res/trading_strings.h"
#include "kv32/logic/tables/order_common.h"

namespace {

// Buy comes first, then sell, because SideShown pairs the names with m_bShowBuy and m_bShowSell in
// that order. The set is built once, on the first call.
const CTextSet& SideNames()
{
    static const CTextSet names({ IDS_SIDE_BUY, IDS_SIDE_SELL });
    return names;
}

// The deal statuses in the order the match compares them.
const CTextSet& DealStatusNames()
{
    // There is one name for each show switch passed to StatusShown in CNDealsFilter::Match. Adding
    // a status means adding its switch at the same position in both lists.
    static const CTextSet names({ IDS_STATUS_OPEN, IDS_STATUS_AMENDED, IDS_STATUS_UNAPPROVED,
        IDS_STATUS_UNCONFIRMED, IDS_STATUS_MATCHED, IDS_STATUS_WITHDRAWN });
    return names;
}

// Matched comes first, then cancelled, the order in which CTradesFilter::Match passes
// m_bShowMatched and m_bShowCancelled.
const CTextSet& TradeStatusNames()
{
    static const CTextSet names({ IDS_TRADE_MATCHED, IDS_TRADE_CANCELLED });
    return names;
}

// The trade's date with the time of day of a six-digit text; invalid for any
// other text, which then bounds nothing.
CDateTime TimeOfDayText(const CDateTime& day, const std::string& hhmmss)
{
    CDateTime result;
    if (hhmmss.size() != 6)
        return result;
    for (const char c : hhmmss) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return result;
    }
    // The digit check above makes each pair a value from 0 to 99. For "093015" this gives 9, 30
    // and 15, set on the trade's own year, month and day so the bound compares directly with the
    // trade moment.
    const int hour = (hhmmss[0] - '0') * 10 + (hhmmss[1] - '0');
    const int minute = (hhmmss[2] - '0') * 10 + (hhmmss[3] - '0');
    const int second = (hhmmss[4] - '0') * 10 + (hhmmss[5] - '0');
    result.SetDateTime(day.GetYear(), day.GetMonth(), day.GetDay(), hour, minute, second);
    return result;
}

std::string NumberBounds(uint32_t lowest, uint32_t highest)
{
    std::string text;
    // Zero stands for no bound on that side. Lowest 100 with highest 0 gives only the from part,
    // and two zeros give an empty text.
    if (lowest != 0)
        text += criteria::BoundText(IDS_CRITERIA_FROM, std::to_string(lowest));
    if (highest != 0)
        text += criteria::BoundText(IDS_CRITERIA_TO, std::to_string(highest));
    return text;
}

} // namespace

// ---- negotiated deals

CNDealsFilter::CNDealsFilter()
{
    Reset();
}

void CNDealsFilter::Reset()
{
    m_aSecurities.clear();
    m_aBoards.clear();
    m_aAccounts.clear();
    m_aUsers.clear();
    m_bNoFiltering = 1;
    // Setting every all-flag makes the lists irrelevant, so clearing them here loses no criterion
    // that is in force.
    m_bAllSecurities = m_bAllBoards = m_bAllUsers = m_bAllAccounts = 1;
    m_bShowBuy = m_bShowSell = 1;
    m_bShowOpen = m_bShowAmended = m_bShowUnapproved = m_bShowUnconfirmed = m_bShowMatched = m_bShowWithdrawn
        = 1;
    m_nLowestDealNo = m_nHighestDealNo = 0;
    m_tFromTime = CDateTime();
    m_tToTime = CDateTime();
}

bool CNDealsFilter::Match(const CNegDealRec& rec) const
{
    using namespace criteria;
    if (m_bNoFiltering != 0)
        return true;
    // Each list test runs only when its all-flag is cleared.
    if (m_bAllSecurities == 0 && !SecurityListed(m_aSecurities, rec.szSecurityCode))
        return false;
    if (m_bAllBoards == 0 && !BoardListed(m_aBoards, rec.szBoardCode))
        return false;
    if (m_bAllUsers == 0 && !TextListed(m_aUsers, rec.szUser))
        return false;
    if (m_bAllAccounts == 0 && !TextListed(m_aAccounts, rec.szTrdAcc))
        return false;

    if (!SideShown(rec.szBuySell, SideNames(), m_bShowBuy, m_bShowSell))
        return false;
    if (!StatusShown(rec.szStatus, DealStatusNames(),
            { m_bShowOpen, m_bShowAmended, m_bShowUnapproved, m_bShowUnconfirmed, m_bShowMatched,
                m_bShowWithdrawn }))
        return false;
    if (!InNumberRange(m_nLowestDealNo, m_nHighestDealNo, rec.nDealNo))
        return false;
    return InTimeOfDayWindow(m_tFromTime, m_tToTime, rec.dtDeal);
}

void CNDealsFilter::Serialize(fw::Archive& ar)
{
    criteria::SerializeCriteria(*this, ar);
}

void CNDealsFilter::Exchange(fw::Archive& ar)
{
    using namespace criteria;
    // The no-filtering word is written or read first. When it is set, the remaining fields are
    // skipped in both directions. Store and load share this sequence, so reordering these lines
    // makes archives stored earlier unreadable.
    SerializeWord(ar, m_bNoFiltering);
    if (m_bNoFiltering != 0)
        return;
    SerializeSecurities(ar, m_bAllSecurities, m_aSecurities);
    SerializeBoards(ar, m_bAllBoards, m_aBoards);
    SerializeTexts(ar, m_bAllUsers, m_aUsers);
    SerializeTexts(ar, m_bAllAccounts, m_aAccounts);
    // The eight show switches go out in a fixed order: buy, sell, then the six statuses in the
    // order of DealStatusNames.
    for (int32_t* shown : { &m_bShowBuy, &m_bShowSell, &m_bShowOpen, &m_bShowAmended, &m_bShowUnapproved,
             &m_bShowUnconfirmed, &m_bShowMatched, &m_bShowWithdrawn })
        SerializeWord(ar, *shown);
    SerializeDWord(ar, m_nLowestDealNo);
    SerializeDWord(ar, m_nHighestDealNo);
    SerializeDateTime(ar, m_tFromTime);
    SerializeDateTime(ar, m_tToTime);
}

void CNDealsFilter::GetDescription(std::string& title) const
{
    using namespace criteria;
    if (m_bNoFiltering != 0)
        return;
    std::string text = SecurityAndBoard(m_bAllSecurities, m_aSecurities, m_bAllBoards, m_aBoards);
    // A user name is appended only when exactly one user is listed; with several listed users
    // nothing is added.
    if (m_bAllUsers == 0 && m_aUsers.size() == 1)
        text += " " + m_aUsers[0];
    text += NumberBounds(m_nLowestDealNo, m_nHighestDealNo);
    AppendDescription(title, text);
}

// ---- trades

CTradesFilter::CTradesFilter()
{
    Reset();
}

void CTradesFilter::Reset()
{
    m_aSecurities.clear();
    m_aBoards.clear();
    m_aAccounts.clear();
    m_aUsers.clear();
    m_bNoFiltering = 1;
    m_bAllSecurities = m_bAllBoards = m_bAllUsers = m_bAllAccounts = 1;
    m_bShowMatched = m_bShowCancelled = 1;
    m_nLowestOrderNo = m_nHighestOrderNo = 0;
    m_nLowestTradeNo = m_nHighestTradeNo = 0;
}

bool CTradesFilter::Match(const CTradeRec& rec) const
{
    using namespace criteria;
    if (m_bNoFiltering != 0)
        return true;
    if (m_bAllSecurities == 0 && !SecurityListed(m_aSecurities, rec.szSecurityCode))
        return false;
    if (m_bAllBoards == 0 && !BoardListed(m_aBoards, rec.szBoardCode))
        return false;
    if (m_bAllUsers == 0 && !TextListed(m_aUsers, rec.szBuyUser) && !TextListed(m_aUsers, rec.szSellUser))
        return false;
    if (m_bAllAccounts == 0 && !TextListed(m_aAccounts, rec.szBuyTrdAcc)
        && !TextListed(m_aAccounts, rec.szSellTrdAcc))
        return false;
    if (!StatusShown(rec.szStatus, TradeStatusNames(), { m_bShowMatched, m_bShowCancelled }))
        return false;
    // Time bounds apply only to a trade with a valid moment; an invalid moment skips both. The
    // bounds are inclusive: with the from text "093000", a trade at 09:29:59 is rejected and one
    // at 09:30:00 passes.
    if (rec.dtTrade.IsValid()) {
        const CDateTime from = TimeOfDayText(rec.dtTrade, m_strFromTime);
        if (from.IsValid() && from > rec.dtTrade)
            return false;
        // A to text that is not six digits yields an invalid moment and bounds nothing, the same
        // as the from text above.
        const CDateTime to = TimeOfDayText(rec.dtTrade, m_strToTime);
        if (to.IsValid() && to < rec.dtTrade)
            return false;
    }
    if (!InNumberRange(m_nLowestTradeNo, m_nHighestTradeNo, rec.nTradeNo))
        return false;
    // The order range passes when either side's order number is in it. With the range 1 to 100, a
    // trade with buy order 10 and sell order 900 passes.
    return InNumberRange(m_nLowestOrderNo, m_nHighestOrderNo, rec.nBuyOrderNo)
        || InNumberRange(m_nLowestOrderNo, m_nHighestOrderNo, rec.nSellOrderNo);
}

void CTradesFilter::Serialize(fw::Archive& ar)
{
    if (ar.isStoring()) {
        Exchange(ar);
        return;
    }
    // The time texts are the window's, not the stored criteria's.
    CTradesFilter loaded;
    loaded.m_strFromTime = m_strFromTime;
    loaded.m_strToTime = m_strToTime;
    // The fresh filter starts from the constructor's Reset defaults, so criteria missing from a
    // switched-off archive come back as defaults. If Exchange throws, this object is untouched,
    // because only the final move replaces it.
    loaded.Exchange(ar);
    *this = std::move(loaded);
}

void CTradesFilter::Exchange(fw::Archive& ar)
{
    using namespace criteria;
    // The time texts are left out of the archive. The trade numbers are exchanged before the order
    // numbers, the reverse of the order in which the class declares them.
    SerializeWord(ar, m_bNoFiltering);
    if (m_bNoFiltering != 0)
        return;
    SerializeSecurities(ar, m_bAllSecurities, m_aSecurities);
    SerializeBoards(ar, m_bAllBoards, m_aBoards);
    SerializeTexts(ar, m_bAllUsers, m_aUsers);
    SerializeTexts(ar, m_bAllAccounts, m_aAccounts);
    SerializeWord(ar, m_bShowMatched);
    SerializeWord(ar, m_bShowCancelled);
    SerializeDWord(ar, m_nLowestTradeNo);
    SerializeDWord(ar, m_nHighestTradeNo);
    SerializeDWord(ar, m_nLowestOrderNo);
    SerializeDWord(ar, m_nHighestOrderNo);
}

void CTradesFilter::GetDescription(std::string& title) const
{
    using namespace criteria;
    if (m_bNoFiltering != 0)
        return;
    std::string text = SecurityAndBoard(m_bAllSecurities, m_aSecurities, m_bAllBoards, m_aBoards);
    if (m_bAllUsers == 0 && m_aUsers.size() == 1)
        text += " " + m_aUsers[0];
    // Each number range adds its label only when at least one of its bounds is non-zero.
    if (m_nLowestTradeNo != 0 || m_nHighestTradeNo != 0)
        text += Kv32CriteriaString(IDS_CRITERIA_TRADES) + NumberBounds(m_nLowestTradeNo, m_nHighestTradeNo);
    if (m_nLowestOrderNo != 0 || m_nHighestOrderNo != 0)
        text += Kv32CriteriaString(IDS_CRITERIA_ORDERS) + NumberBounds(m_nLowestOrderNo, m_nHighestOrderNo);
    AppendDescription(title, text);
}

// ---- last trades

CLastNFilter::CLastNFilter()
{
    Reset();
}

void CLastNFilter::Reset()
{
    m_aSecurities.clear();
    m_aBoards.clear();
    m_bNoFiltering = 1;
    m_bAllSecurities = m_bAllBoards = 1;
    m_strType.clear();
}

bool CLastNFilter::Match(const LastTradeRec& rec) const
{
    using namespace criteria;
    if (m_bNoFiltering != 0)
        return true;
    if (m_bAllSecurities == 0 && !SecurityListed(m_aSecurities, rec.szCode))
        return false;
    if (m_bAllBoards == 0 && !BoardListed(m_aBoards, BoardOfKey(rec.szCode)))
        return false;
    // An empty type passes every record; otherwise the source name must equal it exactly.
    return m_strType.empty() || m_strType == rec.szSourceName;
}

void CLastNFilter::Serialize(fw::Archive& ar)
{
    criteria::SerializeCriteria(*this, ar);
}

void CLastNFilter::Exchange(fw::Archive& ar)
{
    using namespace criteria;
    SerializeWord(ar, m_bNoFiltering);
    if (m_bNoFiltering != 0)
        return;
    SerializeSecurities(ar, m_bAllSecurities, m_aSecurities);
    SerializeBoards(ar, m_bAllBoards, m_aBoards);
    SerializeString(ar, m_strType);
}

void CLastNFilter::GetDescription(std::string& title) const
{
    using namespace criteria;
    if (m_bNoFiltering != 0)
        return;
    std::string text = SecurityAndBoard(m_bAllSecurities, m_aSecurities, m_bAllBoards, m_aBoards);
    if (!m_strType.empty())
        text += Kv32CriteriaString(IDS_CRITERIA_BY_TYPE) + m_strType;
    AppendDescription(title, text);
}
