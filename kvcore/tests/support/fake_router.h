// An in-process stand-in for the router library: a table of entry points over
// scripted state, recording every call in order.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "kvcore/router/vorl_api.h"

namespace kvtest {

struct FakeMessage {
    int type = 0;
    std::string data;
    int value = 0;
};

struct FakeLogon {
    int type = 0;
    std::string data;
    int value = 0;
    VorlLogonFn callback = nullptr;
};

struct FakeRouter {
    // Script.
    int createStatus = 0;
    int connectStatus = 0;
    int logonEvent = 193; // what the host answers to the logon
    std::string logonReplyText; // text of that answer
    std::deque<int> recvStatuses; // consumed first by VORLRecv
    std::deque<int> endStatuses; // consumed first by VORLEndPacket; a failure keeps the packet open
    std::deque<std::vector<FakeMessage>> replies; // reply packets in arrival order
    size_t packetLimit = 30000; // bytes of messages per packet
    int window = 1;
    // As a router gives up by its packet time-out and send tries: after this
    // many waits in a row (receives with a time-out) that found no reply while
    // a request was owed, the receive reports the send tries used up (7).
    // Polls (time-out 0) cost no time and do not count.
    int silentWaitsBeforeGivingUp = 20;
    // Runs at the start of every receive, as the router's own work does (a lost link logged on
    // again, say); a result of -1 goes on as usual, any other is the receive's result.
    std::function<int(int timeout)> onRecv;

    // Record.
    std::vector<std::string> calls;
    std::string config, service, hostType;
    std::vector<FakeLogon> logons;
    std::vector<std::vector<FakeMessage>> sent;
    std::vector<FakeMessage> building;
    bool started = false;
    int outstanding = 0;
    std::vector<FakeMessage> lastReply;
    bool haveReply = false;
    int handles = 0; // created and not yet destroyed
    int disconnects = 0;
    std::vector<int> recvTimeouts; // of VORLRecv
    std::vector<int> recvWaitsMs; // of VORLRecvMs
    int silentWaits = 0;
    std::vector<std::pair<int, intptr_t>> options; // VORLSetOption's id and value, in order
    int messagesRead = 0; // a router's plug-ins are told of every read
};

// The one fake of the process; Reset() before each test.
FakeRouter& Fake();
void ResetFake();
VorlApi FakeRouterApi();

} // namespace kvtest
