// The router library's entry points as kvcore binds them at run time. kvcore
// never links the router: it loads it by name and looks these up by name; the
// router's own declarations give the types.
#pragma once

#include <cstddef>

#include "vorl/client.h"
#include "vorl/errors.h"

using VorlLogonFn = VORLLogonFn;

struct VorlApi {
    decltype(&::VORLCreate) VORLCreate;
    decltype(&::VORLConnect) VORLConnect;
    decltype(&::VORLDisconnect) VORLDisconnect;
    decltype(&::VORLSetLogonMessage) VORLSetLogonMessage;
    decltype(&::VORLRecv) VORLRecv;
    decltype(&::VORLNumMessages) VORLNumMessages;
    decltype(&::VORLMessage) VORLMessage;
    decltype(&::VORLGetMessage) VORLGetMessage;
    decltype(&::VORLSend) VORLSend;
    decltype(&::VORLStartPacket) VORLStartPacket;
    decltype(&::VORLAddMessage) VORLAddMessage;
    decltype(&::VORLEndPacket) VORLEndPacket;
    decltype(&::VORLResetPacket) VORLResetPacket;
    decltype(&::VORLGetError) VORLGetError;
    // The router reads its options from its configuration; the session changes only the
    // send tries, for the logon again that a password change may need.
    decltype(&::VORLSetOption) VORLSetOption;
    // Not one of the fifteen: bound when the library has it. A poll that should wait a little
    // for its reply (see CVorl::SetPollWait) waits through it; without it a poll only looks.
    decltype(&::VORLRecvMs) VORLRecvMs = nullptr;
};

inline constexpr const char* kVorlRecvMsName = "VORLRecvMs";

inline constexpr size_t kVorlEntryCount = 15;

// The names in binding order, matching the members of VorlApi.
inline constexpr const char* kVorlEntryNames[kVorlEntryCount] = { "VORLCreate", "VORLConnect", "VORLDisconnect",
    "VORLSetLogonMessage", "VORLRecv", "VORLNumMessages", "VORLMessage", "VORLGetMessage", "VORLSend",
    "VORLStartPacket", "VORLAddMessage", "VORLEndPacket", "VORLResetPacket", "VORLGetError", "VORLSetOption" };
