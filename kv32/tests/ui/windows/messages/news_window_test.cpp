// The News window offscreen in the application: the news heads under the
// news filter with their status texts, the commands a head allows, the
// removal of a waiting head after a question, the opening of a head's file
// from the news folder, and its pictures in both languages (written to
// KV32_SHOT_DIR when it is set).
#include <cstdio>
#include <cstring>
#include <fstream>

#include "kv32/ui/dialogs/messages/news_dlgs.h"
#include "kv32/logic/lists/news_list.h"
#include "kv32/logic/res/msg_news_window_strings.h"
#include "kv32/ui/dialogs/messages/news_opener.h"
#include "kv32/ui/windows/news_view.h"
#include "ui/windows/list_fixture.h"

namespace {

using namespace kv32test;

// Builds news heads in the news table, opens the news window (table 19) over them and checks
// cells, titles, filtering, commands, removal and file opening against what the heads hold. Head
// gives every head the same user, type, language, issuer, security and time, and only the id,
// title, file name and status vary. It stores the status as the table's text for the letter, not
// as the letter, so cells and NewsIsWaiting are checked against that text. The fixture grants
// rights 171 and 172 before each test and clears the desktop opener after it.
NewsRec Head(int32_t id, char status, const char* title, const char* file = "")
{
    NewsRec h;
    h.nNewsId = id;
    std::strcpy(h.szUser, "TRADER01");
    std::strcpy(h.szTypeCode, "ANN");
    std::strcpy(h.szType, "announcement");
    std::strcpy(h.szLanguageCode, "EN");
    std::strcpy(h.szLanguage, "English");
    std::strcpy(h.szIssuer, "Alfa Issuer");
    std::strcpy(h.szSecurity, "ALFA");
    h.dateTime = CDateTime(2026, 12, 10, 11, 22, 33);
    std::strcpy(h.szTitle, title);
    std::strcpy(h.szFileName, file);
    h.cDisplayMode = 'N';
    // The table keeps the status letter's text, as the host's record is read.
    std::snprintf(h.szStatus, sizeof h.szStatus, "%s", CNewsTable::GetStatusText(status).c_str());
    return h;
}

class NewsWindow : public ListWindows {
protected:
    void SetUp() override
    {
        ListWindows::SetUp();
        Grant(171, 0); // change a news head
        Grant(172, 0); // remove one
    }
    void TearDown() override
    {
        // The file test installs a lambda that captures a local vector by reference, so it must
        // not outlive that test.
        KvDesktopOpener() = {};
        ListWindows::TearDown();
    }
    static void Add(const NewsRec& head) { NewsTable().AddRec(head); }
    static std::string Cell(CListView& view, int row, int col)
    {
        fw::CellStyle style;
        // The document's row 0 is the header, so data row r is read at r + 1; Cell(view, 1, 5)
        // reads grid row 2, the second head.
        view.GetDocument()->GetStyleRowCol(row + 1, col, style);
        return style.value;
    }
};

TEST_F(NewsWindow, ListsTheHeadsWithTheirStatusTexts)
{
    Add(Head(1, 'S', "Quarterly figures"));
    Add(Head(2, 'P', "Dividend proposal"));
    auto* view = Open<CNewsView>(19);
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CNewsDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    // The count of rows follows " - " in the title: two heads give "News - 2".
    EXPECT_EQ(doc->title(), "News - 2");
    EXPECT_EQ(doc->GetColumnTitle(5), "Title");
    // Rows keep the order the heads were added, with head 1 at row 0 and head 2 at row 1, so each
    // row's column 9 shows its own head's status text.
    EXPECT_EQ(Cell(*view, 1, 5), "Dividend proposal");
    EXPECT_EQ(Cell(*view, 1, 9), CNewsTable::GetStatusText('P'));
    EXPECT_EQ(Cell(*view, 0, 9), CNewsTable::GetStatusText('S'));
    EXPECT_EQ(Cell(*view, 0, 2), "11:22:33");

    // Only pending heads.
    auto& filter = dynamic_cast<CNewsCriteria&>(doc->Filter()).Get();
    // With m_bNoFiltering cleared and only the pending flag set, of heads 'S' and 'P' only head 2
    // should remain.
    filter.m_bNoFiltering = 0;
    filter.m_bShowSent = 0;
    filter.m_bShowRemoved = 0;
    filter.m_bShowPending = 1;
    // The filter is edited in place, so the rows change only once the document is updated.
    doc->UpdateDocument(0, nullptr);
    ASSERT_EQ(doc->GetRowCount(), 1);
    EXPECT_EQ(doc->GetRowRecord(0)->nNewsId, 2);
}

TEST_F(NewsWindow, CommandsFollowTheCurrentHead)
{
    // The file command is expected only with a non-empty file name, edit and delete only for 'P'
    // and 'p', and the text command for every status.
    const struct {
        char status;
        const char* file;
        bool fileCommand;
        bool change; // edit and delete
    } cases[] = { { 'P', "", false, true }, { 'p', "a.pdf", true, true }, { 'S', "a.pdf", true, false },
        { 'R', "", false, false } };
    for (const auto& c : cases) {
        const NewsRec head = Head(3, c.status, "x", c.file);
        // All cases share id 3, so failures are told apart by the status letter.
        SCOPED_TRACE(std::string(1, c.status));
        EXPECT_TRUE(NewsCommandAllowed(ID_NEWS_TEXT, &head));
        EXPECT_EQ(NewsCommandAllowed(ID_NEWS_FILE, &head), c.fileCommand);
        EXPECT_EQ(NewsCommandAllowed(ID_NEWS_EDIT, &head), c.change);
        EXPECT_EQ(NewsCommandAllowed(ID_NEWS_DELETE, &head), c.change);
    }
    for (unsigned id : { ID_NEWS_TEXT, ID_NEWS_FILE, ID_NEWS_EDIT, ID_NEWS_DELETE })
        EXPECT_FALSE(NewsCommandAllowed(id, nullptr)) << id;

    Add(Head(4, 'P', "Dividend proposal"));
    auto* view = Open<CNewsView>(19);
    ASSERT_NE(view, nullptr);
    // A freshly opened window has no current head, so even the text command, allowed for any head,
    // is off.
    EXPECT_FALSE(Enabled(*view, ID_NEWS_TEXT)) << "no current head";
    Select(*view, { 0 });
    EXPECT_TRUE(Enabled(*view, ID_NEWS_EDIT));
    EXPECT_TRUE(Opens<CNewsDlg>(*view, ID_NEWS_EDIT));
}

TEST_F(NewsWindow, DeleteRemovesAWaitingHeadAfterTheQuestion)
{
    // The user padded to 12 characters, then the id zero-padded to 8: "TRADER01", four spaces,
    // "00004711".
    EXPECT_EQ(BuildNewsRemoveText(4711), "TRADER01    00004711");
    EXPECT_EQ(BuildNewsRemoveText(123456789), "") << "a news id wider than 8 digits is not cut";

    Add(Head(4711, 'P', "Dividend proposal"));
    Add(Head(12, 'S', "Quarterly figures"));
    auto* view = Open<CNewsView>(19);
    ASSERT_NE(view, nullptr);
    // Queued before the delete runs, with an explicit NUL byte kept at the end of the text.
    router->Reply({ { 193, std::string("News removed.") + '\0' } });
    Select(*view, { 0 });
    // Row 0 is head 4711, status 'P', so the question is asked and the remove text goes out under
    // 172.
    view->routeCommand(ID_NEWS_DELETE);
    EXPECT_EQ(Sent(172), (std::vector<std::string> { "TRADER01    00004711" }));
    EXPECT_FALSE(boxes.empty()) << "the question was asked";

    // A sent head is left alone and nothing is asked.
    router->ClearRecord();
    boxes.clear();
    // Record 1 is head 12 with status 'S'; removing it returns 0 without sending or asking.
    EXPECT_EQ(KvRemoveNews(*NewsTable().GetRec(1)), 0);
    EXPECT_TRUE(Sent(172).empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(NewsWindow, FileCommandOpensTheHeadsFileFromTheNewsFolder)
{
    dir.Write("report.pdf", "%PDF-1.4");
    // The ini points the news folder at the test directory, so the opened path must start with
    // dir.Path().
    dir.Write("kv32.ini", "[general]\nLogoPeriod=0\n[NEWS]\nNewsPath=" + dir.Path() + "\n");
    std::vector<std::string> opened;
    // Records each path instead of opening it; returning true reports the open as done.
    KvDesktopOpener() = [&](const std::string& path) {
        opened.push_back(path);
        return true;
    };
    Add(Head(5, 'S', "With file", "report.pdf"));
    Add(Head(6, 'S', "Without file"));
    auto* view = Open<CNewsView>(19);
    ASSERT_NE(view, nullptr);
    // Row 1 is head 6, without a file name; OnNewsFile called directly, bypassing the disabled
    // command, must still open nothing.
    Select(*view, { 1 });
    EXPECT_FALSE(Enabled(*view, ID_NEWS_FILE)) << "no file name";
    view->OnNewsFile();
    EXPECT_TRUE(opened.empty());
    Select(*view, { 0 });
    view->routeCommand(ID_NEWS_FILE);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("report.pdf"), std::string::npos);
    EXPECT_EQ(opened[0].rfind(dir.Path(), 0), 0u) << opened[0];
    EXPECT_TRUE(boxes.empty());
}

TEST_F(NewsWindow, PicturesInBothLanguages)
{
    // Pictures are saved only when the variable is set; the checks run either way.
    const char* dirName = std::getenv("KV32_SHOT_DIR");
    for (const auto& [language, suffix] :
        { std::pair { fw::Language::English, "en" }, std::pair { fw::Language::Hungarian, "hu" } }) {
        fw::setLanguage(language);
        // Empties the table so each language pass starts from the same three heads and record
        // numbers.
        NewsTable().Free();
        Add(Head(1, 'S', "Quarterly figures", "q3.pdf"));
        Add(Head(2, 'P', "Dividend proposal"));
        Add(Head(3, 'R', "Board meeting moved"));
        auto* view = Open<CNewsView>(19);
        ASSERT_NE(view, nullptr);
        view->OnGridSizeToContent();
        view->parentFrame()->resize(1100, 200);
        const QImage image = view->parentFrame()->grab().toImage();
        EXPECT_FALSE(image.isNull());
        if (dirName != nullptr)
            image.save(QDir(dirName).filePath(QStringLiteral("list-news-%1.png").arg(suffix)));
        EXPECT_EQ(view->GetDocument()->GetColumnTitle(5), language == fw::Language::English ? "Title" : "C\xEDm");
        // A pending head is recognised by its text in either language.
        EXPECT_TRUE(NewsIsWaiting(*NewsTable().GetRec(1)));
        // Record 2 is head 3, status 'R', whose text is not the pending one.
        EXPECT_FALSE(NewsIsWaiting(*NewsTable().GetRec(2)));
        // Closes the window so the next language opens a new one over the refilled table.
        app->CloseAllDocuments();
    }
}

} // namespace
