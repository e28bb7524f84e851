// The format object of the numeric edits: turns the shown text into a value and
// back with the control's own separators and number of decimals, and holds the
// bounds, the digit and length limits and the last accepted text and value, so an
// edit that breaks a limit rolls back to what was accepted before.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "kvcore/kvcore_api.h"

// Count of the characters '0' to '9'.
KVCORE_API int CountDigits(std::string_view text);

class KVCORE_API CBaseFormat {
public:
    // Separators and decimals start from the locale record in force.
    CBaseFormat();

    // The text as an absolute value and a sign; a text that breaks the digit or
    // length limit is replaced by the last accepted text, a value outside the bounds
    // by the last accepted value. False when the text (or the last text standing in
    // for it) is not a number.
    bool ParseValue(std::string_view text, double& value, bool& negative);
    // The same, with the exact digits of the value kept (see BaseParse): a double carries
    // only 15 to 17 significant digits, a 17-digit limit must come back as typed.
    bool ParseValue(std::string_view text, double& value, bool& negative, std::string& digits);
    // The text of an absolute value and a sign; a value outside the bounds is
    // replaced (in value and negative too) by the last accepted value.
    void FormatValue(double& value, std::string& text, bool& negative);
    // False when the value, printed with the control's decimals, has more digits than allowed.
    bool IsValidValue(double value) const;
    // Whether the bounds let a value below zero in (a sign key can do nothing else).
    bool AllowsNegative() const { return !m_minimumSet || m_minimum < 0; }
    // Whether the value is within the bounds and the digit limit, as typing would leave it.
    bool Admits(double value) const { return !OutOfBounds(value) && IsValidValue(std::fabs(value)); }
    // The same for a value whose exact digits are known (the digit limit counts those).
    bool Admits(double value, std::string_view digits) const
    {
        return !OutOfBounds(value) && (m_maxDigits == 0 || CountDigits(digits) <= m_maxDigits);
    }

    void SetMin(double minimum);
    void SetMax(double maximum);
    void LimitText(int limit) { m_textLimit = limit; }
    void SetMaxDigits(int digits) { m_maxDigits = digits; }
    // 0 when no digit limit is in force.
    int MaxDigits() const { return m_maxDigits; }
    // Whether the text of these plain digits, as the field shows it, breaks the length limit.
    bool TooLong(std::string_view digits, bool negative) const
    {
        return m_textLimit > 0 && static_cast<int>(DigitsFormat(digits, negative).size()) > m_textLimit;
    }
    void SetLastValue(double value);
    // The accepted value together with its exact digits ("1234.50", no sign).
    void SetLastValue(double value, std::string_view digits);
    void SetLastText(std::string_view text);
    bool IsDirty() const { return m_dirty; }
    void ClearDirtyFlag() { m_dirty = false; }

    double LastValue() const { return m_lastValue; }
    const std::string& LastText() const { return m_lastText; }

    char DecimalSeparator() const { return m_decimalSep; }
    char ThousandSeparator() const { return m_thousandSep; }
    void SetThousandSeparator(char sep) { m_thousandSep = sep; }
    int Decimals() const { return m_decimals; }
    void SetDecimals(int decimals);
    // Position of the decimal separator in the text, -1 when there is none.
    int DecimalPos(std::string_view text) const;
    bool IsThousandSeparator(char c) const { return m_thousandSep != 0 && c == m_thousandSep; }

    // The plain conversions without limits: a leading or trailing '-' (or parentheses)
    // makes the value negative, thousands separators are skipped, digits after the
    // control's decimals are dropped. Read in double precision whatever the C locale is.
    // Digits, when given, receive the absolute value as plain digits with exactly the
    // control's decimals and a point ("0012.5" reads "12.50"), exact whatever the length.
    bool BaseParse(std::string_view text, double& value, bool& negative, std::string* digits = nullptr) const;
    std::string BaseFormat(double value, bool negative) const;
    // The text of plain digits as BaseParse gives them, with the control's separators.
    std::string DigitsFormat(std::string_view digits, bool negative) const;

private:
    bool OutOfBounds(double signedValue) const;
    // A value outside the bounds becomes the last accepted one; any other becomes it.
    void KeepWithinBounds(double& value, bool& negative, std::string& digits);

    double m_minimum = 0;
    double m_maximum = 0;
    bool m_minimumSet = false;
    bool m_maximumSet = false;
    int m_textLimit = -1;
    std::string m_lastText;
    int m_maxDigits = 0;
    double m_lastValue = 0;
    std::string m_lastDigits = "0";
    bool m_dirty = false;

    char m_decimalSep = '.';
    char m_thousandSep = ',';
    int m_decimals = 2;
};

// The value printed with a fixed number of decimals and a point, in any C locale.
KVCORE_API std::string FixedText(double value, int decimals);
