// The import of a whole order list file: the tagged form read element by
// element with its structure checked, the text form column by column.
#include "kv32/logic/filters/order_list_import.h"

#include <fstream>
#include <iterator>

#include "fw/core/codepage.h"
#include "fw/core/msgbox.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/record_text.h"
#include "kvcore/app/unsendable_message.h"

namespace {

// A file larger than this is no order list; reading it would only exhaust memory.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024 * 1024;

// Calls fn(line, number) for every line, numbered from 1, without its CR
// or LF; false as soon as fn does.
template <class TFn> void ForEachLine(std::string_view text, TFn fn)
{
    // Splits on LF and drops one CR before it. "a\r\nb" gives ("a", 1) and ("b", 2). Text ending
    // in LF gives no empty last line, and empty text gives no call at all.
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!fn(line, ++number))
            return;
    }
}

bool HasWorkArea(const CLocalOrderRec& rec)
{
    // Any character other than a space counts as naming a work area.
    return std::string_view(rec.szWorkArea).find_first_not_of(' ') != std::string_view::npos;
}

// Holds what both forms share: the result being filled, the callback that shows each diagnostic,
// and the loaded element names. The report is held by reference, so it must outlive the importer.
class CImporter {
public:
    CImporter(COrderListImport& result, const COrderListReport& report)
        : m_result(result)
        , m_report(report)
    {
        m_tags.LoadTagNames();
    }

    void Warn(uint32_t id, int line)
    {
        // A warning never asks anything; it is shown through the report, if there is one, and
        // recorded whether shown or not.
        COrderListDiagnostic d { id, line, false, false };
        if (m_report)
            m_report(d);
        m_result.diagnostics.push_back(d);
    }
    // False when the answer ends the import.
    bool Ask(uint32_t id, int line)
    {
        // The answer starts as true, so with an empty report every question is recorded and the
        // import goes on.
        COrderListDiagnostic d { id, line, true, true };
        if (m_report)
            d.answer = m_report(d);
        m_result.diagnostics.push_back(d);
        if (!d.answer)
            m_result.stopped = true;
        return d.answer;
    }
    // An order read to its end joins the result when it names its work area.
    bool Finish(CLocalOrderRec& rec, int line)
    {
        // An order without a work area is never added; the answer only decides whether reading
        // continues.
        if (!HasWorkArea(rec))
            return Ask(IDS_ODL_NO_WAI, line);
        // Every imported order starts in the New state, whatever the file held.
        CopyText(rec.szStatus, LocalOrderTable().StateText(LocalOrderState::New));
        m_result.orders.push_back(rec);
        return true;
    }

protected:
    COrderListImport& m_result;
    const COrderListReport& m_report;
    COrderListTags m_tags;
};

class CTaggedImporter : public CImporter {
public:
    CTaggedImporter(COrderListImport& result, const COrderListReport& report)
        : CImporter(result, report)
        , m_orderOpen(MakeOpenTag(Kv32OrderListString(IDS_ODL_ORDER)))
        , m_orderClose(MakeCloseTag(Kv32OrderListString(IDS_ODL_ORDER)))
    {
    }

    void Read(std::string_view text)
    {
        int last = 0;
        ForEachLine(text, [&](std::string_view line, int number) {
            last = number;
            return ReadLine(line, number);
        });
        // An order still open at the end of the text is warned about and not added, unless the
        // import was already stopped.
        if (!m_result.stopped && m_bInOrder)
            Warn(IDS_ODL_LAST_ORDER_NOT_ENDED, last);
    }

private:
    bool ReadLine(std::string_view line, int number)
    {
        // A fresh cursor per line means no token spans lines; each line is tokenized on its own.
        CImportCursor cursor;
        std::string token;
        for (;;) {
            const int more = NextImportToken(cursor, line, token);
            if (token.empty()) {
                if (more == 0) {
                    // Reached only for a '<' with no '>'. The user decides: No stops the import;
                    // Yes passes over the rest of the current order.
                    if (!Ask(IDS_ODL_LINE_READ_ERROR, number))
                        return false;
                    SkipOrder();
                }
                return true;
            }
            if (!Take(token, number))
                return false;
            if (more == 0)
                return true;
        }
    }

    // The rest of the current order is passed over, up to the next order.
    void SkipOrder()
    {
        // Skipping lasts until an order tag: an opening tag starts a new order, and a closing tag
        // just ends the skipping.
        m_bInOrder = false;
        m_nField = -1;
        m_bSkipping = true;
    }

    bool Take(const std::string& token, int line)
    {
        // The order tags are checked before the skip state, so they still take effect while the
        // rest of an order is passed over.
        if (token == m_orderOpen) {
            OpenOrder(line);
            return true;
        }
        if (token == m_orderClose)
            return CloseOrder(line);
        if (m_bSkipping)
            return true;
        // Any token not starting with '<' is the data of the open field.
        if (token.front() != '<') {
            TakeData(token, line);
            return true;
        }
        // Elements of other names (a root element, a prolog) carry nothing for an order.
        const int index = m_tags.ImportTagIndex(token);
        if (index >= 0) {
            if (IsClosingTag(token))
                CloseField(index, line);
            else
                OpenField(index, line);
        }
        return true;
    }

    void OpenOrder(int line)
    {
        // The earlier, unclosed order is dropped without being added; its fields are lost when
        // m_order is reset below.
        if (m_bInOrder)
            Warn(IDS_ODL_ORDER_NOT_ENDED, line);
        m_bSkipping = false;
        m_bInOrder = true;
        m_nField = -1;
        m_order = CLocalOrderRec();
        m_nOrderLine = line;
    }

    bool CloseOrder(int line)
    {
        // Closing a skipped order adds nothing and produces no warning.
        if (m_bSkipping) {
            m_bSkipping = false;
            return true;
        }
        if (!m_bInOrder) {
            Warn(IDS_ODL_END_OF_UNSTARTED_ORDER, line);
            return true;
        }
        // A field still open here is warned about, and its data is never parsed, but the order is
        // still finished with the fields read so far.
        if (m_nField >= 0)
            Warn(IDS_ODL_FIELD_NOT_ENDED_AT_ORDER_END, line);
        m_bInOrder = false;
        m_nField = -1;
        // Questions about the order refer to the line where it opened.
        return Finish(m_order, m_nOrderLine);
    }

    void OpenField(int index, int line)
    {
        // A field outside any order sets skipping, so everything up to the next order tag is
        // ignored.
        if (!m_bInOrder) {
            Warn(IDS_ODL_FIELD_OUTSIDE_ORDER, line);
            m_bSkipping = true;
            return;
        }
        // The previous field is left unparsed; its data is dropped by the clear below.
        if (m_nField >= 0)
            Warn(IDS_ODL_FIELD_NOT_ENDED, line);
        m_nField = index;
        m_bHasData = false;
        m_data.clear();
        m_nDataLine = line;
    }

    void CloseField(int index, int line)
    {
        if (!m_bInOrder || m_nField < 0) {
            Warn(IDS_ODL_END_OF_UNSTARTED_FIELD, line);
            return;
        }
        const int field = m_nField;
        m_nField = -1;
        // A close tag for another field drops the open field's data, and that field stays unset.
        if (index != field) {
            Warn(IDS_ODL_END_OF_OTHER_FIELD, line);
            return;
        }
        // A field with no data is parsed as an empty value, which for numbers means zero. The
        // warning gives the data's line when there was data, otherwise the close tag's line.
        if (!ParseOrderField(m_order, field, UnescapeOrderListText(m_data)))
            Warn(IDS_ODL_WRONG_DATA_FORMAT, m_bHasData ? m_nDataLine : line);
    }

    void TakeData(const std::string& token, int line)
    {
        if (!m_bInOrder || m_nField < 0) {
            Warn(IDS_ODL_DATA_OUTSIDE_FIELD, line);
            return;
        }
        // Only the first data token of a field counts. A raw '<' inside a value would split it
        // into further tokens, which is why the export escapes it.
        if (m_bHasData) {
            Warn(IDS_ODL_DATA_REDEFINED, line);
            return;
        }
        m_data = token;
        m_bHasData = true;
        m_nDataLine = line;
    }

    const std::string m_orderOpen;
    const std::string m_orderClose;
    bool m_bInOrder = false;
    bool m_bSkipping = false;
    // -1 when no field is open; otherwise the name index of the open field.
    int m_nField = -1;
    bool m_bHasData = false;
    std::string m_data;
    int m_nDataLine = 0;
    int m_nOrderLine = 0;
    CLocalOrderRec m_order;
};

class CTextImporter : public CImporter {
public:
    using CImporter::CImporter;

    void Read(std::string_view text)
    {
        ForEachLine(text, [&](std::string_view line, int number) {
            return number == 1 ? ReadHeader(line) : ReadOrder(line, number);
        });
    }

private:
    // The values of a line; the tab after the last one is optional.
    static std::vector<std::string_view> Split(std::string_view line)
    {
        std::vector<std::string_view> values;
        // Only one trailing tab is dropped: "a\tb\t" gives "a" and "b", "a\t\t" gives "a" and "",
        // and an empty line gives one empty value.
        if (!line.empty() && line.back() == '\t')
            line.remove_suffix(1);
        for (;;) {
            const size_t tab = line.find('\t');
            values.push_back(line.substr(0, tab));
            if (tab == std::string_view::npos)
                return values;
            line = line.substr(tab + 1);
        }
    }

    bool ReadHeader(std::string_view line)
    {
        const std::vector<std::string_view> names = Split(line);
        // The loop runs to the longer of the two lists, so both missing and extra columns fail at
        // the first index where they differ.
        for (size_t i = 0; i < kPrivateOrderTextColumns.size() || i < names.size(); ++i) {
            if (i >= names.size() || i >= kPrivateOrderTextColumns.size()
                || names[i] != m_tags.Name(OrderListIndex(kPrivateOrderTextColumns[i]))) {
                // The number given here is the 1-based column, not a line, and a header mismatch
                // stops the import.
                Warn(IDS_ODL_WRONG_COLUMN_NAME, static_cast<int>(i) + 1);
                m_result.stopped = true;
                return false;
            }
        }
        return true;
    }

    bool ReadOrder(std::string_view line, int number)
    {
        // Empty lines are passed over, and so is a trailing line break.
        if (line.empty())
            return true;
        const std::vector<std::string_view> values = Split(line);
        if (values.size() != kPrivateOrderTextColumns.size()) {
            // A line with the wrong number of values is warned about and skipped, and reading goes
            // on with the next line.
            Warn(IDS_ODL_WRONG_FIELD_COUNT, number);
            return true;
        }
        CLocalOrderRec rec;
        for (size_t i = 0; i < values.size(); ++i) {
            if (!ParseOrderField(rec, OrderListIndex(kPrivateOrderTextColumns[i]), values[i]))
                Warn(IDS_ODL_WRONG_DATA_FORMAT, number);
        }
        return Finish(rec, number);
    }
};

} // namespace

std::string COrderListDiagnostic::Text() const
{
    std::string text = Kv32OrderListString(id);
    // Only the first "%d" is replaced by the number; a text without one comes back unchanged.
    if (const size_t at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(line));
    return text;
}

std::string COrderListImport::FileErrorText() const
{
    // Unmappable text takes precedence over a file error; with neither set, the text is empty.
    if (unmappable != 0)
        return KvUnsendableMessage(unmappable);
    return fileError != 0 ? Kv32OrderListString(fileError) : std::string();
}

COrderListImport ImportPrivateOrders(
    std::string_view text, OrderListForm form, const COrderListReport& report)
{
    COrderListImport result;
    // The whole text is converted before parsing, so any unmappable character stops the import
    // with no orders and no diagnostics.
    const fw::UserText decoded = fw::userTextToCp1250(text);
    if (!decoded.ok()) {
        result.unmappable = decoded.unmappable;
        result.stopped = true;
        return result;
    }
    if (form == OrderListForm::Tagged)
        CTaggedImporter(result, report).Read(decoded.text);
    else
        CTextImporter(result, report).Read(decoded.text);
    return result;
}

COrderListImport ImportPrivateOrdersFile(const std::filesystem::path& path)
{
    // Uses the message box callback, so a question can end the import on the user's answer.
    return ImportPrivateOrdersFile(path, ShowImportDiagnostic);
}

COrderListImport ImportPrivateOrdersFile(const std::filesystem::path& path, const COrderListReport& report)
{
    COrderListImport result;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.fileError = IDS_ODL_OPEN_FILE_ERROR;
        return result;
    }
    std::error_code ec;
    // Files over 64 MiB, or whose size cannot be read, are refused before any memory is allocated.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        result.fileError = IDS_ODL_READ_ERROR;
        return result;
    }
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A short read, for instance when the file shrank after its size was taken, counts as a read
    // error rather than an import of partial text.
    if (in.gcount() != static_cast<std::streamsize>(size)) {
        result.fileError = IDS_ODL_READ_ERROR;
        return result;
    }
    return ImportPrivateOrders(text, OrderListFormOf(path), report);
}

void ImportWarning(uint32_t id, int line)
{
    fw::messageBox(
        COrderListDiagnostic { id, line, false, false }.Text(), fw::MB_OK | fw::MB_ICONEXCLAMATION);
}

bool ImportQuestion(uint32_t id, int line)
{
    // Only a Yes answer continues; closing the box any other way stops the import.
    return fw::messageBox(
               COrderListDiagnostic { id, line, true, false }.Text(), fw::MB_YESNO | fw::MB_ICONQUESTION)
        == fw::IDYES;
}

bool ShowImportDiagnostic(const COrderListDiagnostic& diagnostic)
{
    if (diagnostic.question)
        return ImportQuestion(diagnostic.id, diagnostic.line);
    // A warning always lets the import go on; only questions can stop it.
    ImportWarning(diagnostic.id, diagnostic.line);
    return true;
}
