// The server's plug-in packet as a client's pimox receives it after sending its
// public key: the session key (message 514) and whatever else the packet holds.
// Any bytes must be refused, or give a line with a session key taken from a
// 16-byte plaintext; nothing is read outside a message. The first byte chooses
// whether message 514 carries the bytes as they are or their encryption under
// the client's public key, so that the fuzzer reaches the paths behind a
// successful decryption too.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pimox.h"
#include "plugin_packet.h"
#include "quiet_stderr.h"

namespace {

bool HasSessionKey(const fuzz::PluginPacket& packet)
{
    for (const auto& m : packet.messages) {
        if (m.type == pimox::kMsgSessionKey)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::SilenceLibraryDiagnostics();
    static const bool toolkit = pimox::AcquireToolkit() == 0;
    if (!toolkit || size < 1 || size > 4096)
        return 0;
    const bool encipher = (data[0] & 1) != 0;
    const int round = (data[0] & 2) != 0 ? VORL_PLUGIN_ROUND_FIRST : VORL_PLUGIN_ROUND_LATER;
    fuzz::PluginPacket packet(data + 1, size - 1);
    // The plug-in lets go of its private key once it has read a session key,
    // so each packet that carries one gets a key pair of its own.
    MOXKEY publicKey {};
    MOXKEY privateKey {};
    const bool paired = HasSessionKey(packet) && MOXKeyGenerateRSA(&publicKey, &privateKey) == 0;
    if (paired && encipher) {
        for (auto& m : packet.messages) {
            if (m.type != pimox::kMsgSessionKey || m.data.size() > 200)
                continue;
            std::vector<uint8_t> cipher(pimox::kCipherMax);
            uint32_t length = 0;
            if (MOXRSAEncrypt(&publicKey, m.data.data(), static_cast<uint32_t>(m.data.size()), cipher.data(),
                    static_cast<uint32_t>(cipher.size()), &length)
                == 0) {
                cipher.resize(length);
                m.data = cipher;
            }
        }
    }
    std::vector<uint8_t> slots(pimox::kSlotSize, 0);
    pimox::Context ctx;
    ctx.host = PluginHostCallbacks { fuzz::PluginPacket::getMsg, fuzz::SendPluginMsg, fuzz::CopyNothing };
    ctx.role = VORL_ROLE_CLIENT;
    ctx.slots = slots.data();
    ctx.slotCount = 1;
    ctx.privateKey = privateKey;
    ctx.hasPrivateKey = paired;
    PluginPluginPktRecord rec { round, 0, 0, &packet, packet.count(), 0, nullptr };
    const int rc = pimox::PIMOXOnRecvPluginPkt(&ctx, &rec);
    // An encrypted line has a session key whose object the transforms can build.
    if (rc == VORL_PLUGIN_OK && pimox::LineEncrypted(slots.data())) {
        MOXKEY key {};
        if (pimox::SlotKey(slots.data(), &key) != 0)
            __builtin_trap();
        const uint8_t payload[5] = { 1, 2, 3, 4, 5 };
        uint8_t cipher[16];
        uint8_t plain[16];
        uint32_t n = 0;
        uint32_t back = 0;
        if (MOXEncrypt(&key, payload, sizeof payload, cipher, sizeof cipher, &n) != 0 || n != 8
            || MOXDecrypt(&key, cipher, n, plain, sizeof plain, &back) != 0 || back != sizeof payload)
            __builtin_trap();
    }
    pimox::ReleasePrivateKey(&ctx);
    MOXKeyCleanup(&publicKey);
    return 0;
}
