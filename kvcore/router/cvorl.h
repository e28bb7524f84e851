// CVorl: the workstation's one router session. It loads the router library by
// name, keeps the client handle, the user and password digest, the byte
// counters and the error state of the last router call, and shows router
// errors to the user through the message-box hook.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kvcore/kvcore_api.h"
#include "kvcore/router/vorl_api.h"

struct tagTMSG;

// Router results the session reacts to.
enum : int {
    VORLST_OK = 0,
    VORLST_NO_SLOT = 2,
    VORLST_NOTHING_PENDING = 3,
    VORLST_PKT_STARTED = 4,
    VORLST_NO_ROOM = 6,
    VORLST_SEND_TRIES = 7,
    VORLST_TIMEOUT = 9,
    VORLST_PROTOCOL = 10,
    VORLST_INVALID_HANDLE = 21,
    VORLST_LOGON_REFUSED = 25,
    // The session's own results, outside the router's range.
    VORLST_LOGON_TEXT = 1001, // user or digest does not fit the logon text
    VORLST_NO_ENTRY = 1002, // the router library lacks the function called
};

class KVCORE_API CVorl {
public:
    static constexpr int kRecvBufferSize = 30000;
    static constexpr int kLogonMessageType = 129;
    static constexpr int kLogonRefused = 192;
    static constexpr int kLogonAccepted = 193;
    static constexpr int kReplyTextSize = 256;

    CVorl();
    ~CVorl();
    CVorl(const CVorl&) = delete;
    CVorl& operator=(const CVorl&) = delete;

    // Loads libvorl.so from `folder` (empty: beside libkvcore.so, then the
    // current folder), binds the fifteen entry points by name (a missing one
    // stays null) and points VORLMSGFILE at vorl.msg beside the library. Shows
    // string 30100 and returns 0 when the library cannot be loaded.
    int Init(const std::string& folder = std::string());
    // Uses a table of entry points instead of a loaded library (a test router).
    int Attach(const VorlApi& api);

    int Connect(const char* service, const char* hostType, const char* user, const char* password,
        int timeout, int connectTime, const char* text, int n, const char* preferredServer,
        const char* broadcastAddress, int bufferSize, int logonType, const char* broadcastHost);
    int Connect(const char* service, const char* hostType, const char* user, const char* password,
        int logonType = kLogonMessageType);
    int Disconnect();
    int LogonChange(const char* user, const char* password);
    static int LogonFn(int event, const void* text, int length, int value);

    // A password change is about to leave. Should the link be lost before its answer, the host
    // may hold either password when the router logs on again by itself: a refused automatic
    // logon is tried next with the other digest, so that the session goes on whichever it is.
    void BeginPasswordChange(const std::string& newDigest);
    enum class Relogon { None, OldPassword, NewPassword };
    // Ends it: which password an automatic logon meanwhile was accepted with, if there was
    // one. After NewPassword the session keeps the new digest.
    Relogon EndPasswordChange();

    // While held, the router's messages wait instead of showing: whoever waits for a
    // transaction's verdict (a program on the session bus) hears it before a box that the
    // person at the desk has to close. Holds nest; the outermost release shows what waited.
    void HoldMessages() { ++m_nHoldDepth; }
    void ReleaseMessages();

    int Recv(int timeout);
    // While set (milliseconds, 0: none), a receive that would only look (time-out 0) waits up
    // to this long for the reply and takes it as soon as it is there: a program that has
    // nothing else to do until it comes (catching up with the day) leaves the machine to the
    // host's processes instead of asking again and again. Returns the wait it replaces.
    int SetPollWait(int milliseconds);
    int PollWait() const { return m_nPollWaitMs; }
    // A wait ended without the reply to its request while the router may still
    // deliver it: Recv drops that reply (reporting a time-out) instead of
    // handing it to whoever receives next. The request road sends nothing new
    // while such a reply is owed, so the next reply to arrive is that one.
    void AbandonReply();
    // Request packets sent in this connection whose replies have not arrived,
    // and how many of those nobody waits for any more.
    int OwedReplies() const { return m_nOwedReplies; }
    int AbandonedReplies() const { return m_nAbandonedReplies; }
    int NumMessages(int* count);
    // Fetches message `index` of the last reply into the receive buffer; the
    // text is zero-terminated after its length.
    int Message(int index, tagTMSG* message, int32_t* value);
    int Send(int type, const char* text, int length, int value);
    int StartPacket(int type, const char* text, int length, int value);
    int AddMessage(int type, const char* text, int length, int value);
    int EndPacket();
    int ResetPacket();
    // Drops the packet being built, if any, without a message and keeping the
    // status of the call that failed (the router may keep a packet open after
    // its end failed, and a later start would add to it).
    void DropPacket();

    int IsError() const { return m_nStatus != 0; }
    // A new round of requests is judged by its own calls: what the last call left (a reply
    // dropped, nothing yet) is forgotten. A lost link stays critical.
    void ForgetLastResult() { m_nStatus = VORLST_OK; }
    int IsCriticalError() const { return m_bConnectionLost; }
    int GetResult() const { return m_nStatus; }
    int IsBlocked() const { return m_bBlocked; }
    int IsConnect() const { return m_bConnected; }
    int IsVORLLoaded() const { return m_bLoaded; }
    void* GetInstance() const { return m_hInstance; }
    const std::string& User() const { return m_sUser; }
    const std::string& Password() const { return m_sPassword; }
    const char* GetLogonReply() const { return m_szLogonReply; }
    int64_t GetSessionTime() const;
    uint64_t GetSendCount() const { return m_nSendCount; }
    uint64_t GetRecvCount() const { return m_nRecvCount; }
    void ResetCounts() { m_nSendCount = m_nRecvCount = 0; }
    int Version() const { return 4; }
    // Whether every one of the fifteen entry points was found.
    bool HasAllEntries() const;

    // Seconds of the process clock's steady scale (fw::clock(), which tests replace).
    static int64_t TickSeconds();

private:
    struct Library;
    int CheckError();
    int Store(int status);
    bool BuildLogonText(const char* user, const char* password, bool repeated, std::string& text) const;
    void DestroyHandle();

    int m_nStatus = 0;
    VORLHANDLE m_hVorl = nullptr;
    std::string m_sUser;
    std::string m_sPassword;
    int m_bConnected = 0;
    int m_bBlocked = 0;
    void* m_hInstance = nullptr;
    int m_bLoaded = 0;
    uint64_t m_nSendCount = 0;
    uint64_t m_nRecvCount = 0;
    uint64_t m_nPacketBytes = 0;
    int64_t m_nSessionStart = 0;
    int m_bConnectionLost = 0;
    int m_nAbandonedReplies = 0;
    int m_nOwedReplies = 0;
    int m_nPollWaitMs = 0;
    // A full packet is told once, not once for every message that did not fit.
    bool m_bNoRoomShown = false;
    char m_szLogonReply[kReplyTextSize + 1] = {};
    VorlApi m_api {};
    std::unique_ptr<char[]> m_pRecvBuffer; // kRecvBufferSize + a terminator
    int m_nToken = 0; // the logon callback's value for this session
    int m_nLogonType = kLogonMessageType;
    std::string m_sLogonPassword; // the digest the router's logon text carries now
    std::string m_sPendingPassword; // a password change under way: the new digest
    Relogon m_eRelogon = Relogon::None;
    // A refused automatic logon during a password change: the next try carries the other digest.
    void OfferOtherPassword();
    // The router's rebuilds of a lost link (SendTries) for a password change: one more than the
    // settings give, since a logon refused with one password is tried again with the other.
    void AllowPasswordRelogon(bool allow);
    bool m_bRelogonTryAdded = false;
    // A message to the user: shown, or kept while held.
    void Tell(const std::string& text);
    void ShowHeldMessages();
    int m_nHoldDepth = 0;
    std::vector<std::string> m_heldMessages;
};

// Holds the router's messages for the life of the scope (see CVorl::HoldMessages).
class KVCORE_API CVorlMessageHold {
public:
    explicit CVorlMessageHold(CVorl* session);
    ~CVorlMessageHold();
    CVorlMessageHold(const CVorlMessageHold&) = delete;
    CVorlMessageHold& operator=(const CVorlMessageHold&) = delete;

private:
    CVorl* m_pSession;
};

// Sets the session's poll wait (CVorl::SetPollWait) for the life of the scope; no session, nothing.
class KVCORE_API CVorlPollWait {
public:
    CVorlPollWait(CVorl* session, int milliseconds);
    ~CVorlPollWait();
    CVorlPollWait(const CVorlPollWait&) = delete;
    CVorlPollWait& operator=(const CVorlPollWait&) = delete;

private:
    CVorl* m_pSession;
    int m_nSaved = 0;
};

// The application's router session (null before start-up and after a failed load).
KVCORE_API extern CVorl* pvorl;
// Creates the session and loads the router; on failure the error has been shown,
// the session is gone and the result is 0.
KVCORE_API int KvCreateRouterSession(const std::string& folder = std::string());
KVCORE_API void KvDestroyRouterSession();
