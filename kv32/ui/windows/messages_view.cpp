/*
 * Gives the Messages list view its three current-row commands and installs its filter dialog.
 * MessageCommandAllowed, run on the current row's raw record, decides whether each command is
 * enabled. Each handler turns the current row into a host index in the message table, then opens a
 * receive or send dialog or deletes the message. The filter dialog is registered under the
 * messages table id and opens only for letter criteria.
 */
#include "kv32/ui/windows/messages_view.h"

#include "fw/core/msgbox.h"
#include "kv32/ui/dialogs/messages/msg_dlgs.h"
#include "kv32/ui/filters/filter_dlgs.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/lists/messages_list.h"
#include "kv32/logic/res/msg_news_window_strings.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/message_box.h"

namespace {

const ExchMessageRec* AsMessage(const std::uint8_t* record)
{
    // Reinterprets the list's raw record bytes as a message record, with no check of their type.
    return reinterpret_cast<const ExchMessageRec*>(record);
}

} // namespace

CMsgsView::CMsgsView(QWidget* parent)
    : CListView(parent)
{
    // Builds, for each command id, the enable test that the list calls with the current row's
    // record. The id is captured by value, so each command keeps its own.
    const auto allows = [](unsigned id) {
        return [id](const std::uint8_t* current) { return MessageCommandAllowed(id, AsMessage(current)); };
    };
    MapCommand(ID_MESSAGE_VIEW, KvCommandRule::NeedCurrentRow, allows(ID_MESSAGE_VIEW), [this] { OnViewMessage(); });
    MapCommand(ID_MESSAGE_EDIT, KvCommandRule::NeedCurrentRow, allows(ID_MESSAGE_EDIT), [this] { OnEditMessage(); });
    MapCommand(
        ID_MESSAGE_DELETE, KvCommandRule::NeedCurrentRow, allows(ID_MESSAGE_DELETE), [this] { OnDeleteMessage(); });
}

CMsgsView::~CMsgsView() = default;

int CMsgsView::CurrentHostIndex() const
{
    const CTableIndexDoc* doc = GetListDoc();
    // Maps the document's current row to its index in the host table. Without a document the
    // result is -1, the value every handler tests for.
    return doc == nullptr ? -1 : doc->HostIndexOfRow(doc->GetCurrentIndex());
}

void CMsgsView::OnViewMessage()
{
    const int index = CurrentHostIndex();
    if (index < 0)
        return;
    // The receive dialog is given the host index, not the list row, so sorting or filtering the
    // list does not change which message it shows.
    CMsgRecvDlg dlg(this);
    dlg.SetMessage(index);
    dlg.doModal();
}

void CMsgsView::OnEditMessage()
{
    const int index = CurrentHostIndex();
    // A negative index, or a record no longer in the table, makes the command do nothing.
    const ExchMessageRec* message = index < 0 ? nullptr : ExchMessageTable().GetRec(index);
    if (message == nullptr)
        return;
    // The status may have changed since the menu was shown.
    if (!MessageIsWaiting(*message)) {
        // The user is warned instead of getting the editor when the message has stopped waiting
        // since the menu was shown.
        KvMessageBox(KvMsgNewsWindowString(IDS_MESSAGE_NOT_WAITING), fw::MB_ICONEXCLAMATION);
        return;
    }
    CMsgSendDlg dlg(this);
    // The send dialog opens in edit mode on the waiting message's host index.
    dlg.SetEditMode(index);
    dlg.doModal();
}

void CMsgsView::OnDeleteMessage()
{
    const int index = CurrentHostIndex();
    const ExchMessageRec* message = index < 0 ? nullptr : ExchMessageTable().GetRec(index);
    // The message is deleted from the record as the table holds it now; a missing record is
    // ignored.
    if (message != nullptr)
        KvDeleteMessage(*message);
}

void KvInstallMessagesFilterDialog()
{
    // The callback returns the dialog's result. Criteria of any other type return IDCANCEL without
    // opening a dialog.
    KvSetFilterDialog(CMsgsDoc::kTableId, [](CListCriteria& criteria) {
        auto* own = dynamic_cast<CMsgLetterCriteria*>(&criteria);
        if (own == nullptr)
            return static_cast<int>(fw::IDCANCEL);
        CFilterMsgDlg dlg(own->Get());
        return dlg.doModal();
    });
}
