// A decimal separator typed into a field without decimals. Dropped at the key, the digits after it
// would join the whole number ("1.5" as 15); so it stays in the text as typed, the keys that
// follow edit that text as a plain edit would, and the entry is judged by the text that stands
// when it ends: with the separator still in it, it is refused; once the user has taken the
// separator out, the text is a number again and is read as such.
#include <algorithm>

#include "kvcore/controls/num_edit.h"

namespace {

int Len(const std::string& s)
{
    return static_cast<int>(s.size());
}

} // namespace

bool CBaseNumEdit::HoldsStrayDecimal() const
{
    return Format().Decimals() == 0 && !m_blank
        && Text().find(Format().DecimalSeparator()) != std::string::npos;
}

bool CBaseNumEdit::EditStrayDecimal(const KvKeyEvent& key)
{
    if (!HoldsStrayDecimal() || key.ctrl || key.alt)
        return false;
    const char sep = Format().DecimalSeparator();
    const bool erase = key.vk == kVkBack || key.vk == kVkDelete;
    const bool digit = key.ch >= '0' && key.ch <= '9';
    // The caret keys move over the text as it stands, and a letter goes on to the key-down handler,
    // where a multiplier ends the entry (and refuses it).
    if (!erase && key.ch == 0)
        return false;
    if (!erase && !digit && key.ch != sep) {
        if ((key.ch >= 'a' && key.ch <= 'z') || (key.ch >= 'A' && key.ch <= 'Z'))
            return false;
        RefuseInput(KvRefusal::NotANumber); // a sign or a mark has no place in this text
        return true;
    }
    std::string text = Text();
    const int len = Len(text);
    NormSel();
    int from = HasSelection() ? std::clamp(SelStart(), 0, len) : std::clamp(Caret(), 0, len);
    int to = HasSelection() ? std::clamp(SelEnd(), from, len) : from;
    if (erase && from == to) {
        if (key.vk == kVkBack)
            from = std::max(0, from - 1);
        else
            to = std::min(len, to + 1);
    }
    if (erase)
        text.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    else
        text.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), 1, key.ch);
    TakeStrayText(text, erase ? from : from + 1);
    Notify(kNotifyChange);
    return true;
}

void CBaseNumEdit::TakeStrayText(const std::string& text, int caret)
{
    BeforeKey(); // the value from before the entry is kept before the text changes
    const char sep = Format().DecimalSeparator();
    if (text.find(sep) != std::string::npos) {
        SetWindowText(text);
        SetSelRaw(-1, -1);
        MoveCaret(std::clamp(caret, 0, Len(text)));
        m_blank = false;
        return;
    }
    // The separator is gone: the text is a number again, or nothing.
    if (text.empty()) {
        if (m_allowBlank) {
            MakeBlank();
        } else {
            SetValue(0, true);
            SetSelAll();
        }
        return;
    }
    const std::string before = Text();
    Commit(text, caret);
    if (Text() == before)
        RefuseInput(KvRefusal::TooManyDigits); // not a number this field takes: the key did nothing
}
