// Document templates by table id: built once per id on the first opening, and
// an id without a window opens nothing and says so.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fw/core/codepage.h"
#include "fw/core/msgbox.h"
#include "fw/test/fwtest.h"
#include "fw/ui/view.h"
#include "kv32/app/kv_app.h"
#include "kv32/app/main_frame.h"
#include "kv32/logic/host/app_commands.h"
#include "kv32/logic/host/app_settings.h"
#include "kvcore/app/session_core.h"
#include "support/scratch_dir.h"

namespace {

class TestDoc : public CTDoc { };
class TestView : public fw::View { };

class DocTemplates : public ::testing::Test {
protected:
    void SetUp() override
    {
        fw::setMessageBoxHook([this](const std::string& text, uint32_t) {
            boxes.push_back(fw::cp1250ToUtf8(text));
            return fw::IDOK;
        });
        dir.Write("kv32.ini", "[general]\nLogoPeriod=0\n");
        rows = { { 8, [this] {
                      ++documentsMade;
                      return std::make_unique<TestDoc>();
                  },
            [] { return std::make_unique<TestView>(); } } };
        app = std::make_unique<CKvApp>();
        app->m_aCommandLine = { "kv32", "/NOCHECKVERSION" };
        app->m_templateRows = rows;
        ASSERT_TRUE(app->start());
        ps = &session;
    }
    void TearDown() override
    {
        ps = nullptr;
        app->finish();
        app.reset();
        fw::setMessageBoxHook({});
        KvAppSettings() = CKvAppSettings();
    }

    kvtest::ScratchIniDir dir;
    fw::test::ManualClock clock;
    CSessionCore session;
    std::vector<CKvTemplateRow> rows;
    int documentsMade = 0;
    std::vector<std::string> boxes;
    std::unique_ptr<CKvApp> app;
};

TEST_F(DocTemplates, TemplateIsBuiltOnceAndKeptForItsId)
{
    EXPECT_EQ(app->FindDocTemplateID(8), nullptr) << "nothing is built before the first opening";
    CTDoc* first = app->OpenTable(8, true, true, nullptr);
    ASSERT_NE(first, nullptr);
    CTDocTemplate* tmpl = app->FindDocTemplateID(8);
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(tmpl->GetDocTemplateID(), 8u);
    EXPECT_NE(dynamic_cast<CKvDocTemplate*>(tmpl), nullptr);
    EXPECT_EQ(first->GetTableID(), 8u);
    // Opening again activates the window; opening a second one reuses the template.
    EXPECT_EQ(app->OpenTable(8, true, true, nullptr), first);
    CTDoc* second = app->OpenTable(8, false, true, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(app->GetDocTemplate(8), tmpl);
    size_t templatesOf8 = 0;
    for (const auto& t : app->docTemplates()) {
        if (auto* table = dynamic_cast<CTDocTemplate*>(t.get()); table != nullptr && table->GetDocTemplateID() == 8)
            ++templatesOf8;
    }
    EXPECT_EQ(templatesOf8, 1u);
    EXPECT_EQ(documentsMade, 2);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DocTemplates, IdWithoutAWindowOpensNothing)
{
    for (uint32_t id : { 0u, 1u, 4u, 24u, 31u, 35u, 36u, 37u, 42u, 6u }) {
        boxes.clear();
        EXPECT_EQ(app->OpenTable(id, true, true, nullptr), nullptr) << id;
        ASSERT_EQ(boxes.size(), 1u) << id;
        EXPECT_EQ(boxes[0].rfind("Can not open window due to low on Windows resources.", 0), 0u) << boxes[0];
        EXPECT_EQ(app->FindDocTemplateID(id), nullptr);
    }
    EXPECT_EQ(documentsMade, 0);
}

} // namespace

#include "kv32/logic/host/session.h"

namespace {

TEST_F(DocTemplates, SessionNamesTheMainWindowsLoggedOnBitmap)
{
    EXPECT_EQ(CSession::GetLoggedOnBitmapId(), 51u);
}

} // namespace

namespace {

// The program's own windows: a kind with criteria of each window's own opens a new window
// every time; any other kind has one window, which a second opening brings up.
class ProgramWindows : public DocTemplates {
protected:
    void SetUp() override
    {
        DocTemplates::SetUp();
        app->m_templateRows = KvDocTemplateTable();
    }
};

TEST_F(ProgramWindows, OpeningAgainBringsUpTheOneWindowUnlessTheKindHasMany)
{
    // Every kind the program opens, as a second opening finds it with nothing chosen in front.
    const std::map<uint32_t, bool> many {
        { 2, false }, // boards
        { 3, false }, // markets
        { 5, false }, // instruments
        { 6, true }, // securities
        { 7, false }, // summary: the same market and board
        { 8, true }, // orders
        { 9, true }, // trades
        { 10, true }, // negotiated deals
        { 11, true }, // order book: one without a security is never the book asked for
        { 12, true }, // market by order: likewise
        { 13, true }, // cash position: no criteria asked for
        { 14, true }, // firm security position: no firm chosen in a firms window
        { 15, true }, // trading accounts: no security chosen in a positions window
        { 16, false }, // users
        { 17, true }, // firms
        { 18, false }, // messages
        { 19, false }, // news
        { 20, false }, // trading events
        { 21, false }, // securities on boards
        { 22, true }, // alert logs
        { 23, false }, // indices
        { 25, false }, // firms alerts
        { 26, false }, // security alerts
        { 27, false }, // users alerts
        { 28, false }, // control events
        { 29, false }, // replies
        { 30, true }, // last trades
        { 32, false }, // private order book
        { 33, true }, // audit events
        { 34, false }, // audit types
        { 38, true }, // ticker
        { 39, true }, // trading account security position
        { 40, true }, // order counting
        { 41, false }, // order counting alerts
    };
    for (const CKvTemplateRow& row : KvDocTemplateTable())
        EXPECT_EQ(many.count(row.id), 1u) << "table " << row.id << " has no case";
    for (const auto& [tableId, hasMany] : many) {
        SCOPED_TRACE(tableId);
        CTDoc* first = app->OpenTable(tableId, true, true, nullptr);
        ASSERT_NE(first, nullptr);
        CTDoc* second = app->OpenTable(tableId, true, true, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first != second, hasMany);
        EXPECT_EQ(app->GetDocTemplate(tableId)->documents().size(), hasMany ? 2u : 1u);
        app->CloseAllDocuments();
    }
}

TEST_F(ProgramWindows, TheDiagnosticFileTellsEachWindowsState)
{
    CTDoc* indices = app->OpenTable(23, true, true, nullptr);
    CTDoc* types = app->OpenTable(34, true, true, nullptr);
    ASSERT_TRUE(indices && types);
    const std::string savedPath = sSettingsPath;
    sSettingsPath = dir.Path() + "/";
    session.m_sUser = "DIAG01";
    EXPECT_TRUE(fw::App::runCommandIfEnabled(app->GetMainFrame(), ID_DIAGNOSTIC_FILE));
    std::ifstream in(dir.Path() + "/DIAG01.LOG", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    sSettingsPath = savedPath;
    EXPECT_NE(text.find("Frame #0\r\n   Locked = "), std::string::npos) << text;
    for (const CTDoc* doc : { indices, types }) {
        const std::string state = "Document \"" + doc->title() + "\"\r\n   Table = "
            + std::to_string(doc->GetTableID()) + "\r\n   Rows = 0\r\n   Grid rows = 0\r\n";
        EXPECT_NE(text.find(state), std::string::npos) << "missing:\n" << state << "in:\n" << text;
    }
}

} // namespace
