// The window of a plain numeric field: a line edit whose typed characters go through the
// field's rules (KvPlainEdit); other keys (arrows, Delete, copy and paste) are the line
// edit's own, after which the field checks its sign. Refused keys beep.
#pragma once

#include <QLineEdit>

class QLabel;

#include "kvcore/dialogs/plain_num_edit.h"
#include "kvcore/kvcore_api.h"

class KVCORE_API KvPlainNumEditWidget : public QLineEdit {
    Q_OBJECT
public:
    // The field is normally the dialog's member and outlives the window's use of it.
    explicit KvPlainNumEditWidget(KvPlainEdit& field, QWidget* parent = nullptr);
    ~KvPlainNumEditWidget() override;

    KvPlainEdit& Field() { return m_field; }
    // The field's text and selection shown again (after code changed the field).
    void ShowField();

    // The clipboard's text pasted through the field's rules (KvPlainEdit::Paste): taken as the
    // number it is, or refused with the reason shown under the field and the field unchanged.
    void PasteClipboard();
    // A text pasted by any road (keys, the context menu, the middle button's X selection).
    void PasteText(const QString& pasted);
    // The reason of the last refused paste while it shows; empty when none shows.
    QString refusalNote() const;
    // Ends the user's entry before the dialog acts on the field (KvPlainEdit::FinishEntry): a
    // refused one is told in a box, the field is back at its text from before, and false.
    Q_INVOKABLE bool finishEntry();
    // The dialog is cancelled: a refused entry takes its text back without a word.
    Q_INVOKABLE void dropEntry();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void TakeText();
    // The entry ended as the user moves on in the dialog (see fw/ui/entry_leave.h).
    void leaveEntry();
    QLabel* m_note = nullptr;

    KvPlainEdit& m_field;
};
