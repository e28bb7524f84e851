/*
 * A startup dialog that stays on top and shows the application title, the about text and the
 * program version. When the kv3userpath environment variable is set, it also shows the
 * user-settings path. It holds the wait cursor from initialisation until destruction.
 */
#include "kvcore/frame/startup_wnd.h"

#include <QApplication>
#include <cstdlib>

#include "fw/core/paths.h"
#include "fw/core/strings.h"
#include "fw/ui/text.h"
#include "kvcore/app/version_info.h"
#include "kvcore/frame/wait_cursor.h"
#include "kvcore/res/app_ids.h"

CStartupWnd::CStartupWnd(QWidget* parent)
    : fw::Dialog(IDD_STARTUP, parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

CStartupWnd::~CStartupWnd()
{
    // The cursor is released only if onInitDialog turned it on, so a dialog that was never
    // initialised leaves the cursor alone.
    if (m_bCursor)
        KvShowWaitCursor(false);
}

std::string CStartupWnd::Text()
{
    std::string text = fw::loadString(IDS_APP_TITLE);
    text += "\n";
    text += fw::loadString(IDS_ABOUT_TEXT);
    text += fw::loadString(IDS_STARTUP_VERSION);
    text += KvProgramVersion();
    // The user-settings line is added only when the variable is set.
    if (const char* path = std::getenv("kv3userpath"); path != nullptr) {
        text += fw::loadString(IDS_STARTUP_USER_SETTINGS);
        text += fw::pathShown(path);
    }
    return text;
}

bool CStartupWnd::onInitDialog()
{
    fw::Dialog::onInitDialog();
    setItemText(IDC_STARTUP_TEXT, Text());
    setItemIcon(IDC_BIG_ICON, StdIcon::Application);
    // m_bCursor keeps a repeated initialisation from turning the cursor on a second time, which
    // matches the single release in the destructor.
    if (!m_bCursor) {
        KvShowWaitCursor(true);
        m_bCursor = true;
    }
    return true;
}
