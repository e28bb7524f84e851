/*
 * Exercises several UI helpers: turning pipe-separated filter strings into Qt's ";;" form, dialogs
 * answered by a test script, nesting wait cursors, a private row payload carried by mime data and
 * the clipboard, text conversion between Windows-1250 and QString, and a spreadsheet link that
 * writes an xlsx workbook. The dialog calls need an fw::App alive and take the Script's queued
 * answers in the order they were queued. allAnswersUsed then shows that the queue was fully
 * drained.
 */
#include "fw/test/fwtest.h"
#include "fw/ui/app.h"
#include "fw/ui/commondlg.h"
#include "fw/ui/dragdrop.h"
#include "fw/ui/spreadsheet.h"
#include "fw/ui/text.h"

#include <QApplication>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(CommonDialogs, FilterConversionAndScriptedAnswers)
{
    // Each filter is a name and its patterns separated by "|", and the list ends with "||".
    // Several patterns joined by ";" become one space-separated group in parentheses, and "*.*"
    // becomes "*". An empty string, or a name with no pattern, gives an empty filter.
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        { "Text files (*.txt)|*.txt|All files (*.*)|*.*||", "Text files (*.txt);;All files (*.*)" },
        { "Workspace|*.wks;*.kvs||", "Workspace (*.wks *.kvs)" },
        { "Any|*.*|", "Any (*)" },
        { "", "" },
        { "Dangling|", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(fw::qtFilterOf(c.in), c.out) << c.in;

    fw::App app;
    fw::test::Script script;
    // Taken in order: the first getFileName gets "/tmp/export" and the request's default extension
    // turns it into "/tmp/export.csv". The second gets nullopt, as a cancelled dialog would.
    script.answerFile(std::string("/tmp/export"));
    script.answerFile(std::nullopt);
    script.answerColor(0x00123456u);
    script.answerFont(fw::FontChoice { "DejaVu Sans", 11, true, false });
    fw::FileDialogRequest save { false, "orders", "Export", "CSV (*.csv)|*.csv||", "csv" };
    EXPECT_EQ(fw::getFileName(save), std::optional<std::string>("/tmp/export.csv"));
    EXPECT_EQ(fw::getFileName(save), std::nullopt);
    // Both requests reach the script, the cancelled one included.
    EXPECT_EQ(script.fileRequests().size(), 2u);
    // One default extension per filter: the first one when the chosen filter is not known.
    script.answerFile(std::string("/tmp/orders"));
    fw::FileDialogRequest perFilter { false, "", "Export", "Export (*.odl)|*.odl|Text (*.txt)|*.txt||",
        "odl|txt" };
    EXPECT_EQ(fw::getFileName(perFilter), std::optional<std::string>("/tmp/orders.odl"));
    // The extension list is indexed by filter. An index past the end (2 of two) or a negative one
    // falls back to the first entry, a single-entry list serves any index, and an empty list gives
    // "".
    const struct {
        const char* list;
        int filter;
        const char* ext;
    } extensions[] = { { "odl|txt", 0, "odl" }, { "odl|txt", 1, "txt" }, { "odl|txt", 2, "odl" },
        { "odl|txt", -1, "odl" }, { "csv", 1, "csv" }, { "", 0, "" } };
    for (const auto& e : extensions)
        EXPECT_EQ(fw::defaultExtensionFor(e.list, e.filter), e.ext) << e.list << " " << e.filter;
    // The initial colour passed in (0) is ignored here; the scripted colour comes back unchanged.
    EXPECT_EQ(fw::chooseColor(0), std::optional<uint32_t>(0x00123456u));
    EXPECT_EQ(fw::chooseFont({})->pointSize, 11);
    // All five queued answers are consumed: three files, one colour and one font.
    EXPECT_TRUE(script.allAnswersUsed());
}

TEST(CommonDialogs, WaitCursorsNest)
{
    // depth counts the WaitCursors alive. The override cursor stays set while depth is above zero
    // and is gone once the outer one is destroyed.
    EXPECT_EQ(fw::WaitCursor::depth(), 0);
    {
        fw::WaitCursor a;
        {
            fw::WaitCursor b;
            EXPECT_EQ(fw::WaitCursor::depth(), 2);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
    }
    EXPECT_EQ(fw::WaitCursor::depth(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(DragDrop, PrivatePayloadTravelsThroughMimeDataAndClipboard)
{
    // Zero and 0xFF bytes show that the payload travels as binary and is not cut at a zero byte.
    std::vector<uint8_t> payload = { 0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00 };
    auto mime = fw::makeRowMimeData(payload, "OTP\t100");
    ASSERT_TRUE(mime);
    EXPECT_TRUE(mime->hasFormat(fw::rowMimeType()));
    EXPECT_EQ(mime->text(), QStringLiteral("OTP\t100"));
    EXPECT_EQ(fw::rowPayload(mime.get()), payload);

    QMimeData foreign;
    foreign.setText(QStringLiteral("just text"));
    EXPECT_FALSE(fw::rowPayload(&foreign).has_value());
    EXPECT_FALSE(fw::rowPayload(nullptr).has_value());
    // A payload one byte over kMaxRowPayload makes no mime data at all.
    EXPECT_EQ(fw::makeRowMimeData(std::vector<uint8_t>(fw::kMaxRowPayload + 1), ""), nullptr);

    ASSERT_TRUE(fw::copyRowsToClipboard(payload, "OTP"));
    EXPECT_EQ(fw::rowsFromClipboard(), payload);
}

TEST(Text, Windows1250RoundTripsThroughQt)
{
    std::string cp = "\xC1rfolyam \xF5r\xFClt"; // "Árfolyam őrült" in Windows-1250
    QString q = fw::toQt(cp);
    EXPECT_EQ(q, QString::fromUtf8("Árfolyam őrült"));
    EXPECT_EQ(fw::fromQt(q), cp);
    EXPECT_EQ(fw::fromQt(QString::fromUtf8("日本")), "??");
}

TEST(SpreadsheetLink, WritesAWorkbookAndReplacesItOnEverySync)
{
    // mkdtemp replaces the six X's in place and returns null on failure.
    char tmpl[] = "/tmp/fw_xlsx_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string path = std::string(tmpl) + "/link.xlsx";
    auto link = fw::makeXlsxLink();
    EXPECT_FALSE(link->sync()) << "nothing open";
    // A 40-character sheet name is rejected.
    EXPECT_FALSE(link->open(path, std::string(40, 'x'))) << "over-long sheet names are refused";
    ASSERT_TRUE(link->open(path, "\xC9rt\xE9kpap\xEDrok")); // "Értékpapírok"
    link->setTitles({ "Security", "Last" });
    // Each cell is a text and an optional number. Setting row 2 while row 1 was never set still
    // makes rowCount 3.
    link->setRow(0, { { "OTP", std::nullopt }, { "", 12345.5 } });
    link->setRow(2, { { "MOL", std::nullopt } });
    EXPECT_EQ(link->rowCount(), 3u);
    ASSERT_TRUE(link->sync()) << link->lastError();
    auto sizeOf = [&] {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        return static_cast<long>(in.tellg());
    };
    long first = sizeOf();
    EXPECT_GT(first, 1000);
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    // An xlsx workbook is a ZIP package, so its first four bytes must be the ZIP local-header
    // signature.
    EXPECT_EQ(std::string(magic, 4), std::string("PK\x03\x04", 4));
    // Rows 3 to 499 give 500 rows. The second sync rewrites the same file, so it must grow and
    // leave no ".tmp" file beside it.
    for (size_t r = 3; r < 500; ++r)
        link->setRow(r, { { "ROW" + std::to_string(r), double(r) } });
    ASSERT_TRUE(link->sync());
    EXPECT_GT(sizeOf(), first);
    EXPECT_FALSE(std::ifstream(path + ".tmp").good());

    auto bad = fw::makeXlsxLink();
    // Opening a path in a missing folder succeeds; the failure appears only at sync, along with a
    // message in lastError.
    ASSERT_TRUE(bad->open(std::string(tmpl) + "/no/such/folder/x.xlsx", "S"));
    EXPECT_FALSE(bad->sync());
    EXPECT_FALSE(bad->lastError().empty());
    std::remove(path.c_str());
    ::rmdir(tmpl);
}

} // namespace
