#pragma once
// Arbitrary bytes as the messages of one received plug-in packet, for the
// targets that feed a plug-in's handshake: the input is read as a run of
// (type u16, length u16, data) records, big-endian, the last one cut to the
// bytes left. Each message's data is a copy of exactly its own length, so a
// plug-in that reads past a message is caught.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "vorl/plugin.h"

namespace fuzz {

struct PluginPacket {
    struct Message {
        int type = 0;
        std::vector<uint8_t> data;
    };
    std::vector<Message> messages;

    PluginPacket(const uint8_t* bytes, std::size_t size, std::size_t most = 16)
    {
        std::size_t at = 0;
        while (at + 4 <= size && messages.size() < most) {
            Message m;
            m.type = bytes[at] << 8 | bytes[at + 1];
            std::size_t length = static_cast<std::size_t>(bytes[at + 2] << 8 | bytes[at + 3]);
            at += 4;
            if (length > size - at)
                length = size - at;
            m.data.assign(bytes + at, bytes + at + length);
            at += length;
            messages.push_back(std::move(m));
        }
    }

    int count() const { return static_cast<int>(messages.size()); }

    // The host's getMsgFromPkt over this packet: 3 outside 0..count-1, as the router answers.
    static int getMsg(PluginContext*, const void* packet, int index, PluginMsgRecord* msg)
    {
        const auto* p = static_cast<const PluginPacket*>(packet);
        if (index < 0 || index >= p->count())
            return VORL_PLUGIN_NOROOM;
        const Message& m = p->messages[static_cast<std::size_t>(index)];
        *msg
            = PluginMsgRecord { index, m.type, const_cast<uint8_t*>(m.data.empty() ? nullptr : m.data.data()),
                  static_cast<int32_t>(m.data.size()), 0, 0, 0, 0, -1, nullptr };
        return 0;
    }
};

// The host's sendPluginMsgFn as the router's: a message of more than the
// packet's room is refused.
inline int SendPluginMsg(PluginContext*, int, const void* data, int length)
{
    if (length < 0)
        return 0;
    if (length > 29980 || (length > 0 && data == nullptr))
        return 1;
    // Every byte offered is read, so a length past the plug-in's buffer shows.
    volatile uint8_t sink = 0;
    for (int i = 0; i < length; ++i)
        sink = sink ^ static_cast<const uint8_t*>(data)[i];
    (void)sink;
    return 0;
}

inline int CopyNothing(PluginContext*, const void*, int, void*, int, int* length)
{
    *length = 0;
    return 0;
}

} // namespace fuzz
