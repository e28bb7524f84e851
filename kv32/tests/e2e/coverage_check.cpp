/*
 * Finds what the end-to-end scenarios have not yet touched and checks that against a hand-kept
 * backlog. ParseCoverageInventory reads the tables, commands and dialogs to cover, ParseUserKinds
 * maps each user to a rights kind, and AddCoverageLog gathers logged lines into one set.
 * FindCoverageGaps tests each inventory item against that set and lists what it lacks.
 * CompareWithBacklog then sets those gaps against the backlog's KIND ID lines, and
 * DescribeComparison turns the result into text. CoverageBacklogText writes a backlog that this
 * same comparison accepts.
 */
#include "coverage_check.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace {

// Splits on any run of whitespace, so repeated or leading spaces never yield empty words.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Accepts only a word that is wholly a decimal number fitting in 32 bits. For example, "12a",
// "-1", "" and "4294967296" all fail.
bool ParseId(const std::string& word, std::uint32_t& id)
{
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), id);
    return error == std::errc() && end == word.data() + word.size() && !word.empty();
}

// Drops a trailing carriage return, so files with CRLF endings give the same lines. A final
// newline adds no empty last line, and a last line without one is still kept.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool Has(const std::set<std::string>& covered, const std::string& line)
{
    return covered.contains(line);
}

// A line of the log that begins with the prefix.
bool HasPrefix(const std::set<std::string>& covered, const std::string& prefix)
{
    // The set is sorted, so the first entry not less than the prefix is the only one that needs
    // checking. Keys passed here end in a space, so "table 5 command " never matches "table 50
    // command 1".
    const auto it = covered.lower_bound(prefix);
    return it != covered.end() && it->starts_with(prefix);
}

std::string Join(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ", ") + p;
    return out;
}

} // namespace

// Lines whose second word is not an id are skipped, as are unknown first words. A repeated command
// line replaces the earlier source text.
CoverageInventory ParseCoverageInventory(const std::string& text)
{
    CoverageInventory inventory;
    for (const std::string& line : Lines(text)) {
        const std::vector<std::string> w = Words(line);
        std::uint32_t id = 0;
        if (w.size() < 2 || !ParseId(w[1], id))
            continue;
        if (w[0] == "table")
            inventory.tables.insert(id);
        else if (w[0] == "never")
            inventory.never.insert(id);
        else if (w[0] == "dialog") {
            inventory.dialogs.insert(id);
            if (w.size() > 2 && w[2] == "buttonless")
                inventory.buttonless.insert(id);
        }
        else if (w[0] == "command") {
            // The words after the id, joined by single spaces, describe where the command is
            // reached from; gap text quotes them.
            std::string from;
            for (size_t i = 2; i < w.size(); ++i)
                from += (from.empty() ? "" : " ") + w[i];
            inventory.commands[id] = from;
        }
    }
    return inventory;
}

// Cells are split on '|' and not trimmed. Appending '|' makes the last cell count, so "a|b" gives
// "a" and "b", and "|a|" gives "", "a" and "".
std::map<std::string, std::string> ParseUserKinds(const std::string& tradersText)
{
    std::map<std::string, std::string> kinds;
    int userColumn = -1;
    int rightsColumn = -1;
    for (const std::string& line : Lines(tradersText)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cells;
        std::string cell;
        for (const char c : line + "|") {
            if (c == '|') {
                cells.push_back(cell);
                cell.clear();
            } else
                cell += c;
        }
        // Until a header is found, each line is tried as one, and the header line itself is never
        // taken as a user.
        if (userColumn < 0) {
            for (size_t i = 0; i < cells.size(); ++i) {
                if (cells[i] == "user")
                    userColumn = static_cast<int>(i);
                if (cells[i] == "rights")
                    rightsColumn = static_cast<int>(i);
            }
            // A line naming "user" but not "rights" does not count as the header.
            if (rightsColumn < 0)
                userColumn = -1;
            continue;
        }
        // A row must reach the later of the two columns, and rows with an empty user cell are
        // ignored.
        const size_t needed = static_cast<size_t>(std::max(userColumn, rightsColumn));
        if (cells.size() > needed && !cells[static_cast<size_t>(userColumn)].empty())
            kinds[cells[static_cast<size_t>(userColumn)]] = cells[static_cast<size_t>(rightsColumn)];
    }
    return kinds;
}

void AddCoverageLog(const std::string& text, std::set<std::string>& covered)
{
    for (const std::string& line : Lines(text))
        if (!line.empty())
            covered.insert(line);
}

std::vector<CoverageGap> FindCoverageGaps(const CoverageInventory& inventory, const std::set<std::string>& covered,
    const std::map<std::string, std::string>& userKinds, const std::vector<CoverageException>& exceptions)
{
    // A gap whose key is listed among the exceptions is dropped however much it lacks.
    const auto excepted = [&](const std::string& key) {
        return std::any_of(
            exceptions.begin(), exceptions.end(), [&](const CoverageException& e) { return key == e.key; });
    };
    std::vector<CoverageGap> gaps;
    const auto add = [&](const std::string& key, const std::vector<std::string>& lacks) {
        if (!lacks.empty() && !excepted(key))
            gaps.push_back({ key, Join(lacks) });
    };
    for (const std::uint32_t id : inventory.tables) {
        const std::string key = "table " + std::to_string(id);
        std::vector<std::string> lacks;
        if (!Has(covered, key))
            lacks.push_back("never opened");
        if (!HasPrefix(covered, key + " command "))
            lacks.push_back("no command run in it");
        if (!Has(covered, key + " closed"))
            lacks.push_back("never closed");
        add(key, lacks);
    }
    // The distinct rights values; each never-allowed command must be seen disabled once per value.
    std::set<std::string> kinds;
    for (const auto& [user, kind] : userKinds)
        kinds.insert(kind);
    for (const auto& [id, from] : inventory.commands) {
        const std::string key = "command " + std::to_string(id);
        std::vector<std::string> lacks;
        // It is enough to see a command disabled for one user of each kind. With kinds admin and
        // trader and only an admin seen, the lack reads "not seen disabled for trader". With no
        // users, no kind can be missing.
        if (inventory.never.contains(id)) {
            // Never allowed: each kind of user must see it disabled.
            std::set<std::string> seen;
            for (const auto& [user, kind] : userKinds)
                if (Has(covered, key + " disabled for " + user))
                    seen.insert(kind);
            std::vector<std::string> missing;
            for (const std::string& kind : kinds)
                if (!seen.contains(kind))
                    missing.push_back(kind);
            if (!missing.empty())
                lacks.push_back("not seen disabled for " + Join(missing));
        } else if (!Has(covered, key + " run") && !Has(covered, key + " disabled"))
            lacks.push_back("never run or seen disabled (" + from + ")");
        add(key, lacks);
    }
    for (const std::uint32_t id : inventory.dialogs) {
        const std::string key = "dialog " + std::to_string(id);
        std::vector<std::string> lacks;
        if (!Has(covered, key + " shown"))
            lacks.push_back("never shown");
        // A window without buttons (the start-up window) goes by itself.
        if (inventory.buttonless.contains(id)) {
            // Either a button press or a plain close counts as having seen it close.
            if (!HasPrefix(covered, key + " button ") && !Has(covered, key + " closed"))
                lacks.push_back("never seen closing");
        } else if (!HasPrefix(covered, key + " button "))
            lacks.push_back("no button pressed");
        add(key, lacks);
    }
    return gaps;
}

BacklogComparison CompareWithBacklog(const std::vector<CoverageGap>& gaps, const std::string& backlogText)
{
    BacklogComparison result;
    std::set<std::string> listed;
    // Counts every line, blank and comment lines included, so errors give the number an editor
    // shows.
    int number = 0;
    for (std::string line : Lines(backlogText)) {
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        const std::vector<std::string> w = Words(line);
        if (w.empty())
            continue;
        std::uint32_t id = 0;
        // Keys are kept as written, so an entry only matches a gap when it spells the id as
        // std::to_string does.
        if (w.size() != 2 || (w[0] != "table" && w[0] != "command" && w[0] != "dialog") || !ParseId(w[1], id)) {
            result.errors.push_back("line " + std::to_string(number) + ": \"" + line + "\" is not KIND ID");
            continue;
        }
        listed.insert(w[0] + " " + w[1]);
    }
    std::set<std::string> missing;
    for (const CoverageGap& gap : gaps) {
        missing.insert(gap.key);
        if (!listed.contains(gap.key))
            result.unlisted.push_back(gap);
    }
    // Backlog entries that are no longer gaps are reported so their lines get removed.
    for (const std::string& key : listed)
        if (!missing.contains(key))
            result.done.push_back(key);
    return result;
}

// The header lines begin with '#', which CompareWithBacklog strips. Comparing these gaps with this
// text therefore gives no errors, no unlisted gaps and nothing done.
std::string CoverageBacklogText(const std::vector<CoverageGap>& gaps)
{
    std::string text = "# What no scenario step touches yet, one a line; the coverage check fails when\n"
                       "# something else lacks its step and when a line here has got its step.\n";
    for (const CoverageGap& gap : gaps)
        text += gap.key + "\n";
    return text;
}

// Lists unlisted gaps first, then backlog lines to remove, then malformed backlog lines; empty
// text means the check passes.
std::string DescribeComparison(const BacklogComparison& comparison)
{
    std::string text;
    for (const CoverageGap& gap : comparison.unlisted)
        text += "no step: " + gap.key + ": " + gap.lacks + "\n";
    for (const std::string& key : comparison.done)
        text += "the backlog lists " + key + ", which has its steps now (or no longer exists): remove the line\n";
    for (const std::string& error : comparison.errors)
        text += "backlog " + error + "\n";
    return text;
}
