// A supervisor switches a user's logon verification in the Logon Verify dialog opened from the
// Users window's menu; once the host's acceptance has come back, choosing another user in the
// combo and the first one again (by the arrow keys, and by the mouse on the list) shows the flag
// as it stands now, not as it stood when the dialog opened. In both languages, against the
// simulated exchange.
#if KV32_HAVE_EXCHANGE

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QTest>
#include <cstdint>
#include <string>

#include "box_answers.h"
#include "confirmed_session.h"
#include "fw/core/menu.h"
#include "fw/ui/app.h"
#include "fw/ui/gridview.h"
#include "fw/ui/mainframe.h"
#include "kv32/logic/res/party_window_strings.h"
#include "kv32/logic/res/shell_dialog_ids.h"
#include "kv32/logic/tables/all_tables.h"
#include "list_window_walk.h"

namespace {

constexpr const char* kSupervisor = "SUP1";
constexpr const char* kUser = "BRK1T1";

class LogonVerifyFlag : public kv32test::ConfirmedSession, public ::testing::WithParamInterface<bool> {
protected:
    // BRK1T1's flag as the program's trader table holds it.
    static bool Verified()
    {
        const int row = TraderTable().FindByCode(kUser);
        return row >= 0 && TraderTable().GetRec(row)->nYFlag != 0;
    }

    // The flag the dialog shows: On checked and Off not, or the other way.
    static void ExpectShown(fw::Dialog& d, bool on)
    {
        EXPECT_EQ(d.isButtonChecked(IDC_SECURITY_ON), on ? 1 : 0);
        EXPECT_EQ(d.isButtonChecked(IDC_SECURITY_OFF), on ? 0 : 1);
    }

    // Moves the combo's choice by the arrow key `key` on the focused combo.
    static void Arrow(fw::Dialog& d, Qt::Key key)
    {
        QWidget* combo = d.item(IDC_USER_COMBO);
        combo->setFocus();
        QTest::keyClick(combo, key);
    }

    // Opens the combo's list and clicks the entry at `index`, as the user does with the mouse.
    static void Click(fw::Dialog& d, int index)
    {
        auto* combo = qobject_cast<QComboBox*>(d.item(IDC_USER_COMBO));
        ASSERT_NE(combo, nullptr);
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        const QModelIndex at = list->model()->index(index, 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(at).center());
        if (combo->view()->isVisible())
            combo->hidePopup();
    }
};

TEST_P(LogonVerifyFlag, AnotherUserAndBackShowsTheFlagTheHostAccepted)
{
    ASSERT_NO_FATAL_FAILURE(LogOn(kSupervisor, GetParam()));
    const bool before = Verified();
    fw::View* users = kv32test::WindowWithAllRows(
        *exchange.app, CTraderTable::kTableId, 1, [](QDialog& dialog) { kv32test::Dismiss(dialog); });
    ASSERT_NE(users, nullptr);

    bool opened = false;
    kv32test::ModalWatch watch([&](QDialog& dialog) {
        auto* d = qobject_cast<fw::Dialog*>(&dialog);
        auto* box = qobject_cast<CMessageBoxDlg*>(&dialog);
        // The dialog back to the activation once a box over it has gone is still at work.
        if (opened && box == nullptr && d != nullptr && d->templateId() == IDD_LOGON_VERIFY)
            return;
        // The question of OK is answered Yes; the host's word and its pop-ups are read and let go.
        if (box != nullptr && kv32test::IsQuestion(*box) && kv32test::Offers(*box, fw::IDYES)) {
            kv32test::PressAnswer(*box, fw::IDYES);
            return;
        }
        if (box != nullptr || d == nullptr || d->templateId() != IDD_LOGON_VERIFY) {
            kv32test::Dismiss(dialog);
            return;
        }
        opened = true;
        auto* combo = qobject_cast<QComboBox*>(d->item(IDC_USER_COMBO));
        ASSERT_NE(combo, nullptr);
        const int index = combo->findText(kUser);
        ASSERT_GE(index, 0);
        const int other = index == 0 ? 1 : index - 1;
        ASSERT_LT(other, combo->count());
        const Qt::Key toOther = other < index ? Qt::Key_Up : Qt::Key_Down;
        const Qt::Key back = other < index ? Qt::Key_Down : Qt::Key_Up;
        // The user's entry chosen by the mouse, its flag as it stood at opening.
        ASSERT_NO_FATAL_FAILURE(Click(*d, index));
        ASSERT_EQ(combo->currentIndex(), index);
        ExpectShown(*d, before);

        // Switched over and sent; the host's acceptance comes back with a later poll.
        QTest::mouseClick(
            qobject_cast<QWidget*>(d->item(before ? IDC_SECURITY_OFF : IDC_SECURITY_ON)), Qt::LeftButton);
        d->userClick(fw::kIdOk);
        EXPECT_TRUE(kv32test::RunEventsUntil([&] {
            if (Verified() != before || ps == nullptr)
                return true;
            fw::App::instance()->postCommand(exchange.frame, ID_KV_REFRESH);
            return false;
        })) << "the host's acceptance reached the users table";
        ASSERT_NE(Verified(), before);

        // Another user and back, by the keys: the flag as the table holds it now.
        Arrow(*d, toOther);
        ASSERT_EQ(combo->currentIndex(), other);
        Arrow(*d, back);
        ASSERT_EQ(combo->currentIndex(), index);
        ExpectShown(*d, !before);
        // And by the mouse.
        ASSERT_NO_FATAL_FAILURE(Click(*d, other));
        ASSERT_NO_FATAL_FAILURE(Click(*d, index));
        ExpectShown(*d, !before);
        d->userClick(fw::kIdCancel);
    });
    // The users window's context menu, on its first row: Logon Verify.
    auto* grid = dynamic_cast<fw::GridView*>(users);
    ASSERT_NE(grid, nullptr);
    bool offered = false;
    fw::MainFrame::setPopupHook([&](const fw::Menu& shown) -> std::uint32_t {
        offered = shown.find(ID_USER_LOGON_VERIFY) != nullptr;
        return offered ? std::uint32_t { ID_USER_LOGON_VERIFY } : 0u;
    });
    const QPoint at = grid->cellRect(1, 1).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, grid->mapToGlobal(at));
    QApplication::sendEvent(grid, &click);
    fw::MainFrame::setPopupHook({});
    EXPECT_TRUE(offered) << "the context menu offers Logon Verify";
    EXPECT_TRUE(opened) << "Logon Verify opened from the menu";
}

INSTANTIATE_TEST_SUITE_P(Languages, LogonVerifyFlag, ::testing::Values(false, true),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hungarian" : "English"; });

} // namespace

#endif
