/*
 * Keeps the open segments the server holds, one list per resource type with the newest at the
 * front, and charges each hold to budget_. accept opens a name, checks it is not held already and
 * holds the right cell, and only then takes from the budget. release frees the newest hold on a
 * key and refunds its owner. let_go closes a segment, and a name whose removal met a busy probe
 * byte goes to leftovers_ for tidy to retry until its deadline. release_all drains everything and
 * runs on stop and in the destructor.
 */
#include "persist_objects.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <thread>

#include "sync_cells.h"

namespace plinth::persist {
namespace {

using Clock = std::chrono::steady_clock;
using named::Segment;

// How long a name whose removal met a busy probe byte is looked at again. A
// process that decides about a name holds that byte for microseconds.
constexpr auto kLeftoverWait = std::chrono::seconds(10);

// Which cell a type's segment must hold; shared memory is plain bytes.
bool holds_expected_kind(int type, const Segment& segment)
{
    // Any type not named in this switch, kMutexType among them, is expected to hold a mutex cell.
    sync::CellKind kind;
    switch (type) {
    case kShmemType:
        return true;
    case kReslockResourceType:
    case kReslockControlType:
        kind = sync::CellKind::semaphore;
        break;
    case kEventType:
        kind = sync::CellKind::event;
        break;
    default:
        kind = sync::CellKind::mutex;
        break;
    }
    sync::CellHeader header {};
    // A segment smaller than its cell, or one whose header cannot be read, is rejected before the
    // magic and kind are compared.
    if (segment.size() < sync::cell_size(kind) || !segment.read_header(&header, sizeof header))
        return false;
    return header.magic == sync::kCellMagic && header.kind == kind;
}

// Types outside the pattern table give nullopt, so every public method answers 0 for them.
std::optional<std::string> name_of(int type, int key)
{
    const char* pattern = name_pattern(type);
    if (pattern == nullptr)
        return std::nullopt;
    return named::segment_name(pattern, key);
}

} // namespace

HeldObjects::~HeldObjects()
{
    release_all(Clock::now());
}

void HeldObjects::let_go(Segment& segment)
{
    // The path is taken before closing because it is what a leftover retries by.
    std::string path = segment.path();
    if (segment.close_once() == Segment::Attempt::busy)
        leftovers_.push_back(Leftover { std::move(path), Clock::now() + kLeftoverWait });
}

// Every user of the machine asks through the same server, and each hold keeps
// a descriptor: an object already held is not held again, and one user's holds
// are bounded so that the others' go on being served.
std::int32_t HeldObjects::accept(int type, int key, uid_t owner)
{
    auto name = name_of(type, key);
    if (!name)
        return 0;
    std::optional<Segment> segment;
    // Only a busy probe byte becomes kBusy, so the server asks again; every other failure is a
    // plain 0.
    const Segment::Attempt opened = Segment::try_open(*name, segment);
    if (opened != Segment::Attempt::done)
        return opened == Segment::Attempt::busy ? kBusy : 0;
    bool held_already = false;
    // A held entry counts as the same only when its key matches and it is the same file, so a name
    // that now leads to another file is held anew.
    for (const Held& held : held_[type]) {
        if (held.key == key && held.segment.same_file(*segment))
            held_already = true;
    }
    // A duplicate or a wrong kind closes the fresh descriptor and charges nothing to the budget.
    if (held_already || !holds_expected_kind(type, *segment)) {
        let_go(*segment);
        return held_already ? 1 : 0;
    }
    if (!budget_.take(owner)) {
        std::fprintf(stderr,
            "Refused to hold more for user %d: type=%d keyId=%d, %zu held, at most %zu of %llu "
            "descriptors\n",
            static_cast<int>(owner), type, key, budget_.held_by(owner), budget_.allowance(owner),
            static_cast<unsigned long long>(budget_.descriptors()));
        let_go(*segment);
        return kHoldsExhausted;
    }
    std::fprintf(stderr, "Opening resource handle: type=%d keyId=%d name=%s\n", type, key, name->c_str());
    // Pushing to the front makes release, which takes the first match, drop the newest hold.
    held_[type].push_front(Held { key, std::move(*segment), owner });
    return 1;
}

std::int32_t HeldObjects::release(int type, int key)
{
    auto name = name_of(type, key);
    if (!name)
        return 0;
    auto& list = held_[type];
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->key == key) {
            std::fprintf(stderr, "Closing resource handle: type=%d keyId=%d\n", type, key);
            // The refund goes to the user the hold was taken for, whoever asks for the release.
            budget_.give_back(it->owner);
            let_go(it->segment);
            list.erase(it);
            return 1;
        }
    }
    return 0;
}

// Only a name nobody holds goes, so asking for it costs nobody an object.
std::int32_t HeldObjects::remove_stale(int type, int key)
{
    auto name = name_of(type, key);
    if (!name)
        return 0;
    // done gives 1, busy gives kBusy, and anything else gives 0.
    switch (Segment::try_remove_if_stale(*name)) {
    case Segment::Attempt::done:
        return 1;
    case Segment::Attempt::busy:
        return kBusy;
    default:
        return 0;
    }
}

void HeldObjects::release_all(Clock::time_point until)
{
    // Each release finds the front entry itself, since its key is the first match in the list.
    for (int type = 0; type < kResourceTypes; ++type) {
        while (!held_[type].empty())
            release(type, held_[type].front().key);
    }
    // Deadlines are only ever pulled in, so the loop below, which pauses 1 ms per round, ends by
    // until at the latest.
    for (auto& leftover : leftovers_)
        leftover.until = std::min(leftover.until, until);
    while (tidy())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool HeldObjects::tidy()
{
    const auto now = Clock::now();
    // A leftover goes once its removal is no longer busy, whether it was done or failed, or once
    // its deadline has passed.
    std::erase_if(leftovers_, [now](const Leftover& leftover) {
        return Segment::try_remove_path_if_stale(leftover.path) != Segment::Attempt::busy
            || now >= leftover.until;
    });
    return !leftovers_.empty();
}

PersistHeldObject HeldObjects::refusal(uid_t owner) const
{
    // The wire fields are int32, so larger values, such as a descriptor limit of 2^40, are sent as
    // INT32_MAX.
    constexpr auto kMost = static_cast<std::uint64_t>(INT32_MAX);
    return PersistHeldObject { static_cast<std::int32_t>(
                                   std::min<std::uint64_t>(budget_.allowance(owner), kMost)),
        static_cast<std::int32_t>(std::min<std::uint64_t>(budget_.descriptors(), kMost)) };
}

std::vector<PersistHeldObject> HeldObjects::list() const
{
    // Records come out type by type in this order, and within each type newest first.
    static constexpr std::pair<int, int> kListed[]
        = { { kShmemType, PERSIST_KIND_SHMEM }, { kReslockResourceType, PERSIST_KIND_RESLOCK },
              { kEventType, PERSIST_KIND_EVENT }, { kMutexType, PERSIST_KIND_MUTEX } };
    std::vector<PersistHeldObject> records;
    for (auto [type, kind] : kListed) {
        for (const auto& held : held_[type])
            records.push_back(PersistHeldObject { held.key, kind });
    }
    return records;
}

} // namespace plinth::persist
