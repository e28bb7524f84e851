// One persist server serves every user of the machine. No user, however many
// objects or connections it takes, and whatever lock of an object it keeps,
// keeps another from being served; and a stop leaves none of the users' names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "../src/persist_holds.h"
#include "named_test_support.h"
#include "plinth/event.h"
#include "plinth/mutex.h"
#include "plinth/reslock.h"
#include "plinth/shmem.h"

namespace plinth::testing {
namespace {

using PersistSharingTest = NamedObjectTest;

constexpr uid_t kLoneHolder = 60001;
constexpr uid_t kComers[] = { 60002, 60003, 60004, 60005 };

// The names of this test's namespace still in /dev/shm.
std::vector<std::string> names_in_shm(const std::string& ns)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(ns, 0) == 0)
            names.push_back(name);
    }
    return names;
}

// Creates count events from first_key on and leaves them to the server; then
// one more, which must be refused for the bound. 0 when so, else what failed.
int hold_then_be_refused(int first_key, int count)
{
    for (int i = 0; i < count; ++i) {
        PlinthEvent* event = EventCreate(first_key + i);
        if (event == nullptr || EventClose(event) != 1)
            return 2;
    }
    errno = 0;
    if (EventCreate(first_key + count) != nullptr || errno != EDQUOT)
        return 3;
    return 0;
}

// A lone user takes all it may; four users who come later each still get their
// whole share beside it (and no more), and the lone user may not grow into
// theirs. The server runs as the lone user with the capability a host of
// several users gives it (the user itself may not remove the others' names in
// the sticky shm folder): its stop leaves no name of anybody's.
TEST_F(PersistSharingTest, FourUsersEachHoldTheirShareBesideALoneLargeHolderAndAStopLeavesNoName)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "several users need root to change into them";
    constexpr rlim_t kDescriptors = 512;
    ASSERT_TRUE(start_server_with_descriptors(kDescriptors, kLoneHolder, true));
    ASSERT_EQ(owner_of_process(persist::server_pid()), kLoneHolder);
    const persist::HoldBudget budget(kDescriptors);
    const int share = static_cast<int>(budget.share());
    const int alone = static_cast<int>(budget.allowance(kLoneHolder));
    ASSERT_GE(share, 8);
    ASSERT_GT(alone, share) << "a large holder";

    ASSERT_EQ(as_user(kLoneHolder, [alone] { return hold_then_be_refused(1000, alone); }), 0);
    int first_key = 2000;
    for (uid_t comer : kComers) {
        SCOPED_TRACE("user " + std::to_string(comer));
        EXPECT_EQ(as_user(comer, [&] { return hold_then_be_refused(first_key, share); }), 0)
            << "2 its share not given, 3 more than its share given";
        first_key += 1000;
    }
    EXPECT_EQ(held_count(), alone + 4 * share);
    EXPECT_EQ(as_user(kLoneHolder, [] { return EventCreate(9999) == nullptr && errno == EDQUOT ? 0 : 1; }), 0)
        << "the lone holder does not grow into the others' shares";
    ASSERT_FALSE(names_in_shm(ns_).empty());

    EXPECT_EQ(SysStopPersistServer(), 1);
    EXPECT_EQ(persist::server_pid(), 0);
    const auto left = names_in_shm(ns_);
    EXPECT_TRUE(left.empty()) << left.size() << " names left, the first " << left.front();
}

// Ended by a termination signal (the machine shutting down, somebody ending
// it), the server stops as when asked: nothing of anybody's is left behind
// (it runs with the capability to remove every user's names, as above).
TEST_F(PersistSharingTest, AServerEndedBySignalLeavesNoName)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "several users need root to change into them";
    for (int signal : { SIGTERM, SIGINT, SIGHUP }) {
        SCOPED_TRACE(strsignal(signal));
        ASSERT_TRUE(start_server_with_descriptors(1024, kLoneHolder, true));
        const pid_t server = persist::server_pid();
        const int code = as_user(kComers[0], [] {
            PlinthEvent* event = EventCreate(1);
            PlinthMutex* mutex = MutexCreate(2);
            PlinthShmem* shm = ShmemCreate(3, 4096);
            PlinthReslock* lock = ReslockCreate(4);
            if (event == nullptr || mutex == nullptr || shm == nullptr || lock == nullptr)
                return 2;
            return EventClose(event) == 1 && MutexClose(mutex) == 1 && ShmemClose(shm) == 1
                    && ReslockClose(lock) == 1
                ? 0
                : 3;
        });
        ASSERT_EQ(code, 0) << "2 not created, 3 not closed";
        ASSERT_EQ(names_in_shm(ns_).size(), 5u) << "kept by the server";
        ASSERT_EQ(kill(server, signal), 0);
        EXPECT_TRUE(wait_until([] { return persist::server_pid() == 0; }));
        // The server stops taking requests before it lets go of the names, so
        // they go a moment after it stops answering.
        EXPECT_TRUE(wait_until([this] { return names_in_shm(ns_).empty(); }));
        const auto left = names_in_shm(ns_);
        EXPECT_TRUE(left.empty()) << left.size() << " names left, the first " << left.front();
    }
}

// A user that keeps more idle connections open than the server serves at once
// does not shut another user out: the other's Create goes through at once.
TEST_F(PersistSharingTest, IdleConnectionsOfOneUserDoNotKeepAnotherFromCreating)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "several users need root to change into them";
    PlinthEvent* first = EventCreate(1);
    ASSERT_NE(first, nullptr);
    constexpr int kIdle = 300;
    static_assert(kIdle > static_cast<int>(persist::kMaxClients));
    Bystander crowd(kLoneHolder, [] {
        std::vector<int> fds;
        for (int i = 0; i < kIdle; ++i) {
            const int fd = connect_raw();
            if (fd < 0)
                return false;
            fds.push_back(fd);
        }
        return true; // kept open, silent, until the process ends
    });
    ASSERT_TRUE(crowd.ready()) << "the crowd could not connect";
    const int code = as_user(kComers[0], [] {
        PlinthEvent* event = EventCreate(2);
        if (event == nullptr)
            return 2;
        int count = 0;
        if (SysQueryPersistServer(nullptr, 0, &count) != 1 || count != 2)
            return 3;
        return EventClose(EventCondemn(event)) == 1 ? 0 : 4;
    });
    EXPECT_EQ(code, 0) << "2 no create, 3 no query, 4 no release";
    crowd.end();
    EXPECT_EQ(EventClose(EventCondemn(first)), 1);
}

// Sends a hold request for an event on a connection of its own, not waiting
// for the answer.
int ask_to_hold(int key)
{
    const int fd = connect_raw();
    if (fd < 0)
        return -1;
    auto frame = persist::encode_request({ persist::Operation::accept, persist::kEventType, key });
    if (send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) {
        close(fd);
        return -1;
    }
    return fd;
}

bool answered(int fd)
{
    pollfd readable { fd, POLLIN, 0 };
    return poll(&readable, 1, 0) == 1;
}

// The result in the answer on fd (waiting for it), or -100 when none came.
int result_on(int fd)
{
    std::uint8_t header[persist::kReplyHeaderSize];
    if (recv(fd, header, sizeof header, MSG_WAITALL) != static_cast<ssize_t>(sizeof header))
        return -100;
    return persist::get_i32(header);
}

// A process that keeps the lock by which processes decide about an object's
// name (its second byte) holds up requests about that object only: while it
// keeps it, another user's query is answered before any of them, and they get
// "not done" rather than waiting for ever; a release is answered at once and
// the name goes once the byte is free.
TEST_F(PersistSharingTest, AHeldProbeByteDoesNotHoldUpAnotherUsersRequest)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "several users need root to change into them";
    constexpr int kKey = 7;
    PlinthEvent* event = EventCreate(kKey);
    ASSERT_NE(event, nullptr);
    const std::string path = "/dev/shm/" + ns_ + "eventPLNT" + std::to_string(kKey);
    Bystander holder(kLoneHolder, [&path] {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        struct flock probe { };
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = 1;
        probe.l_len = 1;
        return fd >= 0 && fcntl(fd, F_OFD_SETLK, &probe) == 0; // kept until the process ends
    });
    ASSERT_TRUE(holder.ready()) << "the holder could not take the byte";

    std::vector<int> asks;
    for (int i = 0; i < 5; ++i) {
        asks.push_back(ask_to_hold(kKey));
        ASSERT_GE(asks.back(), 0);
    }
    const int code = as_user(kComers[0], [] {
        int count = 0;
        return SysQueryPersistServer(nullptr, 0, &count) == 1 && count == 1 ? 0 : 2;
    });
    EXPECT_EQ(code, 0) << "the query was not answered";
    for (int fd : asks)
        EXPECT_FALSE(answered(fd)) << "a request about the held object was served first";
    for (int fd : asks) {
        EXPECT_EQ(result_on(fd), 0) << "not done while the byte is held";
        close(fd);
    }

    // Let go of while the byte is held: answered at once, and the name goes
    // as soon as the byte is free.
    EXPECT_EQ(EventClose(EventCondemn(event)), 1);
    EXPECT_EQ(held_count(), 0);
    holder.end();
    EXPECT_TRUE(wait_until([&] { return names_in_shm(ns_).empty(); }));
    event = EventCreate(kKey);
    ASSERT_NE(event, nullptr) << "held again as asked";
    EXPECT_EQ(held_count(), 1);
    EXPECT_EQ(EventClose(EventCondemn(event)), 1);
}

} // namespace
} // namespace plinth::testing
