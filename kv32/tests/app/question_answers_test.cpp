// Every question the list windows ask, with "Confirm Operations" on: each command of each list
// window is run over all the window's rows as a trader, an approver, a firm manager and a
// supervisor of the simulated exchange, and every command that asks (a box with Yes and No, or
// OK and Cancel) is asked again and answered each way in the program's own box: No (by its access
// key, by its letter alone, and by Tab to it and Enter), Cancel, Escape, the box's close and the
// desktop ending the session change nothing at the host (the session's end sends its logoff and
// nothing else); Yes or OK (by its access key or its letter alone) runs the command once. Before
// each session the exchange's other users leave a record in every state some command needs (see
// host_day_seeds.h), so every command that asks is asked. A command that opens a file (the private
// order book's import) is given files that bring each of its questions before their last order:
// Yes goes on to file that order, once; every other answer ends the import there.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "box_answers.h"
#include "confirmed_session.h"
#include "fw/core/command.h"
#include "fw/test/box_keys.h"
#include "fw/ui/app.h"
#include "fw/ui/commondlg.h"
#include "fw/ui/gridview.h"
#include "kv32/logic/filters/order_list.h"
#include "kv32/logic/filters/order_list_import.h"
#include "kv32/logic/lists/list_actions.h"
#include "kv32/logic/lists/order_copies.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/app_core_logic.h"
#include "list_window_walk.h"
#include "support/host_day_seeds.h"

namespace {

using kv32test::Enabled;
using kv32test::RowEnabling;
using kv32test::SelectAllRows;

// Time enough for a box to end at its answer, even under the sanitizers, and how many times the
// answer is given again to a box that did not take it.
constexpr int kAnswerTakes = 1000;
constexpr int kAnswerRepeats = 3;

enum class Answer { No, TabToNoEnter, NoByLetter, Cancel, Escape, Close, SessionEnds, Yes, YesByLetter };

const char* NameOf(Answer answer)
{
    switch (answer) {
    case Answer::No:
        return "No";
    case Answer::TabToNoEnter:
        return "Tab to No (or Cancel) and Enter";
    case Answer::NoByLetter:
        return "the letter of No alone";
    case Answer::Cancel:
        return "Cancel";
    case Answer::Escape:
        return "Escape";
    case Answer::Close:
        return "the box's close";
    case Answer::SessionEnds:
        return "the desktop ends the session";
    case Answer::Yes:
        return "Yes";
    case Answer::YesByLetter:
        return "the letter of Yes alone";
    }
    return "";
}

// The files given to a command that opens one: each brings a question of the import before its
// last order, which only Yes files.
enum class ImportFile { None, OrderWithoutWorkArea, OrderWithoutWorkAreaAsText, UnreadableLine };
constexpr ImportFile kImportFiles[] = { ImportFile::OrderWithoutWorkArea,
    ImportFile::OrderWithoutWorkAreaAsText, ImportFile::UnreadableLine };

struct Question {
    std::string user;
    std::uint32_t window = 0;
    std::uint32_t command = 0;
    std::string viewClass;
    int current = 1; // the current row, whose record enables the command
    std::string text;
    bool offersNo = false;
    bool offersCancel = false;
    ImportFile file = ImportFile::None; // the file the command opened
};

// What the command did: its transactions, and how many orders it filed in the private order book.
struct Effect {
    std::vector<kv32test::Msg> sent;
    int filed = 0;
};

// The types sent, for a failure's message.
std::string Types(const std::vector<kv32test::Msg>& sent)
{
    return kv32test::TypesText(kv32test::SortedTypes(sent));
}

class QuestionAnswers : public kv32test::ConfirmedSession {
protected:
    void SetUp() override
    {
        ConfirmedSession::SetUp();
        // A file to open is the import file the command is given; nothing is saved.
        fw::setFileDialogHook([this](const fw::FileDialogRequest& request) -> std::optional<std::string> {
            if (!request.open)
                return std::nullopt;
            openAsked = true;
            if (openAnswer == ImportFile::None)
                return std::nullopt;
            return WriteImportFile(openAnswer);
        });
    }
    void TearDown() override
    {
        ConfirmedSession::TearDown();
        fw::setFileDialogHook({});
    }

    void SeedHost(exchange::Exchange& host) override { kv32test::HostDaySeeds(host).Seed(); }

    // The import file in the session's language (the tagged form names its elements in it), made
    // of the private order book's first order of the session: a question comes before its last
    // order.
    std::string WriteImportFile(ImportFile kind)
    {
        if (!importedOrder) {
            ADD_FAILURE() << "the private order book had no order to import";
            return {};
        }
        // Each file's order a reference of its own: the book's orders, released, are not the same.
        CLocalOrderRec filed = *importedOrder;
        const std::string reference = "IMPORT" + std::to_string(static_cast<int>(kind));
        std::fill(std::begin(filed.szReference), std::end(filed.szReference), '\0');
        reference.copy(filed.szReference, sizeof filed.szReference - 1);
        CLocalOrderRec nowhere = filed;
        std::fill(std::begin(nowhere.szWorkArea), std::end(nowhere.szWorkArea), '\0');
        const bool unreadable = kind == ImportFile::UnreadableLine;
        const std::vector<const CLocalOrderRec*> orders { unreadable ? &filed : &nowhere, &filed };
        const std::filesystem::path path
            = work.Path() / (kind == ImportFile::OrderWithoutWorkAreaAsText ? "import.txt" : "import.odl");
        EXPECT_EQ(ExportPrivateOrdersFile(path, orders), 0u);
        if (unreadable) {
            // A line that opens an element and never closes it, in the first order.
            std::ifstream in(path, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            in.close();
            const std::size_t order = text.find(MakeOpenTag(Kv32OrderListString(IDS_ODL_ORDER)));
            const std::size_t next = order == std::string::npos ? order : text.find('\n', order);
            EXPECT_NE(next, std::string::npos) << text;
            if (next != std::string::npos)
                text.insert(next + 1, "<\r\n");
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        }
        return path.string();
    }

    // The private order book holds orders to release: copies of the first orders of the session,
    // which the orders window brings. The first is kept for the import files.
    void SeedPrivateBook()
    {
        CLocalOrderTable& book = LocalOrderTable();
        if (book.GetSize() < 3) {
            WindowWithAllRows(COrderTable::kTableId);
            COrderTable& orders = OrderTable();
            for (int i = 0; i < orders.GetCount() && book.GetSize() < 3; ++i)
                if (std::optional<CLocalOrderRec> copy = LocalCopyOfOrder(*orders.GetRec(i), "Desk A"))
                    book.Insert(*copy);
            exchange.app->CloseAllDocuments();
        }
        if (book.GetSize() > 0)
            importedOrder = *book.GetAt(0);
    }

    // The list window open with all its rows selected, the host's pop-ups let go.
    fw::View* WindowWithAllRows(std::uint32_t table, int current = 1)
    {
        return kv32test::WindowWithAllRows(
            *exchange.app, table, current, [](QDialog& dialog) { kv32test::Dismiss(dialog); });
    }

    // Runs the command, its file dialog given the question's import file; the first question it
    // asks is noted in `asked`. Every box is answered safely.
    void FirstQuestion(fw::View& view, Question& asked)
    {
        bool first = true;
        openAnswer = asked.file;
        {
            kv32test::ModalWatch watch([&](QDialog& dialog) {
                auto* box = qobject_cast<CMessageBoxDlg*>(&dialog);
                // The host's pop-ups may come first; the command's question is the box that asks.
                if (box != nullptr && kv32test::IsQuestion(*box) && std::exchange(first, false)) {
                    asked.text = kv32test::BoxText(*box);
                    asked.offersNo = kv32test::Offers(*box, fw::IDNO);
                    asked.offersCancel = kv32test::Offers(*box, fw::IDCANCEL);
                }
                kv32test::Dismiss(dialog);
            });
            fw::App::runCommandIfEnabled(&view, asked.command);
        }
        openAnswer = ImportFile::None;
    }

    // Every question the user's list windows ask, each answered safely where it is met.
    std::vector<Question> FindQuestions(const char* user)
    {
        std::vector<Question> questions;
        EXPECT_NO_FATAL_FAILURE(LogOn(user));
        if (ps == nullptr)
            return questions;
        SeedPrivateBook();
        // The commands that ask, of the windows this user opens, that the user may give; those
        // asked; those some row of the seed data enables.
        std::set<KvAskingCommand> toReach, reached, enabled;
        for (const CKvTemplateRow& row : exchange.app->m_templateRows) {
            fw::View* view = WindowWithAllRows(row.id);
            if (view == nullptr)
                continue;
            const std::vector<std::uint32_t> commands
                = kv32test::ListWindowCommands(*view, row.id, exchange.frame, exchange.app.get());
            QPointer<fw::View> open(view);
            const std::string viewClass = view->metaObject()->className();
            for (const KvAskingCommand& asking : KvAskingCommands())
                if (asking.first == viewClass && CanAccess(asking.second, 0))
                    toReach.insert(asking);
            for (const std::uint32_t command : commands) {
                if (open.isNull() || ps == nullptr)
                    break;
                const int current = RowEnabling(*view, command);
                if (current == 0)
                    continue;
                enabled.insert({ viewClass, command });
                // A command that opens a file is run again with each import file.
                std::vector<ImportFile> files { ImportFile::None };
                for (std::size_t f = 0; f < files.size() && !open.isNull() && ps != nullptr; ++f) {
                    Question asked { user, row.id, command, viewClass, current, {} };
                    asked.file = files[f];
                    SelectAllRows(view, current);
                    openAsked = false;
                    FirstQuestion(*view, asked);
                    if (f == 0 && openAsked)
                        files.insert(files.end(), std::begin(kImportFiles), std::end(kImportFiles));
                    if (!asked.text.empty()) {
                        questions.push_back(asked);
                        reached.insert({ viewClass, command });
                    } else if (asked.file != ImportFile::None) {
                        ADD_FAILURE() << user << ": " << viewClass << " command " << command
                                      << " asked nothing about import file " << static_cast<int>(asked.file);
                    }
                }
                // The command may have closed the window, or changed its selection; the rows it
                // showed are there already.
                if (!open.isNull())
                    SelectAllRows(view);
            }
            exchange.app->CloseAllDocuments();
        }
        // A command the window says asks, which this user may give, is asked by the walk: the
        // host's day is seeded so that some row enables each (a command added later needs its
        // seed there).
        for (const KvAskingCommand& missed : toReach) {
            if (reached.count(missed) != 0)
                continue;
            if (enabled.count(missed) != 0)
                ADD_FAILURE() << user << ": " << missed.first << " command " << missed.second
                              << " was not asked";
            else
                ADD_FAILURE() << user << ": " << missed.first << " command " << missed.second
                              << ": no row enables it; the host's day needs a record it acts on";
        }
        EndProgram();
        return questions;
    }

    // Gives the answer as the user gives it.
    static void Give(CMessageBoxDlg& box, Answer answer, CMainFrame* frame)
    {
        switch (answer) {
        case Answer::No:
            kv32test::PressAnswer(box, fw::IDNO);
            break;
        case Answer::Cancel:
            QTest::mouseClick(qobject_cast<QAbstractButton*>(box.item(fw::IDCANCEL)), Qt::LeftButton);
            break;
        case Answer::Escape:
            fw::test::showActive(box);
            QTest::keyClick(&box, Qt::Key_Escape);
            break;
        case Answer::Close:
            box.close();
            break;
        case Answer::SessionEnds:
            EXPECT_TRUE(frame->endSessionRequested()) << "the desktop may end its session";
            break;
        case Answer::Yes:
            kv32test::PressAnswer(box, kv32test::Offers(box, fw::IDYES) ? fw::IDYES : fw::IDOK);
            break;
        // The keys of the desktop's dialog manager: Enter presses the button that has the focus,
        // and a letter typed on a button is its access key. OK has no letter: Enter is its key.
        case Answer::TabToNoEnter:
            PressBy(box, kv32test::Offers(box, fw::IDNO) ? fw::IDNO : fw::IDCANCEL, fw::test::Road::TabEnter);
            break;
        case Answer::NoByLetter:
            PressBy(box, fw::IDNO, fw::test::Road::Letter);
            break;
        case Answer::YesByLetter:
            if (kv32test::Offers(box, fw::IDYES))
                PressBy(box, fw::IDYES, fw::test::Road::Letter);
            else
                kv32test::PressAnswer(box, fw::IDOK);
            break;
        }
    }

    static void PressBy(CMessageBoxDlg& box, int answer, fw::test::Road road)
    {
        fw::test::showActive(box);
        auto* button = qobject_cast<QAbstractButton*>(box.item(static_cast<uint32_t>(answer)));
        EXPECT_TRUE(button != nullptr && fw::test::pressButton(box, *button, road))
            << "the box's " << answer << " is not reached by " << fw::test::roadName(road);
    }

    // The box ends at its answer. Under load the first access key pressed into a box that has
    // just come up is at times not taken (the key reaches the box, its shortcut does not fire);
    // the user, seeing the box still up, gives the same answer again. A box still up after that is
    // a failure, and is let go.
    static void GiveAgainWhileUp(QPointer<CMessageBoxDlg> open, Answer answer, CMainFrame* frame, int repeats)
    {
        QTimer::singleShot(kAnswerTakes, open.data(), [open, answer, frame, repeats] {
            if (open == nullptr || !open->isVisible())
                return;
            if (repeats == 0) {
                ADD_FAILURE() << "the box stayed up after " << NameOf(answer);
                kv32test::AnswerSafely(*open);
                return;
            }
            // The session's end is not asked twice: it is given more time.
            if (answer != Answer::SessionEnds) {
                std::fprintf(stderr, "the box is still up after %s: given again\n", NameOf(answer));
                Give(*open, answer, frame);
            }
            GiveAgainWhileUp(open, answer, frame, repeats - 1);
        });
    }

    // Asks the question again in the session that is on and answers it; what went to the host
    // meanwhile, and what was filed in the private order book.
    Effect AskAndAnswer(const Question& q, Answer answer, bool hungarian)
    {
        if (ps != nullptr)
            SeedPrivateBook();
        fw::View* view = ps == nullptr ? nullptr : WindowWithAllRows(q.window, q.current);
        if (view == nullptr) {
            ADD_FAILURE() << "the window did not open again";
            return {};
        }
        // A session just logged on may still be taking in the day (control events, say, come as
        // broadcasts while it catches up): as the user does, the command waits for its row.
        {
            QPointer<fw::View> open(view);
            kv32test::ModalWatch popups([](QDialog& dialog) { kv32test::Dismiss(dialog); });
            EXPECT_TRUE(kv32test::RunEventsUntil([&] {
                if (open.isNull() || ps == nullptr)
                    return true;
                SelectAllRows(view, q.current);
                return Enabled(*view, q.command);
            })) << "the row that enabled the command came again";
            if (open.isNull() || ps == nullptr) {
                ADD_FAILURE() << "the window stayed open";
                return {};
            }
        }
        exchange.router->ClearRecord();
        const int booked = LocalOrderTable().GetSize();
        int filed = 0;
        CMainFrame* frame = exchange.frame;
        int questionsSeen = 0;
        std::string asked;
        bool first = true;
        QPointer<CMessageBoxDlg> answered;
        {
            kv32test::ModalWatch watch([&](QDialog& dialog) {
                auto* box = qobject_cast<CMessageBoxDlg*>(&dialog);
                // A box that comes back to the activation (a host's pop-up over it went) has its
                // answer, or gets it again while it stays up.
                if (box != nullptr && box == answered)
                    return;
                const bool question = box != nullptr && kv32test::IsQuestion(*box);
                // The command's question, again: the host's pop-ups ask other things.
                if (question && (asked.empty() || kv32test::BoxText(*box) == asked)) {
                    asked = kv32test::BoxText(*box);
                    ++questionsSeen;
                }
                if (!question || !std::exchange(first, false)) {
                    // The host's pop-ups, and what the answer brings (the host's verdict, the
                    // session's end), are read and let go.
                    kv32test::Dismiss(dialog);
                    return;
                }
                if (!hungarian) {
                    EXPECT_EQ(kv32test::BoxText(*box), q.text);
                }
                QPointer<CMessageBoxDlg> open(box);
                answered = box;
                Give(*box, answer, frame);
                // A question without Cancel stays up under Escape: the user then says No.
                if (answer == Answer::Escape && open != nullptr && open->isVisible()) {
                    EXPECT_FALSE(kv32test::Offers(*box, fw::IDCANCEL))
                        << "Escape is Cancel where it is offered";
                    kv32test::AnswerSafely(*box);
                }
                GiveAgainWhileUp(open, answer, frame, kAnswerRepeats);
            });
            openAnswer = q.file;
            fw::App::runCommandIfEnabled(view, q.command);
            openAnswer = ImportFile::None;
            filed = LocalOrderTable().GetSize() - booked;
            if (answer == Answer::SessionEnds && questionsSeen > 0) {
                EXPECT_TRUE(kv32test::RunEventsUntil([] { return ps == nullptr; }));
            }
        }
        EXPECT_EQ(questionsSeen, 1) << "the command asks once";
        return { kv32test::Transactions(exchange.router->Requests()), filed };
    }

    // The command has asked for a file to open; the import file its file dialog is given.
    bool openAsked = false;
    ImportFile openAnswer = ImportFile::None;
    std::optional<CLocalOrderRec> importedOrder;
};

// What each answer may do: Yes or OK runs the command, once (an import files the order after its
// question, once, and sends nothing); the session's end sends its logoff alone; every other
// answer sends nothing; only Yes files an order.
void CheckEffect(Answer answer, const Effect& effect, const Question& q)
{
    const std::vector<kv32test::Msg>& sent = effect.sent;
    switch (answer) {
    case Answer::Yes:
    case Answer::YesByLetter: {
        if (q.file != ImportFile::None) {
            EXPECT_EQ(effect.filed, 1) << "Yes goes on to the order after the question";
            EXPECT_TRUE(sent.empty()) << Types(sent);
            return;
        }
        EXPECT_FALSE(sent.empty()) << "Yes runs the command";
        std::set<std::pair<int, std::string>> distinct;
        for (const kv32test::Msg& m : sent)
            EXPECT_TRUE(distinct.insert({ m.type, m.bytes }).second)
                << "a record went twice: " << Types(sent);
        return;
    }
    case Answer::SessionEnds:
        EXPECT_EQ(Types(sent), std::to_string(kv32test::kLogoffTransaction)) << "the logoff and nothing else";
        break;
    default:
        EXPECT_TRUE(sent.empty()) << Types(sent);
    }
    EXPECT_EQ(effect.filed, 0) << "the answer ends the import, the order after its question unfiled";
}

// The answers given to one question in one session, in this order: those that change nothing
// first, so the question comes up again as it was; then the one that runs it or ends the session.
// The keys of Yes and No are the language's, so both are given in Hungarian too.
struct Visit {
    bool hungarian = false;
    std::vector<Answer> answers;
};
const Visit kVisits[] = {
    { false,
        { Answer::No, Answer::TabToNoEnter, Answer::NoByLetter, Answer::Cancel, Answer::Escape, Answer::Close,
            Answer::SessionEnds } },
    { true, { Answer::No, Answer::NoByLetter, Answer::Yes } },
};

// One seed user of each kind (what each may do differs, and so do the questions), and for a user
// with many questions a share of them (each share finds them all and asks every n-th), so that each
// test keeps within its time limit under the sanitizers.
struct Share {
    const char* user;
    int index = 0;
    int count = 1;
};
const Share kShares[] = { { "BRK1T1" }, { "BRK1T2" }, { "BRK1MGR", 0, 2 }, { "BRK1MGR", 1, 2 },
    { "SUP1", 0, 4 }, { "SUP1", 1, 4 }, { "SUP1", 2, 4 }, { "SUP1", 3, 4 } };

void PrintTo(const Share& share, std::ostream* out)
{
    *out << share.user << ", share " << share.index + 1 << " of " << share.count;
}

class UserQuestionAnswers : public QuestionAnswers, public ::testing::WithParamInterface<Share> { };

TEST_P(UserQuestionAnswers, OnlyYesOrOkActsAndActsOnce)
{
    const Share share = GetParam();
    const char* user = share.user;
    const std::vector<Question> questions = FindQuestions(user);
    ::testing::Test::RecordProperty("questions", static_cast<int>(questions.size()));
    for (const Question& q : questions)
        std::fprintf(stderr, "question: %s, window %u, command %u, import file %d: %s\n", q.user.c_str(),
            q.window, q.command, static_cast<int>(q.file), q.text.c_str());
    // Every user meets the Orders window's Withdraw Today and Withdraw All, which used to take an
    // unanswered question as Yes, and the confirmed operations on many rows of another window.
    std::set<std::uint32_t> windows;
    for (const Question& q : questions)
        windows.insert(q.window);
    EXPECT_GE(questions.size(), 3u);
    EXPECT_GE(windows.size(), 2u);
    // Every user keeps a private order book, whose import asks about each of the files.
    EXPECT_EQ(std::count_if(questions.begin(), questions.end(),
                  [](const Question& q) { return q.file != ImportFile::None; }),
        static_cast<std::ptrdiff_t>(std::size(kImportFiles)));

    for (std::size_t i = static_cast<std::size_t>(share.index); i < questions.size();
         i += static_cast<std::size_t>(share.count)) {
        const Question& q = questions[i];
        for (const Visit& visit : kVisits) {
            ASSERT_NO_FATAL_FAILURE(LogOn(user, visit.hungarian));
            for (Answer answer : visit.answers) {
                if (((answer == Answer::No || answer == Answer::NoByLetter) && !q.offersNo)
                    || (answer == Answer::Cancel && !q.offersCancel))
                    continue;
                // Every other question is answered Yes by its letter alone, the rest by Alt and
                // the letter: both roads, without asking each question once more.
                if (answer == Answer::Yes && i % 2 == 1)
                    answer = Answer::YesByLetter;
                SCOPED_TRACE(q.user + ", window " + std::to_string(q.window) + ", command "
                    + std::to_string(q.command) + ", import file " + std::to_string(static_cast<int>(q.file))
                    + " (\"" + q.text + "\"), answered by " + NameOf(answer)
                    + (visit.hungarian ? " in Hungarian" : ""));
                CheckEffect(answer, AskAndAnswer(q, answer, visit.hungarian), q);
            }
            EndProgram();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Users, UserQuestionAnswers, ::testing::ValuesIn(kShares),
    [](const ::testing::TestParamInfo<Share>& info) {
        std::string name = info.param.user;
        if (info.param.count > 1)
            name += "_" + std::to_string(info.param.index + 1) + "of" + std::to_string(info.param.count);
        return name;
    });

} // namespace

#endif
