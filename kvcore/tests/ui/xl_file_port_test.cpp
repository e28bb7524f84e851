// The list window's spreadsheet link with the real workbook file: the table's texts end up in the
// .xlsx, and the file is rewritten at most once a second yet always catches up.
#include "fw/core/codepage.h"
#include "fw/core/gridsource.h"
#include "fw/core/msgbox.h"
#include "fw/test/fwtest.h"
#include "fw/tests/ui/command_output.h"
#include "fw/ui/app.h"
#include "kvcore/gridview/xl_file_port.h"
#include "support/locale_support.h"
#include "support/sample_table_doc.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using kvcore::CXLView;
using kvcore::XLFilePort;

namespace {

// The shared strings of the workbook (the cells' texts), or nothing.
std::string WorkbookTexts(const std::string& path)
{
    return fwtest::commandOutput("unzip -p '" + path + "' xl/sharedStrings.xml 2>/dev/null").value_or("");
}

TEST(XLFilePort, TheWorkbookFollowsTheTableAtMostOnceASecond)
{
    fw::App app;
    fw::test::ManualClock clock;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    kvtest::SampleTableDoc doc;
    doc.FillSecurities();
    doc.setTitle("Securities: all");
    doc.UpdateDocument(0, nullptr);

    auto owned = std::make_unique<XLFilePort>(dir.path().toStdString() + "/", "kvtest");
    XLFilePort* port = owned.get();
    {
        CXLView link(std::move(owned));
        link.setDocument(&doc);
        fw::setMessageBoxHook([](const std::string&, std::uint32_t) { return fw::IDOK; }); // where it is
        link.onInitialUpdate();
        fw::setMessageBoxHook(nullptr);
        ASSERT_TRUE(link.IsLinked());
        const std::string path = port->Path();
        EXPECT_EQ(std::filesystem::path(path).filename(), "kvtest_Securities  all.xlsx");
        EXPECT_EQ(port->Syncs(), 2) << "opened, then the table at once";
        const std::string first = WorkbookTexts(path);
        EXPECT_NE(first.find("Security"), std::string::npos);
        EXPECT_NE(first.find(fw::cp1250ToUtf8("ALFAK\xD5")), std::string::npos);

        // Within the second: kept in memory, written when the second is over.
        doc.rows[1].name[0] = 'Z';
        kvcore::CTHint changed;
        changed.AddRow(1);
        doc.UpdateDocument(0, &changed);
        EXPECT_EQ(port->Syncs(), 2);
        clock.advance(999);
        EXPECT_EQ(port->Syncs(), 2);
        clock.advance(1);
        fw::test::processEvents();
        EXPECT_EQ(port->Syncs(), 3);
        EXPECT_NE(WorkbookTexts(path).find(fw::cp1250ToUtf8("Z\xC1RKA")), std::string::npos);

        // A change just before the link ends is still written.
        doc.rows[2].name[0] = 'Q';
        changed.Clear();
        changed.AddRow(2);
        doc.UpdateDocument(0, &changed);
        link.setDocument(nullptr);
        EXPECT_EQ(port->Syncs(), 3);
    }
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path().toStdString()))
        found |= WorkbookTexts(entry.path().string()).find("QSILLAG") != std::string::npos;
    EXPECT_TRUE(found);
}

// The texts a list shows in the user's own number format, in English and Hungarian: numbers
// become numbers; dates, times, codes and identifiers with leading zeros stay text.
TEST(XLFilePort, TheCellsNumbersAreReadInTheUsersFormat)
{
    struct Case {
        const char* text;
        std::optional<double> english;
        std::optional<double> hungarian;
    };
    const Case cases[] = {
        { "2,774.50", 2774.5, std::nullopt },
        { "2 774,50", std::nullopt, 2774.5 },
        { "125", 125, 125 },
        { "-7", -7, -7 },
        { "1,000,000", 1000000, std::nullopt },
        { "1 000 000", std::nullopt, 1000000 },
        { "0", 0, 0 },
        { "0.5", 0.5, std::nullopt },
        { "0,5", std::nullopt, 0.5 },
        { "", std::nullopt, std::nullopt },
        { "-", std::nullopt, std::nullopt },
        { "S000001", std::nullopt, std::nullopt },
        { "0012", std::nullopt, std::nullopt },
        { "10:15:00", std::nullopt, std::nullopt },
        { "12/14/2026", std::nullopt, std::nullopt },
        { "2026.12.14.", std::nullopt, std::nullopt },
        { "Buy", std::nullopt, std::nullopt },
    };
    for (const auto& [intl, language] : { std::pair { kvtest::EnglishIntl(), "en" },
             std::pair { kvtest::HungarianIntl(), "hu" } }) {
        kvtest::IntlScope scope(intl);
        for (const Case& c : cases) {
            const std::optional<double> want = language == std::string("en") ? c.english : c.hungarian;
            EXPECT_EQ(kvcore::XLCellNumber(c.text), want) << language << " \"" << c.text << "\"";
        }
    }
}

// Linking tells the user where the workbook is, and its numbers are number cells, not texts.
TEST(XLFilePort, TheLinkTellsWhereTheWorkbookIsAndWritesNumbersAsNumbers)
{
    fw::App app;
    fw::test::ManualClock clock;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    kvtest::IntlScope english(kvtest::EnglishIntl());
    kvtest::SampleTableDoc doc;
    doc.FillSecurities();
    doc.setTitle("Securities");
    doc.UpdateDocument(0, nullptr);
    std::vector<std::string> shown;
    fw::setMessageBoxHook([&](const std::string& text, std::uint32_t) {
        shown.push_back(text);
        return fw::IDOK;
    });
    auto owned = std::make_unique<XLFilePort>(dir.path().toStdString() + "/", "kvtest");
    XLFilePort* port = owned.get();
    CXLView link(std::move(owned));
    link.setDocument(&doc);
    link.onInitialUpdate();
    fw::setMessageBoxHook(nullptr);
    ASSERT_TRUE(link.IsLinked());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(port->Path()), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("workbook"), std::string::npos) << shown[0];
    // Every number the list shows is a number cell of the sheet (no type attribute, the value
    // in C form); the names are shared strings.
    const std::string sheet
        = fwtest::commandOutput("unzip -p '" + port->Path() + "' xl/worksheets/sheet1.xml 2>/dev/null").value_or("");
    int numbers = 0;
    for (int row = 1; row <= doc.GetRowCount(); ++row)
        for (int col = 1; col <= doc.GetColumnNumber(); ++col) {
            fw::CellStyle style;
            if (!doc.GetStyleRowCol(row, col, style) || !kvcore::XLCellNumber(style.value))
                continue;
            ++numbers;
            const std::string cell = kvcore::XLColumnName(col) + std::to_string(row + 1);
            const std::size_t at = sheet.find("<c r=\"" + cell + "\"");
            ASSERT_NE(at, std::string::npos) << cell;
            const std::string element = sheet.substr(at, sheet.find("</c>", at) - at);
            EXPECT_EQ(element.find("t=\"s\""), std::string::npos) << cell << " \"" << style.value << "\": " << element;
        }
    EXPECT_GT(numbers, 5) << "the sample list shows numbers";
    link.setDocument(nullptr);
}

TEST(XLFilePort, AFolderThatTakesNoWorkbookMakesNoLink)
{
    fw::App app;
    kvtest::SampleTableDoc doc;
    doc.FillSecurities();
    doc.setTitle("Securities");
    CXLView link(std::make_unique<XLFilePort>("/nonexistent-folder/", "kvtest"));
    link.setDocument(&doc);
    int shown = 0;
    fw::setMessageBoxHook([&](const std::string&, std::uint32_t) {
        ++shown;
        return fw::IDOK;
    });
    link.onInitialUpdate();
    fw::setMessageBoxHook(nullptr);
    EXPECT_FALSE(link.IsLinked());
    EXPECT_EQ(shown, 1);
    link.setDocument(nullptr);
}

} // namespace
