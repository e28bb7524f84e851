// The shared blocks of broadcasting, their configuration and the live handles.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "bc_handles.h"
#include "plinth/config.h"
#include "plinth/sockwait.h"
#include "vorl/bc_block.h"
#include "vorl/util.h"

namespace vorl::bc {

// constinit makes this table constant-initialized, so it is usable before any dynamic initializer
// of another file registers a handle.
constinit vorl::LiveHandles liveHandles;

// The config string falls back to VORLCONFIG and is split into a file and a section, and an empty
// section takes defaultSection; an empty service is passed on as nullptr, so the key lookup treats
// it like no service.
int ReadSetup(const char* config, const char* service, const char* defaultSection, Setup* setup) {
  if (config == nullptr) config = std::getenv("VORLCONFIG");
  if (config == nullptr) return VORL_ERR_NO_CONFIG;
  char file[260];
  char section[128];
  SplitVORLConfigString(config, file, sizeof file, section, sizeof section);
  if (*section == '\0') std::strcpy(section, defaultSection);
  setup->file = file;
  setup->section = section;
  Config cfg = ConfigOpen(section, file);
  if (cfg == nullptr) return VORL_ERR_NO_CONFIG;
  char text[256];
  ConfigReadString(cfg, "PluginSection", text, sizeof text, "");
  // Without a PluginSection entry the name is derived from the section, e.g. section "BCClient"
  // gives "BCClient_plugins".
  setup->pluginSection = *text != '\0' ? std::string(text) : setup->section + "_plugins";
  ConfigClose(cfg);
  int rc = GetSharedMemoryKey(file, service != nullptr && *service != '\0' ? service : nullptr,
                              section, &setup->key);
  if (rc == VORL_ERR_SERVICE) {
    // The service database may need the socket layer first; one more look.
    SYSSocketStartup();
    rc = GetSharedMemoryKey(file, service != nullptr && *service != '\0' ? service : nullptr, section,
                            &setup->key);
  }
  return rc;
}

} // namespace vorl::bc

namespace {

using namespace vorl::bc;

// Creating maps a new block of size bytes, while opening ignores size; on failure *handle and the
// result are both null.
void* mapBlock(PlinthShmem** handle, int key, std::size_t size, int create) {
  if (handle == nullptr) return nullptr;
  *handle = create != 0 ? ShmemCreate(key, size) : ShmemOpen(key);
  return *handle != nullptr ? ShmemGetPointer(*handle) : nullptr;
}

// Block sizes are computed in size_t, and any size beyond INT_MAX refuses the block.
bool sizeFits(std::size_t size) { return size <= static_cast<std::size_t>(std::numeric_limits<int>::max()); }

} // namespace

// Only the creating call checks the counts and writes the header; an opening call maps with size 0
// and relies on the header its creator wrote.
VORL_API void* GetBCSSharedMemory(PlinthShmem** handle, int key, int b, int c, int d, int create) {
  std::size_t size = 0;
  if (create != 0) {
    if (b <= 0 || c <= 0 || d <= 0 || b > 1024 || c > 1024) return nullptr;
    size = ServerBlockSize(static_cast<std::size_t>(b), static_cast<std::size_t>(c), static_cast<std::size_t>(d));
    if (!sizeFits(size)) return nullptr;
  }
  auto* block = static_cast<uint8_t*>(mapBlock(handle, key, size, create));
  if (block != nullptr && create != 0) {
    // These three words are what the server's open reads back as ring size, broadcaster count and
    // entry count.
    Store(block, kServerRingSize, d);
    Store(block, kServerBroadcasters, b);
    Store(block, kServerEntries, c);
  }
  return block;
}

VORL_API void* GetBCCSharedMemory(PlinthShmem** handle, int key, int n, int d, int create) {
  std::size_t size = 0;
  if (create != 0) {
    if (n <= 0 || d < 8 || n > 1 << 20) return nullptr;
    size = ClientBlockSize(static_cast<std::size_t>(n), static_cast<std::size_t>(d));
    if (!sizeFits(size)) return nullptr;
  }
  auto* block = static_cast<uint8_t*>(mapBlock(handle, key, size, create));
  if (block != nullptr && create != 0) {
    Store(block, kClientEntryCount, n);
    Store(block, kClientDataSize, d);
    // The data area splits in two at half of d rounded down to a multiple of 4, e.g. d 100 gives
    // 48, so region 1 is [0,48) and region 2 is [48,100); a limit of -1 means the region runs to
    // its end.
    const int start2 = (d / 2) & ~3;
    Store(block, kClientRegion2, start2);
    Store(block, kClientReadPos1, 0);
    Store(block, kClientLimit1, -1);
    Store(block, kClientReadPos2, start2);
    Store(block, kClientWritePos2, start2);
    Store(block, kClientLimit2, -1);
    // State -1 marks an empty entry, which the client's look reports as nothing new.
    for (int i = 0; i < n; ++i)
      Store(block + kClientEntriesAt + kClientEntrySize * static_cast<std::size_t>(i), kEntryState, -1);
  }
  return block;
}
