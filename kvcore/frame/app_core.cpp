/*
 * Application object of the workstation. The constructor gives the logon code its dialogs, the
 * wait-cursor hook and the exit and print-setup commands, and the destructor takes them back in
 * the reverse order. Table windows come from document templates found by table id. The base
 * creates no template, so lookups end in null unless a derived application adds one. initInstance
 * sets up locale, profile, command line, main frame, router session and start-up window in a fixed
 * order, and may log on before it returns. A workspace stores a count and then, for each window,
 * its table id and document; CheckAllDocuments reads the same record without opening anything.
 * Idle time and a one-shot timer drive the high-speed refresh.
 */
#include "kvcore/frame/app_core.h"

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <chrono>
#include <filesystem>

#include "fw/core/archive.h"
#include "fw/core/archive_throw.h"
#include "fw/core/strings.h"
#include "fw/ui/childframe.h"
#include "fw/ui/commondlg.h"
#include "fw/ui/datetimefield.h"
#include "fw/ui/shown_box.h"
#include "fw/ui/text.h"
#include "fw/ui/view.h"
#include "kvcore/app/intl.h"
#include "kvcore/app/logon.h"
#include "kvcore/app/logon_checks.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/app/session_core.h"
#include "kvcore/app/version_info.h"
#include "kvcore/dialogs/message_box_dlg.h"
#include "kvcore/dialogs/password_dlg.h"
#include "kvcore/dialogs/security_dlg.h"
#include "kvcore/frame/main_frame_core.h"
#include "kvcore/frame/startup_wnd.h"
#include "kvcore/frame/table_template.h"
#include "kvcore/frame/wait_cursor.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/router/cvorl.h"
#include "kvcore/router/kv_trace.h"
#include "kvcore/values/intl_info.h"

namespace {

// A timer id distinct from kHighSpeedTimer, so onTimer can tell the start-up window's timer from
// the poll's.
constexpr uint32_t kLogoTimer = 0x4B57;

// Sorts a Qt event into the category WatchInput takes. A double click counts with the non-client
// mouse events as MouseOther, not Mouse. Every other event type is Other.
KvInputKind KindOf(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return KvInputKind::Key;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        return KvInputKind::Mouse;
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
        return KvInputKind::MouseOther;
    default:
        return KvInputKind::Other;
    }
}

} // namespace

CKvAppCore::CKvAppCore()
{
    // The logon code calls back through these to ask the user, so its dialogs get the main frame
    // as their parent.
    KvLogonDialogs dialogs;
    // Returns false on cancel and leaves code untouched, so the caller can stop the logon.
    dialogs.securityCode = [this](std::string& code) {
        CSecurityDlg dlg(GetMainFrame());
        if (dlg.doModal() != fw::IDOK)
            return false;
        code = dlg.m_sCode;
        return true;
    };
    // expired picks mode 1 of the password dialog, otherwise mode 0. The result is whether the
    // user confirmed.
    dialogs.passwordChange = [this](bool expired) {
        CPasswordDlg dlg(expired ? 1 : 0, GetMainFrame());
        return dlg.doModal() == fw::IDOK;
    };
    KvSetLogonDialogs(std::move(dialogs));
    KvWaitCursor::SetHook(&KvShowWaitCursor);
    commands().onCommand(ID_APP_EXIT, [this] { OnAppExit(); });
    // The printer and paper that the list windows print on from now on.
    commands().onCommand(ID_FILE_PRINT_SETUP, [this] { fw::printSetupDialog(GetMainFrame()); });
}

// Both timers are killed before the logo and frame go, so no tick reaches a destroyed member. The
// hooks are cleared last because the lambdas capture this and would point at a destroyed object.
CKvAppCore::~CKvAppCore()
{
    killTimer(this, kHighSpeedTimer);
    killTimer(this, kLogoTimer);
    m_pLogo.reset();
    deleteAllDocTemplates();
    m_pMainFrame.reset();
    KvWaitCursor::SetHook(nullptr);
    KvSetLogonDialogs({});
}

// Null when the framework's application object is not a CKvAppCore, for example before one is
// created.
CKvAppCore* CKvAppCore::Instance()
{
    return dynamic_cast<CKvAppCore*>(fw::App::instance());
}

std::unique_ptr<CMainFrameCore> CKvAppCore::CreateMainFrame()
{
    return std::make_unique<CMainFrameCore>();
}

// The base knows no table id: every call shows the low-resources box and returns null, so
// GetDocTemplate and OpenTable also give null until a derived class overrides this.
CTDocTemplate* CKvAppCore::AddDocTemplateID(uint32_t /*id*/)
{
    KvMessageBoxId(IDS_LOW_RESOURCES, fw::MB_ICONSTOP);
    return nullptr;
}

void CKvAppCore::DeleteAllDocTemplates()
{
    deleteAllDocTemplates();
}

void CKvAppCore::CloseAllDocuments()
{
    // Shares the guard of the request collection: neither runs inside the other.
    if (m_bCollecting)
        return;
    // The flag is set before closing and cleared after, so a collection started during the close
    // returns at once.
    m_bCollecting = true;
    KvWaitCursor wait;
    for (const auto& tmpl : docTemplates())
        tmpl->closeAllDocuments();
    m_bCollecting = false;
}

void CKvAppCore::CollectAllRequests()
{
    CKvAppCoreLogic::CollectAllRequests();
}

// Only CTDocTemplate entries are compared, and the first with a matching id wins.
CTDocTemplate* CKvAppCore::FindDocTemplateID(uint32_t id) const
{
    for (const auto& tmpl : docTemplates()) {
        if (auto* table = dynamic_cast<CTDocTemplate*>(tmpl.get());
            table != nullptr && table->GetDocTemplateID() == id)
            return table;
    }
    return nullptr;
}

CTDocTemplate* CKvAppCore::GetDocTemplate(uint32_t id)
{
    // A template is created only when none is registered, so repeated calls reuse the first one.
    CTDocTemplate* tmpl = FindDocTemplateID(id);
    return tmpl != nullptr ? tmpl : AddDocTemplateID(id);
}

CTDoc* CKvAppCore::GetFirstDoc(uint32_t id) const
{
    const CTDocTemplate* tmpl = FindDocTemplateID(id);
    return tmpl == nullptr ? nullptr : tmpl->GetFirstDoc();
}

CTDoc* CKvAppCore::OpenTable(uint32_t id, bool activate, bool visible, void* param)
{
    // Nothing opens while ps is null.
    if (ps == nullptr)
        return nullptr;
    CTDocTemplate* tmpl = GetDocTemplate(id);
    if (tmpl == nullptr)
        return nullptr;
    // Only with activate set is an open document reused. The first one whose CheckTable accepts
    // param is brought forward and returned, even when it has no view or frame to show.
    if (activate) {
        for (const auto& candidate : tmpl->documents()) {
            auto* doc = dynamic_cast<CTDoc*>(candidate.get());
            if (doc == nullptr || !doc->CheckTable(param))
                continue;
            auto* view = dynamic_cast<fw::View*>(doc->firstView());
            fw::ChildFrame* frame = view != nullptr ? view->parentFrame() : nullptr;
            if (frame != nullptr && m_pMainFrame) {
                const fw::ChildFrame* active = m_pMainFrame->activeChild();
                // The newly activated child copies the maximised state of the child that was
                // active. Switching from a maximised window therefore keeps the area maximised
                // instead of dropping to normal size.
                const bool maximised = active != nullptr && active->isMaximized();
                m_pMainFrame->mdiArea()->setActiveSubWindow(frame);
                if (maximised)
                    frame->showMaximized();
                else
                    frame->showNormal();
                view->setFocus();
            }
            return doc;
        }
    }
    // Otherwise a new document is opened with an empty path. It is hidden when visible is false,
    // and UpdateDocument fills it before it is returned.
    KvWaitCursor wait;
    auto* doc = dynamic_cast<CTDoc*>(tmpl->openDocumentFile(std::string(), visible));
    if (doc != nullptr)
        doc->UpdateDocument(0, nullptr);
    return doc;
}

void CKvAppCore::UpdateAllDocuments(uint32_t id, intptr_t hint, fw::Hint* object)
{
    // During a print preview no document is touched; the header explains the id-0 rule.
    if (m_pMainFrame && m_pMainFrame->IsPreviewOpen())
        return;
    for (size_t i = 0; i < docTemplates().size(); ++i) {
        auto* tmpl = dynamic_cast<CTDocTemplate*>(docTemplates()[i].get());
        if (tmpl != nullptr && (id == 0 || tmpl->GetDocTemplateID() == id))
            tmpl->UpdateAllDocuments(hint, object);
    }
}

void CKvAppCore::UpdateAllViews(uint32_t id, fw::View* sender, intptr_t hint, fw::Hint* object)
{
    // The preview shows the rows as they were when it opened.
    if (m_pMainFrame && m_pMainFrame->IsPreviewOpen())
        return;
    for (const auto& entry : docTemplates()) {
        auto* tmpl = dynamic_cast<CTDocTemplate*>(entry.get());
        if (tmpl != nullptr && (id == 0 || tmpl->GetDocTemplateID() == id))
            tmpl->UpdateAllViews(sender, hint, object);
    }
}

void CKvAppCore::ResetAllDocumentsControls(std::string& state)
{
    for (const auto& entry : docTemplates()) {
        if (auto* tmpl = dynamic_cast<CTDocTemplate*>(entry.get()))
            tmpl->ResetAllDocumentsControls(state);
    }
}

void CKvAppCore::StoreAllDocumentsInfo()
{
    for (const auto& entry : docTemplates()) {
        if (auto* tmpl = dynamic_cast<CTDocTemplate*>(entry.get()))
            tmpl->StoreAllDocumentsInfo();
    }
}

// Counts the documents of every template, including templates that are not CTDocTemplate, unlike
// the other loops here.
int CKvAppCore::GetNumberOfDocuments() const
{
    int count = 0;
    for (const auto& tmpl : docTemplates())
        count += static_cast<int>(tmpl->documentCount());
    return count;
}

// Null when there is no frame, no active view, or the view's document is not a CTDoc.
CTDoc* CKvAppCore::GetActiveDocument() const
{
    if (!m_pMainFrame)
        return nullptr;
    const fw::View* view = m_pMainFrame->activeView();
    return view == nullptr ? nullptr : dynamic_cast<CTDoc*>(view->document());
}

uint32_t CKvAppCore::GetActiveDocID() const
{
    const CTDoc* doc = GetActiveDocument();
    return doc == nullptr ? 0 : doc->GetTableID();
}

namespace {

// A workspace holds at most this many windows, so a forged count cannot open more.
constexpr std::size_t kMaxWorkspaceWindows = 256;

// Reads the window count of a workspace and throws BadIndex above the limit. For example, 256
// passes and 300 throws before any window opens.
std::uint16_t ReadWindowCount(fw::Archive& ar)
{
    const std::uint16_t count = ar.readWord();
    if (count > kMaxWorkspaceWindows)
        fw::throwArchiveError(fw::ArchiveError::Cause::BadIndex,
            "workspace: " + std::to_string(count) + " windows, more than a workspace holds");
    return count;
}

} // namespace

// Writer and reader must agree record by record. No flag says whether a document's data follows
// its id: both sides decide by CanBeSerialized on the same table id, so that result must not
// depend on anything that differs between saving and loading.
void CKvAppCore::SerializeAllDocuments(fw::Archive& ar)
{
    if (ar.isStoring()) {
        // The count is that of the entries written: windows front-most first, each once.
        std::vector<CTDoc*> docs;
        if (m_pMainFrame) {
            for (fw::ChildFrame* frame : m_pMainFrame->childFrames(true)) {
                auto* doc
                    = frame->view() != nullptr ? dynamic_cast<CTDoc*>(frame->view()->document()) : nullptr;
                // A table id above 0xFFFF does not fit the word written for it, so that window is
                // left out. The count is taken after this filter, so it matches the entries.
                if (doc != nullptr && doc->GetTableID() <= 0xFFFF)
                    docs.push_back(doc);
            }
        }
        // With 300 eligible windows, the count written is 256 and only the first 256, front-most
        // first, follow.
        ar.writeWord(static_cast<uint16_t>(std::min<size_t>(docs.size(), kMaxWorkspaceWindows)));
        for (size_t i = 0; i < docs.size() && i < kMaxWorkspaceWindows; ++i) {
            ar.writeWord(static_cast<uint16_t>(docs[i]->GetTableID()));
            if (docs[i]->CanBeSerialized())
                docs[i]->serialize(ar);
        }
        return;
    }
    const uint16_t count = ReadWindowCount(ar);
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t id = ar.readWord();
        // activate is false, so every record opens a new, hidden window rather than reusing one. A
        // missing template ends the read with BadIndex.
        CTDoc* doc = OpenTable(id, false, false, nullptr);
        if (doc == nullptr)
            fw::throwArchiveError(
                fw::ArchiveError::Cause::BadIndex, "workspace: no window for table " + std::to_string(id));
        // The writer stored no data for such a document, so it is closed at once and the next
        // record begins right after its id.
        if (!doc->CanBeSerialized()) {
            doc->onCloseDocument();
            continue;
        }
        // The frame is shown only once its state has been read, then the document refreshes.
        doc->serialize(ar);
        if (auto* view = dynamic_cast<fw::View*>(doc->firstView())) {
            if (fw::ChildFrame* frame = view->parentFrame())
                frame->show();
        }
        doc->UpdateDocument(0, nullptr);
    }
}

void CKvAppCore::CheckAllDocuments(fw::Archive& ar)
{
    // A dry run of the load above: each document is a bare object owned by made and destroyed at
    // the end of its pass, so no window opens and no template lists it.
    const uint16_t count = ReadWindowCount(ar);
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t id = ar.readWord();
        CTDocTemplate* tmpl = ps != nullptr ? GetDocTemplate(id) : nullptr;
        // The template's own document factory, without the template's bookkeeping of what it opens.
        std::unique_ptr<fw::Document> made
            = tmpl != nullptr ? tmpl->fw::DocTemplateBase::createNewDocument() : nullptr;
        auto* doc = dynamic_cast<CTDoc*>(made.get());
        // When ps is null, tmpl and made stay null and this throws, so the uses of ps below are
        // reached only with ps set.
        if (doc == nullptr)
            fw::throwArchiveError(
                fw::ArchiveError::Cause::BadIndex, "workspace: no window for table " + std::to_string(id));
        if (!doc->CanBeSerialized())
            continue;
        // A document that belongs to no template claims the layout of id 0 while it reads.
        CTDoc* owner = ps->GetTableDoc(0);
        // The id-0 slot is restored on both paths, so an archive that throws mid-read still leaves
        // the earlier owner in place.
        try {
            doc->serialize(ar);
        } catch (...) {
            ps->SetTableDoc(0, owner);
            throw;
        }
        ps->SetTableDoc(0, owner);
    }
}

void CKvAppCore::TurnOffAlwaysOnTop(fw::ChildFrame* frame)
{
    if (frame != nullptr)
        frame->setAlwaysOnTop(false);
}

// Safe to call twice: the timer is killed every time, but the frame is re-enabled only when a
// start-up window existed, undoing the disable in initInstance.
void CKvAppCore::DestroyLogo()
{
    killTimer(this, kLogoTimer);
    if (m_pLogo) {
        m_pLogo->hide();
        m_pLogo.reset();
        if (m_pMainFrame)
            m_pMainFrame->setEnabled(true);
    }
}

// The logoff goes through the command route, so it runs only when its update handler enables it.
// The frame is closed either way.
void CKvAppCore::OnAppExit()
{
    if (ps != nullptr && m_pMainFrame)
        runCommandIfEnabled(m_pMainFrame.get(), ID_KV_LOGOFF);
    if (m_pMainFrame)
        m_pMainFrame->close();
}

bool CKvAppCore::initInstance()
{
    // Another instance, OLE and the desktop's shell settings have no counterpart here.
    GetIntlInfo();
    // Date and time fields show the pictures the tables show, so a time reads the same (24 or
    // 12 hours) in a dialog as in the window it came from.
    fw::setDisplayLocale(KvIntl());
    LoadStdProfileSettings();
    // An empty m_aCommandLine falls back to the process's own arguments. Either way the program
    // name comes first, as Parse expects.
    std::vector<std::string> words = m_aCommandLine;
    if (words.empty()) {
        for (const QString& arg : QCoreApplication::arguments())
            words.push_back(fw::fromQt(arg));
    }
    // The pointers point into words, which lives to the end of this function, after Parse is done.
    std::vector<const char*> argv;
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    m_cmdInfo.Parse(static_cast<int>(argv.size()), argv.data());

    // A derived application supplies its own frame here. Null or a non-zero OnCreate stops
    // start-up.
    m_pMainFrame = CreateMainFrame();
    if (!m_pMainFrame)
        return false;
    setMainFrame(m_pMainFrame.get());
    if (m_pMainFrame->OnCreate() != 0)
        return false;

    // The router session must exist before the command-line logon below.
    if (!KvCreateRouterSession(m_sRouterFolder))
        return false;

    std::error_code ec;
    // The error_code overload does not throw: when the folder can't be read, ec is set and the
    // path is empty.
    sDefaultPath = std::filesystem::current_path(ec).string();
    m_sProgramFolder = std::filesystem::path(KvModuleFile(nullptr)).parent_path().string();

    if (m_cmdInfo.m_bMaximize)
        m_pMainFrame->showMaximized();
    else
        m_pMainFrame->show();
    // A period of 0 means no start-up window. Otherwise it is the logo timer's interval, and
    // onTimer removes the window when it fires.
    if (m_nLogoPeriod != 0) {
        m_pLogo = std::make_unique<CStartupWnd>(m_pMainFrame.get());
        m_pLogo->initialize();
        m_pLogo->show();
        m_pMainFrame->setEnabled(false);
        // Qt disables a disabled widget's windows with it: the start-up window
        // would show greyed out while the frame waits behind it.
        m_pLogo->setEnabled(true);
        setTimer(this, kLogoTimer, static_cast<int>(m_nLogoPeriod));
    }

    // A user on the command line logs on at start-up, and a failed logon ends start-up with false.
    // Without a user, start-up succeeds without logging on.
    if (!m_cmdInfo.m_sUser.empty()) {
        if (!LogonAndConnect(m_cmdInfo.m_sUser, m_cmdInfo.m_sPassword))
            return false;
        runCommandIfEnabled(m_pMainFrame.get(), ID_KV_LOGON);
    }
    return true;
}

int CKvAppCore::exitInstance()
{
    DestroyLogo();
    // The router session is torn down only when pvorl is set.
    if (pvorl != nullptr)
        KvDestroyRouterSession();
    return 0;
}

// The flag arms the timer once per pause, instead of once per idle pass. The cycle is: idle, a
// timer after kHighSpeedPauseMs, a posted refresh, then idle again.
bool CKvAppCore::onIdle(int count)
{
    fw::App::onIdle(count);
    // The poll runs back to back while high speed holds, a short pause apart, without ever
    // blocking the event loop.
    if (fHighSpeed && !m_bHighSpeedArmed && m_pMainFrame) {
        m_bHighSpeedArmed = true;
        setTimer(this, kHighSpeedTimer, kHighSpeedPauseMs);
    }
    return false;
}

void CKvAppCore::onTimer(uint32_t timerId)
{
    if (timerId == kLogoTimer) {
        DestroyLogo();
        return;
    }
    if (timerId != kHighSpeedTimer)
        return;
    // Killing the timer at once makes it one-shot. Clearing the flag lets the next idle pass arm
    // it again, and the refresh is posted, so it runs from the event loop instead of inside this
    // handler.
    killTimer(this, kHighSpeedTimer);
    m_bHighSpeedArmed = false;
    if (fHighSpeed && m_pMainFrame)
        postCommand(m_pMainFrame.get(), ID_KV_REFRESH);
}

bool CKvAppCore::preTranslateMessage(QObject* /*watched*/, QEvent* event)
{
    // Every event is reported to WatchInput with its category, and its answer is returned to the
    // framework.
    return event != nullptr && WatchInput(KindOf(*event));
}

int CKvAppCore::doMessageBox(const std::string& text, uint32_t type, uint32_t helpId)
{
    // Once the desktop is ending the session nobody is at the desk: a box would hold the end
    // until the desktop killed the program, its settings unsaved and the host not told. It goes
    // unseen with the answer that changes nothing, and the trace keeps what it said.
    if (m_pMainFrame && m_pMainFrame->IsEndUnattended()) {
        // The dialog is never shown and has no parent; it only supplies the answer for its type.
        const int answer = CMessageBoxDlg(text, type, helpId, nullptr).SafeAnswer();
        KvTrace("the session ends unattended; a box answered " + std::to_string(answer) + " unseen: " + text);
        return answer;
    }
    // A run that nobody watches answers its boxes itself.
    if (fw::boxAnsweredUnseen())
        return fw::messageBoxHook()(text, type);
    CMessageBoxDlg dlg(text, type, helpId, m_pMainFrame.get());
    return fw::runMessageBox(dlg, text, type, [&dlg] { return dlg.doModal(); });
}

void CKvAppCore::PostMainCommand(unsigned commandId)
{
    if (m_pMainFrame)
        postCommand(m_pMainFrame.get(), commandId);
}

bool CKvAppCore::CanForceLogoff() const
{
    // All four must hold: a session pointer, a frame, the frame enabled (false while the start-up
    // window holds it) and no modal dialog open.
    return ps != nullptr && m_pMainFrame && m_pMainFrame->isEnabled() && !inModalState();
}

void CKvAppCore::CollectAllDocumentsReqs()
{
    for (const auto& entry : docTemplates()) {
        if (auto* tmpl = dynamic_cast<CTDocTemplate*>(entry.get()))
            tmpl->CollectAllDocumentsReqs();
    }
}

// Long operations nest. Begin, Begin, End leaves the wait cursor on, and the second End turns it
// off. Each Begin replaces the pane text, and any End clears it, even a nested one.
void CKvAppCore::BeginLongOperation(unsigned textId)
{
    if (m_nLongOperations++ == 0)
        KvShowWaitCursor(true);
    if (m_pMainFrame)
        m_pMainFrame->setPaneText(CMainFrameCoreLogic::PaneMessage, fw::loadString(textId));
}

void CKvAppCore::PumpLongOperation()
{
    RepaintWhileWaiting();
}

void CKvAppCore::RepaintWhileWaiting()
{
    // Windows lay out and repaint; input, timers and posted commands wait until the
    // operation is over, so nothing re-enters the step under way.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void CKvAppCore::ShowWaitingCursor(bool on)
{
    KvShowWaitCursor(on);
}

void CKvAppCore::EndLongOperation()
{
    // The count never goes below zero, so an End without a Begin only clears the pane.
    if (m_nLongOperations > 0 && --m_nLongOperations == 0)
        KvShowWaitCursor(false);
    if (m_pMainFrame)
        m_pMainFrame->setPaneText(CMainFrameCoreLogic::PaneMessage, std::string());
}

// Null before initInstance has created the frame and after the destructor has released it.
CMainFrameCoreLogic* CKvAppCore::MainFrameLogic() const
{
    return m_pMainFrame.get();
}
