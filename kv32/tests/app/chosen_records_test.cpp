// A list window's command acts on the records the user chose. With "Confirm Operations" on, every
// command each list window handles is run by each seed user on two selected rows of a window
// sorted by its first column, highest first, and its question, dialog or file dialog is answered
// Yes or OK: once with the window left alone, and once with the window moving while the question
// is up (two records sort in ahead of the selection, the record ahead of it leaves the window,
// and the window is sorted the other way). What the command did (its transactions to the host,
// the file it wrote, the orders it filed in the private order book) is the same both times, and
// the rows the user sees selected are still the chosen records. The host takes nothing for real
// meanwhile: each transaction is answered "accepted" by the test, so both runs start alike.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "box_answers.h"
#include "confirmed_session.h"
#include "fw/core/command.h"
#include "fw/ui/app.h"
#include "fw/ui/commondlg.h"
#include "fw/ui/dialog.h"
#include "fw/ui/gridview.h"
#include "fw/test/fwtest.h"
#include "kv32/logic/lists/list_row_source.h"
#include "kv32/logic/lists/table_index_doc.h"
#include "kv32/logic/res/deal_dialogs_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/local_order_record.h"
#include "kvcore/doc/ct_doc.h"
#include "hiding_criteria.h"
#include "list_window_walk.h"

namespace {


// What a command did: its transactions, the file it wrote and the orders it filed privately.
struct Done {
    std::vector<std::pair<int, std::string>> transactions;
    std::string file;
    std::vector<std::string> filed;
    bool paused = false; // a question, dialog or file dialog came up
    bool operator==(const Done& o) const
    {
        return transactions == o.transactions && file == o.file && filed == o.filed;
    }
    bool Empty() const { return transactions.empty() && file.empty() && filed.empty(); }
};

std::ostream& operator<<(std::ostream& out, const Done& d)
{
    out << d.transactions.size() << " transactions:";
    for (const auto& [type, bytes] : d.transactions)
        out << " [" << type << " " << bytes << "]";
    return out << "; file of " << d.file.size() << " bytes; " << d.filed.size() << " orders filed";
}

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ChosenRecords : public kv32test::ConfirmedSession, public ::testing::WithParamInterface<const char*> {
protected:
    // Transactions are taken, and answered, here; the requests for data go to the exchange.
    void HoldTransactions()
    {
        kv32test::ExchangeLink* link = exchange.link.get();
        exchange.router->AnswerWith([link](const std::vector<kv32test::Msg>& request) {
            std::vector<kv32test::Msg> reply;
            std::vector<kv32test::Msg> asks;
            for (const kv32test::Msg& m : request) {
                if (m.type >= kv32test::kFirstTransaction)
                    reply.push_back({ 193, std::string("accepted") + '\0' + "0" });
                else
                    asks.push_back(m);
            }
            if (!asks.empty())
                for (const exchange::ReplyMessage& m : link->Ask(asks))
                    reply.push_back({ m.type, m.data });
            return reply;
        });
    }

    // The window shows its rows; the host's pop-ups on the way are let go.
    static void WaitForRows(fw::GridView* grid)
    {
        kv32test::ModalWatch popups([](QDialog& dialog) { kv32test::Dismiss(dialog); });
        for (int i = 0; i < 20 && grid != nullptr && grid->rowCount() == 0; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // The window as each run starts: sorted by its first column, highest first, with its two top
    // records hidden (they sort in later); returns the record ahead of the selection, which leaves.
    int Arrange(CTDoc& doc, kv32test::HidingCriteria* hiding)
    {
        doc.SetSortColumn(1, 0);
        if (hiding == nullptr)
            return -1;
        auto* list = dynamic_cast<CTableIndexDoc*>(&doc);
        hiding->hidden.clear();
        list->UpdateDocument(0, nullptr);
        for (int row : { 1, 2 })
            hiding->hidden.insert(list->HostIndexOfRow(list->MapRowView2Doc(row)));
        list->UpdateDocument(0, nullptr);
        return list->HostIndexOfRow(list->MapRowView2Doc(1));
    }

    static bool Enabled(fw::View& view, std::uint32_t command)
    {
        fw::CmdUI ui(command, fw::CmdUI::Source::Other);
        view.routeUpdate(ui);
        return ui.enabled();
    }

    static void Select(fw::GridView& grid, int row)
    {
        grid.clearSelection();
        grid.setCurrentCell(row, 1);
        grid.selectRange({ row, 1, row + 1, grid.colCount() });
    }

    // The host keys of the selected rows' records, as the window's rows show them.
    static std::set<std::string> SelectedKeys(const CTDoc& doc)
    {
        std::set<std::string> keys;
        const auto* source = dynamic_cast<const CListRowSource*>(&doc);
        std::vector<unsigned> rows;
        doc.GetSelectedRows(rows);
        for (unsigned row : rows) {
            const int index = source == nullptr ? -1 : source->HostIndexOfRow(static_cast<int>(row));
            keys.insert(source == nullptr ? std::string() : source->HostKey(index) + "@" + std::to_string(index));
        }
        return keys;
    }

    // Runs the command and answers its question, dialog or file dialog Yes or OK, `moving` the
    // window first; other boxes and dialogs are let go.
    Done Run(fw::View& view, std::uint32_t command, const std::function<void()>& moving, const std::string& fileName)
    {
        Done done;
        exchange.router->ClearRecord();
        const std::filesystem::path file = work.Path() / fileName;
        std::filesystem::remove(file);
        CLocalOrderTable& book = LocalOrderTable();
        const int filedBefore = book.GetSize();
        bool answered = false;
        const auto pause = [&] {
            done.paused = true;
            answered = true;
            if (moving)
                moving();
        };
        fw::setFileDialogHook([&](const fw::FileDialogRequest& request) -> std::optional<std::string> {
            if (answered || request.open)
                return std::nullopt;
            pause();
            return file.string();
        });
        {
            kv32test::ModalWatch watch([&](QDialog& dialog) {
                auto* box = qobject_cast<CMessageBoxDlg*>(&dialog);
                if (box != nullptr && kv32test::IsQuestion(*box) && !answered) {
                    pause();
                    kv32test::PressAnswer(*box, kv32test::Offers(*box, fw::IDYES) ? fw::IDYES : fw::IDOK);
                    return;
                }
                auto* own = qobject_cast<fw::Dialog*>(&dialog);
                if (own != nullptr && own->templateId() == IDD_WAI && !answered) {
                    pause();
                    own->userType(IDC_WAI_NAME, "Desk A");
                    own->userClick(fw::kIdOk);
                    return;
                }
                kv32test::Dismiss(dialog);
            });
            fw::App::runCommandIfEnabled(&view, command);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        fw::setFileDialogHook({});
        for (const kv32test::Msg& m : kv32test::Transactions(exchange.router->Requests()))
            done.transactions.push_back({ m.type, m.bytes });
        done.file = FileText(file);
        for (int i = filedBefore; i < book.GetSize(); ++i) {
            CLocalOrderRec order = *book.GetAt(i);
            order.nRowIndex = 0;
            std::vector<std::uint8_t> bytes;
            WriteLocalOrderRecord(order, bytes);
            done.filed.emplace_back(bytes.begin(), bytes.end());
        }
        return done;
    }
};

TEST_P(ChosenRecords, ACommandActsOnTheSelectedRecordsWhileTheWindowMovesUnderItsQuestion)
{
    const char* user = GetParam();
    ASSERT_NO_FATAL_FAILURE(LogOn(user));
    HoldTransactions();
    std::vector<std::string> covered;
    for (const CKvTemplateRow& row : exchange.app->m_templateRows) {
        if (ps == nullptr)
            break;
        fw::View* view = kv32test::ListWindowView(*exchange.app, row.id);
        auto* grid = dynamic_cast<fw::GridView*>(view);
        auto* doc = view == nullptr ? nullptr : dynamic_cast<CTDoc*>(view->document());
        if (grid == nullptr || doc == nullptr)
            continue;
        kv32test::SeedSecuritiesWindow(view, 8);
        WaitForRows(grid);
        kv32test::HidingCriteria* hiding = nullptr;
        if (auto* list = dynamic_cast<CTableIndexDoc*>(doc)) {
            auto owned = std::make_unique<kv32test::HidingCriteria>(*list);
            hiding = owned.get();
            list->SetFilter(std::move(owned));
        }
        // Two hidden records, one ahead of the selection, the two selected and one behind.
        if (grid->rowCount() < 6) {
            exchange.app->CloseAllDocuments();
            continue;
        }
        QPointer<fw::View> open(view);
        for (const std::uint32_t command :
            kv32test::ListWindowCommands(*view, row.id, exchange.frame, exchange.app.get())) {
            if (open.isNull() || ps == nullptr)
                break;
            // The selection: the first two rows after the first one for which the command is on.
            int leaving = Arrange(*doc, hiding);
            int first = 0;
            for (int r = 2; r + 1 <= grid->rowCount() && first == 0; ++r) {
                Select(*grid, r);
                if (Enabled(*view, command))
                    first = r;
            }
            if (first == 0)
                continue;
            const std::set<std::string> chosen = SelectedKeys(*doc);
            SCOPED_TRACE(std::string(user) + ", window " + std::to_string(row.id) + ", command "
                + std::to_string(command));
            // Both runs at one time of day: a record that carries the time stays the same.
            std::optional<fw::test::ManualClock> clock;
            clock.emplace();
            const Done still = Run(*view, command, nullptr, "still.out");
            if (!still.paused || still.Empty() || open.isNull() || ps == nullptr)
                continue;

            leaving = Arrange(*doc, hiding);
            Select(*grid, first);
            ASSERT_EQ(SelectedKeys(*doc), chosen) << "the same records are chosen again";
            std::set<std::string> seenWhileUp;
            const Done moved = Run(
                *view, command,
                [&] {
                    if (hiding != nullptr) {
                        auto* list = dynamic_cast<CTableIndexDoc*>(doc);
                        hiding->hidden.clear();
                        list->UpdateDocument(0, nullptr); // two records sort in ahead
                        hiding->hidden.insert(leaving);
                        list->UpdateDocument(0, nullptr); // the one ahead leaves
                    }
                    doc->SetSortColumn(1, 1); // sorted the other way
                    seenWhileUp = SelectedKeys(*doc);
                },
                "moved.out");
            EXPECT_EQ(moved, still) << "the command acts on the records chosen, whatever moved";
            if (hiding != nullptr) {
                EXPECT_EQ(seenWhileUp, chosen) << "the selection the user sees stays on the chosen records";
            }
            covered.push_back(std::to_string(row.id) + "/" + std::to_string(command));
        }
        exchange.app->CloseAllDocuments();
    }
    std::string list;
    for (const std::string& c : covered)
        list += " " + c;
    std::fprintf(stderr, "%s: window/command pairs that paused and acted:%s\n", user, list.c_str());
    ::testing::Test::RecordProperty("covered", static_cast<int>(covered.size()));
    EXPECT_FALSE(covered.empty()) << "each user has a command on selected rows that asks first";
}

INSTANTIATE_TEST_SUITE_P(Users, ChosenRecords, ::testing::Values("BRK1T1", "BRK1T2", "BRK1MGR", "SUP1"));

} // namespace

#endif
