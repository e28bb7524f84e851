// The program's own message box answered as a user answers it: a button's access key, Escape
// for Cancel, Enter for a default button without a key, the window's close.
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QKeySequence>
#include <QTest>
#include <string>

#include "fw/core/msgbox.h"
#include "fw/test/keys.h"
#include "kvcore/dialogs/message_box_dlg.h"
#include "kvcore/res/app_ids.h"

namespace kv32test {

inline std::string BoxText(const CMessageBoxDlg& box)
{
    return box.itemText(IDC_MESSAGE_TEXT);
}

// Whether the box asks: it offers more than one answer.
inline bool IsQuestion(const CMessageBoxDlg& box)
{
    int shown = 0;
    for (const uint32_t id : { fw::IDOK, fw::IDCANCEL, fw::IDYES, fw::IDNO })
        if (const QWidget* button = box.item(id); button != nullptr && !button->isHidden())
            ++shown;
    return shown > 1;
}

inline bool Offers(const CMessageBoxDlg& box, int answer)
{
    const QWidget* button = box.item(static_cast<uint32_t>(answer));
    return button != nullptr && !button->isHidden() && button->isEnabled();
}

// Presses the key that gives `answer`: Escape for Cancel, the button's access key, else Enter on
// the default button, else a click as the last resort of a user without a key.
inline void PressAnswer(CMessageBoxDlg& box, int answer)
{
    auto* button = qobject_cast<QAbstractButton*>(box.item(static_cast<uint32_t>(answer)));
    if (button == nullptr)
        return;
    // The keys go to the active window: the box takes the activation as it comes up, and a key
    // pressed before it has is the previous window's.
    // A host's pop-up may hold the activation a moment longer: the box's own keys still reach it
    // (Escape, the space bar on its button).
    if (!fw::test::showActive(box)) {
        if (answer == fw::IDCANCEL)
            QTest::keyClick(&box, Qt::Key_Escape);
        else
            QTest::keyClick(button, Qt::Key_Space);
        return;
    }
    if (answer == fw::IDCANCEL) {
        fw::test::pressKey(Qt::Key_Escape);
        return;
    }
    const QKeySequence key = QKeySequence::mnemonic(button->text());
    if (!key.isEmpty()) {
        fw::test::pressKey(key[0]);
        return;
    }
    if (box.defaultItem() == static_cast<uint32_t>(answer)) {
        fw::test::pressKey(Qt::Key_Return);
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

// Answers the box with the answer that changes nothing, as a user who does not want it would.
inline void AnswerSafely(CMessageBoxDlg& box)
{
    PressAnswer(box, box.SafeAnswer());
}

// A modal window ended the way a user who wants none of it ends it: Cancel, or a box's answer
// that changes nothing, by its key.
inline void Dismiss(QDialog& dialog)
{
    if (auto* box = qobject_cast<CMessageBoxDlg*>(&dialog))
        AnswerSafely(*box);
    else if (auto* own = qobject_cast<fw::Dialog*>(&dialog))
        own->endDialog(fw::IDCANCEL);
    else
        dialog.done(QDialog::Rejected);
}

} // namespace kv32test
