#pragma once
// The four kinds of named object, for tests that walk the whole class: how to
// create, open, condemn and close each, and which names in /dev/shm it has.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "named_test_support.h"
#include "plinth/event.h"
#include "plinth/mutex.h"
#include "plinth/reslock.h"
#include "plinth/shmem.h"

namespace plinth::testing {

struct Kind {
    const char* name;
    std::vector<const char*> patterns;
    // Creates and closes without condemning: the persist server keeps it.
    std::function<bool(int key)> create_and_leave;
    std::function<bool(int key)> open_condemn_close;
    std::function<bool(int key)> create_condemn_close;
    // Opens and keeps the handle until the process ends.
    std::function<bool(int key)> open_and_keep;
};

template <typename Handle, Handle* (*Create)(int), Handle* (*Open)(int), Handle* (*Condemn)(Handle*),
    int (*Close)(Handle*)>
Kind kind_of(const char* name, std::vector<const char*> patterns)
{
    return Kind { name, std::move(patterns),
        [](int key) {
            Handle* made = Create(key);
            return made != nullptr && Close(made) == 1;
        },
        [](int key) {
            Handle* opened = Open(key);
            return opened != nullptr && Close(Condemn(opened)) == 1;
        },
        [](int key) {
            Handle* made = Create(key);
            return made != nullptr && Close(Condemn(made)) == 1;
        },
        [](int key) { return Open(key) != nullptr; } };
}

inline PlinthShmem* create_shmem(int key)
{
    return ShmemCreate(key, 4096);
}

inline const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all {
        kind_of<PlinthEvent, EventCreate, EventOpen, EventCondemn, EventClose>("event", { "eventPLNT%d" }),
        kind_of<PlinthMutex, MutexCreate, MutexOpen, MutexCondemn, MutexClose>("mutex", { "mutexPLNT%d" }),
        kind_of<PlinthShmem, create_shmem, ShmemOpen, ShmemCondemn, ShmemClose>(
            "shared memory", { "mmfPLNTshm%d" }),
        kind_of<PlinthReslock, ReslockCreate, ReslockOpen, ReslockCondemn, ReslockClose>(
            "reader/writer lock", { "_PLNTreslk%d", "_PLNTctllk%d" }),
    };
    return all;
}

// The names of a kind's segments for key that are in /dev/shm.
inline std::vector<std::string> names_left(const Kind& kind, int key)
{
    std::vector<std::string> left;
    for (const char* pattern : kind.patterns) {
        auto name = named::segment_name(pattern, key);
        if (name && std::filesystem::exists("/dev/shm/" + *name))
            left.push_back(*name);
    }
    return left;
}

inline std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const auto& name : names)
        text += name + " ";
    return text;
}

} // namespace plinth::testing
