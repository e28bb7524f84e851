// The window-free heart of the application object: the request road between
// the targets and the router session. The windowed application (CKvAppCore)
// derives from it and supplies the hooks; tests drive it directly.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kvcore/kvcore_api.h"

class CVorlTarget;
struct tagTMSG;

// Exported state of the request road.
KVCORE_API extern int fPacket; // an information-request packet is open
KVCORE_API extern int fTrPacket; // a transaction packet is open
KVCORE_API extern int fLastRec; // the last record of the current reply has arrived

// The value every transaction message carries.
inline constexpr int kTransactionValue = 4138027;
// The session's own transactions: log-off, password change, client version.
inline constexpr int kTrLogoffCode = 130;
inline constexpr int kTrPasswordChangeCode = 131;
inline constexpr int kTrClientVersionCode = 182;

// One round of a blocking wait: finished with the reply, finished without
// it, or nothing yet (another round may follow).
enum class KvWaitRound { Done, Failed, Again };

// The text of the next page's request of a paged load, worked out from the last message of a
// reply that has just arrived (its text lasts only for the call); empty when the message does
// not tell it.
using KvNextPageRequest = std::function<std::string(const tagTMSG& lastMessage)>;

enum KvCoreCommandId : unsigned {
    ID_KV_LOGON = 35940,
    ID_KV_LOGOFF = 35941,
    ID_KV_FORCE_LOGOFF = 35954,
};

class KVCORE_API CKvAppCoreBase {
public:
    // The newest application object is the one the request functions reach.
    CKvAppCoreBase();
    virtual ~CKvAppCoreBase();
    CKvAppCoreBase(const CKvAppCoreBase&) = delete;
    CKvAppCoreBase& operator=(const CKvAppCoreBase&) = delete;
    static CKvAppCoreBase* Current();

    // Request operations; an override may replace any step.
    virtual int VORLTransactionAdd(int code, char* text, int len);
    virtual int VORLTransactionEnd();
    virtual int VORLTransactionRecv(int code, char* text, int len, int flag); // base: 0
    virtual int VORLInfoReq(int code, const char* text, int len, CVorlTarget* target);
    // A page of a paged load: as VORLInfoReq, except that once its reply has arrived, the next
    // page's request (as nextPage tells it) leaves before this reply's messages are handed out,
    // so that the host prepares it meanwhile. The next call with that very request only waits
    // for its reply. Anything else on the road first gives the request sent ahead up (its reply
    // is dropped when it comes), as does DropRequestAhead.
    int VORLInfoReqPaged(
        int code, const char* text, int len, CVorlTarget* target, const KvNextPageRequest& nextPage);
    void DropRequestAhead();
    virtual int VORLInfoReqAdd(int code, const char* text, int len, CVorlTarget* target);
    virtual int VORLInfoReqEnd();
    virtual int VORLBlockedInfoReqEnd(CVorlTarget* target); // base: 0
    virtual int VORLInfoReqRecv(); // base: 0
    virtual void DoRequest();
    virtual void DoReceive();
    virtual void DoCommand(const char* command);
    virtual void CollectAllRequests();

    // A transaction was not sent because the link is lost: the user is told (the base: a
    // stop box, except in a run of transactions, whose lines tell it).
    virtual void TellLinkLost();

    // Hooks of the windowed application.
    virtual bool IsModalState() const { return false; }
    virtual void PostMainCommand(unsigned /*commandId*/) { }
    // A session document exists and the main window is enabled.
    virtual bool CanForceLogoff() const { return false; }
    // Asks every open document (through the document templates) for its request.
    virtual void CollectAllDocumentsReqs() { }
    virtual void BeginLongOperation(unsigned /*textId*/) { }
    virtual void PumpLongOperation() { }
    virtual void EndLongOperation() { }
    // Repaints the windows between the rounds of a blocking wait, taking no
    // user input (the windowed application processes paint events only).
    virtual void RepaintWhileWaiting() { }
    // Shows the wait cursor (or takes it away) while a blocking step waits.
    virtual void ShowWaitingCursor(bool /*on*/) { }

    // Runs hook (a repaint or a long operation's display) with the request road
    // closed: meanwhile the timer's poll does nothing and every request
    // function refuses with 0, so nothing re-enters a wait in progress.
    void RunOutsideTheRoad(const std::function<void()>& hook);
    // True while such a hook runs.
    bool IsRoadBusy() const { return m_nBusyDepth > 0; }
    // Hands a reply that was read whole to its targets. Meanwhile the poll does
    // nothing: a box that a target shows runs the event loop, and a poll there
    // would send another packet and take its reply while this one is still
    // being handed out (its requests would be built from half-taken data).
    void HandOut(const std::function<void()>& deliver);
    bool IsHandingOut() const { return m_nHandOutDepth > 0; }
    // Repeats round (each waits in the router at most kWaitSeconds) while it
    // answers Again, repainting between rounds and showing the wait cursor from
    // the second round on. The application sets no limit of its own: a round
    // answers Again only while the router keeps trying (it gives up by its
    // packet time-out and send tries, and then reports a failure).
    KvWaitRound WaitWhileRouterTries(const std::function<KvWaitRound()>& round);

    // Building blocks for the receive overrides.
    // Fetches one reply packet, reads it whole and hands it out by position over aInfoReq: data
    // messages to StoreDataItem of the current entry's target, an empty message
    // ends an entry (OnPostReceive when it carried data), a skipped entry's
    // messages go nowhere. The queue is emptied once the packet is taken. Waits
    // in the router at most timeoutSeconds (0: poll). Nonzero: no router error.
    int ReceiveInfoReplies(int timeoutSeconds);
    // Ends the open information packet, waits for its reply and hands every data
    // message to the target; fLastRec = 1 when the reply's end is met.
    int ReceiveBlockedReply(CVorlTarget* target);
    // Waits for the reply to the one packet sent and hands each message to
    // onMessage. Nonzero when a reply arrived without a router error.
    int ReceiveReplyPacket(const std::function<void(const tagTMSG&)>& onMessage);
    // Ends an open transaction packet and receives its reply as above. When the
    // packet left but no reply came, the host may have carried the transaction
    // out: IsOutcomeUnknown until the next transaction, and with tellUser the
    // user is told so in a stop box (a caller that reports elsewhere passes false).
    int ReceiveTransactionReply(const std::function<void(const tagTMSG&)>& onMessage, bool tellUser = true);
    bool IsOutcomeUnknown() const { return m_bOutcomeUnknown; }
    // The stop box of a transaction that left without an answer, in the words of its kind
    // (for a caller that told someone else first and passed tellUser false).
    void TellNoAnswer() const;
    // The code of the transaction packet's first message, the one sent last.
    int LastTransactionCode() const { return m_nTransactionCode; }
    // Seconds that VORLInfoReqRecv may wait in the router now: 0 on a poll,
    // more while a drain loop or the first load waits for owed replies.
    int InfoRecvWait() const { return m_nRecvWait; }

    int IsForceLogoffRequested() const { return m_bForceLogoff; }
    // A new session begins: a logoff the host asked of the one before is not this one's.
    void ForgetForceLogoff() { m_bForceLogoff = 0; }

    // What the blocking waits for a reply have cost since the program started: the replies
    // taken and the time spent waiting for them (the host's and the router's share of a load).
    struct ReplyWaits {
        int64_t replies = 0;
        int64_t waitedUs = 0;
    };
    const ReplyWaits& ReplyWaitsSoFar() const { return m_replyWaits; }

    // Per wait in the router: the window repaints between waits.
    static constexpr int kWaitSeconds = 1;

protected:
    // Takes in the replies still owed to queued requests and drops those of
    // ended waits; stops on a critical state or when the router has nothing
    // more to give. True when nothing is owed any more.
    bool DrainOwedReplies();
    // Waits in the router until a reply packet arrives or the router fails; a
    // reply that may still come then is abandoned.
    int WaitForReply();

    int m_bForceLogoff = 0;
    bool m_bCollecting = false;
    int m_nRecvWait = 0;
    bool m_bOutcomeUnknown = false;
    int m_nTransactionCode = 0;

private:
    // The next page's request, sent while the reply before it was being taken.
    struct RequestAhead {
        int code = 0;
        std::string text;
        int value = 0;
    };
    // Ends an open packet, takes in what is owed and opens the blocking request's packet.
    bool OpenBlockedRequest(int code, const char* text, int len, CVorlTarget* target);
    // Sends the next page's request as nextPage tells it from the reply just arrived.
    void SendRequestAhead(int code, const std::string& sent, int value, const KvNextPageRequest& nextPage,
        const std::vector<tagTMSG>& reply);
    int m_nBusyDepth = 0;
    int m_nHandOutDepth = 0;
    ReplyWaits m_replyWaits;
    std::optional<RequestAhead> m_requestAhead;
    // Called once the awaited reply has arrived, before its messages are handed out.
    std::function<void(const std::vector<tagTMSG>&)> m_onReplyArrived;
    // The open packet's end was sent already: the request left ahead of its call.
    bool m_bPacketLeftAhead = false;
    friend class KvRecvWaitScope;
    CKvAppCoreBase* m_pPrevious = nullptr;
};

// Sets InfoRecvWait for the life of the scope.
class KVCORE_API KvRecvWaitScope {
public:
    KvRecvWaitScope(CKvAppCoreBase* app, int seconds);
    ~KvRecvWaitScope();
    KvRecvWaitScope(const KvRecvWaitScope&) = delete;
    KvRecvWaitScope& operator=(const KvRecvWaitScope&) = delete;

private:
    CKvAppCoreBase* m_pApp;
    int m_nSaved;
};

// The reply being handed out now, numbered from 1 over the program's run; 0
// outside a hand-out. A target that stops taking a reply at a broken record
// knows by it where that reply ends.
KVCORE_API uint32_t KvReplyBeingHandedOut();

// The request functions of every dialog, table and document.
KVCORE_API int VORLTransaction(int code, char* text, int len, int flag);
KVCORE_API int VORLTransactionAdd(int code, char* text, int len);
KVCORE_API int VORLTransactionEnd();
KVCORE_API int VORLTransactionRecv(int code, char* text, int len, int flag);
KVCORE_API int VORLInfoReq(int code, const char* text, int len, CVorlTarget* target);
KVCORE_API int VORLInfoReqPaged(
    int code, const char* text, int len, CVorlTarget* target, const KvNextPageRequest& nextPage);
KVCORE_API void VORLDropRequestAhead();
KVCORE_API int VORLInfoReqAdd(int code, const char* text, int len, CVorlTarget* target);
KVCORE_API int VORLInfoReqEnd();
KVCORE_API int VORLBlockedInfoReqEnd(CVorlTarget* target);
KVCORE_API int VORLInfoReqRecv();

// Session-wide passes over the permanent targets.
KVCORE_API int CollectAllInfoRequestsBlocking();
KVCORE_API int StoreAllPermTargets();
KVCORE_API int ResetAllPermTargets();
