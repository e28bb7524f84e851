// A list the user opens from the menu while the workstation's last poll still waits for the
// host's reply: the dialog's list comes whole, as the host holds it, once the late replies have
// come. It used to come empty, without a word, whenever the poll's receive had found nothing yet.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "fw/core/codepage.h"
#include "fw/core/msgbox.h"
#include "fw/ui/dialog.h"
#include "kv32/app/main_frame.h"
#include "kv32/logic/res/supervision_b_ids.h"
#include "kvcore/app/main_frame_logic.h"
#include "kvcore/res/app_ids.h"
#include "support/exchange_app.h"
#include "support/fake_router.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"
#include "typed_logon.h"

namespace {

constexpr const char* kManager = "BRK1MGR";
constexpr unsigned kGroupsTemplate = 231;

class LatePollList : public ::testing::Test {
protected:
    void SetUp() override
    {
        inis.Write("kv32.ini", "[general]\nLogoPeriod=0\n");
        fw::setMessageBoxHook([this](const std::string& text, uint32_t) {
            boxes.push_back(fw::cp1250ToUtf8(text));
            return fw::IDOK;
        });
        // The groups dialog shows its list; whatever else the host shows, the user closes.
        fw::Dialog::setModalHook([this](fw::Dialog& d) {
            if (d.templateId() == kGroupsTemplate) {
                ++groupsDialogs;
                for (int i = 0; i < d.itemCount(IDC_GRP_GROUPS); ++i)
                    groups.push_back(d.itemString(IDC_GRP_GROUPS, i));
            }
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        ASSERT_NO_FATAL_FAILURE(exchange.Start(kManager));
        frame = exchange.frame;
    }
    void TearDown() override
    {
        kvtest::Fake().recvStatuses.clear();
        exchange.End();
    }

    kvtest::ScratchIniDir inis;
    kvtest::ScopedEnv userPath { "kv3userpath", inis.Path().c_str() };
    kv32test::ExchangeApp exchange;
    CMainFrame* frame = nullptr;
    std::vector<std::string> boxes;
    std::vector<std::string> groups;
    int groupsDialogs = 0;
};

TEST_F(LatePollList, GroupsOpenedFromTheMenuWhileAPollWaitsShowTheFirmsGroups)
{
    ASSERT_NO_FATAL_FAILURE(kv32test::ChooseFromMenu(*frame, "Log on..."));
    ASSERT_NE(ps, nullptr) << (boxes.empty() ? std::string() : boxes.front());
    ASSERT_TRUE(kv32test::RunEventsUntil([&] { return !frame->IsCatchingUp(); }));
    // The host is slow: the next receives find nothing yet. The poll takes the first of them,
    // and the user opens the groups right after it.
    constexpr size_t kLate = 3;
    kvtest::Fake().recvStatuses.assign(kLate, VORLST_TIMEOUT);
    ASSERT_TRUE(kv32test::RunEventsUntil([] { return kvtest::Fake().recvStatuses.size() < kLate; }));
    ASSERT_NO_FATAL_FAILURE(kv32test::ChooseFromMenu(*frame, "Groups..."));
    ASSERT_EQ(groupsDialogs, 1);
    ASSERT_EQ(groups.size(), 1u) << "the seed gives Broker One one group";
    EXPECT_EQ(groups.front().rfind("GBRK1", 0), 0u) << groups.front();
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

} // namespace

#endif
