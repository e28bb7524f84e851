// Keys as a user presses them into a field: each character as the key press that types it, and
// Ctrl+A first where the keys type over what the field holds.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace kv32test {

inline void TypeKeys(QWidget* field, const char* keys)
{
    for (const char* p = keys; *p != '\0'; ++p) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QLatin1Char(*p)));
        QApplication::sendEvent(field, &press);
    }
}

inline void TypeOver(QWidget* field, const char* keys)
{
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(field, &selectAll);
    TypeKeys(field, keys);
}

} // namespace kv32test
