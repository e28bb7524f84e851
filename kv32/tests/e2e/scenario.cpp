/*
 * Reads scenario scripts for end-to-end tests: each non-blank, non-comment line is one step whose
 * first word names a kind from a fixed table and whose other words are its arguments. Lines are
 * split into words with double-quote quoting, checked against the table's argument counts, and
 * collected with their file name and line number. LoadScenario reads a file, parses it under its
 * base name and gives every step the file's folder. ScenarioNumber and ExpandEnvironment are
 * helpers for reading arguments: a strict integer parse and ${NAME} substitution from the
 * environment.
 */
#include "scenario.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

// Built once on first call; each entry is a name, the least and most argument words, and a help
// line that ParseScenario quotes when the count is wrong. The names are distinct, so a word
// matches at most one entry.
const std::vector<ScenarioStepKind>& ScenarioStepKinds()
{
    static const std::vector<ScenarioStepKind> kinds = {
        { "accounts", 2, 20, "accounts USER ACCOUNT... : the user's local trading accounts file" },
        { "logon", 1, 2, "logon USER [PASSWORD] : logs on (off first when a session runs)" },
        { "logoff", 0, 0, "logoff" },
        { "restart-host", 0, 0,
            "restart-host : the test harness stops the simulated exchange and starts it again on the "
            "same day (the folder KV32_SCENARIO_HOST_CONTROL carries the request); the workstation stays "
            "logged on and waits without sending" },
        { "open", 1, 1, "open TABLE-ID : opens the list window of a table" },
        { "command", 1, 1,
            "command ID : runs a command the way a user reaches it now (the main menu, the context menu of "
            "the "
            "window in front, a visible toolbar or a shortcut key); one that is on none of them or disabled "
            "fails" },
        { "command-by-id", 1, 1,
            "command-by-id ID : runs a command by its id for a set-up, wherever it is offered; not counted "
            "as "
            "covered" },
        { "disabled", 1, 1, "disabled ID : the command is disabled now" },
        { "enabled", 1, 1, "enabled ID : the command is enabled now (without running it)" },
        { "checked", 2, 2, "checked ID 0|1 : the command's menu item is checked (1) or not (0) now" },
        { "dialog", 1, 1,
            "dialog TEMPLATE-ID : the next modal dialog; the steps up to its closing button run in it" },
        { "allow-dialog", 1, 2,
            "allow-dialog TEMPLATE-ID [BUTTON-ID] : from now on this dialog may pop up by itself (host "
            "events); it is "
            "closed with the button, else cancelled" },
        { "set", 2, 2,
            "set CONTROL-ID VALUE : types into an edit, selects a list or combo item or a tab by its "
            "text (A|B either), sets a time control to HH:MM:SS" },
        { "check", 2, 2, "check CONTROL-ID 0|1 : a check box or radio button" },
        { "page", 1, 1,
            "page TEMPLATE-ID : clicks the tab of this page in the property sheet; the control steps that "
            "follow reach the page's controls" },
        { "press", 1, 2,
            "press CONTROL-ID|ok|cancel [ROAD] : presses a button of the dialog: a click, or by the ROAD "
            "tab-enter (Tab to it, Enter), tab-space, alt-key, letter (its key alone, the focus on a "
            "button), escape or close (Cancel)" },
        { "key", 1, 2,
            "key KEYS [CONTROL-ID] : presses the keys (Qt's names, e.g. Ctrl+Shift+F5, Right, Return; "
            "several apart by \", \") in the control of the dialog, else in the dialog or the window in "
            "front" },
        { "type", 1, 1,
            "type TEXT : types the characters as key presses into the control of the dialog that has the "
            "focus, over what the focus's arrival left selected" },
        { "type-ahead", 1, 20,
            "type-ahead KEY... : the keys (Qt's names, e.g. Return, Tab, Space; alt:CONTROL-ID for Alt and the "
            "access key of a button or of the label before a field, in the language shown) reach the dialog one after the other with no turn of "
            "the event loop between them, as a busy window receives keys typed ahead; each goes where the "
            "focus is when it arrives" },
        { "expect-focus", 1, 1, "expect-focus CONTROL-ID : the control of the dialog has the focus" },
        { "paste", 2, 2,
            "paste CONTROL-ID TEXT : puts the text on the clipboard and pastes it over the control's whole "
            "text with Ctrl+A, Ctrl+V" },
        { "answer", 1, 2,
            "answer ok|cancel|yes|no|close [ROAD] : the answer of the next message box, pressed by its key "
            "(or its window closed), or by the ROAD: click, tab-enter, tab-space, alt-key, letter, escape; "
            "inside a held box (box) the answer of that box, pressed now" },
        { "box", 1, 1,
            "box TEXT : the next message box, which holds TEXT (A|B either), stays up and runs its own loop "
            "while the steps up to its answer run; an answer step there presses the box's keys at once. "
            "Steps that need a dialog fail meanwhile (the box is in front of it); a shot pictures the box" },
        { "peer", 1, 1,
            "peer SCRIPT : a second workstation, the exchange's scripted client (exchange_script, beside "
            "the player), logs its users on through the router of kv32.ini and runs the script (a path "
            "from the scenario's folder); this workstation keeps running meanwhile, also under an open "
            "dialog or a held box; fails when a line of the script fails" },
        { "file", 1, 1, "file PATH|cancel : the answer of the next file dialog" },
        { "colour", 1, 1,
            "colour RRGGBB|cancel : the answer of the next colour dialog (hexadecimal red, green, blue)" },
        { "expect-colour", 1, 1, "expect-colour RRGGBB : the last colour dialog opened on this colour" },
        { "print", 1, 1, "print PDF-PATH|cancel : the answer of the next print dialog or preview" },
        { "expect-box", 1, 1, "expect-box TEXT : a message box containing TEXT (A|B either) was shown" },
        { "expect-sent", 1, 3,
            "expect-sent TYPE [OFFSET TEXT] : a record of TYPE was sent (with TEXT at OFFSET)" },
        { "expect-unsent", 1, 1,
            "expect-unsent TYPE : no record of TYPE was sent since the last expect-sent" },
        { "expect-reply", 1, 2, "expect-reply TEXT [TYPE] : a record containing TEXT came from the host" },
        { "expect-row", 1, 10,
            "expect-row TEXT... : the window in front shows a row with these cell texts (TEXT* a beginning, "
            "A|B either)" },
        { "expect-rows", 2, 11,
            "expect-rows COUNT TEXT... : the window in front shows exactly COUNT rows with these cell "
            "texts" },
        { "expect-order", 1, 20,
            "expect-order TEXT... : the window in front shows one row for each text, top to bottom, and no "
            "other" },
        { "expect-selected", 1, 20,
            "expect-selected TEXT... : the window in front highlights one row for each text, top to bottom, "
            "and no other, and its current cell is on one of them" },
        { "expect-file", 2, 2,
            "expect-file PATH EXPECTED-PATH : the file holds exactly the bytes of the other" },
        { "expect-opened", 1, 1,
            "expect-opened TEXT : the desktop was asked to open a document whose path ends with TEXT" },
        { "expect-pane", 2, 2,
            "expect-pane INDEX TEXT : a pane of the status bar of the window in front shows TEXT (A|B "
            "either)" },
        { "expect-title", 1, 1,
            "expect-title TEXT : the window in front has a title containing TEXT (A|B either)" },
        { "expect-geometry", 4, 4,
            "expect-geometry LEFT TOP WIDTH HEIGHT : the window in front has this place in the main window's "
            "area and this size (* takes any)" },
        { "expect-text", 2, 2,
            "expect-text CONTROL-ID TEXT : a control of the dialog shows TEXT (A|B either)" },
        { "expect-check", 2, 2,
            "expect-check CONTROL-ID 0|1 : a check box or radio button of the dialog is in this state" },
        { "expect-item", 2, 3,
            "expect-item CONTROL-ID TEXT [0] : a list or combo of the dialog has an item beginning with TEXT "
            "(A|B either; 0: has none)" },
        { "expect-in-file", 1, 10,
            "expect-in-file PATH [TEXT...] : the file exists and holds every TEXT (in Windows-1250)" },
        { "expect-printed", 2, 10,
            "expect-printed PATH MIN-PAGES [TEXT...] : the PDF printed there reads (pdftotext) every column "
            "title of the window in front and every TEXT, on at least MIN-PAGES pages" },
        { "row", 1, 10, "row TEXT... : selects the first row of the window in front with these cell texts" },
        { "also-row", 1, 10, "also-row TEXT... : adds the first row with these cell texts to the selection" },
        { "title-popup", 2, 2,
            "title-popup TITLE ID : right-clicks the title of the column of the window in front that reads "
            "TITLE (A|B either) and chooses the command in the popup that comes up; one it does not offer "
            "enabled fails" },
        { "double-click", 1, 10,
            "double-click TEXT... : selects the first row with these cell texts and double-clicks it" },
        { "expect-shown", 1, 1,
            "expect-shown TEMPLATE-ID : a window of this dialog template that no step opened is on the "
            "screen "
            "(the start-up window); a shot pictures it until it closes" },
        { "expect-closed", 1, 1, "expect-closed TEMPLATE-ID : that window has closed by itself" },
        { "shot", 1, 2,
            "shot NAME [window] : a picture of the dialog, else of the window in front; with \"window\" "
            "of the window in front under any dialog or box" },
        { "close", 0, 0, "close : closes the window in front" },
    };
    return kinds;
}

// Rebuilds a line of the step: an argument that is empty or holds a space is wrapped in quotes, so
// kind set with arguments 101 and a b gives set 101 "a b".
std::string ScenarioStep::Text() const
{
    std::string text = kind;
    for (const std::string& a : args)
        text += " " + (a.find(' ') != std::string::npos || a.empty() ? "\"" + a + "\"" : a);
    return text;
}

// The whole word must be a decimal integer that fits a long: "-7" gives -7, while "+7", "12x", ""
// and an out-of-range value give nullopt, since from_chars takes no plus sign and must consume
// every character.
std::optional<long> ScenarioNumber(const std::string& word)
{
    long value = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end || word.empty())
        return std::nullopt;
    return value;
}

namespace {

// The words of a line; false with a reason for an unclosed quote.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& why)
{
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        word += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                word += line[i++];
            }
            // Words already split stay in words, but the caller discards them on false.
            if (!closed) {
                why = "a quoted text is not closed";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

} // namespace

// Line numbers count every line, blank and comment lines included, so errors point at the real
// line; a # only starts a comment as the first non-blank character. Parsing stops at the first bad
// line, and result then holds the error prefixed with file:line: along with the steps parsed
// before it.
ScenarioParse ParseScenario(const std::string& text, const std::string& file)
{
    ScenarioParse result;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Dropping a trailing CR lets files with CRLF line ends parse the same way.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        const std::string where = file + ":" + std::to_string(number) + ": ";
        std::vector<std::string> words;
        std::string why;
        // The line has a non-blank character here, so on success words holds at least one word and
        // words[0] exists.
        if (!SplitWords(line, words, why)) {
            result.error = where + why;
            return result;
        }
        const ScenarioStepKind* kind = nullptr;
        for (const ScenarioStepKind& k : ScenarioStepKinds())
            if (words[0] == k.name)
                kind = &k;
        if (kind == nullptr) {
            result.error = where + "unknown step \"" + words[0] + "\"";
            return result;
        }
        // Arguments exclude the kind word: "checked 12" has count 1, below checked's minimum of 2,
        // and fails with its help line.
        const size_t count = words.size() - 1;
        if (count < kind->minArgs || count > kind->maxArgs) {
            result.error = where + "wrong number of words; the step is: " + kind->help;
            return result;
        }
        ScenarioStep step;
        step.kind = words[0];
        step.args.assign(words.begin() + 1, words.end());
        step.file = file;
        step.line = number;
        result.steps.push_back(std::move(step));
    }
    return result;
}

// The file is read in binary so CR characters reach ParseScenario, which strips them. For
// "tests/a/b.scn" the name is "b.scn" and the folder "tests/a"; a path without a slash gets the
// folder ".". An unreadable file gives an error naming the full path and no steps.
ScenarioParse LoadScenario(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string name
        = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    if (!in) {
        ScenarioParse result;
        result.error = path + ": cannot be read";
        return result;
    }
    std::stringstream s;
    s << in.rdbuf();
    ScenarioParse parsed = ParseScenario(s.str(), name);
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    // This also sets the folder on the steps kept before a parse error.
    for (ScenarioStep& step : parsed.steps)
        step.folder = folder;
    return parsed;
}

// Replaces each ${NAME} left to right, so with HOME=/h, "${HOME}/x" becomes "/h/x". An inserted
// value is not scanned again, since the search resumes after the closing brace in the original
// text. A "${" without a later "}" ends expansion and keeps the rest as written.
bool ExpandEnvironment(std::string& text, std::string& missing)
{
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find("${", at);
        if (open == std::string::npos)
            break;
        const size_t close = text.find('}', open + 2);
        if (close == std::string::npos)
            break;
        const std::string name = text.substr(open + 2, close - open - 2);
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        // An empty or unset name gives false, with that name in missing and text unchanged,
        // because text is assigned only after the whole scan.
        if (value == nullptr) {
            missing = name;
            return false;
        }
        out += text.substr(at, open - at) + value;
        at = close + 1;
    }
    text = out + text.substr(at);
    return true;
}
