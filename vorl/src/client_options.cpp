// The sixteen client options: their ranges, replacements and when they may change.
#include <arpa/inet.h>
#include <netdb.h>

#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "client.h"

namespace vorl {

namespace {

// Bound for the four time-out options (ids 4 to 7): a larger value is clamped to it, and one below
// 1 takes that option's own default, so 40000 becomes 32767 and 0 gives packetTimeout 10.
constexpr int32_t kTimeoutMax = 32767;
// More slots than this cannot be in flight anyway (socket buffers stop at
// 58,254 bytes), and a window size can come from a server's connect information.
constexpr int32_t kWindowMax = 256;

// Splits comma-separated text into items trimmed of spaces and tabs. Blank items are skipped, so "
// a, ,b " gives "a" and "b"; null text gives an empty list.
std::vector<std::string> splitList(const char* text) {
  std::vector<std::string> items;
  if (text == nullptr) return items;
  std::string_view rest(text);
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    std::string_view item = rest.substr(0, comma);
    // With no comma left, `rest` becomes empty and this item is the last.
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    const auto b = item.find_first_not_of(" \t");
    if (b == std::string_view::npos) continue;
    // `b` found a non-blank character, so find_last_not_of cannot return npos here.
    item = item.substr(b, item.find_last_not_of(" \t") - b + 1);
    items.emplace_back(item);
  }
  return items;
}

// A dotted IPv4 address; false for anything else (never the all-ones address
// that inet_addr would give for bad text).
bool parseDotted(const std::string& text, uint32_t* address) {
  in_addr a{};
  if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
  *address = a.s_addr;
  return true;
}

// Keeps up to kMaxCandidates addresses that parse as dotted IPv4, in order; items that do not
// parse are dropped without an error.
std::vector<uint32_t> broadcastList(const char* text) {
  std::vector<uint32_t> out;
  for (const std::string& item : splitList(text)) {
    if (out.size() == static_cast<std::size_t>(kMaxCandidates)) break;
    uint32_t a = 0;
    if (parseDotted(item, &a)) out.push_back(a);
  }
  return out;
}

// Dotted items are taken as they are; any other item is resolved as an IPv4 name, and every
// address found is appended until the list holds kMaxCandidates. A name that fails to resolve is
// skipped.
std::vector<uint32_t> hostList(const char* text) {
  std::vector<uint32_t> out;
  for (const std::string& item : splitList(text)) {
    uint32_t a = 0;
    if (parseDotted(item, &a)) {
      if (out.size() < static_cast<std::size_t>(kMaxCandidates)) out.push_back(a);
      continue;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(item.c_str(), nullptr, &hints, &found) != 0) continue;
    for (addrinfo* ai = found; ai != nullptr; ai = ai->ai_next) {
      if (out.size() == static_cast<std::size_t>(kMaxCandidates)) break;
      out.push_back(reinterpret_cast<const sockaddr_in*>(ai->ai_addr)->sin_addr.s_addr);
    }
    freeaddrinfo(found);
  }
  return out;
}

// For example, connectTries set to 0 fails `v >= 1` and becomes 1.
int32_t orDefault(int32_t v, bool keep, int32_t fallback) { return keep ? v : fallback; }

// The sent-packet list is non-empty exactly when its head index is not negative.
bool awaitingReplies(const VORLClient* c) { return c->sentFirst >= 0; }

// Resizes the window: slots leave from the end, new ones are free with buffers
// of the send buffer size.
void resizeWindow(VORLClient* c, int32_t count) {
  // Slots are removed from, or added at, the end; the slots kept stay in place.
  c->slots.resize(static_cast<std::size_t>(count));
  for (PacketSlot& s : c->slots) {
    // Kept slots are resized too, which is how a new send buffer size (option 12) reaches them.
    if (s.buffer.size() != static_cast<std::size_t>(c->options.sendBufferSize)) {
      s.buffer.resize(static_cast<std::size_t>(c->options.sendBufferSize));
    }
  }
  if (count == 0) c->slots.shrink_to_fit();
  // The index of the packet being built is cleared when its slot was cut off, e.g. building 5 with
  // a new count of 4 gives -1.
  if (c->building >= count) c->building = -1;
}

} // namespace

bool Connected(const VORLClient* c) { return c->tcpSocket >= 0; }

// Possible hosts come first, then broadcast addresses, each with the UDP port, and the list stops
// at kMaxCandidates in total.
void RebuildCandidates(VORLClient* c) {
  c->candidates.clear();
  auto add = [c](uint32_t address) {
    if (c->candidates.size() == static_cast<std::size_t>(kMaxCandidates)) return;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = c->udpPort;
    sa.sin_addr.s_addr = address;
    c->candidates.push_back(sa);
  };
  for (uint32_t a : c->options.possibleHosts) add(a);
  for (uint32_t a : c->options.broadcastAddresses) add(a);
}

// For ids 1 to 3, `value` carries a C string pointer; for ids 4 to 16 it carries a number.
int SetClientOption(VORLClient* c, int id, intptr_t value) {
  ClientOptions& o = c->options;
  if (id >= 1 && id <= 3) {
    const char* text = reinterpret_cast<const char*>(value);
    try {
      if (id == 1) {
        uint32_t a = 0;
        // Null or unparsable text clears the preferred address to 0.
        o.preferredAddress = text != nullptr && parseDotted(text, &a) ? a : 0;
      } else if (id == 2) {
        o.broadcastAddresses = broadcastList(text);
      } else {
        o.possibleHosts = hostList(text);
      }
      // Only the two lists feed the candidates, and they are rebuilt only while the UDP socket is
      // open.
      if (id != 1 && c->udpSocket >= 0) RebuildCandidates(c);
    } catch (const std::bad_alloc&) {
      return VORL_ERR_NOMEM;
    }
    return VORL_OK;
  }
  if (id < 4 || id > 16) return VORL_ERR_OPTION;
  // Numbers are kept in 32 bits; one that does not fit would wrap negative.
  if (value < INT32_MIN || value > INT32_MAX) return VORL_ERR_OPTION;
  const auto v = static_cast<int32_t>(value);
  auto timeout = [v](int32_t fallback) { return v < 1 ? fallback : (v > kTimeoutMax ? kTimeoutMax : v); };
  switch (id) {
  case 4: o.packetTimeout = timeout(10); break;
  case 5: o.characterTimeout = timeout(2); break;
  case 6: o.receiveTimeout = timeout(5); break;
  case 7: o.connectTime = timeout(10); break;
  case 8: o.connectTries = orDefault(v, v >= 1, 1); break;
  case 9: o.sendTries = orDefault(v, v >= 0, 1); break;
  case 10: o.maxHosts = orDefault(v, v >= 1, 1); break;
  case 11:
    if (Connected(c)) return VORL_ERR_OPTION;
    // Refused while connected; a size outside 1000 to 30000 becomes 30000.
    o.recvBufferSize = orDefault(v, v >= 1000 && v <= 30000, 30000);
    break;
  case 12:
    // A packet being built would lose room it has already filled.
    if (Connected(c) || c->building >= 0) return VORL_ERR_OPTION;
    o.sendBufferSize = orDefault(v, v >= 1000 && v <= 30000, 30000);
    try {
      // The slot count stays the same; only their buffers take the new size.
      resizeWindow(c, static_cast<int32_t>(c->slots.size()));
    } catch (const std::bad_alloc&) {
      return VORL_ERR_NOMEM;
    }
    break;
  case 13: {
    // Refused while the sent-packet list, which links slots by index, is non-empty.
    if (awaitingReplies(c)) return VORL_ERR_OPTION;
    // Negative becomes 1 and above 256 becomes 256; 0 is kept and leaves no slots.
    const int32_t count = v < 0 ? 1 : (v > kWindowMax ? kWindowMax : v);
    try {
      resizeWindow(c, count);
    } catch (const std::bad_alloc&) {
      return VORL_ERR_NOMEM;
    }
    o.windowSize = count;
    break;
  }
  // A value below 1 is stored as 0.
  case 14: o.loadBalanceTime = orDefault(v, v >= 1, 0); break;
  case 15: o.loadBalanceThreshold = orDefault(v, v >= 1 && v <= 100, 0); break;
  case 16: o.loadBalanceSpread = orDefault(v, v >= 1, 30); break;
  }
  return VORL_OK;
}

} // namespace vorl

// An invalid handle is rejected before any option is read or changed.
VORL_API int VORLSetOption(VORLHANDLE handle, int id, intptr_t value) {
  VORLClient* c = vorl::CheckClient(handle);
  if (c == nullptr) return VORL_ERR_INVALID_HANDLE;
  return vorl::SetClientOption(c, id, value);
}
