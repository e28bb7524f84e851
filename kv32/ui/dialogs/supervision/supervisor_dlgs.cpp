/*
 * Implements six supervisor dialogs. Each one turns its entries into operator request text built
 * by the supervisor_requests helpers and passes it to SendOperatorRequest. The access and default
 * role dialogs close only when that send succeeds. The password dialog closes after its send
 * whatever the result, and the logon verification dialog never closes itself. The market replay
 * and network address dialogs are also CVorlTarget objects: they query the host with VORLInfoReq
 * and read each reply in StoreDataItem from its raw text, leaving Decode unused. FillUserCombo
 * returns a code vector kept in combo order, so a combo index maps straight back to a user code.
 */
#include "kv32/ui/dialogs/supervision/supervisor_dlgs.h"

#include <cstring>
#include <utility>

#include "fw/core/msgbox.h"
#include "fw/ui/datetimefield.h"
#include "kv32/logic/forms/supervision/supervisor_requests.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/password_change.h"
#include "kvcore/app/prompts.h"
#include "kvcore/router/cvorl.h"
#include "kvcore/ui/date_picker_widget.h"
#include "kvcore/values/field_writer.h"

namespace {

// Copies exactly nLength bytes of the payload, so embedded zero bytes are kept and no terminator
// is needed. A null message, a null text pointer or a length of zero or less gives an empty
// string.
std::string MessageText(const tagTMSG* m)
{
    if (m == nullptr || m->pText == nullptr || m->nLength <= 0)
        return {};
    return std::string(reinterpret_cast<const char*>(m->pText), static_cast<size_t>(m->nLength));
}

// Linear search for the first equal entry. When the code is absent, or the preselection is empty
// and no code is empty, it returns -1.
int IndexOf(const std::vector<std::string>& codes, const std::string& code)
{
    for (size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code)
            return static_cast<int>(i);
    return -1;
}

} // namespace

// The combo shows each trader's name, or its code when the name is blank, while the returned
// vector holds only codes in the same order. Example: a trader with an empty name and code T01
// shows as T01, and that combo index gives codes[i] == "T01".
std::vector<std::string> FillUserCombo(fw::Dialog& dialog, uint32_t comboId, const std::string& selected)
{
    std::vector<std::string> codes;
    // Clearing first means a repeated call replaces the entries instead of appending duplicates.
    dialog.resetContent(comboId);
    CTraderTable& traders = TraderTable();
    for (int i = 0; i < traders.GetCount(); ++i) {
        const TraderRec& rec = *traders.GetRec(i);
        dialog.addString(comboId, rec.szName[0] != '\0' ? rec.szName : rec.szCode);
        codes.emplace_back(rec.szCode);
    }
    dialog.setCurSel(comboId, IndexOf(codes, selected));
    return codes;
}

// ---- Access ----

CAccessDlg::CAccessDlg(QWidget* parent, std::string role)
    : CKvDialog(Kv32ShellDialog(IDD_ACCESS), parent)
    , m_sRole(std::move(role))
{
}

// The level combo is filled from the consecutive string ids IDS_ACCESS_NONE through
// IDS_ACCESS_FULL. A combo index is therefore the offset from IDS_ACCESS_NONE, and onOK sends that
// index as the level.
bool CAccessDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    setItemText(IDC_ROLE, m_sRole);
    for (unsigned id = IDS_ACCESS_NONE; id <= IDS_ACCESS_FULL; ++id)
        addString(IDC_ACCESS_LEVEL, Kv32ShellDialogString(id));
    return true;
}

void CAccessDlg::onOK()
{
    // The level goes out as the raw combo index, which is -1 when nothing is chosen.
    const std::string text = BuildAccessRequest(
        KvRequestUser(), itemText(IDC_GROUP), itemText(IDC_ROLE), curSel(IDC_ACCESS_LEVEL));
    if (text.empty()) {
        // No level chosen (or a field too long): nothing goes to the host.
        gotoItem(curSel(IDC_ACCESS_LEVEL) < 0 ? IDC_ACCESS_LEVEL : IDC_GROUP);
        return;
    }
    // A failed send leaves the dialog open with its entries, so the user can try again.
    if (SendOperatorRequest(text))
        endDialog(fw::IDOK);
}

// ---- Default Role ----

CDefaultRoleDlg::CDefaultRoleDlg(std::string targetUser, std::string role, QWidget* parent)
    : CKvDialog(Kv32ShellDialog(IDD_DEFAULT_ROLE), parent)
    , m_sTarget(std::move(targetUser))
    , m_sRole(std::move(role))
{
}

bool CDefaultRoleDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    setItemText(IDC_TARGET_USER, m_sTarget);
    setItemText(IDC_ROLE, m_sRole);
    return true;
}

// A request is built and sent only when the role differs from the one shown at opening and a
// target user is known, because the && stops early. An unchanged role, an empty target or a failed
// send all keep the dialog open with focus on the role edit.
void CDefaultRoleDlg::onOK()
{
    const std::string role = itemText(IDC_ROLE);
    if (role != m_sRole && !m_sTarget.empty()
        && SendOperatorRequest(BuildDefaultRoleRequest(KvRequestUser(), m_sTarget, role))) {
        endDialog(fw::IDOK);
        return;
    }
    gotoItem(IDC_ROLE);
}

// ---- Logon Verify ----

CLogonVerDlg::CLogonVerDlg(unsigned activeTableId, std::string selectedCode, QWidget* parent)
    : CKvDialog(Kv32ShellDialog(IDD_LOGON_VERIFY), parent)
    , m_nTableId(activeTableId)
    , m_sSelected(std::move(selectedCode))
{
    // Choosing another entry re-reads that entry's flag, so the radio pair always describes the
    // entry shown.
    commands().onNotify(IDC_USER_COMBO, fw::Notify::SelChange, [this] { ShowFlag(); });
}

// The table id picks the list: firm codes from the participant table, or user codes from the
// trader table. The combo shows the codes themselves, in m_codes order. When no code equals the
// preselected one, nothing is chosen and ShowFlag checks the Off radio.
bool CLogonVerDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    m_codes.clear();
    if (OverFirms()) {
        setItemText(IDC_ENTRY_LABEL, Kv32ShellDialogString(IDS_FIRM) + ":");
        CParticipantTable& firms = ParticipantTable();
        for (int i = 0; i < firms.GetCount(); ++i)
            m_codes.emplace_back(firms.GetRec(i)->szCode);
    } else {
        setItemText(IDC_ENTRY_LABEL, Kv32ShellDialogString(IDS_USER) + ":");
        CTraderTable& traders = TraderTable();
        for (int i = 0; i < traders.GetCount(); ++i)
            m_codes.emplace_back(traders.GetRec(i)->szCode);
    }
    for (size_t i = 0; i < m_codes.size(); ++i) {
        addString(IDC_USER_COMBO, m_codes[i]);
        if (m_codes[i] == m_sSelected)
            setCurSel(IDC_USER_COMBO, static_cast<int>(i));
    }
    ShowFlag();
    return true;
}

bool CLogonVerDlg::VerifiesNow(const std::string& code) const
{
    // The table as it stands: the host's acceptance of a switch made here, or of another
    // supervisor's, changes the entry while the dialog is open.
    if (OverFirms()) {
        CParticipantTable& firms = ParticipantTable();
        const int row = firms.FindByCode(code.c_str());
        return row >= 0 && firms.GetRec(row)->nYFlag != 0;
    }
    CTraderTable& traders = TraderTable();
    const int row = traders.FindByCode(code.c_str());
    return row >= 0 && traders.GetRec(row)->nYFlag != 0;
}

// Both radios are set explicitly, so exactly one is checked. With no valid selection the Off radio
// is checked.
void CLogonVerDlg::ShowFlag()
{
    const int sel = curSel(IDC_USER_COMBO);
    const bool on = sel >= 0 && sel < static_cast<int>(m_codes.size())
        && VerifiesNow(m_codes[static_cast<size_t>(sel)]);
    checkButton(IDC_SECURITY_ON, on ? 1 : 0);
    checkButton(IDC_SECURITY_OFF, on ? 0 : 1);
}

void CLogonVerDlg::onOK()
{
    const int sel = curSel(IDC_USER_COMBO);
    if (sel < 0 || sel >= static_cast<int>(m_codes.size()))
        return;
    if (AreYouShure(0u) != fw::IDYES)
        return;
    // The request sends the radio the user checked, not the flag the table holds.
    const bool on = isButtonChecked(IDC_SECURITY_ON) != 0;
    const std::string text
        = BuildLogonVerifyRequest(KvRequestUser(), on, OverFirms(), m_codes[static_cast<size_t>(sel)]);
    // The dialog stays open either way, so that further entries can be switched.
    if (!SendOperatorRequest(text))
        ShowFlag();
}

// ---- Market Replay ----

CMarketReplayDlg::CMarketReplayDlg(QWidget* parent)
    : CKvDialog(Kv32ShellDialog(IDD_MARKET_REPLAY), parent)
{
    // The mode radios map to 0 (count), 1 (interval) and 2 (stop at). Execute finds the mode
    // through m_nMode.
    commands().onNotify(IDC_MODE_COUNT, fw::Notify::Clicked, [this] { ModeClicked(0); });
    commands().onNotify(IDC_MODE_INTERVAL, fw::Notify::Clicked, [this] { ModeClicked(1); });
    commands().onNotify(IDC_MODE_STOP_AT, fw::Notify::Clicked, [this] { ModeClicked(2); });
    commands().onNotify(IDC_REPLAY_COUNT, fw::Notify::Change,
        [this] { enableItem(IDC_EXECUTE, !itemText(IDC_REPLAY_COUNT).empty()); });
    commands().onNotify(IDC_EXECUTE, fw::Notify::Clicked, [this] { Execute(); });
}

CMarketReplayDlg::~CMarketReplayDlg() = default;

// The interval field starts at 00:00:00 on a fixed date. All three inputs and Execute stay
// disabled until a mode radio is clicked, and m_nMode stays -1 until then. The statistics request
// goes out at once, and the counters fill when StoreDataItem gets the reply.
bool CMarketReplayDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    setItemText(IDC_REPLAY_COUNT, std::string());
    m_interval = std::make_unique<KvDateTimePicker>();
    m_stopAt = std::make_unique<KvDateTimePicker>();
    m_interval->AttachTimeCtrl(IDC_REPLAY_INTERVAL, *this);
    m_stopAt->AttachTimeCtrl(IDC_REPLAY_STOP_AT, *this);
    if (auto* field = itemAs<fw::DateTimeField>(IDC_REPLAY_INTERVAL))
        field->setValue(QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)));
    enableItem(IDC_REPLAY_INTERVAL, false);
    enableItem(IDC_REPLAY_STOP_AT, false);
    enableItem(IDC_EXECUTE, false);
    RequestStatistics();
    return true;
}

int CMarketReplayDlg::RequestStatistics()
{
    KvFieldWriter w;
    // The key is the logged-on user's name cut to 12 characters. It is empty when there is no
    // router object.
    w.TextCut(pvorl == nullptr ? std::string() : pvorl->User(), 12);
    const std::string key = w.Str();
    return VORLInfoReq(kReplayStatisticsRequest, key.c_str(), static_cast<int>(key.size()), this);
}

// The method returns 1 whether or not the reply decodes. A reply that fails to decode and is not
// empty is traced, and the five counters keep their previous text.
int CMarketReplayDlg::StoreDataItem(tagTMSG* message)
{
    KvReplayStatistics stats;
    if (!DecodeReplayStatistics(MessageText(message), stats)) {
        if (message != nullptr && message->nLength > 0)
            TraceShortRecord(*message);
        return 1;
    }
    setItemText(IDC_STAT_ORDERS, stats.orders);
    setItemText(IDC_STAT_TRADES, stats.trades);
    setItemText(IDC_STAT_TRANSACTIONS, stats.transactions);
    setItemText(IDC_STAT_REJECTED, stats.rejected);
    setItemText(IDC_STAT_LAST_TIME, stats.lastTime);
    return 1;
}

int CMarketReplayDlg::Decode(CRecordReader& /*reader*/)
{
    return 0; // StoreDataItem reads the reply's fixed offsets itself
}

// Changing mode clears the count edit, while clicking the same mode again keeps it. Only the
// chosen mode's input is enabled. Example: clicking Interval after Count clears the count, enables
// the interval field and Execute, and moves focus there.
void CMarketReplayDlg::ModeClicked(int mode)
{
    if (mode != m_nMode)
        setItemText(IDC_REPLAY_COUNT, std::string());
    m_nMode = mode;
    enableItem(IDC_REPLAY_COUNT, mode == 0);
    enableItem(IDC_REPLAY_INTERVAL, mode == 1);
    enableItem(IDC_REPLAY_STOP_AT, mode == 2);
    // The time modes always hold a value, so Execute is enabled at once. Count mode waits for the
    // count edit's change notification.
    enableItem(IDC_EXECUTE, mode != 0);
    gotoItem(mode == 0 ? IDC_REPLAY_COUNT : mode == 1 ? IDC_REPLAY_INTERVAL : IDC_REPLAY_STOP_AT);
}

void CMarketReplayDlg::Execute()
{
    std::string text;
    switch (m_nMode) {
    case 0:
        text = BuildReplayRequest(KvRequestUser(), KvReplayMode::Count, itemText(IDC_REPLAY_COUNT));
        break;
    case 1:
        text = BuildReplayRequest(KvRequestUser(), KvReplayMode::Interval, m_interval->FormatTimeVORL());
        break;
    case 2:
        text = BuildReplayRequest(KvRequestUser(), KvReplayMode::StopAt, m_stopAt->FormatTimeVORL());
        break;
    default:
        // This is reached when m_nMode is still -1 because no mode was clicked. Nothing is sent.
        return;
    }
    if (SendOperatorRequest(text))
        RequestStatistics();
}

// ---- Network Address ----

CNetAddressDlg::CNetAddressDlg(std::string selectedUser, QWidget* parent)
    : CKvDialog(Kv32ShellDialog(IDD_NET_ADDRESS), parent)
    , m_sSelected(std::move(selectedUser))
{
    commands().onNotify(IDC_USER_COMBO, fw::Notify::SelChange, [this] { RequestList(); });
    commands().onNotify(IDC_ADDRESS_LIST, fw::Notify::SelChange, [this] { ListSelected(); });
    commands().onNotify(IDC_ADDRESS_FROM, fw::Notify::Change, [this] { Edited(); });
    commands().onNotify(IDC_ADDRESS_TO, fw::Notify::Change, [this] { Edited(); });
    // The letters 'A', 'M' and 'D' are the action codes that Send passes to
    // BuildNetAddressRequest.
    commands().onNotify(IDC_ADDRESS_ADD, fw::Notify::Clicked, [this] { Send('A'); });
    commands().onNotify(IDC_ADDRESS_MODIFY, fw::Notify::Clicked, [this] { Send('M'); });
    commands().onNotify(IDC_ADDRESS_DELETE, fw::Notify::Clicked, [this] { Send('D'); });
}

bool CNetAddressDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    // m_codes must be filled before RequestList, which uses the combo index to pick the user code.
    m_codes = FillUserCombo(*this, IDC_USER_COMBO, m_sSelected);
    RequestList();
    return true;
}

void CNetAddressDlg::RequestList()
{
    // If clearing the edits raises their change notification, Edited would enable Add. The
    // enableItem call after these lines disables it again.
    setItemText(IDC_ADDRESS_FROM, std::string());
    setItemText(IDC_ADDRESS_TO, std::string());
    resetContent(IDC_ADDRESS_LIST);
    enableItem(IDC_ADDRESS_ADD, false);
    // The list is now empty, so this disables Modify and Delete and clears the remembered old
    // pair.
    ListSelected();
    const int sel = curSel(IDC_USER_COMBO);
    if (sel < 0 || sel >= static_cast<int>(m_codes.size()))
        return;
    const std::string key = NetAddressListKey(KvRequestUser(), m_codes[static_cast<size_t>(sel)]);
    // Replies arrive later, one record per StoreDataItem call. An empty key asks for nothing.
    if (!key.empty())
        VORLInfoReq(kNetAddressListRequest, key.c_str(), static_cast<int>(key.size()), this);
}

// Each valid record becomes one list line. ListSelected later splits that line at its first tab
// into the from and to addresses.
int CNetAddressDlg::StoreDataItem(tagTMSG* message)
{
    const std::string line = NetAddressLine(MessageText(message));
    if (!line.empty())
        addString(IDC_ADDRESS_LIST, line);
    else if (message != nullptr && message->nLength > 0)
        TraceShortRecord(*message);
    return 1;
}

int CNetAddressDlg::Decode(CRecordReader& /*reader*/)
{
    return 0; // StoreDataItem reads the record's fixed offsets itself
}

void CNetAddressDlg::ListSelected()
{
    const int sel = curSel(IDC_ADDRESS_LIST);
    if (sel < 0) {
        enableItem(IDC_ADDRESS_MODIFY, false);
        enableItem(IDC_ADDRESS_DELETE, false);
        m_sOldFrom.clear();
        m_sOldTo.clear();
        return;
    }
    const std::string line = itemString(IDC_ADDRESS_LIST, sel);
    const size_t tab = line.find('\t');
    m_sOldFrom = line.substr(0, tab);
    m_sOldTo = tab == std::string::npos ? std::string() : line.substr(tab + 1);
    setItemText(IDC_ADDRESS_FROM, m_sOldFrom);
    setItemText(IDC_ADDRESS_TO, m_sOldTo);
    enableItem(IDC_ADDRESS_ADD, false);
    enableItem(IDC_ADDRESS_MODIFY, false);
    enableItem(IDC_ADDRESS_DELETE, true);
}

void CNetAddressDlg::Edited()
{
    // Filling the edits from a chosen line is not an edit by the user.
    if (curSel(IDC_ADDRESS_LIST) >= 0 && itemText(IDC_ADDRESS_FROM) == m_sOldFrom
        && itemText(IDC_ADDRESS_TO) == m_sOldTo)
        return;
    // After a real edit Add is always allowed. With a line chosen, Modify replaces it and Delete
    // is turned off, because the edits no longer show the chosen pair.
    enableItem(IDC_ADDRESS_ADD, true);
    if (curSel(IDC_ADDRESS_LIST) >= 0) {
        enableItem(IDC_ADDRESS_MODIFY, true);
        enableItem(IDC_ADDRESS_DELETE, false);
    }
}

void CNetAddressDlg::Send(char action)
{
    // Add, Modify and Delete send the typed addresses, as OK does.
    if (!SendableFields())
        return;
    const int sel = curSel(IDC_USER_COMBO);
    if (sel < 0 || sel >= static_cast<int>(m_codes.size()))
        return;
    // Modify and Delete act on a chosen line's old pair, so they need a list selection. Add does
    // not.
    if (action != 'A' && curSel(IDC_ADDRESS_LIST) < 0)
        return;
    const std::string from = itemText(IDC_ADDRESS_FROM), to = itemText(IDC_ADDRESS_TO);
    std::string text;
    const std::string& target = m_codes[static_cast<size_t>(sel)];
    switch (action) {
    case 'A':
        text = BuildNetAddressRequest(KvRequestUser(), target, 'A', from, to, "", "");
        break;
    case 'M':
        text = BuildNetAddressRequest(KvRequestUser(), target, 'M', from, to, m_sOldFrom, m_sOldTo);
        break;
    default:
        // Delete sends only the old pair. Modify sends the new pair and the old one, and Add sends
        // only the new pair.
        text = BuildNetAddressRequest(KvRequestUser(), target, 'D', "", "", m_sOldFrom, m_sOldTo);
        break;
    }
    // "No" leaves the buttons as they were, so the user can still send what was typed.
    if (AreYouShure(0u) != fw::IDYES)
        return;
    // The buttons for the action are disabled before sending, so the same request cannot be sent
    // twice by a second click.
    if (action == 'D') {
        enableItem(IDC_ADDRESS_DELETE, false);
    } else {
        enableItem(IDC_ADDRESS_ADD, false);
        enableItem(IDC_ADDRESS_MODIFY, false);
    }
    SendOperatorRequest(text);
    // The list is reloaded whatever the send returned, so it always reflects the host.
    RequestList();
}

// ---- Password ----

CUserPassDlg::CUserPassDlg(std::string selectedUser, QWidget* parent)
    : CKvDialog(Kv32ShellDialog(IDD_USER_PASSWORD), parent)
    , m_sSelected(std::move(selectedUser))
{
}

bool CUserPassDlg::onInitDialog()
{
    CKvDialog::onInitDialog();
    m_codes = FillUserCombo(*this, IDC_USER_COMBO, m_sSelected);
    return true;
}

// A user must be chosen and confirmed. CheckAndCrypt checks the typed password against the target
// user; on failure the edit is cleared for another entry. On success, what CheckAndCrypt left in
// m_strPassword is sent, and the dialog closes whatever the send returned.
void CUserPassDlg::onOK()
{
    const int sel = curSel(IDC_USER_COMBO);
    if (sel < 0 || sel >= static_cast<int>(m_codes.size())) {
        gotoItem(IDC_USER_COMBO);
        return;
    }
    if (AreYouShure(0u) != fw::IDYES)
        return;
    const std::string& target = m_codes[static_cast<size_t>(sel)];
    CPasswordChange check(0);
    check.m_strPassword = itemText(IDC_NEW_PASSWORD);
    if (!check.CheckAndCrypt(true, true, target.c_str())) {
        setItemText(IDC_NEW_PASSWORD, std::string());
        gotoItem(IDC_NEW_PASSWORD);
        return;
    }
    SendOperatorRequest(BuildUserPasswordRequest(KvRequestUser(), target, check.m_strPassword));
    endDialog(fw::IDOK);
}
