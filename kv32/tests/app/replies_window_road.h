// The road by which a user fills the replies window: a command run on many selected rows at
// once, whose transactions each get a line there. A supervisor, with Confirm operations on in
// the main menu, clicks the first firm and, scrolled down, the last one with Shift, and suspends
// them; the program's question comes up on the screen and is answered Yes by its key.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QScrollBar>
#include <QTableView>
#include <cstdint>
#include <string>

#include "dialog_window_roads.h"
#include "fw/core/command.h"
#include "fw/core/msgbox.h"
#include "fw/test/box_keys.h"
#include "fw/ui/app.h"
#include "fw/ui/dialog.h"
#include "fw/ui/gridview.h"
#include "kv32/app/kv_app.h"
#include "kv32/app/main_frame.h"
#include "kv32/logic/host/app_commands.h"
#include "kv32/logic/lists/firms_list.h"
#include "kv32/logic/res/party_window_strings.h"
#include "list_window_roads.h"
#include "list_window_walk.h"
#include "support/grid_gestures.h"

namespace kv32test {

// The replies window of `kind` once it shows the replies to `rows` firms suspended at once;
// null when the firms window does not offer it.
inline fw::View* OpenReplies(CKvApp& app, CMainFrame& frame, std::uint32_t kind, int rows)
{
    app.CloseAllDocuments();
    fw::View* view = ListWindowView(app, CFirmsDoc::kTableId);
    auto* grid = dynamic_cast<fw::GridView*>(view);
    if (grid == nullptr || !ShowsRows(*grid) || grid->rowCount() < rows)
        return nullptr;
    fw::CmdUI confirm(ID_CONFIRM_OPERATIONS, fw::CmdUI::Source::Other);
    frame.routeUpdate(confirm);
    if (confirm.check() == 0 && !fw::App::runCommandIfEnabled(&frame, ID_CONFIRM_OPERATIONS))
        return nullptr;
    if (!ClickCell(*grid, 1, 1))
        return nullptr;
    grid->scrollTable()->verticalScrollBar()->setValue(rows - 1);
    QCoreApplication::processEvents();
    if (!ClickCell(*grid, rows, 1, Qt::ShiftModifier))
        return nullptr;
    if (static_cast<int>(grid->selectedRows().size()) < rows)
        return nullptr;
    // The program's own box comes up, and the answer is pressed on it by its keys.
    const fw::MessageBoxHook boxes = fw::messageBoxHook();
    bool asked = false;
    fw::setMessageBoxHook([&asked, boxes](const std::string& text, std::uint32_t type) {
        if (asked || fw::test::affirmativeAnswer(type) != fw::IDYES)
            return boxes ? boxes(text, type) : fw::unattendedAnswer(type);
        asked = true;
        return fw::IDYES;
    });
    fw::App::runCommandIfEnabled(view, ID_FIRM_SUSPEND);
    QCoreApplication::processEvents();
    fw::setMessageBoxHook(boxes);
    return asked ? OpenedWithRows(app, kind) : nullptr;
}

} // namespace kv32test
