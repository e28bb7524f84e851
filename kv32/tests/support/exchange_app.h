// The program's application object offscreen, logged on to nothing yet, with the simulated
// exchange in process behind the scripted router as its host; and its end, the session logged
// off and every hook a test set taken back. For the application tests that log on as a user does.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "fw/core/msgbox.h"
#include "fw/ui/dialog.h"
#include "kv32/app/kv_app.h"
#include "kv32/app/main_frame.h"
#include "kv32/logic/host/app_settings.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/app/session_core.h"
#include "kvcore/router/vorl_target.h"
#include "support/exchange_link.h"
#include "support/scripted_router.h"

namespace kv32test {

struct ExchangeApp {
    std::unique_ptr<CKvApp> app;
    CMainFrame* frame = nullptr;
    std::unique_ptr<ScriptedRouter> router;
    std::unique_ptr<ExchangeLink> link;

    // Call with ASSERT_NO_FATAL_FAILURE. The exchange starts its day as `day`.
    void Start(const char* user, const exchange::DataSet& day = ExchangeSeedData())
    {
        app = std::make_unique<CKvApp>();
        app->m_aCommandLine = { "kv32", "/NOCHECKVERSION" };
        ASSERT_TRUE(app->start());
        frame = dynamic_cast<CMainFrame*>(app->GetMainFrame());
        ASSERT_NE(frame, nullptr);
        router = std::make_unique<ScriptedRouter>(user);
        link = std::make_unique<ExchangeLink>(*router, user, "120000", day);
    }

    void End()
    {
        if (ps != nullptr && frame != nullptr)
            fw::App::runCommandIfEnabled(frame, ID_KV_LOGOFF);
        fw::Dialog::setModalHook({});
        if (router)
            router->AnswerWith(nullptr);
        if (app) {
            app->CloseAllDocuments();
            for (CVorlPermTarget* t : CVorlPermTarget::apPermTargets)
                t->Free();
        }
        link.reset();
        router.reset();
        if (app)
            app->finish();
        app.reset();
        frame = nullptr;
        fw::setMessageBoxHook({});
        KvAppSettings() = CKvAppSettings();
    }
};

} // namespace kv32test
