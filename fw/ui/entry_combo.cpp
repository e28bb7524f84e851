#include "fw/ui/entry_combo.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace fw {

EntryCombo::EntryCombo(QWidget* parent)
    : QComboBox(parent)
{
    setInsertPolicy(QComboBox::NoInsert);
}

void EntryCombo::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The box forwards its keys to its line edit, whose Enter the box would take as the user's
    // choice of the typed text. Left to the dialog, Enter changes nothing in the box.
    if (enter && isEditable() && !view()->isVisible()) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace fw
