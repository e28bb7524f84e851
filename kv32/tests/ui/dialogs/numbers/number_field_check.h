// One numeric field of an opened dialog put through every way a user enters a number, in the
// number form of the language in force: each entry either leaves the field showing the number
// it stores (the one the dialog's data exchange hands to its record) digit for digit, and that
// is the number the user gave, or is refused where the user sees it (a box, the note under the
// field, the beep of a refused key) with the field as it was.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "fw/core/msgbox.h"
#include "fw/ui/dialog.h"

namespace numbertest {

// The message boxes shown while it lives: each comes up as the program's own box, modal and
// active over the dialog, and the test's box answerer presses its key: OK, or Yes to a question.
class ShownBoxes {
public:
    ShownBoxes()
        : saved_(fw::messageBoxHook())
    {
        fw::setMessageBoxHook([this](const std::string& text, uint32_t type) {
            texts_.push_back(text);
            const uint32_t buttons = type & fw::MB_TYPEMASK;
            return buttons == fw::MB_YESNO || buttons == fw::MB_YESNOCANCEL ? fw::IDYES : fw::IDOK;
        });
    }
    ~ShownBoxes() { fw::setMessageBoxHook(saved_); }
    ShownBoxes(const ShownBoxes&) = delete;
    ShownBoxes& operator=(const ShownBoxes&) = delete;
    size_t count() const { return texts_.size(); }
    std::string last() const { return texts_.empty() ? std::string() : texts_.back(); }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    fw::MessageBoxHook saved_;
    std::vector<std::string> texts_;
};

// The numeric fields of a dialog: the program's number windows among its children.
std::vector<QWidget*> NumberFields(fw::Dialog& dialog);

// Where the field shows another number than it stores; empty when they agree. `what` names the
// moment ("as opened").
std::vector<std::string> ShownAgainstStored(QWidget* field, const std::string& what);

// Every entry into the field (which is open to typing); the faults found, one line each.
std::vector<std::string> CheckEntries(QWidget* field, bool hungarian);

// The focus's arrival by Tab, Shift+Tab and the field's access key (also while it has the focus):
// each selects the whole number, so that the number typed replaces it.
std::vector<std::string> CheckArrivals(fw::Dialog& dialog, QWidget* field, bool hungarian);

// A number typed that cannot be taken as typed, ended by every road the dialog has (Enter, a click
// on OK, each button's access key, the step keys, a multiplier letter, the calculator): each is
// refused with the box, the field back at its value, the focus on it and `sent` (the records sent
// so far) unchanged.
std::vector<std::string> CheckEntryEnds(
    fw::Dialog& dialog, QWidget* field, bool hungarian, const std::function<size_t()>& sent);

// A number the field cannot take as typed, in the user's form: a decimal where the field has none,
// the other language's decimal mark in a plain field, a price that reads two ways.
std::string RefusedText(QWidget* field, bool hungarian);

// A text the field cannot take as typed, mended before the entry ends by Backspace, by select-all
// and by a double-click and typed afresh, then Tab: taken as shown, without a box.
std::vector<std::string> CheckMends(QWidget* field, bool hungarian, const std::function<size_t()>& sent);

// Gestures that end no entry: a press on Cancel released off it (the number typed stands and is
// taken when the entry ends), another window taking the activation (no box until Enter ends it).
std::vector<std::string> CheckGesturesThatEndNothing(
    fw::Dialog& dialog, QWidget* field, bool hungarian, const std::function<size_t()>& sent);

// In an empty field that takes the multiplier letters: a refused text, then the thousand letter:
// one box, the field still empty, nothing sent.
std::vector<std::string> CheckLetterAfterRefusal(
    QWidget* field, bool hungarian, const std::function<size_t()>& sent);

// The last thing done with an opened dialog: a number typed into the field, a press on Cancel
// released off it, then a click on OK: each record sent carries the number the field shows.
std::vector<std::string> CheckOkAfterCancelPress(
    fw::Dialog& dialog, QWidget* field, const std::function<std::vector<std::string>()>& records);

} // namespace numbertest
