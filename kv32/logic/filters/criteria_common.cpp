/*
 * Shared tests and archive forms for the list windows' criteria classes. Key helpers cut fixed
 * positions out of a 17-character security key and check board or instrument membership through
 * the board and security tables. The other tests cover number ranges, time-of-day windows, side,
 * status and order flags. Each Serialize function stores or loads by the archive's mode, and the
 * description helpers build window-title text from string resources and table names.
 */
#include "kv32/logic/filters/criteria_common.h"

#include <algorithm>
#include <cstring>

#include "fw/core/archive_throw.h"
#include "kv32/logic/res/criteria_strings.h"
#include "kv32/logic/tables/alert_file_codec.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/order_table.h"

namespace criteria {

namespace {
constexpr size_t kKeyWidth = 17;
constexpr size_t kBoardAt = 1, kBoardWidth = 4;
constexpr size_t kInstrumentAt = 5, kInstrumentWidth = 12;

// The bytes of a key field from `at`, at most `width`, up to a NUL.
std::string_view KeyPart(const char* key, size_t at, size_t width)
{
    if (key == nullptr)
        return {};
    // strnlen caps the scan at 17, so an unterminated key is never read further. A key only 8 long
    // gives an instrument part from 5 of length min(12, 3) = 3.
    const size_t length = strnlen(key, kKeyWidth);
    if (length <= at)
        return {};
    return std::string_view(key + at, std::min(width, length - at));
}
} // namespace

std::string_view BoardOfKey(const char* key)
{
    std::string_view code = KeyPart(key, kBoardAt, kBoardWidth);
    // A code padded as "AB  " comes back as "AB".
    while (!code.empty() && code.back() == ' ')
        code.remove_suffix(1);
    return code;
}

bool SecurityListed(const RowList& securities, const char* key)
{
    CSecurityTable& table = SecurityTable();
    const std::string_view instrument = KeyPart(key, kInstrumentAt, kInstrumentWidth);
    // A linear scan that compares the instrument part of each listed row's own code; rows outside
    // the table are skipped.
    for (const int row : securities) {
        if (row >= 0 && row < table.GetCount()
            && KeyPart(table.GetRec(row)->szCode, kInstrumentAt, kInstrumentWidth) == instrument)
            return true;
    }
    return false;
}

bool BoardListed(const RowList& boards, std::string_view boardCode)
{
    if (boards.empty())
        return false;
    // Cut at the first NUL and at 4 characters: "AB\0\0" gives "AB", and "ABCDE" with no NUL gives
    // "ABCD" because find returns npos.
    const std::string code(boardCode.substr(0, std::min(boardCode.find('\0'), kBoardWidth)));
    const int row = BoardTable().FindByCode(code.c_str());
    return row >= 0 && std::find(boards.begin(), boards.end(), row) != boards.end();
}

bool TextListed(const TextList& texts, std::string_view text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool InNumberRange(uint32_t lowest, uint32_t highest, uint32_t number)
{
    // With lowest 0 and highest 100, 100 passes and 101 fails; with lowest 5 and highest 0, every
    // number from 5 up passes.
    return (lowest == 0 || lowest <= number) && (highest == 0 || highest >= number);
}

CDateTime OnSameDay(const CDateTime& day, const CDateTime& timeOfDay)
{
    return CDateTime(day.GetYear(), day.GetMonth(), day.GetDay(), timeOfDay.GetHour(), timeOfDay.GetMinute(),
        timeOfDay.GetSecond());
}

bool InTimeOfDayWindow(const CDateTime& from, const CDateTime& to, const CDateTime& when)
{
    if (!when.IsValid())
        return true;
    // With from at 09:30 and the moment at 09:15, 09:30 on that day is later, so the record fails.
    if (from.IsValid() && OnSameDay(when, from) > when)
        return false;
    if (to.IsValid() && OnSameDay(when, to) < when)
        return false;
    return true;
}

bool SideShown(std::string_view side, const CTextSet& names, int32_t showBuy, int32_t showSell)
{
    // names[0] is the buy text and names[1] the sell text; a side equal to neither falls through
    // to true.
    if (names[0] == side)
        return showBuy != 0;
    return names[1] != side || showSell != 0;
}

bool StatusShown(std::string_view status, const CTextSet& names, std::initializer_list<int32_t> shown)
{
    size_t i = 0;
    // Switches pair with names by position; names past the last switch are never compared.
    for (const int32_t show : shown) {
        if (names[i++] == status)
            return show != 0;
    }
    return true;
}

bool FlagsShown(std::string_view flags, const OrderFlagSwitches& shown)
{
    auto flag = [&](int i) { return COrderTable::TestFlag(flags, i); };
    // A record is hidden when any set test meets a zero switch. Flag 12 appears both set and
    // clear, so stop and notStop together hide either state. Flags 15 and 28 together count as
    // fill-or-kill and not as all-or-none.
    const struct {
        bool set;
        int32_t shown;
    } tests[] = {
        { flag(0), shown.market },
        { flag(1), shown.limit },
        { flag(12), shown.stop },
        { !flag(12), shown.notStop },
        { flag(15) && !flag(28), shown.allOrNone },
        { flag(28) && flag(15), shown.fillOrKill },
        { flag(28) && flag(17), shown.fillAndCancel },
        { flag(17), shown.fillAny },
        { flag(13), shown.flag13 },
        { flag(5), shown.marketMaker },
        { flag(24), shown.session },
        { flag(25), shown.day },
        { flag(27), shown.goodTillCancelled },
        { flag(26), shown.goodTillDate },
        { flag(23), shown.goodTillTime },
    };
    for (const auto& test : tests) {
        if (test.set && test.shown == 0)
            return false;
    }
    return true;
}

void SerializeWord(fw::Archive& ar, int32_t& value)
{
    // Only the low 16 bits go out: -1 is stored as 0xFFFF and loads back as 65535.
    if (ar.isStoring())
        ar.writeWord(static_cast<uint16_t>(value & 0xFFFF));
    else
        value = ar.readWord();
}

void SerializeDWord(fw::Archive& ar, uint32_t& value)
{
    if (ar.isStoring())
        ar.writeDWord(value);
    else
        value = ar.readDWord();
}

void SerializeSecurities(fw::Archive& ar, int32_t& all, RowList& securities)
{
    SerializeWord(ar, all);
    // The selection follows only while the list is in force; a zero result from the table's
    // selection read is taken as a cut-short archive.
    if (all == 0 && SecurityTable().SerializeSelection(ar, securities) == 0)
        fw::throwArchiveError(fw::ArchiveError::Cause::EndOfFile, "criteria: security selection cut short");
}

void SerializeBoards(fw::Archive& ar, int32_t& all, RowList& boards)
{
    SerializeWord(ar, all);
    if (all == 0 && BoardTable().SerializeSelection(ar, boards) == 0)
        fw::throwArchiveError(fw::ArchiveError::Cause::EndOfFile, "criteria: board selection cut short");
}

void SerializeTextList(fw::Archive& ar, TextList& texts)
{
    if (ar.isStoring()) {
        ar.writeCount(static_cast<uint32_t>(texts.size()));
        for (const std::string& text : texts)
            ar.writeString(text);
        return;
    }
    const uint32_t count = ar.readCount(1);
    // Loaded into a separate list so that a throw partway through leaves `texts` unchanged.
    TextList loaded;
    loaded.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        loaded.push_back(ar.readString());
    texts = std::move(loaded);
}

void SerializeTexts(fw::Archive& ar, int32_t& all, TextList& texts)
{
    SerializeWord(ar, all);
    if (all == 0)
        SerializeTextList(ar, texts);
}

void SerializeDateTime(fw::Archive& ar, CDateTime& value)
{
    if (ar.isStoring()) {
        ar.writeLong(static_cast<int32_t>(value.GetStatus()));
        ar.writeDouble(OleDateOf(value));
        return;
    }
    const int32_t status = ar.readLong();
    // The day count is read even for a non-valid status so the archive stays aligned. Any status
    // other than valid or null loads as invalid.
    const double days = ar.readDouble();
    if (status == CDateTime::valid) {
        value = DateTimeOfOle(days);
    } else {
        value = CDateTime();
        value.SetStatus(status == CDateTime::null ? CDateTime::null : CDateTime::invalid);
    }
}

void SerializeString(fw::Archive& ar, std::string& text)
{
    if (ar.isStoring())
        ar.writeString(text);
    else
        text = ar.readString();
}

void SerializeInt64(fw::Archive& ar, int64_t& value)
{
    if (ar.isStoring()) {
        // The low half goes first: -2 is written as 0xFFFFFFFE, then 0xFFFFFFFF. On loading, the
        // halves are widened to 64 bits before the shift so that the high half is not lost.
        const auto bits = static_cast<uint64_t>(value);
        ar.writeDWord(static_cast<uint32_t>(bits));
        ar.writeDWord(static_cast<uint32_t>(bits >> 32));
        return;
    }
    const uint64_t low = ar.readDWord();
    const uint64_t high = ar.readDWord();
    value = static_cast<int64_t>(low | (high << 32));
}

std::string SecurityShortName(int row)
{
    CSecurityTable& table = SecurityTable();
    // A row outside the table gives the empty name rather than reading a record.
    return row >= 0 && row < table.GetCount() ? std::string(table.GetRec(row)->szShortName) : std::string();
}

std::string BoardName(int row)
{
    CBoardTable& table = BoardTable();
    return row >= 0 && row < table.GetCount() ? std::string(table.GetRec(row)->szName) : std::string();
}

std::string BoundText(uint32_t stringId, std::string_view value)
{
    std::string text = Kv32CriteriaString(stringId);
    // Only the first "%ld" is replaced: "from %ld" with "100" gives "from 100".
    if (const size_t at = text.find("%ld"); at != std::string::npos)
        text.replace(at, 3, value);
    return text;
}

void AppendDescription(std::string& title, const std::string& text)
{
    title += ' ';
    // A title "Orders" with empty text becomes "Orders" plus a space and the IDS_FILTERED string.
    title += text.empty() ? Kv32CriteriaString(IDS_FILTERED) : text;
}

std::string SecurityAndBoard(
    int32_t allSecurities, const RowList& securities, int32_t allBoards, const RowList& boards)
{
    std::string text;
    // One listed security and two boards give only the short name; no security and one board give
    // "/" and the board name.
    if (allSecurities == 0 && securities.size() == 1)
        text += SecurityShortName(securities[0]);
    if (allBoards == 0 && boards.size() == 1)
        text += "/" + BoardName(boards[0]);
    return text;
}

} // namespace criteria
