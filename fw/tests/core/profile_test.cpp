/*
 * Checks fw::Profile, a reader and writer of INI-style settings files, and the rules that place a
 * bare settings file name in a settings folder. The fixture gives each test a fresh folder under
 * /tmp and removes it afterwards. file() writes a file there and read() returns a file's raw
 * bytes, so each write is checked against the exact text left on disk, line endings included.
 * Lookups fold case and trim names, and writes change only the lines they have to.
 */
#include "fw/core/profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

class ProfileTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp skips the test body, so no test runs with an empty dir_.
    void SetUp() override
    {
        char tmpl[] = "/tmp/fwprofileXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string file(const std::string& name, const std::string& content)
    {
        const auto p = dir_ / name;
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the path is returned.
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }
    std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::filesystem::path dir_;
};

// Each line tests one parse rule: spaces around = and the value, a hex value, a sign, text that is
// no number or only begins with one, an empty value, an out-of-range number, quotes, and a line
// without =. The second section, spelled [GENERAL], must be ignored by lookups.
const char* kIni = "; settings of the bench\n"
                   "[General]\n"
                   "LogoPeriod = 7 \n"
                   "TimeSlice=  0x10\n"
                   "Negative=-42\n"
                   "Junk=abc\n"
                   "Trailing=12abc\n"
                   "Empty=\n"
                   "Huge=99999999999\n"
                   "Quoted= \"  padded  \" \n"
                   "NoEquals\n"
                   "\n"
                   "[vorl]\n"
                   "Service=7000\n"
                   "[GENERAL]\n"
                   "LogoPeriod=99\n";

TEST_F(ProfileTest, ReadsCaseInsensitivelyWithDefaultsAndTrimmedValues)
{
    fw::Profile p(file("kv32.ini", kIni));
    // 0x10 reads as 16 and 12abc as 12. abc gives 0 rather than the default, since only an empty
    // or missing value falls back. 99999999999 is cut to the int32 maximum.
    struct IntCase {
        const char* section;
        const char* key;
        std::int32_t want;
    } ints[] = {
        { "general", "logoperiod", 7 }, // case-insensitive; first section wins
        { " General ", " LogoPeriod ", 7 },
        { "general", "TimeSlice", 16 },
        { "general", "Negative", -42 },
        { "general", "Junk", 0 }, // present but not a number
        { "general", "Trailing", 12 },
        { "general", "Empty", 5 }, // empty value: the default
        { "general", "Missing", 5 },
        { "nosection", "LogoPeriod", 5 },
        { "general", "Huge", 2147483647 },
    };
    for (const auto& c : ints)
        EXPECT_EQ(p.getInt(c.section, c.key, 5), c.want) << c.section << "/" << c.key;

    // The outer spaces go first, then the quotes, and the spaces inside the quotes stay.
    EXPECT_EQ(p.getString("general", "Quoted"), "  padded  ");
    EXPECT_EQ(p.getString("VORL", "service"), "7000");
    // The default is trimmed the same way as a value read from the file.
    EXPECT_EQ(p.getString("vorl", "Server", "fallback  "), "fallback");
    EXPECT_EQ(p.getString("vorl", "Server"), "");
    // A line without = counts as a key with an empty value, which differs from a key that is
    // missing.
    EXPECT_EQ(p.find("general", "NoEquals"), std::optional<std::string>(""));
    EXPECT_FALSE(p.find("vorl", "Server").has_value());
}

TEST_F(ProfileTest, EnumeratesSectionsAndKeys)
{
    fw::Profile p(file("kv32.ini", kIni));
    // The duplicate [GENERAL] adds no second entry, and the spelling of its first occurrence is
    // the one listed.
    EXPECT_EQ(p.sections(), (std::vector<std::string> { "General", "vorl" }));
    EXPECT_EQ(p.keys("VORL"), (std::vector<std::string> { "Service" }));
    EXPECT_TRUE(p.keys("none").empty());
}

TEST_F(ProfileTest, WritesKeepOtherLinesAndSpelling)
{
    // The file uses CRLF endings, which every rewrite must keep.
    const auto path = file("w.ini", "; comment\r\n[Main]\r\nKey=1\r\n\r\n[Other]\r\nA=b\r\n");
    fw::Profile p(path);
    ASSERT_TRUE(p.writeString("main", "KEY", "2"));
    ASSERT_TRUE(p.writeInt("MAIN", "New", -3));
    ASSERT_TRUE(p.writeString("Third", "X", "y z"));
    // A replaced value keeps the file's own spelling "Key". A new key goes after the section's
    // last key and before the blank line, and a new section is appended at the end.
    EXPECT_EQ(
        read(path), "; comment\r\n[Main]\r\nKey=2\r\nNew=-3\r\n\r\n[Other]\r\nA=b\r\n[Third]\r\nX=y z\r\n");
    ASSERT_TRUE(p.deleteKey("main", "key"));
    ASSERT_TRUE(p.deleteSection("other"));
    // Deleting [Other] removes its header and its line. The blank line above it belongs to [Main]
    // and stays.
    EXPECT_EQ(read(path), "; comment\r\n[Main]\r\nNew=-3\r\n\r\n[Third]\r\nX=y z\r\n");
    // Deleting from a section that does not exist still reports success.
    EXPECT_TRUE(p.deleteKey("nosuch", "key"));
}

// A file saved by an editor that marks UTF-8 has a byte-order mark before its first line: the
// first section is read as written, and a write keeps the mark where it was.
TEST_F(ProfileTest, AByteOrderMarkBeforeTheFirstLineIsReadPast)
{
    const auto path = file("bom.ini", "\xEF\xBB\xBF[MsgTypes]\r\n132=1\r\n");
    fw::Profile p(path);
    EXPECT_EQ(p.sections(), (std::vector<std::string> { "MsgTypes" }));
    EXPECT_EQ(p.getInt("MsgTypes", "132", 0), 1);
    ASSERT_TRUE(p.writeInt("MsgTypes", "140", 2));
    EXPECT_EQ(read(path), "\xEF\xBB\xBF[MsgTypes]\r\n132=1\r\n140=2\r\n");
}

TEST_F(ProfileTest, RefusesNamesThatCouldNotBeReadBack)
{
    // Each name or value would read back differently: an empty section, a ] ending the header
    // early, an = splitting the key, a ; starting a comment, or a newline ending the line.
    fw::Profile p(file("r.ini", ""));
    EXPECT_FALSE(p.writeString("", "k", "v"));
    EXPECT_FALSE(p.writeString("a]b", "k", "v"));
    EXPECT_FALSE(p.writeString("s", "k=1", "v"));
    EXPECT_FALSE(p.writeString("s", ";k", "v"));
    EXPECT_FALSE(p.writeString("s", "k", "two\nlines"));
    // Refused writes leave the file as it was: empty.
    EXPECT_EQ(read(p.path().string()), "");
}

TEST_F(ProfileTest, EightBitTextPassesThrough)
{
    fw::Profile p(file("hu.ini", ""));
    const std::string value = "Felhaszn\xE1l\xF3i";
    ASSERT_TRUE(p.writeString("\xC1ltal\xE1nos", "N\xE9v", value));
    EXPECT_EQ(p.getString("\xE1LTAL\xC1NOS", "n\xC9V"), value); // accented letters fold case too
}

TEST_F(ProfileTest, BareNamesResolveInTheSettingsFolder)
{
    // The test changes the process environment, so it saves each variable first and restores only
    // those that were set before.
    const char* saved = std::getenv("VEXA_INI_DIR");
    const std::string keep = saved ? saved : "";
    const auto iniDir = dir_ / "cfg" / "sub";
    ::setenv("VEXA_INI_DIR", iniDir.c_str(), 1);
    // Only a bare file name is placed in the settings folder; absolute paths and relative paths
    // with a folder part are kept as given.
    EXPECT_EQ(fw::resolveIniPath("kv32.ini"), iniDir / "kv32.ini");
    EXPECT_EQ(fw::resolveIniPath("/etc/x.ini"), std::filesystem::path("/etc/x.ini"));
    EXPECT_EQ(fw::resolveIniPath("rel/x.ini"), std::filesystem::path("rel/x.ini"));
    fw::Profile p("kv32.ini");
    EXPECT_TRUE(p.writeInt("general", "LogoPeriod", 3)); // creates the folder
    EXPECT_EQ(fw::Profile("kv32.ini").getInt("General", "logoperiod", 0), 3);

    ::unsetenv("VEXA_INI_DIR");
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string keepXdg = xdg ? xdg : "";
    ::setenv("XDG_CONFIG_HOME", "/x/y", 1);
    // Without VEXA_INI_DIR, the folder is taken from XDG_CONFIG_HOME.
    EXPECT_EQ(fw::iniDirectory(), std::filesystem::path("/x/y/vexa"));
    ::unsetenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Without XDG_CONFIG_HOME the folder falls under HOME/.config; this is checked only when HOME
    // is set and not empty.
    if (home && *home) {
        EXPECT_EQ(fw::iniDirectory(), std::filesystem::path(home) / ".config" / "vexa");
    }
    if (xdg)
        ::setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
    if (saved)
        ::setenv("VEXA_INI_DIR", keep.c_str(), 1);
}

TEST_F(ProfileTest, UnwritableFileReportsFailure)
{
    // A bare name's settings folder is created, but a full path whose folder is missing gets no
    // folder: the write fails and reads give the default.
    fw::Profile p((dir_ / "missing" / "x.ini").string());
    EXPECT_FALSE(p.writeString("s", "k", "v"));
    EXPECT_EQ(p.getInt("s", "k", 9), 9);
}

// What cannot be read as a settings file (a folder, a file far beyond any settings file) has no
// settings, and no write replaces it by the few lines a writer would have kept of it.
TEST_F(ProfileTest, UnreadableFileIsNeitherReadNorReplaced)
{
    // One byte past 16 MiB is enough for the file to be refused as too large.
    const std::string big = file("big.ini", "[s]\nk=1\n");
    std::filesystem::resize_file(big, 16 * 1024 * 1024 + 1); // sparse: no real disk use
    const std::string folder = (dir_ / "folder.ini").string();
    std::filesystem::create_directory(folder);
    file("folder.ini/inside", "[s]\nk=1\n");
    // Both paths must act as a file with no settings: reads give the default or empty lists, and
    // every write and delete returns false.
    for (const std::string& path : { big, folder }) {
        fw::Profile p(path);
        EXPECT_EQ(p.getInt("s", "k", 9), 9) << path;
        EXPECT_TRUE(p.sections().empty()) << path;
        EXPECT_TRUE(p.keys("s").empty()) << path;
        EXPECT_FALSE(p.writeString("s", "k", "2")) << path;
        EXPECT_FALSE(p.deleteKey("s", "k")) << path;
        EXPECT_FALSE(p.deleteSection("s")) << path;
    }
    // Neither the oversized file nor the folder was replaced or shrunk.
    EXPECT_EQ(std::filesystem::file_size(big), 16u * 1024 * 1024 + 1);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

} // namespace
