// Arbitrary bytes as the server's answer to the logon, behind a good connect
// information and an empty plug-in packet: plug-in packets among the reply,
// the reply packet and its first message, read by Logon (through OpenSession) and handed to the
// logon callback.
#include "vorl/codec.h"
#include "vorl_session.h"

namespace {

std::vector<uint8_t> GoodStart()
{
    std::vector<uint8_t> bytes(VORL_CONNECTINFO_SIZE + VORL_PKTHDR_SIZE);
    vorl::wire::encode(ConnectInfo { "FUZZ", 40201, 30000, 30000, 4, 0 }, bytes.data());
    const VORLPktHdr plugin { VORL_PKT_KIND, 0, 1, 0, VORL_PLUGIN_SEQ, 0, VORL_PKTHDR_SIZE };
    vorl::wire::encode(plugin, bytes.data() + VORL_CONNECTINFO_SIZE);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::SilenceLibraryDiagnostics();
    static fuzz::ClientSession session;
    static const std::vector<uint8_t> start = GoodStart();
    if (size > 65536)
        return 0;
    session.open(start, data, size, false);
    return 0;
}
