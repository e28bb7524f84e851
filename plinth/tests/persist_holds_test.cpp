// How the persist server shares its descriptors among the users who ask it to
// hold objects, step by step as users come, fill up and let go.
#include "../src/persist_holds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace plinth::persist {
namespace {

constexpr uid_t kA = 1000;
constexpr uid_t kB = 1001;
constexpr uid_t kC = 1002;
constexpr uid_t kD = 1003;
constexpr uid_t kE = 1004;
constexpr uid_t kF = 1005;
constexpr uid_t kG = 1006;
// As a want, it leaves the test's loop bounded only by a refusal or by
// HoldBudget::kMostForOneUser.
constexpr std::size_t kAll = SIZE_MAX;

// One step acts for one user on the scenario's budget: first give_back calls of give_back, then
// take until want is reached or a take is refused, and expect exactly taken grants.
struct Step {
    uid_t user;
    std::size_t give_back;
    std::size_t want; // kAll: until refused
    std::size_t taken;
};

// The steps run in order on one budget built from descriptors, so each step sees what the earlier
// ones took and gave back.
struct Scenario {
    const char* name;
    std::uint64_t descriptors;
    std::vector<Step> steps;
};

// 512 descriptors leave a pool of 240 beside the reserve: shares of 30.
const Scenario kScenarios[] = {
    { "a user alone takes all but four shares; four users who come get theirs, a fifth finds the pool full",
        512,
        {
            { kA, 0, kAll, 120 },
            { kB, 0, kAll, 30 },
            { kC, 0, kAll, 30 },
            { kD, 0, kAll, 30 },
            { kE, 0, kAll, 30 },
            { kF, 0, kAll, 0 },
            // Past its share, a user grows again only while the newcomers' shares stay free.
            { kA, 70, kAll, 0 },
            { kF, 0, kAll, 30 },
            { kG, 0, kAll, 30 },
            { kA, 0, kAll, 0 },
        } },
    { "what a present user still lacks of its share is kept for it", 512,
        {
            { kB, 0, 10, 10 },
            { kA, 0, kAll, 90 },
            { kB, 0, kAll, 20 },
            { kC, 0, kAll, 30 },
            { kA, 0, kAll, 0 },
        } },
    { "within its share a user is served while the pool has room", 512,
        {
            { kA, 0, 10, 10 },
            { kB, 0, kAll, 90 },
            { kA, 0, kAll, 20 },
            { kC, 0, kAll, 30 },
            { kD, 0, kAll, 30 },
            { kE, 0, kAll, 30 },
            { kF, 0, kAll, 30 },
            { kG, 0, kAll, 0 },
        } },
    { "a router with a thousand client slots fits under a hard limit of 4096, beside four more users", 4096,
        {
            { kA, 0, kAll, 1912 },
            { kB, 0, kAll, 478 },
            { kC, 0, kAll, 478 },
            { kD, 0, kAll, 478 },
            { kE, 0, kAll, 478 },
        } },
    { "nobody holds more than twice what the largest router needs", std::uint64_t { 1 } << 20,
        {
            { kA, 0, kAll, 8192 },
            { kB, 0, kAll, 8192 },
        } },
    { "a server with no descriptors beside its reserve holds nothing", HoldBudget::kReserve,
        {
            { kA, 0, kAll, 0 },
        } },
};

TEST(PersistHolds, UsersShareTheServersDescriptors)
{
    for (const Scenario& scenario : kScenarios) {
        SCOPED_TRACE(scenario.name);
        // Each scenario starts from a fresh budget, so nothing held in one carries into the next.
        HoldBudget budget(scenario.descriptors);
        for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
            const Step& step = scenario.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1));
            // Giving back comes before taking. In the first scenario, step seven has kA return 70
            // of its 120; it then holds 50 and is still refused at once.
            for (std::size_t n = 0; n < step.give_back; ++n)
                budget.give_back(step.user);
            std::size_t taken = 0;
            // Stopping at kMostForOneUser + 1 grants keeps a budget that never refuses from
            // looping forever. It also shows as a mismatch on taken, because the loop can grant
            // one more than the cap.
            while (taken < step.want && taken <= HoldBudget::kMostForOneUser && budget.take(step.user))
                ++taken;
            EXPECT_EQ(taken, step.taken);
            // Only a step that takes until refused proves that the refusal came at the allowance
            // and not before it.
            if (step.want == kAll) {
                EXPECT_LE(budget.allowance(step.user), budget.held_by(step.user))
                    << "refused only at its allowance";
            }
        }
    }
}

} // namespace
} // namespace plinth::persist
