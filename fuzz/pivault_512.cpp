// A peer's plug-in packet as pivault reads it in the handshake (message 512,
// "use scrambling"), on both sides: a server that grants scrambling or not,
// for a connection inside or outside its table, and a client. Any bytes must
// be answered within the messages' own lengths, and a client is only set to
// scramble by the server's grant.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pivault.h"
#include "plugin_packet.h"
#include "quiet_stderr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::SilenceLibraryDiagnostics();
    if (size < 1 || size > 4096)
        return 0;
    const uint8_t mode = data[0];
    fuzz::PluginPacket packet(data + 1, size - 1);
    pivault::Context ctx;
    ctx.host = PluginHostCallbacks { fuzz::PluginPacket::getMsg, fuzz::SendPluginMsg, fuzz::CopyNothing };
    ctx.role = (mode & 1) != 0 ? VORL_ROLE_SERVER : VORL_ROLE_CLIENT;
    // A server grants or not by its configuration; a client starts each connection clear.
    ctx.use = ctx.role == VORL_ROLE_SERVER && (mode & 2) != 0 ? 1 : 0;
    ctx.granted.assign(4, 0);
    ctx.key = "fuzz key string";
    // Connections 0 to 3 are in the table, 4 and -1 are not.
    const int connection = (mode >> 2) % 6 == 5 ? -1 : (mode >> 2) % 6;
    const int round = (mode & 0x80) != 0 ? VORL_PLUGIN_ROUND_FIRST : VORL_PLUGIN_ROUND_LATER;
    PluginPluginPktRecord rec { round, 0, connection, &packet, packet.count(), 0, nullptr };
    const int rc = pivault::OnRecvPluginPkt(&ctx, &rec);
    if (ctx.role == VORL_ROLE_CLIENT && ctx.use != 0) {
        bool granted = false;
        for (const auto& m : packet.messages) {
            granted = granted
                || (m.type == pivault::kPluginMsgUse && m.data.size() >= pivault::kUseLength
                    && std::memcmp(m.data.data(), "USE", pivault::kUseLength) == 0);
        }
        if (!granted || rc != VORL_PLUGIN_OK)
            __builtin_trap();
    }
    return 0;
}
