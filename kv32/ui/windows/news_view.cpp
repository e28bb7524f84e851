/*
 * Sets up the News list view and installs the news filter dialog. Four commands act on the current
 * head: text, file, edit and delete, each enabled by NewsCommandAllowed. Every handler turns the
 * current row into a host index in the news table, and edit and delete act only on heads that are
 * still waiting. Delete captures the current head before asking, finds it again after the answer,
 * checks it again, and sends one removal transaction without asking a second time.
 */
#include "kv32/ui/windows/news_view.h"

#include "fw/core/msgbox.h"
#include "kv32/ui/dialogs/messages/news_dlgs.h"
#include "kv32/ui/filters/filter_dlgs.h"
#include "kv32/logic/lists/list_dialogs.h"
#include "kv32/logic/lists/news_list.h"
#include "kv32/logic/res/msg_news_window_strings.h"
#include "kv32/ui/dialogs/messages/news_opener.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/prompts.h"

namespace {

const NewsRec* AsHead(const std::uint8_t* record)
{
    return reinterpret_cast<const NewsRec*>(record);
}

} // namespace

CNewsView::CNewsView(QWidget* parent)
    : CListView(parent)
{
    const auto allows = [](unsigned id) {
        return [id](const std::uint8_t* current) { return NewsCommandAllowed(id, AsHead(current)); };
    };
    // Each enable test gets the current row's raw record, read as a news head.
    MapCommand(ID_NEWS_TEXT, KvCommandRule::NeedCurrentRow, allows(ID_NEWS_TEXT), [this] { OnNewsText(); });
    MapCommand(ID_NEWS_FILE, KvCommandRule::NeedCurrentRow, allows(ID_NEWS_FILE), [this] { OnNewsFile(); });
    MapCommand(ID_NEWS_EDIT, KvCommandRule::NeedCurrentRow, allows(ID_NEWS_EDIT), [this] { OnEditNews(); });
    MapCommand(ID_NEWS_DELETE, KvCommandRule::NeedCurrentRow, allows(ID_NEWS_DELETE), [this] { OnDeleteNews(); });
    // Only delete is marked as asking; its handler also puts the question itself through
    // AreYouShure.
    MarkAsking(ID_NEWS_DELETE);
}

CNewsView::~CNewsView() = default;

int CNewsView::CurrentHostIndex() const
{
    const CTableIndexDoc* doc = GetListDoc();
    // Gives -1 when there is no document, and the handlers stop on any negative value.
    return doc == nullptr ? -1 : doc->HostIndexOfRow(doc->GetCurrentIndex());
}

void CNewsView::OnNewsText()
{
    const int index = CurrentHostIndex();
    if (index < 0)
        return;
    // The text dialog is built from the host index, so it reads the head from the table and not
    // from the list row.
    CNewsItemDlg dlg(index, this);
    dlg.doModal();
}

void CNewsView::OnNewsFile()
{
    const int index = CurrentHostIndex();
    if (index < 0)
        return;
    // Hands the head's stored file name to the attachment opener; the index has already been
    // checked as non-negative.
    KvOpenNewsAttachment(NewsTable().GetRec(index)->szFileName);
}

void CNewsView::OnEditNews()
{
    const int index = CurrentHostIndex();
    // A head that is no longer waiting makes edit do nothing, without any message.
    if (index < 0 || !NewsIsWaiting(*NewsTable().GetRec(index)))
        return;
    CNewsDlg dlg(this);
    // The dialog's mode value is passed as it stands, together with the head's host index.
    dlg.SetMode(3, index);
    dlg.doModal();
}

void CNewsView::OnDeleteNews()
{
    const CTableIndexDoc* doc = GetListDoc();
    const int index = CurrentHostIndex();
    // All three checks are made before the question, so a head that is not waiting is never asked
    // about.
    if (doc == nullptr || index < 0 || !NewsIsWaiting(*NewsTable().GetRec(index)))
        return;
    // The head is the one current now: heads arriving while the question is up change nothing.
    const KvChosenRecords chosen(*doc, { static_cast<unsigned>(doc->GetCurrentIndex()) });
    if (AreYouShure(0u) != fw::IDYES)
        return;
    // The head may have been published or removed while the question was up: it is found again
    // and must still be waiting (a head no longer in the table is told as such).
    const std::vector<unsigned> held = FindChosen(chosen);
    // An empty result ends the command without sending anything.
    if (held.empty())
        return;
    // Only the first found index is checked, since only one head was held.
    if (!NewsIsWaiting(*NewsTable().GetRec(static_cast<int>(held.front())))) {
        KvMessageBox(KvMsgNewsWindowString(IDS_NEWS_NOT_WAITING), fw::MB_ICONEXCLAMATION);
        return;
    }
    KvRowAction action;
    // There is no second confirmation, because the user has already answered the question above.
    action.confirm = false;
    // Builds the removal from the record at the host index it is given, as the table holds it when
    // the transaction is built.
    action.build = [](unsigned i) { return KvNewsRemoveTransaction(*NewsTable().GetRec(static_cast<int>(i))); };
    // The held records are sent, not the current selection, so moving the selection during the
    // question cannot redirect the removal.
    SendForRecords(chosen, action);
}

void KvInstallNewsFilterDialog()
{
    // Registered under the news table id; criteria of any other type get IDCANCEL and no dialog.
    KvSetFilterDialog(CNewsDoc::kTableId, [](CListCriteria& criteria) {
        auto* own = dynamic_cast<CNewsCriteria*>(&criteria);
        if (own == nullptr)
            return static_cast<int>(fw::IDCANCEL);
        CFilterNewsDlg dlg(own->Get());
        return dlg.doModal();
    });
}
