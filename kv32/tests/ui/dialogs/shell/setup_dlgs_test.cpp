/*
 * Tests the Bench Setup options dialog, the About box and the quote window. The fixture points
 * VEXA_INI_DIR at a fresh temporary directory, so the kv32.ini that the tests read back lives
 * there. It also resets the app and table settings, sets the trading end to 16:30 and iTS to 1,
 * makes a session that ps points at, and clears the line-printer factory. The destructor turns the
 * print log off and then puts the globals and the environment variable back. The quote window
 * tests check row labels and values, the refresh period, and a grab of the drawn window.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <QApplication>
#include <QColorDialog>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "fw/core/codepage.h"
#include "fw/core/profile.h"
#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "fw/ui/datetimefield.h"
#include "kv32/logic/host/app_settings.h"
#include "kv32/logic/host/print_log.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/tables/table_settings.h"
#include "kv32/ui/dialogs/shell/setup_dlgs.h"
#include "kv32/ui/windows/quote_rows.h"
#include "kv32/ui/windows/quote_wnd.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/ui/big_icon_button.h"
#include "kvcore/values/cdouble.h"
#include "support/typed_keys.h"
#include "support/ui_recorder.h"

namespace {

class SetupDialog : public ::testing::Test {
protected:
    SetupDialog()
        : dir(std::filesystem::temp_directory_path()
            / ("kv32_setup_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The previous VEXA_INI_DIR is kept so that the destructor can restore it. An empty old
        // value is treated as unset.
        const char* old = std::getenv("VEXA_INI_DIR");
        if (old != nullptr)
            savedIniDir = old;
        setenv("VEXA_INI_DIR", dir.c_str(), 1);
        KvAppSettings() = CKvAppSettings {};
        // Trading end 16:30 is what OkAppliesTheValuesAndWritesTheProfileKeys expects OK to leave
        // unchanged.
        KvSetTradingEnd(KvAppSettings(), 16, 30);
        KvTableSettings() = CKvTableSettings {};
        // The time-slice field shows this value as "1".
        iTS = 1;
        session = std::make_unique<CSession>("TRADER01");
        ps = session.get();
        // With no line-printer factory, turning the print log on finds no default printer.
        KvLinePrinterFactory() = nullptr;
    }
    ~SetupDialog() override
    {
        // The print log is switched off before the session is released. After that the settings
        // and the environment are restored and the directory is removed.
        KvSwitchPrintLog(KvAppSettings(), false);
        ps = nullptr;
        session.reset();
        KvAppSettings() = CKvAppSettings {};
        KvTableSettings() = CKvTableSettings {};
        if (savedIniDir.empty())
            unsetenv("VEXA_INI_DIR");
        else
            setenv("VEXA_INI_DIR", savedIniDir.c_str(), 1);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::string savedIniDir;
    std::unique_ptr<CSession> session;
    kv32test::UiRecorder ui;
};

TEST_F(SetupDialog, OkNeedsEveryRequiredNumberAndAValidTime)
{
    COptionsDlg dlg;
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_SETUP_TIME_SLICE), "1");
        EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
        // Emptying any one of these fields disables OK, and putting its text back enables OK
        // again.
        for (uint32_t id : { IDC_SETUP_TIME_SLICE, IDC_SETUP_LOGO, IDC_SETUP_INFORM_BY, IDC_SETUP_BEEPS,
                 IDC_SETUP_PRICE_SLICES, IDC_SETUP_ANY_SLICES, IDC_SETUP_PAGE_WIDTH, IDC_SETUP_FONT_SIZE }) {
            const std::string was = d.itemText(id);
            d.userType(id, "");
            EXPECT_FALSE(d.isItemEnabled(fw::kIdOk)) << id;
            d.userType(id, was);
            EXPECT_TRUE(d.isItemEnabled(fw::kIdOk)) << id;
        }
        // "Show Last ... Trades" may be empty for OK to be enabled; OK then refuses it.
        d.userType(IDC_SETUP_LAST_TRADES, "");
        EXPECT_TRUE(d.isItemEnabled(fw::kIdOk));
        auto* end = d.itemAs<fw::DateTimeField>(IDC_SETUP_TRADING_END);
        ASSERT_NE(end, nullptr);
        // The field must allow a blank before it can be set empty. An empty trading end disables
        // OK.
        end->setBlankAllowed(true);
        end->setValue(std::nullopt);
        EXPECT_FALSE(d.isItemEnabled(fw::kIdOk));
        d.onCancel();
    });
}

TEST_F(SetupDialog, TheFirstInvalidFieldInCheckingOrderGetsTheFocus)
{
    struct Case {
        std::vector<std::pair<uint32_t, const char*>> typed;
        uint32_t focus;
    };
    // The focus goes to the first bad field in the dialog's checking order, not the first one
    // typed. INFORM_BY is checked before ANY_SLICES, and PRICE_SLICES before LAST_TRADES. An empty
    // LAST_TRADES on its own is refused only when OK is pressed.
    const Case cases[] = {
        { { { IDC_SETUP_ANY_SLICES, "x" }, { IDC_SETUP_INFORM_BY, "-1" } }, IDC_SETUP_INFORM_BY },
        { { { IDC_SETUP_PRICE_SLICES, "--" }, { IDC_SETUP_LAST_TRADES, "" } }, IDC_SETUP_PRICE_SLICES },
        { { { IDC_SETUP_LAST_TRADES, "" } }, IDC_SETUP_LAST_TRADES },
        { { { IDC_SETUP_FONT_SIZE, "1a" } }, IDC_SETUP_FONT_SIZE },
    };
    for (const Case& c : cases) {
        ui.boxes.clear();
        COptionsDlg dlg;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            for (const auto& [id, text] : c.typed)
                d.setItemText(id, text);
            d.userClick(fw::kIdOk);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.focusId(), c.focus);
            d.onCancel();
        });
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "Invalid number format.");
        // When the entry is refused, nColorDelay keeps the 3 a reset table starts with.
        EXPECT_EQ(KvTableSettings().nColorDelay, 3) << "nothing applied";
    }
}

// "Show Price Changes" takes digits and a sign as typed, two characters at most; other keys are
// refused as they are pressed, and OK stores the number the field shows. The decimal separator
// is no key to drop (the digits after it would join the count): OK refuses the entry with a box,
// the field is back at the count it showed, and nothing is stored.
TEST_F(SetupDialog, ThePriceChangeSlicesTakeDigitsAndASign)
{
    // Digits past the second are dropped, so "123" shows 12 and stores 12, and the letter in "a5"
    // is refused. The stored value carries over between cases. The "1.5" case expects the 12 left
    // by the case before it, and its field returns to the 12 the dialog opened with, so the order
    // of the cases matters.
    const struct {
        const char* keys;
        const char* shown;
        int stored;
        bool refused;
    } cases[] = {
        { "7-", "-7", -1, false }, // the sign key turns the sign; a negative count is stored as -1
        { "a5", "5", 5, false },
        { "123", "12", 12, false },
        { "1.5", "1.", 12, true }, // two characters: the decimal stands as typed until OK refuses it
    };
    for (const auto& c : cases) {
        ui.boxes.clear();
        COptionsDlg dlg;
        std::string shown;
        std::string after;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            QWidget* slices = d.item(IDC_SETUP_PRICE_SLICES);
            // The dialog is made the active window and waited for before typing, so the keys reach
            // the focused field.
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            d.gotoItem(IDC_SETUP_PRICE_SLICES);
            kv32test::TypeOver(slices, c.keys);
            shown = d.itemText(IDC_SETUP_PRICE_SLICES);
            d.userClick(fw::kIdOk);
            after = d.itemText(IDC_SETUP_PRICE_SLICES);
            EXPECT_EQ(d.isVisible(), c.refused) << c.keys;
            if (d.isVisible())
                d.onCancel();
        });
        EXPECT_EQ(shown, c.shown) << c.keys;
        EXPECT_EQ(KvTableSettings().nColorDelay, c.stored) << c.keys;
        ASSERT_EQ(ui.boxes.size(), c.refused ? 1u : 0u) << c.keys;
        if (c.refused) {
            EXPECT_EQ(after, "12") << c.keys;
            EXPECT_EQ(ui.boxes[0].text.find("The number was not taken: \".\" is the decimal separator"), 0u)
                << ui.boxes[0].text;
        }
    }
    KvTableSettings().nColorDelay = 3;
}

TEST_F(SetupDialog, OkAppliesTheValuesAndWritesTheProfileKeys)
{
    COptionsDlg dlg;
    const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
        // TIME_SLICE 3 goes to iTS, INFORM_BY 15 goes to the session's m_nETNotify, and ANY_SLICES
        // 4 goes to nFlashDelay.
        d.userType(IDC_SETUP_TIME_SLICE, "3");
        d.userType(IDC_SETUP_PRICE_SLICES, "-7");
        d.userType(IDC_SETUP_ANY_SLICES, "4");
        d.userType(IDC_SETUP_LAST_TRADES, "250");
        d.userType(IDC_SETUP_PAGE_WIDTH, "80");
        d.userType(IDC_SETUP_FONT_SIZE, "10");
        d.userType(IDC_SETUP_INFORM_BY, "15");
        d.userClick(IDC_SETUP_CHANGE_LTP);
        d.userClick(IDC_SETUP_COLOR_NONE);
        d.userClick(IDC_SETUP_URGENT);
        d.userClick(IDC_SETUP_DIRECT_PRINT);
        d.userClick(fw::kIdOk);
    });
    EXPECT_EQ(result, fw::IDOK);
    EXPECT_EQ(iTS, 3);
    EXPECT_EQ(KvTableSettings().nColorDelay, -1) << "a negative slice count holds the colour";
    EXPECT_EQ(KvTableSettings().nFlashDelay, 4);
    EXPECT_EQ(KvTableSettings().nPriceChange, 1);
    EXPECT_EQ(KvDisplayType(), 'P');
    EXPECT_EQ(session->m_nETNotify, 15);
    EXPECT_EQ(KvAppSettings().nETHour, 16);
    EXPECT_EQ(KvAppSettings().nETMinute, 30);
    // The profile keys are read from the general section with -99 as the default, so a missing key
    // fails. PrintLog was not clicked here and reads 0.
    const fw::Profile profile("kv32.ini");
    struct Key {
        const char* name;
        int value;
    };
    for (const Key& k : { Key { "LastTrades", 250 }, Key { "DirectPrint", 1 }, Key { "DPPageWidth", 80 },
             Key { "LogFontSize", 10 }, Key { "PrintLog", 0 } })
        EXPECT_EQ(profile.getInt("general", k.name, -99), k.value) << k.name;
    // KvDisplayType and iTS are globals that the destructor does not reset, so they are put back
    // here.
    KvDisplayType() = ' ';
    iTS = 1;
}

TEST_F(SetupDialog, PrintLogOnWithoutAPrinterIsRefused)
{
    COptionsDlg dlg;
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        d.userClick(IDC_SETUP_PRINT_LOG);
        d.userClick(fw::kIdOk);
    });
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The box text begins with "No default printer.", and neither the setting nor the profile key
    // is turned on.
    EXPECT_EQ(ui.boxes[0].text.rfind("No default printer.", 0), 0u);
    EXPECT_EQ(KvAppSettings().bPrintLog, 0);
    EXPECT_EQ(fw::Profile("kv32.ini").getInt("general", "PrintLog", -99), 0);
}

// The custom colours that the colour dialog mixes while Bench Setup is open are the user's only
// when Bench Setup is confirmed: Cancel leaves the ones from before.
TEST_F(SetupDialog, CustomColoursChangeWithOkOnly)
{
    const uint32_t before = session->m_settings.options.customColours[0].ref;
    // The colour set below is red 0x56, green 0x34 and blue 0x12. The stored ref 0x00123456
    // therefore has red in its low byte.
    const uint32_t mixed = 0x00123456;
    ASSERT_NE(before, mixed);
    for (const bool ok : { false, true }) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        COptionsDlg dlg;
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            // The colour dialog: a custom colour mixed, then its OK.
            QTimer::singleShot(0, [mixed] {
                auto* colours = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(colours, nullptr);
                QColorDialog::setCustomColor(0, QColor(0x56, 0x34, 0x12));
                colours->accept();
                (void)mixed;
            });
            d.userClick(IDC_SETUP_BUY_COLOR);
            if (ok)
                d.userClick(fw::kIdOk);
            else
                d.onCancel();
        });
        EXPECT_EQ(session->m_settings.options.customColours[0].ref, ok ? mixed : before);
    }
}

TEST(AboutBox, VersionsAndTheCurrentUser)
{
    CAboutDlg none;
    fw::test::runModal(none, [&](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_TARGET_USER), "none");
        EXPECT_NE(d.itemText(IDC_ABOUT_TEXT).find("\n Version "), std::string::npos);
        auto* icon = qobject_cast<CBigIcon*>(d.item(IDC_ABOUT_ICON));
        ASSERT_NE(icon, nullptr) << "the program's icon at twice its size";
        // The icon widget is laid out at its own size hint.
        EXPECT_EQ(icon->size(), icon->sizeHint());
        auto* tree = qobject_cast<QTreeWidget*>(d.item(IDC_ABOUT_TREE));
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        EXPECT_TRUE(tree->topLevelItem(0)->text(0).startsWith("kv32 v"));
        ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);
        EXPECT_TRUE(tree->topLevelItem(0)->child(0)->text(0).startsWith("libkvcore.so v"));
        EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), "") << "no router session";
        d.onCancel();
    });
    // Pointing ps at a session whose m_sUser is TRADER07 makes the About box show that user. ps is
    // cleared afterwards because the session is local.
    CSession session("TRADER07");
    session.m_sUser = "TRADER07";
    ps = &session;
    CAboutDlg withUser;
    fw::test::runModal(withUser, [&](fw::Dialog& d) {
        EXPECT_EQ(d.itemText(IDC_TARGET_USER), "TRADER07");
        d.onCancel();
    });
    ps = nullptr;
}

TEST(QuoteWindow, SevenRowsAndAnEmptyValueForZero)
{
    // A zero value shows as empty text, whatever its decimals: the bid and the offer total here.
    // Other values show their given decimals, so 13 with two decimals is 13.00 and 1500 with none
    // is 1500.
    SecurityRec rec {};
    rec.dBid = CDouble(0, 2);
    rec.dBidDepthTotal = CDouble(1500, 0);
    rec.dOffer = CDouble(12.5, 2);
    rec.dOfferDepthTotal = CDouble(0, 0);
    rec.dLast = CDouble(12.25, 2);
    rec.dHigh = CDouble(13, 2);
    rec.dLow = CDouble(1234.5, 2);
    const KvQuoteRows rows = QuoteRowsOf(rec);
    // The rows under the bid and the offer show each side's total depth, and say so.
    const char* labels[] = { "Bid", "Bid Total", "Offer", "Offer Total", "Last", "High", "Low" };
    const char* values[] = { "", "1500", "12.50", "", "12.25", "13.00", "1234.50" };
    for (int i = 0; i < kQuoteRows; ++i) {
        EXPECT_EQ(rows[static_cast<size_t>(i)].label, labels[i]);
        EXPECT_EQ(rows[static_cast<size_t>(i)].value, values[i]) << labels[i];
    }
    // Hungarian labels come back in Windows-1250 and are compared after conversion to UTF-8. The
    // language is set back at once.
    fw::setLanguage(fw::Language::Hungarian);
    const KvQuoteRows hungarian = QuoteRowsOf(rec);
    fw::setLanguage(fw::Language::English);
    const char* magyar[] = { "Vétel", "Vétel össz.", "Eladás", "Eladás össz.", "Utolsó", "Max.", "Min." };
    for (int i = 0; i < kQuoteRows; ++i)
        EXPECT_EQ(fw::cp1250ToUtf8(hungarian[static_cast<size_t>(i)].label), magyar[i]);
    // A security the table does not have shows the labels only.
    for (const KvQuoteRow& r : QuoteRowsOfRow(-1))
        EXPECT_EQ(r.value, "");
}

TEST(QuoteWindow, NeverRefreshesFasterThanOnceASecond)
{
    struct Case {
        int slice, period;
    };
    // A slice of 1 or less gives 1000 ms, and 5 gives 5000, so the period is the slice in seconds
    // with a floor of one second.
    for (const Case& c : { Case { 0, 1000 }, Case { -3, 1000 }, Case { 1, 1000 }, Case { 5, 5000 } })
        EXPECT_EQ(QuoteTimerPeriodMs(c.slice), c.period) << c.slice;
    const int saved = iTS;
    // A window made while iTS is 0 still runs at 1000 ms; iTS is restored afterwards.
    iTS = 0;
    CQuoteWnd wnd;
    EXPECT_EQ(wnd.TimerPeriodMs(), 1000);
    iTS = saved;
}

TEST(QuoteWindow, TheGrabShowsSevenLabelRows)
{
    SecurityTable().Free();
    SecurityRec rec {};
    rec.dOffer = CDouble(12.5, 2);
    // There is one security, whose only non-zero value is the offer; SetSecurity(0) shows it.
    SecurityTable().AddRec(rec);
    CQuoteWnd wnd;
    wnd.SetSecurity(0);
    wnd.resize(wnd.sizeHint());
    const QImage image = wnd.grab().toImage();
    // Count the bands of text rows: in the label half, and in the value half.
    auto bands = [&](int x0, int x1) {
        int count = 0;
        bool inText = false;
        for (int y = 0; y < image.height(); ++y) {
            bool dark = false;
            for (int x = x0; x < x1 && !dark; ++x)
                dark = qGray(image.pixel(x, y)) < 100;
            if (dark && !inText)
                ++count;
            inText = dark;
        }
        return count;
    };
    EXPECT_EQ(bands(0, image.width() / 2), kQuoteRows);
    EXPECT_EQ(bands(image.width() / 2, image.width()), 1) << "only the offer is not zero";
    SecurityTable().Free();
}

} // namespace
