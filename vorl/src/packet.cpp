#include "packet.h"

#include "vorl/codec.h"
#include "vorl/result.h"

namespace vorl {

int OpenPacketAnyKind(std::span<const uint8_t> bytes, PacketView& view)
{
    if (!wire::decode(bytes, view.hdr))
        return VORL_ERR_PROTOCOL;
    if (view.hdr.length < VORL_PKTHDR_SIZE || view.hdr.length > bytes.size())
        return VORL_ERR_PROTOCOL;
    view.base = bytes.data();
    view.length = view.hdr.length;
    return VORL_OK;
}

int OpenPacket(std::span<const uint8_t> bytes, PacketView& view)
{
    const int rc = OpenPacketAnyKind(bytes, view);
    if (rc != VORL_OK)
        return rc;
    return view.hdr.kind == VORL_PKT_KIND ? VORL_OK : VORL_ERR_PROTOCOL;
}

int PacketMessageFar(const PacketView& view, int index, MsgCursor& cursor)
{
    if (index < 0 || index >= view.hdr.count)
        return VORL_ERR_BAD_INDEX;
    if (cursor.index < 0 || index < cursor.index) {
        cursor.index = -1;
        cursor.offset = VORL_PKTHDR_SIZE;
    }
    // Only the lengths of the messages passed over are read; the header of the
    // one the cursor stops at, there or at the last good one, is read whole.
    // The walk runs in locals: a packet is walked whole when it arrives.
    const int from = cursor.index;
    int at = cursor.index;
    std::size_t offset = cursor.offset;
    std::size_t length = cursor.hdr.length;
    const uint8_t* const base = view.base;
    const std::size_t end = view.length;
    int rc = VORL_OK;
    if (at < 0) {
        if (offset + VORL_MSG_SIZE > end)
            return VORL_ERR_PROTOCOL;
        length = wire::getU16(base + offset + 2);
        if (offset + VORL_MSG_SIZE + length > end)
            return VORL_ERR_PROTOCOL;
        at = 0;
    }
    while (at < index) {
        // A run of messages as long as the current one, as a stream of like
        // messages makes: each step is known before the length it passes is
        // read, which only confirms it, so the reads do not wait on each other.
        const std::size_t step = VORL_MSG_SIZE + length;
        std::size_t next = offset + step;
        while (at < index && next + step <= end && wire::getU16(base + next + 2) == length) {
            // The bytes a few messages on are asked for now, so that the walk
            // of a packet that has just arrived does not wait for memory.
            __builtin_prefetch(base + next + 512);
            offset = next;
            next += step;
            ++at;
        }
        if (at == index)
            break;
        // A message of another length, or one that may not fit.
        if (next + VORL_MSG_SIZE > end) {
            rc = VORL_ERR_PROTOCOL;
            break;
        }
        const std::size_t nextLength = wire::getU16(base + next + 2);
        if (next + VORL_MSG_SIZE + nextLength > end) {
            rc = VORL_ERR_PROTOCOL;
            break;
        }
        offset = next;
        length = nextLength;
        ++at;
    }
    if (at != from) {
        cursor.index = at;
        cursor.offset = offset;
        wire::decode(base + offset, cursor.hdr);
    }
    return rc;
}

int OpenBCPacket(std::span<const uint8_t> bytes, BCPacketView& view)
{
    if (!wire::decode(bytes, view.hdr))
        return VORL_ERR_PROTOCOL;
    if (view.hdr.length < VORL_BCPKTHDR_SIZE || view.hdr.length > bytes.size())
        return VORL_ERR_PROTOCOL;
    view.base = bytes.data();
    view.length = view.hdr.length;
    return VORL_OK;
}

int BCPacketMessage(const BCPacketView& view, int index, BCMsgCursor& cursor)
{
    if (index < 0 || index >= view.hdr.count)
        return VORL_ERR_BAD_INDEX;
    if (cursor.index < 0 || index < cursor.index) {
        cursor.index = -1;
        cursor.offset = VORL_BCPKTHDR_SIZE;
    }
    while (cursor.index < index) {
        std::size_t next = cursor.offset;
        if (cursor.index >= 0) {
            next += VORL_BCMSG_SIZE + cursor.hdr.length
                + static_cast<std::size_t>(EvenBoundary(cursor.hdr.length));
        }
        if (next + VORL_BCMSG_SIZE > view.length)
            return VORL_ERR_PROTOCOL;
        VORLBCMsg hdr;
        wire::decode(view.base + next, hdr);
        if (next + VORL_BCMSG_SIZE + hdr.length > view.length)
            return VORL_ERR_PROTOCOL;
        cursor.offset = next;
        cursor.hdr = hdr;
        ++cursor.index;
    }
    return VORL_OK;
}

} // namespace vorl
