// The user's way into a session for the application tests: folders of their own for the
// settings and for the program's working folder, the main menu's items chosen by their text,
// and the logon dialog typed into.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "fw/test/box_keys.h"
#include "fw/ui/dialog.h"
#include "kv32/app/main_frame.h"
#include "kvcore/res/app_ids.h"

namespace kv32test {

// An empty folder for the life of a test.
class ScratchFolder {
public:
    explicit ScratchFolder(const char* name)
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / (std::string(name) + ".XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The folder the program runs in, for the life of the object.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder)
        : m_saved(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder()
    {
        std::error_code ec;
        std::filesystem::current_path(m_saved, ec);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path m_saved;
};

// The item of a menu or of its submenus whose text, without its mnemonic and shortcut, is
// `text`; each menu is opened on the way, as the user does, so the item shows whether it is
// enabled.
inline QAction* FindMenuItem(QMenu& menu, const QString& text)
{
    Q_EMIT menu.aboutToShow();
    for (QAction* item : menu.actions()) {
        if (item->text().split('\t').front().remove('&') == text)
            return item;
        if (QMenu* sub = item->menu())
            if (QAction* found = FindMenuItem(*sub, text))
                return found;
    }
    return nullptr;
}

// Runs the event loop in turns of 5 ms until `done`, a minute at most: false when it never was.
template <class Done> bool RunEventsUntil(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Picks the main menu's item (in a submenu or not) whose text is `text`.
inline void ChooseFromMenu(CMainFrame& frame, const QString& text)
{
    for (QAction* top : frame.menuBar()->actions()) {
        QMenu* menu = top->menu();
        QAction* item = menu == nullptr ? nullptr : FindMenuItem(*menu, text);
        if (item == nullptr)
            continue;
        ASSERT_TRUE(item->isEnabled()) << text.toStdString();
        item->trigger();
        return;
    }
    FAIL() << "no menu item " << text.toStdString();
}

// The main menu's item (in a submenu or not) that gives the command `id`; each menu is opened on
// the way, as the user does, so the item shows whether it is enabled.
inline QAction* FindMenuCommand(QMenu& menu, std::uint32_t id)
{
    Q_EMIT menu.aboutToShow();
    for (QAction* item : menu.actions()) {
        if (item->menu() == nullptr && !item->isSeparator() && item->data().toUInt() == id)
            return item;
        if (QMenu* sub = item->menu())
            if (QAction* found = FindMenuCommand(*sub, id))
                return found;
    }
    return nullptr;
}

// Picks the main menu's item of the command `id`, in whatever language the menu speaks.
inline void ChooseFromMenuById(CMainFrame& frame, std::uint32_t id)
{
    for (QAction* top : frame.menuBar()->actions()) {
        QMenu* menu = top->menu();
        QAction* item = menu == nullptr ? nullptr : FindMenuCommand(*menu, id);
        if (item == nullptr)
            continue;
        ASSERT_TRUE(item->isEnabled()) << "command " << id;
        item->trigger();
        return;
    }
    FAIL() << "no menu item of command " << id;
}

// Picks the item `text` of the main menu's submenu `submenu` (in a submenu or not), where an
// item of the same text stands under another submenu too ("Save > Workspace...").
inline void ChooseFromSubmenu(CMainFrame& frame, const QString& submenu, const QString& text)
{
    for (QAction* top : frame.menuBar()->actions()) {
        QMenu* menu = top->menu();
        QAction* sub = menu == nullptr ? nullptr : FindMenuItem(*menu, submenu);
        if (sub == nullptr || sub->menu() == nullptr)
            continue;
        QAction* item = FindMenuItem(*sub->menu(), text);
        ASSERT_NE(item, nullptr) << submenu.toStdString() << " > " << text.toStdString();
        ASSERT_TRUE(item->isEnabled()) << text.toStdString();
        item->trigger();
        return;
    }
    FAIL() << "no submenu " << submenu.toStdString();
}

// Chooses Log on... from the menu and types the user and the password ("Pass-" and the user)
// into the logon dialog once it is the active window, counting the logon dialogs shown; any
// other dialog is cancelled. A logon dialog that never becomes active, or that the typed logon
// does not end, is a failure and is cancelled: the test goes on instead of waiting for ever.
inline void LogOnFromTheMenu(CMainFrame& frame, const char* user, int& logonDialogs)
{
    fw::Dialog::setModalHook([&logonDialogs, user = std::string(user)](fw::Dialog& d) {
        if (d.templateId() != IDD_LOGON) {
            d.userClick(fw::kIdCancel);
            return;
        }
        ++logonDialogs;
        fw::test::whenBoxActive(d, [&d, user] {
            if (!d.isActiveWindow()) {
                ADD_FAILURE() << "the logon dialog never became the active window";
                d.endDialog(fw::IDCANCEL);
                return;
            }
            auto* name = d.itemAs<QLineEdit>(IDC_LOGON_USER);
            auto* password = d.itemAs<QLineEdit>(IDC_LOGON_PASSWORD);
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, QString::fromStdString(user));
            password->setFocus();
            QTest::keyClicks(password, QString::fromStdString("Pass-" + user));
            QTest::keyClick(password, Qt::Key_Return);
            if (d.isVisible()) {
                ADD_FAILURE() << "the logon of " << user << " left the logon dialog open";
                d.endDialog(fw::IDCANCEL);
            }
        });
    });
    ChooseFromMenu(frame, "Log on...");
    fw::Dialog::setModalHook({});
}

} // namespace kv32test
