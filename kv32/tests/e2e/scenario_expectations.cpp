// The player's checks of how many rows a window shows and in which order, of
// files the workstation wrote and documents it opened, and the time controls'
// input.
#include <QDateTime>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "fw/core/codepage.h"
#include "fw/ui/datetimefield.h"
#include "fw/ui/gridview.h"
#include "scenario_player.h"

namespace {

// The whole file; nullopt when it cannot be read.
std::optional<std::string> FileBytes(const std::string& path)
{
    // Binary mode keeps the bytes exactly as stored, so ExpectFile compares them with no line-end
    // translation.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The text pdftotext reads from a PDF, pages parted by form feeds; nullopt when it cannot.
std::optional<std::string> PdfText(const std::string& path)
{
    // -layout keeps the printed columns in place, "-" sends the text to standard output for the
    // pipe below, and -q with 2>/dev/null keeps pdftotext's own messages out of the log.
    const std::string command = "pdftotext -q -layout '" + path + "' - 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    // Reads in 4096-byte pieces until fread returns 0 at the end of the pipe.
    for (size_t n = 0; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    // A non-zero status from pclose counts as unreadable even when some text came through, so a
    // missing or half-written PDF yields nullopt.
    return pclose(pipe) == 0 ? std::optional<std::string>(text) : std::nullopt;
}

// pdftotext places words by their glyphs and may add or drop blanks between them.
std::string WithoutBlanks(std::string text)
{
    // Both sides go through this, so "Total  Amount" in the printout and "Total Amount" in a step
    // both become "TotalAmount" and compare equal.
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
    return text;
}

} // namespace

void CScenarioPlayer::ExpectPrinted(const ScenarioStep& step)
{
    // Words of the step: the PDF path, the least number of pages, then the texts that must appear.
    const std::optional<long> pages = ScenarioNumber(step.args[1]);
    if (!pages || *pages < 1)
        return Fail(step, "\"" + step.args[1] + "\" is not a page count");
    fw::GridView* grid = FrontGrid();
    if (grid == nullptr)
        return Fail(step, "no list window is in front");
    // The titles as the window shows them, then the texts the step names (UTF-8 both, as
    // pdftotext writes).
    std::vector<std::string> wanted;
    // Row 0 of the model holds the column titles, with columns counted from 1; they are converted
    // from code page 1250 so they compare with pdftotext's UTF-8.
    for (int c = 1; c <= grid->model().columnCount(); ++c)
        wanted.push_back(fw::cp1250ToUtf8(grid->model().style(0, c).value));
    wanted.insert(wanted.end(), step.args.begin() + 2, step.args.end());
    std::optional<std::string> text;
    // The assignment inside the lambda keeps the last result, and WaitFor retries within the step
    // time, so a PDF that is not there yet or cannot be read yet is tried again.
    WaitFor([&] { return (text = PdfText(step.args[0])).has_value(); });
    if (!text)
        return Fail(step, "pdftotext cannot read " + step.args[0]);
    // pdftotext ends each page with a form feed, so a three-page print counts 3; the step passes
    // when this reaches the given count, and extra pages are allowed.
    const long printed = static_cast<long>(std::count(text->begin(), text->end(), '\f'));
    if (printed < *pages)
        return Fail(step, std::to_string(printed) + " page(s) printed");
    const std::string all = WithoutBlanks(*text);
    // Trace for "Total|Osszesen": bar is 5 and "Total" is searched; then start is 6, find gives
    // npos, bar becomes the size and "Osszesen" is searched; start then passes the size and the
    // loop ends. A word without '|' is searched once, whole.
    const auto printedEither = [&all](const std::string& either) {
        // "A|B": the English or the Hungarian text.
        for (size_t start = 0; start <= either.size();) {
            const size_t bar = std::min(either.find('|', start), either.size());
            if (all.find(WithoutBlanks(either.substr(start, bar - start))) != std::string::npos)
                return true;
            start = bar + 1;
        }
        return false;
    };
    for (size_t i = 0; i < wanted.size(); ++i) {
        // The first columnCount entries of wanted are the titles, so the index alone tells a title
        // from a text the step named.
        const bool title = i < static_cast<size_t>(grid->model().columnCount());
        // A title is itself, even with a '|' in it.
        const bool found
            = title ? all.find(WithoutBlanks(wanted[i])) != std::string::npos : printedEither(wanted[i]);
        // The failure shows the first 600 characters of the printout with its blanks kept, as
        // pdftotext laid it out.
        if (!found)
            return Fail(
                step, "the printout has no \"" + wanted[i] + "\"; it reads:\n" + text->substr(0, 600));
    }
}

void CScenarioPlayer::ExpectRowCount(const ScenarioStep& step)
{
    // The first word is the count, and the rest are texts that RowMatches checks against each row;
    // a count of 0 is accepted and waits until no row matches.
    const std::optional<long> wanted = ScenarioNumber(step.args[0]);
    if (!wanted || *wanted < 0)
        return Fail(step, "\"" + step.args[0] + "\" is not a count");
    const std::vector<std::string> texts(step.args.begin() + 1, step.args.end());
    fw::GridView* grid = nullptr;
    long count = 0;
    const bool seen = WaitFor([&] {
        grid = FrontGrid();
        // The count starts again at 0 each round because the rows can change between rounds; the
        // failure then reports the last round's count and rows.
        count = 0;
        for (int r = 0; grid != nullptr && r < grid->rowCount(); ++r)
            count += RowMatches(*grid, r, texts) ? 1 : 0;
        return grid != nullptr && count == *wanted;
    });
    if (!seen)
        Fail(step,
            grid == nullptr ? std::string("no list window is in front")
                            : std::to_string(count) + " such rows; the rows:" + Rows(*grid));
}

void CScenarioPlayer::ExpectOrder(const ScenarioStep& step)
{
    fw::GridView* grid = nullptr;
    const bool seen = WaitFor([&] {
        grid = FrontGrid();
        // The number of rows must equal the number of words, so an extra or missing row fails even
        // when every other row matches.
        if (grid == nullptr || grid->rowCount() != static_cast<int>(step.args.size()))
            return false;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (!RowMatches(*grid, r, { step.args[static_cast<size_t>(r)] }))
                return false;
        return true;
    });
    if (!seen)
        Fail(step,
            grid == nullptr ? std::string("no list window is in front")
                            : "the rows are not these, in this order:" + Rows(*grid));
}

void CScenarioPlayer::ExpectSelected(const ScenarioStep& step)
{
    fw::GridView* grid = nullptr;
    std::vector<int> rows;
    fw::GridCell current;
    const bool seen = WaitFor([&] {
        grid = FrontGrid();
        if (grid == nullptr)
            return false;
        rows = grid->selectedRows();
        current = grid->currentCell();
        // Passes only when there are as many highlighted rows as words and the current cell's row
        // is one of them, compared in the numbering selectedRows uses.
        if (rows.size() != step.args.size() || std::find(rows.begin(), rows.end(), current.row) == rows.end())
            return false;
        for (size_t i = 0; i < rows.size(); ++i)
            if (!RowMatches(*grid, rows[i] - 1, { step.args[i] }))
                return false;
        return true;
    });
    if (seen)
        return;
    if (grid == nullptr)
        return Fail(step, "no list window is in front");
    std::string shown;
    for (const int row : rows)
        shown += " " + std::to_string(row);
    Fail(step,
        "the highlighted rows are" + (shown.empty() ? std::string(" none") : shown) + ", the current row "
            + std::to_string(current.row) + "; the rows:" + Rows(*grid));
}

void CScenarioPlayer::ExpectFile(const ScenarioStep& step)
{
    // The second word is the reference file and is read once; the first word is the file the
    // workstation writes, read again each round.
    const std::optional<std::string> expected = FileBytes(step.args[1]);
    if (!expected)
        return Fail(step, step.args[1] + " cannot be read");
    std::optional<std::string> actual;
    // Comparing the two optionals means a file that does not exist yet never equals the reference,
    // which always has a value here.
    if (WaitFor([&] { return (actual = FileBytes(step.args[0])) == expected; }))
        return;
    Fail(step,
        actual ? step.args[0] + " has " + std::to_string(actual->size()) + " bytes that differ from the "
                + std::to_string(expected->size()) + " expected"
               : step.args[0] + " does not exist");
}

void CScenarioPlayer::ExpectOpened(const ScenarioStep& step)
{
    // A document is opened by its path, which is the file system's (UTF-8), as the step names it.
    const std::string& wanted = step.args[0];
    // A suffix match lets a step name only the file name or the end of a path, whatever folder the
    // program put in front of it.
    const auto endsWith = [&](const std::string& path) { return path.ends_with(wanted); };
    size_t found = 0;
    const bool seen = WaitFor([&] {
        // The search starts after the document the previous expect-opened matched, so two steps
        // naming the same file need two openings.
        for (size_t i = m_openedSeen; i < m_opened.size(); ++i)
            if (endsWith(m_opened[i])) {
                found = i;
                return true;
            }
        return false;
    });
    if (!seen)
        return Fail(step, "no document ending with \"" + step.args[0] + "\" was opened");
    m_openedSeen = found + 1;
    Cover("document opened");
}

void CScenarioPlayer::SetTime(const ScenarioStep& step, QWidget& control)
{
    // Callers pass a control that is a fw::DateTimeField; kind() then tells a time-of-day field
    // from the other kinds.
    auto& field = static_cast<fw::DateTimeField&>(control);
    // The format takes two-digit fields, so "08:30:00" is valid and "8:30" is not, which fails
    // with the message below.
    const QTime time = QTime::fromString(QString::fromStdString(step.args[1]), QStringLiteral("HH:mm:ss"));
    if (field.kind() != fw::DateTimeField::Kind::Time || !time.isValid())
        return Fail(step, "control " + step.args[0] + " takes a time of day as HH:MM:SS");
    field.setFocus();
    // The field's date is kept and only the time of day is replaced.
    field.setValue(QDateTime(field.dateTime().date(), time));
    // The value is read back, so a time the field did not keep fails the step here.
    if (field.time() != time)
        Fail(step, "control " + step.args[0] + " did not take the time " + step.args[1]);
}
