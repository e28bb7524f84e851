#include "plinth/reslock.h"

#include <sched.h>
#include <sys/mount.h>

#include <future>
#include <memory>

#include "helpers/reslock_log.h"
#include "named_test_support.h"
#include "plinth/shmem.h"

namespace plinth::testing {
namespace {

constexpr std::uint32_t kReaderCode = 100;
constexpr std::uint32_t kWriterCode = 200; // the writer logs 200 on taking, 201 on leaving

class ReslockTest : public NamedObjectTest {
protected:
    void SetUp() override
    {
        NamedObjectTest::SetUp();
        lock_ = ReslockCreate(31);
        log_ = ShmemCreate(32, 4096);
        ASSERT_NE(lock_, nullptr);
        ASSERT_NE(log_, nullptr);
        control_ = peek("_PLNTctllk%d", 31);
        resource_ = peek("_PLNTreslk%d", 31);
        ASSERT_TRUE(control_ && resource_);
    }
    void TearDown() override
    {
        control_.reset();
        resource_.reset();
        if (log_ != nullptr)
            ShmemClose(ShmemCondemn(log_));
        if (lock_ != nullptr)
            ReslockClose(ReslockCondemn(lock_));
        NamedObjectTest::TearDown();
    }

    sync::SemaphoreCell& control() { return *static_cast<sync::SemaphoreCell*>(control_->base()); }
    sync::SemaphoreCell& resource() { return *static_cast<sync::SemaphoreCell*>(resource_->base()); }

    std::vector<std::uint32_t> log()
    {
        auto* words = static_cast<std::uint32_t*>(ShmemGetPointer(log_));
        return std::vector<std::uint32_t>(
            words + 1, words + 1 + std::min<std::uint32_t>(words[0], kLogEntries));
    }
    void clear_log()
    {
        auto* words = static_cast<std::uint32_t*>(ShmemGetPointer(log_));
        std::atomic_ref<std::uint32_t>(words[kLetGoWord]).store(0);
        std::atomic_ref<std::uint32_t>(words[0]).store(0);
    }
    void let_holder_go()
    {
        auto* words = static_cast<std::uint32_t*>(ShmemGetPointer(log_));
        std::atomic_ref<std::uint32_t>(words[kLetGoWord]).store(1);
    }

    PlinthReslock* lock_ = nullptr;
    PlinthShmem* log_ = nullptr;
    std::optional<named::Segment> control_;
    std::optional<named::Segment> resource_;
};

TEST_F(ReslockTest, TwentyFirstReaderWaits)
{
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(ReslockGetRead(lock_), 1);
    ChildProcess reader({ "reslock-read", "31", "32", std::to_string(kReaderCode) });
    // Blocked for a unit: it announced itself on the resource semaphore.
    ASSERT_TRUE(wait_until([&] { return resource().waiters.load() > 0; }));
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(ReslockReleaseRead(lock_), 1);
    EXPECT_EQ(reader.wait(), 0);
    EXPECT_EQ(log(), std::vector<std::uint32_t> { kReaderCode });
    for (int i = 0; i < 19; ++i)
        ASSERT_EQ(ReslockReleaseRead(lock_), 1);
    EXPECT_EQ(ReslockReleaseRead(lock_), 0) << "more reads released than taken";
    EXPECT_EQ(ReslockGetWrite(lock_), 1);
    EXPECT_EQ(ReslockReleaseWrite(lock_), 1);
}

TEST_F(ReslockTest, ReaderAfterAWaitingWriterWaitsForIt)
{
    ASSERT_EQ(ReslockGetRead(lock_), 1);
    ChildProcess writer({ "reslock-write", "31", "32", std::to_string(kWriterCode) });
    // The writer holds the control semaphore and waits for the last unit (ours).
    ASSERT_TRUE(wait_until([&] { return control().count.load() == 0 && resource().waiters.load() > 0; }));
    // It waits holding none of the other units: they are taken in one step once all are free.
    EXPECT_EQ(resource().count.load(), 19u);
    ChildProcess reader({ "reslock-read", "31", "32", std::to_string(kReaderCode) });
    ASSERT_TRUE(wait_until([&] { return control().waiters.load() > 0; }));
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(ReslockReleaseRead(lock_), 1);
    EXPECT_EQ(writer.wait(), 0);
    EXPECT_EQ(reader.wait(), 0);
    EXPECT_EQ(log(), (std::vector<std::uint32_t> { kWriterCode, kWriterCode + 1, kReaderCode }));
}

TEST_F(ReslockTest, WriterExcludesReadersAndWritersInProcess)
{
    ASSERT_EQ(ReslockGetWrite(lock_), 1);
    EXPECT_EQ(resource().count.load(), 0u);
    EXPECT_EQ(ReslockReleaseWrite(lock_), 1);
    EXPECT_EQ(ReslockReleaseWrite(lock_), 0) << "a second write release would pass the maximum";
    EXPECT_EQ(resource().count.load(), 20u);
}

TEST_F(ReslockTest, OpenAndCondemn)
{
    EXPECT_EQ(ReslockCreate(31), nullptr);
    PlinthReslock* opened = ReslockOpen(31);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(ReslockGetRead(opened), 1);
    EXPECT_EQ(ReslockReleaseRead(opened), 1);
    EXPECT_EQ(ReslockClose(ReslockCondemn(opened)), 1);
    control_.reset();
    resource_.reset();
    // Still ours through lock_; once that goes too, the lock is gone.
    PlinthReslock* again = ReslockOpen(31);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ReslockClose(again), 1);
    EXPECT_EQ(ReslockClose(lock_), 1);
    lock_ = nullptr;
    EXPECT_EQ(ReslockOpen(31), nullptr);
    EXPECT_FALSE(segment_exists(ns_, "_PLNTctllk31"));
    EXPECT_FALSE(segment_exists(ns_, "_PLNTreslk31"));
}

// A thread that takes the lock and gives it back. One that hangs is left
// behind; the process ends it.
class Taker {
public:
    Taker(PlinthReslock* lock, bool write)
    {
        auto done = std::make_shared<std::promise<void>>();
        taken_ = done->get_future();
        std::thread([lock, write, done] {
            if (write ? ReslockGetWrite(lock) == 1 && ReslockReleaseWrite(lock) == 1
                      : ReslockGetRead(lock) == 1 && ReslockReleaseRead(lock) == 1)
                done->set_value();
        }).detach();
    }
    bool done_within(std::chrono::milliseconds limit)
    {
        return taken_.wait_for(limit) == std::future_status::ready;
    }

private:
    std::future<void> taken_;
};

bool takes_within(PlinthReslock* lock, bool write, std::chrono::milliseconds limit)
{
    return Taker(lock, write).done_within(limit);
}

// A process that ends while it holds the lock, or while it waits inside a
// take holding the control semaphore, leaves its units behind: the next taker
// finds its record, sees it gone and gives them back.
TEST_F(ReslockTest, UnitsOfAHolderThatDiedComeBack)
{
    enum class Held { none, read, write };
    struct Case {
        const char* name;
        Held parent; // what this process holds while the child is killed
        const char* child;
        bool waits; // the child is killed inside its take, else holding the lock
    } const cases[] = {
        { "killed inside a read", Held::write, "reslock-read", true },
        { "killed inside a write", Held::read, "reslock-write", true },
        { "killed holding a read", Held::none, "reslock-hold-read", false },
        { "killed holding the write", Held::none, "reslock-hold-write", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.parent == Held::write) {
            ASSERT_EQ(ReslockGetWrite(lock_), 1);
        } else if (c.parent == Held::read) {
            ASSERT_EQ(ReslockGetRead(lock_), 1);
        }
        const std::size_t logged = log().size();
        ChildProcess child({ c.child, "31", "32", std::to_string(kReaderCode) });
        if (c.waits) {
            ASSERT_TRUE(
                wait_until([&] { return control().count.load() == 0 && resource().waiters.load() > 0; }));
        } else {
            ASSERT_TRUE(wait_until([&] { return log().size() > logged; }));
        }
        child.kill_hard();
        if (c.parent == Held::write) {
            ASSERT_EQ(ReslockReleaseWrite(lock_), 1);
        } else if (c.parent == Held::read) {
            ASSERT_EQ(ReslockReleaseRead(lock_), 1);
        }
        // Recovery is looked for every tenth of a second; the limit leaves room
        // for a loaded machine.
        EXPECT_TRUE(takes_within(lock_, true, std::chrono::seconds(2))) << "a writer is still kept out";
        EXPECT_TRUE(takes_within(lock_, false, std::chrono::seconds(2))) << "a reader is still kept out";
        EXPECT_EQ(resource().count.load(), 20u);
        EXPECT_EQ(control().count.load(), 1u);
    }
    // Every unit is back once: a second write release would pass the maximum.
    ASSERT_EQ(ReslockGetWrite(lock_), 1);
    EXPECT_EQ(ReslockReleaseWrite(lock_), 1);
    EXPECT_EQ(ReslockReleaseWrite(lock_), 0);
}

// A lock taken by a process that is alive is never given away, however long
// it is held and however often others look for ended holders.
TEST_F(ReslockTest, LiveHolderKeepsTheLock)
{
    ChildProcess holder({ "reslock-hold-read", "31", "32", std::to_string(kReaderCode) });
    ASSERT_TRUE(wait_until([&] { return !log().empty(); }));
    Taker writer(lock_, true);
    // The writer waits holding the control semaphore, the holder's unit still taken.
    ASSERT_TRUE(wait_until([&] { return control().count.load() == 0 && resource().waiters.load() > 0; }));
    EXPECT_FALSE(writer.done_within(std::chrono::milliseconds(400)));
    EXPECT_EQ(resource().count.load(), 19u) << "the holder's unit stays taken";
    EXPECT_EQ(control().count.load(), 0u) << "the waiting writer keeps later readers out";
    holder.kill_hard();
    EXPECT_TRUE(writer.done_within(std::chrono::seconds(2)));
    EXPECT_EQ(resource().count.load(), 20u);
    EXPECT_EQ(control().count.load(), 1u);
}

// Another process's reader is judged only by what the kernel says of it: a
// holder whose main thread has ended while a worker thread holds the lock, or
// a waiter that cannot read /proc for want of a descriptor, must not break a
// live reader's hold (a writer let in beside it tears what the lock guards).
// A holder that was killed is still recovered, collected by its parent or not.
TEST_F(ReslockTest, OnlyAHolderThatIsGoneLosesItsUnits)
{
    enum class End { let_go, killed, killed_not_collected };
    struct Case {
        const char* name;
        const char* holder;
        const char* waiter;
        End end;
    } const cases[] = {
        { "live reader whose main thread has ended", "reslock-read-until-told-on-worker", "reslock-write",
            End::let_go },
        { "live reader, writer without a free descriptor", "reslock-read-until-told",
            "reslock-write-without-descriptors", End::let_go },
        { "live reader whose main thread has ended, writer without a free descriptor",
            "reslock-read-until-told-on-worker", "reslock-write-without-descriptors", End::let_go },
        { "killed reader, writer without a free descriptor", "reslock-read-until-told",
            "reslock-write-without-descriptors", End::killed },
        { "killed reader whose main thread had ended", "reslock-read-until-told-on-worker", "reslock-write",
            End::killed },
        { "killed reader not yet collected", "reslock-read-until-told", "reslock-write",
            End::killed_not_collected },
        { "killed reader whose main thread had ended, not yet collected", "reslock-read-until-told-on-worker",
            "reslock-write", End::killed_not_collected },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_log();
        ChildProcess holder({ c.holder, "31", "32", std::to_string(kReaderCode) });
        ASSERT_TRUE(wait_until([&] { return !log().empty(); }));
        ChildProcess writer({ c.waiter, "31", "32", std::to_string(kWriterCode) });
        ASSERT_TRUE(wait_until([&] { return control().count.load() == 0 && resource().waiters.load() > 0; }));
        std::vector<std::uint32_t> expected { kReaderCode, kWriterCode, kWriterCode + 1 };
        if (c.end == End::let_go) {
            // Several looks for ended holders happen meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            EXPECT_EQ(log(), std::vector<std::uint32_t> { kReaderCode }) << "the writer broke in";
            let_holder_go();
            expected.insert(expected.begin() + 1, kReaderCode + 1);
        } else if (c.end == End::killed) {
            holder.kill_hard();
        } else {
            kill(holder.pid(), SIGKILL);
        }
        EXPECT_EQ(writer.wait(), std::optional<int>(0));
        EXPECT_EQ(log(), expected);
        if (c.end == End::let_go) {
            EXPECT_EQ(holder.wait(), std::optional<int>(0));
        }
        holder.kill_hard();
        EXPECT_EQ(resource().count.load(), 20u);
        EXPECT_EQ(control().count.load(), 1u);
    }
}

// Why this machine cannot show another user's holder under a /proc that hides
// it, or holders in a pid namespace that kept the outer /proc; empty when it can.
std::string namespaces_refused()
{
    if (geteuid() != 0)
        return "changing to other users and mounting /proc need root";
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit(1);
        if (mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, "hidepid=2") != 0)
            _exit(2);
        _exit(unshare(CLONE_NEWPID) != 0 ? 3 : 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return "no child process to try the namespaces in";
    switch (WEXITSTATUS(status)) {
    case 0:
        return {};
    case 1:
        return "this machine permits no mount namespace of our own";
    case 2:
        return "this machine permits no /proc mounted with hidepid=2";
    default:
        return "this machine permits no pid namespace of our own";
    }
}

// What a holder is judged by when /proc cannot show it: a reader of another
// user under a /proc mounted to hide other users' processes (the writer may
// neither signal it nor see it), and a reader in a pid namespace that kept the
// outer /proc (its id names another process there, or none). A live reader
// keeps its hold through many looks for ended holders; a killed one is
// recovered once its id is free.
TEST_F(ReslockTest, AHolderThatProcCannotShowIsJudgedByTheKernel)
{
    if (const std::string refused = namespaces_refused(); !refused.empty())
        GTEST_SKIP() << refused;
    struct Case {
        const char* name;
        const char* pair;
        bool killed;
    } const cases[] = {
        { "another user's live reader, hidden by /proc", "reslock-pair-hidden-by-proc", false },
        { "another user's killed reader, hidden by /proc", "reslock-pair-hidden-by-proc", true },
        { "live reader in a pid namespace with the outer /proc", "reslock-pair-in-pid-namespace", false },
        { "killed reader in a pid namespace with the outer /proc", "reslock-pair-in-pid-namespace", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_log();
        ChildProcess pair({ c.pair, "31", "32", std::to_string(kReaderCode) });
        ASSERT_TRUE(wait_until([&] { return !log().empty(); }));
        ASSERT_TRUE(wait_until([&] { return control().count.load() == 0 && resource().waiters.load() > 0; }));
        std::vector<std::uint32_t> expected { kReaderCode, kWriterCode, kWriterCode + 1 };
        if (c.killed) {
            auto* words = static_cast<std::uint32_t*>(ShmemGetPointer(log_));
            std::atomic_ref<std::uint32_t>(words[kLetGoWord]).store(2);
        } else {
            // Several looks for ended holders happen meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            EXPECT_EQ(log(), std::vector<std::uint32_t> { kReaderCode }) << "the writer broke in";
            let_holder_go();
            expected.insert(expected.begin() + 1, kReaderCode + 1);
        }
        EXPECT_EQ(pair.wait(), std::optional<int>(0)) << "2 no lock, 3 wrong result, 6 not set up";
        EXPECT_EQ(log(), expected);
        EXPECT_EQ(resource().count.load(), 20u);
        EXPECT_EQ(control().count.load(), 1u);
    }
}

TEST(ReslockThreads, ReadersNeverMeetAWriter)
{
    PlinthReslock* lock = ReslockCreate(0);
    ASSERT_NE(lock, nullptr);
    std::atomic<int> readers { 0 };
    std::atomic<int> writers { 0 };
    std::atomic<int> most_readers { 0 };
    std::atomic<int> clashes { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                bool write = (i + t) % 7 == 0;
                if (write) {
                    ReslockGetWrite(lock);
                    if (writers.fetch_add(1) != 0 || readers.load() != 0)
                        ++clashes;
                    writers.fetch_sub(1);
                    ReslockReleaseWrite(lock);
                } else {
                    ReslockGetRead(lock);
                    int now = readers.fetch_add(1) + 1;
                    if (writers.load() != 0)
                        ++clashes;
                    int seen = most_readers.load();
                    while (now > seen && !most_readers.compare_exchange_weak(seen, now)) { }
                    readers.fetch_sub(1);
                    ReslockReleaseRead(lock);
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(clashes.load(), 0);
    EXPECT_LE(most_readers.load(), 20);
    // Every unit came back: a writer gets the lock at once.
    EXPECT_EQ(ReslockGetWrite(lock), 1);
    EXPECT_EQ(ReslockReleaseWrite(lock), 1);
    EXPECT_EQ(ReslockClose(lock), 1);
}

TEST(ReslockHandles, InvalidHandlesAreRefused)
{
    EXPECT_EQ(ReslockGetRead(nullptr), 0);
    EXPECT_EQ(ReslockReleaseRead(nullptr), 0);
    EXPECT_EQ(ReslockGetWrite(nullptr), 0);
    EXPECT_EQ(ReslockReleaseWrite(nullptr), 0);
    EXPECT_EQ(ReslockCondemn(nullptr), nullptr);
    EXPECT_EQ(ReslockClose(nullptr), 0);
}

} // namespace
} // namespace plinth::testing
