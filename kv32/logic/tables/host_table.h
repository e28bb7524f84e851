// What every host data table shares: the resume key of its snapshot loop and
// the sequence number of its standing request, the request texts keyed by the
// logged-on user, the loop itself, the colour elements of its window, and the
// guard that drops a record when memory runs out.
#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kvcore/values/field_writer.h"

class CVorlTarget;
struct tagTMSG;

// Appends the logged-on user's id, left-aligned in 12 bytes.
void AppendUserField(KvFieldWriter& w);

// A snapshot loop: clears fLastRec, then sends the key that buildKey writes
// (after the user field) as a blocking request until the end of the snapshot
// is seen. It also stops when the router session fails, a request fails, the
// key cannot be built, or a request would repeat the one before it (the host
// gave nothing that moved the key, so it would answer the same again).
// 1 when it ended without a failure. A reply with a broken record tells the
// user which table could not be loaded; a host data table then keeps what
// came before the broken record, gives 1 (the session goes on) and owes the
// rest of its snapshot, which the next poll asks for (KvResumeOwedSnapshots).
int RunSnapshotLoop(int code, CVorlTarget* target, const std::function<void(KvFieldWriter&)>& buildKey);

// At the start of a poll, before any request of it is collected: every table
// that owes the rest of its snapshot asks for it from the last good key, as
// its load does; a table subscribes only once its snapshot is whole. A host
// that keeps breaking the snapshot is asked a few times, each later than the
// one before; then the table gives up the rest and subscribes with what it holds.
void KvResumeOwedSnapshots();
// Resumptions of one cut snapshot before the table gives up its rest, and the
// wait before the second of them (doubled for each one after).
inline constexpr int kMaxSnapshotResumes = 3;
inline constexpr int64_t kSnapshotResumeBackoffMs = 500;
// Told the id of a table that took in rows by a resumption (its alert links,
// made when the session began, do not know of them yet).
// Gives the hook it replaces.
std::function<void(uint16_t tableId)> KvSetSnapshotResumedHook(std::function<void(uint16_t tableId)> hook);

// Sends a standing request (the user field, then what buildKey writes) into
// the packet being built. 1 when it was added; 0 also while the table owes
// the rest of its snapshot.
int SendStandingRequest(int code, CVorlTarget* target, const std::function<void(KvFieldWriter&)>& buildKey);

// Shows the low-memory message: a record could not be stored and is dropped.
void ShowLowMemory();

// Runs one record's decoding; a memory shortage shows the low-memory message
// and drops the record.
template <class F> void DecodeGuarded(F&& decode)
{
    try {
        decode();
    } catch (const std::bad_alloc&) {
        ShowLowMemory();
    }
}

class CHostTableState {
public:
    static constexpr int kNextKeyWidth = 8;
    static constexpr int kSeqNumWidth = 10;

    CHostTableState();
    virtual ~CHostTableState() = default;
    CHostTableState(const CHostTableState&) = default;
    CHostTableState& operator=(const CHostTableState&) = default;

    // The resume key a snapshot record of reply type `type` carries, when the table goes on after
    // it and the record tells it before it is taken in; none by default. A table with thousands
    // of pages then has the next one asked for while it takes in the last.
    virtual std::optional<std::string_view> PagingKeyOf(int /*type*/, std::string_view /*record*/) const
    {
        return std::nullopt;
    }
    // The request for the page after a reply whose last message is `last`, as the snapshot loop of
    // `code` would build it once the reply is taken in; empty when the message does not tell it.
    std::string NextPageRequest(
        int code, const tagTMSG& last, const std::function<void(KvFieldWriter&)>& buildKey);

    // "00000000" before the first snapshot request; a new snapshot owes nothing.
    void ResetNextKey();
    void ForgetOwedSnapshot();
    // "0000000000" after a snapshot or a Free.
    void ResetSeqNum();
    // The resume key of a record (trailing blanks stripped).
    void TakeNextKey(std::string_view field);
    void TakeSeqNum(std::string_view field);
    // Each sent back in its full width, so that no later field shifts.
    void AppendNextKey(KvFieldWriter& w) const;
    void AppendSeqNum(KvFieldWriter& w) const;

    char m_szNextKey[kNextKeyWidth + 1];
    char m_szSeqNum[kSeqNumWidth + 1];
    std::vector<uint32_t> m_aColors; // colour elements of the table's window
    std::vector<uint16_t> m_aColorNames; // their captions' string ids

    // The rest of a snapshot that a broken record cut short: its request.
    struct OwedSnapshot {
        int code = 0;
        std::function<void(KvFieldWriter&)> buildKey;
        int resumes = 0; // resumptions tried so far
        int64_t notBeforeMs = 0; // steady clock: the next one waits until then
    };
    std::optional<OwedSnapshot> m_owedSnapshot;
    bool m_bTakingSnapshot = false; // a reply being taken is part of a snapshot
    // A broken record cut the snapshot reply being taken: what follows it
    // waits for the next request, so no record is taken twice or past a gap.
    bool m_bSnapshotCut = false;
    // A broken record was met: during a snapshot, the rest of its reply is left for the next
    // request, which resumes from the last good key. So too in a standing request's reply, in a
    // table whose key moves with every record it takes (m_bResumesStandingReply); a record that
    // breaks again and again at the same key is passed over after a few replies, since the table
    // would otherwise stand still for the rest of the session.
    void CutSnapshotAtBrokenRecord();
    // The rest of the reply being handed out is left for the next request.
    bool IsReplyCut() const;

    bool m_bResumesStandingReply = false;
    static constexpr int kMaxCutsAtOneKey = 3;

private:
    uint32_t m_nCutReply = 0; // the reply whose rest is left, 0 none
    std::string m_sCutKey; // the sequence number the last cuts stopped at
    int m_nCutsAtKey = 0;
};
