/*
 * Keeps a process-wide registry from 32-bit tokens to live targets, so queued requests name a
 * target by token rather than by pointer. Building a target registers it under a fresh token,
 * destroying it removes the entry, and FromToken then returns null. StoreDataItem wraps a
 * message's text in a CRecordReader, runs Decode, and counts and traces any record that ran short.
 * Permanent targets list themselves in apPermTargets and queue a permanent request in aInfoReq
 * after an update request. CInfoReqArray stores its requests in an archive as kind, id and token.
 */
#include "kvcore/router/vorl_target.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "fw/core/archive.h"
#include "kvcore/router/info_req.h"
#include "kvcore/router/kv_trace.h"
#include "kvcore/router/record_reader.h"

namespace {

// The value a transaction message carries; no target may look like it.
constexpr uint32_t kTransactionValue = 4138027;

// A function-local static is built on first use, so a target constructed during static
// initialisation still finds the registry.
std::unordered_map<uint32_t, CVorlTarget*>& Registry()
{
    static std::unordered_map<uint32_t, CVorlTarget*> registry;
    return registry;
}

// After next reaches UINT32_MAX, ++ wraps it to 0, which is skipped, so the next candidate is 1
// unless that token is still live.
uint32_t NextToken()
{
    static uint32_t next = 0;
    auto& registry = Registry();
    // Tokens are not reused while their target lives; after a wrap the search
    // skips the live ones.
    do {
        ++next;
    } while (next == 0 || next == kTransactionValue || registry.count(next) != 0);
    return next;
}

uint32_t g_shortRecords = 0;

} // namespace

uint32_t KvShortRecordCount()
{
    return g_shortRecords;
}

void TraceShortRecord(const tagTMSG& message)
{
    ++g_shortRecords;
    KvTrace("record of type " + std::to_string(message.nType) + " dropped: " + std::to_string(message.nLength)
        + " bytes are fewer than its fields need");
}

std::vector<CVorlPermTarget*> CVorlPermTarget::apPermTargets;
CInfoReqArray aInfoReq;

CVorlTarget::CVorlTarget()
    : m_nToken(NextToken())
{
    Registry().emplace(m_nToken, this);
}

CVorlTarget::~CVorlTarget()
{
    Registry().erase(m_nToken);
}

CVorlTarget* CVorlTarget::FromToken(uint32_t token)
{
    const auto it = Registry().find(token);
    return it == Registry().end() ? nullptr : it->second;
}

int CVorlTarget::StoreDataItem(tagTMSG* message)
{
    if (message == nullptr || message->pText == nullptr)
        return 0;
    // A negative length counts as empty, so the reader fails on the first field wider than zero
    // and the record is traced as short.
    const size_t length = message->nLength < 0 ? 0 : static_cast<size_t>(message->nLength);
    CRecordReader reader(reinterpret_cast<const char*>(message->pText), length);
    Decode(reader);
    if (!reader.Ok())
        TraceShortRecord(*message);
    // The result is 1 whether or not the record was short; the shortfall shows only in the count
    // and the trace.
    return 1;
}

CVorlPermTarget::CVorlPermTarget()
{
    apPermTargets.push_back(this);
}

CVorlPermTarget::~CVorlPermTarget()
{
    const auto it = std::find(apPermTargets.begin(), apPermTargets.end(), this);
    if (it != apPermTargets.end())
        apPermTargets.erase(it);
}

void CVorlPermTarget::OnPostUpdateReq()
{
    aInfoReq.Add(INFOREQ_PERMANENT, m_wID, this);
}

CArrayPerm::~CArrayPerm() = default;

void CArrayPerm::Free()
{
    // RemoveAll sets the size to 0, which frees every block and waits for any page warming.
    m_nState = 0;
    RemoveAll();
}

CVorlTarget* CInfoReq::GetTarget() const
{
    // Token 0 is never handed out, so it stands for no target without a lookup.
    return nTarget == 0 ? nullptr : CVorlTarget::FromToken(nTarget);
}

void CInfoReqArray::Add(int32_t kind, int32_t id, const CVorlTarget* target)
{
    m_items.push_back(CInfoReq { kind, id, target == nullptr ? 0u : target->GetToken() });
}

void CInfoReqArray::ClearTarget(const CVorlTarget* target)
{
    if (target == nullptr)
        return;
    for (CInfoReq& r : m_items) {
        // A zeroed token makes GetTarget return null while the request stays queued.
        if (r.nTarget == target->GetToken())
            r.nTarget = 0;
    }
}

void CInfoReqArray::Serialize(fw::Archive& ar)
{
    constexpr std::size_t kRequestBytes = 12;
    if (ar.isStoring()) {
        ar.writeCount(static_cast<std::uint32_t>(m_items.size()));
        for (const CInfoReq& r : m_items) {
            ar.writeLong(r.nKind);
            ar.writeLong(r.nID);
            ar.writeDWord(r.nTarget);
        }
        return;
    }
    const std::uint32_t count = ar.readCount(kRequestBytes);
    std::vector<CInfoReq> read;
    read.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        CInfoReq r;
        r.nKind = ar.readLong();
        r.nID = ar.readLong();
        r.nTarget = ar.readDWord();
        read.push_back(r);
    }
    // The requests are read into a separate vector and moved in at the end, so a read that throws
    // leaves the existing queue as it was.
    m_items = std::move(read);
}

int IsInfoReqQueueEmpty()
{
    return aInfoReq.IsEmpty() ? 1 : 0;
}
