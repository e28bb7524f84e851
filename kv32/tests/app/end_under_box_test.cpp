// The session ends while a box is open over a command, the print log on: a trader without a
// trading account chooses Buy... and the program's box says so. SIGTERM ends the program
// without waiting for the box to be answered; the host logging the user off waits for it, and
// after OK nothing opens and "You have been logged out." follows. The desktop ending the session
// under the box does the same as SIGTERM's first step. Each way the logoff goes to the host once
// and the print log says it once, in one document.
//
// Nobody is at the desk when the desktop or a signal ends the session: a box that would come up
// after the end began (a reply's second text, the host's refusal of the logoff or its silence)
// holds nothing, and the program ends with its settings saved and the host told once.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "box_answers.h"
#include "confirmed_session.h"
#include "fw/core/msgbox.h"
#include "fw/core/strings.h"
#include "fw/ui/app.h"
#include "fw/ui/shown_box.h"
#include "kv32/app/termination.h"
#include "kv32/logic/host/app_commands.h"
#include "kv32/logic/host/print_log.h"
#include "kv32/logic/res/shell_strings.h"
#include "kvcore/app/session_core.h"
#include "list_window_walk.h"
#include "support/exchange_app.h"
#include "support/recording_printer.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"
#include "typed_logon.h"

namespace {

constexpr const char* kUser = "BRK1T1";
using kv32test::kFirstTransaction;
using kv32test::kLogoffTransaction;

// The print-log printer the program makes when the user turns the log on: the lines go to a
// recording printer the test keeps.
class ForwardingPrinter : public CLinePrint {
public:
    explicit ForwardingPrinter(kv32test::RecordingPrinter& to)
        : m_to(to)
    {
    }
    bool OpenDefaultPrinter(bool, int) override { return true; }
    bool PrintLine(const std::string& line) override { return m_to.PrintLine(line); }
    void EndDocument() override { m_to.EndDocument(); }

private:
    kv32test::RecordingPrinter& m_to;
};

enum class Ending { Sigterm, DesktopEnds, HostLogsOff };

const char* NameOf(Ending ending)
{
    switch (ending) {
    case Ending::Sigterm:
        return "SIGTERM";
    case Ending::DesktopEnds:
        return "the desktop ends its session";
    case Ending::HostLogsOff:
        return "the host logs the user off";
    }
    return "";
}

class EndUnderBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        inis.Write("kv32.ini", "[general]\nLogoPeriod=0\n");
        // The test stands in front of the boxes itself, and answers each by its keys.
        fw::setShownBoxHook({});
        // The program's exit closes its main window; the test's process goes on.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override
    {
        fw::setMessageBoxHook([](const std::string&, uint32_t type) { return fw::unattendedAnswer(type); });
        exchange.End();
        KvLinePrinterFactory() = nullptr;
        QApplication::setQuitOnLastWindowClosed(true);
    }

    // Logged on from the menu, the print log turned on from it (Ctrl+O's item); every box from
    // then on the program's own.
    void LogOnWithThePrintLog()
    {
        fw::setMessageBoxHook([](const std::string&, uint32_t type) { return fw::unattendedAnswer(type); });
        ASSERT_NO_FATAL_FAILURE(exchange.Start(kUser));
        ASSERT_NO_FATAL_FAILURE(kv32test::ChooseFromMenu(*exchange.frame, "Log on..."));
        ASSERT_NE(ps, nullptr);
        KvLinePrinterFactory() = [this] { return std::make_unique<ForwardingPrinter>(printer); };
        ASSERT_NO_FATAL_FAILURE(kv32test::ChooseFromMenu(*exchange.frame, "Print Log On"));
        ASSERT_NE(KvPrintLog(), nullptr);
        fw::setMessageBoxHook({});
    }

    int LogoffLines() const
    {
        int n = 0;
        for (const std::string& line : printer.lines)
            n += line.starts_with("User " + std::string(kUser) + " logged off on ") ? 1 : 0;
        return n;
    }

    kvtest::ScratchIniDir inis;
    kvtest::ScopedEnv userPath { "kv3userpath", inis.Path().c_str() };
    kv32test::ScratchFolder work { "kvwork" };
    kv32test::WorkingFolder working { work.Path() };
    kv32test::ExchangeApp exchange;
    kv32test::RecordingPrinter printer;
};

TEST_F(EndUnderBox, TheSessionEndsOnceAndNothingOpensAfterTheBox)
{
    const std::string noAccount = Kv32ShellString(IDS_NO_TRADING_ACCOUNT_DEFINED);
    for (const Ending ending : { Ending::Sigterm, Ending::DesktopEnds, Ending::HostLogsOff }) {
        SCOPED_TRACE(NameOf(ending));
        printer.lines.clear();
        printer.ends = 0;
        ASSERT_NO_FATAL_FAILURE(LogOnWithThePrintLog());
        CKvApp& app = *exchange.app;
        CMainFrame* frame = exchange.frame;
        CKvTerminationWatch termination([&app] { KvEndAtTermination(app); });
        ASSERT_TRUE(termination.IsWatching());
        exchange.router->ClearRecord();

        std::vector<std::string> boxes; // their texts, in order
        std::vector<std::string> dialogs; // any other modal window opened while Buy runs
        bool buying = true;
        bool answeredByTest = false;
        {
            kv32test::ModalWatch watch([&](QDialog& dialog) {
                auto* box = qobject_cast<CMessageBoxDlg*>(&dialog);
                if (box == nullptr) {
                    // The host's pop-ups (news, messages) may come meanwhile; they are no
                    // command's.
                    if (buying)
                        dialogs.push_back(kv32test::DialogKey(dialog));
                    if (auto* own = qobject_cast<fw::Dialog*>(&dialog))
                        own->endDialog(fw::IDCANCEL);
                    return;
                }
                boxes.push_back(kv32test::BoxText(*box));
                if (boxes.size() > 1) {
                    // What the end brings ("You have been logged out.") is read and let go.
                    kv32test::AnswerSafely(*box);
                    return;
                }
                switch (ending) {
                case Ending::Sigterm:
                    ::raise(SIGTERM);
                    break;
                case Ending::DesktopEnds:
                    EXPECT_TRUE(frame->endSessionRequested());
                    break;
                case Ending::HostLogsOff: {
                    app.DoCommand("LOGOFF");
                    // The poll that hears the host while the box is up, then the user's OK.
                    fw::App::instance()->postCommand(frame, ID_KV_REFRESH);
                    QPointer<CMessageBoxDlg> open(box);
                    QTimer::singleShot(0, box, [open, &answeredByTest] {
                        if (open != nullptr && open->isVisible()) {
                            answeredByTest = true;
                            fw::test::pressKey(Qt::Key_Return);
                        }
                    });
                    break;
                }
                }
            });
            ASSERT_NO_FATAL_FAILURE(kv32test::ChooseFromMenu(*frame, "Buy..."));
            buying = false;
            EXPECT_TRUE(kv32test::RunEventsUntil([&] {
                if (ps != nullptr && ending == Ending::HostLogsOff)
                    fw::App::instance()->postCommand(frame, ID_KV_REFRESH);
                return ps == nullptr && (ending != Ending::Sigterm || !frame->isVisible());
            })) << "the session ended";
        }
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.front(), noAccount);
        EXPECT_EQ(answeredByTest, ending == Ending::HostLogsOff)
            << "only the host's logoff waits for the user";
        // No empty order entry over a session that has gone.
        EXPECT_TRUE(dialogs.empty()) << dialogs.front();
        if (ending == Ending::HostLogsOff) {
            ASSERT_GE(boxes.size(), 2u);
            EXPECT_EQ(boxes[1], fw::loadString(IDS_LOGGED_OUT)) << "the host's word comes next";
        } else
            EXPECT_EQ(boxes.size(), 1u) << "nothing waits for the user: " << boxes.back();
        EXPECT_EQ(fw::App::instance()->modalDepth(), 0);

        int logoffs = 0;
        int others = 0;
        for (const kv32test::Msg& m : exchange.router->Requests())
            if (m.type >= kFirstTransaction)
                ++(m.type == kLogoffTransaction ? logoffs : others);
        EXPECT_EQ(logoffs, 1);
        EXPECT_EQ(others, 0);
        EXPECT_EQ(LogoffLines(), 1);
        EXPECT_EQ(printer.ends, 1) << "one print document for the session";
        fw::setMessageBoxHook([](const std::string&, uint32_t type) { return fw::unattendedAnswer(type); });
        exchange.End();
    }
}

// What the host does while the desktop or a signal ends the session.
enum class HostMeanwhile { SecondBoxToCome, RefusesTheLogoff, NeverAnswersTheLogoff };

const char* NameOf(HostMeanwhile host)
{
    switch (host) {
    case HostMeanwhile::SecondBoxToCome:
        return "a reply's second box still to come";
    case HostMeanwhile::RefusesTheLogoff:
        return "the host refuses the logoff";
    case HostMeanwhile::NeverAnswersTheLogoff:
        return "the host never answers the logoff";
    }
    return "";
}

class EndUnattended : public kv32test::ConfirmedSession {
protected:
    void SetUp() override
    {
        ConfirmedSession::SetUp();
        // The program's exit closes its main window; the test's process goes on.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override
    {
        ConfirmedSession::TearDown();
        QApplication::setQuitOnLastWindowClosed(true);
    }

    // The exchange answers, except where the case has the host say or do otherwise.
    void ScriptTheHost(HostMeanwhile host)
    {
        exchange.router->AnswerOrDropWith(
            [this, host](const std::vector<kv32test::Msg>& request) -> std::optional<std::vector<kv32test::Msg>> {
                const int type = request.empty() ? 0 : request.front().type;
                if (type == kTrOperator && host == HostMeanwhile::SecondBoxToCome)
                    return std::vector<kv32test::Msg> { { 193, kAccepted }, { 192, kRefused }, kv32test::End() };
                if (type == kLogoffTransaction && host == HostMeanwhile::RefusesTheLogoff)
                    return std::vector<kv32test::Msg> { { 192, "User is not logged on." }, kv32test::End() };
                if (type == kLogoffTransaction && host == HostMeanwhile::NeverAnswersTheLogoff)
                    return std::nullopt;
                std::vector<kv32test::Msg> reply;
                for (const exchange::ReplyMessage& m : exchange.link->Ask(request))
                    reply.push_back({ m.type, m.data });
                return reply;
            });
    }

    static constexpr const char* kAccepted = "Logon verification is on.";
    static constexpr const char* kRefused = "Logon verification is refused for one firm.";
};

TEST_F(EndUnattended, NoBoxHoldsTheEndAndTheProgramEndsSavedAndLoggedOffOnce)
{
    for (const Ending ending : { Ending::Sigterm, Ending::DesktopEnds }) {
        for (const HostMeanwhile host :
            { HostMeanwhile::SecondBoxToCome, HostMeanwhile::RefusesTheLogoff, HostMeanwhile::NeverAnswersTheLogoff }) {
            SCOPED_TRACE(std::string(NameOf(ending)) + ", " + NameOf(host));
            ASSERT_NO_FATAL_FAILURE(LogOn("SUP1"));
            CKvApp& app = *exchange.app;
            CMainFrame* frame = exchange.frame;
            const std::filesystem::path settings = ps->DefaultSettingsFile();
            std::error_code ec;
            std::filesystem::remove(settings, ec);
            CKvTerminationWatch termination([&app] { KvEndAtTermination(app); });
            ASSERT_TRUE(termination.IsWatching());
            ScriptTheHost(host);
            exchange.router->ClearRecord();

            const auto endTheSession = [&] {
                if (ending == Ending::Sigterm)
                    ::raise(SIGTERM);
                else
                    EXPECT_TRUE(frame->endSessionRequested());
            };
            bool ended = false;
            std::vector<std::string> boxes; // every box shown, in order
            std::vector<std::string> afterTheEnd; // any window shown once the end began
            {
                kv32test::ModalWatch watch([&](QDialog& dialog) {
                    auto* box = qobject_cast<CMessageBoxDlg*>(&dialog);
                    const std::string key = box != nullptr ? kv32test::BoxText(*box) : kv32test::DialogKey(dialog);
                    boxes.push_back(key);
                    if (ended) {
                        // Nobody would be there: the test lets it go so as not to hang.
                        afterTheEnd.push_back(key);
                        kv32test::Dismiss(dialog);
                    } else if (box != nullptr && kv32test::IsQuestion(*box)) {
                        // "Are you sure?" before the command goes to the host.
                        kv32test::PressAnswer(*box, fw::IDYES);
                    } else if (box != nullptr && key == kAccepted) {
                        ended = true;
                        endTheSession();
                    } else
                        kv32test::Dismiss(dialog);
                });
                if (host == HostMeanwhile::SecondBoxToCome)
                    ASSERT_NO_FATAL_FAILURE(kv32test::ChooseFromMenuById(*frame, ID_OPR_LOGON_VERIFY_ON));
                else {
                    ended = true;
                    endTheSession();
                }
                EXPECT_TRUE(kv32test::RunEventsUntil(
                    [&] { return ended && ps == nullptr && (ending != Ending::Sigterm || !frame->isVisible()); }))
                    << "the program ended with nobody answering";
            }
            EXPECT_TRUE(afterTheEnd.empty()) << "shown after the end began: " << afterTheEnd.front();
            if (host == HostMeanwhile::SecondBoxToCome) {
                ASSERT_FALSE(boxes.empty());
                EXPECT_EQ(boxes.back(), kAccepted) << "the reply's second text was not shown";
            }
            EXPECT_EQ(fw::App::instance()->modalDepth(), 0);
            EXPECT_TRUE(std::filesystem::exists(settings)) << "the settings were saved";
            std::vector<int> expected { kLogoffTransaction };
            if (host == HostMeanwhile::SecondBoxToCome)
                expected.push_back(kTrOperator);
            std::sort(expected.begin(), expected.end());
            const std::vector<int> sent = kv32test::SortedTypes(kv32test::Transactions(exchange.router->Requests()));
            EXPECT_EQ(sent, expected) << "sent " << kv32test::TypesText(sent);
            EndProgram();
        }
    }
}

// With no session, SIGTERM finds the logon dialog open, or the logon's own box over it (a name
// the host's code page lacks): the program ends all the same, nobody answering, and nothing
// goes to the host.
TEST_F(EndUnattended, WithNoSessionTheLogonDialogHoldsNothing)
{
    for (const bool boxOverTheDialog : { false, true }) {
        SCOPED_TRACE(boxOverTheDialog ? "the logon's box over its dialog" : "the logon dialog");
        // Logged on and off from the menu: the next "Log on..." asks who the user is.
        ASSERT_NO_FATAL_FAILURE(LogOn(kUser));
        CKvApp& app = *exchange.app;
        CMainFrame* frame = exchange.frame;
        {
            kv32test::ModalWatch boxes([](QDialog& dialog) { kv32test::Dismiss(dialog); });
            ASSERT_NO_FATAL_FAILURE(kv32test::ChooseFromMenuById(*frame, ID_KV_LOGOFF));
        }
        ASSERT_EQ(ps, nullptr);
        CKvTerminationWatch termination([&app] { KvEndAtTermination(app); });
        ASSERT_TRUE(termination.IsWatching());
        exchange.router->ClearRecord();
        bool raised = false;
        std::vector<std::string> shown;
        {
            kv32test::ModalWatch watch([&](QDialog& dialog) {
                auto* box = qobject_cast<CMessageBoxDlg*>(&dialog);
                shown.push_back(box != nullptr ? kv32test::BoxText(*box) : kv32test::DialogKey(dialog));
                if (raised) {
                    // Nobody would be there: the test lets it go so as not to hang.
                    kv32test::Dismiss(dialog);
                    return;
                }
                if (box == nullptr && boxOverTheDialog) {
                    auto* own = qobject_cast<fw::Dialog*>(&dialog);
                    ASSERT_NE(own, nullptr);
                    auto* name = own->itemAs<QLineEdit>(IDC_LOGON_USER);
                    ASSERT_NE(name, nullptr);
                    name->setFocus();
                    name->selectAll();
                    // A key of a Cyrillic layout: Windows-1250 has no such letter.
                    QKeyEvent letter(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\u0416"));
                    QApplication::sendEvent(name, &letter);
                    QTest::keyClick(name, Qt::Key_Return);
                    return;
                }
                raised = true;
                ::raise(SIGTERM);
                // Left waiting, the test would wait with it: after ten seconds it fails and lets
                // the window go.
                QTimer::singleShot(10000, &dialog, [&dialog] {
                    if (dialog.isVisible()) {
                        ADD_FAILURE() << "the end waits for the window that was open";
                        kv32test::Dismiss(dialog);
                    }
                });
            });
            ASSERT_NO_FATAL_FAILURE(kv32test::ChooseFromMenuById(*frame, ID_KV_LOGON));
            EXPECT_TRUE(kv32test::RunEventsUntil([&] { return raised && !frame->isVisible(); }))
                << "the program ended with nobody answering";
        }
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), "dialog " + std::to_string(IDD_LOGON));
        EXPECT_EQ(shown.size(), boxOverTheDialog ? 2u : 1u) << "shown after the end began: " << shown.back();
        EXPECT_EQ(ps, nullptr);
        EXPECT_EQ(fw::App::instance()->modalDepth(), 0);
        EXPECT_TRUE(kv32test::Transactions(exchange.router->Requests()).empty()) << "nothing went to the host";
        EndProgram();
    }
}

} // namespace

#endif
