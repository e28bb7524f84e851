// The list windows as the application tests walk them: each registered window opened, the
// commands it handles itself (offered on its context menus and the main menu), and a watch on
// the modal windows those commands open, from inside their own event loops.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fw/core/command.h"
#include "fw/core/menu.h"
#include "fw/core/resources.h"
#include "fw/ui/dialog.h"
#include "fw/ui/gridview.h"
#include "fw/ui/view.h"
#include "kv32/app/kv_app.h"
#include "kv32/app/main_menu.h"
#include "kv32/logic/lists/securities_list.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/res/grid_ids.h"

namespace kv32test {

// What a modal window is: its template for the program's dialogs, else its class.
inline std::string DialogKey(const QDialog& dialog)
{
    if (const auto* own = qobject_cast<const fw::Dialog*>(&dialog))
        return "dialog " + std::to_string(own->templateId());
    return dialog.metaObject()->className();
}

// At every turn of the event loop while it lives, hands the modal dialog on top, if it is new,
// to `onDialog` (at the next turn, inside the dialog's loop); a popup menu on the way is closed.
class ModalWatch {
public:
    explicit ModalWatch(std::function<void(QDialog&)> onDialog)
        : m_onDialog(std::move(onDialog))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Look(); });
        m_timer.start();
    }
    const QPointer<QDialog>& Seen() const { return m_seen; }

private:
    void Look()
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog == m_seen || !dialog->isVisible())
            return;
        m_seen = dialog;
        // From a turn of its own: a handler that runs the event loop (a key's activation) may
        // meet another modal window, which this timer, still in its own turn, could not see.
        QPointer<QDialog> open(dialog);
        QTimer::singleShot(0, &m_timer, [this, open] {
            if (open != nullptr && open->isVisible())
                m_onDialog(*open);
        });
    }

    std::function<void(QDialog&)> m_onDialog;
    QPointer<QDialog> m_seen;
    QTimer m_timer;
};

inline void AddMenuItems(const fw::Menu& menu, std::vector<std::uint32_t>& ids)
{
    for (const fw::Menu& item : menu.items()) {
        if (item.isPopup())
            AddMenuItems(item, ids);
        else if (!item.isSeparator() && item.id() != 0)
            ids.push_back(item.id());
    }
}

// The list window's view, opened when it is not open.
inline fw::View* ListWindowView(CKvApp& app, std::uint32_t table)
{
    CTDoc* doc = app.GetFirstDoc(table);
    if (doc == nullptr)
        doc = app.OpenTable(table, true, true, nullptr);
    return doc == nullptr ? nullptr : dynamic_cast<fw::View*>(doc->firstView());
}

// The securities window lists the securities the user picks: an empty one gets the first ones
// of `count` instruments (a suspension names the instrument, on every board).
inline void SeedSecuritiesWindow(fw::View* view, std::size_t count)
{
    auto* securities = view == nullptr ? nullptr : dynamic_cast<CSecsDoc*>(view->document());
    if (securities == nullptr || securities->GetRowCount() != 0)
        return;
    std::vector<int> rows;
    std::set<std::string> instruments;
    for (int i = 0; i < SecurityTable().GetCount() && rows.size() < count; ++i)
        if (instruments.insert(SecurityKey(*SecurityTable().GetRec(i)).substr(5)).second)
            rows.push_back(i);
    securities->SetRows(rows);
}

// Whether the view enables the command now.
inline bool Enabled(fw::View& view, std::uint32_t command)
{
    fw::CmdUI ui(command, fw::CmdUI::Source::Other);
    view.routeUpdate(ui);
    return ui.enabled();
}

// All the window's rows selected, `current` (from 1) the current one.
inline void SelectAllRows(fw::View* view, int current = 1)
{
    auto* grid = dynamic_cast<fw::GridView*>(view);
    if (grid != nullptr && grid->rowCount() > 0) {
        grid->setCurrentCell(std::min(current, grid->rowCount()), 1);
        grid->selectRange({ 1, 1, grid->rowCount(), grid->colCount() });
    }
}

// The first current row, all rows selected, for which the command is on; 0 for none.
inline int RowEnabling(fw::View& view, std::uint32_t command)
{
    auto* grid = dynamic_cast<fw::GridView*>(&view);
    const int rows = grid == nullptr ? 0 : std::min(grid->rowCount(), 400);
    for (int row = 1; row <= rows; ++row) {
        SelectAllRows(&view, row);
        if (Enabled(view, command))
            return row;
    }
    SelectAllRows(&view);
    return Enabled(view, command) ? 1 : 0;
}

// The list window open with all its rows selected. A window just opened shows its rows at a
// later turn of the event loop, where the host's pop-ups (a message, a news heading) may come
// too: they are let go by `letGo`.
inline fw::View* WindowWithAllRows(
    CKvApp& app, std::uint32_t table, int current, const std::function<void(QDialog&)>& letGo)
{
    fw::View* view = ListWindowView(app, table);
    auto* grid = dynamic_cast<fw::GridView*>(view);
    SeedSecuritiesWindow(view, 4);
    {
        ModalWatch popups(letGo);
        for (int i = 0; i < 20 && grid != nullptr && grid->rowCount() == 0; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    SelectAllRows(view, current);
    return view;
}

// The commands the list window itself handles (its view, document and frame), offered on its
// context menus and on the main menu; `frame` and `app` are the targets left out.
inline std::vector<std::uint32_t> ListWindowCommands(
    fw::View& view, std::uint32_t table, const fw::CmdTarget* frame, const fw::CmdTarget* app)
{
    std::vector<std::uint32_t> offered;
    for (const std::uint32_t menu : { table, std::uint32_t(IDM_GRID_POPUP), std::uint32_t(IDM_COLUMN_POPUP),
             std::uint32_t(IDR_KV_LOGGED_ON) })
        if (const fw::MenuTemplate* tmpl = fw::findMenu(menu))
            AddMenuItems(fw::buildMenu(*tmpl, fw::Language::English), offered);
    std::set<std::uint32_t> seen;
    std::vector<std::uint32_t> own;
    for (const std::uint32_t id : offered) {
        if (!seen.insert(id).second)
            continue;
        for (fw::CmdTarget* target : view.route()) {
            if (target == frame || target == app)
                continue;
            if (target->commands().findCommand(id) != nullptr) {
                own.push_back(id);
                break;
            }
        }
    }
    return own;
}

} // namespace kv32test
