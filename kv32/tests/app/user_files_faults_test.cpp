// Every file a session opens for its user, as the program itself names them (a logon, a day's
// work and a logoff), damaged on disk in every way a disk or a hand can damage it, never stops a
// logon and never costs the user what they do next: logged on from the menu with the user and
// password typed, the user is told once per file, naming it; a file the program writes has its
// damaged bytes kept aside as they were, and what the user then sets is saved at logoff and
// comes back in the next run; a file placed for the user that the program only reads stays where
// it is, and takes no right away unseen. A settings folder that is read-only at logoff keeps
// every file as it was, and says so. Under root the cases that need a refusal run again as an
// unprivileged user.
#if KV32_HAVE_EXCHANGE

#include <random>

#include "support/unprivileged_run.h"
#include "user_files_runs.h"

namespace {

using namespace kv32test;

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

// The bytes a fault leaves of a good file. A text cut exactly at a line's end reads as a
// shorter text, so a text file is cut one byte into the line that holds its middle.
std::string Damaged(const KvUserFileUse& file, const std::string& good, Fault fault, std::mt19937& random)
{
    switch (fault) {
    case Fault::Empty:
        return {};
    case Fault::Cut: {
        std::size_t cut = good.size() / 2;
        if (file.kind == KvUserFileKind::PlacedForReading) {
            const std::size_t lineStart = good.rfind('\n', cut);
            cut = lineStart == std::string::npos ? 1 : lineStart + 2;
        }
        return good.substr(0, cut);
    }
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

// What becomes of a file of the user's under a fault.
enum class Outcome {
    SetAside, // its bytes kept under a name of their own, a fresh file written at logoff
    LeftInPlace, // the user told, the file as it was
    Unnoticed, // a plain text read as it comes: nothing to tell, nothing moved
    WrittenAnew, // nothing reads it: written afresh where it can be, nothing to tell
};

Outcome Expected(const KvUserFileUse& file, Fault fault)
{
    if (file.kind == KvUserFileKind::Written)
        return Outcome::SetAside;
    if (file.kind == KvUserFileKind::WrittenOnly)
        return Outcome::WrittenAnew;
    const bool unopenable = fault == Fault::Unreadable || fault == Fault::Folder;
    return file.bytesChecked || unopenable ? Outcome::LeftInPlace : Outcome::Unnoticed;
}

class UserFileFaults : public UserFilesRuns, public ::testing::WithParamInterface<Fault> { };

TEST_P(UserFileFaults, TheLogonSucceedsTheFileIsToldOfAndTheNextRunHasWhatTheUserSetSince)
{
    const Fault fault = GetParam();
    if (fault == Fault::Unreadable && kvtest::RunningAsRoot()) {
        KV_RERUN_UNPRIVILEGED_AND_RETURN();
    }

    ASSERT_NO_FATAL_FAILURE(FirstRun());
    // The files the program only reads are among those it names.
    for (const char* name : { kKvLocalPermissionFile, "EnBoardNames.txt" })
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [name](const KvUserFileUse& f) {
            return fs::path(f.path).filename() == name;
        })) << name;

    if (fault == Fault::ReadOnlyFolderAtLogoff) {
        ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
        EXPECT_EQ(boxes, std::vector<std::string> {});
        ASSERT_NO_FATAL_FAILURE(SetEverything());
        const std::string accounts = (settings.Path() / (std::string(kFilesUser) + ".tra")).string();
        good[accounts] = ReadBytes(accounts);
        ASSERT_NO_FATAL_FAILURE(RefuseWrites());
        ASSERT_NO_FATAL_FAILURE(LogOff());
        AllowWrites();
        EXPECT_FALSE(boxes.empty()) << "a logoff that kept nothing says so";
        for (const KvUserFileUse& file : files) {
            if (file.kind != KvUserFileKind::WrittenOnly) { // written anew by every logon
                EXPECT_EQ(ReadBytes(file.path), good[file.path]) << file.path;
            }
        }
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
    for (const KvUserFileUse& file : files) {
        const fs::path path = file.path;
        if (fault == Fault::Folder) {
            fs::remove(path);
            fs::create_directory(path);
            WriteBytes(path / "inside", "kept");
            continue;
        }
        damaged[file.path] = Damaged(file, good[file.path], fault, random);
        WriteBytes(path, damaged[file.path]);
        if (fault == Fault::Unreadable) {
            ASSERT_EQ(::chmod(path.c_str(), 0), 0);
        }
    }
    // Whether a file still holds what the fault left, where it stood or where it was set aside.
    const auto holdsTheDamage = [&](const std::string& path, const std::string& file) {
        if (fault == Fault::Folder)
            return ReadBytes(fs::path(path) / "inside") == "kept";
        ::chmod(path.c_str(), 0600);
        const bool same = ReadBytes(path) == damaged[file];
        if (fault == Fault::Unreadable)
            ::chmod(path.c_str(), 0);
        return same;
    };

    // The next run logs on all the same, with no right the host grants lost, and tells of each
    // file once, by its name.
    ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
    EXPECT_EQ(CommandsAllowed(), hostAllows) << "no right lost, none gained";
    bool workspaceKept = false;
    std::size_t told = 0;
    for (const KvUserFileUse& file : files) {
        SCOPED_TRACE(file.path);
        const Outcome outcome = Expected(file, fault);
        const bool stillThere = holdsTheDamage(file.path, file.path);
        const bool setAside = KvSomethingStandsAt(file.path + ".damaged");
        const bool tells = outcome == Outcome::SetAside || outcome == Outcome::LeftInPlace;
        EXPECT_EQ(BoxesNaming(boxes, file.path), tells ? 1 : 0);
        told += tells ? 1 : 0;
        if (outcome == Outcome::WrittenAnew)
            continue;
        if (outcome == Outcome::SetAside && !setAside) {
            // Only a workspace of another version is sound enough to stay: it is named for that.
            EXPECT_TRUE(stillThere);
            EXPECT_EQ(fs::path(file.path).extension(), ".wks");
            workspaceKept = true;
            continue;
        }
        if (outcome == Outcome::SetAside) {
            EXPECT_TRUE(holdsTheDamage(file.path + ".damaged", file.path));
        } else {
            EXPECT_TRUE(stillThere) << "the program does not move a file it only reads";
        }
    }
    EXPECT_EQ(boxes.size(), told) << ::testing::PrintToString(boxes);
    boxes.clear();

    // What the user sets now is kept at logoff and comes back in the next run; the files left
    // in place are told of again, and still hold what they held.
    ASSERT_NO_FATAL_FAILURE(SetEverything());
    ASSERT_NO_FATAL_FAILURE(LogOff());
    EXPECT_EQ(boxes, std::vector<std::string> {});
    for (const KvUserFileUse& file : files) {
        const Outcome outcome = Expected(file, fault);
        if (outcome == Outcome::WrittenAnew) {
            EXPECT_NE(fault == Fault::Folder, fs::is_regular_file(file.path)) << file.path;
        } else if (outcome != Outcome::SetAside || (workspaceKept && file.path.ends_with(".wks"))) {
            EXPECT_TRUE(holdsTheDamage(file.path, file.path)) << file.path << ": written over";
        }
    }
    ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
    std::size_t toldAgain = 0;
    for (const KvUserFileUse& file : files)
        if (Expected(file, fault) == Outcome::LeftInPlace || (workspaceKept && file.path.ends_with(".wks"))) {
            toldAgain += static_cast<std::size_t>(BoxesNaming(boxes, file.path));
        }
    EXPECT_EQ(boxes.size(), toldAgain) << ::testing::PrintToString(boxes);
    EXPECT_EQ(CommandsAllowed(), hostAllows);
    ExpectEverythingBack(!workspaceKept);
}

// Where the folder refuses to move a damaged file aside, the user hears so, by the file's
// name, and the session writes nothing over it; the logon goes on all the same.
TEST_F(UserFilesRuns, ADamagedFileThatCannotBeMovedAsideIsNeitherLostNorWrittenOver)
{
    if (kvtest::RunningAsRoot()) {
        KV_RERUN_UNPRIVILEGED_AND_RETURN();
    }
    ASSERT_NO_FATAL_FAILURE(FirstRun());
    std::map<std::string, std::string> damaged;
    for (const KvUserFileUse& file : files) {
        if (file.kind != KvUserFileKind::Written)
            continue;
        damaged[file.path] = good[file.path].substr(0, good[file.path].size() / 2);
        WriteBytes(file.path, damaged[file.path]);
    }
    ASSERT_EQ(::chmod(settings.Path().c_str(), 0500), 0);
    ASSERT_NO_FATAL_FAILURE(StartAndLogOn());
    for (const auto& [path, bytes] : damaged)
        EXPECT_EQ(BoxesNaming(boxes, path), 1) << path;
    ASSERT_NO_FATAL_FAILURE(SetEverything(false));
    ASSERT_NO_FATAL_FAILURE(LogOff());
    ::chmod(settings.Path().c_str(), 0700);
    for (const auto& [path, bytes] : damaged)
        EXPECT_EQ(ReadBytes(path), bytes) << path;
}

INSTANTIATE_TEST_SUITE_P(EveryFault, UserFileFaults,
    ::testing::Values(Fault::Empty, Fault::Cut, Fault::Garbage, Fault::WrongMark, Fault::Unreadable,
        Fault::Folder, Fault::ReadOnlyFolderAtLogoff),
    [](const ::testing::TestParamInfo<Fault>& info) { return FaultName(info.param); });

} // namespace

#endif
