// The window of a numeric edit: it forwards keys, clicks and focus changes to the
// engine, paints the engine's text with its caret and selection, tells the dialog of
// changes, and offers the drop button with its calculator.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "kvcore/controls/num_edit.h"
#include "kvcore/kvcore_api.h"

class QLabel;
class QToolButton;

namespace fw {
class DataExchange;
}

class KVCORE_API KvNumEditWidget : public QWidget {
    Q_OBJECT
    // The shown text, as a dialog reads and sets an item's text.
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    // The engine serves every use of the widget; it is normally the dialog's member, which
    // dies just before the dialog's windows, so the widget's destructor never touches it.
    explicit KvNumEditWidget(CBaseNumEdit& engine, QWidget* parent = nullptr);
    ~KvNumEditWidget() override;

    CBaseNumEdit& engine() { return m_engine; }
    QString text() const;
    // Set by code (see CBaseNumEdit::ShowText); the dialog tells its own change.
    void setText(const QString& text);
    QSize sizeHint() const override;
    // The caret position nearest to x in widget coordinates.
    int caretAt(int x) const;
    // The note telling why the last key or paste was refused, shown just below the field for a
    // few seconds or until a click or the focus leaving; empty when none shows.
    QString refusalNote() const;

    // The end of the entry, as Tab would end it; the dialog calls it before it carries out a
    // command. False when the entry was refused: the box said why and the field shows its value
    // from before the entry.
    Q_INVOKABLE bool finishEntry();
    // The dialog closes by Cancel or Escape: the entry is dropped without a word, and the field
    // shows its value from before it.
    Q_INVOKABLE void dropEntry();

public slots:
    // The dialog selects the whole number when the focus arrives other than by a click.
    void selectAll();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void dropButtonClicked();
    // Ctrl+X and Shift+Del: the selection goes to the clipboard and out of the field.
    void cutSelection();
    // A paste by any road: through the field's rules, the dialog told of a change.
    void pasteText(const QString& text);
    void showRefusal(const QString& note);
    void hideRefusal();
    void NotifyIfChanged(const std::string& before);
    // The entry ended as the user moves on in the dialog (see fw/ui/entry_leave.h).
    void leaveEntry();
    int textLeft() const;

    CBaseNumEdit& m_engine;
    QToolButton* m_dropButton = nullptr;
    QLabel* m_note = nullptr;
    QTimer m_noteTimer;
    bool m_keyUnderWay = false;
    bool m_changeHeld = false;
};

// Dialog data exchange with numeric edits. DDX_Control puts the edit's window in place
// of the dialog item (once) and attaches the engine; a failed attach fails the exchange.
// DDX_Value needs the item attached by DDX_Control earlier in the same exchange.
KVCORE_API void DDX_Control(fw::DataExchange& dx, uint32_t id, CBaseNumEdit& edit, bool allowBlank);
KVCORE_API void DDX_Value(fw::DataExchange& dx, uint32_t id, int32_t& value);
KVCORE_API void DDX_Value(fw::DataExchange& dx, uint32_t id, uint32_t& value);
KVCORE_API void DDX_Value(fw::DataExchange& dx, uint32_t id, double& value);
KVCORE_API void DDX_Value(fw::DataExchange& dx, uint32_t id, std::string& value);
