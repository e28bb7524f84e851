// The main window's view of the modal loops that run while the session ends: which of them
// run, how they are closed, and how the end waits for them to return.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <vector>

#include "fw/ui/app.h"
#include "fw/ui/dialog.h"
#include "fw/ui/printpreview.h"
#include "kvcore/dialogs/message_box_dlg.h"
#include "kvcore/frame/main_frame_core.h"

namespace {

bool IsBox(const QWidget& window)
{
    return qobject_cast<const QMessageBox*>(&window) != nullptr
        || qobject_cast<const CMessageBoxDlg*>(&window) != nullptr;
}

bool IsPreview(const QWidget& window)
{
    return qobject_cast<const fw::PrintPreview*>(&window) != nullptr
        || qobject_cast<const QPrintPreviewDialog*>(&window) != nullptr;
}

// The modal dialogs on the screen that `wanted` picks.
template <class Wanted> std::vector<QPointer<QDialog>> ShownModalDialogs(Wanted wanted)
{
    std::vector<QPointer<QDialog>> dialogs;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog != nullptr && dialog->isVisible() && dialog->isModal() && wanted(*dialog))
            dialogs.emplace_back(dialog);
    }
    return dialogs;
}

// As Cancel would: a program dialog answers IDCANCEL to the code that opened it, and a box its
// answer that changes nothing (a question is answered No, never with an IDCANCEL that a caller
// might read as "not No").
void Cancel(QDialog& dialog)
{
    if (auto* box = qobject_cast<CMessageBoxDlg*>(&dialog))
        box->EndUnanswered();
    else if (auto* own = qobject_cast<fw::Dialog*>(&dialog))
        own->endDialog(fw::IDCANCEL);
    else
        dialog.done(QDialog::Rejected);
}

} // namespace

void CMainFrameCore::ClosePrintPreview()
{
    for (const QPointer<QDialog>& preview : ShownModalDialogs([](const QDialog& d) { return IsPreview(d); }))
        if (preview)
            Cancel(*preview);
}

bool CMainFrameCore::ModalLoopsRunning() const
{
    const fw::App* app = fw::App::instance();
    return app != nullptr && (app->inModalState() || app->inNestedWait());
}

void CMainFrameCore::CloseModalDialogs(bool boxesToo)
{
    const auto all = [](const QDialog&) { return true; };
    if (!boxesToo && !ShownModalDialogs([](const QDialog& d) { return IsBox(d); }).empty())
        return;
    // A popup menu runs a loop of its own, on a list window as often as not.
    for (int i = 0; i < 16 && QApplication::activePopupWidget() != nullptr; ++i)
        QApplication::activePopupWidget()->close();
    for (const QPointer<QDialog>& dialog : ShownModalDialogs(all))
        if (dialog)
            Cancel(*dialog);
}

void CMainFrameCore::WhenModalLoopsReturn(std::function<void()> fn)
{
    if (fw::App* app = fw::App::instance())
        app->whenModalLoopsReturn(this, std::move(fn));
    else
        fn();
}
