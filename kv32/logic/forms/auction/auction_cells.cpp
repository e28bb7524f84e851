/*
 * Holds the grid of an auction result table: text cells formatted from numeric rows, with each
 * row's raw values kept beside them. SetRow formats and stores a row. AuctionRowOrder builds an
 * order preset from a row's texts and values. The CSV functions turn the titles and texts into a
 * file that is written under a temporary name and then renamed into place. Init must come before
 * SetRow, because it sets the titles, widths and one value slot per row.
 */
#include "kv32/logic/forms/auction/auction_cells.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "fw/core/codepage.h"
#include "fw/core/msgbox.h"
#include "fw/core/strings.h"
#include "kv32/logic/res/auction_ids.h"
#include "kv32/logic/host/text_format.h"
#include "kvcore/app/message_box.h"
#include "kvcore/values/intl_info.h"

namespace {

constexpr int kWidths[kAuctionColumns] = { 82, 80, 80, 80, 80, 128, 82, 82, 80, 80 };
// Sizes are shown without thousands separators, every other figure with them.
constexpr bool kGrouped[kAuctionColumns] = { false, true, true, true, true, true, false, false, true, true };
// Positions in a row's value array; the grid column is the position plus one, so price reached is
// column 4 and yield reached is column 5.
constexpr size_t kYieldReached = 4;
constexpr size_t kPriceReached = 3;
constexpr size_t kAveragePrice = 1;
constexpr size_t kAverageYield = 2;

std::string Title(uint32_t id)
{
    // A title may span two lines; the break becomes a space so the CSV header stays on one line.
    std::string title = Kv32AuctionString(id);
    std::replace(title.begin(), title.end(), '\n', ' ');
    return title;
}

// The marks that group a figure's digits and keep a spreadsheet from reading it as a number: a
// no-break space always, a blank the locale groups with, and under the Hungarian interface the
// locale's separator whatever it is ("1.234.567,50" where glibc groups Hungarian with points).
bool IsDroppedGroupMark(char c)
{
    if (static_cast<unsigned char>(c) == 0xA0)
        return true;
    const std::string& sep = KvIntl().thousandSep;
    // A separator that equals the decimal character is never dropped, so a figure keeps its
    // decimal part.
    if (sep.empty() || c != sep[0] || c == KvDecimalChar())
        return false;
    return c == ' ' || fw::language() == fw::Language::Hungarian;
}

std::string CsvField(std::string_view text, char separator, bool figure)
{
    std::string field;
    field.reserve(text.size());
    for (char c : text)
        if (!figure || !IsDroppedGroupMark(c))
            field += c;
    // A field is quoted only when it holds the separator, a quote, CR or LF, and inner quotes are
    // doubled: a"b,c with ',' becomes "a""b,c".
    if (field.find_first_of(std::string { separator, '"', '\r', '\n' }) == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

bool IsZero(const KvAuctionValues* values, size_t column)
{
    return values != nullptr && !(*values)[column].IsNoValue() && static_cast<double>((*values)[column]) == 0.0;
}

std::string PathText(const std::filesystem::path& path)
{
    return fw::utf8ToCp1250(path.string()).text;
}

} // namespace

CDouble AuctionNoValue(unsigned decimals)
{
    return CDouble(static_cast<double>(CDouble::kNoValue) / CDouble::Multiplier(decimals), decimals);
}

void CAuctionCells::Init(int rows, int columns, uint32_t firstTitleId)
{
    KvGridCells::Init(rows, columns);
    m_nFirstTitle = firstTitleId;
    // One empty slot per grid row; Values returns null for a row until SetRow fills it.
    m_values.assign(static_cast<size_t>(RowCount()), std::nullopt);
    SetTitleLines(2);
    for (int c = 1; c <= columns; ++c) {
        SetTitle(c, Kv32AuctionString(firstTitleId + static_cast<uint32_t>(c - 1)));
        if (c <= kAuctionColumns)
            SetWidth(c, kWidths[c - 1]);
    }
    m_bHasData = false;
}

bool CAuctionCells::SetRow(int row, const KvAuctionValues& values)
{
    // Rows are 1-based and may be at most one past the current count; a row at or past the count
    // grows the grid to row + 1.
    if (row < 1 || row > RowCount() + 1 || ColumnCount() < kAuctionColumns)
        return false;
    if (row >= RowCount())
        SetRowCount(row + 1);
    m_values.resize(static_cast<size_t>(RowCount()));
    for (size_t i = 0; i < values.size(); ++i) {
        // Zeros show only for the average yield, and for the yield reached when this row's price
        // reached cell is not empty; that cell is column 4, which this loop writes one step
        // earlier.
        bool showZero = i == kAverageYield;
        if (i == kYieldReached)
            showZero = !Text(row, static_cast<int>(kPriceReached) + 1).empty();
        SetText(row, static_cast<int>(i) + 1, values[i].Format(kGrouped[i] ? 1 : 0, showZero ? 1 : 0));
    }
    m_values[static_cast<size_t>(row - 1)] = values;
    m_bHasData = true;
    return true;
}

void CAuctionCells::ClearValues()
{
    if (!m_bHasData)
        return;
    ClearTexts();
    std::fill(m_values.begin(), m_values.end(), std::nullopt);
    m_bHasData = false;
}

const KvAuctionValues* CAuctionCells::Values(int row) const
{
    if (row < 1 || row > static_cast<int>(m_values.size()) || !m_values[static_cast<size_t>(row - 1)])
        return nullptr;
    return &*m_values[static_cast<size_t>(row - 1)];
}

std::optional<KvAuctionOrderPreset> AuctionRowOrder(const CAuctionCells& cells, int row, const std::string& board,
    const std::string& security, bool yieldTicked)
{
    // A row with no text in column 1 gives no preset.
    if (row < 1 || cells.Text(row, 1).empty())
        return std::nullopt;
    KvAuctionOrderPreset order { board, security, std::string(), cells.Text(row, 1), false };
    const KvAuctionValues* values = cells.Values(row);
    const std::string& priceReached = cells.Text(row, static_cast<int>(kPriceReached) + 1);
    const std::string& yieldReached = cells.Text(row, static_cast<int>(kYieldReached) + 1);
    if (priceReached.empty() && yieldReached.empty()) {
        // Nothing reached at this size: the widest limit of the order's terms.
        order.yield = yieldTicked;
        order.limit = yieldTicked ? CDouble(0.0, 2).Format(0, 1) : CDouble(100.0, 0).Format(0, 1);
    } else if (!yieldReached.empty() && IsZero(values, kYieldReached)) {
        order.limit = priceReached;
        order.yield = IsZero(values, kAveragePrice) && yieldTicked;
    } else if (yieldTicked) {
        order.limit = yieldReached;
        order.yield = true;
    } else {
        order.limit = priceReached;
    }
    return order;
}

std::string AuctionCsvText(const CAuctionCells& cells, uint32_t firstTitleId, char separator)
{
    std::string text;
    for (int c = 0; c < cells.ColumnCount(); ++c) {
        if (c > 0)
            text += separator;
        text += CsvField(Title(firstTitleId + static_cast<uint32_t>(c)), separator, false);
    }
    text += "\r\n";
    // Data rows run from 1 to RowCount() - 1, each ending in CRLF like the header; figures lose
    // their group marks.
    for (int r = 1; r < cells.RowCount(); ++r) {
        for (int c = 1; c <= cells.ColumnCount(); ++c) {
            if (c > 1)
                text += separator;
            text += CsvField(cells.Text(r, c), separator, true);
        }
        text += "\r\n";
    }
    return text;
}

char AuctionCsvSeparator()
{
    return fw::language() == fw::Language::Hungarian ? ';' : ',';
}

std::filesystem::path AuctionCsvPath()
{
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec)
        folder = "/tmp";
    return folder / "auctiondata.csv";
}

uint32_t ExportAuctionCsv(const CAuctionCells& cells, uint32_t firstTitleId, const std::filesystem::path& path,
    const KvCsvWriteFn& write)
{
    const std::string text = AuctionCsvText(cells, firstTitleId, AuctionCsvSeparator());
    // The text goes to a ".part" file first and replaces the target by rename only after writing
    // and closing succeed, so a failed export leaves any earlier file in place.
    std::filesystem::path temporary = path;
    temporary += ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
        KvMessageBox(KvFillText(Kv32AuctionString(IDS_AU_CANNOT_CREATE), { PathText(path) }), fw::MB_ICONSTOP);
        return IDS_AU_CANNOT_CREATE;
    }
    bool written = false;
    // A given write function replaces the stream's own write; its result and the stream state
    // after close together decide success.
    if (write)
        written = write(out, text);
    else
        written = static_cast<bool>(out.write(text.data(), static_cast<std::streamsize>(text.size())));
    out.close();
    std::error_code ec;
    if (written && !out.fail())
        std::filesystem::rename(temporary, path, ec);
    if (!written || out.fail() || ec) {
        std::filesystem::remove(temporary, ec);
        KvMessageBox(Kv32AuctionString(IDS_AU_WRITE_ERROR), fw::MB_ICONSTOP);
        return IDS_AU_WRITE_ERROR;
    }
    KvMessageBox(KvFillText(Kv32AuctionString(IDS_AU_CREATED_FILE), { PathText(path) }), fw::MB_OK);
    // Each outcome returns the string id of the message it has shown.
    return IDS_AU_CREATED_FILE;
}
