/*
 * Holds the message send window's state without the window: firm and user lists, drafts, display
 * mode and send time, and turns that state into a send. Open fills the lists and, for a waiting
 * message being changed, loads its text, receivers, time, display mode and key. SelectFirm
 * rebuilds the user list whenever the firm changes, so it must run before a user is chosen.
 * Resolve converts the text to CR LF and maps the chosen names to codes, and Send shows any
 * refusal or passes the result on as a new message or a change.
 */
#include "kv32/logic/forms/messages/message_send_form.h"

#include <cstdio>
#include <strings.h>

#include "fw/core/msgbox.h"
#include "kv32/logic/res/message_dialogs_ids.h"
#include "kv32/logic/forms/messages/message_send.h"
#include "kv32/logic/tables/all_tables.h"
#include "kvcore/app/message_box.h"
#include "kvcore/app/session_core.h"

namespace {

// Indexed by the display mode when sending.
constexpr char kDisplayLetters[] = { 'P', 'S', 'N' };

bool SameText(const char* a, const char* b)
{
    // Case-insensitive, so a trader's firm "abcd" matches a participant coded "ABCD".
    return strcasecmp(a, b) == 0;
}

// The "BROK" or "EXCH" participant of this name; -1 when there is none.
int MemberFirmRow(const std::string& name)
{
    return ParticipantTable().FindByName(name.c_str(), "BROK", "EXCH");
}

// The participant of this code, compared without regard to case; -1 when none.
int FirmRowOfCode(const char* code)
{
    // A linear scan, so each call costs one pass over the participants.
    CParticipantTable& firms = ParticipantTable();
    for (int i = 0; i < firms.GetCount(); ++i)
        if (SameText(firms.GetRec(i)->szCode, code))
            return i;
    return -1;
}

std::string TwoDigits(int v)
{
    char buf[4];
    // Only the last two digits are kept: 7 gives "07" and 123 gives "23".
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}

} // namespace

std::string MsgTextCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 16);
    // Each CR LF pair, lone CR and lone LF becomes one CR LF: "a\rb\nc\r\n" becomes
    // "a\r\nb\r\nc\r\n".
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += "\r\n";
            ++i;
        } else if (text[i] == '\n' || text[i] == '\r') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string MsgTextLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CR followed by LF is dropped; a lone CR stays, so "a\rb" comes back unchanged.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

void CMsgSendForm::Open(int editMode, int messageIndex, const CDateTime& now)
{
    // Edit mode starts at 0 and becomes 1 only when a waiting message is actually loaded below,
    // whatever editMode asks for.
    m_nEditMode = 0;
    m_nIndex = messageIndex;
    // The send time defaults to the given time as HHMMSS; 9:05:03 gives "090503".
    m_sTime = TwoDigits(now.GetHour()) + TwoDigits(now.GetMinute()) + TwoDigits(now.GetSecond());
    m_firms = ParticipantTable().FillMemberNames();
    m_draftTitles.clear();
    m_draftTexts.clear();
    CMessageTextTable& drafts = MessageTextTable();
    for (int i = 0; i < drafts.GetCount(); ++i) {
        m_draftTitles.emplace_back(drafts.GetRec(i)->szName);
        m_draftTexts.emplace_back(drafts.GetRec(i)->szText);
    }
    // Defaults to the first firm. When ps is not null and the trader coded ps->m_sUser belongs to
    // a listed firm, that firm is chosen instead, and the last matching entry wins.
    int firm = m_firms.empty() ? -1 : 0;
    if (ps != nullptr) {
        const int user = TraderTable().FindByCode(ps->m_sUser.c_str());
        const int own = user < 0 ? -1 : FirmRowOfCode(TraderTable().GetRec(user)->szFirm);
        if (own >= 0)
            for (size_t i = 0; i < m_firms.size(); ++i)
                if (m_firms[i] == ParticipantTable().GetRec(own)->szName)
                    firm = static_cast<int>(i);
    }
    SelectFirm(firm);
    m_nDisplay = kMsgRegular;
    m_bAllFirms = true;
    m_bAllUsers = false;

    CExchMessageTable& messages = ExchMessageTable();
    // Only edit mode 1 with an index inside the exchange message table loads a message; anything
    // else leaves a new, empty message.
    if (editMode != 1 || messageIndex < 0 || messageIndex >= messages.GetCount())
        return;
    const ExchMessageRec& rec = *messages.GetRec(messageIndex);
    // Only a waiting message, with status 'P' or 'p', can be changed.
    if (rec.cStatus != 'P' && rec.cStatus != 'p')
        return;
    m_nEditMode = 1;
    m_sText = MsgTextLf(rec.szReceived);
    // The receivers come from the record's codes: a blank code is an "All".
    m_bAllFirms = rec.szToFirm[0] == '\0';
    // An unknown firm code leaves the firm chosen above, along with its user list.
    if (!m_bAllFirms) {
        const int row = FirmRowOfCode(rec.szToFirm);
        for (size_t i = 0; row >= 0 && i < m_firms.size(); ++i)
            if (m_firms[i] == ParticipantTable().GetRec(row)->szName)
                SelectFirm(static_cast<int>(i));
    }
    m_bAllUsers = rec.szToUser[0] == '\0';
    // Runs after SelectFirm, so the user is looked up in the chosen firm's list. A user not found
    // there leaves no user chosen.
    if (!m_bAllUsers) {
        const int row = TraderTable().FindByCode(rec.szToUser);
        m_nUser = -1;
        for (size_t i = 0; row >= 0 && i < m_users.size(); ++i)
            if (m_users[i] == TraderTable().GetRec(row)->szName)
                m_nUser = static_cast<int>(i);
    }
    if (rec.time.IsValid())
        m_sTime = TwoDigits(rec.time.GetHour()) + TwoDigits(rec.time.GetMinute()) + TwoDigits(rec.time.GetSecond());
    // 'P' is urgent, 'N' is non-display and any other letter is regular.
    m_nDisplay = rec.cDisplayMode == 'P' ? kMsgUrgent : rec.cDisplayMode == 'N' ? kMsgNonDisplay : kMsgRegular;
    m_bInfoFeed = rec.cDataFeed == 'Y';
    m_sKey = rec.szKey;
}

void CMsgSendForm::SelectFirm(int firm)
{
    // An index outside the firm list clears the choice and leaves the user list empty.
    m_nFirm = firm >= 0 && firm < static_cast<int>(m_firms.size()) ? firm : -1;
    m_users.clear();
    if (m_nFirm >= 0) {
        CParticipantTable& firms = ParticipantTable();
        CTraderTable& traders = TraderTable();
        const std::string& name = m_firms[static_cast<size_t>(m_nFirm)];
        for (int t = 0; t < traders.GetCount(); ++t) {
            // A trader belongs to the firm when the participant of its firm code has the firm's
            // name, compared without regard to case.
            const int p = FirmRowOfCode(traders.GetRec(t)->szFirm);
            if (p >= 0 && SameText(firms.GetRec(p)->szName, name.c_str()))
                m_users.emplace_back(traders.GetRec(t)->szName);
        }
    }
    // The first user is chosen, or none when the firm has no traders.
    m_nUser = m_users.empty() ? -1 : 0;
}

bool CMsgSendForm::ChooseDraft(int draft)
{
    // An index outside the drafts leaves the text unchanged and returns false.
    if (draft < 0 || draft >= static_cast<int>(m_draftTexts.size()))
        return false;
    m_sText = MsgTextLf(m_draftTexts[static_cast<size_t>(draft)]);
    return true;
}

CMsgSendForm::Refusal CMsgSendForm::Resolve(std::string& firmCode, std::string& userCode, std::string& wireText) const
{
    firmCode.clear();
    userCode.clear();
    wireText = MsgTextCrLf(m_sText);
    // The limit applies to the text after CR LF conversion, so each line break of the edited text
    // counts as two bytes.
    if (wireText.size() > static_cast<size_t>(kMsgTextBytes)) {
        char text[200];
        std::snprintf(text, sizeof text, Kv32MessageDialogString(IDS_MSG_TOO_LONG).c_str(), kMsgTextBytes);
        return { kTextField, text };
    }
    // Sending to all firms leaves both codes empty, and the user choice is not looked at.
    if (m_bAllFirms)
        return {};
    const std::string firmName = m_nFirm >= 0 ? m_firms[static_cast<size_t>(m_nFirm)] : std::string();
    // Only a broker or exchange participant of that name counts.
    const int firm = MemberFirmRow(firmName);
    if (firm < 0)
        return { kFirmField, Kv32MessageDialogString(IDS_MSG_UNKNOWN_FIRM) + firmName };
    firmCode = ParticipantTable().GetRec(firm)->szCode;
    if (m_bAllUsers)
        return {};
    const std::string userName = m_nUser >= 0 ? m_users[static_cast<size_t>(m_nUser)] : std::string();
    CTraderTable& traders = TraderTable();
    // The user must have the chosen name and belong to the resolved firm; an empty name goes
    // straight to the refusal.
    for (int t = 0; !userName.empty() && t < traders.GetCount(); ++t) {
        const TraderRec& rec = *traders.GetRec(t);
        if (userName == rec.szName && SameText(rec.szFirm, firmCode.c_str())) {
            userCode = rec.szCode;
            return {};
        }
    }
    // On refusal, both codes are left empty.
    firmCode.clear();
    return { kUserField, Kv32MessageDialogString(IDS_MSG_UNKNOWN_USER) + userName };
}

int CMsgSendForm::Send(Refusal* refusal) const
{
    std::string firmCode, userCode, text;
    Refusal r = Resolve(firmCode, userCode, text);
    // The refusal is copied out even when it is empty, so a caller can tell which field failed.
    if (refusal != nullptr)
        *refusal = r;
    if (r.field != kNoField) {
        KvMessageBox(r.text, fw::MB_ICONSTOP);
        return 0;
    }
    // A display value outside 0 to 2 sends kMsgRegular's letter.
    const char letter = kDisplayLetters[m_nDisplay >= 0 && m_nDisplay <= 2 ? m_nDisplay : kMsgRegular];
    // The display letter is passed as the reply flag and the info-feed choice as the urgent value.
    // Edit mode 1 sends a change with the loaded key; anything else sends a new message.
    return SendMsgType144Request(firmCode, userCode, text, letter, 0, m_bInfoFeed ? 1 : 0, m_sTime, m_sKey,
        m_nEditMode == 1 ? 1 : 0);
}
