// The templates and texts of the auction and summary dialogs are complete,
// and pictures of the dialogs with real figures in both languages (saved
// when KV32_SHOT_DIR names a folder).
#include <gtest/gtest.h>

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QTableView>

#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/dialogs/auction/auction_fixture.h"
#include "fw/core/rescheck.h"
#include "fw/core/strings.h"
#include "fw/ui/gridview.h"
#include "fw/ui/text.h"
#include "kv32/ui/dialogs/auction/auction_dlg.h"
#include "kv32/ui/dialogs/supervision/board_summary_dlg.h"
#include "kv32/logic/res/auction_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/values/intl_info.h"

namespace {

using namespace auctiontest;
using kv32test::End;

TEST(AuctionDialogResources, TemplatesAndTextsAreComplete)
{
    // The strings and templates of the auction dialogs go in as one set under the check's own
    // name; checkResources takes a span, so the single set is passed as a span of length one.
    const fw::ResourceSet set { "kv32-auction-dialogs-check", Kv32AuctionDialogStrings(),
        Kv32AuctionDialogTemplates() };
    const fw::ResourceReport report = fw::checkResources(std::span(&set, 1));
    // On failure the report's text says what the check found, so it is streamed into the message.
    EXPECT_TRUE(report.ok()) << report.text();
}

using AuctionPictures = AuctionFixture;

// Every line of every column title fits its column: a centred title wider than its
// column loses both ends and reads as a grid scrolled sideways.
void ExpectTitlesFit(fw::Dialog& d, const KvGridCells& cells, const char* language)
{
    // qobject_cast gives null when the grid control is not a fw::GridView; ASSERT_NE then returns
    // from this void helper before anything is dereferenced.
    auto* grid = qobject_cast<fw::GridView*>(d.item(IDC_AU_GRID));
    ASSERT_NE(grid, nullptr);
    // The header's own font measures the titles, so widths match what the header draws.
    const QFontMetrics metrics = grid->scrollTable()->horizontalHeader()->fontMetrics();
    // Row 0 holds the titles and columns count from 1; each line of a title split on '\n' is
    // measured alone with 8 pixels to spare, so a 72-pixel line needs a column at least 80 wide.
    for (int c = 1; c <= cells.ColumnCount(); ++c)
        for (const QString& line : fw::toQt(cells.Text(0, c)).split(QLatin1Char('\n')))
            EXPECT_GE(grid->colWidth(c), metrics.horizontalAdvance(line) + 8)
                << language << " column " << c << ": " << line.toStdString();
}

void Save(const QImage& image, const std::string& name)
{
    // A null grab counts as a failure named after the picture, whether or not it is saved.
    EXPECT_FALSE(image.isNull()) << name;
    // Pictures are written only when KV32_SHOT_DIR is set, as name.png in that folder.
    if (const char* dir = std::getenv("KV32_SHOT_DIR"))
        image.save(QDir(dir).filePath(QString::fromStdString(name + ".png")));
}

TEST_F(AuctionPictures, BothAuctionsAndTheSummaryInBothLanguages)
{
    // Each security gets today's figures scaled by its position, so every row of the summary shows
    // numbers: the first 12,500 and 1,562,500.5, the third 37,500 and 4,687,501.5.
    for (int i = 0; i < SecurityTable().GetCount(); ++i) {
        SecurityRec* rec = SecurityTable().GetRec(i);
        rec->dVolumeToday = CDouble(12500.0 * (i + 1), 0);
        rec->dValueToday = CDouble(1562500.5 * (i + 1), 2);
    }
    for (const auto& [language, suffix] :
        { std::pair { fw::Language::English, "en" }, std::pair { fw::Language::Hungarian, "hu" } }) {
        // Language and number formatting are switched together, so texts and decimal separators
        // agree in each pass.
        fw::setLanguage(language);
        KvSetIntl(language == fw::Language::English ? fw::englishLocale() : fw::hungarianLocale());
        for (const KvAuctionKind kind : { KvAuctionKind::Primary, KvAuctionKind::BuyBack }) {
            const KvAuctionTraits& t = AuctionTraits(kind);
            // The router is given the auction summary under the kind's own summary code, ahead of
            // the other replies.
            router.Reply({ { t.summaryCode, Summary(kGovtCode, "G2026A", 42, 18500000, 2500000) }, End() });
            router.Reply({ { 94, "000009825" }, EndOf(94) });
            std::vector<kv32test::Msg> rows;
            // Five result rows with figures drawn from n: n=1 gives 9840, 5140, 500000, 1250000,
            // 985000000, 9810, 5260, and n=5 gives 9800, 5300, 2500000, 2250000, 4925000000, 9730,
            // 5500; the fifth figure needs long long past n=2.
            for (int n = 1; n <= 5; ++n)
                rows.push_back({ t.resultCode,
                    Row(kGovtCode, Key(n),
                        { 9850 - 10 * n, 5100 + 40 * n, 500000 * n, 1000000 + 250000 * n, 985000000LL * n,
                            9830 - 20 * n, 5200 + 60 * n }) });
            rows.push_back(EndOf(t.resultCode));
            router.Reply(rows);
            // The government security is the active row while the dialog opens; the fake lives
            // until the end of this pass.
            dealtest::FakeActiveRow window(kListSecurities, dealtest::kGovt);
            // Both kinds are held through the CAuctionDlg base, so one body drives either.
            std::unique_ptr<CAuctionDlg> dlg = kind == KvAuctionKind::Primary
                ? std::unique_ptr<CAuctionDlg>(new CPrimaryAuctionDlg)
                : std::unique_ptr<CAuctionDlg>(new CBuyBackAuctionDlg);
            fw::test::runModal(*dlg, [&](fw::Dialog& d) {
                // A range from 1,000,000 to 5,000,000 in steps of 1,000,000; the price is typed
                // with the current language's decimal separator.
                d.userType(IDC_AU_MIN, "1000000");
                d.userType(IDC_AU_MAX, "5000000");
                d.userType(IDC_AU_INCREMENT, "1000000");
                d.userType(IDC_AU_PRICE, language == fw::Language::English ? "5.25" : "5,25");
                // The price field is left before Calculate, so its leaving runs before the
                // calculation.
                d.userLeave(IDC_AU_PRICE);
                d.userClick(IDC_AU_CALCULATE);
                // Titles are checked only after Calculate, once the grid holds its columns.
                ExpectTitlesFit(d, dlg->Form().Cells(), suffix);
                // The dialog takes its natural size before it is grabbed, so the picture shows all
                // of it.
                d.adjustSize();
                Save(d.grab().toImage(),
                    std::string("auction-") + (kind == KvAuctionKind::Primary ? "primary-" : "buyback-") + suffix);
                d.userClick(IDC_AU_CLOSE);
            });
            // After the dialog ends, the grid still holds its rows; the fifth reads the maximum
            // typed.
            EXPECT_EQ(dlg->Form().Cells().Text(5, 1), "5000000");
            // What the router recorded is cleared before the next auction kind.
            router.ClearRecord();
        }
        dealtest::FakeActiveRow boards(kListBoards, 0);
        CBoardSummaryDlg summary;
        fw::test::runModal(summary, [&](fw::Dialog& d) {
            d.adjustSize();
            Save(d.grab().toImage(), std::string("board-summary-") + suffix);
            d.userClick(fw::kIdCancel);
        });
    }
    // English and its locale are restored, so tests run later do not inherit Hungarian.
    fw::setLanguage(fw::Language::English);
    KvSetIntl(fw::englishLocale());
}

} // namespace
