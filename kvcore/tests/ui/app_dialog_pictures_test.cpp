// Pictures of the core library's own dialogs for the screens page: the start-up window, the
// message box, the security check and the password change, in English and Hungarian.
// Built and checked in every run; the pictures are written when KV32_SHOT_DIR names a folder.
#include <gtest/gtest.h>

#include <QString>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "fw/core/msgbox.h"
#include "fw/core/resources.h"
#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "fw/ui/text.h"
#include "kvcore/dialogs/message_box_dlg.h"
#include "kvcore/dialogs/password_dlg.h"
#include "kvcore/dialogs/security_dlg.h"
#include "kvcore/frame/startup_wnd.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/res/ids.h"
#include "ui/test_workstation.h"

namespace {

// Builds the dialog, checks that it shows its template's texts in the language of the
// moment, and saves its picture when a folder is named.
void Shoot(fw::Dialog& dlg, const char* out, const char* name, const char* tag,
    const std::function<void(fw::Dialog&)>& fill = {}, const std::vector<uint32_t>& ownTexts = {})
{
    fw::test::runModal(dlg, [&](fw::Dialog& d) {
        if (fill)
            fill(d);
        d.adjustSize();
        fw::test::processEvents();
        EXPECT_EQ(fw::test::textsNotFromTemplate(d, fw::language(), ownTexts), std::vector<std::string> {})
            << name << " " << tag;
        if (out != nullptr) {
            EXPECT_TRUE(d.grab().save(QString::fromUtf8(out) + QStringLiteral("/%1-%2.png").arg(name, tag)))
                << name;
        }
        d.endDialog(fw::IDCANCEL);
    });
}

TEST(AppDialogPictures, EveryAppDialogInBothLanguages)
{
    const char* out = std::getenv("KV32_SHOT_DIR");
    kvtest::WorkstationApp app;
    for (const auto& [language, tag] :
        { std::pair { fw::Language::English, "en" }, std::pair { fw::Language::Hungarian, "hu" } }) {
        fw::setLanguage(language);
        CStartupWnd startup;
        // The start-up window writes the program's name and version itself.
        Shoot(startup, out, "app-startup", tag,
            [](fw::Dialog& d) {
                EXPECT_NE(d.itemText(IDC_STARTUP_TEXT).find(fw::resourceText("Version", "Verzió")),
                    std::string::npos);
            },
            { IDC_STARTUP_TEXT });
        const std::string question
            = fw::resourceText("Do you want to withdraw the order?", "Visszavonja a megbízást?");
        CMessageBoxDlg box(question, fw::MB_YESNO | fw::MB_ICONQUESTION, 0);
        Shoot(box, out, "app-message-box", tag,
            [&](fw::Dialog& d) { EXPECT_EQ(d.itemText(IDC_MESSAGE_TEXT), question); }, { IDC_MESSAGE_TEXT });
        CSecurityDlg security;
        Shoot(security, out, "app-security-check", tag, [](fw::Dialog& d) {
            d.userType(IDC_SECURITY_CODE, "4711");
            EXPECT_EQ(d.itemText(IDC_SECURITY_CODE), "4711");
        });
        CPasswordDlg password(1);
        Shoot(password, out, "app-password", tag,
            [](fw::Dialog& d) {
                EXPECT_EQ(fw::fromQt(d.windowTitle()), fw::loadString(IDS_PASSWORD_EXPIRED));
                EXPECT_EQ(d.itemText(IDC_PASSWORD_LABEL), fw::loadString(IDS_ENTER_OLD_PASSWORD));
            },
            { 0, IDC_PASSWORD_LABEL });
    }
    fw::setLanguage(fw::Language::English);
}

} // namespace
