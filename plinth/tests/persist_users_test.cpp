// Named objects shared by two users of the machine. The shm folder is sticky:
// only a file's owner (or root) may remove its name, so an object one user
// created and another condemned must still leave nothing behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "named_kinds.h"

namespace plinth::testing {
namespace {

using PersistUsersTest = NamedObjectTest;

constexpr uid_t kCreator = 65534;
constexpr uid_t kCloser = 65533;

bool holds_key(const std::vector<PersistHeldObject>& held, int key)
{
    for (const auto& object : held) {
        if (object.key == key)
            return true;
    }
    return false;
}

// One user creates, another condemns and closes: neither the name nor its
// memory stays, and either user may create the key again afterwards. The
// server that may remove the name (it runs as the creator, or as root)
// removes it, whether it was started by the creator or by root.
TEST_F(PersistUsersTest, AnObjectCondemnedByAnotherUserLeavesNothingBehind)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "two users need root to change into them";
    const struct {
        const char* starter;
        bool by_root;
    } servers[] = { { "the creator", false }, { "root", true } };
    int key = 300;
    for (const auto& server : servers) {
        SCOPED_TRACE(std::string("server started by ") + server.starter);
        PlinthEvent* root_hold = nullptr;
        if (server.by_root) {
            root_hold = EventCreate(9999);
            ASSERT_NE(root_hold, nullptr);
        }
        for (const Kind& kind : kinds()) {
            SCOPED_TRACE(kind.name);
            ++key;
            const int code = as_user(kCreator, [&] { return kind.create_and_leave(key) ? 0 : 2; });
            ASSERT_NE(code, 100) << "the child could not become another user";
            ASSERT_EQ(code, 0);
            ASSERT_EQ(owner_of_process(persist::server_pid()), server.by_root ? 0 : kCreator);
            ASSERT_EQ(names_left(kind, key).size(), kind.patterns.size()) << "kept by the server";

            EXPECT_EQ(as_user(kCloser, [&] { return kind.open_condemn_close(key) ? 0 : 2; }), 0);
            EXPECT_TRUE(names_left(kind, key).empty()) << joined(names_left(kind, key));
            EXPECT_FALSE(holds_key(held(), key));

            EXPECT_EQ(as_user(kCloser, [&] { return kind.create_condemn_close(key) ? 0 : 2; }), 0)
                << "the other user creates the key again";
            EXPECT_EQ(as_user(kCreator, [&] { return kind.create_condemn_close(key) ? 0 : 2; }), 0)
                << "and so does the first";
            EXPECT_TRUE(names_left(kind, key).empty()) << joined(names_left(kind, key));
        }
        if (root_hold != nullptr) {
            EXPECT_EQ(EventClose(EventCondemn(root_hold)), 1);
        }
        EXPECT_EQ(SysStopPersistServer(), 1);
    }
}

// A name another user's process left when it died, held by nobody, is no
// obstacle to a create: the running server removes it for whoever may not.
TEST_F(PersistUsersTest, ANameLeftByAnotherUsersDeadProcessGivesWayToACreate)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "two users need root to change into them";
    int key = 400;
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        ++key;
        // The server runs as the one who left the names, as when it started it.
        ASSERT_EQ(as_user(kCreator, [&] { return kind.create_condemn_close(9000 + key) ? 0 : 2; }), 0);
        const int code = as_user(kCreator, [&] {
            std::vector<named::Segment> made(kind.patterns.size());
            for (std::size_t i = 0; i < made.size(); ++i) {
                auto name = named::segment_name(kind.patterns[i], key);
                if (!name
                    || named::Segment::create(
                           *name, 64, [](void*) { return true; }, made[i])
                        != named::Segment::CreateResult::created)
                    return 2;
            }
            // Dies holding them, closing nothing: the names stay behind, held by nobody.
            _exit(0);
        });
        ASSERT_EQ(code, 0);
        ASSERT_EQ(names_left(kind, key).size(), kind.patterns.size());
        EXPECT_EQ(as_user(kCloser, [&] { return kind.create_condemn_close(key) ? 0 : 2; }), 0);
        EXPECT_TRUE(names_left(kind, key).empty()) << joined(names_left(kind, key));
        EXPECT_EQ(SysStopPersistServer(), 1);
    }
}

} // namespace
} // namespace plinth::testing
