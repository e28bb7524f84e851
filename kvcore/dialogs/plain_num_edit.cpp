/*
 * Models the numeric edit fields on a plain text and selection. KvPlainEdit applies keys as a
 * plain edit would; each derived field filters a typed character in OnChar before handing it to
 * DefaultChar, turns multiplier letters into zeros through AddNulls, and, when signed, lets '-'
 * toggle a flag that CheckValue(true) writes into the text. A '.' or ',' the field does not take
 * opens an entry through TypeMark. FinishEntry later rereads the whole text through Paste and
 * either keeps its plain digits or restores the text that BeginEntry saved. Paste checks a whole
 * number at once: decimals, sign, length limit and magnitude.
 */
#include "kvcore/dialogs/plain_num_edit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "kvcore/controls/currency_edit.h"
#include "kvcore/values/intl_info.h"
#include "kvcore/values/number_text.h"

namespace {

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

char Lower(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// The zeros a multiplier letter stands for; 0 for any other character.
int MultiplierZeros(char ch)
{
    // The typed letter is lowered before the comparison, so an upper-case key matches only a
    // letter stored in lower case; a stored letter of 0 is skipped, since that form has no such
    // multiplier.
    const fw::LocaleInfo& intl = KvIntl();
    const char lower = Lower(ch);
    if (intl.hundred != 0 && lower == intl.hundred)
        return 2;
    if (intl.thousand != 0 && lower == intl.thousand)
        return 3;
    if (intl.million != 0 && lower == intl.million)
        return 6;
    return 0;
}

// The decimal text as a number, whatever the separator; false when it holds none.
bool ReadDecimal(const std::string& text, char separator, double& value)
{
    std::string plain = text;
    // from_chars reads only '.', so the field's separator is swapped in first: "1,5" with ','
    // becomes "1.5" and reads as 1.5. Bare signs and points are refused before parsing.
    std::replace(plain.begin(), plain.end(), separator, '.');
    if (plain.empty() || plain == "-" || plain == "." || plain == "-.")
        return false;
    const char* first = plain.data();
    const char* last = plain.data() + plain.size();
    return std::from_chars(first, last, value).ec == std::errc();
}

// The sign rules of both signed fields. '-' typed anywhere toggles the sign; a digit typed
// in front of the sign goes just after it. True when the character was the sign.
template <class Field> bool TypeSign(Field& field, bool& negative, char ch)
{
    if (ch == '-') {
        // '-' only flips the flag; CheckValue(true) then rewrites the text with or without its
        // leading '-' and puts the caret at the end.
        negative = !negative;
        field.CheckValue(true);
        return true;
    }
    // With the caret at 0 of a negative text, a printable key would land before the '-', so the
    // caret moves to 1: typing 5 at the start of "-12" gives "-512".
    if (field.IsNegValue() && !field.HasSelection() && field.SelStart() == 0
        && static_cast<unsigned char>(ch) >= 32)
        field.SetSel(1, 1);
    return false;
}

// A sign the user deleted or typed directly: the flag takes the text's state.
template <class Field> void FollowSign(Field& field, bool& negative)
{
    // When the text's sign differs from the flag (a '-' deleted or typed by the user), the flag
    // follows the text and the text is mended; otherwise it is only checked, keeping the
    // selection.
    if (field.IsNegValue() != negative) {
        negative = field.IsNegValue();
        field.CheckValue(true);
    } else {
        field.CheckValue(false);
    }
}

} // namespace

void KvPlainEdit::SetWindowText(std::string text)
{
    m_text = std::move(text);
    // Both ends collapse to the old end, clamped to the new length: setting "123" while the
    // selection ended at 5 leaves the caret at 3.
    m_selStart = m_selEnd = std::min(m_selEnd, static_cast<int>(m_text.size()));
}

void KvPlainEdit::SetSel(int start, int end)
{
    const int size = static_cast<int>(m_text.size());
    m_selStart = std::clamp(start, 0, size);
    // A negative end means the end of the text, so SetSel(0, -1) selects everything.
    m_selEnd = std::clamp(end < 0 ? size : end, 0, size);
}

std::string KvPlainEdit::Paste(std::string_view pasted)
{
    std::string clip(pasted);
    // A no-break space groups digits where the user's form groups with a blank.
    std::replace(clip.begin(), clip.end(), '\xA0', ' ');
    // Surrounding blanks are trimmed; a paste of blanks only counts as not a number.
    const size_t first = clip.find_first_not_of(" \t\r\n");
    clip = first == std::string::npos ? std::string()
                                      : clip.substr(first, clip.find_last_not_of(" \t\r\n") - first + 1);
    if (clip.empty())
        return RefusalText(KvRefusal::NotANumber);
    const int decimals = PasteDecimals();
    const std::optional<KvTypedNumber> number = ReadTypedNumber(clip, decimals > 0);
    if (!number)
        return NumberRefusalText(clip, RefusalText(KvRefusal::NotANumber), decimals > 0);
    // The decimals as pasted, trailing zeros too ("1,50" stays 1,50).
    const char dec = KvDecimalChar();
    const size_t point = clip.find(dec);
    const std::string fraction = point == std::string::npos ? std::string() : clip.substr(point + 1);
    // A whole-number field refuses any fraction as NoDecimals; a field with decimals refuses a
    // longer fraction as TooManyDecimals.
    if (static_cast<int>(number->fraction.size()) > decimals)
        return RefusalText(decimals == 0 ? KvRefusal::NoDecimals : KvRefusal::TooManyDecimals);
    // An empty whole part becomes "0", so ",5" goes in as "0,5" where ',' is the separator.
    std::string plain = number->whole.empty() ? std::string("0") : number->whole;
    if (!fraction.empty() && static_cast<int>(fraction.size()) <= decimals)
        plain += dec + fraction;
    else if (!number->fraction.empty())
        plain += dec + number->fraction;
    const int from = std::min(m_selStart, m_selEnd);
    const int to = std::max(m_selStart, m_selEnd);
    // Only a paste that replaces the whole text (empty field, or everything selected) may carry a
    // sign, so a minus never lands among the digits.
    const bool whole = m_text.empty() || (from == 0 && to == static_cast<int>(m_text.size()));
    if (number->negative && !(PasteSigned() && whole))
        return RefusalText(KvRefusal::NoSign);
    // A partial paste splices into the text: "1234" with "23" selected (from 1, to 3) and "9"
    // pasted gives "194".
    const std::string candidate = whole
        ? (number->negative ? "-" : "") + plain
        : m_text.substr(0, static_cast<size_t>(from)) + plain + m_text.substr(static_cast<size_t>(to));
    // The whole text must still be one number this field takes.
    const std::optional<KvTypedNumber> result = ReadTypedNumber(candidate);
    const size_t resultPoint = candidate.find(dec);
    // The spliced text is checked again as a whole: no blank, a sign only in a signed field, and
    // no more digits after the separator than allowed.
    if (!result || candidate.find(' ') != std::string::npos || (result->negative && !PasteSigned())
        || (resultPoint != std::string::npos
            && static_cast<int>(candidate.size() - resultPoint - 1) > decimals))
        return RefusalText(KvRefusal::NotANumber);
    // The limit counts characters, sign and separator included.
    if (static_cast<long long>(candidate.size()) > m_limit)
        return RefusalText(KvRefusal::TooManyDigits);
    double value = 0;
    // The magnitude is compared, so -500 fails against a maximum of 400 as 500 would.
    if (ReadDecimal(candidate, dec, value) && std::fabs(value) > PasteMax())
        return RefusalText(KvRefusal::OutOfRange);
    m_text = candidate;
    // The caret ends after the pasted digits, or at the end after a whole replacement.
    const int caret = whole ? static_cast<int>(m_text.size()) : from + static_cast<int>(plain.size());
    m_selStart = m_selEnd = caret;
    return {};
}

void KvPlainEdit::SetLimit(int limit)
{
    // Zero or a negative limit means no practical limit.
    m_limit = limit > 0 ? limit : 0x7FFFFFFE;
}

void KvPlainEdit::Beep() const
{
    // With no handler installed, a refused key makes no sound.
    if (m_onBeep)
        m_onBeep();
}

void KvPlainEdit::SimulateEnd()
{
    m_selStart = m_selEnd = static_cast<int>(m_text.size());
}

void KvPlainEdit::DefaultChar(char ch)
{
    const int from = std::min(m_selStart, m_selEnd);
    const int to = std::max(m_selStart, m_selEnd);
    // Backspace removes the selection when there is one, else the character before the caret; at
    // position 0 with nothing selected it changes nothing.
    if (ch == '\b') {
        if (to > from) {
            m_text.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
            m_selStart = m_selEnd = from;
        } else if (from > 0) {
            m_text.erase(static_cast<std::size_t>(from - 1), 1);
            m_selStart = m_selEnd = from - 1;
        }
        return;
    }
    if (static_cast<unsigned char>(ch) < 32)
        return;
    // The length is counted after the replacement: a 3-character text with 1 character selected
    // still takes a key under a limit of 3 (3 - 1 + 1 = 3).
    if (static_cast<long long>(m_text.size()) - (to - from) + 1 > m_limit) {
        Beep();
        return;
    }
    m_text.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), 1, ch);
    m_selStart = m_selEnd = from + 1;
}

bool CNumEdit::CheckValue() const
{
    return std::all_of(m_text.begin(), m_text.end(), IsDigit);
}

bool CNumEdit::IsZeroValue() const
{
    return std::all_of(m_text.begin(), m_text.end(), [](char ch) { return ch == '0'; });
}

void CNumEdit::AddNulls(int count)
{
    // Zeros always go at the end, wherever the caret is, and the caret follows: "12" with the
    // thousand letter becomes "12000".
    if (static_cast<long long>(m_text.size()) + count > Limit()) {
        Beep();
        return;
    }
    m_text.append(static_cast<std::size_t>(count), '0');
    SimulateEnd();
}

void KvPlainEdit::BeginEntry()
{
    // Only the first call of an entry saves the text, so the restore point is the text before the
    // first mark was typed.
    if (std::exchange(m_entryOpen, true))
        return;
    m_entryText = m_text;
}

bool KvPlainEdit::IsMultiplier(char ch)
{
    return MultiplierZeros(ch) != 0;
}

bool KvPlainEdit::HoldsMarks() const
{
    const char dec = KvDecimalChar();
    const bool decimals = PasteDecimals() > 0;
    // Any '.' or ',' counts except the decimal separator of a field with decimals; in a
    // whole-number field even the decimal separator counts.
    return std::any_of(m_text.begin(), m_text.end(),
        [&](char ch) { return (ch == '.' || ch == ',') && !(decimals && ch == dec); });
}

bool KvPlainEdit::FinishEntry()
{
    // The refusal is cleared first, so an accepted entry reports nothing.
    m_refusedDecimal = 0;
    m_refusal.clear();
    const bool open = std::exchange(m_entryOpen, false);
    if (!HoldsMarks())
        return true;
    const char dec = KvDecimalChar();
    // A decimal separator in a whole-number field is refused without being parsed.
    if (PasteDecimals() == 0 && m_text.find(dec) != std::string::npos) {
        m_refusedDecimal = dec;
        m_refusal = DecimalInWholeFieldText(dec);
    } else {
        // The text read as a whole, as a pasted number is: taken as the plain number it is.
        const std::string typed = m_text;
        // Selecting everything makes Paste treat the text as a whole replacement, so a sign is
        // allowed and the text comes back as plain digits.
        SetSel(0, static_cast<int>(m_text.size()));
        m_refusal = Paste(typed);
        if (m_refusal.empty()) {
            // A signed field then brings its flag in line with the reread text.
            AfterKey();
            return true;
        }
    }
    // The text is put back only when an entry was open; either way it ends fully selected, ready
    // to be typed over.
    if (open)
        m_text = m_entryText;
    SetSel(0, static_cast<int>(m_text.size()));
    return false;
}

bool KvPlainEdit::DropEntry()
{
    const bool open = std::exchange(m_entryOpen, false);
    // There is nothing to undo when no entry was open or the text holds no stray mark.
    if (!open || !HoldsMarks())
        return false;
    m_text = m_entryText;
    SetSel(0, static_cast<int>(m_text.size()));
    return true;
}

bool KvPlainEdit::TypeMark(char ch)
{
    const char dec = KvDecimalChar();
    if ((ch != '.' && ch != ',') || (PasteDecimals() > 0 && ch == dec))
        return false;
    BeginEntry();
    DefaultChar(ch);
    if (ch == dec)
        Beep();
    return true;
}

void CNumEdit::OnChar(char ch)
{
    // Stray marks are handled first, then digits and control keys go to the plain edit, then
    // multiplier letters; anything else beeps.
    if (TypeMark(ch))
        return;
    if (IsDigit(ch) || static_cast<unsigned char>(ch) < 32) {
        DefaultChar(ch);
        return;
    }
    if (const int zeros = MultiplierZeros(ch); zeros != 0)
        AddNulls(zeros);
    else
        Beep();
}

bool CSignNumEdit::CheckValue(bool correct)
{
    // The sign comes from the flag, not from the text: with the flag false, "-12" cleans to "12".
    std::string cleaned = m_negative ? "-" : "";
    bool dropped = false;
    for (std::size_t i = IsNegValue() ? 1 : 0; i < m_text.size(); ++i) {
        // A typed mark stays as it stands: the end of the entry judges it.
        if (IsDigit(m_text[i]) || m_text[i] == '.' || m_text[i] == ',')
            cleaned += m_text[i];
        else
            dropped = true;
    }
    // A text that needs no mending keeps its selection: a value set by code with its sign,
    // selected whole, is then typed over instead of being joined at its end.
    if (correct && cleaned != m_text) {
        m_text = std::move(cleaned);
        SimulateEnd();
    }
    return !dropped;
}

bool CSignNumEdit::IsZeroValue() const
{
    // A lone "-" counts as zero too, since the range after the sign is empty.
    return std::all_of(
        m_text.begin() + (IsNegValue() ? 1 : 0), m_text.end(), [](char ch) { return ch == '0'; });
}

void CSignNumEdit::OnChar(char ch)
{
    if (!TypeSign(*this, m_negative, ch))
        CNumEdit::OnChar(ch);
}

void CSignNumEdit::AfterKey()
{
    FollowSign(*this, m_negative);
}

std::string CDecEdit::Cleaned(bool signedText, bool negative, bool& dropped)
{
    const char separator = KvDecimalChar();
    std::string cleaned = signedText && negative ? "-" : "";
    // m_hasSeparator is recomputed here as a side effect; CDecEdit::OnChar relies on it after
    // calling CheckValue(false).
    m_hasSeparator = false;
    dropped = false;
    int decimals = 0;
    // A leading '-' is skipped only in a signed call; in an unsigned one it is dropped like any
    // foreign character.
    const bool sign = signedText && !m_text.empty() && m_text[0] == '-';
    for (std::size_t i = sign ? 1 : 0; i < m_text.size(); ++i) {
        const char ch = m_text[i];
        if (IsDigit(ch)) {
            // Digits past the allowed decimals are dropped: with 2 decimals "1,2345" cleans to
            // "1,23".
            if (m_hasSeparator && decimals >= m_decimals) {
                dropped = true;
                continue;
            }
            if (m_hasSeparator)
                ++decimals;
            cleaned += ch;
        } else if (ch == separator && !m_hasSeparator && m_decimals > 0) {
            m_hasSeparator = true;
            cleaned += ch;
        } else if ((ch == '.' || ch == ',') && (ch != separator || m_decimals == 0)) {
            cleaned += ch; // a typed mark stays as it stands: the end of the entry judges it
        } else {
            dropped = true;
        }
    }
    return cleaned;
}

bool CDecEdit::CheckValue(bool correct)
{
    // An empty text passes and resets the separator flag without going through Cleaned.
    if (m_text.empty()) {
        m_hasSeparator = false;
        return true;
    }
    bool dropped = false;
    std::string cleaned = Cleaned(false, false, dropped);
    if (correct && cleaned != m_text) {
        m_text = std::move(cleaned);
        SimulateEnd();
    }
    return !dropped;
}

bool CDecEdit::ZeroAfter(std::size_t from)
{
    const char separator = KvDecimalChar();
    // The separator flag is refreshed from the part of the text that is checked, so "0,00" reads
    // as zero and sets the flag.
    m_hasSeparator = m_text.find(separator, from) != std::string::npos;
    return std::all_of(m_text.begin() + static_cast<std::ptrdiff_t>(from), m_text.end(),
        [separator](char ch) { return ch == '0' || ch == separator; });
}

bool CDecEdit::IsZeroValue()
{
    return ZeroAfter(0);
}

void CDecEdit::AddNulls(int count)
{
    if (static_cast<long long>(m_text.size()) + count > Limit()) {
        Beep();
        return;
    }
    // Zeros go before the separator, so the whole part is scaled and the decimals stay: "12,5"
    // with the hundred letter becomes "1200,5".
    const std::size_t separator = m_text.find(KvDecimalChar());
    m_text.insert(
        separator == std::string::npos ? m_text.size() : separator, static_cast<std::size_t>(count), '0');
    SimulateEnd();
}

void CDecEdit::OnChar(char ch)
{
    // The old text and selection are kept so that a key pushing the value above m_max can be
    // undone at the end.
    const std::string oldText = m_text;
    const int oldStart = m_selStart;
    const int oldEnd = m_selEnd;
    const bool control = static_cast<unsigned char>(ch) < 32;
    if (TypeMark(ch))
        return;
    // A text that breaks the rules takes no more characters; Backspace still repairs it.
    if (!CheckValue(false) && !control)
        return;
    const char separator = KvDecimalChar();
    if (IsDigit(ch) || control || (ch == separator && !m_hasSeparator)) {
        const std::size_t at = m_text.find(separator);
        const int caret = std::min(m_selStart, m_selEnd);
        // Once the decimals are full, a digit typed after the separator is ignored without a beep:
        // with 2 decimals, "1,23" takes no digit while the caret stands after the ','.
        if (IsDigit(ch) && m_decimals > 0 && !HasSelection() && at != std::string::npos
            && caret > static_cast<int>(at) && m_text.size() > at + static_cast<std::size_t>(m_decimals))
            return;
        // The separator may not leave more decimals behind it than the field allows.
        if (ch == separator
            && static_cast<int>(m_text.size()) - std::max(m_selStart, m_selEnd) > m_decimals) {
            Beep();
            return;
        }
        DefaultChar(ch);
    } else if (const int zeros = MultiplierZeros(ch); zeros != 0) {
        AddNulls(zeros);
    } else {
        Beep();
    }
    double value = 0;
    // The signed value is compared, so a negative text never exceeds the maximum; a text
    // ReadDecimal cannot read is kept as it is.
    if (ReadDecimal(m_text, separator, value) && value > m_max) {
        m_text = oldText;
        m_selStart = oldStart;
        m_selEnd = oldEnd;
    }
}

bool CSignDecEdit::CheckValue(bool correct)
{
    bool dropped = false;
    // With signedText, Cleaned writes the '-' as the flag says, whatever the text held.
    std::string cleaned = Cleaned(true, m_negative, dropped);
    // A text that needs no mending keeps its selection: a value set by code with its sign,
    // selected whole, is then typed over instead of being joined at its end.
    if (correct && cleaned != m_text) {
        m_text = std::move(cleaned);
        SimulateEnd();
    }
    return !dropped;
}

bool CSignDecEdit::IsZeroValue()
{
    // The leading '-' is skipped, so "-0,0" counts as zero.
    return ZeroAfter(IsNegValue() ? 1 : 0);
}

void CSignDecEdit::OnChar(char ch)
{
    if (!TypeSign(*this, m_negative, ch))
        CDecEdit::OnChar(ch);
}

void CSignDecEdit::AfterKey()
{
    FollowSign(*this, m_negative);
}
