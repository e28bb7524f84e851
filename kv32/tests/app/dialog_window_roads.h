// The roads by which a user fills a list window whose rows come from what the user enters in the
// program's dialogs: the main menu's command that asks for them, the dialog filled in with key
// presses as a person fills it (a list's item reached with the arrows, a field typed), Enter for
// OK. Each road is chosen by the window's document, so that any window of the same document is
// filled the same way.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QKeySequence>
#include <QLabel>
#include <QTest>
#include <cstdint>
#include <functional>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fw/test/box_keys.h"
#include "fw/test/keys.h"
#include "fw/ui/app.h"
#include "fw/ui/dialog.h"
#include "fw/ui/gridview.h"
#include "kv32/app/kv_app.h"
#include "kv32/app/main_frame.h"
#include "kv32/logic/lists/summary_list.h"
#include "kv32/logic/res/market_window_strings.h"
#include "kv32/logic/res/filter_dialog_ids.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/res/supervision_b_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "list_window_roads.h"
#include "model/dataset.h"
#include "typed_logon.h"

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

inline std::string Trimmed(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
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

// The name of the record of the program's table whose code is `code`; empty for none.
template <class Table> std::string NameOfCode(Table& table, const std::string& code)
{
    for (int i = 0; i < table.GetCount(); ++i)
        if (Trimmed(table.GetRec(i)->szCode) == code)
            return Trimmed(table.GetRec(i)->szName);
    return {};
}

// The key that most of the records share.
template <class Key> Key Most(const std::map<Key, std::size_t>& counts)
{
    Key most {};
    std::size_t highest = 0;
    for (const auto& [key, count] : counts)
        if (count > highest)
            highest = count, most = key;
    return most;
}

// The window of `kind` once it shows rows; null when none opened or it stays empty.
inline fw::View* OpenedWithRows(CKvApp& app, std::uint32_t kind)
{
    CTDoc* opened = app.GetFirstDoc(kind);
    auto* view = opened == nullptr ? nullptr : dynamic_cast<fw::View*>(opened->firstView());
    auto* grid = dynamic_cast<fw::GridView*>(view);
    return grid != nullptr && ShowsRows(*grid) ? view : nullptr;
}

// The dialog's list or box `id` given the focus by its label's access key and moved to the item
// that reads `text` with the arrow keys, from its first, as a person reading it goes down.
inline bool ChooseWithArrows(fw::Dialog& dialog, std::uint32_t id, const std::string& text)
{
    if (!FocusByLabel(dialog, id))
        return false;
    fw::test::pressKey(Qt::Key_Home);
    for (int i = 0; i <= dialog.itemCount(id); ++i) {
        const int at = dialog.curSel(id);
        if (at >= 0 && Trimmed(dialog.itemString(id, at)) == text)
            return true;
        fw::test::pressKey(Qt::Key_Down);
    }
    return false;
}

// Runs the main menu's command, each dialog it opens handed to `fill`; the window of `kind` it
// opens once it shows rows, else null.
inline fw::View* OpenThroughDialogs(CKvApp& app, CMainFrame& frame, std::uint32_t command, std::uint32_t kind,
    std::function<void(fw::Dialog&)> fill, const fw::Dialog::ModalHook& after)
{
    app.CloseAllDocuments();
    {
        DialogFiller filler(std::move(fill), after);
        if (!fw::App::runCommandIfEnabled(&frame, command))
            return nullptr;
    }
    return OpenedWithRows(app, kind);
}

// A summary: New Summary from the main menu, and in its dialog the market and the board whose
// shares lie in the most sectors.
inline fw::View* OpenSummary(CKvApp& app, CMainFrame& frame, const exchange::DataSet& day, std::uint32_t kind,
    const fw::Dialog::ModalHook& after)
{
    std::map<std::pair<std::string, std::string>, std::set<std::string>> sectors;
    for (const exchange::Security& s : day.securities)
        if (s.kind == '0' && !s.index)
            sectors[{ s.market, s.board }].insert(s.sector);
    std::map<std::pair<std::string, std::string>, std::size_t> counts;
    for (const auto& [place, in] : sectors)
        counts[place] = in.size();
    const auto busiest = Most(counts);
    const std::string market = NameOfCode(MarketTable(), busiest.first);
    const std::string board = NameOfCode(BoardTable(), busiest.second);
    if (market.empty() || board.empty())
        return nullptr;
    return OpenThroughDialogs(app, frame, ID_MW_NEW_SUMMARY, kind,
        [market, board](fw::Dialog& d) {
            if (d.templateId() == IDD_MKT_BRD_SELECT && ChooseWithArrows(d, IDC_MARKET_LIST, market)
                && ChooseWithArrows(d, IDC_BOARD_LIST, board))
                fw::test::pressKey(Qt::Key_Return);
        },
        after);
}

// A trading account's positions: Account Positions from the main menu, and in its criteria
// dialog the firm and the account that hold the most positions.
inline fw::View* OpenAccountPositions(CKvApp& app, CMainFrame& frame, const exchange::DataSet& day,
    std::uint32_t kind, const fw::Dialog::ModalHook& after)
{
    std::map<std::pair<std::string, std::string>, std::size_t> held;
    for (const exchange::SecurityPosition& p : day.holdings)
        ++held[{ p.firm, p.account }];
    const auto [firmCode, account] = Most(held);
    const int firm = ParticipantTable().FindByCode(firmCode.c_str());
    if (firm < 0)
        return nullptr;
    const std::string firmName = Trimmed(ParticipantTable().GetRec(firm)->szName);
    return OpenThroughDialogs(app, frame, ID_ACCOUNT_POSITIONS, kind,
        [firmName, account](fw::Dialog& d) {
            if (d.templateId() == IDD_FILTER_SECPOS && ChooseWithArrows(d, IDC_FLT_FIRMS, firmName)
                && ChooseWithArrows(d, IDC_FLT_ACCOUNTS, Trimmed(account)))
                fw::test::pressKey(Qt::Key_Return);
        },
        after);
}

// The dialog's button pressed by its access key; false when it has none.
inline bool PressByAccessKey(fw::Dialog& dialog, std::uint32_t id)
{
    auto* button = qobject_cast<QAbstractButton*>(dialog.item(id));
    const QKeySequence key = button == nullptr ? QKeySequence() : QKeySequence::mnemonic(button->text());
    if (key.isEmpty())
        return false;
    fw::test::pressKey(key[0]);
    return true;
}

// The user's trading accounts: the Session menu's Trading Accounts > User, where the day's first
// accounts are added one by one in the small dialog Add opens (the account and a comment typed),
// then OK; then the window from the main menu's command.
inline fw::View* OpenTradingAccounts(CKvApp& app, CMainFrame& frame, const exchange::DataSet& day, std::uint32_t kind,
    const fw::Dialog::ModalHook& after)
{
    constexpr std::size_t kAccounts = 16;
    std::vector<std::string> accounts;
    for (const exchange::TradingAccount& a : day.accounts)
        if (accounts.size() < kAccounts && std::find(accounts.begin(), accounts.end(), a.code) == accounts.end())
            accounts.push_back(a.code);
    app.CloseAllDocuments();
    {
        std::size_t next = 0;
        DialogFiller filler(
            [&](fw::Dialog& d) {
                if (d.templateId() == IDD_TRACC_ADD && next < accounts.size()) {
                    if (FocusByLabel(d, IDC_TRA_ACCOUNT))
                        fw::test::typeKeys(accounts[next++].c_str());
                    if (FocusByLabel(d, IDC_TRA_COMMENT))
                        fw::test::typeKeys("read while the host sends");
                    fw::test::pressKey(Qt::Key_Return);
                } else if (d.templateId() == IDD_TRACC) {
                    while (next < accounts.size() && PressByAccessKey(d, IDC_TRA_ADD))
                        QCoreApplication::processEvents();
                    if (auto* ok = qobject_cast<QAbstractButton*>(d.item(fw::kIdOk)))
                        fw::test::pressButton(d, *ok, fw::test::Road::TabEnter);
                }
            },
            after);
        QAction* item = nullptr;
        for (QAction* top : frame.menuBar()->actions())
            if (QMenu* menu = top->menu(); menu != nullptr && item == nullptr)
                if (QAction* sub = FindMenuItem(*menu, "Trading Accounts"); sub != nullptr && sub->menu() != nullptr)
                    item = FindMenuItem(*sub->menu(), "User...");
        if (item == nullptr || !item->isEnabled())
            return nullptr;
        item->trigger();
    }
    if (!fw::App::runCommandIfEnabled(&frame, ID_POSITION_TRADING_ACCOUNTS))
        return nullptr;
    return OpenedWithRows(app, kind);
}

} // namespace kv32test
