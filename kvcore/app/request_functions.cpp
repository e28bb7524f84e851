// The request functions and the session-wide passes: thin doors to the
// current application object, so that the application program can replace
// any step.
#include "kvcore/app/app_core_base.h"

#include <chrono>
#include <functional>
#include <string>

#include "kvcore/app/profile_settings.h"
#include "kvcore/res/ids.h"
#include "kvcore/router/cvorl.h"
#include "kvcore/router/info_req.h"
#include "kvcore/router/kv_trace.h"
#include "kvcore/router/vorl_target.h"

namespace {
// The application whose request road is open: none while a hook runs in the
// middle of a wait (a repaint, a long operation's display), so that a timer
// poll or any other caller cannot start a request inside the waiting one.
CKvAppCoreBase* App()
{
    CKvAppCoreBase* app = CKvAppCoreBase::Current();
    return app == nullptr || app->IsRoadBusy() ? nullptr : app;
}

// Runs one target's step and tells whoever watches what it cost.
using StepRunner = std::function<int(CVorlPermTarget&, int (CVorlPermTarget::*)())>;

// One step on every permanent target in turn, the long operation's display kept alive between
// them; stops at the first that fails. 1 when all succeeded.
int EveryPermTarget(CKvAppCoreBase* app, int (CVorlPermTarget::*step)(), const StepRunner& run = {})
{
    // By index: a step may add targets to the list.
    auto& targets = CVorlPermTarget::apPermTargets;
    int result = 1;
    for (size_t i = 0; i < targets.size() && result; ++i) {
        app->RunOutsideTheRoad([app] { app->PumpLongOperation(); });
        result = run ? run(*targets[i], step) : (targets[i]->*step)();
    }
    return result;
}

// A trace line for every table whose snapshot needed the host: its time, the part of it spent
// waiting for the host's replies and their number, so that a slow logon shows where it went.
StepRunner TraceSnapshotCost(const CKvAppCoreBase* app)
{
    return [app](CVorlPermTarget& target, int (CVorlPermTarget::*step)()) {
        const CKvAppCoreBase::ReplyWaits before = app->ReplyWaitsSoFar();
        const auto began = std::chrono::steady_clock::now();
        const int result = (target.*step)();
        const auto tookUs
            = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began)
                  .count();
        const CKvAppCoreBase::ReplyWaits& after = app->ReplyWaitsSoFar();
        if (after.replies != before.replies)
            KvTrace("snapshot of table " + std::to_string(target.GetID()) + ": "
                + std::to_string(tookUs / 1000) + " ms, "
                + std::to_string((after.waitedUs - before.waitedUs) / 1000)
                + " ms of it waiting for the host's " + std::to_string(after.replies - before.replies)
                + " replies");
        return result;
    };
}
} // namespace

int VORLTransaction(int code, char* text, int len, int flag)
{
    // A refusal names its field afresh: a failure without a host number (a lost link) must not
    // send the focus to the field of an earlier, unrelated refusal.
    if (fErrorCheckEx != 0)
        nErrorEx = 0;
    CKvAppCoreBase* app = App();
    if (app == nullptr || !app->VORLTransactionAdd(code, text, len))
        return 0;
    return app->VORLTransactionRecv(code, text, len, flag) ? 1 : 0;
}

int VORLTransactionAdd(int code, char* text, int len)
{
    return App() == nullptr ? 0 : App()->VORLTransactionAdd(code, text, len);
}

int VORLTransactionEnd()
{
    return App() == nullptr ? 0 : App()->VORLTransactionEnd();
}

int VORLTransactionRecv(int code, char* text, int len, int flag)
{
    return App() == nullptr ? 0 : App()->VORLTransactionRecv(code, text, len, flag);
}

int VORLInfoReq(int code, const char* text, int len, CVorlTarget* target)
{
    return App() == nullptr ? 0 : App()->VORLInfoReq(code, text, len, target);
}

int VORLInfoReqPaged(
    int code, const char* text, int len, CVorlTarget* target, const KvNextPageRequest& nextPage)
{
    return App() == nullptr ? 0 : App()->VORLInfoReqPaged(code, text, len, target, nextPage);
}

void VORLDropRequestAhead()
{
    // Giving a request up is always safe, even from a hook run outside the road.
    if (CKvAppCoreBase* app = CKvAppCoreBase::Current())
        app->DropRequestAhead();
}

int VORLInfoReqAdd(int code, const char* text, int len, CVorlTarget* target)
{
    return App() == nullptr ? 0 : App()->VORLInfoReqAdd(code, text, len, target);
}

int VORLInfoReqEnd()
{
    return App() == nullptr ? 0 : App()->VORLInfoReqEnd();
}

int VORLBlockedInfoReqEnd(CVorlTarget* target)
{
    return App() == nullptr ? 0 : App()->VORLBlockedInfoReqEnd(target);
}

int VORLInfoReqRecv()
{
    return App() == nullptr ? 0 : App()->VORLInfoReqRecv();
}

int CollectAllInfoRequestsBlocking()
{
    CKvAppCoreBase* app = App();
    if (app == nullptr)
        return 0;
    app->BeginLongOperation(IDS_DOWNLOADING);
    auto& targets = CVorlPermTarget::apPermTargets;
    const int result = EveryPermTarget(app, &CVorlPermTarget::Load, TraceSnapshotCost(app));
    if (result) {
        for (size_t i = 0; i < targets.size(); ++i) {
            if (targets[i]->UpdateReq())
                targets[i]->OnPostUpdateReq();
        }
        if (!aInfoReq.IsEmpty() && app->VORLInfoReqEnd()) {
            // The first load waits in the router for its reply instead of polling.
            KvRecvWaitScope wait(app, CKvAppCoreBase::kWaitSeconds);
            app->WaitWhileRouterTries([app] {
                if (app->VORLInfoReqRecv())
                    return KvWaitRound::Done;
                return pvorl != nullptr && !pvorl->IsCriticalError() && pvorl->GetResult() == VORLST_TIMEOUT
                    ? KvWaitRound::Again
                    : KvWaitRound::Failed;
            });
        }
    }
    app->EndLongOperation();
    return result;
}

int StoreAllPermTargets()
{
    // Saving takes no part in the request road: it may run at any time.
    CKvAppCoreBase* app = CKvAppCoreBase::Current();
    if (app == nullptr)
        return 0;
    app->BeginLongOperation(IDS_STORING_DATA);
    const int result = EveryPermTarget(app, &CVorlPermTarget::Save);
    app->EndLongOperation();
    return result;
}

int ResetAllPermTargets()
{
    // Not from inside a wait: the waiting request still owns the packet and the queue.
    const CKvAppCoreBase* app = CKvAppCoreBase::Current();
    if (app != nullptr && app->IsRoadBusy())
        return 0;
    fPacket = 0;
    aInfoReq.RemoveAll();
    for (CVorlPermTarget* target : CVorlPermTarget::apPermTargets)
        target->Free();
    return 1;
}
