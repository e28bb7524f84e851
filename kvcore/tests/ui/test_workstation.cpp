/*
 * Test doubles for a workstation application: a resource set with a logged-off and a logged-on
 * menu and their strings is registered when statics initialise, and subclasses of the session,
 * main frame, host table, table document and application write the name of each call to one shared
 * log, so tests can check which calls happened and in what order. The session reaches the real
 * CSessionCore settings and new-document code only when realFiles is set. The application makes
 * the main frame, builds its own templates for the orders and trades tables, refuses the ids
 * listed in refused and hands router traffic to helper functions.
 */
#include "ui/test_workstation.h"

#include <algorithm>

#include "fw/core/resources.h"
#include "fw/ui/view.h"
#include "kvcore/gridview/table_view.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/router/record_reader.h"
#include "support/test_app.h"

namespace kvtest {

namespace {

using fw::MenuEntry;
using fw::MenuEntryKind;

// The first field is the nesting level: level 1 entries belong to the popup before them.
constexpr MenuEntry kLoggedOffMenu[] = {
    { 0, MenuEntryKind::Popup, 0, "&File", "&Fájl" },
    { 1, MenuEntryKind::Command, ID_KV_LOGON, "Log &on...", "&Bejelentkezés..." },
    { 1, MenuEntryKind::Separator },
    { 1, MenuEntryKind::Command, CKvAppCore::ID_APP_EXIT, "E&xit", "&Kilépés" },
};

constexpr MenuEntry kLoggedOnMenu[] = {
    { 0, MenuEntryKind::Popup, 0, "&File", "&Fájl" },
    { 1, MenuEntryKind::Command, ID_KV_LOGOFF, "Log o&ff", "&Kijelentkezés" },
    { 1, MenuEntryKind::Command, ID_KV_REFRESH, "&Refresh", "&Frissítés" },
    { 1, MenuEntryKind::Separator },
    { 1, MenuEntryKind::Command, CKvAppCore::ID_APP_EXIT, "E&xit", "&Kilépés" },
    { 0, MenuEntryKind::Popup, 0, "&Trade", "&Kereskedés" },
    { 1, MenuEntryKind::Command, kBuyCommand, "&Buy...", "&Vétel..." },
    { 1, MenuEntryKind::Separator },
    { 1, MenuEntryKind::Command, kRefusedCommand, "&Sell...", "&Eladás..." },
};

constexpr fw::MenuTemplate kMenus[] = {
    { kLoggedOffIDR, kLoggedOffMenu },
    { kLoggedOnIDR, kLoggedOnMenu },
};

// The command strings hold two texts split by a newline.
constexpr fw::StringEntry kStrings[] = {
    { kLoggedOffIDR, "VEXA Universal Bench", "VEXA Universal Bench" },
    { kLoggedOnIDR, "VEXA Universal Bench - Trader Bench", "VEXA Universal Bench - Kereskedői munkaállomás" },
    { kBuyCommand, "Enter a buy order\nBuy", "Vételi megbízás felvétele\nVétel" },
    { kRefusedCommand, "Enter a sell order\nSell", "Eladási megbízás felvétele\nEladás" },
};

const fw::ResourceSet kResources { "kvcore-test-workstation", kStrings, {}, kMenus };
// The comma expression registers the resources while this file's statics initialise; the bool only
// exists to make that happen.
[[maybe_unused]] const bool kRegistered = (fw::addResources(kResources), true);

// The plain view given to the two test tables when listWindows is off.
class TableView : public fw::View {
};

} // namespace

// A function-local static, made on first use, so any caller, even a static initialiser, gets the
// same log; nothing here ever clears it.
std::vector<std::string>& CallLog()
{
    static std::vector<std::string> log;
    return log;
}

void Call(const std::string& entry)
{
    CallLog().push_back(entry);
}

// Logging on destruction lets tests see when the session is torn down.
WorkstationSession::~WorkstationSession()
{
    Call("delete session");
}

int WorkstationSession::RequestTETime()
{
    Call("RequestTETime");
    return 1;
}

int WorkstationSession::GetUserFirm()
{
    Call("GetUserFirm");
    return 1;
}

int WorkstationSession::OnNewDocument()
{
    Call("OnNewDocument");
    // Without realFiles this returns success and touches no files; the same holds for
    // RestoreSettings and SaveSettings.
    return realFiles ? CSessionCore::OnNewDocument() : 1;
}

int WorkstationSession::BCMessagesSwitch()
{
    Call("BCMessagesSwitch");
    return CSessionCore::BCMessagesSwitch();
}

int WorkstationSession::RestoreSettings(const char* path)
{
    Call("RestoreSettings");
    return realFiles ? CSessionCore::RestoreSettings(path) : 1;
}

int WorkstationSession::SaveSettings(const char* path)
{
    Call("SaveSettings");
    return realFiles ? CSessionCore::SaveSettings(path) : 1;
}

std::unique_ptr<CSessionCore> WorkstationFrame::CreateSession()
{
    Call("CreateSession");
    return std::make_unique<WorkstationSession>();
}

void WorkstationFrame::SetButtonGroups()
{
    // The counts passed below, 4 and 2, match the lengths of these arrays.
    static const uint32_t session[] = { ID_KV_LOGON, ID_KV_LOGOFF, 0, ID_KV_REFRESH };
    static const uint32_t trade[] = { kBuyCommand, kRefusedCommand };
    AddDefaultButtonGroup(session, 4, "Session", true, true);
    AddDefaultButtonGroup(trade, 2, "Trade", false, true);
}

void WorkstationFrame::EndSession(int bLogoff)
{
    // Only logs while a session is set, as "EndSession" when logging off, otherwise with "without
    // logoff"; the base call always runs.
    if (ps != nullptr)
        Call(bLogoff ? "EndSession" : "EndSession without logoff");
    CMainFrameCore::EndSession(bLogoff);
}

int HostTable::UpdateReq()
{
    static const char key[] = "ALL";
    // A single request keyed by the 3-byte "ALL" (the terminator is not counted), with this table
    // as its target.
    return VORLInfoReqAdd(kHostTableRequest, key, 3, this);
}

int HostTable::Decode(CRecordReader& reader)
{
    // Each decoded record adds what is left of it as one row.
    rows.push_back(reader.Text(reader.Remaining()));
    return 1;
}

int HostTable::Load()
{
    Call("load");
    return 1;
}

int HostTable::Save()
{
    Call("save");
    return 1;
}

void HostTable::Free()
{
    Call("free");
    rows.clear();
}

void TableDoc::UpdateDocument(intptr_t hint, fw::Hint* object)
{
    // Counted before the base update runs.
    ++updates;
    CTDoc::UpdateDocument(hint, object);
}

std::unique_ptr<CMainFrameCore> WorkstationApp::CreateMainFrame()
{
    return std::make_unique<WorkstationFrame>();
}

CTDocTemplate* WorkstationApp::AddDocTemplateID(uint32_t id)
{
    // Only the orders and trades tables get these test templates; every other id goes to
    // CKvAppCore.
    if (id != kOrdersTable && id != kTradesTable)
        return CKvAppCore::AddDocTemplateID(id);
    auto tmpl = std::make_unique<CTDocTemplate>(id, [] { return std::make_unique<TableDoc>(); },
        []() -> std::unique_ptr<fw::View> {
            // listWindows is read each time a view is made, not when the template is made.
            if (listWindows)
                return std::make_unique<CTView>();
            return std::make_unique<TableView>();
        });
    return static_cast<CTDocTemplate*>(&addDocTemplate(std::move(tmpl)));
}

int WorkstationApp::CanAccess(unsigned id, unsigned)
{
    // An id is allowed unless it is in refused; the second argument is ignored.
    return std::find(refused.begin(), refused.end(), id) == refused.end();
}

int WorkstationApp::VORLTransactionRecv(int code, char* text, int len, int)
{
    // Logs "tr" and the code, e.g. code 5 logs "tr5".
    Call("tr" + std::to_string(code));
    return TransactionReply(*this, text, len);
}

int WorkstationApp::VORLInfoReqRecv()
{
    return ReceiveInfoReplies(InfoRecvWait());
}

int WorkstationApp::VORLBlockedInfoReqEnd(CVorlTarget* target)
{
    return ReceiveBlockedReply(target);
}

void WorkstationApp::DoRequest()
{
    Call("request");
    CKvAppCore::DoRequest();
}

void WorkstationApp::DoReceive()
{
    Call("receive");
    CKvAppCore::DoReceive();
}

} // namespace kvtest
