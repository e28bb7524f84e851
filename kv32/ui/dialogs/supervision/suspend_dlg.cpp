/*
 * Runs the suspension dialog for a kind of subject (a security, an issuer, or a kind with one
 * fixed subject), either to create a suspension or to show an existing trade event. KvRunSuspend,
 * KvRunSuspendEvent and KvRunSuspendForActiveRow set the kind, mode, event row and preset subject
 * on the dialog before doModal, because onInitDialog reads them. Notifications from the subject,
 * reason, message and new state feed UpdateOk, which lets SuspendOkEnabled decide whether OK is
 * enabled. In new mode, onOK builds one record with BuildSuspendRecord and sends it as an operator
 * transaction. View mode only closes, and any other mode asks for confirmation and closes without
 * sending.
 */
#include "kv32/ui/dialogs/supervision/suspend_dlg.h"

#include <cstdio>

#include <QDateTime>

#include "fw/core/msgbox.h"
#include "fw/ui/datetimefield.h"
#include "fw/ui/text.h"
#include "kv32/logic/forms/messages/message_send_form.h"
#include "kv32/logic/forms/supervision/supervisor_requests.h"
#include "kv32/logic/res/message_dialogs_ids.h"
#include "kv32/ui/dialogs/messages/msg_dlgs.h"
#include "kv32/logic/res/supervision_a_ids.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/tables/all_tables.h"
#include "kv32/logic/forms/orders/active_row.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/prompts.h"
#include "kvcore/values/cdatetime.h"

namespace {

// Position i in this array is the index compared with SuspendDisplayIndex and passed to
// SuspendDisplayLetter, so the order must stay in step with both.
constexpr uint32_t kDisplayRadios[] = { IDC_SUSP_DEFAULT, IDC_SUSP_URGENT, IDC_SUSP_REGULAR, IDC_SUSP_NON_DISPLAY };

// The participants window and the supervisor operations window.
constexpr uint32_t kFirmsTable = 17;
constexpr uint32_t kEventsTable = 28;

// Security and issuer kinds are the only ones with a subject list to choose from.
bool IsSecurityKind(int kind)
{
    return kind == kSuspendSecurity || kind == kUnsuspendSecurity;
}

bool IsIssuerKind(int kind)
{
    return kind == kSuspendIssuer || kind == kUnsuspendIssuer;
}

} // namespace

CSuspendDlg::CSuspendDlg(QWidget* parent)
    : CKvDialog(Kv32SupervisionADialog(IDD_SUSPEND), parent)
{
    commands().onNotify(IDC_SUSP_SUBJECT, fw::Notify::SelChange, [this] { SubjectChanged(); });
    commands().onNotify(IDC_SUSP_REASON, fw::Notify::SelChange, [this] { ReasonChanged(); });
    commands().onNotify(IDC_SUSP_MESSAGE, fw::Notify::Change, [this] { UpdateOk(); });
    commands().onNotify(IDC_SUSP_NEW_STATE, fw::Notify::SelChange, [this] { UpdateOk(); });
    commands().onNotify(IDC_SUSP_AT_TIME, fw::Notify::Clicked, [this] { AtTimeClicked(); });
}

// OK starts disabled, and UpdateOk at the end decides its state. The time field starts at the
// current time of day on a fixed date. An event index out of range gives a null event, which shows
// an empty time and message.
bool CSuspendDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    const bool isNew = m_nMode == kSuspendModeNew;
    enableItem(fw::kIdOk, false);
    if (const std::string ok = SuspendOkText(m_nKind, m_nMode); !ok.empty())
        setItemText(fw::kIdOk, ok);
    if (const unsigned caption = SuspendCaptionId(m_nKind); caption != 0)
        setWindowTitle(fw::toQt(Kv32SupervisionAString(caption)));
    setItemText(IDC_SUSP_SUBJECT_LABEL, SuspendSubjectWord(m_nKind));

    const CDateTime now = CDateTime::GetTickCount();
    m_time.Logic().SetDateTime(now);
    m_time.AttachTimeCtrl(IDC_SUSP_TIME, *this);
    if (fw::DateTimeField* field = m_time.Field())
        field->setValue(QDateTime(QDate(2000, 1, 1), QTime(now.GetHour(), now.GetMinute(), now.GetSecond())));
    CTradeEventTable& events = KvTables().tradeEvents;
    const TradeEventRec* event
        = m_nEventIndex >= 0 && m_nEventIndex < events.GetCount() ? events.GetRec(m_nEventIndex) : nullptr;
    if (isNew) {
        showItem(IDC_SUSP_EVENT_TIME, false);
        enableItem(IDC_SUSP_TIME, isButtonChecked(IDC_SUSP_AT_TIME) != 0);
    } else {
        showItem(IDC_SUSP_TIME, false);
        showItem(IDC_SUSP_EVENT_TIME, true);
        enableItem(IDC_SUSP_AT_TIME, false);
        setItemText(IDC_SUSP_EVENT_TIME, event != nullptr ? event->time.FormatTime() : std::string());
    }
    // Text set by the code rather than typed is preceded by m_limit.Trust() throughout this file.
    m_limit.Attach(*this, IDC_SUSP_MESSAGE, kSuspendMessageWidth);
    const int display = SuspendDisplayIndex(KvDisplayType());
    for (size_t i = 0; i < std::size(kDisplayRadios); ++i)
        checkButton(kDisplayRadios[i], display == static_cast<int>(i) ? 1 : 0);

    // A shown event cannot be edited. Its message comes from the exchange message table by the
    // event's key, and the reason, message and display choice are all locked.
    if (!isNew) {
        enableItem(IDC_SUSP_REASON, false);
        m_limit.Trust();
        setItemText(IDC_SUSP_MESSAGE,
            ExchMessageTable().GetMessageText(event != nullptr ? event->szMessageKey : ""));
        if (auto* edit = item(IDC_SUSP_MESSAGE))
            edit->setProperty("readOnly", true);
        for (uint32_t id : kDisplayRadios)
            enableItem(id, false);
    }

    // Only kSuspendSecurity offers a new state. The combo stays disabled until FillNewStates finds
    // states in new mode.
    showItem(IDC_SUSP_NEW_STATE, m_nKind == kSuspendSecurity);
    showItem(IDC_SUSP_NEW_STATE_LABEL, m_nKind == kSuspendSecurity);
    enableItem(IDC_SUSP_NEW_STATE, false);
    if (IsSecurityKind(m_nKind) || IsIssuerKind(m_nKind)) {
        m_subjects = SuspendSubjects(m_nKind);
        for (size_t i = 0; i < m_subjects.size(); ++i) {
            addString(IDC_SUSP_SUBJECT, m_subjects[i].name);
            // The item data holds the index into m_subjects, and SubjectRow maps a selection back
            // through it rather than through the combo position.
            setItemData(IDC_SUSP_SUBJECT, static_cast<int>(i), static_cast<uint64_t>(i));
        }
        const std::string& preset = IsSecurityKind(m_nKind) ? m_sPresetSecurityName : m_sPresetIssuerName;
        // The preset is matched by exact name. An empty preset or no match leaves nothing chosen,
        // and then the reason combo is disabled.
        setCurSel(IDC_SUSP_SUBJECT, preset.empty() ? -1 : findStringExact(IDC_SUSP_SUBJECT, -1, preset));
        if (SubjectRow() < 0)
            enableItem(IDC_SUSP_REASON, false);
        else if (isNew)
            FillReasons();
        if (m_nKind == kSuspendSecurity)
            FillNewStates();
    } else {
        // Kinds without a subject list get a single fixed, disabled entry: the kind's word.
        addString(IDC_SUSP_SUBJECT, SuspendSubjectWord(m_nKind));
        setCurSel(IDC_SUSP_SUBJECT, 0);
        enableItem(IDC_SUSP_SUBJECT, false);
        if (isNew)
            FillReasons();
    }
    if (!isNew)
        enableItem(IDC_SUSP_SUBJECT, false);
    UpdateOk();
    gotoItem(isNew ? IDC_SUSP_MESSAGE : fw::kIdOk);
    return false;
}

// Returns -1 when nothing is chosen, when there is no subject list (the fixed kinds), or when the
// item data is out of range. When the preset security code's short name equals the chosen name,
// the code's row wins. Example: a short name on two boards maps to the board the dialog was opened
// for.
int CSuspendDlg::SubjectRow() const
{
    const int sel = curSel(IDC_SUSP_SUBJECT);
    if (sel < 0 || m_subjects.empty())
        return -1;
    const auto index = static_cast<size_t>(itemData(IDC_SUSP_SUBJECT, sel));
    if (index >= m_subjects.size())
        return -1;
    const int row = m_subjects[index].row;
    // The preset code names the security exactly where a short name is on several boards.
    if (IsSecurityKind(m_nKind) && !m_sPresetSecurityCode.empty()) {
        const int coded = SecurityTable().FindByCode(m_sPresetSecurityCode);
        if (coded >= 0 && m_subjects[index].name == SecurityTable().GetRec(coded)->szShortName)
            return coded;
    }
    return row;
}

std::string CSuspendDlg::SubjectName() const
{
    return curSel(IDC_SUSP_SUBJECT) < 0 ? std::string() : itemText(IDC_SUSP_SUBJECT);
}

// The reasons depend on the kind and the chosen subject, and none is selected. A non-empty preset
// message replaces the message text. An empty one leaves the text alone.
void CSuspendDlg::FillReasons()
{
    resetContent(IDC_SUSP_REASON);
    for (const std::string& reason : SuspendReasons(m_nKind, SubjectName()))
        addString(IDC_SUSP_REASON, reason);
    setCurSel(IDC_SUSP_REASON, -1);
    enableItem(IDC_SUSP_REASON, true);
    const std::string preset = SuspendPresetMessage(m_nKind, SubjectName());
    if (!preset.empty()) {
        m_limit.Trust();
        setItemText(IDC_SUSP_MESSAGE, preset);
    }
}

void CSuspendDlg::FillNewStates()
{
    resetContent(IDC_SUSP_NEW_STATE);
    // SubjectRow can be -1 here when no subject is chosen.
    m_states = SuspendNewStates(SubjectRow());
    for (const CSuspendState& state : m_states)
        addString(IDC_SUSP_NEW_STATE, state.name);
    const bool choosing = m_nMode == kSuspendModeNew;
    enableItem(IDC_SUSP_NEW_STATE, !m_states.empty() && choosing);
    // A shown event carries no state of its own: none is offered as if it did.
    setCurSel(IDC_SUSP_NEW_STATE, choosing ? SuspendPreferredState(m_states) : -1);
}

// The message is cleared because it may name the old subject. The preset code is dropped so
// SubjectRow stops preferring the row the dialog was opened with.
void CSuspendDlg::SubjectChanged()
{
    setItemText(IDC_SUSP_MESSAGE, std::string());
    if (IsSecurityKind(m_nKind)) {
        m_sPresetSecurityName = SubjectName();
        m_sPresetSecurityCode.clear();
    } else if (IsIssuerKind(m_nKind)) {
        m_sPresetIssuerName = SubjectName();
    }
    if (m_nMode == kSuspendModeNew)
        FillReasons();
    // Another security has another status, so other states to move to.
    if (m_nKind == kSuspendSecurity)
        FillNewStates();
    UpdateOk();
}

// Deselecting a reason leaves the message as it is.
void CSuspendDlg::ReasonChanged()
{
    const int sel = curSel(IDC_SUSP_REASON);
    if (sel < 0)
        return;
    setItemText(IDC_SUSP_MESSAGE, itemString(IDC_SUSP_REASON, sel));
    UpdateOk();
}

void CSuspendDlg::AtTimeClicked()
{
    // The time can be edited only for a new suspension with the at-time box checked.
    enableItem(IDC_SUSP_TIME, m_nMode == kSuspendModeNew && isButtonChecked(IDC_SUSP_AT_TIME) != 0);
}

void CSuspendDlg::UpdateOk()
{
    CSuspendScreen s;
    s.kind = m_nKind;
    s.mode = m_nMode;
    s.subjectFound = SubjectRow() >= 0;
    s.messageEmpty = itemText(IDC_SUSP_MESSAGE).empty();
    s.newStateEnabled = isItemEnabled(IDC_SUSP_NEW_STATE);
    s.stateChosen = curSel(IDC_SUSP_NEW_STATE) >= 0;
    // SuspendOkEnabled weighs all of these together, so every handler that changes one of them
    // calls UpdateOk.
    enableItem(fw::kIdOk, SuspendOkEnabled(s));
}

void CSuspendDlg::onOK()
{
    if (m_nMode == kSuspendModeView) {
        CKvDialog::onOK();
        return;
    }
    // The message goes out as the message and news dialogs send theirs: refused when
    // Windows-1250 cannot hold a character, its line breaks as CR LF within the field.
    std::string message;
    if (m_nMode == kSuspendModeNew && !SendableMessage(message))
        return;
    if (AreYouShure(0u) != fw::IDYES)
        return;
    if (m_nMode == kSuspendModeNew) {
        CSuspendRequest r;
        r.kind = m_nKind;
        r.subjectCode = SuspendSubjectCode(m_nKind, SubjectRow());
        // Without the at-time box, no time is set on the request.
        if (isButtonChecked(IDC_SUSP_AT_TIME) != 0)
            r.time = m_time.FormatTimeVORL();
        r.message = message;
        // If more than one radio is checked the last one wins. With none checked, r.display keeps
        // its default.
        for (size_t i = 0; i < std::size(kDisplayRadios); ++i)
            if (isButtonChecked(kDisplayRadios[i]) != 0)
                r.display = SuspendDisplayLetter(static_cast<int>(i));
        const int state = curSel(IDC_SUSP_NEW_STATE);
        // The state is taken only for kSuspendSecurity and only when the selection is inside
        // m_states.
        if (m_nKind == kSuspendSecurity && state >= 0 && state < static_cast<int>(m_states.size()))
            r.newState = m_states[static_cast<size_t>(state)].letter;
        std::string record = BuildSuspendRecord(KvRequestUser(), r);
        // An empty record means BuildSuspendRecord refused the request, so nothing is sent and the
        // dialog stays open.
        if (record.empty())
            return;
        m_sSent = record;
        // A refusal keeps the dialog open with what the user entered.
        if (VORLTransaction(kTrOperator, record.data(), static_cast<int>(record.size()), 1) == 0)
            return;
    }
    CKvDialog::onOK();
}

// The length is checked after the CR LF conversion, since each line break grows by one byte.
// Example: "a\nb" is 3 bytes typed and 4 bytes sent. The error text is cut to the 160-byte buffer.
bool CSuspendDlg::SendableMessage(std::string& message)
{
    std::string typed;
    if (!KvSendableText(*this, IDC_SUSP_MESSAGE, typed))
        return false;
    message = MsgTextCrLf(typed);
    if (message.size() > static_cast<std::size_t>(kSuspendMessageWidth)) {
        char text[160];
        std::snprintf(text, sizeof text, Kv32MessageDialogString(IDS_MSG_TOO_LONG).c_str(), kSuspendMessageWidth);
        KvMessageBox(text, fw::MB_ICONSTOP);
        gotoItem(IDC_SUSP_MESSAGE);
        return false;
    }
    return true;
}

// An invalid kind returns 0 without opening the dialog. The name and code are kept only for the
// kinds that have a subject list.
int KvRunSuspend(int kind, const std::string& name, const std::string& code, QWidget* parent)
{
    if (!SuspendKindValid(kind))
        return 0;
    CSuspendDlg dlg(parent);
    dlg.m_nKind = kind;
    if (IsSecurityKind(kind)) {
        dlg.m_sPresetSecurityName = name;
        dlg.m_sPresetSecurityCode = code;
    } else if (IsIssuerKind(kind)) {
        dlg.m_sPresetIssuerName = name;
    }
    return dlg.doModal();
}

// Returns 0 for a row outside the event table or an event type with no suspension kind. For a
// security, the event's object code is matched against the subject names. For an issuer, the
// event's object name is matched.
int KvRunSuspendEvent(int eventRow, int mode, QWidget* parent)
{
    CTradeEventTable& events = KvTables().tradeEvents;
    if (eventRow < 0 || eventRow >= events.GetCount())
        return 0;
    const TradeEventRec& event = *events.GetRec(eventRow);
    const int kind = SuspendKindOfEvent(event.cEventType);
    if (kind == 0)
        return 0;
    CSuspendDlg dlg(parent);
    dlg.m_nKind = kind;
    dlg.m_nMode = mode;
    dlg.m_nEventIndex = eventRow;
    if (IsSecurityKind(kind))
        dlg.m_sPresetSecurityName = event.szObjectCode;
    else if (IsIssuerKind(kind))
        dlg.m_sPresetIssuerName = event.szObjectName;
    return dlg.doModal();
}

// The active window decides the subject. The securities window gives a short name and code, the
// firms window gives an issuer name with no code, and the events window always opens the event in
// view mode whatever the kind. A kind that does not match the window, a row outside the table, or
// any other window returns 0.
int KvRunSuspendForActiveRow(int kind, QWidget* parent)
{
    const KvActiveRow* active = KvActiveListRow();
    if (active == nullptr || active->RecordIndex() < 0)
        return 0;
    const int row = active->RecordIndex();
    switch (active->TableId()) {
    case kListSecurities:
        if (!IsSecurityKind(kind) || row >= SecurityTable().GetCount())
            return 0;
        return KvRunSuspend(kind, SecurityTable().GetRec(row)->szShortName, SecurityTable().GetRec(row)->szCode, parent);
    case kFirmsTable:
        if (!IsIssuerKind(kind) || row >= ParticipantTable().GetCount())
            return 0;
        return KvRunSuspend(kind, ParticipantTable().GetRec(row)->szName, std::string(), parent);
    case kEventsTable:
        return KvRunSuspendEvent(row, kSuspendModeView, parent);
    default:
        return 0;
    }
}
