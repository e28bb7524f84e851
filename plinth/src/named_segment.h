#pragma once
// Shared-memory segments that back plinth's named objects, with a lifetime that
// follows "the object exists while some process holds it": every holder keeps a
// shared open-file-description lock on its segment, so a name whose holders all
// died is recognised as stale and removed instead of blocking a later create.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace plinth::named {

// The segment name of a key ("eventPLNT%d" and friends) with the PLINTH_NAMESPACE
// prefix; nullopt when the namespace is unusable in a file name.
std::optional<std::string> segment_name(const char* pattern, int key);
// The namespace prefix alone (empty when unset); nullopt when unusable.
std::optional<std::string> object_namespace();

class Segment {
public:
    // blocked: every name of the key is taken by one nobody holds that this
    // user may not remove (another user's, in the sticky shm folder).
    enum class CreateResult { created, exists, blocked, failed };
    // Returns false when the object could not be set up.
    using Initialiser = std::function<bool(void* base)>;

    Segment() = default;
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;
    Segment(Segment&& other) noexcept;
    Segment& operator=(Segment&& other) noexcept;
    ~Segment();

    // One look that never waits: busy when another process was deciding about
    // the name at that moment (it holds the name's probe byte), so the caller
    // may look again later.
    enum class Attempt { done, busy, not_done };

    // Publishes a new segment of size bytes under the first free name of the
    // key's names (name, then name~1, name~2...), initialised by init before any
    // other process can see it; exists when one of them is live. A stale name we
    // may not remove is stepped over; remove_stale_elsewhere, when given, is
    // first asked once to remove such names (the persist server may).
    static CreateResult create(const std::string& name, std::size_t size, const Initialiser& init,
        Segment& out, const std::function<void()>& remove_stale_elsewhere = {});
    // Opens a live segment. map=false only takes the hold (the persist server).
    static std::optional<Segment> open(const std::string& name, bool map);
    // open with one look, without mapping (the persist server, which must not
    // wait on any one name).
    static Attempt try_open(const std::string& name, std::optional<Segment>& out);
    // An unnamed segment for key 0, shared only with children forked later.
    static std::optional<Segment> create_private(std::size_t size, const Initialiser& init);
    // Looks once at every name of the key and removes those nobody holds: done
    // when none is left stale, busy when someone was deciding about one.
    static Attempt try_remove_if_stale(const std::string& name);
    // The same for one published name (a path, as path() gives it).
    static Attempt try_remove_path_if_stale(const std::string& path);

    void* base() const { return base_; }
    std::size_t size() const { return size_; }
    // Where the segment is published; empty for a private one.
    const std::string& path() const { return path_; }
    bool valid() const { return fd_ >= 0 || base_ != nullptr; }
    // Reads the first bytes without a mapping (kind checks in the persist server).
    bool read_header(void* buffer, std::size_t length) const;
    // Whether both are holds on one and the same object (not merely one name).
    bool same_file(const Segment& other) const;
    bool protect(bool writable);
    // Lets go of the hold; the last holder removes the name. False when the system
    // refused to unmap or close. *name_left is set when this was the last hold
    // but the name stays, as this user may not remove it.
    bool close(bool* name_left = nullptr);
    // Lets go of the hold like close, but looks from outside once: done when the
    // name is gone, busy when someone was deciding about it (the caller looks
    // again with try_remove_if_stale), not_done when it is live or not ours to remove.
    Attempt close_once();

private:
    Segment(int fd, void* base, std::size_t size, std::string path)
        : fd_(fd)
        , base_(base)
        , size_(size)
        , path_(std::move(path))
    {
    }

    int fd_ = -1;
    void* base_ = nullptr;
    std::size_t size_ = 0;
    std::string path_;
};

} // namespace plinth::named
