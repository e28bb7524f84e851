/*
 * Implements the per-user hold budget. The constructor carves a pool out of the descriptor limit
 * and fixes one share of it. take asks allowance before counting a hold, and give_back undoes one
 * count. allowance reads by_user_ and total_, and take and give_back always change both together.
 */
#include "persist_holds.h"

#include <algorithm>

namespace plinth::persist {

HoldBudget::HoldBudget(std::uint64_t descriptors)
    : descriptors_(descriptors)
    , pool_(static_cast<std::size_t>(
          std::min<std::uint64_t>(descriptors > kReserve ? descriptors - kReserve : 0, SIZE_MAX / 2)))
    , share_(std::min(pool_ / kShares, kMostForOneUser))
{
}

std::size_t HoldBudget::held_by(uid_t user) const
{
    auto found = by_user_.find(user);
    return found == by_user_.end() ? 0 : found->second;
}

// Example: a pool of 1000 gives a share of 125. If another user holds 50, then room = 950 and kept
// = 4*125 + 75 = 575, so the result is max(125, 375) = 375.
std::size_t HoldBudget::allowance(uid_t user) const
{
    const std::size_t mine = held_by(user);
    const std::size_t others = total_ - mine;
    const std::size_t room = pool_ > others ? pool_ - others : 0;
    // Kept free beyond this user: the newcomers' shares, and what each other
    // user still lacks of its own.
    std::size_t kept = kNewcomers * share_;
    for (const auto& [other, held] : by_user_) {
        if (other != user && held < share_)
            kept += share_ - held;
    }
    const std::size_t within_share = std::min(share_, room);
    const std::size_t beyond_share = room > kept ? room - kept : 0;
    return std::min(std::max(within_share, beyond_share), kMostForOneUser);
}

bool HoldBudget::take(uid_t user)
{
    if (held_by(user) >= allowance(user))
        return false;
    ++by_user_[user];
    ++total_;
    return true;
}

void HoldBudget::give_back(uid_t user)
{
    auto found = by_user_.find(user);
    if (found == by_user_.end())
        return;
    // Erasing at zero keeps by_user_ to holders only, so a user with nothing held is not counted
    // in kept on top of the kNewcomers shares.
    --total_;
    if (--found->second == 0)
        by_user_.erase(found);
}

} // namespace plinth::persist
