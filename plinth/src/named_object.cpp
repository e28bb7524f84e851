#include "named_object.h"

#include <cerrno>

#include "persist_client.h"
#include "persist_wire.h"

namespace plinth::named {
namespace {

// Nullopt for a type out of range or an unusable namespace.
std::optional<std::string> object_name(int type, int key)
{
    const char* pattern = persist::name_pattern(type);
    if (pattern == nullptr)
        return std::nullopt;
    return segment_name(pattern, key);
}

} // namespace

std::optional<Segment> create_segment(int type, int key, std::size_t size, const Segment::Initialiser& init)
{
    if (key == 0)
        return Segment::create_private(size, init);
    auto name = object_name(type, key);
    if (!name)
        return std::nullopt;
    // The object is ours: no other user may remove or replace it while anybody
    // holds it. A stale name of another user in the way is removed by the
    // persist server where it may, else stepped over.
    Segment segment;
    auto made = Segment::create(
        *name, size, init, segment, [type, key] { persist::PersistRemoveStale(type, key); });
    if (made != Segment::CreateResult::created)
        return std::nullopt;
    return segment;
}

std::optional<Segment> create_object(int type, int key, std::size_t size, const Segment::Initialiser& init)
{
    auto segment = create_segment(type, key, size, init);
    if (!segment || key == 0)
        return segment;
    // A named object never exists without the server holding it: it would vanish
    // with its creator.
    if (persist::PersistAccept(type, key) != 1) {
        abandon(segment, type, key);
        return std::nullopt;
    }
    return segment;
}

void abandon(std::optional<Segment>& segment, int type, int key)
{
    const int error = errno;
    if (segment) {
        close_object(*segment, false, type, key);
        segment.reset();
    }
    errno = error;
}

std::optional<Segment> open_object(int type, int key, std::optional<sync::CellKind> kind)
{
    auto name = object_name(type, key);
    if (!name)
        return std::nullopt;
    auto segment = Segment::open(*name, true);
    if (!segment)
        return std::nullopt;
    if (kind && !sync::cell_matches(segment->base(), segment->size(), *kind))
        return std::nullopt;
    return segment;
}

bool close_object(Segment& segment, bool condemned, int type, int key)
{
    if (condemned && key != 0)
        persist::PersistRelease(type, key);
    bool name_left = false;
    const bool closed = segment.close(&name_left);
    // We were the last to hold another user's object, whose name we may not
    // remove: the server removes it where it may (as the owner, or as root or
    // with the capability to); else it stays, held by nobody, and blocks no
    // later create of the key.
    if (name_left && key != 0)
        persist::PersistRemoveStale(type, key);
    return closed;
}

} // namespace plinth::named
