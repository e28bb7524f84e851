#pragma once
// A client's session start against arbitrary server bytes, for the targets of
// the connect-information exchange and the logon reply: a fresh client handle
// gets one end of a socket pair as its link, the other end holds what the
// "server" says and is then closed, and the client opens its session on it as
// it does on every new connection (connect information, plug-in handshake,
// logon). Whatever the bytes, the client must answer with a result code,
// read nothing outside what it was given and keep a usable window.
#include <arpa/inet.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "client.h"
#include "client_net.h"
#include "quiet_stderr.h"
#include "vorl/client.h"

namespace fuzz {

class ClientSession {
public:
    ClientSession()
    {
        char pattern[] = "/tmp/vorlsession.XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            abort();
        dir_ = pattern;
        for (int window = 0; window < 2; ++window) {
            configs_[window] = dir_ + "/client" + std::to_string(window) + ".ini";
            // The service is never looked up on the network: digits name a port.
            std::ofstream(configs_[window])
                << "[VORLClient]\nService=1\nHostType=FUZZ\nPossibleHosts=127.0.0.1\n"
                << "ReceiveTimeout=1\nCharacterTimeout=1\nPacketTimeout=2\nWindowSize=" << window << "\n";
        }
    }
    ~ClientSession()
    {
        for (const std::string& config : configs_)
            unlink(config.c_str());
        rmdir(dir_.c_str());
    }
    ClientSession(const ClientSession&) = delete;
    ClientSession& operator=(const ClientSession&) = delete;

    // The server's bytes: `lead` and then `data`. WindowSize 0 takes the
    // server's window. The session's result code.
    int open(const std::vector<uint8_t>& lead, const uint8_t* data, std::size_t size, bool serverWindow)
    {
        VORLHANDLE h = nullptr;
        if (VORLCreate(&h, configs_[serverWindow ? 0 : 1].c_str(), nullptr, nullptr) != VORL_OK)
            abort();
        if (VORLSetLogonMessage(h, 129, "fuzz user", 9, 7, readLogon) != VORL_OK)
            abort();
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
            abort();
        std::vector<uint8_t> said(lead);
        said.insert(said.end(), data, data + size);
        // The pair's buffer takes the whole input: the writer never waits.
        const int room = static_cast<int>(said.size()) * 2 + 65536;
        setsockopt(pair[1], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
        setsockopt(pair[0], SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
        if (!said.empty()
            && send(pair[1], said.data(), said.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(said.size())) {
            close(pair[0]);
            close(pair[1]);
            VORLDisconnect(h);
            return -1; // more than the machine lets a socket hold: not an input of this target
        }
        shutdown(pair[1], SHUT_WR);
        VORLClient* c = vorl::CheckClient(h);
        c->tcpSocket = pair[0];
        c->currentServer = htonl(INADDR_LOOPBACK);
        const int rc = vorl::OpenSession(c);
        // A window taken from the server is one the client can use.
        if (rc == VORL_OK && (c->slots.empty() || c->slots.size() > 256))
            __builtin_trap();
        close(pair[1]);
        VORLDisconnect(h);
        return rc;
    }

private:
    // The logon callback reads every byte it is given.
    static int readLogon(int type, const void* data, int length, int value)
    {
        if (length < 0 || (length > 0 && data == nullptr) || value != 7)
            __builtin_trap();
        volatile uint8_t sink = 0;
        for (int i = 0; i < length; ++i)
            sink = sink ^ static_cast<const uint8_t*>(data)[i];
        (void)sink;
        return type == 193 ? 0 : -1;
    }

    std::string dir_;
    std::string configs_[2];
};

} // namespace fuzz
