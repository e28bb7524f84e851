#pragma once
// The objects the persist server holds, by resource type, and what it does to
// them for its clients. Nothing here waits on another process: a name that some
// process is deciding about at that moment (it holds the name's probe byte)
// answers busy, and the server asks again later without holding up the others.
#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "named_segment.h"
#include "persist_holds.h"
#include "persist_wire.h"
#include "plinth/persist.h"

namespace plinth::persist {

// Beside 1 done, 0 not done and kHoldsExhausted, the server's own answer for
// "another process was deciding about the name; ask again later". It never goes
// to a client.
constexpr std::int32_t kBusy = 2;

class HeldObjects {
public:
    explicit HeldObjects(std::uint64_t descriptors)
        : budget_(descriptors)
    {
    }
    HeldObjects(const HeldObjects&) = delete;
    HeldObjects& operator=(const HeldObjects&) = delete;
    ~HeldObjects();

    // 1 held (held already counts), 0 nothing of that name and kind, kBusy, or
    // kHoldsExhausted past owner's allowance.
    std::int32_t accept(int type, int key, uid_t owner);
    // Lets go of the newest hold on (type, key): 1 when there was one.
    std::int32_t release(int type, int key);
    // Removes the names of (type, key) that nobody holds: 1 when none is left
    // stale, kBusy, 0 otherwise.
    std::int32_t remove_stale(int type, int key);
    // Lets go of everything and removes the names nobody else holds, looking
    // again at busy names until `until`.
    void release_all(std::chrono::steady_clock::time_point until);
    // Looks again at names whose removal met a busy probe byte; true while some wait.
    bool tidy();

    // The bound that refused owner: (its allowance, the server's descriptors).
    PersistHeldObject refusal(uid_t owner) const;
    // Reader/writer locks are listed once, by their resource semaphore.
    std::vector<PersistHeldObject> list() const;

private:
    struct Held {
        std::int32_t key;
        named::Segment segment;
        uid_t owner;
    };
    struct Leftover {
        std::string path;
        std::chrono::steady_clock::time_point until;
    };

    // Lets go of segment; a name left busy is looked at again later.
    void let_go(named::Segment& segment);

    HoldBudget budget_;
    std::array<std::list<Held>, kResourceTypes> held_;
    std::vector<Leftover> leftovers_;
};

} // namespace plinth::persist
