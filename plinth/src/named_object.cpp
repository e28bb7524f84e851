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

// Builds the object on a file the persist server made, so that the server,
// which outlives us, may remove its name whoever ends up letting go of it last;
// where the server could make none, on a file of our own. Without a server a
// named object cannot be kept, and nothing is made.
Segment::CreateResult create_named(
    const std::string& name, std::size_t size, const Segment::Initialiser& init, Segment& out)
{
    bool no_server = false;
    const int unnamed = persist::PersistMakeUnnamed(no_server);
    if (unnamed < 0 && no_server)
        return Segment::CreateResult::failed;
    return Segment::create(name, size, init, out, unnamed);
}

} // namespace

std::optional<Segment> create_segment(int type, int key, std::size_t size, const Segment::Initialiser& init)
{
    if (key == 0)
        return Segment::create_private(size, init);
    auto name = object_name(type, key);
    if (!name)
        return std::nullopt;
    Segment segment;
    auto made = create_named(*name, size, init, segment);
    if (made == Segment::CreateResult::blocked) {
        // Another user's object that nobody holds any more is in the way; the
        // persist server may remove what we may not.
        if (persist::PersistRemoveStale(type, key) == 1)
            made = create_named(*name, size, init, segment);
        if (made == Segment::CreateResult::blocked)
            errno = EEXIST;
    }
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
    // We were the last to hold an object whose name we may not remove (it is
    // on the server's file, or another user's): the name and its memory must
    // not stay behind, so the server removes it.
    if (name_left && key != 0)
        persist::PersistRemoveStale(type, key);
    return closed;
}

} // namespace plinth::named
