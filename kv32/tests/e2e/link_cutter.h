// A man in the middle between a router client and vorlrouter on loopback. It
// answers discovery on an address of its own in the router's name and relays
// the TCP stream both ways. Armed for a message type, it lets the client's
// next packet carrying that type reach the router, then cuts the link when
// the router's answer comes and drops the answer: the host has done the work
// and the client has not heard of it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

class LinkCutter {
public:
    // Listens on ownAddress:port (UDP and TCP) and relays to routerAddress:port.
    LinkCutter(const std::string& ownAddress, const std::string& routerAddress, uint16_t port);
    ~LinkCutter();
    LinkCutter(const LinkCutter&) = delete;
    LinkCutter& operator=(const LinkCutter&) = delete;

    bool Ok() const { return m_bOk; }
    // The next packet the client sends with a message of this type is the one
    // whose answer is cut off; with `times`, each of the next so many such
    // packets (a copy the client sends again after the cut passes).
    void ArmFor(int messageType, int times = 1)
    {
        m_nArmedTimes.store(times);
        m_nArmedType.store(messageType);
    }
    int Cuts() const { return m_nCuts.load(); }
    // The client's connections so far (each reconnection adds one).
    int Connections() const { return m_nConnections.load(); }

private:
    void Run();

    int m_udp = -1;
    int m_listener = -1;
    uint32_t m_router = 0; // network order
    uint16_t m_port = 0; // network order
    bool m_bOk = false;
    std::atomic<bool> m_bStop { false };
    std::atomic<int> m_nArmedType { -1 };
    std::atomic<int> m_nArmedTimes { 0 };
    // The packet sequence number of the last packet cut off: its copy sent again passes.
    bool m_bCutOne = false;
    uint32_t m_nLastCutSequence = 0;
    std::atomic<int> m_nCuts { 0 };
    std::atomic<int> m_nConnections { 0 };
    std::thread m_thread;
};
