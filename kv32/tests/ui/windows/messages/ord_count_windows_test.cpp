// The Order Counting and Order Counting Alerts windows offscreen in the
// application: the counting records that pass the filter, coloured by their
// alerted flag, with the count in the title (none when nothing matches); the
// limits of the current row and the alerts window from its menu; the
// definitions not removed; and pictures in both languages (written to
// KV32_SHOT_DIR when it is set).
#include <cstring>

#include "kv32/ui/dialogs/alerts/alert_openers.h"
#include "kv32/logic/filters/supervision_filters.h"
#include "kv32/logic/lists/ord_count_list.h"
#include "kv32/logic/res/ord_count_window_strings.h"
#include "kv32/ui/windows/ord_count_view.h"
#include "ui/windows/list_fixture.h"

namespace {

using namespace kv32test;

// Fills the order counting and alert limit tables, opens their windows (tables 40 and 41) and
// checks cells, colours, titles, filtering and the limits and alerts commands. Counting and Limits
// number each record by the table's size before adding it. TearDown clears the dialog hook set for
// ID_ORDCOUNT_ALERTS and puts the static colour method back to 0, so neither carries over into
// later tests. Style skips the header row and returns alignment and colours along with the value.
class OrdCountWindows : public ListWindows {
protected:
    void TearDown() override
    {
        KvSetCommandDialog(ID_ORDCOUNT_ALERTS, nullptr);
        kvcore::CTGXDoc::m_iColorMethod = 0;
        ListWindows::TearDown();
    }
    static void Counting(const char* board, const char* firm, int normal, int mm, double average, bool alerting)
    {
        COrdCountRec rec {};
        rec.nIndex = static_cast<uint32_t>(OrdCountTable().GetCount());
        rec.nAlert = -1;
        std::snprintf(rec.szBoard, sizeof rec.szBoard, "%s", board);
        std::snprintf(rec.szFirm, sizeof rec.szFirm, "%s", firm);
        rec.anOrders[0] = normal;
        rec.anOrders[1] = mm;
        // Integer division: 900 normal orders give a peak of 90, and 7 give 0.
        rec.anPeakPerSecond[0] = normal / 10;
        rec.adAverageSpeed[0] = CDouble(average, 1);
        rec.adAverageSpeed[1] = CDouble(0, 1);
        rec.anCountAlerted[0] = alerting ? 1 : 0;
        // An alerting record holds 1 counted alert and 2 speed alerts, which the first test reads
        // in columns 11 and 13.
        rec.anSpeedAlerts[0] = alerting ? 2 : 0;
        rec.bAlerting = alerting ? 1 : 0;
        OrdCountTable().AddRec(rec);
    }
    static void Limits(const char* board, const char* firm, uint32_t normal, uint32_t speed, bool removed = false)
    {
        COrdCountAlertRec rec {};
        rec.nIndex = static_cast<uint32_t>(OrdCountAlertTable().GetCount());
        std::snprintf(rec.szBoard, sizeof rec.szBoard, "%s", board);
        std::snprintf(rec.szFirm, sizeof rec.szFirm, "%s", firm);
        rec.nNormalLimit = normal;
        // MM fields are half the normal ones: a limit of 1000 gives 500, and a speed of 40 gives
        // 20.
        rec.nMMLimit = normal / 2;
        rec.nNormalSpeed = speed;
        rec.nMMSpeed = speed / 2;
        // Removed definitions stay in the table; the alerts window is expected to leave them out.
        rec.bDeleted = removed ? 1 : 0;
        OrdCountAlertTable().AddRec(rec);
    }
    static fw::CellStyle Style(CTDoc& doc, int row, int col)
    {
        fw::CellStyle style;
        doc.GetStyleRowCol(row + 1, col, style);
        return style;
    }
};

TEST_F(OrdCountWindows, CountingRowsFollowTheFilterAndTakeTheAlertedColour)
{
    // Index 0 is the quiet colour and index 1 the alert colour, as the loop below expects 0x0000FF
    // only on the alerting row.
    OrdCountTable().m_aColors = { 0x00FF00, 0x0000FF };
    Counting("BRD1", "FIRMA", 120, 4, 1.5, false);
    Counting("BRD1", "FIRMB", 900, 0, 12.0, true);
    Counting("BRD2", "FIRMA", 7, 1, 0.1, false);
    auto* view = Open<COrdCountView>(40);
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<COrdCountDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    // Three records and no filter, so the count in the title is 3.
    EXPECT_EQ(doc->title(), "Order counting - 3");
    // Row 1 is the alerting FIRMB record, since rows keep insertion order.
    EXPECT_EQ(Style(*doc, 1, 1).value, "BRD1");
    EXPECT_EQ(Style(*doc, 1, 2).value, "FIRMB");
    EXPECT_EQ(Style(*doc, 1, 3).value, "900");
    EXPECT_EQ(Style(*doc, 1, 3).align, fw::Align::Right);
    // Expected text comes from CDouble's own formatting of 12.0 with one decimal.
    EXPECT_EQ(Style(*doc, 1, 9).value, CDouble(12.0, 1).Format(1, 0));
    EXPECT_EQ(Style(*doc, 1, 11).value, "1");
    EXPECT_EQ(Style(*doc, 1, 13).value, "2");
    // The alerted row in the alert colour, the others in the quiet one; as
    // background or as text by the colour method.
    for (int method : { 0, 1 }) {
        // Method 0 carries the row colour in the cell background, method 1 in its text.
        kvcore::CTGXDoc::m_iColorMethod = method;
        for (int row = 0; row < 3; ++row) {
            const fw::CellStyle style = Style(*doc, row, 1);
            EXPECT_EQ(method == 0 ? style.back : style.text, row == 1 ? 0x0000FFu : 0x00FF00u) << method << row;
        }
    }
    // Restored here so the filter checks below read cells under method 0.
    kvcore::CTGXDoc::m_iColorMethod = 0;

    // One board, then a firm nobody counts: no count in the title.
    auto& filter = dynamic_cast<CCriteriaOf<COrdCountFilter, COrdCountRec>&>(doc->Filter()).Get();
    // All boards but only FIRMA: records 0 and 2 pass, so BRD2 ends up at row 1.
    filter.m_bNoFiltering = 0;
    filter.m_bAllBoards = 1;
    filter.m_bAllFirms = 0;
    filter.m_aFirms = { "FIRMA" };
    doc->UpdateDocument(0, nullptr);
    ASSERT_EQ(doc->GetRowCount(), 2);
    EXPECT_STREQ(doc->GetRowRecord(1)->szBoard, "BRD2");
    // With a firm filter, the title names the firm just before the count.
    EXPECT_NE(doc->title().find("FIRMA - 2"), std::string::npos) << doc->title();
    // NOBODY matches no record, so the title drops the " - " count but still names the firm.
    filter.m_aFirms = { "NOBODY" };
    doc->UpdateDocument(0, nullptr);
    EXPECT_EQ(doc->GetRowCount(), 0);
    EXPECT_EQ(doc->title().find(" - "), std::string::npos) << doc->title();
    EXPECT_NE(doc->title().find("NOBODY"), std::string::npos) << doc->title();

    // A new record that passes follows the table's hint.
    filter.m_aFirms = { "FIRMC" };
    // Filtered on FIRMC before any such record exists, the window is empty, so only the hinted
    // update below can add the row.
    doc->UpdateDocument(0, nullptr);
    Counting("BRD1", "FIRMC", 3, 0, 0.0, false);
    // The hint is sized to the table's four records and marks index 3, the new FIRMC record.
    fw::RowHint hint;
    hint.SetSize(OrdCountTable().GetCount());
    hint.AddRow(3);
    doc->UpdateDocument(0, &hint);
    EXPECT_NE(doc->title().find("FIRMC - 1"), std::string::npos) << doc->title();
}

TEST_F(OrdCountWindows, LimitsOfTheCurrentRowAndTheAlertsWindow)
{
    Counting("BRD1", "FIRMA", 120, 4, 1.5, false);
    Counting("BRD1", "FIRMB", 900, 0, 12.0, true);
    Limits("BRD1", "FIRMA", 500, 20);
    // Marked removed, FIRMX must not show among the alert rows.
    Limits("BRD1", "FIRMX", 50, 2, true);
    Limits("BRD1", "*", 1000, 40);
    Grant(142, 0); // the limits
    auto* view = Open<COrdCountView>(40);
    ASSERT_NE(view, nullptr);
    std::vector<int> rows;
    // The limits command reaches this hook: it records the row it is given and answers IDOK.
    KvSetCommandDialog(ID_ORDCOUNT_ALERTS, [&](int row) {
        rows.push_back(row);
        return static_cast<int>(fw::IDOK);
    });
    EXPECT_FALSE(Enabled(*view, ID_ORDCOUNT_LIMITS)) << "no current row";
    Select(*view, { 1 });
    EXPECT_TRUE(Enabled(*view, ID_ORDCOUNT_LIMITS));
    view->routeCommand(ID_ORDCOUNT_LIMITS);
    // The selected row 1, FIRMB, is handed on unchanged.
    EXPECT_EQ(rows, (std::vector<int> { 1 }));

    EXPECT_TRUE(Enabled(*view, ID_ORDCOUNT_ALERTS_VIEW));
    view->routeCommand(ID_ORDCOUNT_ALERTS_VIEW);
    auto* alerts = dynamic_cast<COAlertsDoc*>(ps->GetTableDoc(COAlertsDoc::kTableId));
    ASSERT_NE(alerts, nullptr);
    // The removed definition is not listed.
    ASSERT_EQ(alerts->GetRowCount(), 2);
    EXPECT_STREQ(alerts->GetRowRecord(0)->szFirm, "FIRMA");
    // Definitions keep table order with the removed one skipped: FIRMA, then "*".
    EXPECT_STREQ(alerts->GetRowRecord(1)->szFirm, "*");
    // Row 1 is the "*" definition: normal limit 1000 in column 3 and MM speed 40 / 2 = 20 in
    // column 6.
    EXPECT_EQ(Style(*alerts, 1, 3).value, "1000");
    EXPECT_EQ(Style(*alerts, 1, 6).value, "20");
    EXPECT_EQ(Style(*alerts, 1, 6).align, fw::Align::Right);
    // Asked again, the open window comes to the front.
    view->routeCommand(ID_ORDCOUNT_ALERTS_VIEW);
    // A second request adds no document: the alerts template still holds only one.
    EXPECT_EQ(app->GetDocTemplate(COAlertsDoc::kTableId)->documents().size(), 1u);
}

TEST_F(OrdCountWindows, PicturesInBothLanguages)
{
    const char* dirName = std::getenv("KV32_SHOT_DIR");
    OrdCountTable().m_aColors = { 0xFFFFFF, 0x8080FF };
    Counting("BRD1", "FIRMA", 120, 4, 1.5, false);
    Counting("BRD1", "FIRMB", 900, 0, 12.0, true);
    Counting("BRD2", "FIRMA", 7, 1, 0.1, false);
    Limits("BRD1", "FIRMA", 500, 20);
    Limits("BRD1", "*", 1000, 40);
    // Gives each window's table, picture name, frame width and the expected column 3 title in each
    // language.
    const struct {
        std::uint32_t table;
        const char* name;
        int width;
        const char* englishColumn;
        const char* hungarianColumn;
    } windows[] = {
        { 40, "list-order-counting", 1760, "Normal counter", "Norm\xE1l sz\xE1ml\xE1l\xF3" },
        { 41, "list-order-counting-alerts", 820, "Norm.ord. limit", "Norm\xE1l megb. limit" },
    };
    for (const auto& [language, suffix] :
        { std::pair { fw::Language::English, "en" }, std::pair { fw::Language::Hungarian, "hu" } }) {
        fw::setLanguage(language);
        for (const auto& w : windows) {
            SCOPED_TRACE(w.name);
            // Opened as the common list view, since both windows are checked alike.
            auto* view = Open<CListView>(w.table);
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->GetDocument()->GetColumnTitle(3),
                language == fw::Language::English ? w.englishColumn : w.hungarianColumn);
            view->OnGridSizeToContent();
            view->parentFrame()->resize(w.width, 170);
            const QImage image = view->parentFrame()->grab().toImage();
            EXPECT_FALSE(image.isNull());
            if (dirName != nullptr)
                image.save(QDir(dirName).filePath(QStringLiteral("%1-%2.png").arg(w.name, suffix)));
            // Closes the window each pass, so every Open after a language change starts a new one.
            app->CloseAllDocuments();
        }
    }
}

} // namespace
