/*
 * Message dialogs and the helpers they share. KvSendableText checks a typed text before it goes
 * into a form, and KvTypingLimit stops a multi-line edit from growing past a character count.
 * CMsgSendDlg copies the form's lists and flags into its controls, passes each click back to
 * CMsgSendForm and redraws from the form's state. CMsgRecvDlg and CLogRecvDlg only show one
 * message-table or alert-log row. KvInstallMessageDialogs hooks these dialogs and the news dialogs
 * into the shell's dialog port, in front of any handler that was already there.
 */
#include "kv32/ui/dialogs/messages/msg_dlgs.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QUrl>
#include <utility>

#include "fw/core/msgbox.h"
#include "fw/ui/datetimefield.h"
#include "fw/ui/paths.h"
#include "fw/ui/text.h"
#include "kv32/ui/dialogs/messages/news_dlgs.h"
#include "kv32/logic/res/message_dialogs_ids.h"
#include "kv32/ui/dialogs/messages/news_opener.h"
#include "kv32/logic/host/shell_dialogs.h"
#include "kv32/logic/host/ui_port.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/message_box.h"
#include "kvcore/ui/sendable_text.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/app/session_core.h"

namespace {

constexpr unsigned kBeepExclamation = 0x30;
// The position in this array is the form's m_nDisplay value: 0 is urgent, 1 regular, 2 not
// displayed.
constexpr uint32_t kDisplayRadios[] = { IDC_MSG_URGENT, IDC_MSG_REGULAR, IDC_MSG_NON_DISPLAY };

// An invalid time gives an empty string, so the field is left blank instead of showing a formatted
// invalid value.
std::string TimeOfDay(const CDateTime& t)
{
    return t.IsValid() ? t.FormatTime() : std::string();
}

} // namespace

// Only a QPlainTextEdit or a QLineEdit is checked. Any other control's text is returned as it is,
// and the function returns true.
bool KvSendableText(fw::Dialog& dialog, uint32_t id, std::string& text)
{
    QString typed;
    if (const auto* edit = dialog.itemAs<QPlainTextEdit>(id))
        typed = edit->toPlainText();
    else if (const auto* line = dialog.itemAs<QLineEdit>(id))
        typed = line->text();
    else {
        text = dialog.itemText(id);
        return true;
    }
    // When the check fails, `text` is left as the caller passed it, so a form field keeps its
    // earlier value.
    if (const std::optional<char32_t> bad = KvUnsendableCharacter(typed)) {
        KvMessageBox(KvUnsendableMessage(*bad), fw::MB_ICONSTOP);
        dialog.gotoItem(id);
        return false;
    }
    text = fw::fromQt(typed);
    return true;
}

void KvTypingLimit::Attach(fw::Dialog& dialog, uint32_t id, int limit)
{
    auto* edit = dialog.itemAs<QPlainTextEdit>(id);
    // If the control is not a QPlainTextEdit, nothing is attached and typing is not limited.
    if (edit == nullptr)
        return;
    m_nLimit = limit;
    m_last = edit->toPlainText();
    // The lambda captures this, so this KvTypingLimit must live at least as long as the edit. The
    // connection's context is the edit, so the connection ends when the edit is destroyed.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this, edit] {
        const QString now = edit->toPlainText();
        // std::exchange uses up a Trust on the first change, whatever its size. A shrinking change
        // is always kept, even above the limit. Example: limit 10, m_last holds 10 characters, a
        // paste makes 13, so it is undone. A trusted 15-character text edited down to 14 is kept.
        if (std::exchange(m_bTrusted, false) || now.size() <= m_nLimit || now.size() <= m_last.size()) {
            m_last = now;
            return;
        }
        // Blocking signals stops setPlainText from running this handler again. The cursor then
        // goes to the end, because setPlainText resets it.
        const QSignalBlocker quiet(edit);
        edit->setPlainText(m_last);
        edit->moveCursor(QTextCursor::End);
    });
}

// ---- Send Message ----

CMsgSendDlg::CMsgSendDlg(QWidget* parent)
    : CKvDialog(Kv32MessageDialog(IDD_SEND_MESSAGE), parent)
{
    // Choosing another firm changes the form's user list, so ShowLists fills the user combo again
    // from the form.
    commands().onNotify(IDC_MSG_FIRM, fw::Notify::SelChange, [this] {
        m_form.SelectFirm(curSel(IDC_MSG_FIRM));
        ShowLists();
    });
    commands().onNotify(IDC_MSG_USER, fw::Notify::SelChange, [this] { m_form.SelectUser(curSel(IDC_MSG_USER)); });
    commands().onNotify(IDC_MSG_ALL_FIRMS, fw::Notify::Clicked, [this] {
        m_form.SetAllFirms(isButtonChecked(IDC_MSG_ALL_FIRMS) != 0);
        ApplyRules();
    });
    commands().onNotify(IDC_MSG_ALL_USERS, fw::Notify::Clicked, [this] {
        m_form.SetAllUsers(isButtonChecked(IDC_MSG_ALL_USERS) != 0);
        ApplyRules();
    });
    commands().onNotify(IDC_MSG_DRAFT, fw::Notify::SelChange, [this] {
        if (m_form.ChooseDraft(curSel(IDC_MSG_DRAFT))) {
            // A draft may be longer than what can be typed, so Trust lets setItemText put the
            // whole draft in without the limit undoing it.
            m_limit.Trust();
            setItemText(IDC_MSG_TEXT, m_form.m_sText);
        }
    });
    commands().onNotify(IDC_MSG_TEXT, fw::Notify::Change, [this] { TextChanged(); });
}

bool CMsgSendDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    // One timestamp serves both the form's Open and the default shown time.
    const CDateTime now = CDateTime::GetTickCount();
    m_form.Open(m_nEditMode, m_nIndex, now);
    CDateTime start = now;
    // When an existing message is being changed, its own time is shown if it is valid; otherwise
    // the current time is.
    if (m_form.Updating()) {
        const ExchMessageRec& rec = *ExchMessageTable().GetRec(m_nIndex);
        if (rec.time.IsValid())
            start = rec.time;
    }
    m_time.Logic().SetDateTime(start);
    m_time.AttachTimeCtrl(IDC_MSG_TIME, *this);
    // The field shows only the time of day. The date part is fixed, and the hour, minute and
    // second come from start.
    if (fw::DateTimeField* field = m_time.Field())
        field->setValue(QDateTime(QDate(2000, 1, 1), QTime(start.GetHour(), start.GetMinute(), start.GetSecond())));
    for (const std::string& title : m_form.m_draftTitles)
        addString(IDC_MSG_DRAFT, title);
    // -1 leaves the draft combo with nothing selected, so no draft is chosen until the user picks
    // one.
    setCurSel(IDC_MSG_DRAFT, -1);
    for (const std::string& firm : m_form.m_firms)
        addString(IDC_MSG_FIRM, firm);
    ShowLists();
    for (size_t i = 0; i < std::size(kDisplayRadios); ++i)
        checkButton(kDisplayRadios[i], m_form.m_nDisplay == static_cast<int>(i) ? 1 : 0);
    // The limit is attached before the stored text is set, and Trust comes just before
    // setItemText, so a stored message longer than kMsgTypedChars is kept whole.
    m_limit.Attach(*this, IDC_MSG_TEXT, kMsgTypedChars);
    if (m_form.Updating()) {
        setItemText(fw::kIdOk, Kv32MessageDialogString(IDS_MSG_UPDATE));
        m_limit.Trust();
        setItemText(IDC_MSG_TEXT, m_form.m_sText);
        checkButton(IDC_MSG_INFO_FEED, m_form.m_bInfoFeed ? 1 : 0);
    }
    gotoItem(IDC_MSG_TEXT);
    ApplyRules();
    // The focus is set on the text here, and false is returned with it.
    return false;
}

void CMsgSendDlg::ShowLists()
{
    setCurSel(IDC_MSG_FIRM, m_form.m_nFirm);
    // The user list is cleared before it is filled; otherwise a firm change would add a second
    // copy of the names.
    resetContent(IDC_MSG_USER);
    for (const std::string& user : m_form.m_users)
        addString(IDC_MSG_USER, user);
    setCurSel(IDC_MSG_USER, m_form.m_nUser);
}

// The two check boxes are written back from the form, so they show the form's state after its
// rules have run, not only the click.
void CMsgSendDlg::ApplyRules()
{
    checkButton(IDC_MSG_ALL_FIRMS, m_form.m_bAllFirms ? 1 : 0);
    checkButton(IDC_MSG_ALL_USERS, m_form.m_bAllUsers ? 1 : 0);
    enableItem(IDC_MSG_FIRM, m_form.FirmListEnabled());
    enableItem(IDC_MSG_ALL_USERS, m_form.AllUsersEnabled());
    enableItem(IDC_MSG_USER, m_form.UserListEnabled());
    enableItem(fw::kIdOk, m_form.SendEnabled());
}

void CMsgSendDlg::TextChanged()
{
    // A character without a Windows-1250 form still counts as text here; the
    // send refuses it.
    if (const auto* edit = itemAs<QPlainTextEdit>(IDC_MSG_TEXT))
        m_form.m_sText = edit->toPlainText().isEmpty() ? std::string() : fw::fromQt(edit->toPlainText());
    enableItem(fw::kIdOk, m_form.SendEnabled());
}

void CMsgSendDlg::onOK()
{
    // The edit's text is checked again here. TextChanged copied it even when it held characters
    // that cannot be sent.
    if (!KvSendableText(*this, IDC_MSG_TEXT, m_form.m_sText))
        return;
    if (m_form.m_sText.empty())
        return;
    // If several radios report checked, the last one wins. If none does, m_nDisplay keeps the
    // value Open gave it.
    for (size_t i = 0; i < std::size(kDisplayRadios); ++i)
        if (isButtonChecked(kDisplayRadios[i]))
            m_form.m_nDisplay = static_cast<int>(i);
    m_form.m_bInfoFeed = isButtonChecked(IDC_MSG_INFO_FEED) != 0;
    const std::string time = m_time.FormatTimeVORL();
    // Only a six-character time is taken; any other result keeps the form's m_sTime.
    if (time.size() == 6)
        m_form.m_sTime = time;
    CMsgSendForm::Refusal refusal;
    // Send returns 1 on success and the dialog closes. On any other result the dialog stays open
    // for correction.
    if (m_form.Send(&refusal) == 1) {
        endDialog(fw::IDOK);
        return;
    }
    // The refusal's field picks the control that gets the focus: 1 the firm list, 2 the user list,
    // 3 the text.
    static constexpr uint32_t kFocus[] = { 0, IDC_MSG_FIRM, IDC_MSG_USER, IDC_MSG_TEXT };
    if (refusal.field != CMsgSendForm::kNoField)
        gotoItem(kFocus[refusal.field]);
}

// ---- Received Message ----

CMsgRecvDlg::CMsgRecvDlg(QWidget* parent)
    : CKvDialog(Kv32MessageDialog(IDD_RECEIVED_MESSAGE), parent)
{
}

bool CMsgRecvDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    CExchMessageTable& messages = ExchMessageTable();
    int index = m_nIndex;
    // With no row set by SetMessage, the row comes from the table's m_nLastPopup, and only for a
    // display mode 'P' record with status 'S' or 's'.
    if (index < 0) {
        // The latest urgent message, while it has not been read elsewhere.
        const int latest = messages.m_nLastPopup;
        if (latest >= 0 && latest < messages.GetCount()) {
            const ExchMessageRec& rec = *messages.GetRec(latest);
            if (rec.cDisplayMode == 'P' && (rec.cStatus == 'S' || rec.cStatus == 's'))
                index = latest;
        }
    }
    // A row that is out of range, or no row at all, leaves every field empty.
    if (index >= 0 && index < messages.GetCount()) {
        const ExchMessageRec& rec = *messages.GetRec(index);
        setItemText(IDC_MSG_TEXT, MsgTextLf(rec.szReceived));
        setItemText(IDC_RECV_TO_USER, rec.szToUser);
        setItemText(IDC_RECV_TO_FIRM, rec.szToFirm);
        setItemText(IDC_RECV_FROM_USER, rec.szFromUser);
        setItemText(IDC_RECV_FROM_FIRM, rec.szFromFirm);
        // The record carries the time of day only.
        setItemText(IDC_RECV_TIME, TimeOfDay(rec.time));
    }
    gotoItem(fw::kIdOk);
    return false;
}

// ---- Alert Log Message ----

CLogRecvDlg::CLogRecvDlg(QWidget* parent)
    : CKvDialog(Kv32MessageDialog(IDD_ALERT_LOG_MESSAGE), parent)
{
}

// fLogDisplay and nCurrentLog are cleared on OK, on cancel and again on destruction, so they are
// reset however the dialog ends.
CLogRecvDlg::~CLogRecvDlg()
{
    fLogDisplay = 0;
    nCurrentLog = -1;
}

bool CLogRecvDlg::onInitDialog()
{
    // The beep sounds before the dialog is built and filled.
    KvBeep(kBeepExclamation);
    CKvDialog::onInitDialog();
    CAlertLogTable& log = AlertLogTable();
    if (nCurrentLog >= 0 && nCurrentLog < log.GetCount()) {
        const CLogEntry& entry = *log.GetRec(nCurrentLog);
        setItemText(IDC_LOG_DATE, entry.time.IsValid() ? entry.time.FormatDate() : std::string());
        setItemText(IDC_LOG_TIME, TimeOfDay(entry.time));
        // The short name is shown when it is not empty; otherwise the security code is.
        setItemText(IDC_LOG_SECURITY, entry.szShortName[0] != '\0' ? entry.szShortName : entry.szSecurity);
        setItemText(IDC_LOG_BOARD, entry.szBoardName);
        setItemText(IDC_LOG_DESCRIPTION, entry.szText);
        // An order-count entry names its own firm. For other entries, the firm and user fields
        // show the logged-in user and the firm that user belongs to.
        if (entry.nKind == LOG_KIND_ORDER_COUNT) {
            setItemText(IDC_LOG_FIRM, entry.szFirm);
        } else if (ps != nullptr) {
            const int user = TraderTable().FindByCode(ps->m_sUser.c_str());
            // If the user is not in the trader table, or the trader's firm is not in the
            // participant table, the firm field stays empty but the user is still shown.
            const int firm = user < 0 ? -1 : ParticipantTable().FindByCode(TraderTable().GetRec(user)->szFirm);
            if (firm >= 0)
                setItemText(IDC_LOG_FIRM, ParticipantTable().GetRec(firm)->szName);
            setItemText(IDC_LOG_USER, ps->m_sUser);
        }
    }
    gotoItem(fw::kIdOk);
    return false;
}

void CLogRecvDlg::onOK()
{
    fLogDisplay = 0;
    nCurrentLog = -1;
    CKvDialog::onOK();
}

void CLogRecvDlg::onCancel()
{
    fLogDisplay = 0;
    nCurrentLog = -1;
    CKvDialog::onCancel();
}

// ---- The main frame's runner ----

void KvInstallMessageDialogs()
{
    // Attachments are opened as documents by the desktop, never run.
    KvDesktopOpener() = [](const std::string& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(fw::pathToQt(path)));
    };
    CKvShellDialogsPort& port = KvShellDialogsPort();
    // The handler that was there before is kept and called for any id not handled below, so
    // installing this code chains onto earlier handlers instead of replacing them.
    auto previous = port.run;
    // Each dialog is built with default state and shown modally. The send dialog therefore opens
    // for a new message, and the received dialog shows the latest urgent message.
    port.run = [previous](unsigned dialogId) -> int {
        switch (dialogId) {
        case IDD_SEND_MESSAGE: {
            CMsgSendDlg dlg;
            return dlg.doModal();
        }
        case IDD_RECEIVED_MESSAGE: {
            CMsgRecvDlg dlg;
            return dlg.doModal();
        }
        case IDD_ALERT_LOG_MESSAGE: {
            CLogRecvDlg dlg;
            return dlg.doModal();
        }
        case IDD_NEWS: {
            CNewsDlg dlg;
            return dlg.doModal();
        }
        case IDD_RECEIVED_NEWS: {
            CNewsRecvDlg dlg;
            return dlg.doModal();
        }
        // An unknown id with no earlier handler returns 0.
        default: return previous ? previous(dialogId) : 0;
        }
    };
}
