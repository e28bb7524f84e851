/*
 * Checks fw's common dialogs: their templates pass checkResources and keep mnemonic keys unique in
 * each language, and the font, page setup, print setup, colour and message box dialogs take their
 * input either from a fw::test::Script or from a real Qt dialog found by a zero-delay timer.
 * Global settings (the printer list hook, the stored printer setup and the language) are changed
 * inside a test and reset at its end, so later tests start from defaults. CommonDialogTest gives
 * each test a live fw::App. A free test checks fileTypeOf, which names a file after the first
 * filter whose pattern matches it.
 */
#include "fw/core/gridprops.h"
#include "fw/core/rescheck.h"
#include "fw/core/resources.h"
#include "fw/test/fwtest.h"
#include "fw/ui/app.h"
#include "fw/ui/commondlg.h"
#include "fw/ui/printing.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace {

// Control ids of the font and page setup templates.
enum : uint32_t {
    kFace = 10,
    kSize = 11,
    kBold = 12,
    kLeft = 20,
    kLandscape = 25,
    kHeader = 26,
    kFooter = 27,
    kPrinter = 30,
    kPaper = 31
};

struct CommonDialogTest : ::testing::Test {
    fw::App app;
};

TEST_F(CommonDialogTest, TemplatesPassTheResourceCheck)
{
    // checkResources takes an array of sets; when the check fails, the report's text is printed.
    fw::ResourceSet sets[] = { fw::commonDialogResources() };
    fw::ResourceReport report = fw::checkResources(sets);
    EXPECT_TRUE(report.ok()) << report.text();
    // No two controls of a dialog share a key, in either language.
    for (const fw::DialogTemplate& t : fw::commonDialogResources().dialogs)
        for (bool hungarian : { false, true }) {
            std::set<QChar> keys;
            for (const fw::ControlDef& c : t.controls) {
                const char* text = hungarian ? c.hu : c.en;
                QString q = text ? QString::fromUtf8(text) : QString();
                // Scans for '&' followed by a character: "&&" is a literal ampersand that the
                // extra ++i skips, and any other following character is a mnemonic, folded to
                // lower case; "Save && &Close" records only 'c'. A trailing '&' is never examined,
                // since i + 1 must stay below the size.
                for (qsizetype i = 0; i + 1 < q.size(); ++i) {
                    if (q[i] != u'&')
                        continue;
                    if (q[i + 1] != u'&') {
                        EXPECT_TRUE(keys.insert(q[i + 1].toLower()).second) << t.id << " " << q.toStdString();
                    }
                    ++i;
                }
            }
        }
}

TEST_F(CommonDialogTest, FontDialogOffersAndTakesOnly4To24Points)
{
    fw::test::Script script;
    // With a null hook, chooseFont shows the real dialog, and the script drives it.
    fw::setFontDialogHook(nullptr); // the real dialog, driven by the script below
    script.answerMessageBox(fw::IDOK); // the refusal of 25 points
    script.expectDialog(fw::kFontDialogId, [](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(kSize), "24"); // 30 came in, the range holds
        ASSERT_EQ(d.itemCount(kSize), 15);
        EXPECT_EQ(d.itemString(kSize, 0), "4");
        EXPECT_EQ(d.itemString(kSize, 14), "24");
        EXPECT_GT(d.itemCount(kFace), 0);
        // Typing 25 and pressing OK is refused: the script's queued IDOK answers the message box,
        // the dialog stays visible and focus returns to the size box.
        d.userType(kSize, "25");
        d.userClick(fw::kIdOk);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.focusId(), kSize);
        d.userType(kSize, "4");
        d.userClick(kBold);
        d.userClick(fw::kIdOk);
    });
    // The font passed in asks for 30 points; the dialog shows it clamped to 24, and the result
    // carries what the user left in it: 4 points, bold.
    auto chosen = fw::chooseFont({ "DejaVu Sans", 30, false, false });
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->face, "DejaVu Sans");
    EXPECT_EQ(chosen->pointSize, 4);
    EXPECT_TRUE(chosen->bold);
    // Only the refusal of 25 points raised a box.
    EXPECT_EQ(script.messageBoxes().size(), 1u);
}

TEST_F(CommonDialogTest, PageSetupEditsMarginsOrientationHeaderAndFooter)
{
    fw::test::Script script;
    fw::PageSetup setup;
    setup.header = "Orders";
    script.expectDialog(fw::kPageSetupDialogId, [](fw::Dialog& d) { d.userClick(fw::kIdCancel); });
    // Cancel returns false and leaves setup exactly as it came in, including the header set
    // beforehand.
    EXPECT_FALSE(fw::pageSetupDialog(setup));
    EXPECT_EQ(setup, [] {
        fw::PageSetup s;
        s.header = "Orders";
        return s;
    }());

    script.answerMessageBox(fw::IDOK); // a margin of 150 mm is refused
    script.expectDialog(fw::kPageSetupDialogId, [](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(kHeader), "Orders");
        // A 150 mm margin is refused with a message box and the dialog stays open; 25 mm is then
        // accepted.
        d.userType(kLeft, "150");
        d.userClick(fw::kIdOk);
        EXPECT_TRUE(d.isVisible());
        d.userType(kLeft, "25");
        d.userClick(kLandscape);
        // The header keeps "&p" as typed, and the footer may be left empty.
        d.userType(kHeader, "Orders of &p");
        d.userType(kFooter, "");
        d.userClick(fw::kIdOk);
    });
    EXPECT_TRUE(fw::pageSetupDialog(setup));
    EXPECT_EQ(setup.marginLeft, 25);
    EXPECT_TRUE(setup.landscape);
    EXPECT_EQ(setup.header, "Orders of &p");
    EXPECT_EQ(setup.footer, "");
}

// Print setup offers the default printer and the system's printers with the papers, keeps what
// OK leaves for the jobs that follow, and shows a printer that has gone as the default.
TEST_F(CommonDialogTest, PrintSetupKeepsThePrinterAndPaperForLaterJobs)
{
    std::vector<std::string> printers { "Office", "Hall \xE9p\xFClet" }; // Windows-1250 "Hall épület"
    // The hook captures the vector by reference, so assigning to it later changes what the next
    // dialog offers.
    fw::setPrinterListHook([&printers] { return printers; });
    // Starts from the default setup so that the Cancel check below can compare against it.
    fw::setPrinterSetup({});
    fw::test::Script script;
    script.expectDialog(fw::kPrintSetupDialogId, [](fw::Dialog& d) {
        // Three entries: the default-printer entry at index 0, then the two listed printers, so
        // index 2 is the second printer.
        ASSERT_EQ(d.itemCount(kPrinter), 3);
        EXPECT_EQ(d.itemString(kPrinter, 0), "(default printer)");
        EXPECT_EQ(d.curSel(kPrinter), 0);
        EXPECT_EQ(d.itemString(kPaper, d.curSel(kPaper)), "A4 (210 \xD7 297 mm)");
        d.userSelect(kPrinter, 2);
        d.userSelect(kPaper, d.findString(kPaper, -1, "Letter"));
        d.userClick(fw::kIdCancel);
    });
    // Cancel returns false and leaves the stored setup at its default.
    EXPECT_FALSE(fw::printSetupDialog());
    EXPECT_EQ(fw::printerSetup(), fw::PrinterSetup {});

    script.expectDialog(fw::kPrintSetupDialogId, [](fw::Dialog& d) {
        d.userSelect(kPrinter, 2);
        d.userSelect(kPaper, d.findString(kPaper, -1, "Letter"));
        d.userClick(fw::kIdOk);
    });
    EXPECT_TRUE(fw::printSetupDialog());
    // OK stores the printer name and paper for later jobs.
    EXPECT_EQ(fw::printerSetup(), (fw::PrinterSetup { "Hall \xE9p\xFClet", fw::Paper::Letter }));

    // In Hungarian, with the printer gone: the default printer and the paper chosen before.
    fw::setLanguage(fw::Language::Hungarian);
    printers = { "Office" };
    script.expectDialog(fw::kPrintSetupDialogId, [](fw::Dialog& d) {
        // The stored printer is no longer listed, so the dialog selects the default entry but
        // keeps Letter; OK then stores an empty printer name.
        EXPECT_EQ(d.itemString(kPrinter, d.curSel(kPrinter)), "(alap\xE9rtelmezett nyomtat\xF3)");
        EXPECT_EQ(d.itemString(kPaper, d.curSel(kPaper)), "Letter (8,5 \xD7 11 h\xFCvelyk)");
        d.userClick(fw::kIdOk);
    });
    EXPECT_TRUE(fw::printSetupDialog());
    EXPECT_EQ(fw::printerSetup(), (fw::PrinterSetup { "", fw::Paper::Letter }));
    fw::setLanguage(fw::Language::English);
    EXPECT_TRUE(script.allAnswersUsed());
    // Clears the hook and the stored setup so other tests see defaults.
    fw::setPrinterListHook({});
    fw::setPrinterSetup({});
}

TEST_F(CommonDialogTest, ColourDialogCarriesSixteenCustomColours)
{
    fw::CustomColors custom {};
    for (size_t i = 0; i < custom.size(); ++i)
        custom[i] = 0x00010203u * static_cast<uint32_t>(i + 1);
    uint32_t seenFirst = 0;
    // The real dialog: found once it runs, a custom colour mixed, the current colour chosen.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<QColorDialog*>(w); dlg && dlg->isVisible()) {
                QColor first = QColorDialog::customColor(0);
                // Packs red into the low byte, green next and blue above, the layout the custom
                // array uses; QColor(3, 2, 1) packs to 0x00010203.
                seenFirst = static_cast<uint32_t>(first.red()) | static_cast<uint32_t>(first.green()) << 8
                    | static_cast<uint32_t>(first.blue()) << 16;
                QColorDialog::setCustomColor(15, QColor(0x11, 0x22, 0x33));
                dlg->setCurrentColor(QColor(0x40, 0x80, 0xC0));
                dlg->accept();
            }
    });
    auto chosen = fw::chooseColor(0x000000FFu, custom);
    EXPECT_EQ(seenFirst, 0x00010203u);
    ASSERT_TRUE(chosen.has_value());
    // The chosen QColor(0x40, 0x80, 0xC0) comes back as 0x00C08040; custom slot 15, set to (0x11,
    // 0x22, 0x33), comes back as 0x00332211, and slot 1 is unchanged.
    EXPECT_EQ(*chosen, 0x00C08040u);
    EXPECT_EQ(custom[15], 0x00332211u);
    EXPECT_EQ(custom[1], 0x00020406u);
}

TEST_F(CommonDialogTest, MessageBoxButtonsSpeakTheProgramsLanguage)
{
    // Each tuple holds a language and the Yes and No texts the box must show in it.
    for (auto [lang, yes, no] : { std::tuple { fw::Language::English, "&Yes", "&No" },
             std::tuple { fw::Language::Hungarian, "&Igen", "&Nem" } }) {
        fw::setLanguage(lang);
        QStringList texts;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    // Records both button texts, then clicks No so that messageBox returns IDNO.
                    texts << box->button(QMessageBox::Yes)->text() << box->button(QMessageBox::No)->text();
                    box->button(QMessageBox::No)->click();
                }
        });
        EXPECT_EQ(app.messageBox("?", fw::MB_YESNO | fw::MB_ICONQUESTION), fw::IDNO);
        EXPECT_EQ(texts, (QStringList { QString::fromUtf8(yes), QString::fromUtf8(no) }));
    }
    // Restores English for the tests that follow.
    fw::setLanguage(fw::Language::English);
}

} // namespace

// The dialog's type column names the program's own files by its filter, not by what the
// desktop's type database calls the extension (".wks" is a Lotus spreadsheet there).
TEST(FileTypeNames, AFileTakesTheNameOfTheFirstFilterThatMatchesIt)
{
    // A filter is a list of name|pattern pairs ending in "||", and a pattern may hold several
    // globs separated by ';'.
    const std::string workspace = "Workspace Files (*.wks)|*.wks|All Files (*.*)|*.*||";
    const std::string exports = "Excel Files|*.xlsx;*.xls|Text (*.txt)|*.txt|All Files (*.*)|*.*||";
    struct {
        const std::string& filter;
        const char* file;
        const char* type;
    } const cases[] = {
        { workspace, "Workspace1.wks", "Workspace Files" },
        { workspace, "MY.WKS", "Workspace Files" },
        { workspace, "notes.txt", "" }, // only "All Files" matches: the desktop's name stays
        { workspace, "wks", "" },
        { exports, "orders.xls", "Excel Files" },
        { exports, "orders.xlsx", "Excel Files" },
        { exports, "orders.txt", "Text" },
        { std::string(), "orders.txt", "" },
    };
    // Expected: the filter's name without its parenthesis, matched regardless of case ("MY.WKS");
    // a bare "wks" matches nothing, and a match only on "All Files" or an empty filter gives an
    // empty name.
    for (const auto& c : cases)
        EXPECT_EQ(fw::fileTypeOf(c.filter, c.file), c.type) << c.filter << " " << c.file;
}
