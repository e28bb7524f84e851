// The roads by which a user fills a list window whose rows come from what the user enters in the
// program's dialogs: the main menu's command that asks for them, the dialog filled in with key
// presses as a person fills it (a list's item reached with the arrows, a field typed), Enter for
// OK. Each road is chosen by the window's document, so that any window of the same document is
// filled the same way.
#pragma once

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QTest>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "fw/test/box_keys.h"
#include "fw/test/keys.h"
#include "fw/ui/app.h"
#include "fw/ui/dialog.h"
#include "fw/ui/gridview.h"
#include "kv32/app/kv_app.h"
#include "kv32/app/main_frame.h"
#include "kv32/logic/lists/summary_list.h"
#include "kv32/logic/res/market_window_strings.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "list_window_roads.h"
#include "model/dataset.h"

namespace kv32test {

// The dialogs a command opens, each handed to `fill` once it is the active window; the hook
// that stood before is put back when the road ends.
class DialogFiller {
public:
    DialogFiller(std::function<void(fw::Dialog&)> fill, fw::Dialog::ModalHook after)
        : m_after(std::move(after))
    {
        fw::Dialog::setModalHook([fill = std::move(fill)](fw::Dialog& d) {
            fw::test::whenBoxActive(d, [&d, fill] {
                fill(d);
                // A dialog the road does not know, or one its keys left open, is cancelled.
                if (d.isVisible())
                    QTest::keyClick(&d, Qt::Key_Escape);
            });
        });
    }
    ~DialogFiller() { fw::Dialog::setModalHook(m_after); }
    DialogFiller(const DialogFiller&) = delete;
    DialogFiller& operator=(const DialogFiller&) = delete;

private:
    fw::Dialog::ModalHook m_after;
};

// The list with the focus moved to its item `index` with the arrow keys, from its first.
inline void PickWithArrows(int index)
{
    fw::test::pressKey(Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        fw::test::pressKey(Qt::Key_Down);
}

// The control the dialog's label for it leads to, given the focus by the label's access key.
inline bool FocusByLabel(fw::Dialog& dialog, std::uint32_t id)
{
    QWidget* control = dialog.item(id);
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        const QKeySequence key = QKeySequence::mnemonic(label->text());
        if (label->buddy() == control && control != nullptr && !key.isEmpty()) {
            fw::test::pressKey(key[0]);
            return control->hasFocus();
        }
    }
    return false;
}

// The index of the record of the host table whose code is `code`; -1 for none.
template <class Table> int IndexOfCode(Table& table, const std::string& code)
{
    for (int i = 0; i < table.GetCount(); ++i) {
        std::string own = table.GetRec(i)->szCode;
        own.erase(own.find_last_not_of(' ') + 1);
        if (own == code)
            return i;
    }
    return -1;
}

// The window of `kind` once it shows rows; null when none opened or it stays empty.
inline fw::View* OpenedWithRows(CKvApp& app, std::uint32_t kind)
{
    CTDoc* opened = app.GetFirstDoc(kind);
    auto* view = opened == nullptr ? nullptr : dynamic_cast<fw::View*>(opened->firstView());
    auto* grid = dynamic_cast<fw::GridView*>(view);
    return grid != nullptr && ShowsRows(*grid) ? view : nullptr;
}

// A summary: New Summary from the main menu, and in its dialog the market and the board whose
// shares lie in the most sectors, each reached by its label's access key and the arrows.
inline fw::View* OpenSummary(CKvApp& app, CMainFrame& frame, const exchange::DataSet& day,
    std::uint32_t kind, const fw::Dialog::ModalHook& after)
{
    std::map<std::pair<std::string, std::string>, std::set<std::string>> sectors;
    for (const exchange::Security& s : day.securities)
        if (s.kind == '0' && !s.index)
            sectors[{ s.market, s.board }].insert(s.sector);
    std::pair<std::string, std::string> busiest;
    std::size_t most = 0;
    for (const auto& [place, in] : sectors)
        if (in.size() > most)
            most = in.size(), busiest = place;
    const int market = IndexOfCode(MarketTable(), busiest.first);
    const int board = IndexOfCode(BoardTable(), busiest.second);
    if (market < 0 || board < 0)
        return nullptr;
    app.CloseAllDocuments();
    {
        DialogFiller filler(
            [market, board](fw::Dialog& d) {
                if (d.templateId() != IDD_MKT_BRD_SELECT)
                    return;
                if (FocusByLabel(d, IDC_MARKET_LIST))
                    PickWithArrows(market);
                if (FocusByLabel(d, IDC_BOARD_LIST))
                    PickWithArrows(board);
                fw::test::pressKey(Qt::Key_Return);
            },
            after);
        if (!fw::App::runCommandIfEnabled(&frame, ID_MW_NEW_SUMMARY))
            return nullptr;
    }
    return OpenedWithRows(app, kind);
}

} // namespace kv32test
