// The screenshot check: every list window (by table id) and every dialog template of the core
// library and the workstation has its English and Hungarian pictures in docs/, the two differ,
// no picture there belongs to something that no longer exists, and docs/screens.md shows them
// all. What still lacks a picture is in backlog.txt beside this file, which may only shrink.
// KV32_SCREENS_WRITE=1 rewrites docs/screens.md (and reports what the backlog should hold).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "fw/core/codepage.h"
#include "fw/core/resources.h"
#include "kv/build_tree.h"
#include "kv32/app/doc_templates.h"
#include "kv32/logic/res/dialog_templates.h"
#include "kv32/logic/res/shell_strings.h"
#include "screens/picture_owners.h"

namespace fs = std::filesystem;

namespace {

using screens::OwnerKind;

// Every path is resolved from the source tree, so the check reads the checked-in docs and backlog,
// not copies in the build tree.
const fs::path kRoot = kv::build_tree::SourceDir();
const fs::path kDocs = kRoot / "docs";
const fs::path kBacklog = kRoot / "kv32/tests/screens/backlog.txt";

// Subjects compare by kind and id only. Because of this the std::set in Subjects keeps the first
// entry inserted for each kind and id, and a later dialog with the same id in another module is
// dropped.
struct Subject {
    OwnerKind kind;
    std::uint32_t id;
    std::string en; // window title or dialog caption, UTF-8
    std::string hu;
    std::string module; // resource set of a dialog
    auto operator<=>(const Subject& other) const
    {
        return std::tie(kind, id) <=> std::tie(other.kind, other.id);
    }
};

// Produces text like "dialog 30203", the same form BacklogEntries builds from a backlog line's
// first two words.
std::string Key(OwnerKind kind, std::uint32_t id)
{
    return (kind == OwnerKind::Table ? "table " : "dialog ") + std::to_string(id);
}

// Reads the file as bytes; a file that cannot be opened gives an empty string, so a missing
// backlog reads as no entries.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only resource sets whose module name starts with kvcore or kv32 are subjects of the check.
bool IsProductModule(std::string_view module)
{
    return module.starts_with("kvcore") || module.starts_with("kv32");
}

// Every list window of the document template table and every dialog template of the core
// library's and the workstation's resource sets.
std::vector<Subject> Subjects()
{
    // Registering first makes fw::resourceSets() include the workstation's dialog templates.
    Kv32RegisterDialogTemplates();
    std::map<std::uint32_t, const fw::StringEntry*> titles;
    for (const fw::StringEntry& entry : Kv32ShellStrings())
        titles.emplace(entry.id, &entry);
    std::set<Subject> found;
    for (const CKvTemplateRow& row : KvDocTemplateTable()) {
        // A table with no shell string gets empty captions, and a string with no Hungarian text
        // gets an empty Hungarian caption.
        auto title = titles.find(row.id);
        found.insert({ OwnerKind::Table, row.id, title != titles.end() ? title->second->en : "",
            title != titles.end() && title->second->hu != nullptr ? title->second->hu : "", "" });
    }
    for (const fw::ResourceSet& set : fw::resourceSets()) {
        if (!IsProductModule(set.module))
            continue;
        for (const fw::DialogTemplate& dialog : set.dialogs)
            found.insert({ OwnerKind::Dialog, dialog.id, dialog.titleEn, dialog.titleHu, set.module });
    }
    return { found.begin(), found.end() };
}

// Blank lines and lines starting with '#' are skipped; from any other line only the first two
// words count, so the name after them can change freely.
std::set<std::string> BacklogEntries()
{
    std::set<std::string> entries;
    std::istringstream in(ReadFile(kBacklog));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#')
            continue;
        // "dialog 30203  VEXA Universal Bench": the kind and id, then the name for the reader.
        std::istringstream fields(line);
        std::string kind;
        std::string id;
        fields >> kind >> id;
        entries.insert(kind + " " + id);
    }
    return entries;
}

bool HasBothPictures(const std::string& stem)
{
    return fs::exists(kDocs / (stem + "-en.png")) && fs::exists(kDocs / (stem + "-hu.png"));
}

// A subject may own several stems, and only the stems with both language files count as pictures.
std::vector<std::string> StemsOf(const Subject& subject)
{
    std::vector<std::string> stems;
    for (const screens::PictureOwner& owner : screens::PictureOwners())
        if (owner.kind == subject.kind && owner.id == subject.id && HasBothPictures(owner.stem))
            stems.emplace_back(owner.stem);
    return stems;
}

// Makes a caption fit a markdown table cell: "&Open|Close" becomes "Open\|Close".
std::string Cell(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '&')
            continue; // mnemonic marks are not part of the caption a user reads
        if (c == '|')
            out += "\\";
        out += c;
    }
    return out;
}

// Writes the table header, then one row per picture stem, so a subject with two stems gets two
// rows and a subject with none gets none.
void Section(std::ostringstream& md, const std::vector<Subject>& subjects, OwnerKind kind)
{
    const bool tables = kind == OwnerKind::Table;
    md << "| " << (tables ? "table id" : "dialog id") << " | " << (tables ? "window" : "caption")
       << " | English | Hungarian |\n|---|---|---|---|\n";
    for (const Subject& subject : subjects) {
        if (subject.kind != kind)
            continue;
        for (const std::string& stem : StemsOf(subject))
            md << "| " << subject.id << " | " << Cell(subject.en) << " / " << Cell(subject.hu) << " (`"
               << stem << "`) | ![" << Cell(subject.en) << "](" << stem << "-en.png) | ![" << Cell(subject.hu)
               << "](" << stem << "-hu.png) |\n";
    }
}

// The page is compared byte for byte by ScreensPageIsUpToDate, so any change to this text makes
// docs/screens.md stale until it is rewritten.
std::string ScreensMarkdown(const std::vector<Subject>& subjects)
{
    std::ostringstream md;
    md << "# Screens\n\n"
          "Every list window (by table id) and every dialog template of the core library and the\n"
          "workstation, in English and Hungarian. The pictures are taken by the unit tests' picture\n"
          "tests and the end-to-end scenarios (with `KV32_SHOT_DIR` set) and by the gallery tools.\n"
          "This page is generated by `kv32_screens_tests` from the code's tables; run it with\n"
          "`KV32_SCREENS_WRITE=1` to rewrite it.\n\n"
          "## List windows\n\n";
    Section(md, subjects, OwnerKind::Table);
    md << "\n## Dialogs\n\n";
    Section(md, subjects, OwnerKind::Dialog);
    md << "\n## Without pictures yet\n\n";
    // "None." is written only when every subject has at least one picture.
    bool any = false;
    for (const Subject& subject : subjects)
        if (StemsOf(subject).empty()) {
            md << "- " << Key(subject.kind, subject.id) << ": " << Cell(subject.en) << " / "
               << Cell(subject.hu) << "\n";
            any = true;
        }
    if (!any)
        md << "None.\n";
    md << "\n## Other pictures\n\n| what | English | Hungarian |\n|---|---|---|\n";
    for (const screens::OtherPicture& other : screens::OtherPictures())
        md << "| " << other.what << " (`" << other.stem << "`) | ![](" << other.stem << "-en.png) | ![]("
           << other.stem << "-hu.png) |\n";
    return md.str();
}

// The check runs both ways: a subject without pictures must be in the backlog, and a backlog entry
// must still lack pictures and still exist. Entries can therefore only leave the backlog, never
// stay behind once pictures are added.
TEST(Screens, EveryWindowAndDialogHasPicturesUnlessInTheBacklog)
{
    const std::set<std::string> backlog = BacklogEntries();
    std::set<std::string> missing;
    for (const Subject& subject : Subjects())
        if (StemsOf(subject).empty())
            missing.insert(Key(subject.kind, subject.id));
    for (const std::string& key : missing)
        EXPECT_TRUE(backlog.contains(key))
            << key << " has no pictures in docs/ (or none named in picture_owners.cpp) and is not in "
            << kBacklog;
    for (const std::string& key : backlog)
        EXPECT_TRUE(missing.contains(key))
            << key << " is in the backlog but has its pictures now (or no longer "
            << "exists): remove it from " << kBacklog;
}

// Missing files stop this check through ASSERT; the two files are then compared byte for byte.
void ExpectTwoLanguagesThatDiffer(const std::string& stem)
{
    const fs::path en = kDocs / (stem + "-en.png");
    const fs::path hu = kDocs / (stem + "-hu.png");
    ASSERT_TRUE(fs::exists(en)) << en;
    ASSERT_TRUE(fs::exists(hu)) << hu;
    EXPECT_NE(ReadFile(en), ReadFile(hu)) << stem << ": the two languages show the same picture";
}

TEST(Screens, EnglishAndHungarianPicturesExistAndDiffer)
{
    for (const screens::PictureOwner& owner : screens::PictureOwners())
        ExpectTwoLanguagesThatDiffer(owner.stem);
    for (const screens::OtherPicture& other : screens::OtherPictures())
        ExpectTwoLanguagesThatDiffer(other.stem);
}

// Owners and other pictures share one set of stems, so a stem used by both is reported as listed
// twice. Each other picture's stem must still appear in the source file named as its maker.
TEST(Screens, EveryPictureBelongsToSomethingThatExists)
{
    const std::vector<Subject> subjects = Subjects();
    std::set<std::string> existing;
    for (const Subject& subject : subjects)
        existing.insert(Key(subject.kind, subject.id));
    std::set<std::string> known;
    for (const screens::PictureOwner& owner : screens::PictureOwners()) {
        EXPECT_TRUE(known.insert(owner.stem).second) << owner.stem << " is listed twice";
        EXPECT_TRUE(existing.contains(Key(owner.kind, owner.id)))
            << owner.stem << " shows " << Key(owner.kind, owner.id) << ", which no table holds any more";
    }
    for (const screens::OtherPicture& other : screens::OtherPictures()) {
        EXPECT_TRUE(known.insert(other.stem).second) << other.stem << " is listed twice";
        const std::string maker = ReadFile(kRoot / other.maker);
        EXPECT_NE(maker.find(other.stem), std::string::npos)
            << other.stem << " is no longer taken by " << other.maker;
    }
    // The greedy group takes everything before the last language suffix: "main-list-en.png" gives
    // the stem "main-list".
    const std::regex picture("(.+)-(en|hu)\\.png");
    // Only the top level of docs/ is scanned; files that are not PNG are skipped.
    for (const fs::directory_entry& entry : fs::directory_iterator(kDocs)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".png")
            continue;
        std::smatch match;
        ASSERT_TRUE(std::regex_match(name, match, picture))
            << name << " is not named <what>-en.png or <what>-hu.png";
        EXPECT_TRUE(known.contains(match[1].str()))
            << "docs/" << name
            << " shows nothing the check knows: name its window or dialog in "
               "kv32/tests/screens/picture_owners.cpp";
    }
}

// Every resource file of the two libraries that holds dialog templates is registered above, so a
// new table cannot stay out of the check.
TEST(Screens, EveryDialogTableIsRead)
{
    Kv32RegisterDialogTemplates();
    std::set<std::string> registered;
    for (const fw::ResourceSet& set : fw::resourceSets())
        if (!set.dialogs.empty())
            registered.insert(set.module);
    // Captures the quoted module name of the first ResourceSet declaration in the file:
    // ResourceSet kMain { "kv32.main" gives kv32.main.
    const std::regex module("ResourceSet\\s+\\w+\\s*\\{\\s*\"([^\"]+)\"");
    int tables = 0;
    for (const char* folder : { "kvcore", "kv32" })
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kRoot / folder)) {
            const std::string path = entry.path().string();
            // Only non-test .cpp files are read, and only those that declare a variable of type
            // fw::DialogTemplate whose name starts with k.
            if (entry.path().extension() != ".cpp" || path.find("/tests/") != std::string::npos)
                continue;
            const std::string text = ReadFile(entry.path());
            if (text.find("fw::DialogTemplate k") == std::string::npos)
                continue;
            std::smatch match;
            if (!std::regex_search(text, match, module))
                continue; // the templates are handed to a set in another file, found there

            EXPECT_TRUE(registered.contains(match[1].str()))
                << match[1] << " (" << path << ") is not read by the check";
            ++tables;
        }
    // Requiring at least ten such files makes the test fail if the scan silently finds nothing,
    // for example under a wrong source root.
    EXPECT_GE(tables, 10);
}

TEST(Screens, ScreensPageIsUpToDate)
{
    const std::string expected = ScreensMarkdown(Subjects());
    const fs::path page = kDocs / "screens.md";
    // Any non-empty value writes the page and returns without comparing, so this run cannot fail
    // on a stale page.
    if (const char* write = std::getenv("KV32_SCREENS_WRITE"); write != nullptr && *write != '\0') {
        std::ofstream(page, std::ios::binary) << expected;
        return;
    }
    EXPECT_EQ(ReadFile(page), expected)
        << "docs/screens.md is stale: run kv32_screens_tests with KV32_SCREENS_WRITE=1";
}

} // namespace
