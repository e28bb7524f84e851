// The program started as from the command line, with its settings in a folder of the test's
// own, and ended again after each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fw/core/msgbox.h"
#include "fw/test/fwtest.h"
#include "kv32/app/kv_app.h"
#include "kv32/app/main_frame.h"
#include "kv32/logic/host/app_settings.h"
#include "support/scratch_dir.h"

class StartedApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        fw::setMessageBoxHook([](const std::string&, uint32_t) { return fw::IDOK; });
        dir.Write("kv32.ini", "[general]\nLogoPeriod=0\n");
        app = std::make_unique<CKvApp>();
        app->m_aCommandLine = { "kv32", "/NOCHECKVERSION" };
        ASSERT_TRUE(app->start());
        frame = dynamic_cast<CMainFrame*>(app->GetMainFrame());
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        app->finish();
        app.reset();
        fw::setMessageBoxHook({});
        KvAppSettings() = CKvAppSettings();
    }

    kvtest::ScratchIniDir dir;
    fw::test::ManualClock clock;
    std::unique_ptr<CKvApp> app;
    CMainFrame* frame = nullptr;
};
