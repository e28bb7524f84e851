#include "fw/ui/entry_leave.h"

#include <QApplication>
#include <QPointer>
#include <memory>

#include "fw/ui/dialog.h"
#include "fw/ui/focus_reason.h"

namespace fw {

namespace {

const QWidget* cancelOf(const QWidget* field)
{
    const auto* dialog = qobject_cast<const Dialog*>(field->window());
    return dialog != nullptr ? dialog->item(kIdCancel) : nullptr;
}

} // namespace

EntryLeave entryLeaving(const QWidget* field, const QFocusEvent& event)
{
    if (Dialog::closing(field))
        return EntryLeave::Drop;
    if (focusFollowsActivation(event.reason()))
        return EntryLeave::Keep;
    // A press on Cancel may yet be released off it; Tab onto Cancel ends the entry as anywhere.
    const QWidget* next = QApplication::focusWidget();
    if (event.reason() == Qt::MouseFocusReason && next != nullptr && next == cancelOf(field))
        return EntryLeave::AwaitCancel;
    return EntryLeave::End;
}

void awaitCancel(QWidget* field, std::function<void()> end, std::function<void()> drop)
{
    // The dialog of the window holds the waiting entry (a sheet holds its pages'), so that Enter,
    // an access key or a function key has it judged before anything acts.
    QPointer<Dialog> dialog = qobject_cast<Dialog*>(field->window());
    auto connection = std::make_shared<QMetaObject::Connection>();
    const auto stopWaiting = [field, dialog, connection] {
        QObject::disconnect(*connection);
        if (!dialog.isNull())
            dialog->releaseEntry(field);
    };
    *connection = QObject::connect(qApp, &QApplication::focusChanged, field,
        [field, stopWaiting, end, drop = std::move(drop)](QWidget*, QWidget* now) {
            if (Dialog::closing(field)) {
                stopWaiting();
                drop();
                return;
            }
            // A box or another window has the activation for a while, or the focus is back on Cancel.
            if (now == nullptr || now->window() != field->window() || now == cancelOf(field))
                return;
            stopWaiting();
            if (now != field)
                end();
        });
    if (!dialog.isNull())
        dialog->holdEntry(field, [stopWaiting, end = std::move(end)] {
            stopWaiting();
            end();
        });
}

void onEntryLeaving(
    QWidget* field, const QFocusEvent& event, const std::function<void()>& end, const std::function<void()>& drop)
{
    switch (entryLeaving(field, event)) {
    case EntryLeave::Keep:
        break;
    case EntryLeave::Drop:
        drop();
        break;
    case EntryLeave::End:
        end();
        break;
    case EntryLeave::AwaitCancel:
        awaitCancel(field, end, drop);
        break;
    }
}

} // namespace fw
