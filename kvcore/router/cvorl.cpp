/*
 * Wraps one router session: every router call goes through the entry-point table m_api, its result
 * passes through Store, and CheckError marks a lost link and turns failures into messages that
 * Tell shows or holds until the outermost release. Connect builds the logon text, creates the
 * handle, registers LogonFn under the session's token and connects, then registers a
 * repeated-logon text for the router's own reconnections. Send and EndPacket count owed replies,
 * Recv pays them off and drops replies whose wait was abandoned. During a password change LogonFn
 * and OfferOtherPassword alternate the digest, and EndPasswordChange reports which one was
 * accepted.
 */
#include "kvcore/router/cvorl.h"

#include <dlfcn.h>

#include <cstring>
#include <ctime>
#include <unordered_map>

#include "fw/core/clock.h"
#include "fw/core/profile.h"
#include "fw/core/strings.h"
#include "kvcore/app/message_box.h"
#include "kvcore/res/ids.h"
#include "kvcore/router/kv_trace.h"
#include "kvcore/router/vorl_target.h"
#include "kvcore/values/field_writer.h"

namespace {

// The router hands the logon callback a 32-bit value: a session token, never
// the session's address.
std::unordered_map<int, CVorl*>& Sessions()
{
    // Token to live session: the constructor adds an entry and the destructor removes it, so
    // LogonFn only finds sessions that still exist.
    static std::unordered_map<int, CVorl*> sessions;
    return sessions;
}

int NewSessionToken(CVorl* session)
{
    static int next = 0;
    do {
        // Tokens run 1, 2, … up to 0x7FFFFFFF, then start again at 1; 0 is never handed out, and
        // the loop skips any token a live session still holds.
        next = next == 0x7FFFFFFF ? 1 : next + 1;
    } while (Sessions().count(next) != 0);
    Sessions().emplace(next, session);
    return next;
}

constexpr const char* kRouterConfig = "kv32.ini";

} // namespace

CVorl::CVorl()
    : m_pRecvBuffer(std::make_unique<char[]>(kRecvBufferSize + 1))
{
    // Taken at construction, so the logon callback can find this session from the first Connect
    // on.
    m_nToken = NewSessionToken(this);
}

CVorl::~CVorl()
{
    // A connected session disconnects fully (user, password and counters cleared); otherwise only
    // a leftover handle is closed.
    if (m_bConnected) {
        Disconnect();
    } else {
        DestroyHandle();
    }
    Sessions().erase(m_nToken);
    // The entry table is cleared before dlclose so that no pointer into the unloaded library
    // remains.
    m_api = VorlApi {};
    if (m_hInstance != nullptr)
        dlclose(m_hInstance);
}

int64_t CVorl::TickSeconds()
{
    // Truncates toward zero: 2999 ms gives 2 seconds.
    return fw::clock().steadyMs() / 1000;
}

int64_t CVorl::GetSessionTime() const
{
    // m_nSessionStart is set by a successful Connect; a session that is not connected reports 0.
    return m_bConnected ? TickSeconds() - m_nSessionStart : 0;
}

bool CVorl::HasAllEntries() const
{
    const VorlApi& a = m_api;
    // VORLRecvMs is not among these, so Recv's waiting form is optional even when this returns
    // true.
    return a.VORLCreate && a.VORLConnect && a.VORLDisconnect && a.VORLSetLogonMessage && a.VORLRecv
        && a.VORLNumMessages && a.VORLMessage && a.VORLGetMessage && a.VORLSend && a.VORLStartPacket
        && a.VORLAddMessage && a.VORLEndPacket && a.VORLResetPacket && a.VORLGetError && a.VORLSetOption;
}

int CVorl::Attach(const VorlApi& api)
{
    m_api = api;
    // The session counts as loaded even if entries are null; a call to a missing one stores
    // VORLST_NO_ENTRY.
    m_bLoaded = 1;
    return m_bLoaded;
}

int CVorl::Store(int status)
{
    m_nStatus = status;
    // Every status passes CheckError, so a lost link is marked and a message told before the
    // caller sees the value; nonzero means failure.
    CheckError();
    return m_nStatus;
}

int CVorl::CheckError()
{
    switch (m_nStatus) {
    case VORLST_OK:
        return 0;
    // A full packet is the caller's to handle; only a lost link or a broken
    // stream ends the session.
    case VORLST_SEND_TRIES:
    case VORLST_PROTOCOL:
        // IsCriticalError reports this until Connect or Disconnect clears it.
        m_bConnectionLost = 1;
        break;
    default:
        break;
    }
    if (m_nStatus == VORLST_NO_ROOM) {
        // A full packet is told once; m_bNoRoomShown is cleared again only by a successful Send or
        // EndPacket.
        if (m_bNoRoomShown)
            return 1;
        m_bNoRoomShown = true;
    }
    switch (m_nStatus) {
    case VORLST_LOGON_REFUSED:
        // The text is the one LogonFn copied from the router's refusal.
        Tell(m_szLogonReply);
        break;
    case VORLST_NO_SLOT:
    case VORLST_NOTHING_PENDING:
    case VORLST_PKT_STARTED:
    case VORLST_TIMEOUT:
        // These are failures (the call returns 1) but tell the user nothing.
        break;
    case VORLST_LOGON_TEXT:
        Tell(fw::loadString(IDS_LOGON_TEXT_TOO_LONG));
        break;
    case VORLST_NO_ENTRY:
        Tell(fw::loadString(IDS_VORL_INCOMPLETE));
        break;
    default: {
        // The router's own text for the status, or the incomplete-library string when VORLGetError
        // is missing or returns null.
        const char* text = m_api.VORLGetError != nullptr ? m_api.VORLGetError(m_nStatus) : nullptr;
        Tell(text != nullptr ? std::string(text) : fw::loadString(IDS_VORL_INCOMPLETE));
        break;
    }
    }
    return 1;
}

void CVorl::Tell(const std::string& text)
{
    if (m_nHoldDepth > 0)
        m_heldMessages.push_back(text);
    else
        KvMessageBox(text, fw::MB_ICONSTOP);
}

void CVorl::ShowHeldMessages()
{
    // A box's event loop may add to the list while it is shown.
    while (!m_heldMessages.empty()) {
        // Copied before erase, since erasing would invalidate a reference to the front; messages
        // show in the order they were held.
        const std::string text = m_heldMessages.front();
        m_heldMessages.erase(m_heldMessages.begin());
        KvMessageBox(text, fw::MB_ICONSTOP);
    }
}

void CVorl::ReleaseMessages()
{
    // The depth never drops below 0, and only the release that brings it to 0 shows the held
    // messages.
    if (m_nHoldDepth > 0 && --m_nHoldDepth == 0)
        ShowHeldMessages();
}

CVorlMessageHold::CVorlMessageHold(CVorl* session)
    : m_pSession(session)
{
    // A null session makes the hold do nothing, on both construction and destruction.
    if (m_pSession != nullptr)
        m_pSession->HoldMessages();
}

CVorlMessageHold::~CVorlMessageHold()
{
    if (m_pSession != nullptr)
        m_pSession->ReleaseMessages();
}

bool CVorl::BuildLogonText(const char* user, const char* password, bool repeated, std::string& text) const
{
    // The user is cut to 12 as the digest cuts it; a digest that does not fit
    // its 64 bytes is refused rather than shifting the host's fields.
    KvFieldWriter w;
    w.TextCut(user != nullptr ? user : "", 12).Text(password != nullptr ? password : "", 64);
    // A repeated logon is marked by a trailing 'R' after the user and digest fields.
    if (repeated)
        w.Char('R');
    // A field that did not fit leaves the writer not Ok; the callers report this as
    // VORLST_LOGON_TEXT.
    if (!w.Ok())
        return false;
    text = w.Str();
    return true;
}

void CVorl::DestroyHandle()
{
    // The handle is forgotten even when VORLDisconnect is missing; the extra SendTries try
    // belonged to that handle, so its flag resets too.
    if (m_hVorl != nullptr && m_api.VORLDisconnect != nullptr)
        m_api.VORLDisconnect(m_hVorl);
    m_hVorl = nullptr;
    m_bRelogonTryAdded = false;
}

int CVorl::Connect(const char* service, const char* hostType, const char* user, const char* password,
    int /*timeout*/, int /*connectTime*/, const char* /*text*/, int /*n*/, const char* /*preferredServer*/,
    const char* /*broadcastAddress*/, int /*bufferSize*/, int logonType, const char* /*broadcastHost*/)
{
    // Only service, host type, user, password and logon type are used; the other arguments are
    // ignored.
    return Connect(service, hostType, user, password, logonType);
}

int CVorl::Connect(
    const char* service, const char* hostType, const char* user, const char* password, int logonType)
{
    // Reply bookkeeping is reset first, so a failed attempt leaves nothing owed from the previous
    // link.
    m_bConnectionLost = 0;
    m_nAbandonedReplies = 0;
    m_nOwedReplies = 0;
    // Decided before m_bConnected is cleared: reconnecting a connected session logs on as a
    // repeated logon.
    const bool repeated = m_bConnected != 0;
    if (m_api.VORLCreate == nullptr || m_api.VORLSetLogonMessage == nullptr || m_api.VORLConnect == nullptr) {
        return Store(VORLST_NO_ENTRY);
    }
    std::string logon;
    if (!BuildLogonText(user, password, repeated, logon))
        return Store(VORLST_LOGON_TEXT);

    // A session still connected gives up its old handle: the new one replaces it.
    DestroyHandle();
    m_bConnected = 0;
    VORLHANDLE handle = nullptr;
    // The handle is kept only after VORLCreate succeeds; on failure m_hVorl stays null.
    if (Store(m_api.VORLCreate(&handle, kRouterConfig, service, hostType)) != 0)
        return m_nStatus;
    m_hVorl = handle;
    if (Store(m_api.VORLSetLogonMessage(
            m_hVorl, logonType, logon.data(), static_cast<unsigned>(logon.size()), m_nToken, &CVorl::LogonFn))
            != 0
        || Store(m_api.VORLConnect(m_hVorl)) != 0) {
        // The failed attempt's handle holds a discovery socket; close it now.
        DestroyHandle();
        return m_nStatus;
    }
    // User, password and start time are recorded only once the connect succeeded; m_sLogonPassword
    // tracks the digest now in the router's logon text.
    m_bConnected = 1;
    m_sUser = user != nullptr ? user : "";
    m_sPassword = password != nullptr ? password : "";
    m_sLogonPassword = m_sPassword;
    m_nLogonType = logonType;
    m_nSessionStart = TickSeconds();
    ResetCounts();
    // From now on a reconnection inside the router logs on as a repeated logon.
    BuildLogonText(user, password, true, logon);
    // Connect returns this call's status, so a failure here returns nonzero although m_bConnected
    // is already 1.
    Store(m_api.VORLSetLogonMessage(
        m_hVorl, logonType, logon.data(), static_cast<unsigned>(logon.size()), m_nToken, &CVorl::LogonFn));
    return m_nStatus;
}

int CVorl::Disconnect()
{
    m_bConnectionLost = 0;
    m_nAbandonedReplies = 0;
    m_nOwedReplies = 0;
    // Without a handle nothing is called and user and password are kept.
    if (m_hVorl == nullptr)
        return m_nStatus = VORLST_OK;
    if (m_api.VORLDisconnect == nullptr)
        return Store(VORLST_NO_ENTRY);
    // The router frees the handle whatever it reports; never use it again.
    const int status = m_api.VORLDisconnect(m_hVorl);
    m_hVorl = nullptr;
    m_bRelogonTryAdded = false;
    m_bConnected = 0;
    m_sUser.clear();
    m_sPassword.clear();
    m_nSessionStart = 0;
    ResetCounts();
    // Stored after the state is cleared; m_bConnectionLost is cleared again because a protocol
    // status from the final disconnect must not mark the next session critical.
    Store(status);
    m_bConnectionLost = 0;
    return m_nStatus;
}

int CVorl::LogonChange(const char* user, const char* password)
{
    if (m_api.VORLSetLogonMessage == nullptr)
        return Store(VORLST_NO_ENTRY);
    if (m_hVorl == nullptr)
        return Store(VORLST_INVALID_HANDLE);
    std::string logon;
    if (!BuildLogonText(user, password, m_bConnected != 0, logon))
        return Store(VORLST_LOGON_TEXT);
    // LogonChange always uses kLogonMessageType; the new user, password and type are recorded only
    // when the router accepts the text.
    if (Store(m_api.VORLSetLogonMessage(m_hVorl, kLogonMessageType, logon.data(),
            static_cast<unsigned>(logon.size()), m_nToken, &CVorl::LogonFn))
        == 0) {
        m_sUser = user != nullptr ? user : "";
        m_sPassword = password != nullptr ? password : "";
        m_sLogonPassword = m_sPassword;
        m_nLogonType = kLogonMessageType;
    }
    return m_nStatus;
}

void CVorl::BeginPasswordChange(const std::string& newDigest)
{
    // Any earlier verdict is cleared, and the router gets one more reconnection try while the
    // change is under way.
    m_sPendingPassword = newDigest;
    m_eRelogon = Relogon::None;
    AllowPasswordRelogon(true);
}

CVorl::Relogon CVorl::EndPasswordChange()
{
    // The extra try is removed first; only NewPassword replaces m_sPassword, OldPassword keeps it
    // as it was.
    AllowPasswordRelogon(false);
    const Relogon relogon = m_eRelogon;
    if (relogon == Relogon::NewPassword)
        m_sPassword = m_sPendingPassword;
    m_sPendingPassword.clear();
    m_eRelogon = Relogon::None;
    return relogon;
}

void CVorl::AllowPasswordRelogon(bool allow)
{
    // m_bRelogonTryAdded says whether the extra try is in place, so repeated calls with the same
    // value do nothing.
    if (allow == m_bRelogonTryAdded || m_hVorl == nullptr || m_api.VORLSetOption == nullptr)
        return;
    // The router reads the same setting from the same file when the handle is made.
    int32_t tries = fw::Profile(kRouterConfig).getInt("VORLClient", "SendTries", 1);
    // An unset value reads as 1 and a negative one as 1; SendTries=3 becomes 4 while allowed and 3
    // again afterwards.
    if (tries < 0)
        tries = 1;
    // INT32_MAX cannot be raised by one without overflow, so it is left as it is.
    if (allow && tries == INT32_MAX)
        return;
    // An option call is not one of the session's: its status is not the last call's.
    if (m_api.VORLSetOption(m_hVorl, VORL_OPT_SEND_TRIES, allow ? tries + 1 : tries) == VORLST_OK)
        m_bRelogonTryAdded = allow;
}

void CVorl::OfferOtherPassword()
{
    if (m_sPendingPassword.empty() || !m_bConnected || m_hVorl == nullptr || m_api.VORLSetLogonMessage == nullptr)
        return;
    // Alternates: a refusal with the new digest offers the old one next, a refusal with the old
    // one offers the new.
    const std::string other = m_sLogonPassword == m_sPendingPassword ? m_sPassword : m_sPendingPassword;
    std::string logon;
    if (!BuildLogonText(m_sUser.c_str(), other.c_str(), true, logon))
        return;
    // Inside the router's own logon: its status is not this session's last call.
    if (m_api.VORLSetLogonMessage(m_hVorl, m_nLogonType, logon.data(), static_cast<unsigned>(logon.size()),
            m_nToken, &CVorl::LogonFn)
        == VORLST_OK) {
        // Updated only on success, so LogonFn's comparison matches the digest the router actually
        // sends.
        m_sLogonPassword = other;
        KvTrace("the automatic logon was refused during a password change; the next try carries the other "
                "password");
    }
}

int CVorl::LogonFn(int event, const void* text, int length, int value)
{
    const auto it = Sessions().find(value);
    // A token whose session has been destroyed is answered with -1.
    if (it == Sessions().end())
        return -1;
    CVorl* session = it->second;
    if (event == kLogonRefused) {
        // At most kReplyTextSize (256) bytes are copied into the 257-byte buffer: a 300-byte
        // refusal keeps 256 bytes with the terminator at index 256.
        const int n
            = text == nullptr || length <= 0 ? 0 : (length < kReplyTextSize ? length : kReplyTextSize);
        if (n > 0)
            std::memcpy(session->m_szLogonReply, text, static_cast<size_t>(n));
        session->m_szLogonReply[n] = '\0';
        session->OfferOtherPassword();
        return -1;
    }
    if (event == kLogonAccepted) {
        session->m_szLogonReply[0] = '\0';
        // A verdict is recorded only during a password change on a connected session, by comparing
        // the digest in the logon text with the new one.
        if (!session->m_sPendingPassword.empty() && session->m_bConnected) {
            session->m_eRelogon = session->m_sLogonPassword == session->m_sPendingPassword
                ? Relogon::NewPassword
                : Relogon::OldPassword;
        }
        return 0;
    }
    return -1;
}

int CVorl::Recv(int timeout)
{
    if (m_api.VORLRecv == nullptr)
        return Store(VORLST_NO_ENTRY);
    // The waiting form is used only when timeout is 0, a poll wait is set and VORLRecvMs exists;
    // otherwise VORLRecv gets the caller's timeout.
    const bool wait = timeout == 0 && m_nPollWaitMs > 0 && m_api.VORLRecvMs != nullptr;
    const int status
        = Store(wait ? m_api.VORLRecvMs(m_hVorl, m_nPollWaitMs) : m_api.VORLRecv(m_hVorl, timeout));
    // Each successful receive pays off one owed reply.
    if (status == VORLST_OK && m_nOwedReplies > 0)
        --m_nOwedReplies;
    // Nothing is owed any more, or the link that owed it is gone.
    if (status == VORLST_NOTHING_PENDING || m_bConnectionLost) {
        m_nOwedReplies = 0;
        m_nAbandonedReplies = 0;
    }
    // With 2 owed and 1 abandoned, the next reply leaves 1 owed and 0 abandoned and is reported as
    // VORLST_TIMEOUT, which CheckError tells nobody.
    if (status == VORLST_OK && m_nAbandonedReplies > 0) {
        // The reply of a wait that ended without it: handed to anyone now, it
        // would answer a later request in its place.
        --m_nAbandonedReplies;
        KvTrace("a reply that came after its wait had ended was dropped");
        return Store(VORLST_TIMEOUT);
    }
    return status;
}

int CVorl::SetPollWait(int milliseconds)
{
    const int before = m_nPollWaitMs;
    // Zero or negative turns the wait off.
    m_nPollWaitMs = milliseconds > 0 ? milliseconds : 0;
    return before;
}

CVorlPollWait::CVorlPollWait(CVorl* session, int milliseconds)
    : m_pSession(session)
{
    if (m_pSession != nullptr)
        m_nSaved = m_pSession->SetPollWait(milliseconds);
}

CVorlPollWait::~CVorlPollWait()
{
    // The session may have gone meanwhile (the link lost, the session ended inside the poll).
    if (m_pSession != nullptr && m_pSession == pvorl)
        m_pSession->SetPollWait(m_nSaved);
}

void CVorl::AbandonReply()
{
    // The abandoned count never exceeds the owed count, so abandoning with nothing owed does
    // nothing.
    if (m_nAbandonedReplies < m_nOwedReplies)
        ++m_nAbandonedReplies;
}

int CVorl::NumMessages(int* count)
{
    if (m_api.VORLNumMessages == nullptr)
        return Store(VORLST_NO_ENTRY);
    int n = 0;
    Store(m_api.VORLNumMessages(m_hVorl, &n));
    if (count != nullptr)
        *count = m_nStatus == 0 ? n : 0;
    return m_nStatus;
}

int CVorl::Message(int index, tagTMSG* message, int32_t* value)
{
    if (message == nullptr)
        return m_nStatus = VORLST_OK;
    if (m_api.VORLGetMessage == nullptr)
        return Store(VORLST_NO_ENTRY);
    char* buffer = m_pRecvBuffer.get();
    message->pText = reinterpret_cast<unsigned char*>(buffer);
    int type = 0, length = 0, v = 0;
    // The router is given kRecvBufferSize bytes; the buffer's extra byte is kept for the
    // terminator.
    Store(m_api.VORLGetMessage(m_hVorl, index, &type, buffer, kRecvBufferSize, &length, &v));
    // A failed call or an out-of-range length is treated as empty text.
    if (m_nStatus != 0 || length < 0 || length > kRecvBufferSize)
        length = 0;
    // Decoders get the text without its length: end it so that no field read
    // runs into the previous message's bytes.
    buffer[length] = '\0';
    message->nType = type;
    message->nLength = length;
    message->nValue = v;
    if (value != nullptr)
        *value = v;
    if (m_nStatus == 0)
        m_nRecvCount += static_cast<uint64_t>(length);
    return m_nStatus;
}

int CVorl::Send(int type, const char* text, int length, int value)
{
    if (m_api.VORLSend == nullptr)
        return Store(VORLST_NO_ENTRY);
    if (Store(m_api.VORLSend(m_hVorl, type, text, length, 0, value)) == 0) {
        // Each successful send owes one reply and re-arms the full-packet message.
        ++m_nOwedReplies;
        m_bNoRoomShown = false;
        if (length > 0)
            m_nSendCount += static_cast<uint64_t>(length);
    }
    return m_nStatus;
}

int CVorl::StartPacket(int type, const char* text, int length, int value)
{
    if (m_api.VORLStartPacket == nullptr)
        return Store(VORLST_NO_ENTRY);
    if (Store(m_api.VORLStartPacket(m_hVorl, type, text, length, 0, value)) == 0) {
        // The packet's byte total restarts at the first message's length; it joins the send count
        // only when EndPacket succeeds, e.g. 100 at the start plus 50 added counts 150.
        m_nPacketBytes = length > 0 ? static_cast<uint64_t>(length) : 0;
    }
    return m_nStatus;
}

int CVorl::AddMessage(int type, const char* text, int length, int value)
{
    if (m_api.VORLAddMessage == nullptr)
        return Store(VORLST_NO_ENTRY);
    if (Store(m_api.VORLAddMessage(m_hVorl, type, text, length, value)) == 0 && length > 0) {
        m_nPacketBytes += static_cast<uint64_t>(length);
    }
    return m_nStatus;
}

int CVorl::EndPacket()
{
    if (m_api.VORLEndPacket == nullptr)
        return Store(VORLST_NO_ENTRY);
    if (Store(m_api.VORLEndPacket(m_hVorl)) == 0) {
        m_nSendCount += m_nPacketBytes;
        m_nPacketBytes = 0;
        // A whole packet owes one reply, however many messages it holds.
        ++m_nOwedReplies;
        m_bNoRoomShown = false;
    }
    return m_nStatus;
}

void CVorl::DropPacket()
{
    if (m_api.VORLResetPacket != nullptr && m_hVorl != nullptr)
        m_api.VORLResetPacket(m_hVorl);
    m_nPacketBytes = 0;
}

int CVorl::ResetPacket()
{
    if (m_api.VORLResetPacket == nullptr)
        return Store(VORLST_NO_ENTRY);
    // Unlike DropPacket, the result is reported through Store, and the byte total is cleared only
    // on success.
    if (Store(m_api.VORLResetPacket(m_hVorl)) == 0)
        m_nPacketBytes = 0;
    return m_nStatus;
}
