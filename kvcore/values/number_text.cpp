/*
 * Reads and writes numbers as users type and see them, taking the decimal and thousand separators
 * from KvIntl and KvDecimalChar on each call. Typed text becomes doubles (Str2Dbl), padded wire
 * digits of a fixed width (Cur2Str) or grouped display text (TypedNumberShown, FormatNumber), and
 * doubles become plain fixed-notation text (Dbl2Cur). ReadTypedNumber is the strict reader behind
 * Cur2Str and TypedNumberShown: it first needs ClassifyGrouping to find every group mark on a
 * thousands boundary, then splits sign, whole digits and fraction digits. When grouping fails,
 * NumberRefusalText and the message builders explain why, using resource strings.
 */
#include "kvcore/values/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "fw/core/strings.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/values/intl_info.h"

namespace {

// Only the first byte of the locale's separator is used; '\0' when the locale has none, which
// IsGroupingMark then ignores.
char LocaleThousandChar()
{
    const std::string& sep = KvIntl().thousandSep;
    return sep.empty() ? '\0' : sep.front();
}

// The characters of a typed number that the C notation reads: digits and the
// first user decimal separator turned into a point.
std::string KeepNumberChars(std::string_view text)
{
    // Signs, group marks, letters and any later separators are dropped: with ',' as decimal
    // separator "1.234,5,6" keeps "1234.56".
    const char dec = KvDecimalChar();
    std::string kept;
    kept.reserve(text.size());
    bool pointSeen = false;
    for (const char c : text) {
        if (c == dec && !pointSeen) {
            kept += '.';
            pointSeen = true;
        } else if (c >= '0' && c <= '9') {
            kept += c;
        }
    }
    return kept;
}

// Text with no usable digits, such as "abc", reads as 0; the result is then divided by ten once
// per decimal, so "12345" with 2 gives 123.45. The sign counts only when '-' is the very first
// character.
template <typename T> T ParseKept(std::string_view text, int decimals)
{
    if (text.empty())
        return 0;
    const std::string kept = KeepNumberChars(text);
    T value = 0;
    const auto res = std::from_chars(kept.data(), kept.data() + kept.size(), value);
    if (res.ec != std::errc())
        value = 0;
    for (int i = 0; i < decimals; ++i)
        value /= 10;
    return text.front() == '-' ? -value : value;
}

// Null when dst is null or the text plus its terminator does not fit dstSize; otherwise dst,
// terminator included.
char* CopyOut(const std::string& text, char* dst, size_t dstSize)
{
    if (dst == nullptr || text.size() + 1 > dstSize)
        return nullptr;
    std::memcpy(dst, text.c_str(), text.size() + 1);
    return dst;
}

// Sound may be read as typed, TwoWays is a single mark that could also be a decimal point,
// Misplaced is a mark off a thousands boundary.
enum class Grouping { Sound, TwoWays, Misplaced };

// Counts digits between marks after trimming blanks; other characters are skipped here and left to
// the callers. With ',' decimal and '.' thousand, "1.234.567" is Sound, "12.34" Misplaced, and
// "12.345" in a decimal field TwoWays.
Grouping ClassifyGrouping(std::string_view text, char decimalSep, char thousandSep, bool decimalField)
{
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    if (first == std::string_view::npos)
        return Grouping::Sound;
    text = text.substr(first, last - first + 1);
    int marks = 0;
    bool unsure = false; // a mark that may also be read as a decimal point
    bool afterPoint = false;
    int group = 0; // digits since the last mark, or since the start
    bool grouped = false; // a mark was seen in the whole part
    for (const char c : text) {
        if (c == decimalSep && !afterPoint) {
            afterPoint = true;
            // A decimal separator after marks needs a last group of exactly three: "1.23,5" is
            // Misplaced.
            if (grouped && group != 3)
                return Grouping::Misplaced;
        } else if (IsGroupingMark(c, decimalSep, thousandSep)) {
            ++marks;
            unsure = unsure || !IsSureGroupMark(c, thousandSep, decimalField);
            // Refused: a mark in the fraction, a leading or doubled mark, more than three digits
            // before the first mark ("1234.567"), or a middle group not of three.
            if (afterPoint || group == 0 || group > 3 || (grouped && group != 3))
                return Grouping::Misplaced;
            grouped = true;
            group = 0;
        } else if (c >= '0' && c <= '9' && !afterPoint) {
            ++group;
        }
    }
    // With a decimal separator the last group was already checked where it appeared.
    if (marks == 0 || afterPoint)
        return Grouping::Sound;
    if (group != 3)
        return Grouping::Misplaced;
    // "12.345" where ',' is the decimal separator may be twelve and a bit typed the other
    // language's way: an unsure mark is a group mark only where the text cannot be read
    // otherwise, with several groups or the decimal separator after it.
    return !unsure || marks >= 2 ? Grouping::Sound : Grouping::TwoWays;
}

} // namespace

double Str2Dbl(std::string_view text, int decimals)
{
    return ParseKept<double>(text, decimals);
}

double Str2Dbl(const char* text, int decimals)
{
    return text == nullptr ? 0.0 : Str2Dbl(std::string_view(text), decimals);
}

long double Str2LongDbl(std::string_view text, int decimals)
{
    return ParseKept<long double>(text, decimals);
}

long double Str2LongDbl(const char* text, int decimals)
{
    return text == nullptr ? 0.0L : Str2LongDbl(std::string_view(text), decimals);
}

// Fixed notation with '.' and no grouping, decimals clamped to 0..40: 1234.5 with 2 gives
// "1234.50". The buffer holds the largest double's 309 digits plus sign, point and 40 decimals;
// failure gives empty text.
std::string Dbl2Cur(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 40)
        decimals = 40;
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        return {};
    return std::string(buf, res.ptr);
}

char* Dbl2Cur(double value, char* dst, size_t dstSize, int decimals)
{
    return CopyOut(Dbl2Cur(value, decimals), dst, dstSize);
}

// All blanks read as zero; a '+', a letter, a blank inside or a second point gives nullopt.
// "-0012.340" with '.' decimal yields negative, whole "12", fraction "34".
std::optional<KvTypedNumber> ReadTypedNumber(std::string_view text, bool decimalField)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return KvTypedNumber {};
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (!IsSoundlyGrouped(text, decimalField))
        return std::nullopt;
    const char dec = KvDecimalChar();
    const char sep = LocaleThousandChar();
    KvTypedNumber number;
    size_t at = 0;
    if (text.front() == '-') {
        number.negative = true;
        ++at;
    }
    bool afterPoint = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9')
            (afterPoint ? number.fraction : number.whole) += c;
        else if (c == dec && !afterPoint)
            afterPoint = true;
        else if (afterPoint || !IsGroupingMark(c, dec, sep))
            return std::nullopt; // a letter, a second sign or point, a blank inside
    }
    if (number.whole.empty() && number.fraction.empty())
        return std::nullopt; // a sign or a separator alone
    const size_t firstNonZero = number.whole.find_first_not_of('0');
    number.whole.erase(0, firstNonZero == std::string::npos ? number.whole.size() : firstNonZero);
    // When the fraction is all zeros find_last_not_of gives npos, and npos + 1 wraps to 0,
    // clearing it.
    number.fraction.erase(number.fraction.find_last_not_of('0') + 1);
    if (number.whole.empty() && number.fraction.empty())
        number.negative = false; // "-0" is zero
    return number;
}

// Falls back to the text as typed when it is unreadable, blank, or has more fraction digits than
// decimals. With ',' decimal, '.' thousand and 2 decimals, "1234,5" becomes "1.234,50".
std::string TypedNumberShown(std::string_view text, int decimals)
{
    const std::optional<KvTypedNumber> number = ReadTypedNumber(text, decimals > 0);
    if (!number || text.find_first_not_of(' ') == std::string_view::npos || decimals < 0
        || number->fraction.size() > static_cast<size_t>(decimals))
        return std::string(text);
    std::string plain = number->negative ? "-" : "";
    plain += number->whole.empty() ? "0" : number->whole;
    if (decimals > 0) {
        plain += KvDecimalChar();
        plain += number->fraction;
        plain.append(static_cast<size_t>(decimals) - number->fraction.size(), '0');
    }
    return FormatNumber(plain);
}

// Whole and fraction digits are joined, the fraction padded to decimals, leading zeros dropped,
// then zero-padded to width with '-' taking one place: "-12,5", width 8, decimals 2 gives
// "-0001250". Zero gives width zeros.
std::optional<std::string> Cur2Str(std::string_view text, int width, int decimals)
{
    constexpr int kMaxDecimals = 18;
    if (width <= 0 || decimals < 0 || decimals > kMaxDecimals)
        return std::nullopt;
    const std::optional<KvTypedNumber> number = ReadTypedNumber(text, decimals > 0);
    // More decimals than the field carries would be rounded away unseen: the text is refused.
    if (!number || number->fraction.size() > static_cast<size_t>(decimals))
        return std::nullopt;
    std::string digits = number->whole + number->fraction;
    digits.append(static_cast<size_t>(decimals) - number->fraction.size(), '0');
    const size_t significant = digits.find_first_not_of('0');
    digits.erase(0, significant == std::string::npos ? digits.size() : significant);
    // A negative number is never zero here, as ReadTypedNumber clears the sign of "-0", so digits
    // is nonempty and width 1 is refused.
    const size_t room = static_cast<size_t>(number->negative ? width - 1 : width);
    if (digits.size() > room || (number->negative && width < 2))
        return std::nullopt;
    digits.insert(0, room - digits.size(), '0');
    return number->negative ? "-" + digits : digits;
}

char* Cur2Str(const char* text, char* dst, size_t dstSize, int width, int decimals)
{
    const auto wire = Cur2Str(text == nullptr ? std::string_view() : std::string_view(text), width, decimals);
    return wire ? CopyOut(*wire, dst, dstSize) : nullptr;
}

// Keeps a leading sign, digits and the first user decimal separator; existing group marks and
// other characters are dropped, and the full locale separator string goes before every third digit
// from the right: "-1234567,8" gives "-1.234.567,8".
std::string FormatNumber(std::string_view text)
{
    const fw::LocaleInfo& intl = KvIntl();
    const char dec = KvDecimalChar();
    std::string sign;
    std::string intDigits;
    std::string rest; // decimal separator and what follows it
    bool afterPoint = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 0 && (c == '-' || c == '+')) {
            sign = c;
        } else if (c >= '0' && c <= '9') {
            (afterPoint ? rest : intDigits) += c;
        } else if (c == dec && !afterPoint) {
            afterPoint = true;
            rest += c;
        }
    }
    std::string out = sign;
    const size_t n = intDigits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += intl.thousandSep;
        out += intDigits[i];
    }
    return out + rest;
}

char* FormatNumber(char* dst, size_t dstSize, const char* text)
{
    return CopyOut(FormatNumber(text == nullptr ? std::string_view() : std::string_view(text)), dst, dstSize);
}

// '.' and ',' count as group marks in any locale unless one of them is the decimal separator.
bool IsGroupingMark(char c, char decimalSep, char thousandSep)
{
    return c != decimalSep && (c == '.' || c == ',' || (thousandSep != '\0' && c == thousandSep));
}

// Only the locale's own separator is sure, and in a decimal field not even that when it is '.' or
// ',', which may be a mistyped decimal point.
bool IsSureGroupMark(char mark, char thousandSep, bool decimalField)
{
    return mark == thousandSep && !(decimalField && (mark == '.' || mark == ','));
}

bool IsSoundlyGrouped(std::string_view text, char decimalSep, char thousandSep, bool decimalField)
{
    return ClassifyGrouping(text, decimalSep, thousandSep, decimalField) == Grouping::Sound;
}

bool IsSoundlyGrouped(std::string_view text, bool decimalField)
{
    return IsSoundlyGrouped(text, KvDecimalChar(), LocaleThousandChar(), decimalField);
}

// Blank text trims to empty, since npos + 1 wraps to 0 and std::min stops the substr past the end;
// then '\0' is returned.
char FirstGroupingMark(std::string_view text)
{
    const char dec = KvDecimalChar();
    const char sep = LocaleThousandChar();
    const std::string_view trimmed = text.substr(0, text.find_last_not_of(' ') + 1);
    for (const char c : trimmed.substr(std::min(trimmed.size(), trimmed.find_first_not_of(' '))))
        if (IsGroupingMark(c, dec, sep))
            return c;
    return '\0';
}

// Every "%1" becomes the mark and every "%2" the decimal separator; the search resumes after the
// single character put in.
std::string MisplacedGroupMarkText(char mark, char decimalSep)
{
    std::string text = fw::loadString(IDS_MISPLACED_GROUP_MARK);
    const auto fill = [&text](std::string_view key, char value) {
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
            text.replace(at, key.size(), 1, value);
    };
    fill("%1", mark);
    fill("%2", decimalSep);
    return text;
}

bool ReadsTwoWays(std::string_view text, char decimalSep, char thousandSep, bool decimalField)
{
    return ClassifyGrouping(text, decimalSep, thousandSep, decimalField) == Grouping::TwoWays;
}

std::string DecimalInWholeFieldText(char decimalSep)
{
    std::string text = fw::loadString(IDS_DECIMAL_IN_WHOLE_FIELD);
    for (size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + 1))
        text.replace(at, 2, 1, decimalSep);
    return text;
}

// Only the first "%1" is filled; an empty shown text takes its own message.
std::string FieldHoldsText(std::string_view shown)
{
    if (shown.empty())
        return fw::loadString(IDS_EDIT_FIELD_EMPTY);
    std::string text = fw::loadString(IDS_EDIT_FIELD_HOLDS);
    if (const size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, shown);
    return text;
}

std::string TwoWaysGroupMarkText(char mark, char decimalSep)
{
    std::string text = fw::loadString(IDS_TWO_WAYS_GROUP_MARK);
    for (const auto& [key, value] :
        { std::pair { std::string_view("%1"), mark }, std::pair { std::string_view("%2"), decimalSep } })
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1))
            text.replace(at, key.size(), 1, value);
    return text;
}

// Classified with the user's separators; a sound text gets the caller's message instead.
std::string NumberRefusalText(std::string_view fieldText, std::string otherwise, bool decimalField)
{
    const char dec = KvDecimalChar();
    switch (ClassifyGrouping(fieldText, dec, LocaleThousandChar(), decimalField)) {
    case Grouping::Sound:
        break;
    case Grouping::TwoWays:
        return TwoWaysGroupMarkText(FirstGroupingMark(fieldText), dec);
    case Grouping::Misplaced:
        return MisplacedGroupMarkText(FirstGroupingMark(fieldText), dec);
    }
    return otherwise;
}
