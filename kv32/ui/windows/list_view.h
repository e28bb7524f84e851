// The view every list window over a table-index document shares: its
// commands are enabled by the rows at hand and, where the window says so, by
// the current record's state; a command on the selected rows sends one
// transaction per row through the multi-row road; Options > Filter opens the
// window's filter dialog; Go To selects the row of a typed number. A window's
// own view adds only its commands.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kv32/logic/lists/list_actions.h"
#include "kv32/logic/lists/table_index_doc.h"
#include "kvcore/gridview/table_view.h"

class CListView : public CTView, public CListWindowPort {
    Q_OBJECT
public:
    explicit CListView(QWidget* parent = nullptr);
    ~CListView() override;

    CTableIndexDoc* GetListDoc() const;
    // The window's document, whichever kind of list document it is.
    CTDoc* GetTableDoc() const;
    KvRowState RowState() const;
    // The selected document rows.
    std::vector<unsigned> SelectedRows() const;

    // Options > Filter: the filter dialog of the window's table, when one exists.
    virtual void OnFilter();
    virtual bool HasFilterDialog() const;
    // Go To: asks for a text and selects the row it finds.
    void OnGoTo();

    using StateTest = std::function<bool(const std::uint8_t* current)>;
    // Opens the window of the table id when the program has one; null otherwise.
    static CTDoc* OpenListWindow(std::uint32_t tableId);
    // A window without a context menu of its own shows the grid's.
    void DoPopUpMenu(QPoint point, unsigned menuId) override;

    // What the commands ask of the application.
    void OpenTable(std::uint32_t tableId) override;
    void UpdateAllViews(std::uint32_t tableId) override;

protected:
    // Binds a command: enabled by the rule and, when given, by the state test
    // of the current row's record (null when there is none).
    void MapCommand(unsigned id, KvCommandRule rule, StateTest state, std::function<void()> run);
    // Declares that the command asks the user before it acts (with "Confirm Operations" on).
    void MarkAsking(unsigned id);
    // Binds a command that opens a dialog installed by other parts of the
    // program: disabled while none is installed.
    void MapDialogCommand(unsigned id, KvCommandRule rule, StateTest state, std::function<int()> argument);
    // Binds the enabling of a command that the application or the main frame
    // carries out: enabled by the rule and the state test while someone
    // handles it.
    void MapForwardedCommand(unsigned id, KvCommandRule rule, StateTest state);
    // Greys the sorting commands of a window whose rows keep their order.
    void DisableSorting();
    // What the window's document tells of its rows' records; null for a window without.
    const CListRowSource* RowSource() const;
    // The selection taken as records now, when the command starts, before any question or dialog.
    KvChosenRecords ChosenRecords() const;
    // After the question or dialog: the host indices of the records chosen that the table still
    // holds (those that left are told).
    std::vector<unsigned> FindChosen(const KvChosenRecords& chosen) const;
    // Sends a transaction for each selected record (build and sent get host indices): the
    // selection is taken before the question.
    int SendForSelection(const KvRowAction& action);
    int SendForRecords(const KvChosenRecords& chosen, const KvRowAction& action);
    // The records an export writes: the selected ones, in selection order, or all rows' in row order.
    KvChosenRecords ExportRecords(bool all) const;
    // Asks for an order list file and writes the export rows' records to it with `write`,
    // which answers 0 or the id of its error text; nothing happens without a row or a name.
    using OrderListWriter = std::function<std::uint32_t(
        const std::string& path, const std::vector<const std::uint8_t*>& records)>;
    void ExportToOrderList(bool all, const OrderListWriter& write);
    // The file named in the main frame's file dialog; empty when none was.
    static std::string AskFileName(bool open, unsigned titleId, unsigned filterId, const std::string& defaultExt);
    // The host index of the record with the typed number, or -1.
    virtual int FindHostIndexOfNumber(std::uint32_t) const { return -1; }
    // The row Go To selects for the typed text, or -1 (by default the row of
    // the record whose number was typed).
    virtual int FindRowOfText(const std::string& text) const;
    // Brings the row Go To found before the user (by default: selects it).
    virtual void ShowFoundRow(int row);
    // The record of the current row; null without one.
    const std::uint8_t* CurrentRecord() const;
};
