// The securities window: its suspension records, which commands the current
// security allows, suspension through the dialog or for several rows, the
// alert colours of its eleven columns, All Boards, the workspace round trip,
// Go To and the related windows of the selected securities.
#include "ui/windows/market/market_fixture.h"

#include <functional>

#include "fw/core/archive.h"
#include "kv32/ui/dialogs/shell/selection_dlgs.h"
#include "kv32/ui/dialogs/supervision/suspend_dlg.h"
#include "kv32/logic/filters/orders_filter.h"
#include "kv32/logic/lists/orders_list.h"
#include "kv32/logic/lists/securities_list.h"
#include "kv32/logic/res/list_window_strings.h"
#include "kv32/logic/res/market_window_strings.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/res/table_strings.h"
#include "kv32/logic/host/session.h"
#include "kv32/ui/windows/securities_view.h"

namespace {

using namespace kv32test;

// Pads with spaces or cuts to exactly width bytes, the width of the records' fixed message field;
// Padded("ab", 4) gives "ab  ".
std::string Padded(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

TEST(SecuritySuspendText, RecordsAreExactAndRefuseAnOverlongMessage)
{
    // The expected records open with TRADER01 padded to twelve bytes, the user this router is made
    // with, so the router must live for the whole test.
    ScriptedRouter router("TRADER01");
    const CDateTime time(2026, 12, 11, 9, 30, 5);
    const std::string message = "Security ALFA has been suspended.";
    // A suspend record is the 12-byte user, operator byte 0x09, the 12-byte instrument code, the
    // time as hhmmss (09:30:05 gives 093005), the message padded to 640 bytes, the display type
    // and a closing S.
    EXPECT_EQ(BuildSecuritySuspendText(true, "INSTR0000001", time, message, 'P'),
        "TRADER01    \x09INSTR0000001093005" + Padded(message, 640) + "PS");
    const std::string back = "Security ALFA has been unsuspended.";
    // Unsuspending uses operator byte 0x0A and ends with the display type alone, with no S after
    // it.
    const std::string unsuspend = BuildSecuritySuspendText(false, "INSTR0000001", time, back, ' ');
    EXPECT_EQ(unsuspend, "TRADER01    \x0AINSTR0000001093005" + Padded(back, 640) + " ");
    // 12 + 1 + 12 + 6 + 640 + 1 = 672 bytes; the suspend record above is one byte longer.
    EXPECT_EQ(unsuspend.size(), 672u);
    // A 641-byte message does not fit the 640-byte field, and the builder returns an empty string
    // instead of cutting it.
    EXPECT_EQ(BuildSecuritySuspendText(true, "INSTR0000001", time, std::string(641, 'x'), 'P'), "");
}

TEST(SecurityCommands, EnabledByMethodsStatusAndIssuer)
{
    struct Case {
        const char* methods;
        char kind;
        unsigned id;
        bool allowed;
    };
    // A '1' at a position of the methods string allows one command: position 0 buy, 1 sell, 3
    // deal, 5 market maker; a string too short to reach the position disallows it. Status kind 'A'
    // allows only suspend, 'S' only unsuspend, and '\0' both.
    const Case cases[] = {
        { "10", 'A', ID_MW_BUY, true },
        { "01", 'A', ID_MW_SELL, true },
        { "00", 'A', ID_MW_BUY, false },
        { "", 'A', ID_MW_SELL, false },
        { "0001", 'A', ID_MW_DEAL, true },
        { "0000", 'A', ID_MW_DEAL, false },
        { "000001", 'A', ID_MW_MARKET_MAKER, true },
        { "00000", 'A', ID_MW_MARKET_MAKER, false },
        { "", 'A', ID_MW_SUSPEND_SECURITY, true },
        { "", 'A', ID_MW_UNSUSPEND_SECURITY, false },
        { "", 'S', ID_MW_SUSPEND_SECURITY, false },
        { "", 'S', ID_MW_UNSUSPEND_SECURITY, true },
        { "", '\0', ID_MW_SUSPEND_SECURITY, true },
        { "", '\0', ID_MW_UNSUSPEND_SECURITY, true },
    };
    for (const Case& c : cases) {
        SecurityRec rec {};
        // TakeMethods fills the record's method flags from the string; the status kind is set
        // afterwards and is independent of them.
        CSecurityTable::TakeMethods(rec, c.methods);
        rec.cStatusKind = c.kind;
        EXPECT_EQ(SecurityCommandAllowed(c.id, &rec), c.allowed) << c.methods << " " << c.kind << " " << c.id;
    }
    // With no current security only commands that need none stay enabled, such as the alerts view.
    EXPECT_FALSE(SecurityCommandAllowed(ID_MW_BUY, nullptr));
    EXPECT_TRUE(SecurityCommandAllowed(ID_MW_ALERTS_VIEW, nullptr));

    // The issuer: a participant of type "ISSR" named by the security's code,
    // its state in the current language.
    ParticipantTable().Free();
    struct Issuer {
        const char* code;
        const char* type;
        unsigned state;
    };
    // The status is stored as the current language's table string, so the check compares text, not
    // a code.
    for (const Issuer& i : { Issuer { "ISS1", "ISSR", IDS_STATE_ACTIVE }, Issuer { "ISS2", "ISSR", IDS_STATE_SUSPENDED },
             Issuer { "BRK1", "BROK", IDS_STATE_ACTIVE } }) {
        ParticipantRec p;
        std::strcpy(p.szCode, i.code);
        std::strcpy(p.szType, i.type);
        std::strcpy(p.szStatus, Kv32TableString(i.state).c_str());
        ParticipantTable().AddRec(p);
    }
    struct IssuerCase {
        const char* issuer;
        bool suspend;
        bool unsuspend;
    };
    // ISS1 is an active issuer and can only be suspended, ISS2 a suspended one and can only be
    // unsuspended; BRK1 has a matching code but the type BROK, and unknown or empty codes find no
    // participant, so both commands stay off.
    for (const IssuerCase& c : { IssuerCase { "ISS1", true, false }, IssuerCase { "ISS2", false, true },
             IssuerCase { "BRK1", false, false }, IssuerCase { "NONE", false, false }, IssuerCase { "", false, false } }) {
        SecurityRec rec {};
        // The issuer is looked up by the security's instrument code.
        std::strcpy(rec.szInstrCode, c.issuer);
        EXPECT_EQ(SecurityCommandAllowed(ID_MW_SUSPEND_ISSUER, &rec), c.suspend) << c.issuer;
        EXPECT_EQ(SecurityCommandAllowed(ID_MW_UNSUSPEND_ISSUER, &rec), c.unsuspend) << c.issuer;
    }
    // The participant table is shared state; emptying it keeps these issuers out of later tests.
    ParticipantTable().Free();
}

// Opens the securities window, document template 6, on chosen rows of the security table.
class SecuritiesWindow : public MarketWindows {
protected:
    CSecsView* OpenWith(std::vector<int> rows)
    {
        // Open may return null; the rows are set only on a window that opened, and each caller
        // asserts on the result.
        auto* view = Open<CSecsView>(6);
        if (view != nullptr)
            view->GetSecsDoc()->SetRows(std::move(rows));
        return view;
    }
};

TEST_F(SecuritiesWindow, OneRowSuspendsThroughTheDialogSeveralThroughOneRecordEach)
{
    const int alfa = Security("ALFA", "BRD1", "INSTR0000001");
    const int beta = Security("BETA", "BRD1", "INSTR0000002");
    const int gamma = Security("GAMMA", "BRD1", "INSTR0000003", 'S');
    auto* view = OpenWith({ alfa, beta, gamma });
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->title(), "Securities");
    // Row 0 is ALFA, which is active, so only Suspend is enabled.
    Select(*view, { 0 });
    EXPECT_TRUE(Enabled(*view, ID_MW_SUSPEND_SECURITY));
    EXPECT_FALSE(Enabled(*view, ID_MW_UNSUSPEND_SECURITY)) << "active";
    // One row: the suspension dialog, which sends itself.
    bool dialog = false;
    // The hook runs in place of the modal loop: it notes whether the dialog is the suspension
    // dialog and cancels it, so with one row the window itself sends nothing.
    fw::Dialog::setModalHook([&](fw::Dialog& d) {
        dialog = dynamic_cast<CSuspendDlg*>(&d) != nullptr;
        d.endDialog(fw::IDCANCEL);
    });
    view->routeCommand(ID_MW_SUSPEND_SECURITY);
    // Cleared at once, so later commands in the test show their dialogs normally.
    fw::Dialog::setModalHook({});
    EXPECT_TRUE(dialog);
    EXPECT_TRUE(router->Requests().empty());
    // GAMMA was made with status 'S', so suspending it is off.
    Select(*view, { 2 });
    EXPECT_FALSE(Enabled(*view, ID_MW_SUSPEND_SECURITY)) << "suspended";

    // The display type is global and ends every record; it is set back to a blank right after the
    // command.
    KvDisplayType() = 'P';
    int answer = 0;
    // Each request is answered with one message 193 carrying a running number, so the replies
    // lines can be matched to the records in order: the first gets "accepted 0".
    router->AnswerWith([&](const std::vector<Msg>&) {
        return std::vector<Msg> { { 193, WithZero("accepted " + std::to_string(answer++)) } };
    });
    // Selected in the order 2, 0, 1, yet the records go out in window row order ALFA, BETA, GAMMA,
    // and the active ALFA and BETA get an unsuspend record too.
    Select(*view, { 2, 0, 1 });
    EXPECT_TRUE(Enabled(*view, ID_MW_UNSUSPEND_SECURITY)) << "several rows need no dialog";
    view->routeCommand(ID_MW_UNSUSPEND_SECURITY);
    KvDisplayType() = ' ';
    const std::vector<std::string> sent = Sent(142);
    ASSERT_EQ(sent.size(), 3u);
    // The 12 user bytes, the operator byte and the 12-byte code put the time at offset 25; all
    // three records must carry the same hhmmss as the first.
    const std::string time = sent[0].substr(25, 6);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const char* name = i == 0 ? "ALFA" : i == 1 ? "BETA" : "GAMMA";
        EXPECT_EQ(sent[i], "TRADER01    \x0AINSTR000000" + std::to_string(i + 1) + time
                + Padded(std::string("Security ") + name + " has been unsuspended.", 640) + "P");
    }
    ASSERT_EQ(RepliesTable().GetCount(), 3);
    EXPECT_STREQ(RepliesTable().GetRec(1)->szIdentifier, "BETA      ");
    EXPECT_STREQ(RepliesTable().GetRec(2)->szMessage, "accepted 2");
}

TEST_F(SecuritiesWindow, AlertColoursShowOnTheElevenColumnsOnly)
{
    const int alfa = Security("ALFA");
    SecurityRec& rec = *SecurityTable().GetRec(alfa);
    // Every alert colour of the record is set, so any column that shows the alert colour is one
    // the window treats as an alert column.
    for (std::uint32_t& colour : rec.aAlertColors)
        colour = 0x0000FF;
    auto* view = OpenWith({ alfa });
    ASSERT_NE(view, nullptr);
    CSecsDoc& doc = *view->GetSecsDoc();
    // The colour method is a static of the document class shared by all windows, so it is saved
    // here and restored after the loop.
    const int saved = kvcore::CTGXDoc::m_iColorMethod;
    for (int method : { 0, 1, 2 }) {
        // Method 0 puts the alert colour into the background, methods 1 and 2 into the text.
        kvcore::CTGXDoc::m_iColorMethod = method;
        int coloured = 0;
        for (int col = 0; col < CSecsDoc::kColumns; ++col) {
            kvcore::COLORREF back = 0, text = 0;
            doc.GetColorCell(doc.GetRowData(0), col, back, text);
            const bool alert = (method == 0 ? back : text) == 0x0000FF;
            // Column ids start at 2900, so column col is checked as id col + 2900 against the
            // window's own list of alert columns.
            EXPECT_EQ(alert, CSecsDoc::IsAlertColumn(col + 2900)) << method << " " << col;
            // The other colour of the cell never takes the alert colour.
            EXPECT_NE(method == 0 ? text : back, 0x0000FFu);
            coloured += alert ? 1 : 0;
        }
        // Each method colours exactly eleven of the kColumns columns.
        EXPECT_EQ(coloured, 11) << method;
    }
    kvcore::CTGXDoc::m_iColorMethod = saved;
}

TEST_F(SecuritiesWindow, AllBoardsGoToAndTheWorkspace)
{
    const int alfa1 = Security("ALFA", "BRD1", "INSTR0000001");
    const int beta = Security("BETA", "BRD1", "INSTR0000002");
    const int alfa2 = Security("ALFA", "BRD2", "INSTR0000001");
    // Window rows: 0 BETA, 1 ALFA on BRD2, 2 ALFA on BRD1.
    auto* view = OpenWith({ beta, alfa2, alfa1 });
    ASSERT_NE(view, nullptr);

    // Go To: the upper row of two equal names; an unknown name changes nothing.
    const auto goTo = [&](const char* text) {
        fw::Dialog::setModalHook([text](fw::Dialog& d) {
            d.userType(IDC_GOTO_TEXT, text);
            d.userClick(fw::kIdOk);
        });
        view->routeCommand(ID_VIEW_GOTO);
        fw::Dialog::setModalHook({});
        return view->GetDocument()->GetCurrentIndex();
    };
    Select(*view, { 2 });
    // From row 2, ALFA goes to row 1, the upper of the two ALFA rows.
    EXPECT_EQ(goTo("ALFA"), 1);
    // "alfa" matches nothing because case counts, so the current row stays on 1 from the step
    // before.
    EXPECT_EQ(goTo("alfa"), 1) << "case counts";
    EXPECT_EQ(goTo("BETA"), 0);

    // All Boards: a new window with the security on every board, in table order.
    Select(*view, { 1 });
    const std::size_t before = app->GetDocTemplate(6)->documents().size();
    view->routeCommand(ID_MW_ALL_BOARDS);
    ASSERT_EQ(app->GetDocTemplate(6)->documents().size(), before + 1);
    auto* all = dynamic_cast<CSecsDoc*>(app->GetDocTemplate(6)->documents().back().get());
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->m_aRows, (std::vector<int> { alfa1, alfa2 }));

    // The workspace keeps the rows by code: a moved security is found again,
    // an unknown one dropped.
    fw::Archive store;
    // The rows are written by code, so the table can be rebuilt in another order before they are
    // read back.
    view->GetSecsDoc()->Serialize(store);
    // The rebuilt table holds ALFA/BRD2 at 0, GAMMA at 1 and ALFA/BRD1 at 2, and no BETA.
    SecurityTable().Free();
    Security("ALFA", "BRD2", "INSTR0000001");
    Security("GAMMA", "BRD1", "INSTR0000003");
    Security("ALFA", "BRD1", "INSTR0000001");
    fw::Archive load(store.bytes());
    CSecsDoc restored;
    restored.Serialize(load);
    // The stored rows BETA, ALFA/BRD2, ALFA/BRD1 come back as 0 and 2: BETA is dropped and both
    // ALFA rows follow their securities to their new indices.
    EXPECT_EQ(restored.m_aRows, (std::vector<int> { 0, 2 }));
}

TEST_F(SecuritiesWindow, RelatedWindowsTakeTheSelectedSecuritiesAndBoards)
{
    const int alfa = Security("ALFA", "BRD1", "INSTR0000001");
    const int beta = Security("BETA", "BRD2", "INSTR0000002");
    auto* view = OpenWith({ alfa, beta });
    ASSERT_NE(view, nullptr);
    // Selected bottom-up, yet the filter lists the securities in window order.
    Select(*view, { 1, 0 });
    EXPECT_TRUE(Enabled(*view, ID_MW_ORDERS));
    EXPECT_TRUE(Enabled(*view, ID_MW_LAST_N_TRADES));
    view->routeCommand(ID_MW_ORDERS);
    // The orders window is template 8; the three flags at 0 keep its filter to the chosen
    // securities and boards rather than all of them.
    auto* orders = dynamic_cast<COrdersDoc*>(app->GetDocTemplate(8)->documents().back().get());
    ASSERT_NE(orders, nullptr);
    auto* criteria = dynamic_cast<CCriteriaOf<COrdersFilter, COrderRec>*>(&orders->Filter());
    ASSERT_NE(criteria, nullptr);
    const COrdersFilter& f = criteria->Get();
    EXPECT_EQ(f.m_bNoFiltering, 0);
    EXPECT_EQ(f.m_bAllSecurities, 0);
    EXPECT_EQ(f.m_bAllBoards, 0);
    EXPECT_EQ(f.m_aSecurities, (std::vector<int> { alfa, beta }));
    EXPECT_EQ(f.m_aBoards, (std::vector<int> { 0, 1 }));
}

// The window rows of the changed securities repaint, a security shown twice in both rows, also
// after the rows changed by SetRows, AppendRows, a workspace or a direct change of m_aRows.
TEST_F(SecuritiesWindow, ChangedSecuritiesRepaintTheirRowsOnly)
{
    const int alfa = Security("ALFA");
    const int beta = Security("BETA", "BRD1", "INSTR0000002");
    const int gamma = Security("GAMMA", "BRD1", "INSTR0000003");
    const int delta = Security("DELTA", "BRD1", "INSTR0000004");
    auto* view = OpenWith({ gamma, alfa, beta, alfa });
    ASSERT_NE(view, nullptr);
    CSecsDoc& doc = *view->GetSecsDoc();
    fw::Archive stored;
    struct Step {
        const char* what;
        std::function<void()> change; // of the window's rows, before the update
        int size; // of the table's hint
        std::vector<int> changed; // table rows
        std::pair<int, int> range; // table rows; none when first > last
        std::vector<int> repainted; // window rows
    };
    // The hints are sized to the whole security table.
    const int rows = SecurityTable().GetCount();
    // The expected window rows below rely on this index order of the four securities.
    ASSERT_TRUE(alfa + 1 == beta && beta < gamma && gamma < delta);
    // Window rows start as GAMMA, ALFA, BETA, ALFA. In the third step the hint only reaches table
    // row BETA, so the range from ALFA to the end stops there and GAMMA in window row 0 is not
    // repainted, leaving rows 1, 2 and 3.
    const Step steps[] = {
        { "rows flagged, alfa twice", nullptr, rows, { delta, alfa }, { 1, 0 }, { 1, 3 } },
        { "a range", nullptr, rows, {}, { beta, gamma }, { 0, 2 } },
        { "a range past the hint's size", nullptr, beta + 1, {}, { alfa, rows - 1 }, { 1, 2, 3 } },
        { "new rows",
            [&] {
                // Window rows become DELTA, BETA; of the changed BETA and GAMMA only BETA is
                // shown, at row 1.
                doc.SetRows({ delta, beta });
            },
            rows, { beta, gamma }, { 1, 0 }, { 1 } },
        { "appended rows", [&] { doc.AppendRows({ static_cast<std::uint32_t>(alfa) }); }, rows, { alfa },
            { 1, 0 }, { 2 } },
        { "a row added directly", [&] { doc.m_aRows.push_back(gamma); }, rows, { gamma, delta }, { 1, 0 },
            { 0, 3 } },
        { "the rows of a workspace, as many as before",
            [&] {
                // The workspace keeps BETA, GAMMA, DELTA, ALFA; the four ALFA rows set in between
                // are replaced on reading, so GAMMA is found at window row 1.
                doc.SetRows({ beta, gamma, delta, alfa });
                doc.Serialize(stored);
                doc.SetRows({ alfa, alfa, alfa, alfa });
                fw::Archive load(stored.bytes());
                doc.Serialize(load);
            },
            rows, { gamma }, { 1, 0 }, { 1 } },
    };
    for (const Step& step : steps) {
        if (step.change)
            step.change();
        // A hint over table rows; AddRange with first above last adds nothing, as in most steps
        // here.
        fw::RowHint changed(step.size);
        for (const int row : step.changed)
            changed.AddRow(row);
        changed.AddRange(step.range.first, step.range.second);
        // The document turns the table hint into one over its own rows, kept by LastRowHint; its
        // size must follow the current row count however the rows were changed.
        doc.UpdateDocument(1, &changed);
        const kvcore::CTHint& hint = doc.LastRowHint();
        EXPECT_EQ(hint.GetSize(), doc.GetRowCount()) << step.what;
        std::vector<int> repainted;
        for (int r = 0; r < hint.GetSize(); ++r)
            if (hint.GetRow(r))
                repainted.push_back(r);
        EXPECT_EQ(repainted, step.repainted) << step.what;
    }
}

} // namespace

#include "kv32/ui/dialogs/alerts/alert_select_dlg.h"
#include "kv32/logic/forms/alerts/alert_select_form.h"

namespace {

using namespace kv32test;

TEST_F(MarketWindows, TheSecuritySelectionFillsTheWindow)
{
    const int alfa = Security("ALFA", "BRD1", "INSTR0000001");
    const int beta = Security("BETA", "BRD1", "INSTR0000002");
    auto* view = Open<CSecsView>(6);
    ASSERT_NE(view, nullptr);
    CSecsDoc& doc = *view->GetSecsDoc();
    doc.SetRows({ alfa });
    // The selection command hands its choice over: it joins the window's rows.
    EXPECT_TRUE(KvHandOverSecuritySelection(&doc, { static_cast<std::uint32_t>(beta), 99u }));
    EXPECT_EQ(doc.m_aRows, (std::vector<int> { alfa, beta }));
    // Options > Filter runs the selection on the window's rows; Cancel keeps them.
    EXPECT_TRUE(Enabled(*view, ID_OPTIONS_FILTER));
    bool shown = false;
    // Cancelling the selection dialog must leave the rows as they were.
    fw::Dialog::setModalHook([&](fw::Dialog& d) {
        shown = dynamic_cast<CAlertSelectDlg*>(&d) != nullptr;
        d.endDialog(fw::IDCANCEL);
    });
    view->routeCommand(ID_OPTIONS_FILTER);
    fw::Dialog::setModalHook({});
    EXPECT_TRUE(shown);
    EXPECT_EQ(doc.m_aRows, (std::vector<int> { alfa, beta }));
}

} // namespace
