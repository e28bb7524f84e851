// A client's plug-in packets as pigauge's server reads them: requests for the
// configuration (257) and rows of statistics (259 range, 260 summary) with
// any bytes, written to the statistics files as rows. Nothing may be read
// outside a message or the server's block, and a row names only a range the
// block has.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "blocks.h"
#include "pigauge.h"
#include "plinth/mutex.h"
#include "plugin_common.h"
#include "plugin_packet.h"
#include "quiet_stderr.h"

namespace {

// The statistics files of the run: rows go nowhere.
struct Files {
    pigauge::StatFiles files {};
    PlinthMutex* mutex = MutexCreate(0);
    Files()
    {
        for (FILE*& f : files)
            f = std::fopen("/dev/null", "w");
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz::SilenceLibraryDiagnostics();
    static Files sinks;
    if (size < 1 || size > 8192 || sinks.mutex == nullptr)
        return 0;
    const uint8_t mode = data[0];
    fuzz::PluginPacket packet(data + 1, size - 1);
    std::vector<uint8_t> block(pigauge::kServerBlockSize, 0);
    // A few ranges, each flushed after a number of rows the input chooses.
    const int ranges = mode % 11;
    plugins::putWord(block.data() + pigauge::kSbRangeCount, ranges);
    plugins::putWord(block.data() + pigauge::kSbSummaryFile + pigauge::kFrFlushInterval, 1 + (mode >> 4));
    for (int r = 0; r < ranges && r < static_cast<int>(pigauge::kMaxRanges); ++r) {
        plugins::putWord(block.data() + pigauge::kSbRangeFiles
                + static_cast<std::size_t>(r) * pigauge::kFileRecordSize + pigauge::kFrFlushInterval,
            1 + r);
    }
    pigauge::ServerContext ctx;
    ctx.host = PluginHostCallbacks { fuzz::PluginPacket::getMsg, fuzz::SendPluginMsg, fuzz::CopyNothing };
    ctx.role = VORL_ROLE_SERVER;
    ctx.attached = 1;
    ctx.block = block.data();
    ctx.mutex = sinks.mutex;
    ctx.files = sinks.files;
    const int round = (mode & 0x80) != 0 ? VORL_PLUGIN_ROUND_FIRST : VORL_PLUGIN_ROUND_LATER;
    PluginPluginPktRecord rec { round, 0x0100007f, 0, &packet, packet.count(), 0, nullptr };
    // The server keeps going after a bad row: only the host's refusal of its
    // answer is a failure, and the sink takes every answer it sends.
    if (pigauge::PIGAUGEServerOnRecvPluginPkt(&ctx, &rec) != VORL_PLUGIN_OK)
        __builtin_trap();
    return 0;
}
