#pragma once
// How many objects the persist server holds for each user of the machine.
//
// Every hold keeps one of the server's descriptors open, and one server serves
// every user. Of the descriptors it may open, a reserve is kept for its
// connections and its own use; the rest are the pool the holds come from, cut
// into kShares shares. Each user is sure of one share: within its share a user
// is served while the pool has room. Beyond its share a user is served only
// while, after the hold, the pool still has room for the rest of the share of
// each user who holds less than one, and beside that for kNewcomers whole
// shares of users who hold nothing yet. Whoever comes while the pool can hold a
// share therefore gets one: what the users past their shares took never eats
// into it, and users within their shares only take what is theirs. A user alone
// (a router with all its client slots) may take the pool less the newcomers'
// shares; only users past their shares are refused for the others' sake.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <map>

#include "persist_wire.h"

namespace plinth::persist {

class HoldBudget {
public:
    // Descriptors the server keeps for its connections and its own use (its
    // socket, standard streams, /dev/shm lookups).
    static constexpr std::uint64_t kReserve = kMaxClients + 16;
    // No user holds more than a router with every client slot needs, twice over.
    static constexpr std::size_t kMostForOneUser = 8192;
    // The pool is cut into this many shares.
    static constexpr std::size_t kShares = 8;
    // Whole shares kept free for users still to come while anybody grows past
    // its own share.
    static constexpr std::size_t kNewcomers = 4;

    // descriptors: how many the server may have open.
    explicit HoldBudget(std::uint64_t descriptors);

    // The most holds user may have now, given what the others hold.
    std::size_t allowance(uid_t user) const;
    // One hold more for user; false (and nothing counted) past its allowance.
    bool take(uid_t user);
    void give_back(uid_t user);

    std::size_t held_by(uid_t user) const;
    std::size_t share() const { return share_; }
    std::uint64_t descriptors() const { return descriptors_; }

private:
    std::uint64_t descriptors_;
    std::size_t pool_;
    std::size_t share_;
    std::size_t total_ = 0;
    // Only users who hold something.
    std::map<uid_t, std::size_t> by_user_;
};

} // namespace plinth::persist
