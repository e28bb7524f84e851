#include "kvcore/app/app_core_base.h"

#include "kvcore/app/main_frame_logic.h"
#include "kvcore/app/reply_fill.h"
#include "kvcore/app/whole_reply.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kvcore/app/message_box.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/res/ids.h"
#include "kvcore/router/cvorl.h"
#include "kvcore/router/info_req.h"
#include "kvcore/router/kv_trace.h"
#include "kvcore/router/vorl_target.h"

int fPacket = 0;
int fTrPacket = 0;
int fLastRec = 0;

namespace {

CKvAppCoreBase* g_current = nullptr;

bool SessionCritical()
{
    return pvorl == nullptr || pvorl->IsCriticalError();
}

int TargetValue(const CVorlTarget* target)
{
    return target == nullptr ? 0 : static_cast<int>(target->GetToken());
}

// Opens the packet with the message, or adds the message to the open one; open is the packet's
// flag. pvorl is set.
int AddToPacket(int& open, int code, const char* text, int len, int value)
{
    if (open == 0)
        pvorl->StartPacket(code, text, len, value);
    else
        pvorl->AddMessage(code, text, len, value);
    if (pvorl->IsError())
        return 0;
    open = 1;
    return 1;
}

// Ends the open packet; clearQueue: the queue describes this packet's requests.
int EndPacket(int& open, bool clearQueue)
{
    if (pvorl == nullptr)
        return 0;
    if (pvorl->EndPacket() == 0) {
        open = 0;
        return 1;
    }
    if (open != 0) {
        // The router may keep a packet whose end failed: the next start would
        // add to it, and its reply would feed old answers to new requests by
        // position. The packet and its queue go together.
        pvorl->DropPacket();
        open = 0;
        if (clearQueue)
            aInfoReq.RemoveAll();
    }
    return 0;
}

// The router still tries to deliver the awaited reply: only a wait cut short
// by the caller's seconds, on a link that is not lost.
bool RouterStillTrying()
{
    return pvorl != nullptr && !pvorl->IsCriticalError() && pvorl->GetResult() == VORLST_TIMEOUT;
}

// What the user is told when the transaction left and no answer came: the
// log-off, the password change and the version check change no order.
unsigned NoAnswerMessageId(int code)
{
    switch (code) {
    case kTrLogoffCode:
        return IDS_LOGOFF_NO_ANSWER;
    case kTrPasswordChangeCode:
        return IDS_PASSWORD_CHANGE_NO_ANSWER;
    case kTrClientVersionCode:
        return IDS_VERSION_CHECK_NO_ANSWER;
    default:
        return IDS_TRANSACTION_NO_ANSWER;
    }
}

} // namespace

CKvAppCoreBase::CKvAppCoreBase()
    : m_pPrevious(g_current)
{
    g_current = this;
}

CKvAppCoreBase::~CKvAppCoreBase()
{
    if (g_current == this)
        g_current = m_pPrevious;
}

CKvAppCoreBase* CKvAppCoreBase::Current()
{
    return g_current;
}

KvRecvWaitScope::KvRecvWaitScope(CKvAppCoreBase* app, int seconds)
    : m_pApp(app)
    , m_nSaved(app->m_nRecvWait)
{
    app->m_nRecvWait = seconds;
}

KvRecvWaitScope::~KvRecvWaitScope()
{
    m_pApp->m_nRecvWait = m_nSaved;
}

void CKvAppCoreBase::RunOutsideTheRoad(const std::function<void()>& hook)
{
    if (!hook)
        return;
    struct Depth {
        int& depth;
        explicit Depth(int& d)
            : depth(d)
        {
            ++depth;
        }
        ~Depth() { --depth; }
    } busy(m_nBusyDepth);
    hook();
}

KvWaitRound CKvAppCoreBase::WaitWhileRouterTries(const std::function<KvWaitRound()>& round)
{
    KvWaitRound result = round();
    if (result != KvWaitRound::Again)
        return result;
    ShowWaitingCursor(true);
    while (result == KvWaitRound::Again) {
        RunOutsideTheRoad([this] { RepaintWhileWaiting(); });
        result = round();
    }
    ShowWaitingCursor(false);
    return result;
}

bool CKvAppCoreBase::DrainOwedReplies()
{
    DropRequestAhead();
    const auto owed = [] { return aInfoReq.GetSize() + (pvorl == nullptr ? 0 : pvorl->OwedReplies()); };
    KvRecvWaitScope wait(this, kWaitSeconds);
    WaitWhileRouterTries([&] {
        const int before = owed();
        if (before == 0 || SessionCritical())
            return KvWaitRound::Done;
        if (!aInfoReq.IsEmpty()) {
            DoReceive();
        } else if (pvorl->Recv(kWaitSeconds) == 0) {
            // No request of the queue or of a wait owns it: it answers nobody.
            KvTrace("a reply that no request awaited was dropped");
        }
        if (owed() == 0)
            return KvWaitRound::Done;
        // Another wait while replies come in or the router still tries; any
        // other outcome means no reply will come to settle what is owed.
        return owed() < before || RouterStillTrying() ? KvWaitRound::Again : KvWaitRound::Failed;
    });
    // A lost link owes nothing any more: what follows is the router's to refuse.
    return owed() == 0;
}

int CKvAppCoreBase::VORLTransactionAdd(int code, char* text, int len)
{
    if (pvorl == nullptr)
        return 0;
    m_bOutcomeUnknown = false;
    if (code != kTrLogoffCode && CMainFrameCoreLogic::CurrentRefusesCommands())
        return 0;
    if (pvorl->IsCriticalError()) {
        // The poll logs off once no dialog is open; until then every transaction says why it
        // does nothing.
        TellLinkLost();
        return 0;
    }
    if (fPacket)
        VORLInfoReqEnd();
    // The transaction's reply must be the next reply to arrive: nothing else
    // may be owed when it leaves.
    if (!DrainOwedReplies()) {
        // A lost link has been told by the router's own message.
        if (!SessionCritical())
            KvMessageBoxId(IDS_EARLIER_REPLIES_OWED, fw::MB_ICONSTOP);
        return 0;
    }
    const bool first = fTrPacket == 0;
    if (!AddToPacket(fTrPacket, code, text, len, kTransactionValue))
        return 0;
    if (first)
        m_nTransactionCode = code;
    return 1;
}

void CKvAppCoreBase::TellLinkLost()
{
    // A run of transactions tells each one's outcome on its own line instead.
    if (!fMulti)
        KvMessageBoxId(IDS_LINK_LOST_NOT_SENT, fw::MB_ICONSTOP);
}

int CKvAppCoreBase::VORLTransactionEnd()
{
    return EndPacket(fTrPacket, false);
}

int CKvAppCoreBase::VORLTransactionRecv(int /*code*/, char* /*text*/, int /*len*/, int /*flag*/)
{
    return 0;
}

int CKvAppCoreBase::VORLInfoReq(int code, const char* text, int len, CVorlTarget* target)
{
    if (!OpenBlockedRequest(code, text, len, target))
        return 0;
    return VORLBlockedInfoReqEnd(target) ? 1 : 0;
}

bool CKvAppCoreBase::OpenBlockedRequest(int code, const char* text, int len, CVorlTarget* target)
{
    if (fPacket)
        VORLInfoReqEnd();
    if (!DrainOwedReplies()) {
        KvTrace("a blocking request was not sent: earlier replies are still owed");
        return false;
    }
    return VORLInfoReqAdd(code, text, len, target) != 0;
}

int CKvAppCoreBase::VORLInfoReqPaged(
    int code, const char* text, int len, CVorlTarget* target, const KvNextPageRequest& nextPage)
{
    if (pvorl == nullptr || text == nullptr || len < 0)
        return 0;
    const std::string request(text, static_cast<size_t>(len));
    const int value = TargetValue(target);
    // Sent ahead on this very link: its reply is still owed, and nothing else went out since.
    const bool sentAhead = m_requestAhead && m_requestAhead->code == code && m_requestAhead->text == request
        && m_requestAhead->value == value && fPacket == 0 && pvorl->OwedReplies() == 1
        && pvorl->AbandonedReplies() == 0;
    if (sentAhead) {
        m_requestAhead.reset();
        m_bPacketLeftAhead = true;
    } else if (!OpenBlockedRequest(code, text, len, target)) {
        return 0;
    }
    // Whatever way the wait ends, the hook and the mark end with it.
    struct ArrivalScope {
        CKvAppCoreBase& app;
        ~ArrivalScope()
        {
            app.m_onReplyArrived = nullptr;
            app.m_bPacketLeftAhead = false;
        }
    } scope { *this };
    m_onReplyArrived = [this, code, &request, value, &nextPage](const std::vector<tagTMSG>& reply) {
        SendRequestAhead(code, request, value, nextPage, reply);
    };
    return VORLBlockedInfoReqEnd(target) ? 1 : 0;
}

void CKvAppCoreBase::SendRequestAhead(int code, const std::string& sent, int value,
    const KvNextPageRequest& nextPage, const std::vector<tagTMSG>& reply)
{
    if (!nextPage || SessionCritical() || fPacket != 0)
        return;
    // The last message of the request's own type: the end-of-reply mark and any broadcast
    // carried along come after the records.
    const auto last
        = std::find_if(reply.rbegin(), reply.rend(), [code](const tagTMSG& m) { return m.nType == code; });
    // No record of its type, or the empty one that ends the load: no page follows.
    if (last == reply.rend() || last->nLength <= 0)
        return;
    const std::string next = nextPage(*last);
    if (next.empty() || next == sent || next.size() > static_cast<size_t>(INT32_MAX))
        return;
    // A request that cannot leave now is sent in its turn, after this reply is taken.
    if (AddToPacket(fPacket, code, next.data(), static_cast<int>(next.size()), value)
        && EndPacket(fPacket, false))
        m_requestAhead = RequestAhead { code, next, value };
}

void CKvAppCoreBase::DropRequestAhead()
{
    if (!m_requestAhead)
        return;
    m_requestAhead.reset();
    // Its reply is still owed: dropped when it comes, so that it answers no other request.
    if (pvorl != nullptr && !pvorl->IsCriticalError())
        pvorl->AbandonReply();
}

int CKvAppCoreBase::VORLInfoReqAdd(int code, const char* text, int len, CVorlTarget* target)
{
    if (pvorl == nullptr)
        return 0;
    DropRequestAhead();
    if (fPacket == 0)
        aInfoReq.RemoveAll();
    return AddToPacket(fPacket, code, text, len, TargetValue(target));
}

int CKvAppCoreBase::VORLInfoReqEnd()
{
    if (m_bPacketLeftAhead) {
        m_bPacketLeftAhead = false;
        return 1;
    }
    return EndPacket(fPacket, true);
}

int CKvAppCoreBase::VORLBlockedInfoReqEnd(CVorlTarget* /*target*/)
{
    return 0;
}

int CKvAppCoreBase::VORLInfoReqRecv()
{
    return 0;
}

void CKvAppCoreBase::DoRequest()
{
    if (IsRoadBusy() || IsHandingOut())
        return;
    DropRequestAhead();
    if (!SessionCritical()) {
        // A reply whose wait has ended is still owed: it has to arrive (and be
        // dropped) before a new packet whose reply it could be taken for.
        if (pvorl->AbandonedReplies() > 0) {
            pvorl->Recv(0);
            return;
        }
        // A reply dropped or a wait cut short before this poll is no error of its requests:
        // left standing, it would keep every table from asking until some other call succeeded.
        pvorl->ForgetLastResult();
        CollectAllRequests();
        if (!aInfoReq.IsEmpty())
            VORLInfoReqEnd();
    } else if (!IsModalState()) {
        PostMainCommand(ID_KV_LOGOFF);
    }
}

void CKvAppCoreBase::DoReceive()
{
    if (IsRoadBusy() || IsHandingOut())
        return;
    DropRequestAhead();
    if (!SessionCritical()) {
        VORLInfoReqRecv();
        if (CanForceLogoff() && m_bForceLogoff) {
            PostMainCommand(ID_KV_FORCE_LOGOFF);
            m_bForceLogoff = 0;
        }
    } else if (!IsModalState()) {
        PostMainCommand(ID_KV_LOGOFF);
    }
}

void CKvAppCoreBase::DoCommand(const char* command)
{
    if (command != nullptr && std::strcmp(command, "LOGOFF") == 0) {
        m_bForceLogoff = 1;
        // From now on nothing opens: the user hears of the logoff at the next poll.
        CMainFrameCoreLogic::NoteCurrentSessionEnding(CMainFrameCoreLogic::EndRoad::HostLogoff);
    }
}

void CKvAppCoreBase::CollectAllRequests()
{
    // Dialogs pumped during a blocking receive can reach the poll again.
    if (m_bCollecting)
        return;
    m_bCollecting = true;
    // By index: a target may register or leave while it builds its request.
    auto& targets = CVorlPermTarget::apPermTargets;
    for (size_t i = 0; i < targets.size(); ++i) {
        CVorlPermTarget* target = targets[i];
        if (target->UpdateReq())
            target->OnPostUpdateReq();
    }
    CollectAllDocumentsReqs();
    m_bCollecting = false;
}

int CKvAppCoreBase::WaitForReply()
{
    if (pvorl == nullptr)
        return 0;
    const auto began = std::chrono::steady_clock::now();
    const KvWaitRound result = WaitWhileRouterTries([] {
        if (pvorl == nullptr)
            return KvWaitRound::Failed;
        if (pvorl->Recv(kWaitSeconds) == 0)
            return KvWaitRound::Done;
        return RouterStillTrying() ? KvWaitRound::Again : KvWaitRound::Failed;
    });
    m_replyWaits.waitedUs
        += std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began)
               .count();
    if (result == KvWaitRound::Done) {
        ++m_replyWaits.replies;
        return 1;
    }
    // A failure that leaves the link standing (a plug-in's, say) may still be
    // followed by the reply; nobody waits for it any more.
    if (pvorl != nullptr && !pvorl->IsCriticalError())
        pvorl->AbandonReply();
    return 0;
}

int CKvAppCoreBase::ReceiveInfoReplies(int timeoutSeconds)
{
    if (pvorl == nullptr)
        return 0;
    if (pvorl->Recv(timeoutSeconds) != 0) {
        // The router holds no request awaiting a reply: none will come for the
        // queue, and a queue that never empties would stop every later poll.
        if (pvorl->GetResult() == VORLST_NOTHING_PENDING)
            aInfoReq.RemoveAll();
        return 0;
    }
    int count = 0;
    if (pvorl->NumMessages(&count) != 0)
        return 0;
    // The packet answers the queue as it stands now; targets may queue new
    // requests while they take their data, so work on a copy.
    std::vector<CInfoReq> entries;
    entries.reserve(static_cast<size_t>(aInfoReq.GetSize()));
    for (int i = 0; i < aInfoReq.GetSize(); ++i)
        entries.push_back(aInfoReq.GetAt(i));
    aInfoReq.RemoveAll();
    const KvWholeReply reply = KvReadWholeReply(count);
    if (!reply.whole)
        return 0;

    KvReplyFill fill;
    HandOut([&] {
        size_t entry = 0;
        bool carriedData = false;
        const auto targetOf = [&](size_t e) { return e < entries.size() ? entries[e].GetTarget() : nullptr; };
        for (tagTMSG message : reply.messages) {
            fill.Add(message);
            if (message.nLength == 0) {
                CVorlTarget* target = targetOf(entry);
                if (target != nullptr && carriedData)
                    target->OnPostReceive();
                ++entry;
                carriedData = false;
                continue;
            }
            if (CVorlTarget* target = targetOf(entry))
                target->StoreDataItem(&message);
            carriedData = carriedData || message.nLength > 1;
        }
        if (carriedData) {
            if (CVorlTarget* target = targetOf(entry))
                target->OnPostReceive();
        }
    });
    CMainFrameCoreLogic::NoteReplyFill(fill.IsFull());
    return 1;
}

int CKvAppCoreBase::ReceiveBlockedReply(CVorlTarget* target)
{
    if (!VORLInfoReqEnd())
        return 0;
    const uint32_t token = target == nullptr ? 0 : target->GetToken();
    const int received = ReceiveReplyPacket([token](const tagTMSG& m) {
        if (m.nLength == 0) {
            fLastRec = 1;
            return;
        }
        // Looked up for every message: the target may close while it takes one.
        if (CVorlTarget* live = CVorlTarget::FromToken(token)) {
            tagTMSG message = m;
            live->StoreDataItem(&message);
        }
    });
    aInfoReq.RemoveAll();
    return received;
}

namespace {
uint32_t g_lastReplyNumber = 0;
uint32_t g_replyHandedOut = 0;
} // namespace

uint32_t KvReplyBeingHandedOut()
{
    return g_replyHandedOut;
}

void CKvAppCoreBase::HandOut(const std::function<void()>& deliver)
{
    struct Depth {
        int& depth;
        uint32_t outer = g_replyHandedOut;
        explicit Depth(int& d)
            : depth(d)
        {
            ++depth;
            g_replyHandedOut = ++g_lastReplyNumber == 0 ? ++g_lastReplyNumber : g_lastReplyNumber;
        }
        ~Depth()
        {
            --depth;
            g_replyHandedOut = outer;
        }
    } handingOut(m_nHandOutDepth);
    deliver();
}

int CKvAppCoreBase::ReceiveReplyPacket(const std::function<void(const tagTMSG&)>& onMessage)
{
    if (!WaitForReply())
        return 0;
    int count = 0;
    if (pvorl->NumMessages(&count) != 0)
        return 0;
    const auto arrived = std::exchange(m_onReplyArrived, nullptr);
    const KvWholeReply reply = KvReadWholeReply(count);
    // A reply read whole may send the next page before it is taken in; its own outcome is not
    // that request's.
    if (reply.whole && arrived)
        arrived(reply.messages);
    HandOut([&] {
        for (const tagTMSG& m : reply.messages) {
            if (onMessage)
                onMessage(m);
        }
    });
    return reply.whole ? 1 : 0;
}

int CKvAppCoreBase::ReceiveTransactionReply(
    const std::function<void(const tagTMSG&)>& onMessage, bool tellUser)
{
    m_bOutcomeUnknown = false;
    if (fTrPacket && !VORLTransactionEnd())
        return 0; // never left: the router's message said why
    if (ReceiveReplyPacket(onMessage))
        return 1;
    // The packet left and no verdict came back: the host may have carried
    // the transaction out, and sending it again could do it twice.
    m_bOutcomeUnknown = true;
    if (tellUser)
        TellNoAnswer();
    return 0;
}

void CKvAppCoreBase::TellNoAnswer() const
{
    KvMessageBoxId(NoAnswerMessageId(m_nTransactionCode), fw::MB_ICONSTOP);
}
