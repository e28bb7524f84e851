#include "fw/ui/toolbar_placement.h"

#include <optional>

namespace fw {

namespace {

// The toolkit's section marks and record mark.
constexpr std::int32_t kVersionMarker = 0xff;
constexpr std::uint8_t kDockWidgetStateMarker = 0xfd;
constexpr std::uint8_t kToolBarStateMarker = 0xfe;
constexpr std::uint8_t kToolBarStateMarkerEx = 0xfc;
constexpr std::int32_t kDockAreaCount = 4; // left, right, top, bottom
constexpr std::uint32_t kNullString = 0xffffffffu;

// Big-endian fields as the toolkit's data stream writes them; any read past the end fails.
class StreamReader {
public:
    explicit StreamReader(std::span<const std::uint8_t> bytes)
        : bytes_(bytes)
    {
    }
    bool atEnd() const { return pos_ == bytes_.size(); }
    std::optional<std::uint8_t> byte()
    {
        if (bytes_.size() - pos_ < 1)
            return std::nullopt;
        return bytes_[pos_++];
    }
    std::optional<std::uint32_t> word32()
    {
        if (bytes_.size() - pos_ < 4)
            return std::nullopt;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | bytes_[pos_++];
        return v;
    }
    std::optional<std::int32_t> int32()
    {
        const auto v = word32();
        return v ? std::optional<std::int32_t>(static_cast<std::int32_t>(*v)) : std::nullopt;
    }
    bool skip(std::size_t n)
    {
        if (bytes_.size() - pos_ < n)
            return false;
        pos_ += n;
        return true;
    }
    // A string: its byte length (UTF-16, so even) or the null mark, then its bytes.
    bool skipString()
    {
        const auto length = word32();
        if (!length)
            return false;
        if (*length == kNullString)
            return true;
        return *length % 2 == 0 && skip(*length);
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// The dock area section of a window without dock widgets: no area holds one, then the central
// widget's size and the four corners.
bool dockSectionFits(StreamReader& in)
{
    const auto areas = in.int32();
    return areas && *areas == 0 && in.skip(2 * 4) && in.skip(4 * 4);
}

bool toolBarSectionFits(StreamReader& in, std::uint8_t marker, std::size_t barCount)
{
    // Each line holds at least one bar, and each bar stands in one line.
    const auto lines = in.int32();
    if (!lines || *lines < 0 || static_cast<std::size_t>(*lines) > barCount)
        return false;
    std::size_t items = 0;
    for (std::int32_t line = 0; line < *lines; ++line) {
        const auto area = in.int32();
        const auto count = in.int32();
        if (!area || !count || *area < 0 || *area >= kDockAreaCount || *count < 0)
            return false;
        items += static_cast<std::size_t>(*count);
        if (items > barCount)
            return false;
        for (std::int32_t k = 0; k < *count; ++k) {
            // Name, shown and orientation, position, size, and in the later form the geometry.
            if (!in.skipString() || !in.skip(1 + 4 + 4))
                return false;
            if (marker == kToolBarStateMarkerEx && !in.skip(2 * 4))
                return false;
        }
    }
    return true;
}

} // namespace

bool toolBarPlacementFits(std::span<const std::uint8_t> state, std::size_t barCount, int version)
{
    StreamReader in(state);
    const auto mark = in.int32();
    const auto written = in.int32();
    if (!mark || *mark != kVersionMarker || !written || *written != version)
        return false;
    bool dockSeen = false;
    bool barsSeen = false;
    while (!in.atEnd()) {
        const auto marker = in.byte();
        if (!marker)
            return false;
        if (*marker == kDockWidgetStateMarker && !dockSeen) {
            dockSeen = true;
            if (!dockSectionFits(in))
                return false;
        } else if ((*marker == kToolBarStateMarker || *marker == kToolBarStateMarkerEx) && !barsSeen) {
            barsSeen = true;
            if (!toolBarSectionFits(in, *marker, barCount))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace fw
