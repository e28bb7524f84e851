// Logging on the way a user does: the main frame's "Log on" with the program's own
// session, the host's answers from the simulated exchange behind the scripted router,
// the user's settings in a folder of their own, apart from the folder the program runs
// in. What the logon puts in force is what the user's files and the host's rights say,
// and what one session leaves at logoff the next logon, through the logon dialog,
// finds again; a local permission file stands in for the host's rights.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "fw/core/archive.h"
#include "fw/core/codepage.h"
#include "fw/core/msgbox.h"
#include "fw/test/fwtest.h"
#include "fw/ui/childframe.h"
#include "fw/ui/dialog.h"
#include "fw/ui/view.h"
#include "kv32/app/kv_app.h"
#include "kv32/app/main_frame.h"
#include "kv32/logic/host/app_settings.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/host/tr_acc_local.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/security_table.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/app/session_core.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/router/kv_trace.h"
#include "support/earlier_workspace.h"
#include "support/exchange_app.h"
#include "support/exchange_link.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"
#include "support/scripted_router.h"
#include "support/test_data.h"
#include "typed_logon.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "BRK1T1";
constexpr unsigned kOrdersWindow = 8;
constexpr unsigned kTradesWindow = 9;
constexpr unsigned kOpenOrders = 32797;
constexpr unsigned kOpenTrades = 32798;
constexpr unsigned kSaveAlertsAtLogoff = 33015;
constexpr unsigned kBuy = 32994; // message type 132: every trader's
constexpr unsigned kReferencePrice = 33187; // operator code 55: a supervisor's

using kv32test::ScratchFolder;
using kv32test::WorkingFolder;

// How the user's settings folder is named: by the environment for every user, or by
// the user's own section of "kv32.ini", which is known only once the logon names the user.
enum class FolderNamedBy { Environment, UserSection };

std::string Golden(const char* name)
{
    return kv32test::TestDataDir() + "/" + name;
}

class RealLogon : public ::testing::TestWithParam<FolderNamedBy> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(settings.Path().empty());
        ASSERT_FALSE(work.Path().empty());
        working = std::make_unique<WorkingFolder>(work.Path());
        std::string ini = "[general]\nLogoPeriod=0\n";
        if (GetParam() == FolderNamedBy::UserSection)
            ini += std::string("[") + kUser + "]\nSettingsPath=" + settings.Path().string() + "\n";
        inis.Write("kv32.ini", ini);
        userPath = std::make_unique<kvtest::ScopedEnv>(
            "kv3userpath", GetParam() == FolderNamedBy::Environment ? settings.Path().c_str() : nullptr);
        PutUserFiles();

        fw::setMessageBoxHook([this](const std::string& text, uint32_t) {
            boxes.push_back(fw::cp1250ToUtf8(text));
            return fw::IDOK;
        });
        ASSERT_NO_FATAL_FAILURE(exchange.Start(kUser));
    }
    void TearDown() override
    {
        exchange.End();
        working.reset();
    }

    // What an earlier session left in the settings folder: alert definitions of firms,
    // users and securities, the default selections and the local trading accounts.
    void PutUserFiles() const
    {
        for (const char* name : { "firms.kva", "users.kva", "secs.kva" })
            fs::copy_file(Golden(name), settings.Path() / name);
        fs::copy_file(Golden("trader01.kvd"), settings.Path() / (std::string(kUser) + ".kvd"));
        CTrAccLocalArray accounts;
        accounts.m_entries.push_back(CTrAccLocal { "BRK1A1", "Own account" });
        accounts.m_entries.push_back(CTrAccLocal { "BRK1A2", "Clients" });
        ASSERT_TRUE(accounts.SaveFile(settings.Path() / (std::string(kUser) + ".tra")));
    }

    fw::CmdUI Update(unsigned id) const
    {
        fw::CmdUI ui(id, fw::CmdUI::Source::Menu);
        frame->routeUpdate(ui);
        return ui;
    }

    // What the user's files put in force, whichever way the session began.
    void ExpectTheUsersFilesInForce() const
    {
        EXPECT_EQ(sSettingsPath, settings.Path().string() + "/");
        EXPECT_EQ(FirmAlertTable().GetCount(), 2);
        EXPECT_GE(FirmAlertTable().FindByCode("FIRM1"), 0);
        EXPECT_EQ(UserAlertTable().GetCount(), 1);
        EXPECT_GE(UserAlertTable().FindByCode("TRADER01"), 0);
        EXPECT_EQ(SecAlertTable().GetCount(), 1);
        EXPECT_EQ(DefSelTable().m_sCurrent, "Morning");
        EXPECT_EQ(DefSelTable().m_entries.size(), 2u);
        const CTrAccLocalArray* accounts = GetCurrentSessionData();
        ASSERT_NE(accounts, nullptr);
        EXPECT_EQ(accounts->GetSize(), 2);
        std::string text;
        EXPECT_TRUE(accounts->FindName("BRK1A2", text));
        EXPECT_EQ(text, "Clients");
    }

    void ChooseFromMenu(const QString& text) { kv32test::ChooseFromMenu(*frame, text); }

    void LogOnFromTheMenu(int& logonDialogs) { kv32test::LogOnFromTheMenu(*frame, kUser, logonDialogs); }

    // Logs on again the way the user does after a logoff: the logon dialog, typed.
    void LogOnThroughTheDialog()
    {
        link = std::make_unique<kv32test::ExchangeLink>(*router, kUser);
        ASSERT_FALSE(pvorl->IsConnect());
        int logonDialogs = 0;
        ASSERT_NO_FATAL_FAILURE(LogOnFromTheMenu(logonDialogs));
        EXPECT_EQ(logonDialogs, 1);
        ASSERT_NE(ps, nullptr) << (boxes.empty() ? std::string() : boxes.front());
    }

    // The frame of the window open on a table, if any.
    fw::ChildFrame* WindowOf(unsigned tableId) const
    {
        const CTDoc* doc = app->GetFirstDoc(tableId);
        const auto* view = doc == nullptr ? nullptr : dynamic_cast<const fw::View*>(doc->firstView());
        return view == nullptr ? nullptr : view->parentFrame();
    }

    // Nothing of the user's lands in the folder the program runs in.
    std::vector<std::string> FilesInWorkingFolder() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(work.Path()))
            names.push_back(e.path().filename().string());
        return names;
    }

    kvtest::ScratchIniDir inis;
    ScratchFolder settings { "kvsettings" };
    ScratchFolder work { "kvwork" };
    std::unique_ptr<WorkingFolder> working;
    std::unique_ptr<kvtest::ScopedEnv> userPath;
    fw::test::ManualClock clock;
    kv32test::ExchangeApp exchange;
    std::unique_ptr<CKvApp>& app = exchange.app;
    CMainFrame*& frame = exchange.frame;
    std::unique_ptr<kv32test::ScriptedRouter>& router = exchange.router;
    std::unique_ptr<kv32test::ExchangeLink>& link = exchange.link;
    std::vector<std::string> boxes;
};

TEST_P(RealLogon, PutsTheUsersFilesAndRightsInForceAndTheNextLogonFindsWhatLogoffLeft)
{
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, ID_KV_LOGON));
    ASSERT_NE(ps, nullptr) << (boxes.empty() ? std::string() : boxes.front());
    EXPECT_EQ(ps->m_sUser, kUser);
    EXPECT_EQ(dynamic_cast<CSession*>(ps)->m_sUserFirm, "BRK1");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ExpectTheUsersFilesInForce();
    // The host's rights: a trader may buy, and may not set a reference price.
    EXPECT_TRUE(Update(kBuy).enabled());
    EXPECT_FALSE(Update(kReferencePrice).enabled());
    // The profile's defaults, before the user changes anything.
    EXPECT_EQ(ps->m_bMouse, 1);
    EXPECT_EQ(Update(kSaveAlertsAtLogoff).check(), 1);

    // The user changes options and opens a window the way a user does, then logs off.
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, ID_KV_OPTIONS_MOUSE));
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, kSaveAlertsAtLogoff));
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, kOpenOrders));
    ASSERT_NE(app->GetFirstDoc(kOrdersWindow), nullptr);
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, ID_KV_LOGOFF));
    ASSERT_EQ(ps, nullptr);
    EXPECT_EQ(boxes, std::vector<std::string> { "Logged off." }) << "the host's answer to the logoff";
    boxes.clear();
    EXPECT_EQ(app->GetNumberOfDocuments(), 0);
    EXPECT_TRUE(fs::exists(settings.Path() / (std::string(kUser) + ".kvs")));
    EXPECT_TRUE(fs::exists(settings.Path() / (std::string(kUser) + ".wks")));
    EXPECT_EQ(FilesInWorkingFolder(), std::vector<std::string> {});
    EXPECT_EQ(FirmAlertTable().GetCount(), 0) << "logoff empties the tables";

    // The next logon through the logon dialog, as typed.
    ASSERT_NO_FATAL_FAILURE(LogOnThroughTheDialog());
    EXPECT_EQ(pvorl->User(), kUser);
    EXPECT_EQ(boxes, std::vector<std::string> {}) << "a host that accepts the client version says nothing";
    ExpectTheUsersFilesInForce();
    // The settings the user left, not the profile's defaults, and the window again.
    EXPECT_EQ(ps->m_bMouse, 0);
    EXPECT_EQ(Update(ID_KV_OPTIONS_MOUSE).check(), 0);
    EXPECT_EQ(dynamic_cast<CSession*>(ps)->m_bSaveAlerts, 0);
    EXPECT_EQ(Update(kSaveAlertsAtLogoff).check(), 0);
    EXPECT_NE(app->GetFirstDoc(kOrdersWindow), nullptr);
    EXPECT_EQ(ps->m_settings.workspaceFile, (settings.Path() / (std::string(kUser) + ".wks")).string());
    EXPECT_EQ(FilesInWorkingFolder(), std::vector<std::string> {});
}

// A support case or a benchmark reads from the trace what each table's snapshot cost the
// logon and how much of it was the host's; the securities' dump of the logon is on disk whole,
// one record for each security the table holds.
TEST_P(RealLogon, TheTraceTellsWhatEachSnapshotCostAndTheSecuritiesDumpHoldsEverySecurity)
{
    std::vector<std::string> trace;
    KvSetTraceSink([&trace](const std::string& line) { trace.push_back(line); });
    const bool loggedOn = fw::App::runCommandIfEnabled(frame, ID_KV_LOGON) && ps != nullptr;
    KvSetTraceSink({});
    ASSERT_TRUE(loggedOn) << (boxes.empty() ? std::string() : boxes.front());
    const std::regex securities("snapshot of table 6: [0-9]+ ms, [0-9]+ ms of it waiting for the host's "
                                "([0-9]+) replies");
    const std::regex loggedOnLine("logged on as " + std::string(kUser)
        + " in [0-9]+ ms, the tables' "
          "snapshots loaded in [0-9]+ ms");
    int securityLines = 0, loggedOnLines = 0;
    std::smatch m;
    for (const std::string& line : trace) {
        if (std::regex_match(line, m, securities)) {
            ++securityLines;
            // The list stamp's request and at least one of the snapshot's.
            EXPECT_GE(std::stoi(m[1].str()), 2) << line;
            EXPECT_EQ(loggedOnLines, 0) << "a table's line after the logon's own";
        }
        loggedOnLines += std::regex_match(line, loggedOnLine) ? 1 : 0;
    }
    EXPECT_EQ(securityLines, 1);
    EXPECT_EQ(loggedOnLines, 1);
    // Each page was asked for while the one before was taken in: none came twice or went
    // unanswered.
    for (const std::string& line : trace)
        EXPECT_EQ(line.find("dropped"), std::string::npos) << line;
    std::set<std::string> codes;
    for (int i = 0; i < SecurityTable().GetCount(); ++i)
        EXPECT_TRUE(codes.insert(SecurityTable().GetRec(i)->szCode).second)
            << SecurityTable().GetRec(i)->szCode;

    SecurityTable().WaitForDump();
    auto dump = fw::Archive::loadFile(settings.Path() / "secsdump.te");
    ASSERT_TRUE(dump.has_value());
    dump->readString(); // the list stamp
    const int count = static_cast<int>(dump->readCount(1));
    EXPECT_EQ(count, SecurityTable().GetCount());
    ASSERT_GT(count, 0);
    // Each record's bytes start with its alert link and code, in the table's order.
    const size_t recordBytes = dump->remaining() / static_cast<size_t>(count);
    EXPECT_EQ(dump->remaining(), recordBytes * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::vector<uint8_t> record(recordBytes);
        dump->readBytes(record);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data()) + 4),
            std::string(SecurityTable().GetRec(i)->szCode))
            << i;
    }
}

// The securities come in pages, each asked for while the one before is taken in: logged on from
// the menu, every security of the exchange is in the table once, and again after a logoff and a
// logon typed into the dialog; a news item names its security by instrument as a scan would.
TEST_P(RealLogon, EverySecurityArrivesOnceThroughTheMenusLogonAndAgainAfterALogoff)
{
    std::vector<std::string> trace;
    KvSetTraceSink([&trace](const std::string& line) { trace.push_back(line); });
    int logonDialogs = 0;
    ASSERT_NO_FATAL_FAILURE(LogOnFromTheMenu(logonDialogs));
    ASSERT_NE(ps, nullptr) << (boxes.empty() ? std::string() : boxes.front());
    const auto expectEverySecurityOnce = [](const char* when) {
        CSecurityTable& securities = SecurityTable();
        EXPECT_GT(securities.GetCount(), 100) << when << ": several pages of securities";
        std::set<std::string> codes;
        for (int i = 0; i < securities.GetCount(); ++i)
            EXPECT_TRUE(codes.insert(securities.GetRec(i)->szCode).second)
                << when << " " << securities.GetRec(i)->szCode;
        return securities.GetCount();
    };
    const int first = expectEverySecurityOnce("first logon");
    const auto unpadded = [](std::string id) { return id.erase(id.find_last_not_of(' ') + 1); };
    for (int i = 0; i < NewsTable().GetCount(); ++i) {
        const auto* news = NewsTable().GetRec(i);
        if (news->szSecurityCode[0] == '\0')
            continue;
        std::string shortName;
        for (int s = 0; s < SecurityTable().GetCount() && shortName.empty(); ++s) {
            if (unpadded(SecurityTable().GetRec(s)->szCode + 5) == unpadded(news->szSecurityCode))
                shortName = SecurityTable().GetRec(s)->szShortName;
        }
        EXPECT_EQ(std::string(news->szSecurity), shortName) << news->szSecurityCode;
    }

    ASSERT_NO_FATAL_FAILURE(ChooseFromMenu("Log off"));
    ASSERT_EQ(ps, nullptr);
    EXPECT_EQ(SecurityTable().GetCount(), 0);
    ASSERT_NO_FATAL_FAILURE(LogOnThroughTheDialog());
    EXPECT_EQ(expectEverySecurityOnce("logon after the logoff"), first);
    KvSetTraceSink({});
    for (const std::string& line : trace)
        EXPECT_EQ(line.find("dropped"), std::string::npos) << line;
}

// A workspace that an earlier program wrote (no colours' mark, only the colours of the
// tables that kept them then) still brings back the user's windows where the user left
// them, at the logon that follows.
TEST_P(RealLogon, AWorkspaceOfTheEarlierKindBringsBackTheWindowsWhereTheUserLeftThem)
{
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, ID_KV_LOGON));
    ASSERT_NE(ps, nullptr) << (boxes.empty() ? std::string() : boxes.front());
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, kOpenOrders));
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, kOpenTrades));
    const struct {
        unsigned table;
        QRect where; // where the user puts the window
    } windows[] = {
        { kOrdersWindow, QRect(10, 20, 420, 230) },
        { kTradesWindow, QRect(150, 90, 380, 260) },
    };
    for (const auto& w : windows) {
        fw::ChildFrame* window = WindowOf(w.table);
        ASSERT_NE(window, nullptr) << w.table;
        window->setGeometry(w.where);
    }
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, ID_KV_LOGOFF));
    ASSERT_EQ(ps, nullptr);
    boxes.clear();
    EXPECT_EQ(app->GetNumberOfDocuments(), 0);

    const fs::path workspace = settings.Path() / (std::string(kUser) + ".wks");
    const auto sizeOf = [&workspace] {
        std::error_code ec;
        return fs::file_size(workspace, ec);
    };
    const auto marked = sizeOf();
    ASSERT_TRUE(kv32test::RewriteAsEarlierWorkspace(workspace));
    ASSERT_LT(sizeOf(), marked) << "the mark and the later tables' colours are gone";

    ASSERT_NO_FATAL_FAILURE(LogOnThroughTheDialog());
    EXPECT_EQ(boxes, std::vector<std::string> {}) << "the earlier workspace restores without a word";
    EXPECT_EQ(app->GetNumberOfDocuments(), 2);
    for (const auto& w : windows) {
        const fw::ChildFrame* window = WindowOf(w.table);
        ASSERT_NE(window, nullptr) << w.table;
        EXPECT_EQ(window->geometry(), w.where) << w.table;
    }
    EXPECT_EQ(FilesInWorkingFolder(), std::vector<std::string> {});
}

// A ticker open at the logoff is open after the next logon, once: the workspace (saved on
// logoff) opens it and the settings' reopening, which comes after, leaves it open; the user's
// own Open/Close still closes it.
TEST_P(RealLogon, ATickerOpenAtLogoffIsOpenAfterTheNextLogon)
{
    constexpr unsigned kViewTicker = 33179;
    constexpr unsigned kTickerWindow = 38;
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, ID_KV_LOGON));
    ASSERT_NE(ps, nullptr) << (boxes.empty() ? std::string() : boxes.front());
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, kViewTicker));
    ASSERT_NE(app->GetFirstDoc(kTickerWindow), nullptr);
    const int windows = app->GetNumberOfDocuments();
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, ID_KV_LOGOFF));
    ASSERT_EQ(ps, nullptr);
    boxes.clear();
    ASSERT_NO_FATAL_FAILURE(LogOnThroughTheDialog());
    // The posted commands of the logon run.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_NE(app->GetFirstDoc(kTickerWindow), nullptr) << "the ticker is open after the logon";
    EXPECT_EQ(app->GetNumberOfDocuments(), windows) << "one ticker, not two";
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, ID_KV_TICKER_WINDOW));
    EXPECT_EQ(app->GetFirstDoc(kTickerWindow), nullptr) << "Open/Close Ticker Window closes it";
}

// A local permission file present at logon stands in for the host's rights for the
// whole session: what it lists is offered, what it leaves out is not, whatever the
// host granted.
TEST_P(RealLogon, ALocalPermissionFileStandsInForTheHostsRights)
{
    inis.Write("KvUsrPrm.ini", "[MsgTypes]\n138=1\n[OprCodes]\n55=1\n");
    ASSERT_TRUE(fw::App::runCommandIfEnabled(frame, ID_KV_LOGON));
    ASSERT_NE(ps, nullptr) << (boxes.empty() ? std::string() : boxes.front());
    ExpectTheUsersFilesInForce();
    EXPECT_FALSE(Update(kBuy).enabled()) << "the host grants it, the file does not";
    EXPECT_TRUE(Update(kReferencePrice).enabled()) << "the file grants it, the host does not";
}

INSTANTIATE_TEST_SUITE_P(SettingsFolder, RealLogon,
    ::testing::Values(FolderNamedBy::Environment, FolderNamedBy::UserSection),
    [](const ::testing::TestParamInfo<FolderNamedBy>& info) {
        return info.param == FolderNamedBy::Environment ? "NamedByTheEnvironment" : "NamedByTheUsersSection";
    });

} // namespace

#endif
