#include "kv32/logic/tables/host_table.h"

#include <cstring>
#include <string>
#include <utility>
#include <new>

#include "fw/core/clock.h"
#include "kv32/logic/host/text_format.h"
#include "kv32/logic/res/ids.h"
#include "kv32/logic/res/shell_strings.h"
#include "kv32/logic/res/strings.h"
#include "kv32/logic/tables/table_updates.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"
#include "kvcore/router/cvorl.h"
#include "kvcore/router/kv_trace.h"
#include "kvcore/router/vorl_target.h"
#include "kvcore/values/field_codecs.h"

namespace {

bool SessionUsable()
{
    return pvorl != nullptr && !pvorl->IsError() && !pvorl->IsCriticalError();
}

// The request text, or empty when a field did not fit.
std::string BuildKey(const std::function<void(KvFieldWriter&)>& buildKey)
{
    KvFieldWriter w;
    AppendUserField(w);
    if (buildKey)
        buildKey(w);
    return w.Str();
}

// A snapshot that ended in a broken record holds only part of the table:
// the user learns which table failed rather than working from half a list.
void ShowBrokenSnapshot(const CVorlTarget* target)
{
    const auto* table = dynamic_cast<const CVorlPermTarget*>(target);
    const std::string name = table != nullptr ? Kv32ShellString(table->GetID()) : std::string();
    const std::string text = name.empty() ? Kv32LoadString(IDS_LIST_LOAD_BROKEN)
                                          : KvFillText(Kv32LoadString(IDS_TABLE_LOAD_BROKEN), { name });
    KvMessageBox(text, fw::MB_ICONSTOP);
}

} // namespace

void AppendUserField(KvFieldWriter& w)
{
    // The router logs on with the user cut to 12 bytes, and the host knows it so.
    w.TextCut(pvorl != nullptr ? pvorl->User() : std::string(), 12);
}

namespace {

// The loop of RunSnapshotLoop; `tellBroken` false for a resumption, whose
// table the user was told about already.
int SnapshotLoop(
    int code, CVorlTarget* target, const std::function<void(KvFieldWriter&)>& buildKey, bool tellBroken)
{
    auto* table = dynamic_cast<CHostTableState*>(target);
    // Marks the replies as a snapshot's for as long as the loop runs.
    struct Taking {
        CHostTableState* table;
        explicit Taking(CHostTableState* t)
            : table(t)
        {
            if (table != nullptr)
                table->m_bTakingSnapshot = true;
        }
        ~Taking()
        {
            if (table != nullptr)
                table->m_bTakingSnapshot = false;
        }
    } taking(table);
    fLastRec = 0;
    // A page asked for ahead and not waited for is given up, however the loop ends.
    struct DropAhead {
        ~DropAhead() { VORLDropRequestAhead(); }
    } dropAhead;
    KvNextPageRequest nextPage;
    if (table != nullptr && buildKey)
        nextPage = [table, code, &buildKey](
                       const tagTMSG& last) { return table->NextPageRequest(code, last, buildKey); };
    // What the poll's last call left (its reply not there yet, a late reply dropped) is no
    // fault of this load, which is judged by its own calls; a lost link stays lost.
    if (pvorl != nullptr && !pvorl->IsCriticalError())
        pvorl->ForgetLastResult();
    std::string previous;
    while (fLastRec == 0) {
        if (!SessionUsable())
            return 0;
        std::string key = BuildKey(buildKey);
        if (key.empty() || key == previous)
            return key.empty() ? 0 : 1;
        const uint32_t brokenBefore = KvShortRecordCount();
        if (table != nullptr)
            table->m_bSnapshotCut = false;
        if (!VORLInfoReqPaged(code, key.data(), static_cast<int>(key.size()), target, nextPage))
            return 0;
        if (KvShortRecordCount() != brokenBefore) {
            VORLDropRequestAhead(); // before the message box, whose loop may reach the poll
            if (tellBroken)
                ShowBrokenSnapshot(target);
            if (table == nullptr)
                return 0;
            // The session goes on with what came before the broken record;
            // the next poll asks for the rest.
            table->m_owedSnapshot = CHostTableState::OwedSnapshot { code, buildKey };
            return 1;
        }
        previous = std::move(key);
    }
    return SessionUsable() ? 1 : 0;
}

bool SnapshotOwed(CVorlTarget* target)
{
    const auto* table = dynamic_cast<const CHostTableState*>(target);
    return table != nullptr && table->m_owedSnapshot.has_value();
}

} // namespace

int RunSnapshotLoop(int code, CVorlTarget* target, const std::function<void(KvFieldWriter&)>& buildKey)
{
    return SnapshotLoop(code, target, buildKey, true);
}

namespace {

std::function<void(uint16_t)>& SnapshotResumedHook()
{
    static std::function<void(uint16_t)> hook;
    return hook;
}

// One resumption of a table's owed snapshot. The owed request stays with the
// table until the rest has come: a resumption that fails (a router error, a
// request that could not leave) or meets another broken record owes it still,
// and counts as one of the table's tries.
void ResumeOwedSnapshot(CVorlPermTarget* target, CHostTableState& table)
{
    CHostTableState::OwedSnapshot owed = *table.m_owedSnapshot;
    table.m_owedSnapshot.reset();
    const int result = SnapshotLoop(owed.code, target, owed.buildKey, false);
    const bool cutAgain = table.m_owedSnapshot.has_value();
    table.m_owedSnapshot.reset();
    const uint16_t id = target->GetID();
    // Rows may have come before a break or a failure as well.
    if (SnapshotResumedHook())
        SnapshotResumedHook()(id);
    KvUpdateAllDocuments(id);
    if (result != 0 && !cutAgain)
        return;
    if (++owed.resumes >= kMaxSnapshotResumes) {
        // The user was told of the break when it cut the load; the table now
        // goes on with what it holds, kept in step from here by its subscription.
        KvTrace("table " + std::to_string(id) + ": the rest of its snapshot was given up after "
            + std::to_string(owed.resumes) + " tries; it subscribes with what it holds");
        return;
    }
    owed.notBeforeMs = fw::clock().steadyMs() + (kSnapshotResumeBackoffMs << (owed.resumes - 1));
    table.m_owedSnapshot = std::move(owed);
}

} // namespace

std::function<void(uint16_t tableId)> KvSetSnapshotResumedHook(std::function<void(uint16_t tableId)> hook)
{
    return std::exchange(SnapshotResumedHook(), std::move(hook));
}

void KvResumeOwedSnapshots()
{
    // By index: a target may register or leave while its snapshot runs.
    auto& targets = CVorlPermTarget::apPermTargets;
    for (size_t i = 0; i < targets.size(); ++i) {
        auto* table = dynamic_cast<CHostTableState*>(targets[i]);
        if (table == nullptr || !table->m_owedSnapshot || !SessionUsable())
            continue;
        if (fw::clock().steadyMs() < table->m_owedSnapshot->notBeforeMs)
            continue;
        ResumeOwedSnapshot(targets[i], *table);
    }
}

int SendStandingRequest(int code, CVorlTarget* target, const std::function<void(KvFieldWriter&)>& buildKey)
{
    // A table subscribes once its snapshot is whole.
    if (!SessionUsable() || SnapshotOwed(target))
        return 0;
    const std::string key = BuildKey(buildKey);
    if (key.empty())
        return 0;
    return VORLInfoReqAdd(code, key.data(), static_cast<int>(key.size()), target) ? 1 : 0;
}

void ShowLowMemory()
{
    KvMessageBox(Kv32LoadString(IDS_LOW_MEMORY), fw::MB_ICONEXCLAMATION);
}

CHostTableState::CHostTableState()
{
    ResetNextKey();
    ResetSeqNum();
}

std::string CHostTableState::NextPageRequest(
    int code, const tagTMSG& last, const std::function<void(KvFieldWriter&)>& buildKey)
{
    if (last.nType != code || last.pText == nullptr || last.nLength <= 0)
        return {};
    const auto key = PagingKeyOf(
        code, std::string_view(reinterpret_cast<const char*>(last.pText), static_cast<size_t>(last.nLength)));
    if (!key)
        return {};
    // The key the record will leave once taken in, for as long as the request is built.
    char kept[sizeof m_szNextKey];
    std::memcpy(kept, m_szNextKey, sizeof kept);
    TakeNextKey(*key);
    std::string request = BuildKey(buildKey);
    std::memcpy(m_szNextKey, kept, sizeof kept);
    return request;
}

void CHostTableState::ResetNextKey()
{
    std::memset(m_szNextKey, '0', kNextKeyWidth);
    m_szNextKey[kNextKeyWidth] = '\0';
    ForgetOwedSnapshot();
}

void CHostTableState::ForgetOwedSnapshot()
{
    m_owedSnapshot.reset();
    m_bTakingSnapshot = false;
    m_bSnapshotCut = false;
}

void CHostTableState::CutSnapshotAtBrokenRecord()
{
    if (m_bTakingSnapshot) {
        m_bSnapshotCut = true;
        return;
    }
    const uint32_t reply = KvReplyBeingHandedOut();
    if (!m_bResumesStandingReply || reply == 0 || reply == m_nCutReply)
        return;
    if (m_sCutKey == m_szSeqNum) {
        if (++m_nCutsAtKey > kMaxCutsAtOneKey) {
            KvTrace(std::string("a broken record after sequence number ") + m_szSeqNum
                + " was passed over: the host sent it broken " + std::to_string(kMaxCutsAtOneKey)
                + " times");
            m_nCutsAtKey = 0;
            m_sCutKey.clear();
            return;
        }
    } else {
        m_sCutKey = m_szSeqNum;
        m_nCutsAtKey = 1;
    }
    m_nCutReply = reply;
}

bool CHostTableState::IsReplyCut() const
{
    return m_bSnapshotCut || (m_nCutReply != 0 && m_nCutReply == KvReplyBeingHandedOut());
}

void CHostTableState::ResetSeqNum()
{
    std::memset(m_szSeqNum, '0', kSeqNumWidth);
    m_szSeqNum[kSeqNumWidth] = '\0';
}

void CHostTableState::TakeNextKey(std::string_view field)
{
    char key[kNextKeyWidth + 1];
    const int n = static_cast<int>(field.size() < kNextKeyWidth ? field.size() : kNextKeyWidth);
    Vorl2Str0(key, field.data(), n);
    std::memcpy(m_szNextKey, key, sizeof key);
}

void CHostTableState::TakeSeqNum(std::string_view field)
{
    const size_t n = field.size() < kSeqNumWidth ? field.size() : kSeqNumWidth;
    std::memcpy(m_szSeqNum, field.data(), n);
    m_szSeqNum[n] = '\0';
}

void CHostTableState::AppendNextKey(KvFieldWriter& w) const
{
    w.Text(m_szNextKey, kNextKeyWidth);
}

void CHostTableState::AppendSeqNum(KvFieldWriter& w) const
{
    w.Text(m_szSeqNum, kSeqNumWidth);
}
