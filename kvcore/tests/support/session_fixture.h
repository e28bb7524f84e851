// A router session over the fake router, with the message boxes it shows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kvcore/app/app_core_base.h"
#include "kvcore/app/message_box.h"
#include "kvcore/router/cvorl.h"
#include "kvcore/router/info_req.h"
#include "support/fake_router.h"

namespace kvtest {

// SetUp clears the fake and the recorded boxes, installs a hook that records each box and answers
// IDOK, then attaches a new CVorl to the fake's table and publishes it through `pvorl`.
class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFake();
        boxes.clear();
        boxFlags.clear();
        fw::setMessageBoxHook([this](const std::string& text, std::uint32_t flags) {
            boxes.push_back(text);
            boxFlags.push_back(flags);
            return fw::IDOK;
        });
        session = std::make_unique<CVorl>();
        session->Attach(FakeRouterApi());
        pvorl = session.get();
    }
    void TearDown() override
    {
        // `pvorl` is cleared before the session is destroyed, so the global never points at a
        // freed session.
        pvorl = nullptr;
        session.reset();
        fw::setMessageBoxHook(nullptr);
    }
    // A digest-sized password text.
    static std::string Digest(char c = 'A') { return std::string(64, c); }
    // Asserts a successful connect, then clears the call log so a test sees only its own calls.
    void ConnectOk(const char* user = "trader01")
    {
        ASSERT_EQ(session->Connect("kvsvc", "HOST", user, Digest().c_str()), 0);
        Fake().calls.clear();
    }

    std::unique_ptr<CVorl> session;
    std::vector<std::string> boxes;
    std::vector<unsigned> boxFlags;
};

// A connected session whose request road starts and ends empty.
class RoadFixture : public SessionFixture {
protected:
    // The global packet counters and the request list are emptied before connecting and again on
    // teardown, so no test inherits another test's requests.
    void SetUp() override
    {
        SessionFixture::SetUp();
        fPacket = fTrPacket = fLastRec = 0;
        aInfoReq.RemoveAll();
        ConnectOk();
    }
    void TearDown() override
    {
        aInfoReq.RemoveAll();
        fPacket = fTrPacket = 0;
        SessionFixture::TearDown();
    }
};

} // namespace kvtest
