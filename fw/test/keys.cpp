/*
 * Test helpers that act as a user's keyboard does: a window shown and made active, single keys and
 * typed characters sent to the focused widget, the focus walked by Tab with each stop's id
 * recorded, and the tooltip read or taken off at once.
 */
#include "fw/test/keys.h"

#include <QApplication>
#include <QTest>
#include <QToolTip>
#include <QWidget>

namespace fw::test {

bool showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    // The offscreen platform activates at once; a bounded wait covers one that takes a round.
    for (int i = 0; i < 50 && !window.isActiveWindow(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return window.isActiveWindow();
}

void pressKey(QKeyCombination key)
{
    QWidget* target = QApplication::focusWidget();
    // With nothing focused the key goes to the active window; with neither, nothing is sent.
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        return;
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
}

void typeKeys(const char* text)
{
    for (const char* p = text; *p; ++p) {
        QWidget* target = QApplication::focusWidget();
        // Typing stops at the first character that finds no focused widget; earlier ones stay
        // typed.
        if (!target)
            return;
        QTest::keyClick(target, *p);
    }
}

std::vector<uint32_t> tabWalk(Dialog& dialog, bool forward, size_t count)
{
    std::vector<uint32_t> visited;
    for (size_t i = 0; i < count; ++i) {
        // Backward is sent as Shift with Key_Backtab, the key Qt itself gives for Shift+Tab.
        pressKey(
            forward ? QKeyCombination(Qt::Key_Tab) : QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab));
        // Read after each press, so one entry per Tab.
        visited.push_back(dialog.focusId());
    }
    return visited;
}

void hideTipNow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel"))
            w->hide();
}

QString tipShown()
{
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace fw::test
