#pragma once
// The combo box of a dialog's template. Typed into, it holds what was typed and nothing more:
// Enter neither adds the text to the list nor takes it as a choice (Qt's editable combo does both,
// and reports a choice even for a text that only matches an item). Enter goes on to the dialog,
// where it is the default button's; the list, the arrow keys and the popup are what choose.
#include <QComboBox>

namespace fw {

class EntryCombo : public QComboBox {
    Q_OBJECT
public:
    explicit EntryCombo(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace fw
