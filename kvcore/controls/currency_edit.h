// The base numeric edit control: a value shown formatted with a sign, a decimal
// separator and thousands separators, a caret and a selection over that text, and
// keystrokes turned into edits of the value. Whole-number digits are inserted; the
// decimals have a fixed width, so typing or deleting there overwrites with digits or
// zeros. After every edit the text is read back through the format object, which
// may refuse it, and shown formatted again with the caret kept in the same place
// relative to the decimal separator. The numeric edits add their rules on top.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "kvcore/controls/calculator.h"
#include "kvcore/controls/num_format.h"
#include "kvcore/kvcore_api.h"

// Key codes of the keys the edits treat specially (the platform's virtual keys).
enum KvVirtualKey : int {
    kVkBack = 8,
    kVkEnd = 35,
    kVkHome = 36,
    kVkLeft = 37,
    kVkRight = 39,
    kVkInsert = 45,
    kVkDelete = 46,
};

// One key press: the key code and the character it types (0 for none).
struct KvKeyEvent {
    int vk = 0;
    char ch = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

// The key press that types a character: the key code of its key on the keyboard
// (digits and letters by their upper-case code, the punctuation keys by theirs).
KVCORE_API KvKeyEvent KvCharKey(char ch);

// The parent's notifications: a changed text, the drop button before the calculator opens, a
// text refused for a misplaced grouping mark (RefusedMark() names it), and a key or a pasted
// text refused for another reason (Refusal() names it).
enum KvEditNotify : int {
    kNotifyDropButton = 0,
    kNotifyChange = 0x0300,
    kNotifyRefused = 0x0301,
    kNotifyRefusedInput = 0x0302,
};

// Why a key or a pasted text left the field as it was.
enum class KvRefusal : int {
    None,
    NoDecimals, // a decimal separator or decimals where the field has none
    TooManyDecimals, // more decimals than the field has
    NoSign, // a minus sign where no value may be negative
    TooManyDigits, // more digits than the field takes
    OutOfRange, // beyond the field's bounds
    NotANumber, // a pasted text that is no number
    Rounded, // the calculator's result had more decimals than the field: it was rounded
    CalculatorError, // the calculator shows an error (a division by zero): nothing was taken
};

// The short note that tells the user why, in the interface language.
KVCORE_API std::string RefusalText(KvRefusal refusal);

class KVCORE_API KvCurrencyEdit {
public:
    KvCurrencyEdit();
    KvCurrencyEdit(const KvCurrencyEdit&) = delete;
    KvCurrencyEdit& operator=(const KvCurrencyEdit&) = delete;
    virtual ~KvCurrencyEdit();

    // The key's whole road: pre-translation (which may eat or change it), the key-down
    // handler, then the character handler when the key types one.
    void PressKey(KvKeyEvent key);
    // Each character as a key press of its own.
    void TypeText(std::string_view text);

    virtual void SetValue(double value, bool redraw);
    double Value() const;
    const std::string& Text() const { return m_text; }
    // The value set by code as it stands (the double the field holds may be inexact beyond
    // 15 significant digits): plain digits with the control's decimals and a point
    // ("1234.50"). Nothing changes when the value is outside the bounds.
    void SetDigits(std::string_view digits, bool negative);
    // Shows the text as it is, without reading it.
    void SetWindowText(std::string_view text);

    int Caret() const { return m_caret; }
    void MoveCaret(int pos, bool flag = false);
    int SelStart() const { return m_selStart; }
    int SelEnd() const { return m_selEnd; }
    // The caret follows the end of the selection; end -1 means the end of the text.
    void SetSel(int start, int end);
    void SetSelRaw(int start, int end);
    bool HasSelection() const { return m_selStart != -1 && m_selEnd != m_selStart; }
    bool Overwrite() const { return m_overwrite; }
    void SetOverwrite(bool on) { m_overwrite = on; }
    bool HasCapture() const { return m_capture; }
    // Backspace or Delete would empty the whole field: there is text and all of it is selected.
    bool ClearAllCondition() const;

    // The grouping mark of the last text refused (see number_text.h), 0 before any.
    char RefusedMark() const { return m_refusedMark; }
    // Whether that text was refused for reading two ways ("12.345" under a decimal comma) rather
    // than for a mark out of place.
    bool RefusedTwoWays() const { return m_refusedTwoWays; }
    // Whether that mark was the decimal separator typed into a field without decimals.
    bool RefusedDecimal() const { return m_refusedDecimal; }
    // The reason of the last input refused with kNotifyRefusedInput.
    KvRefusal Refusal() const { return m_refusal; }
    // The selected characters as shown (what Copy and Cut give), empty without a selection.
    std::string SelectedText() const;

    CBaseFormat& Format() { return m_format; }
    const CBaseFormat& Format() const { return m_format; }

    // The parent's notification sink (the dialog), called with a KvEditNotify code.
    void SetNotify(std::function<void(int code)> notify) { m_notify = std::move(notify); }

    // Input handlers; the numeric edits override them and call these as "the base control".
    // True when pre-translation ate the key.
    virtual bool PreTranslateKeyDown(KvKeyEvent& key);
    virtual void OnKeyDown(const KvKeyEvent& key);
    virtual void OnChar(char ch);
    virtual void OnPaste(std::string_view clipboardText);
    virtual void OnKillFocus();
    virtual void OnLButtonDown(int pos);
    // The mouse moved to the caret position pos: while the button is held, the selection runs
    // from where it went down to pos.
    virtual void OnMouseMove(int pos);
    virtual void OnLButtonUp();
    // The drop button.
    virtual void OnClicked();
    virtual bool ShowCalculator();
    // Runs before a key's whole road (PressKey), before anything changed.
    virtual void BeforeKey() { }
    virtual void DoBackspace();
    virtual void DoDelete();

    // The open calculator, if any. Closing it with accept sets its result as the value, exactly
    // as the field shows it, and the parent hears of the change: a result with more decimals than
    // the field has is rounded and told (KvRefusal::Rounded), one the field cannot hold (below
    // zero, beyond its bounds or digits) is refused and told, and the field keeps its value.
    KvCalculator* Calculator() { return m_calculator ? &*m_calculator : nullptr; }
    void CloseCalculator(bool accept);

protected:
    void Notify(int code) const;
    // Tells the parent that a text or key with this grouping mark was refused.
    void RefuseMark(char mark, bool twoWays = false, bool decimal = false);
    // Tells the parent that a key or a pasted text was refused, and why.
    void RefuseInput(KvRefusal refusal);
    // A pasted text read as a number in the field's own form (sign, grouped whole digits, the
    // field's decimal separator): it replaces the whole value when everything is selected or
    // the field is empty, else it takes the selection's place (or the caret's) and the result
    // must read as a number. The field shows the result digit for digit, or stays as it was and
    // tells why. True when the value was taken.
    bool PasteNumber(std::string_view clipboardText);
    void ReleaseCapture() { m_capture = false; }
    // Reads the edited text (caret at caret) through the format and shows the result.
    void Commit(const std::string& text, int caret);
    // Removes the selection from text: whole-number characters go, decimals become '0',
    // the decimal separator stays. Returns the selection start.
    int EraseSelection(std::string& text) const;
    // Backspace and Delete over a selection; false when there is none.
    bool CommitErasedSelection();

private:
    int MapCaret(const std::string& before, int caret, const std::string& after) const;

    CBaseFormat m_format;
    std::string m_text;
    double m_absValue = 0;
    bool m_negative = false;
    int m_caret = 0;
    int m_selStart = -1;
    int m_selEnd = -1;
    bool m_overwrite = false;
    bool m_capture = false;
    int m_dragAnchor = 0;
    char m_refusedMark = 0;
    bool m_refusedTwoWays = false;
    bool m_refusedDecimal = false;
    KvRefusal m_refusal = KvRefusal::None;
    std::optional<KvCalculator> m_calculator;
    std::function<void(int)> m_notify;
};
