// The roads by which a user fills a list window that opens empty: a window of a record the host
// answers requests about (a security's book, a firm's positions) is opened from that record chosen
// in the window that lists it, through its context menu; a window of criteria is given them in
// its criteria dialog. The record chosen is the one the host's day holds most of the window's rows
// for. Which command of the context menu opens the window is found from what the program does:
// each command the menu offers for the chosen record that opens no dialog is run until the
// window comes.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fw/core/menu.h"
#include "fw/ui/childframe.h"
#include "fw/ui/dialog.h"
#include "fw/ui/gridview.h"
#include "fw/ui/mainframe.h"
#include "kv32/app/kv_app.h"
#include "kv32/logic/lists/firms_list.h"
#include "kv32/logic/lists/request_doc.h"
#include "kv32/logic/lists/securities_list.h"
#include "kvcore/res/app_ids.h"
#include "list_window_walk.h"
#include "support/grid_gestures.h"
#include "typed_logon.h"

namespace kv32test {

// A record of a list window that the user chooses to open the windows of: whether a row's record
// is it.
struct ChosenRecord {
    std::uint32_t window;
    std::function<bool(const std::uint8_t* record)> is;
    // Puts the record among the window's rows, where the window lists only what the user put in
    // it (the securities window); may be empty.
    std::function<void(CTDoc& doc)> list;
};

// The commands the record's context menu offers enabled, in its order, that open no dialog (an
// item that opens one ends in "...").
inline void CollectPlainCommands(const fw::Menu& menu, std::vector<std::uint32_t>& ids)
{
    for (const fw::Menu& item : menu.items()) {
        if (item.isPopup())
            CollectPlainCommands(item, ids);
        else if (!item.isSeparator() && item.enabled() && item.id() != 0
            && item.text().find("...") == std::string::npos)
            ids.push_back(item.id());
    }
}

// The grid's row showing the record; 0 for none.
inline int RowOfRecord(fw::GridView& grid, CTDoc& doc, const std::function<bool(const std::uint8_t*)>& is)
{
    for (int r = 1; r <= grid.rowCount(); ++r)
        if (is(doc.GetRowData(doc.MapRowView2Doc(r))))
            return r;
    return 0;
}

// The user clicks the record's row, scrolled into view, and right-clicks it: the program's popup
// for it is handed to `choose`, which names the command to run (0: none).
inline bool ChooseFromRecordsMenu(
    fw::GridView& grid, CTDoc& doc, const ChosenRecord& record, const std::function<std::uint32_t(const fw::Menu&)>& choose)
{
    const int row = RowOfRecord(grid, doc, record.is);
    if (row == 0)
        return false;
    // The click on the window brings it to the front, above the windows its commands opened.
    if (fw::ChildFrame* frame = grid.parentFrame()) {
        if (QMdiArea* area = frame->mdiArea())
            area->setActiveSubWindow(frame);
        frame->raise();
    }
    grid.scrollTable()->verticalScrollBar()->setValue(row - 1);
    QCoreApplication::processEvents();
    if (!ClickCell(grid, row, 1))
        return false;
    QCoreApplication::processEvents();
    fw::MainFrame::setPopupHook(choose);
    RightClickCell(grid, row, 1);
    fw::MainFrame::setPopupHook({});
    return true;
}

// Waits, a few seconds at most, for the window to show rows.
inline bool ShowsRows(const fw::GridView& grid)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (grid.rowCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return grid.rowCount() > 0;
}

// The window of `kind` opened from the record chosen in its window, with rows; null when no
// command of the record's menu opens it with rows. Other windows opened on the way stay open.
inline fw::View* OpenFromChosenRecord(CKvApp& app, std::uint32_t kind, const ChosenRecord& record)
{
    app.CloseAllDocuments();
    fw::View* source = ListWindowView(app, record.window);
    auto* grid = dynamic_cast<fw::GridView*>(source);
    CTDoc* doc = source == nullptr ? nullptr : dynamic_cast<CTDoc*>(source->document());
    if (grid == nullptr || doc == nullptr)
        return nullptr;
    SeedSecuritiesWindow(source, 20);
    ShowsRows(*grid);
    if (RowOfRecord(*grid, *doc, record.is) == 0 && record.list)
        record.list(*doc);
    QCoreApplication::processEvents();
    std::vector<std::uint32_t> commands;
    if (!ChooseFromRecordsMenu(*grid, *doc, record, [&](const fw::Menu& shown) {
            CollectPlainCommands(shown, commands);
            return 0u;
        }))
        return nullptr;
    for (const std::uint32_t command : commands) {
        {
            // A command that asks first (a suspension) is answered No.
            ModalWatch asks([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
            ChooseFromRecordsMenu(*grid, *doc, record, [command](const fw::Menu&) { return command; });
            QCoreApplication::processEvents();
        }
        CTDoc* opened = app.GetFirstDoc(kind);
        if (opened == nullptr)
            continue;
        auto* view = dynamic_cast<fw::View*>(opened->firstView());
        auto* shown = dynamic_cast<fw::GridView*>(view);
        return shown != nullptr && ShowsRows(*shown) ? view : nullptr;
    }
    return nullptr;
}

} // namespace kv32test
