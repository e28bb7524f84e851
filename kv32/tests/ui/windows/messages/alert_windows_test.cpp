// The Firms, Users and Securities Alerts windows offscreen in the
// application: a row per figure with an operator, coded by definition and
// figure, the operator's text centred and sorted by its code, the rows made
// again when the definitions change, "Al&erts..." on the current row's
// subject, the Logs window's colour per kind, and pictures in both languages
// (written to KV32_SHOT_DIR when it is set).
#include <algorithm>
#include <cstring>
#include <functional>

#include "kv32/ui/dialogs/alerts/alert_def_dlgs.h"
#include "kv32/ui/dialogs/alerts/alert_openers.h"
#include "kv32/logic/lists/alert_defs_list.h"
#include "kv32/logic/lists/logs_list.h"
#include "kv32/logic/tables/alert_strings.h"
#include "kv32/ui/windows/alert_defs_view.h"
#include "kv32/ui/windows/logs_view.h"
#include "ui/windows/list_fixture.h"

namespace {

using namespace kv32test;

class AlertWindows : public ListWindows {
protected:
    // The command dialogs and the static colour method are shared by every window, so both are set
    // back after each test.
    void TearDown() override
    {
        for (unsigned id : { ID_USER_ALERTS, ID_FIRM_ALERTS, ID_SECURITY_ALERTS })
            KvSetCommandDialog(id, nullptr);
        kvcore::CTGXDoc::m_iColorMethod = 0;
        ListWindows::TearDown();
    }
    // A definition of the code with the figures' operators and limits; linked to `link`.
    static void PartyDefinition(CPartyAlertTable& table, const char* code, int link,
        std::initializer_list<std::pair<int, int>> figureOps, double limit = 1500)
    {
        CAlertLimits def;
        std::snprintf(def.szCode, sizeof def.szCode, "%s", code);
        def.nLink = link;
        for (const auto& [figure, op] : figureOps) {
            def.anOperator[figure] = op;
            def.adLimit[figure] = CDouble(limit + figure, 0);
        }
        table.AddRec(def);
    }
    static std::string Cell(CTDoc& doc, int row, int col)
    {
        fw::CellStyle style;
        doc.GetStyleRowCol(row + 1, col, style);
        return style.value;
    }
    static fw::Align Alignment(CTDoc& doc, int row, int col)
    {
        fw::CellStyle style;
        doc.GetStyleRowCol(row + 1, col, style);
        return style.align;
    }
    static std::vector<int> Codes(const CAlertDefsDoc& doc)
    {
        std::vector<int> codes;
        for (int r = 0; r < doc.GetRowCount(); ++r)
            codes.push_back(doc.GetRowRecord(r)->nCode);
        return codes;
    }
};

TEST_F(AlertWindows, FirmsAlertsShowARowPerFigureWithAnOperatorCodedByDefinitionAndFigure)
{
    // Definition 0 has no condition at all, definition 1 three, definition 2 one.
    PartyDefinition(FirmAlertTable(), "BRK0", -1, {});
    // Row codes are definition * 16 + figure: BRK1's figures 0, 2 and 15 give 16, 18 and 31,
    // BRK2's figure 3 gives 35, and BRK0, with no operator, gives no row.
    PartyDefinition(FirmAlertTable(), "BRK1", 4, { { 2, 2 }, { 0, 5 }, { 15, 1 } });
    PartyDefinition(FirmAlertTable(), "BRK2", 7, { { 3, 4 } });
    // BRK1's figure 2 has fired, shown in column 6; BRK2's figure 3 has changed, shown in column
    // 5.
    FirmAlertTable().GetRec(1)->anFired[2] = 1;
    FirmAlertTable().GetRec(2)->anChanged[3] = 1;
    auto* view = Open<CFAlertsView>(25);
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CFAlertsDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->title(), "Firms Alerts");
    EXPECT_EQ(Codes(*doc), (std::vector<int> { 16, 18, 31, 35 }));
    EXPECT_EQ(Cell(*doc, 0, 1), "BRK1");
    EXPECT_EQ(Cell(*doc, 0, 2), Kv32AlertString(IDS_FIRM_FIGURE_FIRST + 0));
    // Operator 5 shows as "=<", centred.
    EXPECT_EQ(Cell(*doc, 0, 3), "=<");
    EXPECT_EQ(Alignment(*doc, 0, 3), fw::Align::Center);
    EXPECT_EQ(Cell(*doc, 1, 3), ">");
    // Limit 1500 plus 2 for figure 2.
    EXPECT_EQ(Cell(*doc, 1, 4), CDouble(1502, 0).Format(1, 1));
    EXPECT_EQ(Cell(*doc, 1, 5), "No");
    EXPECT_EQ(Cell(*doc, 1, 6), "Yes");
    EXPECT_EQ(Cell(*doc, 3, 5), "Yes");
    EXPECT_EQ(Cell(*doc, 3, 6), "No");
    // Each row names its definition and its firm's host row.
    EXPECT_EQ(doc->DefinitionOfRow(3), 2);
    // The host index is the definition's link, 7 for BRK2; past the last row it is -1.
    EXPECT_EQ(doc->HostIndexOfRow(3), 7);
    EXPECT_EQ(doc->HostIndexOfRow(4), -1);

    // Sorting by the operator orders by its code: "=" (1), ">" (2), "<" (4), "=<" (5).
    doc->SetSortColumn(3, kvcore::CTGXDoc::kAscending);
    doc->UpdateDocument(0, nullptr);
    std::vector<std::string> ops;
    for (int r = 0; r < 4; ++r)
        ops.push_back(Cell(*doc, r, 3));
    EXPECT_EQ(ops, (std::vector<std::string> { "=", ">", "<", "=<" }));

    // A definition whose conditions are all cleared leaves no row once the table tells.
    FirmAlertTable().GetRec(1)->ResetAll();
    FirmAlertTable().UpdateViews();
    EXPECT_EQ(Codes(*doc), (std::vector<int> { 35 }));
}

// The rows are made again whenever the definitions change: a definition cleared or set ahead of
// the chosen figures moves them up or down, and the selection and the current cell go with them.
TEST_F(AlertWindows, TheSelectionStaysOnTheFiguresChosenWhenTheRowsAreMadeAgain)
{
    PartyDefinition(FirmAlertTable(), "BRK0", -1, {});
    PartyDefinition(FirmAlertTable(), "BRK1", -1, { { 0, 5 }, { 2, 2 } });
    PartyDefinition(FirmAlertTable(), "BRK2", -1, { { 3, 4 } });
    PartyDefinition(FirmAlertTable(), "BRK3", -1, { { 1, 1 } });
    auto* view = Open<CFAlertsView>(25);
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CFAlertsDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    // BRK1 gives 16 and 18, BRK2 35, BRK3 3 * 16 + 1 = 49.
    ASSERT_EQ(Codes(*doc), (std::vector<int> { 16, 18, 35, 49 }));
    const auto chosen = [&] {
        std::vector<int> codes;
        for (const int row : view->selectedRows())
            codes.push_back(doc->GetRowRecord(doc->MapRowView2Doc(row))->nCode);
        std::sort(codes.begin(), codes.end());
        return codes;
    };
    const auto current = [&] {
        const fw::GridCell cell = view->currentCell();
        return cell.valid() ? doc->GetRowRecord(doc->MapRowView2Doc(cell.row))->nCode : -1;
    };
    Select(*view, { 2, 3 }); // BRK2's figure 3, current, and BRK3's figure 1
    // Each step changes a definition ahead of the chosen rows: clearing BRK1 removes 16 and 18,
    // BRK0's figure 4 adds 4, BRK2's figure 0 adds 32; 35 and 49 shift rows but stay selected,
    // with 35 current.
    const struct {
        const char* what;
        std::function<void()> change;
        std::vector<int> rows;
    } steps[] = {
        { "a definition ahead cleared", [] { FirmAlertTable().GetRec(1)->ResetAll(); }, { 35, 49 } },
        { "a definition ahead set", [] { FirmAlertTable().GetRec(0)->anOperator[4] = 2; }, { 4, 35, 49 } },
        { "a figure of a chosen definition set ahead of the chosen one",
            [] { FirmAlertTable().GetRec(2)->anOperator[0] = 1; }, { 4, 32, 35, 49 } },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // The rows are made again only when the table tells its views.
        FirmAlertTable().UpdateViews();
        ASSERT_EQ(Codes(*doc), step.rows);
        EXPECT_EQ(chosen(), (std::vector<int> { 35, 49 }));
        EXPECT_EQ(current(), 35);
    }
}

TEST_F(AlertWindows, SecuritiesAlertsTakeTheSecuritysNamesAndFifteenFigures)
{
    const SecurityRec& alfa = *SecurityTable().GetRec(0);
    // Security definitions take 15 codes each: definition 0, linked to the first security, gives 1
    // and 14, and definition 1 gives 15 for its figure 0.
    CSecAlertLimits linked;
    std::memcpy(linked.szCode, alfa.szCode, sizeof linked.szCode);
    linked.nLink = 0;
    linked.anOperator[14] = 3;
    linked.adLimit[14] = CDouble(12.5, 2);
    // Figure 1 gets an operator but no limit; its row is still made.
    linked.anOperator[1] = 4;
    CSecAlertLimits gone;
    // The 18 bytes include the terminating zero; nLink -1 marks a security the host does not list.
    std::memcpy(gone.szCode, "0BRD9GONE        ", 18);
    gone.nLink = -1;
    gone.anOperator[0] = 1;
    SecAlertTable().AddRec(linked);
    SecAlertTable().AddRec(gone);
    auto* view = Open<CSAlertsView>(26);
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CSAlertsDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Codes(*doc), (std::vector<int> { 1, 14, 15 }));
    EXPECT_EQ(Cell(*doc, 1, 1), "ALFA");
    EXPECT_EQ(Cell(*doc, 1, 2), alfa.szBoardName);
    EXPECT_EQ(Cell(*doc, 1, 3), Kv32AlertString(IDS_SEC_FIGURE_FIRST + 14));
    // Operator 3 shows as ">=".
    EXPECT_EQ(Cell(*doc, 1, 4), ">=");
    EXPECT_EQ(Cell(*doc, 1, 5), CDouble(12.5, 2).Format(1, 1));
    EXPECT_EQ(Cell(*doc, 1, 6), "No");
    // A security the host no longer lists shows its instrument and board codes.
    EXPECT_EQ(Cell(*doc, 2, 1), "GONE");
    EXPECT_EQ(Cell(*doc, 2, 2), "BRD9");
    // Row 0, code 1, belongs to definition 0, linked to host row 0.
    EXPECT_EQ(doc->HostIndexOfRow(0), 0);
}

TEST_F(AlertWindows, AlertsCommandOpensTheKindsDialogOnTheCurrentRowsSubject)
{
    PartyDefinition(UserAlertTable(), "ALICE", 3, { { 1, 2 } });
    PartyDefinition(UserAlertTable(), "BOB", 5, { { 4, 3 } });
    auto* view = Open<CTAlertsView>(27);
    ASSERT_NE(view, nullptr);
    KvSetCommandDialog(ID_USER_ALERTS, nullptr);
    // With no dialog installed the command is disabled.
    EXPECT_FALSE(Enabled(*view, ID_USER_ALERTS)) << "no dialog installed";
    std::vector<int> opened;
    // The installed callback stands in for the dialog and receives the subject's host row.
    KvSetCommandDialog(ID_USER_ALERTS, [&](int row) {
        opened.push_back(row);
        return static_cast<int>(fw::IDOK);
    });
    EXPECT_TRUE(Enabled(*view, ID_USER_ALERTS));
    // The firms command has no place in the users window.
    EXPECT_FALSE(Enabled(*view, ID_FIRM_ALERTS));
    view->routeCommand(ID_USER_ALERTS); // no current row
    Select(*view, { 1 });
    view->routeCommand(ID_USER_ALERTS);
    // With no current row the callback got -1; with BOB's row current it got BOB's link, 5.
    EXPECT_EQ(opened, (std::vector<int> { -1, 5 }));
}

TEST_F(AlertWindows, TheDialogsChangesReachTheWindowWhenItCloses)
{
    ParticipantRec firm;
    std::snprintf(firm.szCode, sizeof firm.szCode, "BRK1");
    std::snprintf(firm.szName, sizeof firm.szName, "Alpha Brokers");
    ParticipantTable().AddRec(firm);
    PartyDefinition(FirmAlertTable(), "BRK1", -1, { { 1, 2 }, { 2, 2 } });
    // Links BRK1's definition to its participant, which the firm dialog reports as subject row 0.
    FirmAlertTable().LinkAlerts();
    auto* view = Open<CFAlertsView>(25);
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CFAlertsDoc*>(view->GetDocument());
    ASSERT_EQ(doc->GetRowCount(), 2);
    // Installs the alert dialogs for their commands, so the firms command opens CFirmAlertDlg.
    KvInstallAlertDialogs();
    Select(*view, { 0 });
    bool sawFirm = false;
    // Any other dialog is cancelled; the firm dialog clears its first criterion and confirms.
    fw::Dialog::setModalHook([&](fw::Dialog& d) {
        auto* dlg = dynamic_cast<CFirmAlertDlg*>(&d);
        sawFirm = dlg != nullptr && dlg->Form().SubjectRow() == 0;
        if (dlg == nullptr) {
            d.endDialog(fw::IDCANCEL);
            return;
        }
        dlg->Form().ChooseCriterion(1);
        dlg->Form().Clear();
        dlg->onOK();
    });
    view->routeCommand(ID_FIRM_ALERTS);
    fw::Dialog::setModalHook({});
    EXPECT_TRUE(sawFirm);
    // Only figure 2 of definition 0 remains, code 0 * 16 + 2 = 2, so the dialog's change reached
    // the window when it closed.
    EXPECT_EQ(Codes(*doc), (std::vector<int> { 2 }));
}

TEST_F(AlertWindows, LogsRowsTakeTheColourOfTheirKindOrTag)
{
    // Six colours, picked by the entry's kind or, when set, by its tag.
    AlertLogTable().m_aColors = { 0x000001, 0x000002, 0x000003, 0x000004, 0x000005, 0x000006 };
    const auto add = [](CLogEntry e, int tag = -1) {
        e.nTag = tag;
        AlertLogTable().AddEntry(e, 0);
    };
    CLogEntry user, firm, security, count, news, message, event, tagged;
    user.InitKind1000(1, "ALICE", "u", CDouble(1, 0));
    firm.InitKind2000(1, "BRK1", "f", CDouble(1, 0));
    security.InitKind3000(1, "0BRD1X", "Main board", "X", "s", 1);
    count.InitKind7000("BRD1", "BRK1", "c", 9, "");
    news.InitKind4000(CDateTime(2026, 12, 10, 9, 0, 0), "Heading");
    message.InitKind5000(CDateTime(2026, 12, 10, 9, 1, 0), "ALICE", "Hello");
    event.InitKind6000(CDateTime(2026, 12, 10, 9, 2, 0), "SUP1", "Trading suspended");
    tagged.InitKind1000(2, "BOB", "t", CDouble(1, 0));
    // Rows follow this order of adding: kinds 1000, 2000, 3000, 7000, 4000, 5000, 6000, then the
    // tagged entry.
    for (const CLogEntry* e : { &user, &firm, &security, &count, &news, &message, &event })
        add(*e);
    add(tagged, 4);
    auto* view = Open<CLogsView>(22);
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CLogsDoc*>(view->GetDocument());
    ASSERT_EQ(doc->GetRowCount(), 8);
    // Kinds 1000, 2000, 3000 and 7000 take colours 1 to 4, kind 4000 takes 6 and 5000 takes 5;
    // kind 6000 keeps the default background; tag 4 picks the fifth colour, 5, over its kind's 1.
    const std::uint32_t expected[] = { 1, 2, 3, 4, 6, 5, doc->m_defaultBack, 5 };
    for (int method : { 0, 1 }) {
        kvcore::CTGXDoc::m_iColorMethod = method;
        for (int r = 0; r < 8; ++r) {
            SCOPED_TRACE(testing::Message() << "method " << method << " row " << r);
            fw::CellStyle style;
            ASSERT_TRUE(doc->GetStyleRowCol(r + 1, 1, style));
            EXPECT_EQ(method == 0 ? style.back : style.text,
                method == 0 || r != 6 ? expected[r] : doc->m_defaultText);
        }
    }
}

TEST_F(AlertWindows, PicturesInBothLanguages)
{
    // When unset the pictures are still taken and checked, only not saved.
    const char* dirName = std::getenv("KV32_SHOT_DIR");
    PartyDefinition(FirmAlertTable(), "BRK1", -1, { { 0, 5 }, { 2, 2 }, { 9, 3 } });
    PartyDefinition(UserAlertTable(), "ALICE", -1, { { 1, 4 }, { 5, 1 } });
    FirmAlertTable().GetRec(0)->anFired[2] = 1;
    CSecAlertLimits sec;
    std::memcpy(sec.szCode, SecurityTable().GetRec(0)->szCode, sizeof sec.szCode);
    sec.nLink = 0;
    sec.anOperator[2] = 2;
    sec.adLimit[2] = CDouble(125.5, 2);
    sec.anOperator[4] = 5;
    sec.adLimit[4] = CDouble(98.25, 2);
    SecAlertTable().AddRec(sec);
    const struct {
        std::uint32_t table;
        const char* name;
        const char* englishTitle;
        const char* hungarianTitle;
    } windows[] = {
        { 25, "list-firm-alerts", "Firms Alerts", "C\xE9griaszt\xE1sok" },
        { 26, "list-security-alerts", "Security Alerts", "\xC9rt\xE9kpap\xEDr-riaszt\xE1sok" },
        { 27, "list-user-alerts", "Users Alerts", "Felhaszn\xE1l\xF3i riaszt\xE1sok" },
    };
    for (const auto& [language, suffix] :
        { std::pair { fw::Language::English, "en" }, std::pair { fw::Language::Hungarian, "hu" } }) {
        fw::setLanguage(language);
        for (const auto& w : windows) {
            SCOPED_TRACE(w.name);
            // Each table opens as a list view: 25 firms, 26 securities, 27 users.
            auto* view = Open<CListView>(w.table);
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->GetDocument()->title(),
                language == fw::Language::English ? w.englishTitle : w.hungarianTitle);
            // Columns sized to content and a fixed frame size make the pictures of both languages
            // comparable.
            view->OnGridSizeToContent();
            view->parentFrame()->resize(760, 180);
            const QImage image = view->parentFrame()->grab().toImage();
            EXPECT_FALSE(image.isNull());
            if (dirName != nullptr)
                image.save(QDir(dirName).filePath(QStringLiteral("%1-%2.png").arg(w.name, suffix)));
            // Closing all documents lets the next window, or the same one in the other language,
            // open afresh with its new title.
            app->CloseAllDocuments();
        }
    }
}

} // namespace
