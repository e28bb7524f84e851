#pragma once
// An edit that a dialog template marks for digits.
#include <QLineEdit>
#include <string>

#include "fw/ui/fw_ui_api.h"

namespace fw {

// Typing and pasting take digits only, at most `limit` of them (0: any number); a text set by
// code is shown as it is. An entry the field refuses (a letter, a signed number, more digits than
// fit) is refused whole and shown where the user looks, with a beep and a tip at the field, never
// dropped or cut unseen. A '.' or ',' stays in the text as typed, since the digits after it would
// otherwise join the number ("1.5" as 15): the entry that still holds one when it ends (Tab, Enter,
// a command) is refused with a box and the field shows its text from before the entry again; one
// the user has mended by then is taken.
class FW_UI_API DigitsEdit : public QLineEdit {
    Q_OBJECT
public:
    DigitsEdit(const QString& text, int limit, QWidget* parent = nullptr);
    int limit() const { return limit_; }

    // The end of the entry before the dialog acts on the field: false when refused (the box said
    // why and the field is back at its text from before).
    Q_INVOKABLE bool finishEntry();
    // The dialog closes by Cancel or Escape: a refused entry takes its text back without a word.
    Q_INVOKABLE void dropEntry();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool holdsMark() const;
    void leaveEntry();

    int limit_;
    QString entryText_;
    bool entryOpen_ = false;
};

FW_UI_API bool isDigitsOnly(const QLineEdit& edit);
// The tip shown when the field refuses an entry, in the user's language.
FW_UI_API std::string digitsOnlyRefusal(const QLineEdit& edit);

} // namespace fw
