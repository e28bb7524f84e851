/*
 * Helpers shared by the host-numbered tables: a text list loaded per language, colour arrays, the
 * security and board names of a code, a packet's changed rows told as one hint, and print-log
 * formatting. CTextSet reloads every text whenever the interface language differs from the one it
 * last loaded. CPendingRows gathers rows through Add, and Announce hands them to the windows and
 * leaves both list and hint empty.
 */
#include "kv32/logic/tables/order_common.h"

#include <cstdarg>
#include <cstdio>

#include "fw/core/archive.h"
#include "fw/core/document.h"
#include "kv32/logic/res/trading_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/table_updates.h"

namespace {
// The system colour "window" as a colour element's value.
constexpr uint32_t kSystemWindowColor = 0x80000005u;
} // namespace

CTextSet::CTextSet(std::initializer_list<uint32_t> ids, Loader load)
    : m_ids(ids)
    , m_load(load != nullptr ? load : &Kv32TradingString)
{
}

const std::string& CTextSet::operator[](size_t i) const
{
    // The whole list is rebuilt, so texts read by different indices always share one language.
    if (!m_bLoaded || m_language != fw::language()) {
        m_texts.clear();
        for (const uint32_t id : m_ids)
            m_texts.push_back(m_load(id));
        m_language = fw::language();
        m_bLoaded = true;
    }
    return m_texts[i];
}

void FillWindowColors(
    std::vector<uint32_t>& colors, std::vector<uint16_t>& names, std::initializer_list<uint16_t> ids)
{
    names.assign(ids);
    colors.assign(names.size(), kSystemWindowColor);
}

void SerializeColorArray(fw::Archive& ar, std::vector<uint32_t>& colors, const std::vector<uint16_t>& names)
{
    if (ar.isStoring()) {
        ar.writeDWordArray(colors);
        return;
    }
    std::vector<uint32_t> loaded = ar.readDWordArray();
    // A stored array of another length is ignored and the current colours stay; with no captions
    // any length is taken. With 9 captions, 9 loaded values replace the colours and 8 do not.
    if (loaded.size() == names.size() || names.empty())
        colors = std::move(loaded);
}

CSecurityNames LookUpSecurity(std::string_view code)
{
    CSecurityNames names;
    CSecurityTable& securities = SecurityTable();
    if (const int row = securities.FindByCode(code); row >= 0) {
        const SecurityRec& s = *securities.GetRec(row);
        names.shortName = s.szShortName;
        names.priceDec = s.nPriceDec;
        names.yieldDec = s.nYieldDec;
        names.valueDec = s.nValueDec;
    }
    // The board code is the four characters after the first; a shorter code leaves the board names
    // empty.
    if (code.size() >= 5) {
        const std::string board(code.substr(1, 4));
        if (const int row = BoardTable().FindByCode(board.c_str()); row >= 0) {
            const BoardRec& b = *BoardTable().GetRec(row);
            names.boardCode = b.szCode;
            names.boardName = b.szName;
        }
    }
    return names;
}

void CPendingRows::Announce(uint16_t tableId, int rowCount)
{
    if (m_rows.empty())
        return;
    m_hint.SetSize(rowCount);
    for (const int row : m_rows)
        m_hint.AddRow(row);
    KvUpdateAllDocuments(tableId, &m_hint);
    // Clear(), not ClearRow() per row: a cleared row stays on the hint's list until a window
    // reads the list, so with no window open the list would grow to the table's size.
    m_hint.Clear();
    m_rows.clear();
}

void CPendingRows::Clear()
{
    m_rows.clear();
    m_hint = fw::RowHint();
}

std::string PrintDate(const CDateTime& when)
{
    return when.IsValid() ? when.FormatDate() : std::string();
}

std::string PrintTime(const CDateTime& when)
{
    return when.IsValid() ? when.FormatTime() : std::string();
}

std::string PrintAmount(const CDouble& value)
{
    return value.Format(1, 1);
}

std::string FormatLine(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // The first pass only measures and uses up args, so the second pass writes through the copy.
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string line;
    if (n > 0) {
        // One byte more for the terminating zero, trimmed afterwards; an empty or failed format
        // returns an empty line.
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, again);
        line.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return line;
}
