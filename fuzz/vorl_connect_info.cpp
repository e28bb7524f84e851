// Arbitrary bytes as everything a server says on a new connection: its
// connect information (52 bytes), its plug-in packet and the logon reply,
// read by OpenSession: exchangeConnectInfo, the plug-in handshake and Logon. The first
// byte chooses whether the client takes the server's window.
#include "vorl_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::SilenceLibraryDiagnostics();
    static fuzz::ClientSession session;
    if (size < 1 || size > 16384)
        return 0;
    session.open({}, data + 1, size - 1, (data[0] & 1) != 0);
    return 0;
}
