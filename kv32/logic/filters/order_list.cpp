/*
 * Turns order, negotiated deal and private order records into order list files, in a tagged form
 * for every record type or a tab-delimited form for private orders. Each record is first built as
 * text in memory; TaggedRecord or ExportPrivateOrderLine refuse a record whose values the form
 * cannot carry, and the whole export then stops with IDS_ODL_WRITE_ERROR. Only after every record
 * has been turned into text does WriteWhole put the text into the file, through a temporary file
 * beside it. Private orders share one column list, PrivateOrderValues, between both forms, so the
 * import can check the header against that same list.
 */
#include "kv32/logic/filters/order_list.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <system_error>

#include "kv32/logic/tables/local_order_record.h"
#include "kv32/logic/tables/neg_deal_table.h"
#include "kv32/logic/tables/order_record.h"

namespace {

constexpr char kLineEnd[] = "\r\n";

// Reads at most N characters, so a fixed-size record field filled to its full length with no
// terminator still gives all N characters and never runs past the array.
template <size_t N> std::string_view Field(const char (&text)[N])
{
    return std::string_view(text, strnlen(text, N));
}

bool IsBlank(std::string_view text)
{
    // Gives true for an empty view as well as for one made only of spaces; tabs count as content.
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// Settlement and expiry dates: blanks, and the host's zeros, mean no date.
std::string_view OptionalDate(std::string_view text)
{
    return IsBlank(text) || text == "00000000" ? std::string_view() : text;
}

std::string_view OptionalTime(std::string_view text)
{
    return IsBlank(text) ? std::string_view() : text;
}

// Decimal numbers without digit grouping; zero and the no-value mark as an empty value.
std::string Amount(const CDouble& value)
{
    return value.Format(0, 0);
}

// A NUL or a space means no letter, so the element is written empty rather than holding an
// invisible character.
std::string Letter(char c)
{
    return c == '\0' || c == ' ' ? std::string() : std::string(1, c);
}

// One record of the tagged form, built apart and appended only when every
// value fits the form.
class TaggedRecord {
public:
    explicit TaggedRecord(Kv32OrderListStringId element)
        : m_element(Kv32OrderListString(element))
    {
        // Opens the element on its own line, e.g. "<E>\r\n"; each value then follows as a
        // tab-indented line "\t<N>value</N>\r\n".
        m_text += "<" + m_element + ">" + kLineEnd;
    }
    TaggedRecord& Add(Kv32OrderListStringId id, std::string_view value)
    {
        // Escaping leaves CR and LF as they are, and the import reads one line at a time, so such
        // a value would break its element; the value is still added, but the record is marked
        // unfit.
        if (value.find_first_of("\r\n") != std::string_view::npos)
            m_ok = false;
        const std::string name = Kv32OrderListString(id);
        m_text += "\t<" + name + ">" + EscapeOrderListText(value) + "</" + name + ">" + kLineEnd;
        return *this;
    }
    bool AppendTo(std::string& out)
    {
        if (!m_ok)
            return false;
        // Closes the element and adds an empty line, so records in the file are separated by a
        // blank line.
        out += m_text + "</" + m_element + ">" + kLineEnd + kLineEnd;
        return true;
    }

private:
    std::string m_element;
    std::string m_text;
    // Becomes false after any value with a line break and never turns true again for this record.
    bool m_ok = true;
};

std::string Text(uint32_t value)
{
    return std::to_string(value);
}

std::string Text(int32_t value)
{
    return std::to_string(value);
}

// Writes the text beside the file and then puts it in the file's place, so
// that a failed export leaves an existing file as it was.
uint32_t WriteWhole(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::path temporary = path;
    // "orders.odl" becomes "orders.odl.part", in the same directory, so the rename stays within
    // one file system.
    temporary += ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out)
        return IDS_ODL_CREATE_FILE_ERROR;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the stream; a failed flush sets the stream's fail state, which the next
    // check catches.
    out.close();
    std::error_code ec;
    if (!out) {
        // The error of this removal is not checked; the write error is what gets reported.
        std::filesystem::remove(temporary, ec);
        return IDS_ODL_WRITE_ERROR;
    }
    // Only here is the target touched: rename puts the finished text in place of any existing
    // file.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return IDS_ODL_WRITE_ERROR;
    }
    return 0;
}

template <class TRecord, class TWriter>
uint32_t ExportTagged(
    const std::filesystem::path& path, std::span<const TRecord* const> records, TWriter write)
{
    std::string text;
    // Null entries are skipped. The first record its writer refuses ends the export before any
    // file is created, so nothing on disk changes.
    for (const TRecord* rec : records) {
        if (rec != nullptr && !write(*rec, text))
            return IDS_ODL_WRITE_ERROR;
    }
    return WriteWhole(path, text);
}

} // namespace

// Compares the extension without regard to case: "LIST.ODL" is tagged, while "list.odl.txt" and a
// name with no extension take the text form.
OrderListForm OrderListFormOf(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".odl" ? OrderListForm::Tagged : OrderListForm::Text;
}

std::string EscapeOrderListText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Only these three characters change, e.g. "a<b&c" becomes "a&lt;b&amp;c"; quotes, tabs
        // and line breaks are left as they are.
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string UnescapeOrderListText(std::string_view text)
{
    static constexpr std::pair<std::string_view, char> kEntities[]
        = { { "&amp;", '&' }, { "&lt;", '<' }, { "&gt;", '>' } };
    std::string out;
    out.reserve(text.size());
    // A single pass that never rescans its own output: "&amp;lt;" becomes "&lt;", not "<", which
    // keeps it the exact inverse of EscapeOrderListText.
    for (size_t i = 0; i < text.size();) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const auto& [entity, c] : kEntities) {
                if (text.substr(i, entity.size()) == entity) {
                    out += c;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        // An "&" that starts no known entity, as in "A&B", is copied as it stands.
        if (!replaced)
            out += text[i++];
    }
    return out;
}

bool ExportNDealsXml(const CNegDealRec& rec, std::string& out)
{
    // The element order here is the order written in the file. Date fields pass through
    // OptionalDate, so an all-zero date becomes an empty element.
    return TaggedRecord(IDS_ODL_NEG_DEAL)
        .Add(IDS_ODL_ORDER_NO, Text(rec.nDealNo))
        .Add(IDS_ODL_TIMEOUT, Text(rec.nTimeout))
        .Add(IDS_ODL_DISS_STATUS, Field(rec.szDissStatus))
        .Add(IDS_ODL_YIELD, Amount(rec.dYield))
        .Add(IDS_ODL_TIME, Field(rec.szTime))
        .Add(IDS_ODL_SECURITY, Field(rec.szSecurity))
        .Add(IDS_ODL_BOARD, Field(rec.szBoardName))
        .Add(IDS_ODL_USER, Field(rec.szUser))
        .Add(IDS_ODL_TRD_ACC, Field(rec.szTrdAcc))
        .Add(IDS_ODL_BUY_SELL, Field(rec.szBuySell))
        .Add(IDS_ODL_SETTLE_DATE, OptionalDate(Field(rec.szSettleDate)))
        .Add(IDS_ODL_STATUS, Field(rec.szStatus))
        .Add(IDS_ODL_PRICE, Amount(rec.dPrice))
        .Add(IDS_ODL_QTY, Amount(rec.dQty))
        .Add(IDS_ODL_REFERENCE, Field(rec.szReference))
        .Add(IDS_ODL_WARNING_TIMEOUT, Text(rec.nWarningTimeout))
        .Add(IDS_ODL_CP_USER, Field(rec.szCPUser))
        .Add(IDS_ODL_DISS_TIME, Field(rec.szDissTime))
        .Add(IDS_ODL_TRADE_SOURCE, Letter(rec.cTradeSourceLetter))
        .AppendTo(out);
}

bool ExportOrdersXml(const COrderRec& rec, std::string& out)
{
    // Unlike deals, orders carry expiry date and time, trigger price, link order numbers and the
    // fill minimum; empty expiry fields are written as empty elements.
    return TaggedRecord(IDS_ODL_ORDER)
        .Add(IDS_ODL_ORDER_NO, Text(rec.nOrderNo))
        .Add(IDS_ODL_VALUE, Amount(rec.dValue))
        .Add(IDS_ODL_YIELD, Amount(rec.dYield))
        .Add(IDS_ODL_DATE, Field(rec.szDate))
        .Add(IDS_ODL_TIME, Field(rec.szTime))
        .Add(IDS_ODL_SECURITY, Field(rec.szSecurity))
        .Add(IDS_ODL_BOARD, Field(rec.szBoardName))
        .Add(IDS_ODL_USER, Field(rec.szUser))
        .Add(IDS_ODL_TRD_ACC, Field(rec.szTrdAcc))
        .Add(IDS_ODL_BUY_SELL, Field(rec.szBuySell))
        .Add(IDS_ODL_SETTLE_DATE, OptionalDate(Field(rec.szSettleDate)))
        .Add(IDS_ODL_STATUS, Field(rec.szStatus))
        .Add(IDS_ODL_TYPE, Field(rec.szType))
        .Add(IDS_ODL_PRICE, Amount(rec.dPrice))
        .Add(IDS_ODL_QTY, Amount(rec.dQty))
        .Add(IDS_ODL_HIDDEN, Amount(rec.dHidden))
        .Add(IDS_ODL_BALANCE, Amount(rec.dBalance))
        .Add(IDS_ODL_EXPIRY_DATE, OptionalDate(Field(rec.szExpiryDate)))
        .Add(IDS_ODL_EXPIRY_TIME, OptionalTime(Field(rec.szExpiryTime)))
        .Add(IDS_ODL_TRIGGER_PRICE, Amount(rec.dTriggerPrice))
        .Add(IDS_ODL_REFERENCE, Field(rec.szReference))
        .Add(IDS_ODL_NEXT_LINK_ORDER_NO, Text(rec.nNextLinkOrderNo))
        .Add(IDS_ODL_PREV_LINK_ORDER_NO, Text(rec.nPrevLinkOrderNo))
        .Add(IDS_ODL_FILL_MIN_QTY, Amount(rec.dFillMinQty))
        .AppendTo(out);
}

namespace {

// The values of a private order by column of the text form; the tagged
// form adds the fill minimum.
std::array<std::string, kPrivateOrderTextColumns.size()> PrivateOrderValues(const CLocalOrderRec& rec)
{
    // The order of these values must match kPrivateOrderTextColumns one for one, because both the
    // export and the import pair value i with column i.
    return { Amount(rec.dYield), std::string(Field(rec.szSecurity)), std::string(Field(rec.szBoardName)),
        std::string(Field(rec.szTrdAcc)), std::string(Field(rec.szBuySell)),
        std::string(OptionalDate(Field(rec.szSettleDate))), std::string(Field(rec.szStatus)),
        std::string(Field(rec.szType)), Amount(rec.dPrice), Amount(rec.dQty), Amount(rec.dHidden),
        std::string(OptionalDate(Field(rec.szExpiryDate))),
        std::string(OptionalTime(Field(rec.szExpiryTime))), Amount(rec.dTriggerPrice),
        std::string(Field(rec.szReference)), std::string(Field(rec.szWorkArea)) };
}

} // namespace

bool ExportPrivateOrdersXml(const CLocalOrderRec& rec, std::string& out)
{
    const auto values = PrivateOrderValues(rec);
    // The column ids serve as element names, so the tagged form holds the same fields as the text
    // form, followed by the fill minimum.
    TaggedRecord record(IDS_ODL_ORDER);
    for (size_t i = 0; i < values.size(); ++i)
        record.Add(kPrivateOrderTextColumns[i], values[i]);
    return record.Add(IDS_ODL_FILL_MIN_QTY, Amount(rec.dFillMinQty)).AppendTo(out);
}

void WritePrivateOrderTextHeader(std::string& out)
{
    // Each name is followed by a tab, including the last one; the importer's Split drops that
    // final tab again.
    for (const Kv32OrderListStringId id : kPrivateOrderTextColumns)
        out += Kv32OrderListString(id) + "\t";
    out += kLineEnd;
}

bool ExportPrivateOrderLine(const CLocalOrderRec& rec, std::string& out)
{
    // The line is built apart and joined to out only when it is whole, so a refused order leaves
    // out unchanged.
    std::string line;
    for (const std::string& value : PrivateOrderValues(rec)) {
        // A tab would shift every later column, and a line break would start a new order line, so
        // either one refuses the order.
        if (value.find_first_of("\t\r\n") != std::string::npos)
            return false;
        line += value + "\t";
    }
    out += line + kLineEnd;
    return true;
}

uint32_t ExportNDealsFile(const std::filesystem::path& path, std::span<const CNegDealRec* const> records)
{
    return ExportTagged(path, records, ExportNDealsXml);
}

uint32_t ExportOrdersFile(const std::filesystem::path& path, std::span<const COrderRec* const> records)
{
    return ExportTagged(path, records, ExportOrdersXml);
}

uint32_t ExportPrivateOrdersFile(
    const std::filesystem::path& path, std::span<const CLocalOrderRec* const> records)
{
    // Private orders follow the file name's form; deals and orders above are always written
    // tagged.
    if (OrderListFormOf(path) == OrderListForm::Tagged)
        return ExportTagged(path, records, ExportPrivateOrdersXml);
    std::string text;
    for (const CLocalOrderRec* rec : records) {
        if (rec == nullptr)
            continue;
        // The header goes in just before the first non-null order, so an export with no orders
        // writes an empty file, without a header.
        if (text.empty())
            WritePrivateOrderTextHeader(text);
        if (!ExportPrivateOrderLine(*rec, text))
            return IDS_ODL_WRITE_ERROR;
    }
    return WriteWhole(path, text);
}
