#include "kvcore/controls/num_edit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "fw/core/codepage.h"
#include "kvcore/values/intl_info.h"
#include "kvcore/values/number_text.h"

namespace {

int Len(const std::string& s)
{
    return static_cast<int>(s.size());
}

// The new caret for an anchor p: p moved by one when the edit added or removed a
// thousands separator in front of it. beforeCount and afterCount are how many leading
// characters of each text are looked at.
int CompensatedCaret(const CBaseFormat& format, int p, const std::string& before, int beforeCount,
    const std::string& after, int afterCount)
{
    auto separators = [&](const std::string& text, int count) {
        const int n = std::clamp(count, 0, Len(text));
        return static_cast<int>(std::count_if(
            text.begin(), text.begin() + n, [&](char c) { return format.IsThousandSeparator(c); }));
    };
    const int b = separators(before, beforeCount);
    const int a = separators(after, afterCount);
    const int caret = p + (a > b ? 1 : 0) - (a < b ? 1 : 0);
    return std::clamp(caret, 0, Len(after));
}

constexpr double kZeroBand = 1e-8;

// The user's own group separator for a field: the field's, or where it shows no groups the
// locale record's (unless that is the field's decimal separator).
char OwnGroupChar(const CBaseFormat& format)
{
    if (format.ThousandSeparator() != '\0')
        return format.ThousandSeparator();
    const std::string& sep = KvIntl().thousandSep;
    return sep.empty() || sep.front() == format.DecimalSeparator() ? '\0' : sep.front();
}

} // namespace

uint32_t TruncToUInt32(double value)
{
    if (!(value > 0))
        return 0;
    if (value >= 4294967295.0)
        return 4294967295u;
    return static_cast<uint32_t>(value);
}

int32_t TruncToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0)
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

CBaseNumEdit::CBaseNumEdit()
{
    KvCurrencyEdit::SetValue(0, true);
}

bool CBaseNumEdit::Initialize(std::string_view itemText, bool allowBlank)
{
    m_allowBlank = allowBlank;
    m_blank = false;
    m_passNextChar = false;
    m_blankFromAnywhere = false;
    m_attached = true;
    m_initialText = std::string(itemText);
    return true;
}

void CBaseNumEdit::SetValue(double value, bool redraw)
{
    m_markDigits = -1;
    KvCurrencyEdit::SetValue(value, redraw);
    if (m_blank && std::fabs(value) > 0.000001)
        m_blank = false;
    Format().ClearDirtyFlag();
    PlaceCaretAtSeparator();
}

void CBaseNumEdit::PlaceCaretAtSeparator()
{
    if (!m_attached)
        return;
    const int d = Format().DecimalPos(Text());
    const int pos = d >= 0 ? d : Len(Text());
    MoveCaret(pos);
    SetSelRaw(pos, pos);
}

void CBaseNumEdit::BeforeKey()
{
    if (!m_entryOpen)
        BeginEntry();
}

void CBaseNumEdit::BeginEntry()
{
    m_entryOpen = true;
    m_entryBlank = m_allowBlank && m_blank && Text().empty();
    double value = 0;
    m_entryDigits.clear();
    m_entryNegative = false;
    if (!Format().BaseParse(Text(), value, m_entryNegative, &m_entryDigits))
        m_entryDigits.clear();
}

void CBaseNumEdit::EndEntry()
{
    m_entryOpen = false;
    ForgetTypedMarks();
}

void CBaseNumEdit::ForgetTypedMarks()
{
    m_markDigits = -1;
    m_marksTyped = 0;
    m_foreignMark = false;
    m_pointTyped = false;
}

void CBaseNumEdit::RestoreEntry()
{
    if (!m_entryOpen)
        return;
    if (m_entryBlank) {
        MakeBlank();
    } else if (m_entryDigits.empty()) {
        SetValue(0, true);
    } else {
        m_blank = false;
        SetDigits(m_entryDigits, m_entryNegative);
    }
    Format().ClearDirtyFlag();
    // The whole value selected: what is typed next replaces it.
    SetSel(0, -1);
}

void CBaseNumEdit::RefuseEntryMark(char mark, bool twoWays, bool decimal)
{
    RestoreEntry();
    EndEntry();
    RefuseMark(mark, twoWays, decimal);
}

void CBaseNumEdit::DropEntry()
{
    RestoreEntry();
    EndEntry();
}

void CBaseNumEdit::ShowText(std::string_view text)
{
    EndEntry();
    const std::optional<KvTypedNumber> number = ReadTypedNumber(text);
    const int decimals = std::max(0, Format().Decimals());
    std::string digits;
    if (number) {
        digits = number->whole.empty() ? std::string("0") : number->whole;
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
        if (decimals > 0) {
            std::string fraction = number->fraction;
            fraction.resize(std::max(fraction.size(), static_cast<size_t>(decimals)), '0');
            digits += '.' + fraction;
        }
    }
    if (text.find_first_not_of(' ') == std::string_view::npos) {
        Clear();
    } else if (number && number->fraction.size() <= static_cast<size_t>(decimals)
        && Format().Admits(Str2Dbl(text, 0), digits)) {
        SetValue(Str2Dbl(text, 0), true);
        SetDigits(digits, number->negative);
        PlaceCaretAtSeparator();
    } else {
        SetWindowText(text);
        m_blank = false;
    }
}

void CBaseNumEdit::ShowPlainText(std::string_view plain)
{
    // Without groups the user's form differs from the plain one only in its decimal separator,
    // the one ShowText reads.
    std::string text(plain);
    if (const size_t point = text.find('.'); point != std::string::npos)
        text[point] = KvDecimalChar();
    ShowText(text);
}

void CBaseNumEdit::MakeBlank()
{
    KvCurrencyEdit::SetValue(0, true);
    MoveCaret(0);
    SetSelRaw(-1, -1);
    SetWindowText("");
    m_blank = true;
}

void CBaseNumEdit::Clear()
{
    EndEntry();
    SetValue(0, true);
    if (m_allowBlank)
        MakeBlank();
}

void CBaseNumEdit::SetAllowBlank(bool allow)
{
    m_allowBlank = allow;
    // A field that may no longer be blank shows its value again.
    if (!allow && m_blank) {
        m_blank = false;
        SetValue(0, true);
    }
}

void CBaseNumEdit::NormSel()
{
    if (!HasSelection())
        return;
    int start = SelStart();
    int end = SelEnd();
    if (start < 0)
        start = 0;
    if (end < 0)
        end = Len(Text());
    if (start > end)
        std::swap(start, end);
    SetSelRaw(start, end);
}

bool CBaseNumEdit::IsBlankable() const
{
    const std::string& text = Text();
    if (text.size() < 2)
        return true;
    const char sep = Format().DecimalSeparator();
    return std::all_of(text.begin() + 1, text.end(), [&](char c) { return c == '0' || c == sep; });
}

bool CBaseNumEdit::CheckGroupingKey(char ch)
{
    const CBaseFormat& format = Format();
    const char dec = format.DecimalSeparator();
    const bool point = ch == dec && format.Decimals() > 0;
    const bool mark = IsGroupingMark(ch, dec, format.ThousandSeparator());
    if ((!mark && !point) || HasSelection() || (m_allowBlank && m_blank))
        return true;
    const std::string& text = Text();
    const int decimalPos = format.DecimalPos(text);
    const int wholeEnd = decimalPos >= 0 ? decimalPos : Len(text);
    const int caret = std::clamp(Caret(), 0, Len(text));
    const auto digits = [&text](int from, int to) {
        return to <= from ? 0
                          : CountDigits(std::string_view(text).substr(
                              static_cast<size_t>(from), static_cast<size_t>(to - from)));
    };
    const int before = digits(0, std::min(caret, wholeEnd));
    const int after = caret <= wholeEnd ? digits(caret, wholeEnd) : 0;
    if (point) {
        const bool groupDone = m_markDigits < 0 || before - m_markDigits == 3;
        if (groupDone) {
            m_markDigits = -1;
            m_pointTyped = true;
            return true;
        }
        RefuseEntryMark(m_mark);
        return false;
    }
    // A group never starts with a zero: "0," is a decimal typed the other locale's way.
    const size_t firstDigit = text.find_first_of("0123456789");
    bool fits = false;
    if (caret > wholeEnd || firstDigit == std::string::npos || text[firstDigit] == '0')
        fits = false;
    else if (after > 0)
        fits = before > 0 && after % 3 == 0;
    else
        fits = m_markDigits < 0 ? before >= 1 && before <= 3 : before - m_markDigits == 3;
    if (!fits) {
        RefuseEntryMark(ch);
        return false;
    }
    ++m_marksTyped;
    if (!IsSureGroupMark(ch, OwnGroupChar(format), format.Decimals() > 0)) {
        m_foreignMark = true;
        m_mark = ch;
    }
    if (after == 0) {
        m_markDigits = before;
        m_mark = ch;
    }
    return true;
}

void CBaseNumEdit::OnChar(char ch)
{
    const CBaseFormat& format = Format();
    const int decimals = format.Decimals();
    const char sep = format.DecimalSeparator();
    // A decimal separator where there are no decimals would vanish, and the digits after it
    // would join the whole number ("1.6" as 16): it stays in the text as typed, the note says why
    // at once, and the entry is refused when it ends unless the user has taken it out meanwhile.
    if (ch == sep && decimals == 0) {
        std::string text = IsBlank() ? std::string() : Text();
        const int len = Len(text);
        NormSel();
        const int from = HasSelection() ? std::clamp(SelStart(), 0, len) : std::clamp(Caret(), 0, len);
        const int to = HasSelection() ? std::clamp(SelEnd(), from, len) : from;
        text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), 1, ch);
        TakeStrayText(text, from + 1);
        RefuseInput(KvRefusal::NoDecimals);
        return;
    }
    // Letters act in the key-down handler (the multipliers) or not at all: a multiplication the
    // field refused must not go on to show a zero in a blank field.
    const bool numberKey = (ch >= '0' && ch <= '9') || ch == '-' || ch == ',' || ch == sep
        || IsGroupingMark(ch, sep, format.ThousandSeparator());
    if (!numberKey && static_cast<unsigned char>(ch) >= 32)
        return;
    if (!CheckGroupingKey(ch))
        return;
    // A sign where no value may be negative is refused outright: on a zero it would stay as
    // "-0" and turn away every digit typed after it.
    if (ch == '-' && !format.AllowsNegative()) {
        RefuseInput(KvRefusal::NoSign);
        return;
    }
    // 1. The first character into a blank field first shows a zero value.
    if (m_allowBlank && m_blank) {
        if (m_passNextChar) {
            m_passNextChar = false;
            FeedBase(ch);
            // Blank only while it shows nothing: a number shown is a number sent.
            m_blank = Text().empty();
            return;
        }
        std::string zero = "0";
        if (decimals > 0)
            zero += sep + std::string(static_cast<size_t>(decimals), '0');
        SetWindowText(zero);
        MoveCaret(1);
        m_blank = false;
    }
    m_passNextChar = false;
    // 2. Past the last decimal there is nothing to type over.
    const bool hadSelection = HasSelection();
    if (!hadSelection && Caret() == Len(Text()) && decimals > 0) {
        if (ch >= '0' && ch <= '9')
            RefuseInput(KvRefusal::TooManyDecimals);
        return;
    }
    // 3.
    int anchor = 0;
    if (hadSelection) {
        NormSel();
        anchor = SelStart();
    }
    // 4. A typed digit replaces a lone leading zero instead of joining it.
    const std::string& text = Text();
    if (Overwrite()) {
        if (text.size() >= 2 && Caret() == 1 && text[0] == '0' && text[1] == sep) {
            MoveCaret(0);
            if (HasSelection())
                SetSelRaw(0, SelEnd());
        }
    } else if (!hadSelection && Caret() == 0 && format.DecimalPos(text) >= 0 && !text.empty()
        && text[0] == '0') {
        MoveCaret(1);
    }
    // 5.
    if (hadSelection && ch == '-') {
        SetValue(1, true);
        SetValue(0, true);
    }
    // 6.
    const std::string before = Text();
    const int caretBefore = Caret();
    const int pointBefore = format.DecimalPos(before);
    FeedBase(ch);
    // 7.
    if (hadSelection)
        MoveCaret(CompensatedCaret(format, anchor + 1, before, anchor, Text(), anchor + 1));
    // 8. A zero value is shown afresh, keeping a typed sign and decimal separator.
    const double value = Value();
    if (value > -kZeroBand && value < kZeroBand) {
        const bool negative = !Text().empty() && Text()[0] == '-';
        SetValue(1, true);
        SetValue(0, true);
        // A zero typed among the decimals keeps its place, so that "0.01" does not end as 1.00.
        const bool decimalZero = ch == '0' && decimals > 0 && !hadSelection && !negative && pointBefore >= 0
            && caretBefore > pointBefore;
        if (decimalZero) {
            MoveCaret(std::min(caretBefore + 1, Len(Text())));
        } else if (ch == '0') {
            if (negative)
                FeedBase('-');
            FeedBase('0');
            if (m_commaFlag) {
                FeedBase(',');
                FeedBase('0');
                m_commaFlag = false;
            }
        }
        if (ch == ',') {
            if (negative)
                FeedBase('-');
            FeedBase('0');
            FeedBase(',');
            m_commaFlag = true;
        } else {
            m_commaFlag = false;
        }
        if (ch == '-')
            FeedBase('-');
        if (ch == sep && decimals > 0)
            MoveCaret(negative ? 3 : 2);
    } else {
        m_commaFlag = false;
    }
}

bool CBaseNumEdit::PreTranslateKeyDown(KvKeyEvent& key)
{
    if (EditStrayDecimal(key))
        return true;
    ForgetMarksTypedOver(key);
    if (key.vk != kVkBack)
        return false;
    if (!HasSelection() && Caret() > 0) {
        // Backspace removes the character before the caret as a selection, so the
        // separator compensation sees one edit; a thousands separator is stepped over.
        int caret = std::min(Caret(), Len(Text()));
        if (caret > 1 && Format().IsThousandSeparator(Text()[static_cast<size_t>(caret - 1)]))
            --caret;
        if (caret > 0)
            SetSel(caret - 1, caret);
    } else if (ClearAllCondition()) {
        key.vk = kVkDelete;
        key.ch = 0;
    }
    return false;
}

void CBaseNumEdit::ForgetMarksTypedOver(const KvKeyEvent& key)
{
    // A number typed over the whole text (or into a blank field) replaces it, and with it what
    // typing learnt of the marks it held: "12,345" selected and typed over as "13.75" is 13.75.
    const bool numberKey
        = (key.ch >= '0' && key.ch <= '9') || key.ch == '-' || key.ch == Format().DecimalSeparator();
    if (numberKey && key.vk != kVkBack && !key.ctrl && !key.alt
        && (ClearAllCondition() || (m_allowBlank && m_blank)))
        ForgetTypedMarks();
}

void CBaseNumEdit::OnKeyDown(const KvKeyEvent& key)
{
    const CBaseFormat& format = Format();
    const char ch = fw::cp1250ToLower(key.ch);
    if (key.ch == 0 || key.vk == kVkBack) {
        // The caret moved or text went: typing starts afresh.
        m_markDigits = -1;
        m_marksTyped = 0;
        m_foreignMark = false;
        m_pointTyped = false;
    }
    if (key.ctrl || key.alt) {
        KvCurrencyEdit::OnKeyDown(key);
    } else if (key.vk == kVkBack) {
        if (m_allowBlank) {
            m_passNextChar = true;
            if (m_blank && !Text().empty())
                m_passNextChar = false;
        }
        NormSel();
        const int anchor = HasSelection() ? SelStart() : Caret();
        const std::string before = Text();
        KvCurrencyEdit::OnKeyDown(key);
        MoveCaret(CompensatedCaret(format, anchor, before, anchor, Text(), anchor));
    } else if (key.vk == kVkDelete) {
        NormSel();
        const int len = Len(Text());
        if (HasSelection() && SelStart() == 0 && SelEnd() == len - 1) {
            // Everything but the last character: "1" stands in for the removed part,
            // and Delete then removes that "1".
            SetWindowText(std::string("1") + Text().back());
            SetSelRaw(-1, -1);
            MoveCaret(0);
        }
        const int caret = Caret();
        if (caret >= 0 && caret < Len(Text())) {
            const char at = Text()[static_cast<size_t>(caret)];
            if (format.IsThousandSeparator(at) || format.DecimalPos(Text()) == caret)
                MoveCaret(caret + 1);
        }
        const bool hadSelection = HasSelection();
        const int anchor = hadSelection ? SelStart() : Caret();
        const std::string before = Text();
        KvCurrencyEdit::OnKeyDown(key);
        int newCaret = CompensatedCaret(format, anchor, before, anchor, Text(), anchor);
        const int d = format.DecimalPos(Text());
        if (!hadSelection && d >= 0 && newCaret > d)
            newCaret = std::min(newCaret + 1, Len(Text()));
        MoveCaret(newCaret);
    } else if (key.vk == kVkLeft) {
        KvCurrencyEdit::OnKeyDown(key);
    } else {
        const fw::LocaleInfo& intl = KvIntl();
        int places = 0;
        if (intl.hundred != 0 && ch == intl.hundred)
            places = 2;
        else if (intl.million != 0 && ch == intl.million)
            places = 6;
        else if ((intl.thousand != 0 && ch == intl.thousand) || ch == 'k')
            places = 3;
        if (places != 0)
            Multiply(places);
        else
            KvCurrencyEdit::OnKeyDown(key);
    }
    Notify(kNotifyChange);
}

void CBaseNumEdit::OnLButtonDown(int pos)
{
    m_markDigits = -1; // the caret moved: typing starts afresh
    KvCurrencyEdit::OnLButtonDown(pos);
}

void CBaseNumEdit::DoBackspace()
{
    if (!m_allowBlank) {
        const bool whole = ClearAllCondition();
        KvCurrencyEdit::DoBackspace();
        if (whole)
            SelectLeftZero();
        return;
    }
    if ((ClearAllCondition() && (m_blankFromAnywhere || Caret() == 0)) || (IsBlankable() && Caret() == 1))
        MakeBlank();
    else if (!Text().empty())
        KvCurrencyEdit::DoBackspace();
}

void CBaseNumEdit::DoDelete()
{
    if (m_allowBlank && ((ClearAllCondition() && !m_passNextChar) || (IsBlankable() && Caret() == 0))) {
        MakeBlank();
        return;
    }
    const bool whole = !m_allowBlank && ClearAllCondition();
    const int d = Format().DecimalPos(Text());
    const bool atOrBeforeSeparator = d >= 0 && Caret() <= d;
    KvCurrencyEdit::DoDelete();
    if (whole) {
        SelectLeftZero();
        return;
    }
    if (atOrBeforeSeparator && !HasSelection()) {
        const int nd = Format().DecimalPos(Text());
        if (nd >= 0 && Caret() > nd)
            MoveCaret(nd);
    }
}

void CBaseNumEdit::SelectLeftZero()
{
    // The whole number was erased from a field that cannot be blank: the zero it falls back to
    // stands selected, so that the digits typed next replace it instead of joining it ("150").
    SetSelAll();
}

void CBaseNumEdit::OnPaste(std::string_view clipboardText)
{
    BeforeKey();
    m_markDigits = -1;
    if (PasteNumber(clipboardText))
        m_blank = false;
}

bool CBaseNumEdit::FinishEntry()
{
    if (HoldsStrayDecimal()) {
        RefuseEntryMark(Format().DecimalSeparator(), false, true);
        return false;
    }
    const int open = m_markDigits;
    // "12.345" where ',' is the decimal separator (or "12,345" in a price where it is '.'):
    // twelve and a bit, or twelve thousand.
    const bool twoWays = m_foreignMark && m_marksTyped < 2 && !m_pointTyped;
    bool complete = true;
    if (open >= 0) {
        const int decimalPos = Format().DecimalPos(Text());
        const std::string_view whole = std::string_view(Text()).substr(
            0, decimalPos >= 0 ? static_cast<size_t>(decimalPos) : std::string_view::npos);
        complete = CountDigits(whole) - open == 3;
    }
    if (complete && !twoWays) {
        EndEntry();
        return true;
    }
    RefuseEntryMark(m_mark, complete && twoWays);
    return false;
}

void CBaseNumEdit::OnKillFocus()
{
    if (!FinishEntry())
        Notify(kNotifyChange); // the value before the entry is back
    EndEntry();
    if (Format().IsDirty()) {
        Notify(kNotifyChange);
        Format().ClearDirtyFlag();
    }
    KvCurrencyEdit::OnKillFocus();
}

void CBaseNumEdit::OnLButtonUp()
{
    if (HasCapture())
        ReleaseCapture();
    KvCurrencyEdit::OnLButtonUp();
}

void CBaseNumEdit::OnClicked()
{
    // The calculator starts from the field's value: an entry still open is taken or refused first.
    if (!FinishEntry()) {
        Notify(kNotifyChange);
        return;
    }
    Notify(kNotifyDropButton);
    ShowCalculator();
}

CIntEdit::CIntEdit()
{
    Format().SetDecimals(0);
    SetMin(0);
    SetMax(4294967295.0);
    KvCurrencyEdit::SetValue(0, true);
}

uint32_t CIntEdit::GetValue() const
{
    return TruncToUInt32(Value());
}

namespace {

// The shown digits of a whole number that a dialog let past the 32-bit range (a deal's quantity):
// cut to 32 bits it would be another number.
std::optional<std::string> DigitsPast32Bits(const CBaseNumEdit& edit)
{
    double value = 0;
    bool negative = false;
    std::string digits;
    if (!edit.Format().BaseParse(edit.Text(), value, negative, &digits)
        || (value <= 4294967295.0 && !negative) || (negative && value <= 2147483648.0))
        return std::nullopt;
    return (negative ? "-" : "") + digits;
}

} // namespace

std::string CIntEdit::GetUnFormatedString() const
{
    if (IsBlank())
        return {};
    return DigitsPast32Bits(*this).value_or(std::to_string(GetValue()));
}

CSignIntEdit::CSignIntEdit()
{
    Format().SetDecimals(0);
    SetMin(-2147483648.0);
    SetMax(2147483647.0);
    KvCurrencyEdit::SetValue(0, true);
}

int32_t CSignIntEdit::GetValue() const
{
    return TruncToInt32(Value());
}

std::string CSignIntEdit::GetUnFormatedString() const
{
    if (IsBlank())
        return {};
    return DigitsPast32Bits(*this).value_or(std::to_string(GetValue()));
}

void KvDblEditBase::SetDecMax(int decimals)
{
    Format().SetDecimals(decimals);
    // A blank field stays blank (it would otherwise show a zero it does not hold); the new
    // decimals show with its next number.
    if (!IsBlank())
        KvCurrencyEdit::SetValue(Value(), true);
}

std::string KvDblEditBase::PlainText() const
{
    if (IsBlank())
        return {};
    double value = 0;
    bool negative = false;
    std::string digits;
    // The shown digits are exact where the double is not (beyond 15 significant digits).
    return Format().BaseParse(Text(), value, negative, &digits) ? (negative ? "-" : "") + digits
                                                                : FixedText(Value(), Format().Decimals());
}

std::string KvDblEditBase::GetUnFormatedString() const
{
    std::string text = PlainText();
    const int decimals = Format().Decimals();
    const char sep = Format().DecimalSeparator();
    if (!text.empty() && sep != '.' && decimals > 0)
        text[text.size() - static_cast<size_t>(decimals) - 1] = sep;
    return text;
}

CDblEdit::CDblEdit()
{
    SetMin(0);
    m_blankFromAnywhere = true;
}
