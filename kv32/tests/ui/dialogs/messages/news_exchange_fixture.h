// The news and message dialogs against the simulated exchange in process behind the scripted
// router, logged on as the supervisor SUP1, with the issuer, news type and language the news
// dialog lists.
#pragma once

#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "kv32/logic/host/kv_app_logic.h"
#include "kv32/logic/host/session.h"
#include "kv32/logic/tables/all_tables.h"
#include "support/exchange_link.h"
#include "support/scripted_router.h"
#include "support/ui_recorder.h"

namespace kv32test {

class NewsAgainstExchange : public ::testing::Test {
protected:
    NewsAgainstExchange()
        : router("SUP1")
        , link(router, "SUP1")
        , session("SUP1")
    {
        session.m_sUser = "SUP1";
        session.m_bConfirm = 0;
        session.m_bSaveLogs = 0;
        ps = &session;
        ParticipantRec p;
        std::strcpy(p.szCode, "ISSR1");
        std::strcpy(p.szName, "Magyar Olajipari Nyrt.");
        std::strcpy(p.szType, "ISSR");
        ParticipantTable().AddRec(p);
        NewsTypeRec t {};
        std::strcpy(t.szCode, "ANNC");
        std::strcpy(t.szName, "Announcement");
        NewsTypeTable().AddRec(t);
        LanguageRec l {};
        std::strcpy(l.szCode, "HU");
        std::strcpy(l.szName, "Hungarian");
        LanguageTable().AddRec(l);
    }
    ~NewsAgainstExchange() override
    {
        for (CVorlPermTarget* table : std::initializer_list<CVorlPermTarget*> {
                 &ParticipantTable(), &NewsTypeTable(), &LanguageTable(), &NewsTable() })
            table->Free();
        ps = nullptr;
    }

    kv32test::ScriptedRouter router;
    kv32test::UiRecorder ui;
    CKvAppLogic app;
    kv32test::ExchangeLink link;
    CSession session;
};

} // namespace kv32test

#endif
