/*
 * The document template for list windows. It creates documents through the framework and records
 * the last CTDoc made, with a weak life token, so later lookups never return a closed document. It
 * applies request collection, updates, control resets and info storing to each open document, in
 * the template's document order.
 */
#include "kvcore/frame/table_template.h"

#include "fw/ui/view.h"
#include "kvcore/doc/doc_vorl.h"
#include "kvcore/gridview/child_frame.h"
#include "kvcore/gridview/gx_view.h"

namespace {

// The last document created, with a token that expires when it goes.
struct LastCreated {
    // This pointer is valid only while the token below has not expired.
    CTDoc* doc = nullptr;
    std::weak_ptr<void> alive;
};

LastCreated& Last()
{
    // One record, shared by every table template.
    static LastCreated last;
    return last;
}

fw::DocTemplate::FrameFactory TableFrame(fw::DocTemplate::FrameFactory given)
{
    // A null factory is replaced by one that wraps the view in a CTChildFrame.
    if (given)
        return given;
    return [](std::unique_ptr<fw::View> view) -> std::unique_ptr<fw::ChildFrame> {
        return std::make_unique<CTChildFrame>(std::move(view));
    };
}

} // namespace

CTDocTemplate::CTDocTemplate(
    uint32_t nIDResource, DocumentFactory makeDocument, ViewFactory makeView, FrameFactory makeFrame)
    : fw::DocTemplate(nIDResource, std::move(makeDocument), std::move(makeView), TableFrame(std::move(makeFrame)))
    , m_nTableId(nIDResource)
{
}

CTDocTemplate::~CTDocTemplate() = default;

std::unique_ptr<fw::Document> CTDocTemplate::createNewDocument()
{
    std::unique_ptr<fw::Document> doc = fw::DocTemplate::createNewDocument();
    auto* table = dynamic_cast<CTDoc*>(doc.get());
    // A document that is not a CTDoc clears the record, with a null pointer and an empty token, so
    // GetLastCreatedDocument then returns null.
    Last() = { table, table != nullptr ? table->lifeToken() : std::weak_ptr<void>() };
    return doc;
}

CTDoc* CTDocTemplate::GetLastCreatedDocument()
{
    // Once the token has expired, null is returned even though doc still holds the old address.
    return Last().alive.expired() ? nullptr : Last().doc;
}

int CTDocTemplate::CollectAllDocumentsReqs()
{
    // By index: a request may end in a message box, during which documents can close.
    for (size_t i = 0; i < documents().size(); ++i) {
        // Only CTDocVorl documents whose UpdateReq returns true go on to OnPostUpdateReq.
        if (auto* doc = dynamic_cast<CTDocVorl*>(documents()[i].get()); doc != nullptr && doc->UpdateReq())
            doc->OnPostUpdateReq();
    }
    // The result depends only on whether documents remain after the loop, not on any requests.
    return documents().empty() ? 0 : 1;
}

void CTDocTemplate::UpdateAllDocuments(intptr_t hint, fw::Hint* object)
{
    // By index: an update may close a document.
    for (size_t i = 0; i < documents().size(); ++i) {
        if (auto* doc = dynamic_cast<CTDoc*>(documents()[i].get()))
            doc->UpdateDocument(hint, object);
    }
}

void CTDocTemplate::UpdateAllViews(fw::View* sender, intptr_t hint, fw::Hint* object)
{
    updateAllViews(sender, hint, object);
}

void CTDocTemplate::ResetAllDocumentsControls(std::string& state)
{
    for (const auto& doc : documents()) {
        const auto* table = dynamic_cast<const CTDoc*>(doc.get());
        // Each document writes CRLF-ended lines. A document that is not a CTDoc reports 0 rows.
        state += "Document \"" + doc->title() + "\"\r\n";
        state += "   Table = " + std::to_string(m_nTableId) + "\r\n";
        state += "   Rows = " + std::to_string(table != nullptr ? table->GetRowCount() : 0) + "\r\n";
        for (fw::DocumentView* view : doc->views()) {
            if (auto* grid = dynamic_cast<kvcore::CTGXView*>(view)) {
                state += "   Grid rows = " + std::to_string(grid->rowCount()) + "\r\n";
                // Only the first CTGXView of a document is reset; any further grid views are
                // skipped.
                grid->ResetControl();
                break;
            }
        }
    }
}

void CTDocTemplate::StoreAllDocumentsInfo()
{
    for (const auto& doc : documents()) {
        if (auto* table = dynamic_cast<CTDoc*>(doc.get()))
            table->StoreDocumentInfo();
    }
}

CTDoc* CTDocTemplate::GetFirstDoc() const
{
    // Null when the template has no documents or the front one is not a CTDoc.
    return documents().empty() ? nullptr : dynamic_cast<CTDoc*>(documents().front().get());
}

CTDoc* CTDocTemplate::GetLastDoc() const
{
    return documents().empty() ? nullptr : dynamic_cast<CTDoc*>(documents().back().get());
}
