// The workstation against the simulated exchange for tests that stand in front of the program's
// own boxes: the settings folder apart from the working folder, the program started and logged on
// as the user does with "Confirm Operations" turned on from the menu, and what went to the host
// read back as its transactions.
#pragma once

#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fw/core/msgbox.h"
#include "fw/core/strings.h"
#include "fw/ui/shown_box.h"
#include "kv32/logic/host/app_commands.h"
#include "kvcore/app/app_core_base.h"
#include "kvcore/app/session_core.h"
#include "support/exchange_app.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"
#include "typed_logon.h"

namespace kv32test {

// Request types from here on are the host's transactions; below are the requests for data.
constexpr int kFirstTransaction = 128;
constexpr int kLogoffTransaction = 130;

// The transactions among the requests: what a command changes at the host.
inline std::vector<Msg> Transactions(const std::vector<Msg>& requests)
{
    std::vector<Msg> sent;
    for (const Msg& m : requests)
        if (m.type >= kFirstTransaction)
            sent.push_back(m);
    return sent;
}

inline std::vector<int> SortedTypes(const std::vector<Msg>& messages)
{
    std::vector<int> types;
    for (const Msg& m : messages)
        types.push_back(m.type);
    std::sort(types.begin(), types.end());
    return types;
}

inline std::string TypesText(const std::vector<int>& types)
{
    std::string out;
    for (const int t : types)
        out += (out.empty() ? "" : " ") + std::to_string(t);
    return out.empty() ? "nothing" : out;
}

class ConfirmedSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        inis.Write("kv32.ini", "[general]\nLogoPeriod=0\n");
        // The test stands in front of the boxes itself, and answers each by its keys.
        fw::setShownBoxHook({});
    }
    void TearDown() override { EndProgram(); }

    // The program started in the language and logged on as the user does, "Confirm Operations"
    // turned on from the menu; from then on every box is the program's own, on the screen.
    void LogOn(const char* user, bool hungarian = false)
    {
        fw::setLanguage(hungarian ? fw::Language::Hungarian : fw::Language::English);
        std::vector<std::string> boxes;
        fw::setMessageBoxHook([&boxes](const std::string& text, uint32_t type) {
            boxes.push_back(text);
            return fw::unattendedAnswer(type);
        });
        ASSERT_NO_FATAL_FAILURE(exchange.Start(user));
        SeedHost(*exchange.link->host);
        ASSERT_NO_FATAL_FAILURE(ChooseFromMenuById(*exchange.frame, ID_KV_LOGON));
        ASSERT_NE(ps, nullptr) << (boxes.empty() ? std::string() : boxes.front());
        for (int i = 0; i < 2 && ps->m_bConfirm == 0; ++i)
            ASSERT_NO_FATAL_FAILURE(ChooseFromMenuById(*exchange.frame, ID_CONFIRM_OPERATIONS));
        ASSERT_NE(ps->m_bConfirm, 0);
        fw::setMessageBoxHook({});
    }

    // What the exchange's other users do before the program logs on.
    virtual void SeedHost(exchange::Exchange&) { }

    // The program ended; a box its logoff brings is answered unseen.
    void EndProgram()
    {
        fw::setMessageBoxHook([](const std::string&, uint32_t type) { return fw::unattendedAnswer(type); });
        exchange.End();
        fw::setLanguage(fw::Language::English);
    }

    kvtest::ScratchIniDir inis;
    kvtest::ScopedEnv userPath { "kv3userpath", inis.Path().c_str() };
    ScratchFolder work { "kvwork" };
    WorkingFolder working { work.Path() };
    ExchangeApp exchange;
};

} // namespace kv32test

#endif
