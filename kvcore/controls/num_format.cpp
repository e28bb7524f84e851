/*
 * Converts between the field's text and a double using the control's separators and number of
 * decimals, and applies the bounds and the digit and length limits. ParseValue and FormatValue
 * both pass through KeepWithinBounds. KeepWithinBounds records every accepted value with its exact
 * digits as the fallback, and sets the dirty flag. ParseValue also falls back to m_lastText when a
 * text breaks the digit or length limit. BaseParse and DigitsFormat are the two directions without
 * limits. FixedText and CountDigits are helpers that do not depend on the C locale and are used on
 * both sides.
 */
#include "kvcore/controls/num_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "kvcore/values/intl_info.h"

namespace {

// More decimals than a double carries would only show noise.
constexpr int kMaxDecimals = 15;

} // namespace

// Only ASCII digits count, so a sign, the separators and the point never count toward the digit
// limit.
int CountDigits(std::string_view text)
{
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// A non-finite value prints as zero, so the result is always digits; to_chars ignores the C
// locale, so the point is always '.'. For example, FixedText(1234.5, 2) gives "1234.50".
std::string FixedText(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0;
    // A double's fixed form needs at most 309 integer digits.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return std::string(buf, res.ptr);
}

CBaseFormat::CBaseFormat()
{
    const fw::LocaleInfo& intl = KvIntl();
    m_decimalSep = KvDecimalChar();
    // The first character of the locale's string is used; an empty string leaves no thousands
    // separator.
    m_thousandSep = intl.thousandSep.empty() ? '\0' : intl.thousandSep[0];
    // A separator equal to the decimal character is dropped, so one character is never read as
    // both.
    if (m_thousandSep == m_decimalSep)
        m_thousandSep = '\0';
    SetDecimals(intl.fractionalDigits);
}

void CBaseFormat::SetDecimals(int decimals)
{
    // Clamped to 0..15, which keeps FixedText's output within its buffer.
    m_decimals = std::clamp(decimals, 0, kMaxDecimals);
}

void CBaseFormat::SetMin(double minimum)
{
    m_minimum = minimum;
    m_minimumSet = true;
}

void CBaseFormat::SetMax(double maximum)
{
    m_maximum = maximum;
    m_maximumSet = true;
}

void CBaseFormat::SetLastValue(double value)
{
    // The digits come from the absolute value: -3.5 with 2 decimals stores "3.50".
    SetLastValue(value, FixedText(std::fabs(value), m_decimals));
}

void CBaseFormat::SetLastValue(double value, std::string_view digits)
{
    m_lastValue = value;
    m_lastDigits = std::string(digits);
    // Every setter marks the object dirty; only ClearDirtyFlag resets it.
    m_dirty = true;
}

void CBaseFormat::SetLastText(std::string_view text)
{
    m_lastText = std::string(text);
    m_dirty = true;
}

int CBaseFormat::DecimalPos(std::string_view text) const
{
    // With no decimals, a separator present in the text is not reported.
    if (m_decimals <= 0)
        return -1;
    const size_t pos = text.find(m_decimalSep);
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

bool CBaseFormat::OutOfBounds(double signedValue) const
{
    // An unset bound never rejects; the check is on the signed value.
    return (m_minimumSet && m_minimum > signedValue) || (m_maximumSet && m_maximum < signedValue);
}

void CBaseFormat::KeepWithinBounds(double& value, bool& negative, std::string& digits)
{
    const double v = negative ? -value : value;
    // Out of bounds, all three outputs are replaced by the last accepted value. With a maximum of
    // 100, typing 150 brings back the previous value. Otherwise the new value becomes the
    // fallback.
    if (OutOfBounds(v)) {
        value = std::fabs(m_lastValue);
        negative = m_lastValue < 0;
        digits = m_lastDigits;
    } else {
        SetLastValue(v, digits);
    }
}

bool CBaseFormat::BaseParse(std::string_view text, double& value, bool& negative, std::string* exact) const
{
    std::string digits;
    bool point = false;
    int fraction = 0;
    negative = false;
    // A '-' or '(' anywhere makes the value negative. Fraction digits beyond m_decimals are
    // dropped without rounding: "1,234.567" with 2 decimals gives "1234.56". A second separator,
    // or any separator when there are no decimals, makes the text not a number.
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (point && fraction >= m_decimals)
                continue;
            fraction += point ? 1 : 0;
            digits += c;
        } else if (c == m_decimalSep && m_decimals > 0 && !point) {
            point = true;
            digits += '.';
        } else if (c == '-' || c == '(') {
            negative = true;
        } else if (IsThousandSeparator(c) || c == ')' || c == ' ') {
            continue;
        } else {
            return false;
        }
    }
    value = 0;
    if (exact != nullptr) {
        const size_t point = digits.find('.');
        std::string whole = digits.substr(0, point);
        // All zeros: find_first_not_of gives npos, the min erases the whole string, and the next
        // line makes it "0". For example, "0012.5" gives "12.50".
        whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
        *exact = whole.empty() ? "0" : whole;
        if (m_decimals > 0) {
            std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
            fraction.resize(static_cast<size_t>(m_decimals), '0');
            *exact += '.' + fraction;
        }
    }
    // Empty text or a lone point reads as zero and counts as a number.
    if (digits.empty() || digits == ".")
        return true;
    if (digits.front() == '.')
        digits.insert(digits.begin(), '0');
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Digits beyond the double range fail here, and the value is reset to 0.
    if (res.ec != std::errc() || !std::isfinite(value)) {
        value = 0;
        return false;
    }
    return true;
}

std::string CBaseFormat::BaseFormat(double value, bool negative) const
{
    return DigitsFormat(FixedText(std::fabs(value), m_decimals), negative);
}

std::string CBaseFormat::DigitsFormat(std::string_view fixed, bool negative) const
{
    const size_t point = fixed.find('.');
    const std::string_view whole = fixed.substr(0, point);
    std::string text = negative ? "-" : "";
    for (size_t i = 0; i < whole.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits after it:
        // "1234567.50" becomes "1,234,567.50".
        if (i > 0 && m_thousandSep != 0 && (whole.size() - i) % 3 == 0)
            text += m_thousandSep;
        text += whole[i];
    }
    if (point != std::string::npos) {
        text += m_decimalSep;
        text += fixed.substr(point + 1);
    }
    return text;
}

bool CBaseFormat::ParseValue(std::string_view text, double& value, bool& negative)
{
    std::string digits;
    return ParseValue(text, value, negative, digits);
}

bool CBaseFormat::ParseValue(std::string_view text, double& value, bool& negative, std::string& exact)
{
    // With no digit limit, digits equals m_maxDigits, so the comparison below cannot trigger.
    const int digits = m_maxDigits > 0 ? CountDigits(text) : m_maxDigits;
    bool parsed;
    if (digits > m_maxDigits || (m_textLimit > 0 && static_cast<int>(text.size()) > m_textLimit)) {
        // The exact digits then describe the last accepted text, not the one passed in.
        parsed = BaseParse(m_lastText, value, negative, &exact);
    } else {
        parsed = BaseParse(text, value, negative, &exact);
        // A text that is no number is not kept as the fallback for later refusals.
        if (parsed)
            SetLastText(text);
    }
    if (!parsed)
        return false;
    KeepWithinBounds(value, negative, exact);
    return parsed;
}

void CBaseFormat::FormatValue(double& value, std::string& text, bool& negative)
{
    // The value is printed first and checked after; out of bounds, the text is built from the
    // restored digits.
    std::string digits = FixedText(std::fabs(value), m_decimals);
    KeepWithinBounds(value, negative, digits);
    text = DigitsFormat(digits, negative);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
}

bool CBaseFormat::IsValidValue(double value) const
{
    // The count includes the decimals: 12.5 with 2 decimals counts 4 digits.
    if (m_maxDigits == 0)
        return true;
    return CountDigits(FixedText(value, m_decimals)) <= m_maxDigits;
}
