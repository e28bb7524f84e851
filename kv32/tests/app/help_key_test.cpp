// F1 over the program's list windows: the help context of each kind of window and the one line
// the frame's help shows on a system without a help file.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fw/core/strings.h"
#include "fw/ui/view.h"
#include "kv32/logic/host/app_commands.h"
#include "kv32/logic/host/command_bindings.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/app/session_core.h"
#include "kvcore/router/kv_trace.h"
#include "started_app.h"

namespace {

class HelpKey : public StartedApp { };

// F1 over a list window asks for the help of its kind of window, by the command that opens that
// kind (or the frame's own help for a window without one); there is no help file on this
// system, and the status bar's message pane says so in one line, in the program's language.
TEST_F(HelpKey, F1OverAListWindowSaysInTheStatusBarThatThereIsNoHelpFile)
{
    CSessionCore session;
    ps = &session;
    frame->SetInterface(IDR_KV_LOGGED_ON);
    std::vector<std::string> trace;
    KvSetTraceSink([&](const std::string& line) { trace.push_back(line); });
    int withContext = 0;
    for (const CKvOpenCommand& open : KvOpenCommands()) {
        SCOPED_TRACE(open.commandId);
        ASSERT_NE(app->OpenTable(open.tableId, true, true, nullptr), nullptr);
        fw::View* view = frame->activeView();
        ASSERT_NE(view, nullptr);
        const bool hungarian = open.commandId % 2 == 1;
        fw::setLanguage(hungarian ? fw::Language::Hungarian : fw::Language::English);
        frame->setPaneText(CMainFrameCoreLogic::PaneMessage, "");
        trace.clear();
        QTest::keyClick(view, Qt::Key_F1);
        EXPECT_EQ(frame->paneText(CMainFrameCoreLogic::PaneMessage),
            hungarian ? "Nincs el\xE9rhet\xF5 s\xFAg\xF3: ezen a rendszeren nincs s\xFAg\xF3\x66\xE1jl."
                      : "No help is available: this system has no help file.");
        // The context names a command that opens a window of this very kind.
        const std::uint32_t context = KvListWindowHelpContext(open.tableId);
        if (context != 0) {
            ++withContext;
            const auto opener = std::find_if(KvOpenCommands().begin(), KvOpenCommands().end(),
                [&](const CKvOpenCommand& o) { return kHelpContextBase + o.commandId == context; });
            ASSERT_NE(opener, KvOpenCommands().end());
            EXPECT_EQ(opener->tableId, open.tableId);
        }
        char expected[16];
        std::snprintf(expected, sizeof expected, "0x%X", static_cast<unsigned>(context));
        ASSERT_EQ(trace.size(), 1u);
        EXPECT_NE(trace[0].find(std::string("context ") + expected), std::string::npos) << trace[0];
    }
    fw::setLanguage(fw::Language::English);
    KvSetTraceSink({});
    EXPECT_GT(withContext, 10);
    app->CloseAllDocuments();
    ps = nullptr;
}

} // namespace
