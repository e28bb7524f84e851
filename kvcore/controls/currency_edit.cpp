/*
 * Implements the base numeric edit, with every change worked on a copy of the shown text before it
 * is taken. A key goes BeforeKey, PreTranslateKeyDown, OnKeyDown, then OnChar. Those handlers and
 * the erase paths edit a copy of m_text and pass it to Commit, which reads it through m_format,
 * reformats it from the digits read and moves the caret with MapCaret. Pasting and closing the
 * calculator build a plain digit string instead, check it against the format and set it through
 * SetDigits. m_absValue and m_negative hold the value. A selection start of -1 means there is no
 * selection, and an end of -1 means the end of the text.
 */
#include "kvcore/controls/currency_edit.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "fw/core/strings.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/values/intl_info.h"
#include "kvcore/values/number_text.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int Len(const std::string& s)
{
    return static_cast<int>(s.size());
}

// A pasted number in the field's own form, its grouping marks gone.
struct PastedNumber {
    // Set by a leading '-' alone, so "-0" sets it too; callers test for zero separately.
    bool negative = false;
    // Whole digits without leading zeros, empty for zero: "007" keeps "7" and "000" keeps "".
    std::string whole;
    // Fraction digits without trailing zeros: "500" keeps "5".
    std::string fraction;
};

// The no-break space is not among these; PasteNumber maps it to a blank only where the field
// groups with a blank.
bool IsPasteBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Only the ends are trimmed; blanks inside stay and must pass as grouping marks or the paste is
// refused.
std::string_view TrimPaste(std::string_view text)
{
    while (!text.empty() && IsPasteBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsPasteBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Sign, digits and at most one decimal separator, after the grouping marks were checked and
// dropped; anything else is no number.
std::optional<PastedNumber> ReadPlainNumber(std::string_view text, char dec)
{
    PastedNumber number;
    size_t at = 0;
    // Only a leading minus counts; a minus anywhere else reaches the final else and refuses the
    // text.
    if (!text.empty() && text.front() == '-') {
        number.negative = true;
        ++at;
    }
    bool afterPoint = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (IsDigit(c))
            (afterPoint ? number.fraction : number.whole) += c;
        else if (c == dec && !afterPoint)
            afterPoint = true;
        else
            return std::nullopt;
    }
    // A lone "-" or a lone separator has no digits and is no number.
    if (number.whole.empty() && number.fraction.empty())
        return std::nullopt;
    // find_first_not_of gives npos for all zeros, and the min with size then erases them all:
    // "0012" keeps "12", "000" keeps "".
    number.whole.erase(0, std::min(number.whole.find_first_not_of('0'), number.whole.size()));
    // With an all-zero fraction npos + 1 wraps to 0 and clears it: "2500" keeps "25", "00" keeps
    // "".
    number.fraction.erase(number.fraction.find_last_not_of('0') + 1);
    return number;
}

// The group separator of the user's number form, unless it is the field's decimal separator.
char UserGroupChar(char dec)
{
    const std::string& sep = KvIntl().thousandSep;
    // Only the first character is used, and '\0' comes back when there is none or it equals dec,
    // so a paste never reads the decimal separator as a group mark.
    return sep.empty() || sep.front() == dec ? '\0' : sep.front();
}

} // namespace

// Maps each refusal to its string resource; None gives an empty string.
std::string RefusalText(KvRefusal refusal)
{
    switch (refusal) {
    case KvRefusal::NoDecimals:
        return fw::loadString(IDS_EDIT_NO_DECIMALS);
    case KvRefusal::TooManyDecimals:
        return fw::loadString(IDS_EDIT_TOO_MANY_DECIMALS);
    case KvRefusal::NoSign:
        return fw::loadString(IDS_EDIT_NO_SIGN);
    case KvRefusal::TooManyDigits:
        return fw::loadString(IDS_EDIT_TOO_MANY_DIGITS);
    case KvRefusal::OutOfRange:
        return fw::loadString(IDS_EDIT_OUT_OF_RANGE);
    case KvRefusal::NotANumber:
        return fw::loadString(IDS_EDIT_NOT_A_NUMBER);
    case KvRefusal::Rounded:
        return fw::loadString(IDS_EDIT_ROUNDED);
    case KvRefusal::CalculatorError:
        return fw::loadString(IDS_EDIT_CALCULATOR_ERROR);
    case KvRefusal::None:
        break;
    }
    return {};
}

// Digits and upper-case letters are their own key code, and a lower-case letter takes its
// upper-case code ('q' gives 'Q'). Any other character gets 0xFF, so vk is nonzero and PressKey
// still hands the character to OnChar.
KvKeyEvent KvCharKey(char ch)
{
    int vk = 0;
    if (IsDigit(ch) || (ch >= 'A' && ch <= 'Z'))
        vk = ch;
    else if (ch >= 'a' && ch <= 'z')
        vk = ch - 'a' + 'A';
    else if (ch == '\b')
        vk = kVkBack;
    else if (ch == ',')
        vk = 0xBC;
    else if (ch == '-')
        vk = 0xBD;
    else if (ch == '.')
        vk = 0xBE;
    else
        vk = 0xFF; // some other key that types a character
    // ch keeps the character as given, so 'q' still types a lower-case letter.
    return KvKeyEvent { vk, ch };
}

KvCurrencyEdit::KvCurrencyEdit() = default;
KvCurrencyEdit::~KvCurrencyEdit() = default;

void KvCurrencyEdit::PressKey(KvKeyEvent key)
{
    // Runs even for a key that pre-translation then eats.
    BeforeKey();
    // A derived pre-translation may also change the key, for example zeroing vk and ch, which
    // keeps it from both handlers below when it returns false.
    if (PreTranslateKeyDown(key))
        return;
    // A key from KvCharKey('\b') reaches DoBackspace here and then OnChar('\b'), which ignores it
    // as neither digit, separator nor minus.
    OnKeyDown(key);
    // Only keys that type a character reach the character handler; Delete types none.
    if (key.vk != 0 && key.vk != kVkDelete && key.ch != 0 && !key.ctrl && !key.alt)
        OnChar(key.ch);
}

void KvCurrencyEdit::TypeText(std::string_view text)
{
    // Each character commits on its own, so "12.5" is read back through the format four times and
    // each step may be refused.
    for (char c : text)
        PressKey(KvCharKey(c));
}

void KvCurrencyEdit::SetValue(double value, bool /*redraw*/)
{
    // NaN and infinities are shown as 0.
    if (!std::isfinite(value))
        value = 0;
    double abs = std::fabs(value);
    bool negative = value < 0;
    std::string text;
    // Magnitude and sign go separately; -0.0 is not below zero, so it shows without a sign.
    m_format.FormatValue(abs, text, negative);
    m_absValue = abs;
    m_negative = negative;
    m_text = text;
    // The shown text is what a refused edit later falls back to.
    m_format.SetLastText(m_text);
    // The selection is left as it was and only the caret is pulled into the new text: caret 8 over
    // "1.00" becomes 4.
    m_caret = std::clamp(m_caret, 0, Len(m_text));
}

void KvCurrencyEdit::SetDigits(std::string_view digits, bool negative)
{
    double abs = 0;
    // from_chars reads the point form whatever the user's locale; a parse error or a value the
    // format does not admit leaves every member unchanged.
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), abs);
    if (res.ec != std::errc() || !m_format.Admits(negative ? -abs : abs, digits))
        return;
    m_absValue = abs;
    // Zero is never stored as negative.
    m_negative = negative && abs != 0;
    // The text comes from the digit string, not the double, so digits beyond double precision are
    // shown as given.
    m_text = m_format.DigitsFormat(digits, negative);
    m_format.SetLastText(m_text);
    m_format.SetLastValue(Value(), digits);
    m_caret = std::clamp(m_caret, 0, Len(m_text));
}

double KvCurrencyEdit::Value() const
{
    return m_negative ? -m_absValue : m_absValue;
}

void KvCurrencyEdit::SetWindowText(std::string_view text)
{
    // Value, caret and selection stay as they were, so a derived pre-translation can reshape the
    // text before the base handlers read it.
    m_text = std::string(text);
}

void KvCurrencyEdit::MoveCaret(int pos, bool /*flag*/)
{
    // Not clamped here; the handlers clamp the caret before they use it.
    m_caret = pos;
}

void KvCurrencyEdit::SetSel(int start, int end)
{
    m_selStart = start;
    m_selEnd = end;
    // Unlike SetSelRaw, this also moves the caret to the selection end.
    m_caret = end == -1 ? Len(m_text) : end;
}

void KvCurrencyEdit::SetSelRaw(int start, int end)
{
    m_selStart = start;
    m_selEnd = end;
}

bool KvCurrencyEdit::ClearAllCondition() const
{
    if (m_text.empty() || !HasSelection())
        return false;
    // The ends may come in either order: over "1,234.00" (length 8), selection (8, 0) gives lo 0
    // and hi 8, so everything is selected.
    const int lo = std::min(m_selStart, m_selEnd == -1 ? Len(m_text) : m_selEnd);
    const int hi = std::max(m_selStart, m_selEnd == -1 ? Len(m_text) : m_selEnd);
    return lo <= 0 && hi >= Len(m_text);
}

void KvCurrencyEdit::Notify(int code) const
{
    // Without a sink the notification is dropped.
    if (m_notify)
        m_notify(code);
}

void KvCurrencyEdit::RefuseMark(char mark, bool twoWays, bool decimal)
{
    // Stored before notifying, so a parent that reads RefusedMark() in its handler sees this
    // refusal.
    m_refusedMark = mark;
    m_refusedTwoWays = twoWays;
    m_refusedDecimal = decimal;
    Notify(kNotifyRefused);
}

void KvCurrencyEdit::RefuseInput(KvRefusal refusal)
{
    // Stored before notifying, for the same reason as in RefuseMark.
    m_refusal = refusal;
    Notify(kNotifyRefusedInput);
}

std::string KvCurrencyEdit::SelectedText() const
{
    if (!HasSelection())
        return {};
    const int len = Len(m_text);
    // Clamped and ordered: over "12.50", selection (5, 2) gives ".50".
    int s = std::clamp(m_selStart, 0, len);
    int e = m_selEnd < 0 ? len : std::clamp(m_selEnd, 0, len);
    if (s > e)
        std::swap(s, e);
    return m_text.substr(static_cast<size_t>(s), static_cast<size_t>(e - s));
}

// In the decimals the caret keeps its offset past the separator, so caret 4 in "12.50" lands at 7
// in "1,012.50". In the whole part it keeps the number of non-group characters, the sign included,
// between it and the separator. Caret 1 in "1234.00" has three to keep, and walking back from the
// separator at 5 in "1,234.00" stops at 2, still just before the '2'.
int KvCurrencyEdit::MapCaret(const std::string& before, int caret, const std::string& after) const
{
    caret = std::clamp(caret, 0, Len(before));
    const int dBefore = m_format.DecimalPos(before);
    const int dAfter = m_format.DecimalPos(after);
    // A caret just before the separator counts as being in the whole part.
    if (dBefore >= 0 && caret > dBefore) {
        // With no separator in the new text, a caret that was in the decimals goes to its end.
        const int pos = dAfter >= 0 ? dAfter + (caret - dBefore) : Len(after);
        return std::min(pos, Len(after));
    }
    // In the whole part the caret keeps its count of characters up to the separator.
    const int endBefore = dBefore >= 0 ? dBefore : Len(before);
    int keep = 0;
    for (int i = caret; i < endBefore; ++i)
        keep += m_format.IsThousandSeparator(before[i]) ? 0 : 1;
    int pos = dAfter >= 0 ? dAfter : Len(after);
    while (keep > 0 && pos > 0) {
        --pos;
        keep -= m_format.IsThousandSeparator(after[pos]) ? 0 : 1;
    }
    return pos;
}

void KvCurrencyEdit::Commit(const std::string& text, int caret)
{
    double abs = 0;
    bool negative = false;
    std::string digits;
    // A text the format rejects changes nothing, not even the caret or selection, and no refusal
    // is notified here.
    if (!m_format.ParseValue(text, abs, negative, digits))
        return; // not a number: the field keeps what it showed
    // Shown from the digits read, not from the double, so that every digit stays as typed.
    const std::string shown = m_format.DigitsFormat(digits, negative);
    m_format.SetLastText(shown);
    // Mapped from the edited text, before m_text is replaced.
    const int newCaret = MapCaret(text, caret, shown);
    m_text = shown;
    m_absValue = abs;
    m_negative = negative;
    m_caret = newCaret;
    // Every accepted commit clears the selection.
    m_selStart = m_selEnd = -1;
}

// Decimals keep their width: "1,234.56" with selection (3, 7) becomes "1,2.06" and 3 is returned.
int KvCurrencyEdit::EraseSelection(std::string& text) const
{
    int s = m_selStart;
    int e = m_selEnd == -1 ? Len(text) : m_selEnd;
    // A start of -1 counts as the start of the text.
    if (s < 0)
        s = 0;
    if (s > e)
        std::swap(s, e);
    s = std::min(s, Len(text));
    e = std::min(e, Len(text));
    const int d = m_format.DecimalPos(text);
    std::string kept;
    for (int i = s; i < e; ++i) {
        if (i == d)
            kept += text[i];
        else if (d >= 0 && i > d)
            kept += '0';
    }
    text = text.substr(0, s) + kept + text.substr(e);
    return s;
}

bool KvCurrencyEdit::CommitErasedSelection()
{
    if (!HasSelection())
        return false;
    // Worked on a copy, so a commit the format refuses leaves the shown text as it was.
    std::string text = m_text;
    const int caret = EraseSelection(text);
    Commit(text, caret);
    // True even when Commit refused the text, so the caller does not go on to erase a single
    // character.
    return true;
}

bool KvCurrencyEdit::PreTranslateKeyDown(KvKeyEvent& /*key*/)
{
    // The base pre-translation eats nothing and changes nothing.
    return false;
}

void KvCurrencyEdit::OnKeyDown(const KvKeyEvent& key)
{
    const int len = Len(m_text);
    // With Shift and no selection, the selection starts at the old caret; without Shift any
    // selection is dropped.
    auto move = [&](int to) {
        to = std::clamp(to, 0, len);
        if (key.shift) {
            if (!HasSelection())
                m_selStart = std::clamp(m_caret, 0, len);
            m_selEnd = to;
        } else {
            m_selStart = m_selEnd = -1;
        }
        m_caret = to;
    };
    switch (key.vk) {
    case kVkBack:
        DoBackspace();
        break;
    case kVkDelete:
        DoDelete();
        break;
    case kVkLeft:
        move(m_caret - 1);
        break;
    case kVkRight:
        move(m_caret + 1);
        break;
    case kVkHome:
        move(0);
        break;
    case kVkEnd:
        move(len);
        break;
    case kVkInsert:
        // Only OnChar's whole-part branch reads this mode.
        m_overwrite = !m_overwrite;
        break;
    default:
        break;
    }
}

void KvCurrencyEdit::OnChar(char ch)
{
    const bool digit = IsDigit(ch);
    // Where the field has no decimals, the separator is ignored like any letter.
    const bool point = ch == m_format.DecimalSeparator() && m_format.Decimals() > 0;
    if (!digit && !point && ch != '-')
        return;
    std::string text = m_text;
    int caret = std::clamp(m_caret, 0, Len(text));
    // The selection is left alone here, and Commit clears it; the caret shifts with the sign so it
    // stays by the same digit.
    if (ch == '-') {
        // The sign toggles wherever the caret stands.
        if (!text.empty() && text[0] == '-') {
            text.erase(0, 1);
            caret = std::max(0, caret - 1);
        } else {
            text.insert(0, 1, '-');
            ++caret;
        }
        Commit(text, caret);
        return;
    }
    if (HasSelection())
        caret = EraseSelection(text);
    const int d = m_format.DecimalPos(text);
    if (point) {
        // A second separator is not added; the caret jumps past the existing one: "12.50" with
        // caret 1 gets caret 3.
        if (d >= 0) {
            caret = d + 1;
        } else {
            text.insert(static_cast<size_t>(caret), 1, ch);
            ++caret;
        }
    } else if (d >= 0 && caret > d) {
        if (caret < Len(text)) // the decimals keep their width
            text[static_cast<size_t>(caret++)] = ch;
    } else if (m_overwrite && caret < (d >= 0 ? d : Len(text)) && IsDigit(text[static_cast<size_t>(caret)])) {
        text[static_cast<size_t>(caret++)] = ch;
    } else {
        text.insert(static_cast<size_t>(caret), 1, ch);
        ++caret;
    }
    Commit(text, caret);
}

void KvCurrencyEdit::DoBackspace()
{
    if (CommitErasedSelection())
        return;
    std::string text = m_text;
    int caret = std::clamp(m_caret, 0, Len(text));
    // Nothing left of the caret to erase.
    if (caret == 0)
        return;
    const int d = m_format.DecimalPos(text);
    if (caret - 1 == d) {
        m_caret = d; // the separator stays; the caret steps over it
        return;
    }
    // A decimal left of the caret becomes '0': "1.57" with caret 4 gives "1.50" and caret 3.
    if (d >= 0 && caret - 1 > d) {
        text[static_cast<size_t>(caret - 1)] = '0';
        --caret;
    } else {
        // A group mark left of the caret is not erased; the digit before it goes instead. A mark
        // at index 0 has no digit before it and is erased itself.
        if (m_format.IsThousandSeparator(text[static_cast<size_t>(caret - 1)]) && caret > 1)
            --caret;
        text.erase(static_cast<size_t>(caret - 1), 1);
        --caret;
    }
    Commit(text, caret);
}

void KvCurrencyEdit::DoDelete()
{
    if (CommitErasedSelection())
        return;
    std::string text = m_text;
    int caret = std::clamp(m_caret, 0, Len(text));
    if (caret >= Len(text))
        return;
    const int d = m_format.DecimalPos(text);
    // On the separator, Delete only steps over it.
    if (caret == d) {
        m_caret = d + 1;
        return;
    }
    // A group mark under the caret is skipped, and the digit after it is the one removed.
    if (m_format.IsThousandSeparator(text[static_cast<size_t>(caret)]))
        ++caret;
    if (caret >= Len(text))
        return;
    // A decimal under the caret becomes '0' and the caret does not advance.
    if (d >= 0 && caret > d)
        text[static_cast<size_t>(caret)] = '0';
    else
        text.erase(static_cast<size_t>(caret), 1);
    Commit(text, caret);
}

void KvCurrencyEdit::OnPaste(std::string_view clipboardText)
{
    // Whether the paste was taken is not passed on.
    PasteNumber(clipboardText);
}

bool KvCurrencyEdit::PasteNumber(std::string_view clipboardText)
{
    const char dec = m_format.DecimalSeparator();
    // A field that shows no groups still reads the user's own group separator, in either language.
    const char sep = m_format.ThousandSeparator() != '\0' ? m_format.ThousandSeparator() : UserGroupChar(dec);
    std::string pasted(TrimPaste(clipboardText));
    // A no-break space groups digits where the field groups with a blank.
    if (sep == ' ')
        std::replace(pasted.begin(), pasted.end(), '\xA0', ' ');
    // A clipboard of only blanks returns false without telling the parent.
    if (pasted.empty())
        return false;
    // A pasted "2774.50" where the decimal separator is ',' would read as 277450.
    const bool decimalField = m_format.Decimals() > 0;
    // Nothing is read from a badly grouped text; the parent hears of the first grouping mark
    // found, or 0, and whether the text reads two ways.
    if (!IsSoundlyGrouped(pasted, dec, sep, decimalField)) {
        const auto mark
            = std::find_if(pasted.begin(), pasted.end(), [&](char c) { return IsGroupingMark(c, dec, sep); });
        RefuseMark(mark == pasted.end() ? '\0' : *mark, ReadsTwoWays(pasted, dec, sep, decimalField));
        return false;
    }
    const auto ungrouped = [&](std::string_view text) {
        std::string plain;
        for (const char c : text)
            if (!IsGroupingMark(c, dec, sep))
                plain += c;
        return plain;
    };
    // Over everything (or into nothing) the pasted number is the value; elsewhere it takes the
    // place of the selection or goes in at the caret, and the whole must still read as a number.
    std::string text = ungrouped(pasted);
    const int len = Len(m_text);
    // The span replaced is the selection, or an empty span at the caret.
    int s = HasSelection() ? std::clamp(m_selStart, 0, len) : std::clamp(m_caret, 0, len);
    int e = HasSelection() ? (m_selEnd < 0 ? len : std::clamp(m_selEnd, 0, len)) : s;
    if (s > e)
        std::swap(s, e);
    // A field of zeros ("0.00") holds nothing to paste into.
    const bool nothing = std::none_of(m_text.begin(), m_text.end(), [](char c) { return c >= '1' && c <= '9'; });
    // Over "1,234.00" with caret 1, pasting "5" reads "15234.00". Pasting "5.5" there gives
    // "15.5.00", which has two separators and is no number.
    if (!nothing && !(s == 0 && e == len))
        text = ungrouped(std::string_view(m_text).substr(0, static_cast<size_t>(s))) + text
            + ungrouped(std::string_view(m_text).substr(static_cast<size_t>(e)));
    const std::optional<PastedNumber> number = ReadPlainNumber(text, dec);
    const int decimals = m_format.Decimals();
    if (!number) {
        RefuseInput(KvRefusal::NotANumber);
        return false;
    }
    // Trailing zeros are already gone, so "2.500" fits a field of two decimals.
    if (number->fraction.size() > static_cast<size_t>(decimals)) {
        RefuseInput(decimals == 0 ? KvRefusal::NoDecimals : KvRefusal::TooManyDecimals);
        return false;
    }
    // "-0.00" is zero: it is not refused for its sign and shows none.
    const bool zero = number->whole.empty() && number->fraction.empty();
    if (number->negative && !zero && !m_format.AllowsNegative()) {
        RefuseInput(KvRefusal::NoSign);
        return false;
    }
    // Always written with a point, as SetDigits expects: whole "" and fraction "5" in two decimals
    // give "0.50".
    std::string digits = number->whole.empty() ? std::string("0") : number->whole;
    if (decimals > 0)
        digits += '.' + number->fraction + std::string(static_cast<size_t>(decimals) - number->fraction.size(), '0');
    double abs = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), abs);
    const double value = number->negative ? -abs : abs;
    // A MaxDigits of 0 or less sets no count limit here.
    if ((m_format.MaxDigits() > 0 && CountDigits(digits) > m_format.MaxDigits())
        || m_format.TooLong(digits, number->negative && !zero)) {
        RefuseInput(KvRefusal::TooManyDigits);
        return false;
    }
    if (!m_format.Admits(value, digits)) {
        RefuseInput(KvRefusal::OutOfRange);
        return false;
    }
    SetDigits(digits, number->negative && !zero);
    m_selStart = m_selEnd = -1;
    const int d = m_format.DecimalPos(m_text);
    // After a paste the caret stands before the separator, or at the end where there is none.
    m_caret = d >= 0 ? d : Len(m_text);
    return true;
}

void KvCurrencyEdit::OnKillFocus() { }

void KvCurrencyEdit::OnLButtonDown(int pos)
{
    // The press point anchors any drag selection that follows.
    m_caret = std::clamp(pos, 0, Len(m_text));
    m_dragAnchor = m_caret;
    m_selStart = m_selEnd = -1;
    m_capture = true;
}

void KvCurrencyEdit::OnMouseMove(int pos)
{
    if (!m_capture)
        return;
    m_caret = std::clamp(pos, 0, Len(m_text));
    // Back at the anchor there is no selection.
    if (m_caret == m_dragAnchor) {
        m_selStart = m_selEnd = -1;
        return;
    }
    m_selStart = m_dragAnchor;
    m_selEnd = m_caret;
}

void KvCurrencyEdit::OnLButtonUp()
{
    // Releasing the button keeps the selection made while dragging.
    m_capture = false;
}

void KvCurrencyEdit::OnClicked()
{
    ShowCalculator();
}

bool KvCurrencyEdit::ShowCalculator()
{
    // Replaces any calculator already open, starting it from the current value.
    m_calculator.emplace(Value());
    return true;
}

void KvCurrencyEdit::CloseCalculator(bool accept)
{
    if (!m_calculator)
        return;
    // Read before reset destroys the calculator; closing without accept discards it.
    const bool error = m_calculator->HasError();
    const double result = m_calculator->Display();
    m_calculator.reset();
    if (!accept)
        return;
    if (error || !std::isfinite(result)) {
        RefuseInput(KvRefusal::CalculatorError);
        return;
    }
    // The result as the field shows it, in its decimals; the digits, not the double, are set.
    const int decimals = std::max(0, m_format.Decimals());
    const std::string fixed = FixedText(std::fabs(result), decimals);
    double abs = 0;
    std::from_chars(fixed.data(), fixed.data() + fixed.size(), abs);
    // A negative result whose fixed text reads as zero is taken as zero without a sign.
    const bool zero = abs == 0;
    const bool negative = result < 0 && !zero;
    const double value = negative ? -abs : abs;
    if (negative && !m_format.AllowsNegative()) {
        RefuseInput(KvRefusal::NoSign);
        return;
    }
    if ((m_format.MaxDigits() > 0 && CountDigits(fixed) > m_format.MaxDigits())
        || m_format.TooLong(fixed, negative)) {
        RefuseInput(KvRefusal::TooManyDigits);
        return;
    }
    if (!m_format.Admits(value, fixed)) {
        RefuseInput(KvRefusal::OutOfRange);
        return;
    }
    // SetDigits then replaces the text with the digit form, which the checks above already
    // admitted.
    SetValue(value, true); // the numeric edits' own road (a blank field is blank no more)
    SetDigits(fixed, negative);
    m_selStart = m_selEnd = -1;
    const int d = m_format.DecimalPos(m_text);
    m_caret = d >= 0 ? d : Len(m_text);
    // A result the field's decimals cannot carry whole is told, so the figure is not taken unseen.
    if (std::fabs(std::fabs(result) - abs) > 1e-9 * std::max(1.0, abs))
        RefuseInput(KvRefusal::Rounded);
    // Sent even after a Rounded refusal, since the value did change.
    Notify(kNotifyChange);
}
