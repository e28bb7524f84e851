// The private order book window's document and commands without a window:
// the locally kept orders that pass the window's filter, their columns, and
// what the commands do to the book: release the selected orders to the
// trading engine, file them under another work area, delete them, clear the
// book, and take in the orders of an imported file.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kv32/logic/lists/list_actions.h"
#include "kv32/logic/lists/table_index_doc.h"
#include "kv32/logic/tables/local_order_table.h"

class CPrivateOrderDoc : public CTableIndexDoc {
public:
    static constexpr std::uint32_t kTableId = CLocalOrderTable::kTableId;
    static constexpr int kFirstColumn = 60528;
    static constexpr int kColumns = 15;

    CPrivateOrderDoc();
    int GetMaxColumns() override { return kColumns; }
    int GetFirstColumnID() override { return kFirstColumn; }
    std::span<const KvListColumn> Columns() const override;
    // One window of the kind.
    int CheckTable(void*) override { return 1; }

    int HostCount() const override;
    const std::uint8_t* HostRecord(int i) const override;
    bool HostChangedInPlace() const override;
    std::vector<std::uint32_t>& HostColors() override;
    std::vector<std::uint16_t>& HostColorNames() override;

    CLocalOrderRec* GetRowOrder(int row) const;
    // The row of a record, found by its place in the book before the book closed up, while a
    // Closing lives.
    int RowOfIdentity(std::int64_t identity) const override;

    // The book closes up behind orders taken out of it: while it lives, a record is found by the
    // place it had before (so a selection kept over the change stays on its orders); made before
    // that selection is taken.
    class Closing {
    public:
        explicit Closing(CPrivateOrderDoc& doc)
            : m_doc(doc)
        {
        }
        ~Closing() { m_doc.m_movedTo.clear(); }
        Closing(const Closing&) = delete;
        Closing& operator=(const Closing&) = delete;
        // The new place of each old one; -1 for an order taken out.
        void Moved(std::vector<int> movedTo) { m_doc.m_movedTo = std::move(movedTo); }

    private:
        CPrivateOrderDoc& m_doc;
    };
    // The host indices of the rows, sorted, each once, rows outside left out.
    std::vector<int> HostIndicesOf(const std::vector<unsigned>& rows) const;

protected:
    // An order that just arrived is shown whatever the filter says, so the
    // user sees what was filed; the filter applies again at the next full filtering.
    bool MatchHinted(int) override { return true; }

private:
    std::vector<int> m_movedTo; // while the book closes up: new place by old place
};

// The criteria a new private order book window starts with.
std::unique_ptr<CListCriteria> KvMakePrivateOrdersCriteria();

// The identifier of the i-th released order in the replies window.
std::string PrivateOrderReplyIdentifier(int i);

// Sends each selected order (132, or 140 for a market maker's order), after
// the confirmation, and marks it "Accepted" or "Rejected" by the host's
// answer; several orders collect their answers in the replies window. A
// field that does not fit sends nothing. The window is filtered again.
// Returns the orders sent.
int ReleasePrivateOrders(CPrivateOrderDoc& doc, const std::vector<unsigned>& rows, CListWindowPort& port);

// Files the orders at these places of the local order table under the work
// area; false, changing nothing, when the identifier is empty or too long.
// The window's selection stays on its orders, or goes where they leave it.
bool MovePrivateOrders(
    CPrivateOrderDoc& doc, const std::vector<unsigned>& indices, std::string_view workArea);

// Removes exactly the selected orders (the others keep their order) at once,
// as the user asked: nothing has sent them yet. The selection goes with them,
// never onto an order that moved up into their places. The orders removed.
int DeletePrivateOrders(CPrivateOrderDoc& doc, const std::vector<unsigned>& rows);

// Empties the book at once.
void ClearPrivateOrders(CPrivateOrderDoc& doc);

// Appends imported orders in the state "New"; the number appended.
int AppendImportedOrders(CPrivateOrderDoc& doc, std::vector<CLocalOrderRec>& orders);
