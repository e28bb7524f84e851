// The numeric edits of the workstation's dialogs: bounds and digit limits that roll
// an edit back to the last accepted value, an optional blank state for optional
// fields, a caret that keeps its place while thousands separators come and go,
// multiplier letters (hundred, thousand, million) and the plain text that dialogs
// exchange. The window side forwards keys here and paints Text().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kvcore/controls/currency_edit.h"
#include "kvcore/kvcore_api.h"

class KVCORE_API CBaseNumEdit : public KvCurrencyEdit {
public:
    CBaseNumEdit();

    // Attaches the control to a dialog item showing itemText: the field may be blank
    // when allowBlank; it starts not blank.
    bool Initialize(std::string_view itemText, bool allowBlank);
    bool IsAttached() const { return m_attached; }
    const std::string& InitialText() const { return m_initialText; }

    void SetMin(double minimum) { Format().SetMin(minimum); }
    void SetMax(double maximum) { Format().SetMax(maximum); }
    void LimitText(int limit) { Format().LimitText(limit); }
    void SetMaxDigits(int digits) { Format().SetMaxDigits(digits); }
    void SetThousandSeparator(char sep) { Format().SetThousandSeparator(sep); }

    void SetValue(double value, bool redraw = true) override;
    // A text set by code: blank clears the field, a clean number within the field's decimals,
    // bounds and digits shows as the field formats it, anything else shows as it stands (so
    // that nothing is changed unseen; a strict reader refuses it later). Code writes the user's
    // own number form, so the user's group separator groups here even in a field with decimals.
    void ShowText(std::string_view text);
    // Value 0; a field that may be blank shows nothing.
    void Clear();
    void SetAllowBlank(bool allow);
    bool AllowBlank() const { return m_allowBlank; }
    bool IsBlank() const { return m_blank; }

    void SetSelAll() { SetSel(0, -1); }
    // Orders the selection bounds; -1 stands for the text's start or end.
    void NormSel();

    // The value as dialogs exchange it as text; empty while the field is blank.
    virtual std::string GetUnFormatedString() const = 0;
    // The value in the one form that reads the same under every number form: an optional leading
    // '-', the shown digits exactly, '.' as the point and no groups; empty while the field is
    // blank. A number kept for later (a quote remembered for the session) is kept in this form, as
    // the user's number form may change before it is shown again.
    virtual std::string PlainText() const { return GetUnFormatedString(); }
    // A text of PlainText's form shown in the user's number form of the moment, as ShowText
    // shows it.
    void ShowPlainText(std::string_view plain);

    // The end of typing (Enter, or the focus leaving): a grouping mark typed last whose group
    // never got its three digits ("12.50" under a decimal comma shows 1250) is reported, so
    // the figure is not taken unseen. False then; the shown value stays for the user to mend.
    // A refused entry leaves the field as it was before: the value the field held before the
    // first key of the entry (or the paste) comes back, and the entry ends. The decimal separator
    // typed into a field without decimals refuses the entry here too: "1.5" read as 15 would be
    // a number other than the one typed. The text then standing is judged, not the keys that
    // made it: a separator the user has since taken out refuses nothing.
    bool FinishEntry();
    // The field's decimal separator stands in the text of a field without decimals: typed by the
    // user and shown as typed until the entry ends, which refuses it (see FinishEntry).
    bool HoldsStrayDecimal() const;
    // The entry ends unchecked and the value from before it comes back, without a word: the
    // dialog is closing without taking anything.
    void DropEntry();

    bool PreTranslateKeyDown(KvKeyEvent& key) override;
    void OnKeyDown(const KvKeyEvent& key) override;
    void OnChar(char ch) override;
    void OnPaste(std::string_view clipboardText) override;
    void OnKillFocus() override;
    void BeforeKey() override;
    void OnLButtonDown(int pos) override;
    void OnLButtonUp() override;
    void OnClicked() override;
    void DoBackspace() override;
    void DoDelete() override;

protected:
    // The caret (with an empty selection) just before the decimal separator, or at the end.
    void PlaceCaretAtSeparator();
    // The field shows at most a leading digit followed by zeros and the separator.
    bool IsBlankable() const;
    void MakeBlank();
    void SelectLeftZero();
    // Before a key's pre-translation changes the text (see ForgetTypedMarks).
    void ForgetMarksTypedOver(const KvKeyEvent& key);
    // The character goes to the base control as typed, not through the rules above.
    void FeedBase(char ch) { KvCurrencyEdit::OnChar(ch); }
    // A multiplier letter: the shown digits times ten to the places, or a refusal when the
    // result breaks the field's digit limit or bounds.
    void Multiply(int places);

    bool m_blankFromAnywhere = false;

private:
    // A typed grouping mark is taken (as the no-op it is: the field groups by itself) only where
    // it can stand: after the first one to three digits, then after every three more, or on a
    // group boundary inside the whole part. Elsewhere, and for a decimal separator that ends an
    // unfinished group, the key is refused and reported. True when the key may go on.
    bool CheckGroupingKey(char ch);
    // The value before the entry, kept at its first key; RestoreEntry shows it again.
    void BeginEntry();
    void RestoreEntry();
    void RefuseEntryMark(char mark, bool twoWays = false, bool decimal = false);
    void EndEntry();
    // What typing learnt of the grouping marks typed, forgotten once the text that held them is
    // replaced or mended.
    void ForgetTypedMarks();
    // A key into a text that holds a stray decimal separator: digits and separators go in and out
    // as in a plain edit, so that the user sees what is typed and may mend it. True when the key
    // was taken here.
    bool EditStrayDecimal(const KvKeyEvent& key);
    // The edited text shown as it stands while it holds the separator, else read as the number
    // it has become again.
    void TakeStrayText(const std::string& text, int caret);

    std::string m_initialText;
    // Whole digits in front of the last mark taken while typing, -1 when none is open.
    int m_markDigits = -1;
    char m_mark = 0;
    // Marks typed in this entry, and whether one of them is not the user's own group separator
    // and a decimal separator followed: "12.345" alone can be read two ways.
    int m_marksTyped = 0;
    bool m_foreignMark = false;
    bool m_pointTyped = false;
    bool m_entryOpen = false;
    bool m_entryBlank = false;
    bool m_entryNegative = false;
    std::string m_entryDigits;
    bool m_passNextChar = false;
    bool m_blank = false;
    bool m_allowBlank = false;
    bool m_attached = false;
    // A comma typed into a zero value waits for the next '0' (each control its own).
    bool m_commaFlag = false;
};

// Unsigned whole numbers, 0 to 4294967295.
class KVCORE_API CIntEdit : public CBaseNumEdit {
public:
    CIntEdit();
    uint32_t GetValue() const;
    std::string GetUnFormatedString() const override;
};

// Signed whole numbers, -2147483648 to 2147483647.
class KVCORE_API CSignIntEdit : public CBaseNumEdit {
public:
    CSignIntEdit();
    int32_t GetValue() const;
    std::string GetUnFormatedString() const override;
};

// What the two decimal edits share: a set count of decimals and the plain text.
class KVCORE_API KvDblEditBase : public CBaseNumEdit {
public:
    double GetValue() const { return Value(); }
    int GetDecMax() const { return Format().Decimals(); }
    void SetDecMax(int decimals);
    void SetMinVal(double minimum) { SetMin(minimum); }
    void SetMaxVal(double maximum) { SetMax(maximum); }
    bool IsEmpty() const { return false; }
    std::string GetUnFormatedString() const override;
    std::string PlainText() const override;
};

// Signed decimal numbers.
class KVCORE_API CSignDblEdit : public KvDblEditBase { };

// Non-negative decimal numbers; Backspace may blank the field wherever the caret
// stands, and typing over selected decimals keeps the separator in place.
class KVCORE_API CDblEdit : public KvDblEditBase {
public:
    CDblEdit();
    bool IsZeroValue() const { return Value() < 0.000000001; }
    bool PreTranslateKeyDown(KvKeyEvent& key) override;
};

// Plain digits as BaseParse gives them ("137674380.83") with the point moved right by places,
// the count of decimals kept ("137674380830000.00"): a multiplication by ten to the places that
// is exact whatever the number of digits.
KVCORE_API std::string ShiftDecimalPoint(std::string_view digits, int places);

// The 32-bit forms of a value, cut toward zero and held inside the type's range.
KVCORE_API uint32_t TruncToUInt32(double value);
KVCORE_API int32_t TruncToInt32(double value);
