// The security table's change reports and the change indication they start.
#include <cstring>

#include "kv32/logic/res/ids.h"
#include "kv32/logic/res/strings.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/tables/record_text.h"
#include "kv32/logic/tables/security_table.h"
#include "kv32/logic/tables/table_settings.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"

namespace {

// Header of a change report: sequence 10, row 6, code 17, item count 2.
constexpr size_t kHeaderLength = 35;

// How an item's width and decimals are chosen: the four sized kinds take width 9 or 16 and the
// record's own price, yield or value decimals; Fixed uses the entry's chars and decimals.
enum class Width : uint8_t { Price9, Yield9, Fixed, Value16, Price16 };

// Joins a report tag byte to the SecurityRec field it writes, through a pointer to member.
struct NumberTag {
    char tag;
    CDouble SecurityRec::*field;
    Width width;
    uint8_t chars; // for Fixed
    uint8_t decimals; // for Fixed
};

// No tag appears twice, and none of these tags is also handled by ApplyItem's switch of text and
// date tags.
constexpr NumberTag kNumberTags[] = {
    { 'c', &SecurityRec::dYield, Width::Yield9, 0, 0 },
    { 'm', &SecurityRec::dEps, Width::Fixed, 9, 2 },
    { 'Y', &SecurityRec::dPrevPrice, Width::Price9, 0, 0 },
    { 'g', &SecurityRec::dValueCum, Width::Price9, 0, 0 },
    { 'f', &SecurityRec::dVolumeCum, Width::Price9, 0, 0 },
    { 'C', &SecurityRec::dBid, Width::Price9, 0, 0 },
    { 'G', &SecurityRec::dOffer, Width::Price9, 0, 0 },
    { 'K', &SecurityRec::dOpen, Width::Price9, 0, 0 },
    { 'L', &SecurityRec::dHigh, Width::Price9, 0, 0 },
    { 'M', &SecurityRec::dLow, Width::Price9, 0, 0 },
    { 'N', &SecurityRec::dLast, Width::Price9, 0, 0 },
    { 'Q', &SecurityRec::dQuantity, Width::Fixed, 16, 0 },
    { 'b', &SecurityRec::dValue, Width::Value16, 0, 0 },
    { 'l', &SecurityRec::dWap, Width::Price9, 0, 0 },
    { 'P', &SecurityRec::dChangeToday, Width::Price9, 0, 0 },
    { 'j', &SecurityRec::dPctChangeToday, Width::Fixed, 6, 2 },
    { 'V', &SecurityRec::dChangeLast, Width::Price9, 0, 0 },
    { 'D', &SecurityRec::dBidDepth, Width::Fixed, 16, 0 },
    { 'E', &SecurityRec::dBidDepthTotal, Width::Fixed, 16, 0 },
    { 'O', &SecurityRec::dLastOffMarket, Width::Price9, 0, 0 },
    { 'F', &SecurityRec::dNumBids, Width::Fixed, 3, 0 },
    { 'J', &SecurityRec::dNumOffers, Width::Fixed, 3, 0 },
    { 'H', &SecurityRec::dOfferDepth, Width::Fixed, 16, 0 },
    { 'I', &SecurityRec::dOfferDepthTotal, Width::Fixed, 16, 0 },
    { 'e', &SecurityRec::dRefPrice, Width::Price9, 0, 0 },
    { 'S', &SecurityRec::dVolumeToday, Width::Fixed, 16, 0 },
    { 'T', &SecurityRec::dValueToday, Width::Fixed, 16, 0 },
    { 'd', &SecurityRec::dQtyOffMarket, Width::Fixed, 16, 0 },
    { 'h', &SecurityRec::dNumTrades, Width::Fixed, 7, 0 },
    { 'i', &SecurityRec::dNumOrders, Width::Fixed, 7, 0 },
    { 'k', &SecurityRec::dOpenOrders, Width::Fixed, 7, 0 },
    { 'v', &SecurityRec::dCircuitCeiling, Width::Price9, 0, 0 },
    { 'w', &SecurityRec::dCircuitFloor, Width::Price9, 0, 0 },
    { 'z', &SecurityRec::dClose, Width::Price9, 0, 0 },
    { 't', &SecurityRec::dUpperLimit, Width::Price16, 0, 0 },
    { 'u', &SecurityRec::dLowerLimit, Width::Price16, 0, 0 },
    { '0', &SecurityRec::dVolOffToday, Width::Fixed, 16, 0 },
    { '1', &SecurityRec::dValOffToday, Width::Price16, 0, 0 },
    { '2', &SecurityRec::dVolOffTraded, Width::Fixed, 16, 0 },
    { '3', &SecurityRec::dValOffTraded, Width::Price16, 0, 0 },
    { '4', &SecurityRec::dOpenYield, Width::Yield9, 0, 0 },
    { '5', &SecurityRec::dHighYield, Width::Yield9, 0, 0 },
    { '6', &SecurityRec::dLowYield, Width::Yield9, 0, 0 },
    { '7', &SecurityRec::dClosedYield, Width::Yield9, 0, 0 },
    { '8', &SecurityRec::dRefYield, Width::Yield9, 0, 0 },
    { '9', &SecurityRec::dChangeYield, Width::Yield9, 0, 0 },
    { 'W', &SecurityRec::dChangeLty, Width::Yield9, 0, 0 },
    { 'Z', &SecurityRec::dLastOffYield, Width::Yield9, 0, 0 },
    { 'x', &SecurityRec::dBidYield, Width::Yield9, 0, 0 },
    { 'y', &SecurityRec::dOfferYield, Width::Yield9, 0, 0 },
    { '!', &SecurityRec::dWaYield, Width::Yield9, 0, 0 },
    { '%', &SecurityRec::dIndicative, Width::Price9, 0, 0 },
};

// The number tags by tag byte, built once.
struct NumberTagIndex {
    // 256 slots, so any byte cast to unsigned char indexes directly; a byte with no tag leaves its
    // slot null.
    const NumberTag* byTag[256] = {};
    NumberTagIndex()
    {
        for (const NumberTag& t : kNumberTags)
            byTag[static_cast<unsigned char>(t.tag)] = &t;
    }
};

const NumberTag* FindNumberTag(char tag)
{
    // A function-local static: built on the first call, and C++ makes its construction happen once
    // even across threads.
    static const NumberTagIndex index;
    return index.byTag[static_cast<unsigned char>(tag)];
}

int ClampDecimals(int32_t n)
{
    // Decimals outside 0 to 9 read as 0, so a record's nPriceDec of 12 reads a price as a whole
    // number.
    return n >= 0 && n <= 9 ? n : 0;
}

// A value read in its tag's width; a value cut short by its '#' is read as far as it goes.
CDouble ReadNumber(std::string_view value, int width, int decimals)
{
    // The width is capped by the value's length: a 9-wide price whose value is 1234 reads 4
    // characters.
    const int n = static_cast<int>(value.size()) < width ? static_cast<int>(value.size()) : width;
    CRecordReader reader(value.data(), static_cast<size_t>(n));
    return reader.Decimal(n, ClampDecimals(decimals));
}

std::string ReadText(std::string_view value, int width)
{
    const int n = static_cast<int>(value.size()) < width ? static_cast<int>(value.size()) : width;
    CRecordReader reader(value.data(), static_cast<size_t>(n));
    return reader.Text(n);
}

// Dates and times want all their digits; a short value reads as invalid.
template <size_t N> void Padded(std::string_view value, char (&out)[N])
{
    // Spaces up to N - 1 and a terminator, then the value over them, cut at N - 1: five digits in
    // a 9-byte buffer leave three trailing spaces.
    std::memset(out, ' ', N - 1);
    out[N - 1] = '\0';
    std::memcpy(out, value.data(), value.size() < N - 1 ? value.size() : N - 1);
}

void SetDate(CDateTime& dt, std::string_view value)
{
    char text[9];
    Padded(value, text);
    dt.SetDateVORL(text);
}

void SetTime(CDateTime& dt, std::string_view value)
{
    char text[7];
    Padded(value, text);
    dt.SetTimeVORL(text);
}

void ShowInvalidReport()
{
    KvMessageBox(Kv32TableString(IDS_INVALID_MESSAGE_DATA) + " MSGTYPE_SEC_BOARD_CHANGE_REP", fw::MB_ICONEXCLAMATION);
}

} // namespace

int CSecurityTable::LocateReportRow(int row, std::string_view code) const
{
    // The report's row is used only when it is in range and the record there holds the same code
    // in its first kCodeWidth bytes; anything else is searched by code.
    if (row >= 0 && row < GetCount()
        && std::memcmp(const_cast<CSecurityTable*>(this)->GetRec(row)->szCode, code.data(), kCodeWidth) == 0)
        return row;
    return FindByCode(code);
}

int CSecurityTable::DecodeUpdate(std::string_view report)
{
    // An empty report, one that starts with '#', or an empty table has nothing to apply: fLastRec
    // is set and the report counts as taken.
    if (report.empty() || report[0] == '#' || GetCount() == 0) {
        fLastRec = 1;
        return 1;
    }
    // Shorter than the header: 0, and no sequence number is kept.
    if (report.size() < kHeaderLength)
        return 0;
    CRecordReader header(report.data(), kHeaderLength);
    const std::string seq = header.TextNoStrip(kSeqNumWidth);
    const int rowField = header.Int(6);
    header.Skip(kCodeWidth);
    const int items = header.Int(2);
    TakeSeqNum(seq);

    // A row index that does not hold the report's code is looked up by code;
    // a report for an unknown security changes nothing.
    const int row = LocateReportRow(rowField, report.substr(16, kCodeWidth));
    SecurityRec* rec = row >= 0 ? GetRec(row) : nullptr;
    // Called before any item changes the record, so a dump still in progress lays this record out
    // as the snapshot left it; -1 does nothing there.
    KeepForDump(row);

    // The search for each item's '#' goes no further than kReportSearchLimit bytes.
    const size_t limit = report.size() < kReportSearchLimit ? report.size() : kReportSearchLimit;
    size_t pos = kHeaderLength;
    bool statusChange = false;
    bool priceChange = false;
    for (int i = 0; i < items; ++i) {
        // The item: its tag, its value, and the '#' that ends it.
        const size_t hash = pos + 1 < limit ? report.find('#', pos + 1) : std::string_view::npos;
        if (hash == std::string_view::npos || hash >= limit) {
            // Items applied before this one stay applied; the row is not marked for repaint and no
            // indication starts.
            ShowInvalidReport();
            return 1;
        }
        const char tag = report[pos];
        if (rec != nullptr) {
            // Taken before the item is applied: the last price, or the previous price when no
            // trade has set one; alert figure 13 tests it.
            const CDouble previousLast = rec->dLast != 0.0 ? rec->dLast : rec->dPrevPrice;
            // Alerts run only for an item that was applied, on a record linked to an alert, with a
            // test set.
            if (ApplyItem(*rec, tag, report.substr(pos + 1, hash - pos - 1), statusChange, priceChange)
                && rec->nAlertLink >= 0 && m_alertTest)
                RunAlerts(*rec, tag, previousLast);
        }
        pos = hash + 1;
    }
    // For an unknown security the items are only walked, so the error check above still covers
    // them.
    if (rec == nullptr)
        return 1;
    // Its new figures show after this poll; the indication below only colours the row.
    m_repaint.AddRow(row);
    m_bRowsChanged = true;

    const CKvTableSettings& settings = KvTableSettings();
    // A nonzero flash delay, or a status change, restarts the flash in the any-change colour.
    if (settings.nFlashDelay != 0 || statusChange) {
        rec->nFlashTicks = 0;
        rec->nColor = kAnyChange;
    }
    // nPending keeps a row from being listed twice in m_pending.
    if (rec->nPending == 0 && (settings.nFlashDelay != 0 || statusChange || priceChange)) {
        m_pending.push_back(row);
        rec->nPending = 1;
    }
    return 1;
}

bool CSecurityTable::ApplyItem(
    SecurityRec& rec, char tag, std::string_view value, bool& statusChange, bool& priceChange)
{
    if (const NumberTag* number = FindNumberTag(tag)) {
        int width = number->chars;
        int decimals = number->decimals;
        switch (number->width) {
        case Width::Price9:
            width = 9;
            decimals = rec.nPriceDec;
            break;
        case Width::Yield9:
            width = 9;
            decimals = rec.nYieldDec;
            break;
        case Width::Value16:
            width = 16;
            decimals = rec.nValueDec;
            break;
        case Width::Price16:
            width = 16;
            decimals = rec.nPriceDec;
            break;
        case Width::Fixed:
            break;
        }
        // A primary distribution keeps its bid.
        if (tag == 'C' && rec.szDistribution[0] != '\0')
            return false;
        const CDouble v = ReadNumber(value, width, decimals);
        rec.*(number->field) = v;
        // nLimitsSent records which limits the host has sent, one bit each.
        if (tag == 't')
            rec.nLimitsSent |= kUpperLimitSent;
        else if (tag == 'u')
            rec.nLimitsSent |= kLowerLimitSent;
        // nPriceChange picks the field that colours the row: 0 the change today ('P'), anything
        // else the change since the last trade ('V'). A change of zero leaves the colours as they
        // were.
        const bool colourTag = KvTableSettings().nPriceChange == 0 ? tag == 'P' : tag == 'V';
        if (colourTag && v != 0.0) {
            rec.nColor = rec.nChangeColor = v > 0.0 ? kPositive : kNegative;
            // Zeroing nColorTicks restarts the colour delay that RowStep counts.
            rec.nColorTicks = 0;
            priceChange = true;
        }
        return true;
    }
    // Text, status and date tags; an unknown tag returns false and changes nothing, though the row
    // is still repainted.
    switch (tag) {
    case 'B':
        // Only the value's first byte counts; an empty value passes '\0'.
        TakeStatus(rec, value.empty() ? '\0' : value[0]);
        rec.nFlashTicks = 0;
        rec.nColor = kAnyChange;
        statusChange = true;
        return true;
    case 'A':
        CopyText(rec.szRemarks, ReadText(value, 8));
        return true;
    case 'a':
        CopyText(rec.szSession, ReadText(value, 30));
        return true;
    case 'U':
        TakeMethods(rec, ReadText(value, 32));
        return true;
    case 's':
        CopyText(rec.szAnnouncement, ReadText(value, 1));
        return true;
    case 'n':
        rec.cOneChar = value.empty() ? '\0' : value[0];
        return true;
    case 'X':
        SetDate(rec.dtPrevDate, value);
        return true;
    case 'R':
        SetTime(rec.dtTime, value);
        return true;
    case 'o':
        // The suspension's date and time come as separate tags, 'o' and 'p', each setting its half
        // of dtSuspension.
        SetDate(rec.dtSuspension, value);
        return true;
    case 'p':
        SetTime(rec.dtSuspension, value);
        return true;
    case 'q':
        SetDate(rec.dtSecond, value);
        return true;
    case 'r':
        SetTime(rec.dtSecond, value);
        return true;
    default:
        return false;
    }
}

void CSecurityTable::RunAlerts(const SecurityRec& rec, char tag, const CDouble& previousLast)
{
    // Each figure number goes to m_alertTest with the record's alert link; some tags test two
    // figures with the same value.
    auto test = [&](int figure, const CDouble& value) { m_alertTest(rec.nAlertLink, figure, value); };
    switch (tag) {
    case 'C':
        test(0, rec.dBid);
        test(12, rec.dBid);
        break;
    case 'G':
        test(1, rec.dOffer);
        test(12, rec.dOffer);
        break;
    case 'N':
        test(2, rec.dLast);
        // Figure 13 gets the last price from before this item.
        test(13, previousLast);
        break;
    case 'L':
        test(3, rec.dHigh);
        test(11, rec.dHigh);
        break;
    case 'M':
        test(4, rec.dLow);
        test(11, rec.dLow);
        break;
    case 'K':
        test(5, rec.dOpen);
        break;
    case 'Q':
        test(6, rec.dQuantity);
        break;
    case 'b':
        test(7, rec.dValue);
        break;
    case 'S':
        test(8, rec.dVolumeToday);
        test(9, rec.dVolumeToday);
        break;
    case 'T':
        test(10, rec.dValueToday);
        break;
    case 'i':
        test(14, rec.dNumOrders);
        break;
    default:
        break;
    }
}

// One poll tick of a pending row; true when nothing is left to show, so the row leaves the pending
// list. With flash delay 2 and colour delay 3 after a price change: ticks 1 and 2 count both up to
// 2; tick 3 ends the flash and shows the change colour; tick 4 clears the colour and returns true.
bool CSecurityTable::RowStep(SecurityRec& rec, const CKvTableSettings& settings, bool& repaint) const
{
    // A suspended row shows its own colour and leaves the list at once.
    if (IsSuspended(rec)) {
        rec.nColor = kSuspended;
        repaint = true;
        return true;
    }
    const int flashDelay = settings.nFlashDelay;
    const int colorDelay = settings.nColorDelay;
    // The first tick after either counter is reset always repaints.
    repaint = rec.nFlashTicks == 0 || rec.nColorTicks == 0;

    // Colour delay -1: nColorTicks is kept above 0 so the first-tick repaint does not repeat, and
    // once the flash ends the change colour stays.
    if (colorDelay == -1) {
        // The price colour is held until the next change.
        if (rec.nColorTicks == 0)
            rec.nColorTicks = 1;
        if (rec.nFlashTicks < flashDelay) {
            ++rec.nFlashTicks;
            return false;
        }
        if (rec.nFlashTicks == flashDelay) {
            ++rec.nFlashTicks;
            rec.nColor = rec.nChangeColor;
            repaint = true;
        }
        return true;
    }

    if (rec.nFlashTicks < flashDelay) {
        ++rec.nFlashTicks;
        if (rec.nColorTicks <= colorDelay)
            ++rec.nColorTicks;
        return false;
    }
    if (rec.nFlashTicks == flashDelay) {
        ++rec.nFlashTicks;
        repaint = true;
        if (rec.nColorTicks < colorDelay) {
            ++rec.nColorTicks;
            rec.nColor = rec.nChangeColor;
            return false;
        }
        if (rec.nColorTicks == colorDelay)
            ++rec.nColorTicks;
        rec.nColor = kNoColor;
        return true;
    }
    if (rec.nColorTicks < colorDelay) {
        ++rec.nColorTicks;
        return false;
    }
    if (rec.nColorTicks == colorDelay) {
        ++rec.nColorTicks;
        rec.nColor = kNoColor;
        repaint = true;
    }
    // Past both delays nothing is left to show.
    return true;
}

void CSecurityTable::ShowChangedRows()
{
    // Rows changed by reports are repainted here even when none is pending.
    if (!m_bRowsChanged)
        return;
    // Sized to the count now, since the table may have grown since the last poll.
    m_repaint.SetSize(GetCount());
    UpdateLinkedDocuments(&m_repaint);
    m_repaint.Clear();
    m_bRowsChanged = false;
}

void CSecurityTable::ApplyPendingChanges()
{
    if (m_pending.empty()) {
        ShowChangedRows();
        return;
    }
    m_repaint.SetSize(GetCount());
    const CKvTableSettings& settings = KvTableSettings();
    // Rows still stepping are moved forward in their order: pending 5, 9, 2 with 9 done leaves 5,
    // 2.
    size_t kept = 0;
    // The pending rows lie scattered over a large table: the record a few rows on is fetched
    // while this one steps.
    constexpr size_t kAhead = 8;
    void* const* records = GetData();
    for (size_t i = 0; i < m_pending.size(); ++i) {
        if (i + kAhead < m_pending.size())
            __builtin_prefetch(&static_cast<const SecurityRec*>(records[m_pending[i + kAhead]])->nColor);
        const int row = m_pending[i];
        SecurityRec& rec = *static_cast<SecurityRec*>(records[row]);
        bool repaint = false;
        // A row that is done has nPending cleared, so the next report can list it again.
        const bool done = RowStep(rec, settings, repaint);
        if (repaint)
            m_repaint.AddRow(row);
        if (done)
            rec.nPending = 0;
        else
            m_pending[kept++] = row;
    }
    m_pending.resize(kept);
    UpdateLinkedDocuments(&m_repaint);
    // Clear(), not ClearRow() per row: the flags of the rows listed go back to 0, the rest
    // of the table is not touched.
    m_repaint.Clear();
    m_bRowsChanged = false;
}
