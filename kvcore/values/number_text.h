// Number texts between the user's display form (the locale record's
// separators) and the wire form of implied decimals.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "kvcore/kvcore_api.h"

// A typed number: a leading '-' makes it negative, the first user decimal
// separator is the point, every other non-digit is skipped; the result is
// divided by 10 once per decimal. An empty or null text gives 0.
KVCORE_API double Str2Dbl(std::string_view text, int decimals);
KVCORE_API double Str2Dbl(const char* text, int decimals);
KVCORE_API long double Str2LongDbl(std::string_view text, int decimals);
KVCORE_API long double Str2LongDbl(const char* text, int decimals);

// The value with exactly `decimals` decimals and a point ("%.*f" in the C
// locale). The buffer form returns null when dst (of dstSize bytes, including
// the terminator) is too small.
KVCORE_API std::string Dbl2Cur(double value, int decimals);
KVCORE_API char* Dbl2Cur(double value, char* dst, size_t dstSize, int decimals);

// A typed number read strictly, in the user's format: blanks around it, an
// optional leading '-', whole digits grouped soundly (see IsSoundlyGrouped, with
// decimalField for a field that has decimals) and at most one decimal separator
// followed by digits only. Any other character refuses the whole text, never
// skipped. The digits come back exactly, without leading zeros of the whole part
// or trailing zeros of the fraction; a blank text is zero.
struct KvTypedNumber {
    bool negative = false;
    std::string whole;
    std::string fraction;
};
KVCORE_API std::optional<KvTypedNumber> ReadTypedNumber(std::string_view text, bool decimalField = false);
// A typed number as it is sent with `decimals` decimals, in the user's format
// (grouped, exactly that many decimals): what a confirmation shows. The text
// itself when it is blank or not a clean number (the send refuses it then).
KVCORE_API std::string TypedNumberShown(std::string_view text, int decimals);

// Wire form of a typed number (read by ReadTypedNumber, a field with decimals
// when `decimals` is above 0): exactly `width`
// characters, zero-padded, the decimals implied, a '-' in front when negative.
// nullopt / null when the text is not a clean number, when it has more
// (non-zero) decimals than `decimals`, or when the number does not fit the width
// (never cut, never rounded). A blank text is zero.
KVCORE_API std::optional<std::string> Cur2Str(std::string_view text, int width, int decimals);
KVCORE_API char* Cur2Str(const char* text, char* dst, size_t dstSize, int width, int decimals);

// Digits, the first user decimal separator and a leading sign of the text, with
// the user's thousands separator between groups of three integer digits.
KVCORE_API std::string FormatNumber(std::string_view text);
KVCORE_API char* FormatNumber(char* dst, size_t dstSize, const char* text);

// A '.' or ',' that is not the decimal separator, or the thousands separator, reads as a
// grouping mark. A typed number is sound when every grouping mark stands between groups of
// three digits of the whole part, the first group of one to three digits ("1.234.567,5" where
// ',' is the decimal separator). Any other mark ("2774.50" there) may be a decimal separator
// typed in another locale's way: such a text is refused, never read without its mark.
// A single mark before three digits with no decimal separator ("12.345", "12,345") is read as a
// group mark only where it is sure (IsSureGroupMark); otherwise the text reads two ways and is
// refused. Several groups or the decimal separator after them read one way only ("1.234.567",
// "1.234,5", "12,345.50").
KVCORE_API bool IsGroupingMark(char c, char decimalSep, char thousandSep);
// A grouping mark that groups even alone: the user's own group separator, unless the field has
// decimals and the mark is a decimal point elsewhere ('.' or ','): "12,345" in an English price
// may be the Hungarian twelve and a bit, as "12.345" in a Hungarian one may be the English. In a
// whole-number field no decimal reading exists, so the user's own separator always groups there.
KVCORE_API bool IsSureGroupMark(char mark, char thousandSep, bool decimalField);
KVCORE_API bool IsSoundlyGrouped(
    std::string_view text, char decimalSep, char thousandSep, bool decimalField = false);
// With the separators of the locale record in force.
KVCORE_API bool IsSoundlyGrouped(std::string_view text, bool decimalField = false);
// The first grouping mark of the text (with the locale record's separators), 0 when none.
KVCORE_API char FirstGroupingMark(std::string_view text);
// The message refusing a misplaced mark, in the interface language.
KVCORE_API std::string MisplacedGroupMarkText(char mark, char decimalSep);
// A text whose marks stand soundly but that reads two ways: one mark that is not sure, before
// three digits, and no decimal separator ("12.345" under a decimal comma).
KVCORE_API bool ReadsTwoWays(
    std::string_view text, char decimalSep, char thousandSep, bool decimalField = false);
// The message refusing such a text, in the interface language.
KVCORE_API std::string TwoWaysGroupMarkText(char mark, char decimalSep);
// The message refusing a number typed with the decimal separator into a field without decimals.
KVCORE_API std::string DecimalInWholeFieldText(char decimalSep);
// The line under a refusal that says what the field holds after it (its text as shown, or that
// it is empty), in the interface language.
KVCORE_API std::string FieldHoldsText(std::string_view shown);
// The message refusing a typed number field: the two-ways or misplaced-mark message when the
// field's text has a grouping mark that reads two ways or stands out of place, else the caller's
// own message.
KVCORE_API std::string NumberRefusalText(
    std::string_view fieldText, std::string otherwise, bool decimalField = false);
