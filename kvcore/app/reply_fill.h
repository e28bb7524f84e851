// Whether the reply to a poll came back full. The host answers the standing
// requests with as many records as fit into the workstation's receive buffer;
// a reply without room for one more record of the largest kind it carried
// means the host has more to send, and the next poll should go at once.
#pragma once

#include <cstddef>

#include "kvcore/kvcore_api.h"

struct tagTMSG;

class KVCORE_API KvReplyFill {
public:
    // The router's packet and message headers count against the receive buffer.
    static constexpr size_t kPacketHeaderBytes = 16;
    static constexpr size_t kMessageHeaderBytes = 20;

    // Every message of the packet, data or not.
    void Add(const tagTMSG& message);
    bool IsFull() const;
    size_t WireBytes() const { return m_nWireBytes; }

private:
    size_t m_nWireBytes = kPacketHeaderBytes;
    size_t m_nLargest = 0; // the longest message with data
};
