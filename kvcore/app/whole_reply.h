// A reply packet read whole out of the router before any of it is handed out.
// The router session keeps only the reply it received last, and its receive
// buffer holds one message at a time: a target that shows a box while it takes
// a message runs the event loop, where the timer's poll may send another packet
// and take its reply. Read whole first, the messages handed out afterwards are
// this packet's own whatever happens meanwhile.
#pragma once

#include <vector>

#include "kvcore/kvcore_api.h"
#include "kvcore/router/vorl_target.h"

struct KVCORE_API KvWholeReply {
    // Each text points into bytes and is followed by a zero, as the receive buffer's are.
    std::vector<tagTMSG> messages;
    std::vector<char> bytes;
    // Every message was read without a router error.
    bool whole = true;
};

// Reads the `count` messages of the reply the router session received last;
// stops at the first that the router does not give.
KVCORE_API KvWholeReply KvReadWholeReply(int count);
