// A name lives as long as its holders, whatever becomes of the persist server,
// on a host of several users: the server ending (killed, or stopped while
// another user holds an object, or while a process keeps a name's probe byte)
// leaves nothing that keeps any user from creating the key again; and no user,
// the server's own included, may remove, replace or republish another's live
// object. The server here runs as a plain user, without any capability.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "named_kinds.h"

namespace plinth::testing {
namespace {

using PersistLifetimeTest = NamedObjectTest;

constexpr uid_t kServerUser = 61001;
constexpr uid_t kMaker = 61002;
constexpr uid_t kHolder = 61003;
constexpr uid_t kThird = 61004;

// Each kind's object gets a key of its own: first_key, first_key + 1...
bool for_each_kind(int first_key, const std::function<bool(const Kind&, int key)>& step)
{
    int key = first_key;
    for (const Kind& kind : kinds()) {
        if (!step(kind, key++))
            return false;
    }
    return true;
}

int code_of(bool done)
{
    return done ? 0 : 2;
}

// Takes the probe byte (the second) of every name of the kinds' objects, as a
// process deciding about them would, and keeps it until the process ends.
bool take_probe_bytes(int first_key)
{
    return for_each_kind(first_key, [](const Kind& kind, int key) {
        for (const char* pattern : kind.patterns) {
            const int fd
                = ::open(("/dev/shm/" + *named::segment_name(pattern, key)).c_str(), O_RDWR | O_CLOEXEC);
            struct flock probe { };
            probe.l_type = F_WRLCK;
            probe.l_whence = SEEK_SET;
            probe.l_start = 1;
            probe.l_len = 1;
            if (fd < 0 || fcntl(fd, F_OFD_SETLK, &probe) != 0)
                return false;
        }
        return true;
    });
}

// Whether the server no longer answers and has let go of everything: it has
// ended (a zombie no longer holds any descriptor).
bool server_gone(pid_t server)
{
    std::ifstream stat("/proc/" + std::to_string(server) + "/stat");
    std::string pid, name, state;
    return persist::server_pid() == 0 && (!(stat >> pid >> name >> state) || state == "Z");
}

enum class End { killed, stopped, stopped_with_probe_bytes_held };

const char* text_of(End end)
{
    switch (end) {
    case End::killed:
        return "killed";
    case End::stopped:
        return "stopped by SIGTERM";
    default:
        return "stopped by SIGTERM with the probe bytes held";
    }
}

// The maker creates one object of each kind and leaves it to the server of a
// third user; another user holds them while the server ends. Once nobody
// holds them, a third user creates each key again while the maker's stale
// names are still there (the new server, of the maker or of the third user,
// may or may not remove them); the maker may not create it while the third's
// lives, and does once that is gone; and in the end no name is left.
TEST_F(PersistLifetimeTest, AfterTheServerEndsUnderAHolderEveryUserCreatesTheKeysAgain)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "several users need root to change into them";
    int first_key = 100;
    // Each end, and a next server of each user: whether it may remove the
    // maker's stale names or the third user steps over them.
    const struct {
        End end;
        uid_t next_server;
    } rounds[] = { { End::killed, kMaker }, { End::killed, kThird }, { End::stopped, kThird },
        { End::stopped_with_probe_bytes_held, kMaker } };
    for (const auto& [end, next_server] : rounds) {
        SCOPED_TRACE(
            std::string("server ") + text_of(end) + ", the next one of user " + std::to_string(next_server));
        first_key += 10;
        ASSERT_TRUE(start_server_with_descriptors(1024, kServerUser));
        const pid_t server = persist::server_pid();
        ASSERT_EQ(owner_of_process(server), kServerUser);
        ASSERT_EQ(as_user(kMaker,
                      [&] {
                          return code_of(for_each_kind(first_key,
                              [](const Kind& kind, int key) { return kind.create_and_leave(key); }));
                      }),
            0);
        {
            Bystander holder(kHolder, [&] {
                return for_each_kind(
                    first_key, [](const Kind& kind, int key) { return kind.open_and_keep(key); });
            });
            ASSERT_TRUE(holder.ready()) << "the holder could not open the objects";
            std::optional<Bystander> prober;
            if (end == End::stopped_with_probe_bytes_held) {
                prober.emplace(kThird, [&] { return take_probe_bytes(first_key); });
                ASSERT_TRUE(prober->ready()) << "the probe bytes could not be taken";
            }
            ASSERT_EQ(kill(server, end == End::killed ? SIGKILL : SIGTERM), 0);
            ASSERT_TRUE(wait_until([server] { return server_gone(server); }));
            for_each_kind(first_key, [](const Kind& kind, int key) {
                EXPECT_EQ(names_left(kind, key).size(), kind.patterns.size())
                    << kind.name << ": the holder still holds it";
                return true;
            });
        }

        ASSERT_TRUE(start_server_with_descriptors(1024, next_server));
        for_each_kind(first_key, [](const Kind& kind, int key) {
            SCOPED_TRACE(kind.name);
            EXPECT_EQ(as_user(kThird, [&] { return code_of(kind.create_and_leave(key)); }), 0)
                << "a third user creates the key";
            EXPECT_EQ(as_user(kMaker, [&] { return code_of(kind.create_condemn_close(key)); }), 2)
                << "nobody creates it a second time while it lives";
            EXPECT_EQ(as_user(kHolder, [&] { return code_of(kind.open_condemn_close(key)); }), 0)
                << "the third user's object is the key's";
            EXPECT_EQ(as_user(kMaker, [&] { return code_of(kind.create_condemn_close(key)); }), 0)
                << "the maker creates the key again";
            EXPECT_EQ(as_user(kThird, [&] { return code_of(kind.create_condemn_close(key)); }), 0)
                << "and so does the third user";
            EXPECT_TRUE(names_left(kind, key).empty()) << joined(names_left(kind, key));
            return true;
        });
        EXPECT_EQ(SysStopPersistServer(), 1);
    }
}

// Sends a raw request for an operation the server does not know (the one that
// once handed out files) and says whether anything but a closed connection,
// or any descriptor, came back.
bool server_hands_out_something(std::uint32_t operation)
{
    const int fd = connect_raw();
    if (fd < 0)
        return true;
    auto frame = persist::encode_request({ persist::Operation::accept, 0, 0 });
    persist::put_i32(frame.data() + 4, static_cast<std::int32_t>(operation));
    std::uint8_t header[persist::kReplyHeaderSize];
    iovec part { header, sizeof header };
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] {};
    msghdr message {};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const bool sent
        = send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(frame.size());
    const ssize_t got = sent ? recvmsg(fd, &message, MSG_CMSG_CLOEXEC) : -1;
    const bool descriptor = got > 0 && CMSG_FIRSTHDR(&message) != nullptr;
    close(fd);
    return !sent || got != 0 || descriptor;
}

// What a user tries on another user's live object through the file system;
// 0 when each is refused, else which was not.
int tamper_with(const std::string& path, const Kind& kind, int key)
{
    if (unlink(path.c_str()) == 0 || errno != EPERM)
        return 10;
    const std::string own = "/dev/shm/" + *named::object_namespace() + "own" + std::to_string(getuid());
    const int made = ::open(own.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (made < 0)
        return 11;
    close(made);
    const bool replaced = rename(own.c_str(), path.c_str()) == 0 || errno != EPERM;
    unlink(own.c_str());
    if (replaced)
        return 12;
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return 13;
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const std::string chosen = "/dev/shm/" + *named::object_namespace() + "chosen" + std::to_string(getuid());
    const bool linked = linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, chosen.c_str(), AT_SYMLINK_FOLLOW) == 0;
    const bool owned = fchown(fd, getuid(), getgid()) == 0 || fchmod(fd, 0666) == 0;
    close(fd);
    if (linked)
        return 14;
    if (owned)
        return 15;
    if (kind.create_condemn_close(key))
        return 16;
    return server_hands_out_something(5) ? 17 : 0;
}

// The server's own user and any other may neither remove the names of another
// user's live objects, nor put a file of their own in their place, nor link the
// objects they may open under a name of their choosing, nor take them over;
// the server hands out no file. The objects stay the maker's, whole.
TEST_F(PersistLifetimeTest, NoUserRemovesReplacesOrRepublishesAnothersLiveObject)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "several users need root to change into them";
    ASSERT_TRUE(start_server_with_descriptors(1024, kServerUser));
    constexpr int kFirstKey = 500;
    ASSERT_EQ(as_user(kMaker,
                  [] {
                      return code_of(for_each_kind(
                          kFirstKey, [](const Kind& kind, int key) { return kind.create_and_leave(key); }));
                  }),
        0);
    for (uid_t user : { kServerUser, kThird }) {
        SCOPED_TRACE("user " + std::to_string(user));
        for_each_kind(kFirstKey, [user](const Kind& kind, int key) {
            SCOPED_TRACE(kind.name);
            for (const char* pattern : kind.patterns) {
                const std::string path = "/dev/shm/" + *named::segment_name(pattern, key);
                struct stat before { };
                EXPECT_EQ(stat(path.c_str(), &before), 0);
                EXPECT_EQ(as_user(user, [&] { return tamper_with(path, kind, key); }), 0)
                    << "10 removed, 12 replaced, 14 linked, 15 taken over, 16 created again, 17 a file "
                       "handed out";
                struct stat after { };
                EXPECT_EQ(stat(path.c_str(), &after), 0);
                EXPECT_EQ(after.st_ino, before.st_ino);
                EXPECT_EQ(after.st_uid, kMaker);
                EXPECT_EQ(after.st_nlink, 1u) << "no second name";
            }
            return true;
        });
    }
    EXPECT_EQ(held_count(), 4);
    // Still whole: another user opens each, condemns it, and the server lets go.
    for_each_kind(kFirstKey, [](const Kind& kind, int key) {
        EXPECT_EQ(as_user(kHolder, [&] { return code_of(kind.open_condemn_close(key)); }), 0) << kind.name;
        return true;
    });
    EXPECT_EQ(held_count(), 0);
}

// Puts a file of the calling user that no other user may open (mode 0600), or
// a folder, at path.
bool squat(const std::string& path, bool folder)
{
    if (folder)
        return mkdir(path.c_str(), 0700) == 0;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    return fd >= 0 && close(fd) == 0;
}

// Names another user put in the way that are no objects at all (a file closed
// to others, a folder) are stepped over like stale names: the key is created,
// found by its key, and condemned leaves only the squatter's names. With every
// name of a key taken, a create fails with EEXIST and leaves nothing.
TEST_F(PersistLifetimeTest, NamesOfAnotherUserThatAreNoObjectsAreSteppedOver)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "several users need root to change into them";
    constexpr int kFirstKey = 700;
    ASSERT_EQ(as_user(kThird,
                  [] {
                      return code_of(for_each_kind(kFirstKey, [](const Kind& kind, int key) {
                          for (const char* pattern : kind.patterns) {
                              const std::string path = "/dev/shm/" + *named::segment_name(pattern, key);
                              if (!squat(path, key % 2 == 0) || !squat(path + "~1", key % 2 != 0))
                                  return false;
                          }
                          return true;
                      }));
                  }),
        0);
    for_each_kind(kFirstKey, [](const Kind& kind, int key) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(as_user(kMaker, [&] { return code_of(kind.create_and_leave(key)); }), 0);
        EXPECT_EQ(as_user(kHolder, [&] { return code_of(kind.open_condemn_close(key)); }), 0)
            << "found by its key";
        EXPECT_EQ(names_left(kind, key).size(), kind.patterns.size()) << "only the squatter's";
        return true;
    });

    constexpr int kTakenKey = 800;
    const int code = as_user(kThird, [] {
        const std::string path = "/dev/shm/" + *named::segment_name("eventPLNT%d", kTakenKey);
        for (int generation = 0; generation < 16; ++generation) {
            if (!squat(generation == 0 ? path : path + "~" + std::to_string(generation), false))
                return 2;
        }
        return 0;
    });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(as_user(kMaker,
                  [] {
                      errno = 0;
                      return EventCreate(kTakenKey) == nullptr && errno == EEXIST ? 0 : 2;
                  }),
        0);
    EXPECT_EQ(held_count(), 0);
}

} // namespace
} // namespace plinth::testing
