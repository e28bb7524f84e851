// Test plug-in that records every call it receives as "<key>:<call>" lines,
// answers with results the test chooses, and uses the host callbacks the way
// real plug-ins do (plug-in messages out, getMsgFromPkt on plug-in packets).
#include <cstdio>
#include <map>
#include <string>

#include "vorl/plugin.h"

// Gives the exported functions C names and default visibility, so they can be found by name.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Made by each RecorderInit call and passed back as the context pointer. Cleanup deletes it.
struct Instance {
  std::string key;
  PluginHostCallbacks host{};
  int role = VORL_ROLE_CLIENT;
};

// One log shared by every instance in the process. The pointer that RecorderLog returns follows
// the standard rules for c_str: changing the text can invalidate it.
std::string& log() {
  static std::string text;
  return text;
}
// Results chosen by the test, keyed by "<key>:<call>". A name not in the map gives 0.
std::map<std::string, int>& results() {
  static std::map<std::string, int> r;
  return r;
}

// Appends a line made of the name and the detail, then returns the chosen result. For example, key
// "a" and OnAddMsg of type 7 log "a:OnAddMsg 7" and return results()["a:OnAddMsg"], or 0 if that
// is unset.
int record(void* ctx, const char* call, const std::string& detail = {}) {
  const auto* self = static_cast<const Instance*>(ctx);
  const std::string name = self->key + ":" + call;
  log() += name + detail + "\n";
  const auto it = results().find(name);
  return it == results().end() ? 0 : it->second;
}

int cleanup(void* ctx) {
  // Recorded before the delete because record reads self->key.
  record(ctx, "Cleanup");
  delete static_cast<Instance*>(ctx);
  return 0;
}
int onAddMsg(void* ctx, PluginMsgRecord* m) {
  return record(ctx, "OnAddMsg", " " + std::to_string(m->type));
}
int onGetMsg(void* ctx, PluginMsgRecord* m) {
  return record(ctx, "OnGetMsg", " " + std::to_string(m->type));
}
int onSendToNet(void* ctx, PluginPktRecord* p) {
  // Logs the packet length and then its resend value.
  return record(ctx, "OnSendToNet", " " + std::to_string(p->length) + " " + std::to_string(p->resend));
}
// The caller's wait as the plug-ins are told it, in seconds.
int onRecvFromNet(void* ctx, PluginPktRecord* p) {
  return record(ctx, "OnRecvFromNet", " wait " + std::to_string(p->recvTimeout));
}
int onRecvTimeout(void* ctx, PluginTimeoutRecord* t) {
  return record(ctx, "OnRecvTimeout", " wait " + std::to_string(t->timeout));
}
int onRecvPluginPkt(void* ctx, PluginPluginPktRecord* r) {
  auto* self = static_cast<Instance*>(ctx);
  std::string detail = " round " + std::to_string(r->round);
  // A server's plug-ins tell their clients apart by these two.
  if (self->role == VORL_ROLE_SERVER) {
    detail += " connection " + std::to_string(r->connection) + " word " + std::to_string(r->word);
  }
  // Reads each message back through the host callback. At the first nonzero result it appends "
  // fail <rc>" and stops, so the line ends at the message that failed.
  for (int i = 0; i < r->count; ++i) {
    PluginMsgRecord m{};
    const int rc = self->host.getMsgFromPkt(r->context, r->packet, i, &m);
    if (rc != 0) {
      detail += " fail " + std::to_string(rc);
      break;
    }
    detail += " " + std::to_string(m.type) + "=" + std::string(static_cast<const char*>(m.data), m.length);
  }
  return record(ctx, "OnRecvPluginPkt", detail);
}
int onConnectToServer(void* ctx, PluginConnectRecord* r) {
  auto* self = static_cast<Instance*>(ctx);
  const std::string hello = "hello from " + self->key;
  // Sends a plug-in message of type 300. If the send fails, the call returns VORL_PLUGIN_FAIL and
  // logs nothing.
  const int sent = self->host.sendPluginMsgFn(r->context, 300, hello.data(), static_cast<int>(hello.size()));
  return sent != 0 ? VORL_PLUGIN_FAIL : record(ctx, "OnConnectToServer", " port " + std::to_string(r->port));
}
int onClientConnect(void* ctx, PluginClientRecord*) { return record(ctx, "OnClientConnect"); }
int onClientDisconnect(void* ctx, PluginClientRecord*) { return record(ctx, "OnClientDisconnect"); }

PluginFunctions table() {
  PluginFunctions t{};
  t.Cleanup = cleanup;
  t.OnAddMsg = onAddMsg;
  t.OnGetMsg = onGetMsg;
  t.OnSendToNet = onSendToNet;
  t.OnRecvFromNet = onRecvFromNet;
  t.OnRecvTimeout = onRecvTimeout;
  t.OnRecvPluginPkt = onRecvPluginPkt;
  t.OnConnectToServer = onConnectToServer;
  t.OnClientConnect = onClientConnect;
  t.OnClientDisconnect = onClientDisconnect;
  return t;
}
// Built once at static initialisation. Every instance is handed the address of this one table.
const PluginFunctions kTable = table();

} // namespace

EXPORT int RecorderInit(const PluginHostInfo* info, const PluginHostCallbacks* host,
                        const PluginFunctions** out, void** context) {
  // The host callbacks are copied into the instance. The role taken from vorlType decides whether
  // OnRecvPluginPkt logs connection and word.
  auto* self = new Instance{info->section, *host, info->vorlType};
  char line[160];
  std::snprintf(line, sizeof line, " version %d role %d connections %d attached %d", info->interfaceVersion,
                info->vorlType, info->maxConnections, info->attached);
  record(self, "Init", line);
  *out = &kTable;
  *context = self;
  return 0;
}

EXPORT const char* RecorderLog() { return log().c_str(); }
// Also clears every chosen result, so results must be set again after a reset.
EXPORT void RecorderReset() {
  log().clear();
  results().clear();
}
// The result that "<key>:<call>" gives from now on.
EXPORT void RecorderSetResult(const char* call, int result) { results()[call] = result; }
