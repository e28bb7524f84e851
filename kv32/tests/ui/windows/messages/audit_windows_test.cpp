// The Audit Events and Audit Types windows offscreen in the application: the
// events under the audit filter with the count in the title, new events
// appended from the table's hint (a rejected one changes nothing), the types
// in table order with the display-mode command, and pictures in both
// languages (written to KV32_SHOT_DIR when it is set).
#include <cstdio>

#include "kv32/ui/dialogs/shell/audit_dlgs.h"
#include "kv32/logic/filters/supervision_filters.h"
#include "kv32/logic/lists/audits_list.h"
#include "kv32/logic/res/audit_window_strings.h"
#include "kv32/logic/tables/table_updates.h"
#include "kv32/ui/windows/audits_view.h"
#include "ui/windows/list_fixture.h"

namespace {

using namespace kv32test;

// Fixture for both audit windows: its helpers append records to the audit event and audit type
// tables, which are reached through accessors rather than held by the fixture.
class AuditWindows : public ListWindows {
protected:
    // Both tables are freed before the base TearDown, so each test starts from empty tables and
    // row indexes begin again at 0.
    void TearDown() override
    {
        AuditTable().Free();
        AuditEventTypeTable().Free();
        ListWindows::TearDown();
    }
    // Only the user and the text vary. Group, type, firm, board, security and the time 09:15:00
    // are fixed, and the time is what the first test reads back from column 1. nIndex is the count
    // before the add, so the first event gets 0 and the second gets 1.
    static void Event(const char* user, const char* text)
    {
        AuditEventRec e {};
        e.nIndex = AuditTable().GetCount();
        e.time = CDateTime(2026, 12, 10, 9, 15, 0);
        // snprintf with sizeof stops at the field's size and always ends the field with a null.
        std::snprintf(e.szGroupCode, sizeof e.szGroupCode, "TRD");
        std::snprintf(e.szGroupName, sizeof e.szGroupName, "Trading");
        std::snprintf(e.szTypeCode, sizeof e.szTypeCode, "SUSP");
        std::snprintf(e.szTypeText, sizeof e.szTypeText, "User suspended");
        std::snprintf(e.szUser, sizeof e.szUser, "%s", user);
        std::snprintf(e.szFirm, sizeof e.szFirm, "BRK1");
        std::snprintf(e.szBoardName, sizeof e.szBoardName, "Main board");
        std::snprintf(e.szSecurity, sizeof e.szSecurity, "ALFA");
        std::snprintf(e.szText, sizeof e.szText, "%s", text);
        AuditTable().AddRec(e);
    }
    // Builds one type row in the same way. Code, text, display mode and override vary, and nIndex
    // is again the table's count before the add.
    static void Type(const char* code, const char* text, char mode, const char* over)
    {
        AuditTypeRec t {};
        t.nIndex = AuditEventTypeTable().GetCount();
        std::snprintf(t.szGroupCode, sizeof t.szGroupCode, "TRD");
        std::snprintf(t.szGroupName, sizeof t.szGroupName, "Trading");
        std::snprintf(t.szTypeCode, sizeof t.szTypeCode, "%s", code);
        std::snprintf(t.szTypeText, sizeof t.szTypeText, "%s", text);
        t.cDisplayMode = mode;
        std::snprintf(t.szOverride, sizeof t.szOverride, "%s", over);
        AuditEventTypeTable().AddRec(t);
    }
    // The table announces the events from first on as new.
    static void Announce(int first)
    {
        // The hint is sized with the table's whole count and lists only rows first through count -
        // 1. With four events, Announce(3) offers row 3 alone.
        fw::RowHint hint(AuditTable().GetCount());
        for (int i = first; i < AuditTable().GetCount(); ++i)
            hint.AddRow(i);
        // This sends the update through every document of the audit table, the path a live event
        // takes. Each document then applies its own filter to the hinted rows.
        KvUpdateAllDocuments(CAuditTable::kTableId, &hint);
    }
    // Takes a data row counted from 0 and passes row + 1 to GetStyleRowCol. The column is passed
    // unchanged.
    static std::string Cell(CListView& view, int row, int col)
    {
        fw::CellStyle style;
        view.GetDocument()->GetStyleRowCol(row + 1, col, style);
        return style.value;
    }
};

TEST_F(AuditWindows, EventsAreAppendedAsTheyArriveUnderTheFilter)
{
    Event("ALICE", "first");
    Event("BOB", "second");
    // The window opens after both events exist, so they are loaded when it opens, not through a
    // hint.
    auto* view = Open<CAuditsView>(33);
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CAuditsDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->title(), "Audit Events - 2");
    // Column 11 holds the event text; the pictures test checks that this column's title is the
    // text heading.
    EXPECT_EQ(Cell(*view, 1, 11), "second");
    EXPECT_EQ(Cell(*view, 0, 1), "09:15:00");

    // Only ALICE's events.
    auto& filter = dynamic_cast<CCriteriaOf<CAuditsFilter, AuditEventRec>&>(doc->Filter()).Get();
    // With m_bNoFiltering cleared and every "all" flag set except users, the user list is the only
    // criterion left.
    filter.m_bNoFiltering = 0;
    filter.m_bAllBoards = filter.m_bAllSecurities = filter.m_bAllFirms = 1;
    filter.m_bAllTypes = filter.m_bAllGroups = 1;
    filter.m_bAllUsers = 0;
    filter.m_aUsers = { "ALICE" };
    // With no hint, the document reloads and refilters the whole table. Only ALICE's "first" is
    // left.
    doc->UpdateDocument(0, nullptr);
    ASSERT_EQ(doc->GetRowCount(), 1);
    const std::string title = doc->title();
    EXPECT_EQ(title.substr(title.size() - 4), " - 1");

    // A rejected event changes neither the rows nor the title.
    Event("BOB", "third");
    // BOB's "third" is row 2, so only it is offered, and the user filter rejects it.
    Announce(2);
    EXPECT_EQ(doc->GetRowCount(), 1);
    EXPECT_EQ(doc->title(), title);
    // An accepted one is appended after the last row.
    Event("ALICE", "fourth");
    // ALICE's "fourth" is row 3. It is accepted and becomes document row 1, which raises the count
    // in the title to 2.
    Announce(3);
    ASSERT_EQ(doc->GetRowCount(), 2);
    EXPECT_STREQ(doc->GetRowRecord(1)->szText, "fourth");
    EXPECT_EQ(doc->title().substr(doc->title().size() - 4), " - 2");
}

TEST_F(AuditWindows, TypesAreListedInTableOrderWithTheOverrideCommand)
{
    // The types are added in the order SUSP, LOGN, and the test expects the rows in that same
    // order.
    Type("SUSP", "User suspended", 'P', "");
    Type("LOGN", "Logon", 'N', "S");
    auto* view = Open<CAuditTypesView>(34);
    ASSERT_NE(view, nullptr);
    CTDoc* doc = view->GetDocument();
    EXPECT_EQ(doc->GetRowCount(), 2);
    EXPECT_EQ(doc->title(), "Audit Event Types") << "the plain title: every type is listed";
    EXPECT_EQ(Cell(*view, 0, 1), "User suspended");
    // Column 3 shows the display mode letter, 'P' for SUSP. Column 4 shows the override, "S" for
    // LOGN.
    EXPECT_EQ(Cell(*view, 0, 3), "P");
    EXPECT_EQ(Cell(*view, 1, 4), "S");
    EXPECT_EQ(doc->GetColumnTitle(4), "Override Display Mode");
    EXPECT_TRUE(Enabled(*view, ID_AUDIT_OVERRIDE_MODE));
    // Row 1 is LOGN, the type that has an override, and the override command opens the mode dialog
    // for it.
    Select(*view, { 1 });
    EXPECT_TRUE(Opens<CAuditModeDlg>(*view, ID_AUDIT_OVERRIDE_MODE));
}

TEST_F(AuditWindows, PicturesInBothLanguages)
{
    // When the variable is unset the pictures are still grabbed and checked, but they are not
    // written.
    const char* dirName = std::getenv("KV32_SHOT_DIR");
    Event("ALICE", "Suspended by the supervisor");
    Event("BOB", "Logon from 127.0.0.1");
    Type("SUSP", "User suspended", 'P', "");
    Type("LOGN", "Logon", 'N', "S");
    for (const auto& [language, suffix] :
        { std::pair { fw::Language::English, "en" }, std::pair { fw::Language::Hungarian, "hu" } }) {
        // The language is set before the windows open, so they are built with that language's
        // strings.
        fw::setLanguage(language);
        auto* events = Open<CAuditsView>(33);
        auto* types = Open<CAuditTypesView>(34);
        ASSERT_TRUE(events && types);
        for (auto [view, name] : { std::pair<CListView*, const char*> { events, "audits" }, { types, "audit-types" } }) {
            view->OnGridSizeToContent();
            // The frame is sized after the grid fits its content, so every window is grabbed at
            // 1300 by 200. The file names come out as, for example, list-audit-types-hu.png.
            view->parentFrame()->resize(1300, 200);
            const QImage image = view->parentFrame()->grab().toImage();
            EXPECT_FALSE(image.isNull());
            if (dirName != nullptr)
                image.save(QDir(dirName).filePath(QStringLiteral("list-%1-%2.png").arg(name, suffix)));
        }
        EXPECT_EQ(events->GetDocument()->GetColumnTitle(11), language == fw::Language::English ? "Text" : "Sz\xF6veg");
        // Closing every document makes the next language's Open build fresh windows.
        app->CloseAllDocuments();
    }
}

} // namespace
