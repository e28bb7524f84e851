// Every file the program keeps for its user, damaged on disk in every way a disk or a hand
// can damage it, never stops a logon and never costs the user what they do next: logged on
// from the menu with the user and password typed, the user is told once per file, naming it;
// the damaged bytes are kept aside as they were; what the user then sets is saved at logoff
// and comes back in the next run of the program. A settings folder that is read-only at
// logoff keeps every file as it was, and says so.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "fw/core/codepage.h"
#include "fw/core/msgbox.h"
#include "fw/test/fwtest.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/host/tr_acc_local.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/local_order_table.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/app/session_core.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/router/cvorl.h"
#include "support/exchange_app.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"
#include "support/test_data.h"
#include "typed_logon.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "BRK1T1";
constexpr unsigned kOrdersWindow = 8;
constexpr unsigned kTradesWindow = 9;
constexpr unsigned kOpenOrders = 32797;
constexpr unsigned kOpenTrades = 32798;

enum class Fault { Empty, Cut, Garbage, WrongMark, Unreadable, Folder, ReadOnlyFolderAtLogoff };

const char* FaultName(Fault fault)
{
    switch (fault) {
    case Fault::Empty:
        return "ZeroLength";
    case Fault::Cut:
        return "CutInARecord";
    case Fault::Garbage:
        return "RandomBytesOfTheRightLength";
    case Fault::WrongMark:
        return "WrongMarkOrVersion";
    case Fault::Unreadable:
        return "NoReadPermission";
    case Fault::Folder:
        return "AFolderInItsPlace";
    case Fault::ReadOnlyFolderAtLogoff:
        return "ReadOnlySettingsFolderAtLogoff";
    }
    return "";
}

// The user's files in the settings folder. A text file of names is read as it comes, so
// only a file that cannot be opened at all counts as damaged there.
struct UserFile {
    std::string name;
    bool textOnly = false;
};

std::vector<UserFile> UserFiles()
{
    const std::string user = kUser;
    return { { user + ".kvs" }, { user + ".wks" }, { "firms.kva" }, { "users.kva" }, { "secs.kva" },
        { "ordcount.kva" }, { "logs.kvl" }, { user + ".kvd" }, { "audits.kv" }, { user + ".tra" },
        { user + ".pob" }, { "EnBoardNames.txt", true } };
}

bool Applies(const UserFile& file, Fault fault)
{
    return !file.textOnly || fault == Fault::Unreadable || fault == Fault::Folder;
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The bytes a fault leaves of a good file.
std::string Damaged(const std::string& good, Fault fault, std::mt19937& random)
{
    switch (fault) {
    case Fault::Empty:
        return {};
    case Fault::Cut:
        return good.substr(0, good.size() / 2);
    case Fault::Garbage: {
        std::string bytes(good.size(), '\0');
        for (char& b : bytes)
            b = static_cast<char>(random() & 0xFF);
        return bytes;
    }
    case Fault::WrongMark: {
        // The first word is the mark, the version or the count the rest depends on.
        std::string bytes = good;
        for (size_t i = 0; i < std::min<size_t>(2, bytes.size()); ++i)
            bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        return bytes;
    }
    default:
        return good;
    }
}

class UserFilesRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(settings.Path().empty());
        ASSERT_FALSE(work.Path().empty());
        working = std::make_unique<kv32test::WorkingFolder>(work.Path());
        inis.Write("kv32.ini", "[general]\nLogoPeriod=0\n");
        userPath = std::make_unique<kvtest::ScopedEnv>("kv3userpath", settings.Path().c_str());
        for (const char* name : { "firms.kva", "users.kva", "secs.kva" })
            fs::copy_file(kv32test::TestDataDir() + "/" + name, settings.Path() / name);
        fs::copy_file(
            kv32test::TestDataDir() + "/trader01.kvd", settings.Path() / (std::string(kUser) + ".kvd"));
        CTrAccLocalArray accounts;
        accounts.m_entries.push_back(CTrAccLocal { "BRK1A1", "Own account" });
        ASSERT_TRUE(accounts.SaveFile(settings.Path() / (std::string(kUser) + ".tra")));
        WriteBytes(settings.Path() / "EnBoardNames.txt", "XXXX Nothing\n");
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
        ASSERT_NO_FATAL_FAILURE(exchange.Start(kUser));
        // A program that starts is not connected: the logon dialog connects it.
        if (pvorl->IsConnect())
            pvorl->Disconnect();
        int dialogs = 0;
        ASSERT_NO_FATAL_FAILURE(kv32test::LogOnFromTheMenu(*exchange.frame, kUser, dialogs));
        EXPECT_EQ(dialogs, 1);
        ASSERT_NE(ps, nullptr) << (boxes.empty() ? std::string("no session") : boxes.front());
    }

    void LogOff()
    {
        ASSERT_NO_FATAL_FAILURE(kv32test::ChooseFromMenu(*exchange.frame, "Log off"));
        ASSERT_EQ(ps, nullptr);
        // The host's own answer to the logoff is not about files.
        std::erase(boxes, std::string("Logged off."));
    }

    fs::path PathOf(const UserFile& file) const { return settings.Path() / file.name; }

    // A first run leaves every file of the user's as the program writes it: their bytes.
    void FirstRun(std::map<std::string, std::string>& good)
    {
        ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
        EXPECT_EQ(boxes, std::vector<std::string> {});
        ASSERT_TRUE(fw::App::runCommandIfEnabled(exchange.frame, kOpenOrders));
        DefSelTable().AddSelection("Noon");
        CLocalOrderRec order;
        std::strcpy(order.szReference, "FIRSTRUN");
        ASSERT_GE(LocalOrderTable().Insert(order), 0);
        ASSERT_NO_FATAL_FAILURE(LogOff());
        EXPECT_EQ(boxes, std::vector<std::string> {});
        for (const UserFile& file : UserFiles()) {
            ASSERT_TRUE(fs::is_regular_file(PathOf(file))) << file.name;
            good[file.name] = ReadBytes(PathOf(file));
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

    void ExpectEverythingBack()
    {
        EXPECT_EQ(ps->m_bMouse, 0);
        EXPECT_NE(exchange.app->GetFirstDoc(kTradesWindow), nullptr);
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
        for (const UserFile& file : UserFiles())
            fs::create_directory(PathOf(file).string() + ".tmp" + std::to_string(::getpid()));
    }
    void AllowWrites()
    {
        ::chmod(settings.Path().c_str(), 0700);
        for (const UserFile& file : UserFiles())
            fs::remove(PathOf(file).string() + ".tmp" + std::to_string(::getpid()));
    }

    kvtest::ScratchIniDir inis;
    kv32test::ScratchFolder settings { "kvsettings" };
    kv32test::ScratchFolder work { "kvwork" };
    std::unique_ptr<kv32test::WorkingFolder> working;
    std::unique_ptr<kvtest::ScopedEnv> userPath;
    fw::test::ManualClock clock;
    kv32test::ExchangeApp exchange;
    std::vector<std::string> boxes;
};

class UserFileFaults : public UserFilesRuns, public ::testing::WithParamInterface<Fault> { };

TEST_P(UserFileFaults, TheLogonSucceedsTheFileIsKeptAsideAndTheNextRunHasWhatTheUserSetSince)
{
    const Fault fault = GetParam();
    if (fault == Fault::Unreadable && ::geteuid() == 0)
        GTEST_SKIP() << "running as root: a file without read permission reads all the same";

    std::map<std::string, std::string> good;
    ASSERT_NO_FATAL_FAILURE(FirstRun(good));

    if (fault == Fault::ReadOnlyFolderAtLogoff) {
        ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
        EXPECT_EQ(boxes, std::vector<std::string> {});
        ASSERT_NO_FATAL_FAILURE(SetEverything());
        good[std::string(kUser) + ".tra"] = ReadBytes(PathOf({ std::string(kUser) + ".tra" }));
        ASSERT_NO_FATAL_FAILURE(RefuseWrites());
        ASSERT_NO_FATAL_FAILURE(LogOff());
        AllowWrites();
        EXPECT_FALSE(boxes.empty()) << "a logoff that kept nothing says so";
        for (const UserFile& file : UserFiles())
            EXPECT_EQ(ReadBytes(PathOf(file)), good[file.name]) << file.name;
        boxes.clear();
        // The next run finds the files of the first.
        ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
        EXPECT_EQ(boxes, std::vector<std::string> {});
        EXPECT_NE(exchange.app->GetFirstDoc(kOrdersWindow), nullptr);
        EXPECT_EQ(exchange.app->GetFirstDoc(kTradesWindow), nullptr);
        EXPECT_EQ(ps->m_bMouse, 1);
        return;
    }

    // Every file damaged at once.
    std::mt19937 random(62);
    std::map<std::string, std::string> damaged;
    for (const UserFile& file : UserFiles()) {
        if (!Applies(file, fault))
            continue;
        const fs::path path = PathOf(file);
        if (fault == Fault::Folder) {
            fs::remove(path);
            fs::create_directory(path);
            WriteBytes(path / "inside", "kept");
            continue;
        }
        damaged[file.name] = Damaged(good[file.name], fault, random);
        WriteBytes(path, damaged[file.name]);
        if (fault == Fault::Unreadable) {
            ASSERT_EQ(::chmod(path.c_str(), 0), 0);
        }
    }

    // The next run logs on all the same and tells of each file once, by its name.
    ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
    for (const UserFile& file : UserFiles()) {
        if (!Applies(file, fault))
            continue;
        const std::string path = PathOf(file).string();
        EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                      [&path](const std::string& box) { return box.find(path + " ") != std::string::npos; }),
            1)
            << file.name;
        const fs::path aside = path + ".damaged";
        if (fault == Fault::Folder) {
            EXPECT_EQ(ReadBytes(aside / "inside"), "kept") << file.name;
        } else {
            ::chmod(aside.c_str(), 0600);
            EXPECT_EQ(ReadBytes(aside), damaged[file.name]) << file.name;
        }
    }
    const std::vector<UserFile> files = UserFiles();
    EXPECT_EQ(boxes.size(),
        static_cast<size_t>(std::count_if(
            files.begin(), files.end(), [fault](const UserFile& f) { return Applies(f, fault); })))
        << ::testing::PrintToString(boxes);
    boxes.clear();

    // What the user sets now is kept at logoff and comes back in the next run.
    ASSERT_NO_FATAL_FAILURE(SetEverything());
    ASSERT_NO_FATAL_FAILURE(LogOff());
    EXPECT_EQ(boxes, std::vector<std::string> {});
    ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
    EXPECT_EQ(boxes, std::vector<std::string> {});
    ExpectEverythingBack();
}

// Where the folder refuses to move a damaged file aside, the user hears so, by the file's
// name, and the session writes nothing over it; the logon goes on all the same.
TEST_F(UserFilesRuns, ADamagedFileThatCannotBeMovedAsideIsNeitherLostNorWrittenOver)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: a read-only folder takes a rename all the same";
    std::map<std::string, std::string> good;
    ASSERT_NO_FATAL_FAILURE(FirstRun(good));
    std::map<std::string, std::string> damaged;
    for (const UserFile& file : UserFiles()) {
        if (file.textOnly)
            continue;
        damaged[file.name] = good[file.name].substr(0, good[file.name].size() / 2);
        WriteBytes(PathOf(file), damaged[file.name]);
    }
    ASSERT_EQ(::chmod(settings.Path().c_str(), 0500), 0);
    ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
    for (const auto& [name, bytes] : damaged) {
        const std::string path = (settings.Path() / name).string();
        EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                      [&path](const std::string& box) { return box.find(path + " ") != std::string::npos; }),
            1)
            << name;
    }
    ASSERT_NO_FATAL_FAILURE(SetEverything(false));
    ASSERT_NO_FATAL_FAILURE(LogOff());
    ::chmod(settings.Path().c_str(), 0700);
    for (const auto& [name, bytes] : damaged)
        EXPECT_EQ(ReadBytes(settings.Path() / name), bytes) << name;
}

// Switching to a workspace that cannot be read whole leaves the windows as they are and
// the workspace in use where it was: its file reads the same after the switch and the logoff,
// and the next run brings its windows back.
TEST_F(UserFilesRuns, AFailedSwitchToADamagedWorkspaceCostsNothingOfTheWorkspaceInUse)
{
    ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
    ASSERT_TRUE(fw::App::runCommandIfEnabled(exchange.frame, kOpenOrders));
    ASSERT_TRUE(fw::App::runCommandIfEnabled(exchange.frame, ID_KV_WORKSPACE_1));
    ASSERT_NO_FATAL_FAILURE(LogOff());
    boxes.clear();
    const fs::path slot1 = settings.Path() / (std::string(kUser) + "1.wks");
    const fs::path slot2 = settings.Path() / (std::string(kUser) + "2.wks");
    const std::string good = ReadBytes(slot1);
    ASSERT_GT(good.size(), 100u);

    struct Damage {
        const char* name;
        std::string bytes;
    };
    const Damage damages[] = {
        { "cut in the middle", good.substr(0, good.size() / 2) },
        { "a forged window count",
            [&good] {
                // The window count sits before the frame's record; count the Orders window's id back.
                std::string bytes = good;
                const std::string orders("\x08\x00", 2);
                const size_t at = bytes.rfind(std::string("\x01\x00", 2) + orders);
                if (at != std::string::npos)
                    bytes[at] = bytes[at + 1] = static_cast<char>(0xFF);
                return bytes;
            }() },
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        WriteBytes(slot2, damage.bytes);
        ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
        EXPECT_EQ(boxes, std::vector<std::string> {});
        CTDoc* orders = exchange.app->GetFirstDoc(kOrdersWindow);
        ASSERT_NE(orders, nullptr);
        const int windows = exchange.app->GetNumberOfDocuments();
        ASSERT_TRUE(fw::App::runCommandIfEnabled(exchange.frame, ID_KV_WORKSPACE_1 + 1));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(slot2.string() + " "), std::string::npos) << boxes[0];
        boxes.clear();
        EXPECT_EQ(exchange.app->GetFirstDoc(kOrdersWindow), orders) << "the window never closed";
        EXPECT_EQ(exchange.app->GetNumberOfDocuments(), windows);
        EXPECT_TRUE(ps->IsCurrentWorkspaceSlot(1));
        EXPECT_EQ(ReadBytes(slot2.string() + ".damaged"), damage.bytes);
        fs::remove(slot2.string() + ".damaged");
        ASSERT_NO_FATAL_FAILURE(LogOff());
        EXPECT_EQ(boxes, std::vector<std::string> {});
        EXPECT_EQ(ReadBytes(slot1), good) << "the workspace in use is written as it was read";
    }
    ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
    EXPECT_NE(exchange.app->GetFirstDoc(kOrdersWindow), nullptr);
    EXPECT_TRUE(ps->IsCurrentWorkspaceSlot(1));
}

INSTANTIATE_TEST_SUITE_P(EveryFault, UserFileFaults,
    ::testing::Values(Fault::Empty, Fault::Cut, Fault::Garbage, Fault::WrongMark, Fault::Unreadable,
        Fault::Folder, Fault::ReadOnlyFolderAtLogoff),
    [](const ::testing::TestParamInfo<Fault>& info) { return FaultName(info.param); });

} // namespace

#endif
