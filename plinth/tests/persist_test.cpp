#include "plinth/persist.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "../src/persist_holds.h"
#include "../src/persist_wire.h"
#include "named_test_support.h"
#include "plinth/event.h"
#include "plinth/mutex.h"
#include "plinth/reslock.h"
#include "plinth/shmem.h"

namespace plinth::testing {
namespace {

using PersistTest = NamedObjectTest;

bool same(const std::vector<PersistHeldObject>& got, const std::vector<std::pair<int, int>>& want)
{
    if (got.size() != want.size())
        return false;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i].key != want[i].first || got[i].kind != want[i].second)
            return false;
    }
    return true;
}

TEST_F(PersistTest, FirstCreateStartsTheServerAndQueryListsKinds)
{
    EXPECT_EQ(persist::server_pid(), 0);
    int count = -1;
    EXPECT_EQ(SysQueryPersistServer(nullptr, 0, &count), 0);

    PlinthMutex* mutex = MutexCreate(5);
    ASSERT_NE(mutex, nullptr);
    EXPECT_GT(persist::server_pid(), 0);
    PlinthEvent* event = EventCreate(6);
    PlinthReslock* lock = ReslockCreate(7);
    PlinthShmem* shm = ShmemCreate(8, 100);
    PlinthShmem* second_shm = ShmemCreate(-9, 100);
    ASSERT_TRUE(event && lock && shm && second_shm);
    // Shared memory, locks (once each), events, mutexes; newest first within each.
    EXPECT_TRUE(same(held(),
        { { -9, PERSIST_KIND_SHMEM }, { 8, PERSIST_KIND_SHMEM }, { 7, PERSIST_KIND_RESLOCK },
            { 6, PERSIST_KIND_EVENT }, { 5, PERSIST_KIND_MUTEX } }));
    // A short buffer still learns the full count.
    PersistHeldObject first {};
    ASSERT_EQ(SysQueryPersistServer(&first, 1, &count), 1);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(first.key, -9);

    EXPECT_EQ(MutexClose(MutexCondemn(mutex)), 1);
    EXPECT_EQ(EventClose(EventCondemn(event)), 1);
    EXPECT_EQ(ReslockClose(ReslockCondemn(lock)), 1);
    EXPECT_EQ(ShmemClose(ShmemCondemn(shm)), 1);
    EXPECT_EQ(ShmemClose(second_shm), 1);
    EXPECT_TRUE(same(held(), { { -9, PERSIST_KIND_SHMEM } }));
}

TEST_F(PersistTest, SecondServerExitsWith183)
{
    PlinthEvent* event = EventCreate(1);
    ASSERT_NE(event, nullptr);
    pid_t first = persist::server_pid();
    std::string program = bin_dir() + "/plinth_o";
    char name[] = "plinth_o";
    char* argv[] = { name, nullptr };
    pid_t second = 0;
    ASSERT_EQ(posix_spawn(&second, program.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_TRUE(wait_until([&] { return waitpid(second, &status, WNOHANG) == second; }));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 183);
    EXPECT_EQ(persist::server_pid(), first);
    EXPECT_EQ(held().size(), 1u);
    EXPECT_EQ(SysRunPersistServer(), 183) << "the same check for a server run in-process";
    EXPECT_EQ(EventClose(EventCondemn(event)), 1);
}

TEST_F(PersistTest, ServerAnswersWithItsRealResult)
{
    PlinthEvent* event = EventCreate(2);
    ASSERT_NE(event, nullptr);
    // Nothing of that name, a type out of range, an object of another kind.
    EXPECT_EQ(persist::PersistAccept(persist::kEventType, 3), 0);
    EXPECT_EQ(persist::PersistAccept(5, 2), 0);
    EXPECT_EQ(persist::PersistAccept(-1, 2), 0);
    EXPECT_EQ(persist::PersistRelease(persist::kEventType, 3), 0);
    // Asked to hold it again: answered as the hold already kept, which one
    // release lets go of.
    EXPECT_EQ(persist::PersistAccept(persist::kEventType, 2), 1);
    EXPECT_TRUE(same(held(), { { 2, PERSIST_KIND_EVENT } }));
    EXPECT_EQ(persist::PersistRelease(persist::kEventType, 2), 1);
    EXPECT_TRUE(held().empty());
    EXPECT_TRUE(segment_exists(ns_, "eventPLNT2")) << "still ours";
    EXPECT_EQ(EventClose(EventCondemn(event)), 1);
    EXPECT_FALSE(segment_exists(ns_, "eventPLNT2"));
}

TEST_F(PersistTest, CreateFailsWithoutAServerAndLeavesNothing)
{
    persist::set_server_program_for_testing("/nonexistent/plinth_o");
    EXPECT_EQ(EventCreate(4), nullptr);
    EXPECT_EQ(ShmemCreate(4, 64), nullptr);
    EXPECT_EQ(ReslockCreate(4), nullptr);
    EXPECT_EQ(MutexCreate(4), nullptr);
    EXPECT_FALSE(segment_exists(ns_, "eventPLNT4"));
    EXPECT_FALSE(segment_exists(ns_, "mmfPLNTshm4"));
    EXPECT_FALSE(segment_exists(ns_, "_PLNTreslk4"));
    EXPECT_FALSE(segment_exists(ns_, "_PLNTctllk4"));
    EXPECT_EQ(EventOpen(4), nullptr);
    // Private objects never need the server.
    PlinthEvent* own = EventCreate(0);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(EventClose(own), 1);
}

TEST_F(PersistTest, ServerKeepsNoDescriptorOfItsStarter)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0); // inheritable on purpose
    PlinthEvent* event = EventCreate(9);
    ASSERT_NE(event, nullptr);
    close(fds[1]);
    // With the write end left only in a long-lived server, this would never end.
    pollfd readable { fds[0], POLLIN, 0 };
    ASSERT_EQ(poll(&readable, 1, 20000), 1);
    char byte = 0;
    EXPECT_EQ(read(fds[0], &byte, 1), 0);
    close(fds[0]);
    EXPECT_EQ(EventClose(EventCondemn(event)), 1);
}

TEST_F(PersistTest, ServerShrugsOffBadFrames)
{
    PlinthEvent* event = EventCreate(11);
    ASSERT_NE(event, nullptr);
    const std::vector<std::vector<std::uint8_t>> frames {
        std::vector<std::uint8_t>(16, 0xff), // wrong magic
        { 0x50, 0x4c, 0x50, 0x53, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, // unknown operation
        { 0x50, 0x4c, 0x50 }, // cut short, then the client goes away
        std::vector<std::uint8_t>(4096, 0x50), // far more than a frame
    };
    for (const auto& frame : frames) {
        int fd = connect_raw();
        ASSERT_GE(fd, 0);
        EXPECT_EQ(send(fd, frame.data(), frame.size(), MSG_NOSIGNAL), static_cast<ssize_t>(frame.size()));
        shutdown(fd, SHUT_WR);
        std::uint8_t reply[8];
        // A bad frame gets no answer, only the end of the connection (a reset
        // when the server left bytes unread).
        EXPECT_LE(recv(fd, reply, sizeof reply, 0), 0);
        close(fd);
    }
    // A client that connects and says nothing does not hold up the others.
    int silent = connect_raw();
    ASSERT_GE(silent, 0);
    EXPECT_TRUE(same(held(), { { 11, PERSIST_KIND_EVENT } }));
    close(silent);
    EXPECT_EQ(EventClose(EventCondemn(event)), 1);
}

// A stop asked by this process: 0 when it was refused and the caller told so.
int stop_refused()
{
    errno = 0;
    const int stopped = SysStopPersistServer();
    return stopped == -1 && errno == EPERM ? 0 : 10 + stopped;
}

// One server serves every user of the machine: whoever started it, every user
// creates, holds and releases named objects through it, and lets go of the
// others' objects as the objects themselves allow. Only the server's own user
// (or root) stops it; anybody else is told that the stop was refused.
TEST_F(PersistTest, OneServerServesEveryUserAndOnlyItsOwnStopsIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "changing to another user needs root";
    constexpr uid_t kNobody = 65534;
    constexpr uid_t kThirdUser = 65533;

    // Started by root: another user's objects are held and let go of.
    PlinthEvent* event = EventCreate(12);
    ASSERT_NE(event, nullptr);
    const pid_t root_server = persist::server_pid();
    ASSERT_GT(root_server, 0);
    int code = as_user(kNobody, [] {
        PlinthShmem* shm = ShmemCreate(40, 64);
        PlinthEvent* own = EventCreate(41);
        PlinthMutex* mutex = MutexCreate(42);
        PlinthReslock* lock = ReslockCreate(43);
        if (shm == nullptr || own == nullptr || mutex == nullptr || lock == nullptr)
            return 2;
        int count = 0;
        if (SysQueryPersistServer(nullptr, 0, &count) != 1 || count != 5)
            return 3;
        if (int refused = stop_refused(); refused != 0)
            return refused;
        // Let go of two, leave two held by the server alone.
        if (MutexClose(MutexCondemn(mutex)) != 1 || ReslockClose(ReslockCondemn(lock)) != 1
            || EventClose(own) != 1 || ShmemClose(shm) != 1)
            return 4;
        return 0;
    });
    ASSERT_NE(code, 100) << "the child could not become another user";
    EXPECT_EQ(code, 0) << "2 no create, 3 no query, 4 no release, 10 + the stop's result when not refused";
    EXPECT_EQ(persist::server_pid(), root_server);
    EXPECT_TRUE(
        same(held(), { { 40, PERSIST_KIND_SHMEM }, { 41, PERSIST_KIND_EVENT }, { 12, PERSIST_KIND_EVENT } }));
    EXPECT_FALSE(segment_exists(ns_, "mutexPLNT42"));
    EXPECT_FALSE(segment_exists(ns_, "_PLNTreslk43"));
    PlinthShmem* theirs = ShmemOpen(40);
    PlinthEvent* their_event = EventOpen(41);
    ASSERT_TRUE(theirs && their_event);
    EXPECT_EQ(ShmemClose(ShmemCondemn(theirs)), 1);
    EXPECT_EQ(EventClose(EventCondemn(their_event)), 1);
    EXPECT_TRUE(same(held(), { { 12, PERSIST_KIND_EVENT } }));
    EXPECT_FALSE(segment_exists(ns_, "mmfPLNTshm40"));
    EXPECT_EQ(EventClose(EventCondemn(event)), 1);
    ASSERT_EQ(SysStopPersistServer(), 1);

    // Started by another user: root's objects are held by it, a third user may
    // not stop it, root may.
    code = as_user(kNobody, [] {
        PlinthEvent* own = EventCreate(50);
        return own != nullptr && EventClose(own) == 1 ? 0 : 2;
    });
    ASSERT_EQ(code, 0);
    const pid_t their_server = persist::server_pid();
    ASSERT_GT(their_server, 0);
    EXPECT_EQ(owner_of_process(their_server), kNobody);
    PlinthShmem* shm = ShmemCreate(51, 64);
    PlinthReslock* lock = ReslockCreate(52);
    ASSERT_TRUE(shm && lock);
    EXPECT_TRUE(same(
        held(), { { 51, PERSIST_KIND_SHMEM }, { 52, PERSIST_KIND_RESLOCK }, { 50, PERSIST_KIND_EVENT } }));
    EXPECT_EQ(as_user(kThirdUser, [] { return stop_refused(); }), 0);
    EXPECT_EQ(persist::server_pid(), their_server);
    PlinthEvent* theirs_too = EventOpen(50);
    ASSERT_NE(theirs_too, nullptr);
    EXPECT_EQ(EventClose(EventCondemn(theirs_too)), 1);
    EXPECT_EQ(ShmemClose(ShmemCondemn(shm)), 1);
    EXPECT_EQ(ReslockClose(ReslockCondemn(lock)), 1);
    EXPECT_TRUE(held().empty());
    EXPECT_EQ(SysStopPersistServer(), 1);
    EXPECT_EQ(persist::server_pid(), 0);
}

// The bound that refused this thread's last hold, as (most for the user,
// descriptors of the server); (-1, -1) when the last hold was not refused.
std::pair<int, int> refusal()
{
    int most = -1;
    int descriptors = -1;
    if (SysPersistHoldRefusal(&most, &descriptors) != 1)
        return { -1, -1 };
    return { most, descriptors };
}

// One server holds every user's objects, a descriptor each. A user alone may
// take all the server's descriptors less the reserve for its connections and
// the shares kept for users still to come; asking past that (a runaway program, or one that
// means harm) gets a refusal that the Create functions report and that names
// the bound, while another user, coming later, still gets its share. A hold
// asked for again is answered as the one already kept and costs nothing.
TEST_F(PersistTest, AUserAloneTakesAllButAnothersShareWhichTheOtherStillGets)
{
    constexpr rlim_t kDescriptors = 512;
    ASSERT_TRUE(start_server_with_descriptors(kDescriptors));
    const persist::HoldBudget budget(kDescriptors);
    const int share = static_cast<int>(budget.share());
    const int alone = static_cast<int>(budget.allowance(geteuid()));
    ASSERT_EQ(alone,
        static_cast<int>(kDescriptors - persist::HoldBudget::kReserve)
            - static_cast<int>(persist::HoldBudget::kNewcomers) * share);
    ASSERT_GE(share, 8);
    ASSERT_LT(alone, 400) << "a bound this test can reach";
    constexpr int kFirstKey = 100;
    std::vector<PlinthEvent*> events;
    for (int i = 0; i < alone; ++i) {
        events.push_back(EventCreate(kFirstKey + i));
        ASSERT_NE(events.back(), nullptr) << "hold " << i + 1 << " of " << alone;
    }
    EXPECT_EQ(held_count(), alone);

    // Past the bound every kind of object is refused with a clear error that
    // names the bound, and nothing of it is left behind.
    const int past = kFirstKey + alone;
    struct Kind {
        const char* name;
        std::function<bool()> create;
        std::vector<std::string> segments;
    } const kinds[] = {
        { "event", [&] { return EventCreate(past) != nullptr; }, { "eventPLNT" } },
        { "mutex", [&] { return MutexCreate(past) != nullptr; }, { "mutexPLNT" } },
        { "shared memory", [&] { return ShmemCreate(past, 64) != nullptr; }, { "mmfPLNTshm" } },
        { "reader/writer lock", [&] { return ReslockCreate(past) != nullptr; },
            { "_PLNTreslk", "_PLNTctllk" } },
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        errno = 0;
        EXPECT_FALSE(kind.create());
        EXPECT_EQ(errno, EDQUOT) << "the refusal is told as such";
        EXPECT_EQ(refusal(), std::make_pair(alone, static_cast<int>(kDescriptors)));
        for (const std::string& segment : kind.segments)
            EXPECT_FALSE(segment_exists(ns_, segment + std::to_string(past)));
    }
    errno = 0;
    EXPECT_EQ(persist::PersistAccept(persist::kEventType, past), 0) << "nothing of that name";
    EXPECT_NE(errno, EDQUOT) << "an object that is not there is not a refusal of the bound";
    EXPECT_EQ(refusal(), std::make_pair(-1, -1));
    // Held already: answered as the hold kept, at the bound as below it.
    EXPECT_EQ(persist::PersistAccept(persist::kEventType, kFirstKey), 1);
    EXPECT_EQ(persist::PersistAccept(persist::kEventType, kFirstKey + alone - 1), 1);
    EXPECT_EQ(held_count(), alone);

    if (geteuid() == 0) {
        // Another user, coming now, gets its whole share and is refused past it.
        constexpr int kTheirFirstKey = 1000;
        const int code = as_user(65534, [share] {
            for (int i = 0; i < share; ++i) {
                if (EventCreate(kTheirFirstKey + i) == nullptr)
                    return 2;
            }
            // Its own repeated hold is answered as kept too.
            if (persist::PersistAccept(persist::kEventType, kTheirFirstKey) != 1)
                return 3;
            errno = 0;
            if (EventCreate(kTheirFirstKey + share) != nullptr || errno != EDQUOT)
                return 4;
            return refusal().first == share ? 0 : 5;
        });
        ASSERT_NE(code, 100) << "the child could not become another user";
        EXPECT_EQ(code, 0)
            << "2 its share not given, 3 a repeated hold refused, 4 more than its share given, "
               "5 the refusal names another bound";
        EXPECT_EQ(held_count(), alone + share);
        for (int i = 0; i < share; ++i) {
            PlinthEvent* theirs = EventOpen(kTheirFirstKey + i);
            ASSERT_NE(theirs, nullptr);
            EXPECT_EQ(EventClose(EventCondemn(theirs)), 1);
        }
    }

    // Alone again: a release makes room for one more.
    EXPECT_EQ(held_count(), alone);
    EXPECT_EQ(EventClose(EventCondemn(events.front())), 1);
    events.erase(events.begin());
    events.push_back(EventCreate(past));
    EXPECT_NE(events.back(), nullptr);
    EXPECT_EQ(held_count(), alone);
    for (PlinthEvent* event : events)
        EXPECT_EQ(EventClose(EventCondemn(event)), 1);
    EXPECT_EQ(held_count(), 0);
    if (geteuid() != 0)
        GTEST_SKIP() << "another user's share could not be tried: changing to another user needs root";
}

TEST_F(PersistTest, StopLetsGoOfEverything)
{
    PlinthShmem* shm = ShmemCreate(10, 64);
    ASSERT_NE(shm, nullptr);
    ASSERT_EQ(ShmemClose(shm), 1);
    EXPECT_TRUE(segment_exists(ns_, "mmfPLNTshm10"));
    EXPECT_EQ(SysStopPersistServer(), 1);
    EXPECT_EQ(persist::server_pid(), 0);
    EXPECT_FALSE(segment_exists(ns_, "mmfPLNTshm10"));
    EXPECT_EQ(SysStopPersistServer(), 0);
}

TEST_F(PersistTest, UnusableNamespaceIsRefused)
{
    setenv("PLINTH_NAMESPACE", "bad/name", 1);
    EXPECT_EQ(EventCreate(1), nullptr);
    EXPECT_EQ(ShmemOpen(1), nullptr);
    EXPECT_EQ(SysQueryPersistServer(nullptr, 0, nullptr), 0);
    setenv("PLINTH_NAMESPACE", std::string(200, 'n').c_str(), 1);
    EXPECT_EQ(MutexCreate(1), nullptr);
    setenv("PLINTH_NAMESPACE", ns_.c_str(), 1);
}

TEST(PersistWire, RequestFrameLayout)
{
    auto frame = persist::encode_request({ persist::Operation::release, 3, -2 });
    const std::array<std::uint8_t, 16> expected { 0x50, 0x4c, 0x50, 0x53, 1, 0, 0, 0, 3, 0, 0, 0, 0xfe, 0xff,
        0xff, 0xff };
    EXPECT_EQ(frame, expected);
    auto decoded = persist::decode_request(frame.data());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->operation, persist::Operation::release);
    EXPECT_EQ(decoded->type, 3);
    EXPECT_EQ(decoded->key, -2);
    auto bad = frame;
    bad[0] ^= 1;
    EXPECT_FALSE(persist::decode_request(bad.data()));
    bad = frame;
    bad[4] = 6;
    EXPECT_FALSE(persist::decode_request(bad.data()));
}

} // namespace
} // namespace plinth::testing
