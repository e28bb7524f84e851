/*
 * Gives the order and deal forms one KvActiveRow that looks up the main frame's active list view
 * again on every call, so its answers follow whichever window is in front. Without an active list
 * view the answers are kListNone, -1, an empty key or a default book row. The record, security
 * key, board and book row answers also need the document to be a CListRowSource.
 */
#include "kv32/ui/windows/list_active_row.h"

#include "fw/ui/app.h"
#include "fw/ui/mainframe.h"
#include "kv32/logic/lists/list_row_source.h"
#include "kv32/ui/windows/list_view.h"

namespace {

class CFrontListRow : public KvActiveRow {
public:
    std::uint32_t TableId() const override
    {
        const CTDoc* doc = Document();
        return doc == nullptr ? kListNone : doc->GetTableID();
    }
    // The current document row is mapped to its host record index through the row source.
    int RecordIndex() const override
    {
        const CTDoc* doc = Document();
        const auto* rows = dynamic_cast<const CListRowSource*>(doc);
        return rows == nullptr ? -1 : rows->HostIndexOfRow(doc->GetCurrentIndex());
    }
    int CurrentColumn() const override
    {
        const CTDoc* doc = Document();
        return doc == nullptr ? -1 : doc->GetCurrentColumn();
    }
    std::string BookSecurityKey() const override
    {
        const auto* rows = dynamic_cast<const CListRowSource*>(Document());
        return rows == nullptr ? std::string() : rows->BookSecurityKey();
    }
    int BoardIndex() const override
    {
        const auto* rows = dynamic_cast<const CListRowSource*>(Document());
        return rows == nullptr ? -1 : rows->BoardIndex();
    }
    KvBookRow BookRow() const override
    {
        const CTDoc* doc = Document();
        const auto* rows = dynamic_cast<const CListRowSource*>(doc);
        return rows == nullptr ? KvBookRow {} : rows->BookRowAt(doc->GetCurrentIndex());
    }

private:
    // A missing application or main frame, or an active view that is not a list view, gives null.
    static const CTDoc* Document()
    {
        fw::App* app = fw::App::instance();
        fw::MainFrame* frame = app != nullptr ? app->mainFrame() : nullptr;
        auto* view = frame != nullptr ? dynamic_cast<CListView*>(frame->activeView()) : nullptr;
        return view != nullptr ? view->GetTableDoc() : nullptr;
    }
};

} // namespace

KvActiveRow& KvFrontListRow()
{
    // A function-local static: built on first use and shared by every caller.
    static CFrontListRow row;
    return row;
}
