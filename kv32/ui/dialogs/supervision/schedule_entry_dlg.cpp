/*
 * Builds a trading event from a time of day, a priority, a transition and an optional board,
 * instrument and security, and sends it as an operator transaction. On init the dialog asks the
 * host for the transition names. The reply arrives in StoreDataItem, which fills the transition
 * list so that UpdateOk can turn OK on. A board change refills the securities and keeps the chosen
 * name when the new board has it. The modify variant shows a schedule row with every field locked
 * and OK hidden, and its OK only closes.
 */
#include "kv32/ui/dialogs/supervision/schedule_entry_dlg.h"

#include <QDateTime>

#include "fw/core/msgbox.h"
#include "fw/ui/datetimefield.h"
#include "fw/ui/text.h"
#include "kv32/logic/forms/orders/active_row.h"
#include "kv32/logic/forms/supervision/supervisor_requests.h"
#include "kv32/logic/res/supervision_a_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/prompts.h"
#include "kvcore/router/vorl_target.h"
#include "kvcore/values/cdatetime.h"

namespace {

// The trading events window.
constexpr uint32_t kScheduleTable = 20;

void SetTimeOfDay(KvDateTimePicker& picker, int hour, int minute, int second)
{
    // Only the time of day is used; the fixed date just completes the QDateTime. A picker without
    // a field is left alone.
    if (fw::DateTimeField* field = picker.Field())
        field->setValue(QDateTime(QDate(2000, 1, 1), QTime(hour, minute, second)));
}

} // namespace

CScheduleEntryDlg::CScheduleEntryDlg(QWidget* parent)
    : CTDialogVorl(Kv32SupervisionADialog(IDD_SCHEDULE_ENTRY), parent)
{
    commands().onNotify(IDC_SUP_BOARD, fw::Notify::SelChange, [this] { BoardChanged(); });
    // Choosing an instrument clears the security, and choosing a security clears the instrument.
    commands().onNotify(
        IDC_SE_INSTRUMENT, fw::Notify::SelChange, [this] { setCurSel(IDC_SUP_SECURITY, -1); });
    commands().onNotify(
        IDC_SUP_SECURITY, fw::Notify::SelChange, [this] { setCurSel(IDC_SE_INSTRUMENT, -1); });
    commands().onNotify(IDC_SE_TRANSITION, fw::Notify::SelChange, [this] { UpdateOk(); });
}

CScheduleEntryDlg::~CScheduleEntryDlg() = default;

bool CScheduleEntryDlg::onInitDialog()
{
    CTDialogVorl::onInitDialog();
    const bool edit = m_nScheduleRow >= 0;
    setWindowTitle(fw::toQt(Kv32SupervisionAString(edit ? IDS_SE_CAPTION_MODIFY : IDS_SE_CAPTION_ADD)));
    const CDateTime now = CDateTime::GetTickCount();
    // The picker starts at the current time, both in its logic and in the attached field.
    m_time.Logic().SetDateTime(now);
    m_time.AttachTimeCtrl(IDC_SE_TIME, *this);
    SetTimeOfDay(m_time, now.GetHour(), now.GetMinute(), now.GetSecond());
    enableItem(fw::kIdOk, false);
    const std::string key = TransitionRequestKey(KvRequestUser());
    // The transition names come through StoreDataItem. Until then the list is empty and UpdateOk
    // keeps OK off.
    VORLInfoReq(kTransitionRequest, key.c_str(), static_cast<int>(key.size()), this);
    for (const std::string& name : BoardTable().FillList())
        addString(IDC_SUP_BOARD, name);
    setCurSel(IDC_SUP_BOARD, -1);
    for (const std::string& name : InstrumentTable().FillList())
        addString(IDC_SE_INSTRUMENT, name);
    setCurSel(IDC_SE_INSTRUMENT, -1);
    if (edit) {
        CFlagTable2& schedule = KvTables().schedule;
        // A row past the schedule's end shows nothing but still locks the fields.
        if (m_nScheduleRow < schedule.GetCount())
            ShowEvent(*schedule.GetRec(m_nScheduleRow));
        // No contract exists for changing an event: the variant only shows it.
        for (uint32_t id : { IDC_SE_TIME, IDC_SE_PRIORITY, IDC_SE_TRANSITION, IDC_SUP_BOARD,
                 IDC_SE_INSTRUMENT, IDC_SUP_SECURITY })
            enableItem(id, false);
        showItem(fw::kIdOk, false);
    }
    UpdateOk();
    return true;
}

void CScheduleEntryDlg::ShowEvent(const ScheduleRec& rec)
{
    if (rec.time.IsValid())
        SetTimeOfDay(m_time, rec.time.GetHour(), rec.time.GetMinute(), rec.time.GetSecond());
    setItemText(IDC_SE_PRIORITY, std::to_string(rec.nPriority));
    setCurSel(IDC_SUP_BOARD, BoardTable().FindByCode(rec.szBoard));
    // Refills the securities for the event's board before the security is looked up among them.
    BoardChanged();
    setCurSel(IDC_SE_INSTRUMENT, InstrumentTable().FindByCode(rec.szInstrument));
    for (size_t i = 0; i < m_securities.size(); ++i)
        if (std::string_view(SecurityTable().GetRec(m_securities[i].row)->szCode).substr(5) == rec.szSecurity
            && rec.szSecurity[0] != '\0')
            setCurSel(IDC_SUP_SECURITY, static_cast<int>(i));
    if (rec.szTransition[0] != '\0')
        setCurSel(IDC_SE_TRANSITION, findStringExact(IDC_SE_TRANSITION, -1, rec.szTransition));
}

int CScheduleEntryDlg::StoreDataItem(tagTMSG* message)
{
    // Other replies and messages without text are ignored; the return is 1 in every case.
    if (message == nullptr || message->pText == nullptr || message->nType != kTransitionRequest)
        return 1;
    // A negative length is read as zero.
    const size_t length = message->nLength < 0 ? 0 : static_cast<size_t>(message->nLength);
    const std::string_view text(reinterpret_cast<const char*>(message->pText), length);
    for (const std::string& name : DecodeTransitions(text))
        addString(IDC_SE_TRANSITION, name);
    // The first name is chosen only when nothing is chosen yet, so a transition already set stays.
    if (itemCount(IDC_SE_TRANSITION) > 0 && curSel(IDC_SE_TRANSITION) < 0)
        setCurSel(IDC_SE_TRANSITION, 0);
    UpdateOk();
    return 1;
}

int CScheduleEntryDlg::Decode(CRecordReader& /*reader*/)
{
    return 0; // StoreDataItem reads the reply itself
}

void CScheduleEntryDlg::BoardChanged()
{
    // The chosen security name is kept, so it can be chosen again if the new board lists it.
    const std::string previous = curSel(IDC_SUP_SECURITY) < 0 ? std::string() : itemText(IDC_SUP_SECURITY);
    m_securities = BoardSecurities(curSel(IDC_SUP_BOARD));
    resetContent(IDC_SUP_SECURITY);
    for (const CBoardSecurity& s : m_securities)
        addString(IDC_SUP_SECURITY, s.name);
    setCurSel(IDC_SUP_SECURITY, previous.empty() ? -1 : findStringExact(IDC_SUP_SECURITY, -1, previous));
}

void CScheduleEntryDlg::UpdateOk()
{
    // OK is on only in the add variant, and only with a transition chosen.
    enableItem(fw::kIdOk, m_nScheduleRow < 0 && curSel(IDC_SE_TRANSITION) >= 0);
}

void CScheduleEntryDlg::onOK()
{
    // The modify variant sends nothing and just closes.
    if (m_nScheduleRow >= 0) {
        CTDialogVorl::onOK();
        return;
    }
    if (curSel(IDC_SE_TRANSITION) < 0)
        return;
    if (AreYouShure(0u) != fw::IDYES)
        return;
    CScheduleEntry e;
    e.time = m_time.FormatTimeVORL();
    const std::string priority = itemText(IDC_SE_PRIORITY);
    // An empty priority is sent as 0.
    e.priority = priority.empty() ? 0 : std::stoi(priority);
    e.transition = itemText(IDC_SE_TRANSITION);
    // Board, instrument and security are each optional and stay empty when nothing valid is
    // chosen.
    if (const int board = curSel(IDC_SUP_BOARD); board >= 0 && board < BoardTable().GetCount())
        e.board = BoardTable().GetRec(board)->szCode;
    if (const int instrument = curSel(IDC_SE_INSTRUMENT);
        instrument >= 0 && instrument < InstrumentTable().GetCount())
        e.instrument = InstrumentTable().GetRec(instrument)->szCode;
    if (const int security = curSel(IDC_SUP_SECURITY);
        security >= 0 && security < static_cast<int>(m_securities.size()))
        e.security = SecurityTable().GetRec(m_securities[static_cast<size_t>(security)].row)->szCode;
    // When ScheduleTimeNeedsQuestion holds for the entered time against the current one, the user
    // must confirm; No is the default button.
    if (ScheduleTimeNeedsQuestion(e.time, CDateTime::GetTickCount().FormatTimeVORL())
        && KvMessageBox(Kv32SupervisionAString(IDS_SE_EARLIER_TIME),
               fw::MB_YESNO | fw::MB_ICONQUESTION | fw::MB_DEFBUTTON2)
            != fw::IDYES)
        return;
    std::string record = BuildScheduleRecord(KvRequestUser(), e);
    // An empty record sends nothing and keeps the dialog open.
    if (record.empty())
        return;
    // Kept as SentRecord even when the host refuses it.
    m_sSent = record;
    // A refusal keeps the dialog open with what the user entered.
    if (VORLTransaction(kTrOperator, record.data(), static_cast<int>(record.size()), 1) == 0)
        return;
    CTDialogVorl::onOK();
}

CScheduleEntryEditDlg::CScheduleEntryEditDlg(int scheduleRow, QWidget* parent)
    : CScheduleEntryDlg(parent)
{
    m_nScheduleRow = scheduleRow;
}

int KvRunScheduleEntry(QWidget* parent)
{
    CScheduleEntryDlg dlg(parent);
    return dlg.doModal();
}

int KvRunScheduleEntryEdit(int scheduleRow, QWidget* parent)
{
    // A row outside the schedule opens nothing and returns 0.
    if (scheduleRow < 0 || scheduleRow >= KvTables().schedule.GetCount())
        return 0;
    CScheduleEntryEditDlg dlg(scheduleRow, parent);
    return dlg.doModal();
}

int KvRunScheduleEntryEditForActiveRow(QWidget* parent)
{
    const KvActiveRow* active = KvActiveListRow();
    // Only a row of the trading events window is taken; any other active window returns 0.
    if (active == nullptr || active->TableId() != kScheduleTable)
        return 0;
    return KvRunScheduleEntryEdit(active->RecordIndex(), parent);
}
