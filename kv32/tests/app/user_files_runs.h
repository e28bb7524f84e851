// Runs of the program against the simulated exchange with a settings folder apart from the
// working folder, logged on from the menu with the user and password typed: the first run that
// leaves every file of the user's as the program writes it, what a user then sets in each of
// them, and the check that the next run has it back. For the tests of the user's files under
// damage.
#pragma once

#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "fw/core/codepage.h"
#include "fw/core/msgbox.h"
#include "fw/test/fwtest.h"
#include "kv32/logic/host/local_permissions.h"
#include "kv32/logic/host/msgtypes.h"
#include "kv32/logic/host/permissions.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/host/tr_acc_local.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/local_order_table.h"
#include "kv32/logic/tables/right_table.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/app/session_core.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/router/cvorl.h"
#include "kvcore/session/damaged_files.h"
#include "support/exchange_app.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"
#include "support/test_data.h"
#include "typed_logon.h"

namespace kv32test {

namespace fs = std::filesystem;

inline constexpr const char* kFilesUser = "BRK1T1";
inline constexpr unsigned kOrdersWindow = 8;
inline constexpr unsigned kTradesWindow = 9;
inline constexpr unsigned kOpenOrders = 32797;
inline constexpr unsigned kOpenTrades = 32798;

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

inline void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The boxes that name a file.
inline long BoxesNaming(const std::vector<std::string>& boxes, const std::string& path)
{
    return std::count_if(boxes.begin(), boxes.end(),
        [&path](const std::string& box) { return box.find(path + " ") != std::string::npos; });
}

// A local permission file that grants what the host grants: every message type of the host's
// rights table with the rights value of its first record, every operator code of the operator
// transaction.
inline std::string PermissionFileOfTheHostsRights()
{
    std::string types = "[MsgTypes]\n";
    std::string codes = "[OprCodes]\n";
    CRightTable& rights = RightTable();
    for (int i = 0; i < rights.GetCount(); ++i) {
        const RightRec& r = *rights.GetRec(i);
        if (rights.FindByType(r.nMsgType) == i)
            types += std::to_string(r.nMsgType) + "=" + std::to_string(r.nValue) + "\n";
        if (r.nMsgType == MSGTYPE_OPERATOR)
            codes += std::to_string(r.nOprCode) + "=" + std::to_string(r.nValue) + "\n";
    }
    return types + codes;
}

class UserFilesRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(settings.Path().empty());
        ASSERT_FALSE(work.Path().empty());
        working = std::make_unique<WorkingFolder>(work.Path());
        inis.Write("kv32.ini", "[general]\nLogoPeriod=0\n");
        userPath = std::make_unique<kvtest::ScopedEnv>("kv3userpath", settings.Path().c_str());
        for (const char* name : { "firms.kva", "users.kva", "secs.kva" })
            fs::copy_file(TestDataDir() + "/" + name, settings.Path() / name);
        fs::copy_file(TestDataDir() + "/trader01.kvd", settings.Path() / (std::string(kFilesUser) + ".kvd"));
        CTrAccLocalArray accounts;
        accounts.m_entries.push_back(CTrAccLocal { "BRK1A1", "Own account" });
        ASSERT_TRUE(accounts.SaveFile(settings.Path() / (std::string(kFilesUser) + ".tra")));
        // What an administrator places for the user; the program only reads these.
        placed["EnBoardNames.txt"] = "XXXX Nothing\n";
        WriteBytes(settings.Path() / "EnBoardNames.txt", placed["EnBoardNames.txt"]);
        usesBefore = KvUserFilesUsed().size();
    }
    void TearDown() override
    {
        exchange.End();
        ::chmod(settings.Path().c_str(), 0700);
        working.reset();
    }

    // A run of the program, logged on from the menu with the user and password typed.
    void StartAndLogOn()
    {
        exchange.End(); // takes every hook back
        fw::setMessageBoxHook([this](const std::string& text, uint32_t flags) {
            boxes.push_back(fw::cp1250ToUtf8(text));
            return (flags & fw::MB_TYPEMASK) == fw::MB_YESNO ? fw::IDYES : fw::IDOK;
        });
        ASSERT_NO_FATAL_FAILURE(exchange.Start(kFilesUser));
        // A program that starts is not connected: the logon dialog connects it.
        if (pvorl->IsConnect())
            pvorl->Disconnect();
        int dialogs = 0;
        ASSERT_NO_FATAL_FAILURE(LogOnFromTheMenu(*exchange.frame, kFilesUser, dialogs));
        EXPECT_EQ(dialogs, 1);
        ASSERT_NE(ps, nullptr) << (boxes.empty() ? std::string("no session") : boxes.front());
    }

    void LogOff()
    {
        ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(*exchange.frame, "Log off"));
        ASSERT_EQ(ps, nullptr);
        // The host's own answer to the logoff is not about files.
        std::erase(boxes, std::string("Logged off."));
    }

    // Whether each command the rights decide is allowed now.
    static std::map<unsigned, bool> CommandsAllowed()
    {
        std::map<unsigned, bool> allowed;
        for (const CommandPermission& row : CommandPermissionTable())
            allowed[row.commandId] = IsCommandAllowed(row.commandId);
        return allowed;
    }

    // A first run (a logon, a day's work, a logoff) leaves every file of the user's as the
    // program writes it: the program names them, and they keep their bytes in `good`. The
    // files the program only reads are placed as an administrator would, granting what the
    // host grants.
    void FirstRun()
    {
        ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
        EXPECT_EQ(boxes, std::vector<std::string> {});
        ASSERT_TRUE(fw::App::runCommandIfEnabled(exchange.frame, kOpenOrders));
        DefSelTable().AddSelection("Noon");
        CLocalOrderRec order;
        std::strcpy(order.szReference, "FIRSTRUN");
        ASSERT_GE(LocalOrderTable().Insert(order), 0);
        hostAllows = CommandsAllowed();
        placed[kKvLocalPermissionFile] = PermissionFileOfTheHostsRights();
        ASSERT_NO_FATAL_FAILURE(LogOff());
        EXPECT_EQ(boxes, std::vector<std::string> {});
        const std::vector<KvUserFileUse> all = KvUserFilesUsed();
        files.assign(all.begin() + static_cast<long>(usesBefore), all.end());
        for (const KvUserFileUse& file : files) {
            const std::string name = fs::path(file.path).filename().string();
            if (file.kind == KvUserFileKind::PlacedForReading) {
                ASSERT_TRUE(placed.contains(name))
                    << file.path << ": what does an administrator place there?";
                WriteBytes(file.path, placed[name]);
            }
            ASSERT_TRUE(fs::is_regular_file(file.path)) << file.path;
            good[file.path] = ReadBytes(file.path);
        }
    }

    // What the user sets in a session, in every file of theirs; the trading accounts are
    // written at once (the dialog's OK), where the folder takes them.
    void SetEverything(bool folderTakesFiles = true)
    {
        ASSERT_TRUE(fw::App::runCommandIfEnabled(exchange.frame, ID_KV_OPTIONS_MOUSE));
        ASSERT_TRUE(fw::App::runCommandIfEnabled(exchange.frame, kOpenTrades));
        CAlertLimits firm, user;
        std::strcpy(firm.szCode, "FIRMX");
        std::strcpy(user.szCode, "TRADERX");
        FirmAlertTable().AddRec(firm);
        UserAlertTable().AddRec(user);
        CSecAlertLimits security;
        std::strcpy(security.szCode, "SECURITYX");
        SecAlertTable().AddRec(security);
        ASSERT_GE(OrdCountAlertTable().AddAlert("BRDX", "", true, 5, 6, 7, 8), 0);
        CLogEntry entry;
        entry.InitKind6000(CDateTime(2026, 12, 13, 9, 30, 0), "FAULTS", "set after the damage");
        AlertLogTable().AddEntry(entry, 0);
        DefSelTable().AddSelection("Evening");
        if (AuditEventTypeTable().GetCount() > 0)
            AuditEventTypeTable().GetRec(0)->szOverride[0] = 'S';
        CTrAccLocalArray* accounts = GetCurrentSessionData();
        ASSERT_NE(accounts, nullptr);
        accounts->m_entries.push_back(CTrAccLocal { "BRK1AX", "Set after the damage" });
        EXPECT_EQ(accounts->SaveFile(KvTrAccFilePath()), folderTakesFiles); // what the dialog's OK does
        CLocalOrderRec order;
        std::strcpy(order.szReference, "FAULTS");
        ASSERT_GE(LocalOrderTable().Insert(order), 0);
    }

    // `windowsBack`: whether the workspace of the run before was written (one that had to stay
    // as it was read keeps the windows it held).
    void ExpectEverythingBack(bool windowsBack = true)
    {
        EXPECT_EQ(ps->m_bMouse, 0);
        EXPECT_EQ(exchange.app->GetFirstDoc(kTradesWindow) != nullptr, windowsBack);
        EXPECT_GE(FirmAlertTable().FindByCode("FIRMX"), 0);
        EXPECT_GE(UserAlertTable().FindByCode("TRADERX"), 0);
        EXPECT_GE(SecAlertTable().FindByCode("SECURITYX"), 0);
        EXPECT_GE(OrdCountAlertTable().Find("BRDX", "", true), 0);
        bool logged = false;
        for (int i = 0; i < AlertLogTable().GetCount(); ++i)
            logged = logged || std::string(AlertLogTable().GetRec(i)->szText) == "set after the damage";
        EXPECT_TRUE(logged);
        EXPECT_TRUE(std::any_of(DefSelTable().m_entries.begin(), DefSelTable().m_entries.end(),
            [](const CDefSelEntry& e) { return e.name == "Evening" && e.bDeleted == 0; }));
        if (AuditEventTypeTable().GetCount() > 0) {
            EXPECT_STREQ(AuditEventTypeTable().GetRec(0)->szOverride, "S");
        }
        std::string text;
        ASSERT_NE(GetCurrentSessionData(), nullptr);
        EXPECT_TRUE(GetCurrentSessionData()->FindName("BRK1AX", text));
        bool ordered = false;
        for (int i = 0; i < LocalOrderTable().GetSize(); ++i)
            ordered = ordered || std::string(LocalOrderTable().GetAt(i)->szReference) == "FAULTS";
        EXPECT_TRUE(ordered);
    }

    // Every write of the logoff refused: the folder read-only, or, for a user the folder
    // cannot refuse (root), every file's temporary name taken by a folder.
    void RefuseWrites()
    {
        if (::geteuid() != 0) {
            ASSERT_EQ(::chmod(settings.Path().c_str(), 0500), 0);
            return;
        }
        for (const KvUserFileUse& file : files)
            fs::create_directory(file.path + ".tmp" + std::to_string(::getpid()));
    }
    void AllowWrites()
    {
        ::chmod(settings.Path().c_str(), 0700);
        for (const KvUserFileUse& file : files) {
            std::error_code ec;
            fs::remove(file.path + ".tmp" + std::to_string(::getpid()), ec);
        }
    }

    kvtest::ScratchIniDir inis;
    ScratchFolder settings { "kvsettings" };
    ScratchFolder work { "kvwork" };
    std::unique_ptr<WorkingFolder> working;
    std::unique_ptr<kvtest::ScopedEnv> userPath;
    fw::test::ManualClock clock;
    ExchangeApp exchange;
    std::vector<std::string> boxes;
    // The files the program opened in the first run, as it names them, and their good bytes.
    std::size_t usesBefore = 0;
    std::vector<KvUserFileUse> files;
    std::map<std::string, std::string> good;
    // By file name, the bytes of the files an administrator places for the user.
    std::map<std::string, std::string> placed;
    // What the host's rights allow, command by command.
    std::map<unsigned, bool> hostAllows;
};

} // namespace kv32test

#endif
