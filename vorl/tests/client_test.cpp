// The client handle: creation from a configuration section, the sixteen
// options, the logon message and the handle's validity.
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "client.h"
#include "plugin_fixture.h"
#include "test_env.h"
#include "vorl/client.h"

namespace {

using vorl::test::EnvVar;
using vorl::test::ScratchDir;

// The smallest section body that creates successfully: a service port, a host type and one
// broadcast address. Tests append further keys after it to change one option at a time.
constexpr const char* kBase = "Service=45678\nHostType=VEXA\nBroadcastAddress=127.255.255.255\n";

// Collects a creation's result code and handle. The destructor disconnects any non-null handle, so
// each test frees its client; a test that plants a fake handle sets h back to null before the
// destructor runs.
struct Created {
  int rc = -1;
  VORLHANDLE h = nullptr;
  ~Created() {
    if (h != nullptr) VORLDisconnect(h);
  }
  // Reaches the internal client behind the handle so tests can read its fields directly instead of
  // going through the API.
  VORLClient* client() const { return vorl::ClientAddress(h); }
};

// Writes the section to client.ini in the scratch directory and passes that path, plus any suffix
// such as ",Other", as the configuration. A null service or host type leaves the section's Service
// and HostType keys to decide.
void create(Created& out, const ScratchDir& dir, const std::string& section, const char* service = nullptr,
            const char* hostType = nullptr, const std::string& configSuffix = "") {
  const std::string file = dir.write("client.ini", section);
  out.rc = VORLCreate(&out.h, (file + configSuffix).c_str(), service, hostType);
}

// inet_addr gives network byte order, the same form held in the options and in sin_addr.s_addr, so
// comparisons need no conversion.
uint32_t ip(const char* dotted) { return inet_addr(dotted); }

// With only the base keys, every option keeps its default. WindowSize 1 yields one slot, both
// ports are held in network order, and the UDP socket exists from creation while the TCP socket
// stays unopened until a connect.
TEST(ClientCreate, DefaultsOfEveryOption) {
  ScratchDir dir;
  Created c;
  create(c, dir, std::string("[VORLClient]\n") + kBase);
  ASSERT_EQ(c.rc, 0);
  const vorl::ClientOptions& o = c.client()->options;
  EXPECT_EQ(o.preferredAddress, 0u);
  EXPECT_EQ(o.broadcastAddresses, std::vector<uint32_t>{ip("127.255.255.255")});
  EXPECT_TRUE(o.possibleHosts.empty());
  EXPECT_EQ(o.packetTimeout, 10);
  EXPECT_EQ(o.characterTimeout, 2);
  EXPECT_EQ(o.receiveTimeout, 5);
  EXPECT_EQ(o.connectTime, 10);
  EXPECT_EQ(o.connectTries, 1);
  EXPECT_EQ(o.sendTries, 1);
  EXPECT_EQ(o.maxHosts, 1);
  EXPECT_EQ(o.recvBufferSize, 30000);
  EXPECT_EQ(o.sendBufferSize, 30000);
  EXPECT_EQ(o.windowSize, 1);
  EXPECT_EQ(o.loadBalanceTime, 0);
  EXPECT_EQ(o.loadBalanceThreshold, 0);
  EXPECT_EQ(o.loadBalanceSpread, 30);
  EXPECT_EQ(c.client()->slots.size(), 1u);
  EXPECT_EQ(c.client()->hostType, "VEXA");
  EXPECT_EQ(c.client()->tcpPort, htons(45678));
  EXPECT_EQ(c.client()->udpPort, htons(45678));
  EXPECT_EQ(c.client()->pluginSection, "VORLClient_plugins");
  EXPECT_GE(c.client()->udpSocket, 0);
  EXPECT_LT(c.client()->tcpSocket, 0);
}

// Each row sets one key and checks the stored value, showing per option whether a bad value falls
// back to the default or is clamped. PacketTimeout 0 or -5 gives the default 10, but 40000 clamps
// to 32767. "  42abc" reads as 42 because leading blanks are skipped and trailing text is ignored.
// SendTries and WindowSize keep 0 but turn negatives into 1. RecvBufferSize 500 falls back to
// 30000.
TEST(ClientCreate, EachRangeRuleOfTheNumericOptions) {
  const struct {
    const char* key;
    const char* value;
    // A pointer to member, so one loop can read any int32 option from the options struct.
    int32_t vorl::ClientOptions::*field;
    int32_t expected;
  } cases[] = {
      {"PacketTimeout", "0", &vorl::ClientOptions::packetTimeout, 10},
      {"PacketTimeout", "-5", &vorl::ClientOptions::packetTimeout, 10},
      {"PacketTimeout", "  42abc", &vorl::ClientOptions::packetTimeout, 42},
      {"PacketTimeout", "40000", &vorl::ClientOptions::packetTimeout, 32767},
      {"CharacterTimeout", "0", &vorl::ClientOptions::characterTimeout, 2},
      {"CharacterTimeout", "3", &vorl::ClientOptions::characterTimeout, 3},
      {"ReceiveTimeout", "abc", &vorl::ClientOptions::receiveTimeout, 5},
      {"ReceiveTimeout", "70000", &vorl::ClientOptions::receiveTimeout, 32767},
      {"ConnectTime", "0", &vorl::ClientOptions::connectTime, 10},
      {"ConnectTries", "0", &vorl::ClientOptions::connectTries, 1},
      {"ConnectTries", "3", &vorl::ClientOptions::connectTries, 3},
      {"SendTries", "0", &vorl::ClientOptions::sendTries, 0},
      {"SendTries", "-1", &vorl::ClientOptions::sendTries, 1},
      {"SendTries", "40000", &vorl::ClientOptions::sendTries, 40000},
      {"MaxHosts", "0", &vorl::ClientOptions::maxHosts, 1},
      {"MaxHosts", "4", &vorl::ClientOptions::maxHosts, 4},
      {"RecvBufferSize", "500", &vorl::ClientOptions::recvBufferSize, 30000},
      {"RecvBufferSize", "1000", &vorl::ClientOptions::recvBufferSize, 1000},
      {"RecvBufferSize", "30001", &vorl::ClientOptions::recvBufferSize, 30000},
      {"SendBufferSize", "999", &vorl::ClientOptions::sendBufferSize, 30000},
      {"SendBufferSize", "2000", &vorl::ClientOptions::sendBufferSize, 2000},
      {"WindowSize", "0", &vorl::ClientOptions::windowSize, 0},
      {"WindowSize", "-2", &vorl::ClientOptions::windowSize, 1},
      {"WindowSize", "4", &vorl::ClientOptions::windowSize, 4},
      {"WindowSize", "100000", &vorl::ClientOptions::windowSize, 256},
      {"LoadBalanceTime", "-1", &vorl::ClientOptions::loadBalanceTime, 0},
      {"LoadBalanceTime", "60", &vorl::ClientOptions::loadBalanceTime, 60},
      {"LoadBalanceThreshold", "150", &vorl::ClientOptions::loadBalanceThreshold, 0},
      {"LoadBalanceThreshold", "10", &vorl::ClientOptions::loadBalanceThreshold, 10},
      {"LoadBalanceSpread", "0", &vorl::ClientOptions::loadBalanceSpread, 30},
      {"LoadBalanceSpread", "5", &vorl::ClientOptions::loadBalanceSpread, 5},
  };
  // A fresh directory and handle per row, so every case starts from defaults and its client is
  // disconnected before the next.
  for (const auto& t : cases) {
    ScratchDir dir;
    Created c;
    create(c, dir, std::string("[VORLClient]\n") + kBase + t.key + "=" + t.value + "\n");
    ASSERT_EQ(c.rc, 0) << t.key << "=" << t.value;
    EXPECT_EQ(c.client()->options.*t.field, t.expected) << t.key << "=" << t.value;
  }
}

// The window has one slot per WindowSize, each with a buffer of SendBufferSize bytes and marked
// free. Resizing the window through VORLSetOption gives new slots the same buffer size, and a
// window of 0 leaves no slots at all.
TEST(ClientCreate, WindowSlotsFollowWindowAndSendBufferSizes) {
  ScratchDir dir;
  Created c;
  create(c, dir, std::string("[VORLClient]\n") + kBase + "WindowSize=3\nSendBufferSize=2000\n");
  ASSERT_EQ(c.rc, 0);
  ASSERT_EQ(c.client()->slots.size(), 3u);
  for (const auto& s : c.client()->slots) {
    EXPECT_EQ(s.buffer.size(), 2000u);
    EXPECT_TRUE(s.free);
  }
  ASSERT_EQ(VORLSetOption(c.h, VORL_OPT_WINDOW_SIZE, 5), 0);
  ASSERT_EQ(c.client()->slots.size(), 5u);
  EXPECT_EQ(c.client()->slots[4].buffer.size(), 2000u);
  ASSERT_EQ(VORLSetOption(c.h, VORL_OPT_WINDOW_SIZE, 0), 0);
  EXPECT_TRUE(c.client()->slots.empty());
}

TEST(ClientCreate, AddressOptionsAndTheCandidateList) {
  ScratchDir dir;
  std::string many;
  for (int i = 0; i < 40; ++i) many += (i ? "," : "") + std::string("127.0.1.") + std::to_string(i);
  Created c;
  // An unparsable preferred address leaves 0. In the broadcast list, blanks around entries are
  // dropped and empty or invalid entries are skipped, leaving two of the four.
  create(c, dir,
         "[VORLClient]\nService=45678\nPreferredIPAddress=bogus\n"
         "BroadcastAddress=127.255.255.255, not.an.address ,,127.0.0.255\nPossibleHosts=127.0.0.9\n");
  ASSERT_EQ(c.rc, 0);
  const VORLClient* cl = c.client();
  EXPECT_EQ(cl->options.preferredAddress, 0u);
  EXPECT_EQ(cl->options.broadcastAddresses, (std::vector<uint32_t>{ip("127.255.255.255"), ip("127.0.0.255")}));
  // Three candidates: the one possible host comes first, then the two broadcast addresses, each
  // with the service port.
  ASSERT_EQ(cl->candidates.size(), 3u);
  EXPECT_EQ(cl->candidates[0].sin_addr.s_addr, ip("127.0.0.9")); // possible hosts first
  EXPECT_EQ(cl->candidates[1].sin_addr.s_addr, ip("127.255.255.255"));
  for (const auto& sa : cl->candidates) EXPECT_EQ(sa.sin_port, htons(45678));

  // String options travel as a char pointer cast to intptr_t.
  EXPECT_EQ(VORLSetOption(c.h, VORL_OPT_PREFERRED_IP, reinterpret_cast<intptr_t>("127.0.0.2")), 0);
  EXPECT_EQ(cl->options.preferredAddress, ip("127.0.0.2"));
  EXPECT_EQ(VORLSetOption(c.h, VORL_OPT_BROADCAST_ADDRESS, reinterpret_cast<intptr_t>(many.c_str())), 0);
  // Of the forty addresses given, 32 are kept, and the candidate list holds the same 32.
  EXPECT_EQ(cl->options.broadcastAddresses.size(), 32u);
  EXPECT_EQ(cl->candidates.size(), 32u);
  EXPECT_EQ(VORLSetOption(c.h, VORL_OPT_POSSIBLE_HOSTS, reinterpret_cast<intptr_t>("localhost")), 0);
  EXPECT_FALSE(cl->options.possibleHosts.empty());
  // Adding a possible host still leaves 32 candidates, so the candidate list has a ceiling of 32
  // entries.
  EXPECT_EQ(cl->candidates.size(), 32u);
  // Value 0 clears the broadcast list and an empty string clears the possible hosts. With no
  // candidates left, connect fails before it tries any address.
  EXPECT_EQ(VORLSetOption(c.h, VORL_OPT_BROADCAST_ADDRESS, 0), 0);
  EXPECT_EQ(VORLSetOption(c.h, VORL_OPT_POSSIBLE_HOSTS, reinterpret_cast<intptr_t>("")), 0);
  EXPECT_TRUE(cl->candidates.empty());
  EXPECT_EQ(VORLConnect(c.h), VORL_ERR_NO_SERVER_ADDRESS);
}

TEST(ClientOptions, RefusalsWithFortyOne) {
  ScratchDir dir;
  Created c;
  create(c, dir, std::string("[VORLClient]\n") + kBase);
  ASSERT_EQ(c.rc, 0);
  // Ids outside the option range are refused, as is any value that does not fit in 32 bits.
  for (int id : {0, -1, 17, 101}) EXPECT_EQ(VORLSetOption(c.h, id, 1), VORL_ERR_OPTION) << id;
  EXPECT_EQ(VORLSetOption(c.h, VORL_OPT_PACKET_TIMEOUT, intptr_t{1} << 32), VORL_ERR_OPTION);
  EXPECT_EQ(VORLSetOption(c.h, VORL_OPT_SEND_TRIES, -(intptr_t{1} << 33)), VORL_ERR_OPTION);
  // The edges of 32 bits: one past them would wrap negative; at them a time-out is clamped.
  for (int id = VORL_OPT_PACKET_TIMEOUT; id <= VORL_OPT_MAX_HOSTS; ++id) {
    EXPECT_EQ(VORLSetOption(c.h, id, intptr_t{INT32_MAX} + 1), VORL_ERR_OPTION) << id;
    EXPECT_EQ(VORLSetOption(c.h, id, intptr_t{INT32_MIN} - 1), VORL_ERR_OPTION) << id;
  }
  EXPECT_EQ(c.client()->options.packetTimeout, 10);
  // INT32_MAX itself is accepted and then clamped to the time-out ceiling 32767. INT32_MIN for
  // ConnectTime falls back to its default instead.
  EXPECT_EQ(VORLSetOption(c.h, VORL_OPT_PACKET_TIMEOUT, INT32_MAX), 0);
  EXPECT_EQ(c.client()->options.packetTimeout, 32767);
  EXPECT_EQ(VORLSetOption(c.h, VORL_OPT_CONNECT_TIME, INT32_MIN), 0);
  EXPECT_EQ(c.client()->options.connectTime, 10);

  // While connected the buffer sizes stay as they are.
  int pair[2];
  // Simulates a connected client: one end of a socket pair stands in as the TCP socket. The other
  // end is closed at once because only the descriptor's presence matters here.
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  close(pair[1]);
  c.client()->tcpSocket = pair[0];
  // While connected, changing either buffer size is refused and the old size stays, but other
  // options such as PacketTimeout are still accepted.
  EXPECT_EQ(VORLSetOption(c.h, VORL_OPT_SEND_BUFFER_SIZE, 5000), VORL_ERR_OPTION);
  EXPECT_EQ(VORLSetOption(c.h, VORL_OPT_RECV_BUFFER_SIZE, 5000), VORL_ERR_OPTION);
  EXPECT_EQ(c.client()->options.sendBufferSize, 30000);
  EXPECT_EQ(VORLSetOption(c.h, VORL_OPT_PACKET_TIMEOUT, 20), 0);
  // The window stays while a sent packet awaits its reply.
  c.client()->sentFirst = 0;
  EXPECT_EQ(VORLSetOption(c.h, VORL_OPT_WINDOW_SIZE, 3), VORL_ERR_OPTION);
  c.client()->sentFirst = -1;
  EXPECT_EQ(VORLSetOption(c.h, VORL_OPT_WINDOW_SIZE, 3), 0);
}

TEST(ClientCreate, FailuresStopCreationAndLeaveTheHandleUntouched) {
  ScratchDir dir;
  const std::string ok = std::string("[VORLClient]\n") + kBase;
  // ssh is used only where the services database lists it for TCP but not UDP. Elsewhere the row
  // falls back to an unknown name, which gives the same error, so the row always expects
  // VORL_ERR_SERVICE.
  servent* ssh = getservbyname("ssh", "tcp");
  const bool sshTcpOnly = ssh != nullptr && getservbyname("ssh", "udp") == nullptr;
  const struct {
    const char* what;
    std::string section;
    const char* service;
    int rc;
  } cases[] = {
      {"no service", "[VORLClient]\nHostType=X\n", nullptr, VORL_ERR_SERVICE},
      {"unknown service", ok, "no-such-service-here", VORL_ERR_SERVICE},
      {"port zero", ok, "0", VORL_ERR_SERVICE},
      {"port too big", ok, "65536", VORL_ERR_SERVICE},
      {"tcp only", ok, sshTcpOnly ? "ssh" : "no-such-service-here", VORL_ERR_SERVICE},
      {"oversized number", ok + "PacketTimeout=99999999999\n", nullptr, VORL_ERR_OPTION},
      {"plug-in fails", ok + "[VORLClient_plugins]\nBad=nocomma\n", nullptr, VORL_ERR_PLUGIN_LOAD},
  };
  for (const auto& t : cases) {
    Created c;
    // The handle's own address serves as a sentinel: a failed creation must not overwrite the
    // caller's variable. Captured stderr is read and discarded only to keep diagnostics out of the
    // test output.
    c.h = reinterpret_cast<VORLHANDLE>(&c); // must stay as it is
    testing::internal::CaptureStderr();
    create(c, dir, t.section, t.service);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.rc, t.rc) << t.what;
    EXPECT_EQ(c.h, reinterpret_cast<VORLHANDLE>(&c)) << t.what;
    // Cleared so the destructor does not try to disconnect the sentinel.
    c.h = nullptr;
  }
  {
    // With VORLCONFIG unset and no path given, there is nowhere to read a configuration from.
    EnvVar none("VORLCONFIG", nullptr);
    VORLHANDLE h = nullptr;
    EXPECT_EQ(VORLCreate(&h, nullptr, "45678", "X"), VORL_ERR_NO_CONFIG);
    EXPECT_EQ(h, nullptr);
  }
  // A path or section too long to keep whole is refused, not cut to another
  // name: here the cut path names a real file.
  const std::size_t keep = 259 - dir.path().size() - 1;
  const std::string file = dir.write(std::string(keep, 'c'), ok);
  ASSERT_EQ(file.size(), 259u);
  for (const std::string& config : {file + "x", file + "," + std::string(200, 's')}) {
    VORLHANDLE h = nullptr;
    EXPECT_EQ(VORLCreate(&h, config.c_str(), nullptr, nullptr), VORL_ERR_NO_CONFIG) << config.size();
    EXPECT_EQ(h, nullptr);
  }
}

TEST(ClientCreate, SectionsServiceAndHostTypeSources) {
  ScratchDir dir;
  const std::string file = dir.write("c.ini",
                                     "[VORLClient]\nService=45678\nHostType=FromKey\n"
                                     "[Other]\nService=45679\nPluginSection=Mine\n"
                                     "HostType=0123456789012345678901234567890123456789\n");
  {
    // With no path given, VORLCONFIG names the file, the section defaults to VORLClient, and the
    // host type comes from its key.
    EnvVar cfg("VORLCONFIG", file.c_str());
    VORLHANDLE h = nullptr;
    ASSERT_EQ(VORLCreate(&h, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(vorl::ClientAddress(h)->section, "VORLClient");
    EXPECT_EQ(vorl::ClientAddress(h)->hostType, "FromKey");
    VORLDisconnect(h);
  }
  VORLHANDLE h = nullptr;
  // The ",Other" suffix selects a section. Its PluginSection key replaces the default
  // "<section>_plugins", and the service and host type given as arguments override the section's
  // keys.
  ASSERT_EQ(VORLCreate(&h, (file + ",Other").c_str(), "45680", "Given"), 0);
  EXPECT_EQ(vorl::ClientAddress(h)->pluginSection, "Mine");
  EXPECT_EQ(vorl::ClientAddress(h)->tcpPort, htons(45680));
  EXPECT_EQ(vorl::ClientAddress(h)->hostType, "Given");
  VORLDisconnect(h);
  // A null service falls back to the section's port 45679. An empty host type falls back to the
  // key, which is cut to its first 30 characters.
  ASSERT_EQ(VORLCreate(&h, (file + ",Other").c_str(), nullptr, ""), 0);
  EXPECT_EQ(vorl::ClientAddress(h)->tcpPort, htons(45679));
  EXPECT_EQ(vorl::ClientAddress(h)->hostType, "012345678901234567890123456789"); // at most 30 characters
  VORLDisconnect(h);
}

// A logon callback that returns 0 and ignores all of its arguments.
int acceptLogon(int, const void*, int, int) { return 0; }

TEST(ClientHandle, LogonMessageIsAPrivateCopy) {
  ScratchDir dir;
  Created c;
  create(c, dir, std::string("[VORLClient]\n") + kBase);
  ASSERT_EQ(c.rc, 0);
  std::string text = "user        digest";
  // The message is copied at the call: changing the caller's text afterwards leaves the stored
  // bytes as they were.
  ASSERT_EQ(VORLSetLogonMessage(c.h, 129, text.data(), static_cast<unsigned>(text.size()), 7, acceptLogon), 0);
  text[0] = 'X';
  const vorl::LogonMessage& logon = c.client()->logon;
  EXPECT_TRUE(logon.set);
  EXPECT_EQ(logon.type, 129);
  EXPECT_EQ(logon.value, 7);
  EXPECT_EQ(std::string(logon.data.begin(), logon.data.end()), "user        digest");
  // A length of 30000 does not fit and is refused with VORL_ERR_NO_ROOM.
  EXPECT_EQ(VORLSetLogonMessage(c.h, 129, text.data(), 30000, 7, acceptLogon), VORL_ERR_NO_ROOM);
  // Either a null callback or null data clears the logon message instead of storing it.
  EXPECT_EQ(VORLSetLogonMessage(c.h, 129, text.data(), 3, 7, nullptr), 0);
  EXPECT_FALSE(c.client()->logon.set);
  EXPECT_EQ(VORLSetLogonMessage(c.h, 129, nullptr, 3, 7, acceptLogon), 0);
  EXPECT_FALSE(c.client()->logon.set);
}

TEST(ClientHandle, EveryCallAfterDisconnectGivesTwentyOne) {
  // The recorder plug-in logs each call it receives, so the log shows Init at creation and exactly
  // one Cleanup when the other thread disconnects.
  vorl::test::Recorder rec;
  ScratchDir dir;
  VORLHANDLE h = nullptr;
  const std::string file = dir.write(
      "c.ini", std::string("[VORLClient]\n") + kBase + "[VORLClient_plugins]\n" +
                   vorl::test::entry("Rec", "recorder.vpx", "RecorderInit"));
  ASSERT_EQ(VORLCreate(&h, file.c_str(), nullptr, nullptr), 0);
  EXPECT_EQ(rec.log(), "Rec:Init version 259 role 1 connections 1 attached 1\n");
  // Used here first, then ended by another thread: this thread must not go on
  // taking it for the live handle it found before.
  EXPECT_EQ(VORLSetOption(h, VORL_OPT_PACKET_TIMEOUT, 5), 0);
  std::thread([h] { EXPECT_EQ(VORLDisconnect(h), 0); }).join();
  EXPECT_EQ(rec.log(), "Rec:Init version 259 role 1 connections 1 attached 1\nRec:Cleanup\n");
  char buffer[8];
  int n = 0;
  void* data = nullptr;
  // Three kinds of bad handle: the one just ended, null, and the address of an unrelated int.
  // Every entry point must refuse each with VORL_ERR_INVALID_HANDLE without touching memory behind
  // it.
  for (VORLHANDLE bad : {h, static_cast<VORLHANDLE>(nullptr), reinterpret_cast<VORLHANDLE>(&n)}) {
    EXPECT_EQ(VORLDisconnect(bad), VORL_ERR_INVALID_HANDLE);
    EXPECT_EQ(VORLSetOption(bad, VORL_OPT_PACKET_TIMEOUT, 5), VORL_ERR_INVALID_HANDLE);
    EXPECT_EQ(VORLSetLogonMessage(bad, 1, "x", 1, 0, acceptLogon), VORL_ERR_INVALID_HANDLE);
    EXPECT_EQ(VORLConnect(bad), VORL_ERR_INVALID_HANDLE);
    EXPECT_EQ(VORLStartPacket(bad, 1, "x", 1, 0, 0), VORL_ERR_INVALID_HANDLE);
    EXPECT_EQ(VORLAddMessage(bad, 1, "x", 1, 0), VORL_ERR_INVALID_HANDLE);
    EXPECT_EQ(VORLEndPacket(bad), VORL_ERR_INVALID_HANDLE);
    EXPECT_EQ(VORLResetPacket(bad), VORL_ERR_INVALID_HANDLE);
    EXPECT_EQ(VORLSend(bad, 1, "x", 1, 0, 0), VORL_ERR_INVALID_HANDLE);
    EXPECT_EQ(VORLRecv(bad, 0), VORL_ERR_INVALID_HANDLE);
    EXPECT_EQ(VORLNumMessages(bad, &n), VORL_ERR_INVALID_HANDLE);
    EXPECT_EQ(VORLMessage(bad, 0, &n, &data, &n, &n), VORL_ERR_INVALID_HANDLE);
    EXPECT_EQ(VORLGetMessage(bad, 0, &n, buffer, sizeof buffer, &n, &n), VORL_ERR_INVALID_HANDLE);
  }
}

// A handle that was created from the file and then disconnected; null when
// either step failed.
VORLHANDLE endedHandle(const std::string& file) {
  VORLHANDLE h = nullptr;
  // Short-circuiting means disconnect runs only on a created handle. The ended handle value is
  // returned for later comparisons.
  if (VORLCreate(&h, file.c_str(), nullptr, nullptr) != 0 || VORLDisconnect(h) != 0) return nullptr;
  return h;
}

// A handle's memory taken by the next client leaves the old handle refused;
// the new one works.
TEST(ClientHandle, StaleHandleRefusedWhenItsMemoryIsReused) {
  ScratchDir dir;
  const std::string file = dir.write("c.ini", std::string("[VORLClient]\n") + kBase);
  const VORLHANDLE old = endedHandle(file);
  ASSERT_NE(old, nullptr);
  // The allocator hands the freed block out again at once, except under a
  // sanitizer that holds freed memory back: then the generation is still seen.
  VORLHANDLE next = nullptr;
  bool reused = false;
  std::vector<VORLHANDLE> held;
  // Creates up to eight clients until one lands at the old client's address; all are kept alive so
  // no block is freed in between.
  for (int i = 0; i < 8 && !reused; ++i) {
    ASSERT_EQ(VORLCreate(&next, file.c_str(), nullptr, nullptr), 0);
    held.push_back(next);
    reused = vorl::ClientAddress(next) == vorl::ClientAddress(old);
  }
  // Even at the same address, a new handle never equals the old one, so a handle carries more than
  // the address.
  for (VORLHANDLE h : held) {
    EXPECT_NE(h, old);
    EXPECT_EQ(VORLSetOption(h, VORL_OPT_PACKET_TIMEOUT, 5), 0);
  }
  EXPECT_EQ(VORLSetOption(old, VORL_OPT_PACKET_TIMEOUT, 7), VORL_ERR_INVALID_HANDLE);
  EXPECT_EQ(VORLStartPacket(old, 1, "x", 1, 0, 0), VORL_ERR_INVALID_HANDLE);
  EXPECT_EQ(VORLAddMessage(old, 1, "x", 1, 0), VORL_ERR_INVALID_HANDLE);
  EXPECT_EQ(VORLDisconnect(old), VORL_ERR_INVALID_HANDLE);
  // Each live client still holds 5, so none of the refused calls made with 7 through the old
  // handle reached another client.
  for (VORLHANDLE h : held) {
    EXPECT_EQ(vorl::ClientAddress(h)->options.packetTimeout, 5) << "the stale handle reached another client";
    EXPECT_EQ(VORLDisconnect(h), 0);
  }
}

// The generation that tells a new client from an old one at the same address
// does not come round again within the creations a long-running program makes:
// past the point where a 15-bit generation would wrap, the first handle is
// still refused, however often its memory went to a later client
// (the plain build hands the same block out nearly every time; a sanitizer
// holds freed memory back for a while).
TEST(ClientHandle, StaleHandleRefusedAcrossManyCreations) {
  ScratchDir dir;
  const std::string file = dir.write("c.ini", std::string("[VORLClient]\n") + kBase);
  const VORLHANDLE old = endedHandle(file);
  ASSERT_NE(old, nullptr);
  // 32770 creations, two past the 32768 at which a 15-bit counter would wrap.
  constexpr int kCreations = (1 << 15) + 2;
  int staleServed = 0;
  for (int i = 0; i < kCreations; ++i) {
    VORLHANDLE next = nullptr;
    ASSERT_EQ(VORLCreate(&next, file.c_str(), nullptr, nullptr), 0) << "creation " << i;
    // Counts a failure either when a new handle equals the old one or when the old handle stops
    // being refused.
    if (next == old || VORLSetOption(old, VORL_OPT_PACKET_TIMEOUT, 7) != VORL_ERR_INVALID_HANDLE)
      ++staleServed;
    ASSERT_EQ(VORLDisconnect(next), 0);
  }
  EXPECT_EQ(staleServed, 0);
  EXPECT_EQ(VORLSetOption(old, VORL_OPT_PACKET_TIMEOUT, 7), VORL_ERR_INVALID_HANDLE);
  EXPECT_EQ(VORLDisconnect(old), VORL_ERR_INVALID_HANDLE);
}

// Two threads ending one handle: one ends it, the other is told it is invalid,
// and the client is freed once (a sanitizer build sees a second free).
TEST(ClientHandle, ConcurrentDisconnectsFreeOnce) {
  ScratchDir dir;
  const std::string file = dir.write("c.ini", std::string("[VORLClient]\n") + kBase);
  for (int round = 0; round < 20; ++round) {
    VORLHANDLE h = nullptr;
    ASSERT_EQ(VORLCreate(&h, file.c_str(), nullptr, nullptr), 0);
    std::atomic<int> ready{0};
    int results[2] = {-1, -1};
    // A spin barrier: each thread announces itself, then waits until both have arrived, so the two
    // disconnects overlap as closely as possible. The million-spin limit keeps a late-starting
    // thread from hanging the test.
    auto end = [&](int i) {
      ready.fetch_add(1);
      for (int spins = 0; ready.load() < 2 && spins < 1000000; ++spins) {
      }
      results[i] = VORLDisconnect(h);
    };
    std::thread a(end, 0);
    std::thread b(end, 1);
    a.join();
    b.join();
    // Whichever thread wins, exactly one call succeeds and the other is refused; twenty rounds
    // vary the timing.
    EXPECT_EQ(std::min(results[0], results[1]), VORL_OK) << round;
    EXPECT_EQ(std::max(results[0], results[1]), VORL_ERR_INVALID_HANDLE) << round;
  }
}

// The send buffer cannot shrink under a packet being built.
TEST(ClientHandle, SendBufferSizeRefusedWhileAPacketIsOpen) {
  ScratchDir dir;
  Created c;
  create(c, dir, std::string("[VORLClient]\n") + kBase);
  ASSERT_EQ(c.rc, 0);
  const std::string big(5000, 'p');
  // An open 5000-byte packet is already larger than the 1000-byte size about to be requested.
  ASSERT_EQ(VORLStartPacket(c.h, 1, big.data(), static_cast<int>(big.size()), 0, 0), 0);
  // Shrinking is refused and the slot keeps its 30000-byte buffer, so adding a second 5000-byte
  // message still fits.
  EXPECT_EQ(VORLSetOption(c.h, VORL_OPT_SEND_BUFFER_SIZE, 1000), VORL_ERR_OPTION);
  EXPECT_EQ(c.client()->options.sendBufferSize, 30000);
  EXPECT_EQ(c.client()->slots[0].buffer.size(), 30000u);
  EXPECT_EQ(VORLAddMessage(c.h, 1, big.data(), static_cast<int>(big.size()), 0), 0);
  // Once the packet is reset, nothing occupies the buffer, and the same shrink is accepted.
  ASSERT_EQ(VORLResetPacket(c.h), 0);
  EXPECT_EQ(VORLSetOption(c.h, VORL_OPT_SEND_BUFFER_SIZE, 1000), 0);
  EXPECT_EQ(c.client()->options.sendBufferSize, 1000);
}

} // namespace
