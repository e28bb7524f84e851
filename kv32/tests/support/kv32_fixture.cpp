/*
 * Captures as text the exchange messages and news heads handed to the reply partners, and around
 * each test resets the shared packet flags, pending information requests, host-time request and
 * clock, routing replies to the recording partners only while the fixture lives.
 */
#include "support/kv32_fixture.h"

#include "kv32/logic/host/host_time.h"
#include "kvcore/app/profile_settings.h"
#include "kvcore/router/info_req.h"
#include "kvcore/router/vorl_target.h"
#include "kvcore/values/cdatetime.h"

namespace kv32test {

namespace {
std::string TextOf(const tagTMSG& m)
{
    // A null text reads as empty; otherwise exactly nLength bytes are kept, zero bytes included.
    return m.pText == nullptr
        ? std::string()
        : std::string(reinterpret_cast<const char*>(m.pText), static_cast<size_t>(m.nLength));
}
} // namespace

void RecordingPartners::TakeExchangeMessage(tagTMSG& message)
{
    messages.push_back(TextOf(message));
}

void RecordingPartners::TakeNewsHead(tagTMSG& message)
{
    news.push_back(TextOf(message));
}

Kv32Fixture::Kv32Fixture()
{
    fMulti = nMultiCount = fErrorCheckEx = nErrorEx = 0;
    fLastRec = fPacket = fTrPacket = 0;
    aInfoReq.RemoveAll();
    KvSetReplyPartners(&partners);
    KvClearHostTimeRequest();
    CDateTime::ResetKvTime();
}

Kv32Fixture::~Kv32Fixture()
{
    // Detached here, before the partners member is destroyed after this body runs.
    KvSetReplyPartners(nullptr);
    KvClearHostTimeRequest();
    CDateTime::ResetKvTime();
    aInfoReq.RemoveAll();
    fPacket = fTrPacket = 0;
}

} // namespace kv32test
