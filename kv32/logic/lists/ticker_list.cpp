/*
 * Shows the last trades in a moving strip where each trade is a column and each selected field is
 * a line. Column col shows row col - 1, and m_selected holds the field ids as offsets from
 * kFirstColumn. The price line takes the trade's colour from the last-trade table, lightened or
 * darkened by TickerReadableColor until it stands out from the background. NoteLeftColumn and
 * LeftColumn keep the leftmost column on the same trade number across rebuilds of the rows.
 */
#include "kv32/logic/lists/ticker_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fw/core/archive.h"
#include "fw/core/strings.h"
#include "kv32/logic/tables/all_tables.h"

namespace {

// Relative luminance (sRGB) of a colour reference 0x00BBGGRR, 0 black to 1 white.
double Luminance(std::uint32_t ref)
{
    // Standard sRGB linearisation of one byte; red sits in the low byte, green in the next and
    // blue in the third.
    const auto channel = [](std::uint32_t value) {
        const double c = static_cast<double>(value & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(ref) + 0.7152 * channel(ref >> 8) + 0.0722 * channel(ref >> 16);
}

// The WCAG contrast ratio, from 1 for equal colours to 21 for black against white: (1 + 0.05) / (0
// + 0.05).
double Contrast(std::uint32_t a, std::uint32_t b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Text of this contrast reads at a glance, also while the strip moves.
constexpr double kReadableContrast = 4.5;

} // namespace

// Step k sets each channel to from + (to - from) * k / 10 with integer division, so a channel
// going from 0 towards 255 is 76 at step 3. Each step starts again from the original colour. Step
// 10 returns the target itself, whatever its contrast.
std::uint32_t TickerReadableColor(std::uint32_t text, std::uint32_t back)
{
    if (Contrast(text, back) >= kReadableContrast)
        return text;
    // Mixed towards white on a dark background (black on a light one) until it reads: the
    // colour keeps its hue, so rises and falls still differ; a colour equal to the background
    // ends as white (black).
    const std::uint32_t target = Luminance(back) < 0.5 ? 0xFFFFFFu : 0x000000u;
    std::uint32_t mixed = text;
    for (int step = 1; step <= 10 && Contrast(mixed, back) < kReadableContrast; ++step) {
        mixed = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int from = static_cast<int>((text >> shift) & 0xFF);
            const int to = static_cast<int>((target >> shift) & 0xFF);
            mixed |= static_cast<std::uint32_t>(from + (to - from) * step / 10) << shift;
        }
    }
    return mixed;
}

CTickerDoc::CTickerDoc() = default;

// The smooth flag is kept as a long after the base layout, and any non-zero value reads back as 1.
void CTickerDoc::Serialize(fw::Archive& ar)
{
    CLastNDoc::Serialize(ar);
    if (ar.isStoring())
        ar.writeLong(m_bSmooth);
    else
        m_bSmooth = ar.readLong() != 0 ? 1 : 0;
}

// The default lines are fields 577, 579 and 580, which CellText shows as the short name, the price
// and the quantity.
void CTickerDoc::AddDefaultSelColumns()
{
    for (int id : { 577, 579, 580 })
        m_selected.push_back(static_cast<std::uint16_t>(id - kFirstColumn));
}

std::string CTickerDoc::LineTitle(int line) const
{
    if (line < 0 || line >= static_cast<int>(m_selected.size()) || m_selected[static_cast<std::size_t>(line)] >= kColumns)
        return {};
    return fw::loadString(kFirstColumn + m_selected[static_cast<std::size_t>(line)]);
}

// A column outside the trades, or a line outside the selection, shows empty; an unknown field id
// does too.
std::string CTickerDoc::CellText(int line, int col) const
{
    const LastTradeRec* trade = GetRowRecord(col - 1);
    if (trade == nullptr || line < 0 || line >= static_cast<int>(m_selected.size()))
        return {};
    switch (kFirstColumn + m_selected[static_cast<std::size_t>(line)]) {
    case 576: return std::to_string(trade->nTradeNo);
    case 577: return trade->szShortName;
    case 578: return trade->szBoardName;
    case 579: return trade->dPrice.Format(1, 1);
    case 580: return trade->dQuantity.Format(1, 1);
    case 581: return trade->dValue.Format(1, 1);
    case 582: return trade->dtTrade.FormatDate();
    case 583: return trade->dtTrade.FormatTime();
    case 584: return trade->szSourceName;
    case 585: return trade->szParty1;
    case 586: return trade->szParty2;
    case 587: return trade->dSecondAmount.Format(1, 1);
    case 588: return trade->dtSecond.FormatDate();
    default: return {};
    }
}

// Only the line showing kPriceColumn is coloured. Every other line, a missing trade or a colour
// index outside the table keeps the plain colour.
std::uint32_t CTickerDoc::CellTextColor(int line, int col, std::uint32_t plain, std::uint32_t back) const
{
    const LastTradeRec* trade = GetRowRecord(col - 1);
    if (trade == nullptr || line < 0 || line >= static_cast<int>(m_selected.size())
        || kFirstColumn + m_selected[static_cast<std::size_t>(line)] != kPriceColumn)
        return plain;
    const std::vector<std::uint32_t>& colors = LastTradeTable().m_aColors;
    if (trade->nColor < 0 || static_cast<std::size_t>(trade->nColor) >= colors.size())
        return plain;
    return TickerReadableColor(colors[static_cast<std::size_t>(trade->nColor)], back);
}

// Remembers the trade number rather than the column, because the columns move as trades arrive; 0
// when there is no trade.
void CTickerDoc::NoteLeftColumn(int col)
{
    const LastTradeRec* trade = GetRowRecord(col - 1);
    m_nLeftTradeNo = trade != nullptr ? trade->nTradeNo : 0;
}

// Returns the 1-based column of that trade, or column 1 when it is no longer among the rows.
int CTickerDoc::LeftColumn() const
{
    // From the newest backwards: the trade is near the end after a rebuild.
    for (int row = GetRowCount() - 1; row >= 0; --row) {
        const LastTradeRec* trade = GetRowRecord(row);
        if (trade != nullptr && trade->nTradeNo == m_nLeftTradeNo)
            return row + 1;
    }
    return 1;
}
