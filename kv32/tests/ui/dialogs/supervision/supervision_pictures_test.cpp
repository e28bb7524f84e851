// Pictures of the suspend, reference price, set limits and trading event
// dialogs in English and Hungarian, saved into $KV32_SHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <cstdlib>
#include <functional>

#include "fw/core/strings.h"
#include "kv32/ui/dialogs/supervision/ref_price_dlg.h"
#include "kv32/ui/dialogs/supervision/schedule_entry_dlg.h"
#include "kv32/ui/dialogs/supervision/set_limits_dlg.h"
#include "kv32/ui/dialogs/supervision/suspend_dlg.h"
#include "kv32/logic/res/supervision_a_ids.h"
#include "ui/dialogs/supervision/supervision_fixture.h"

namespace {

using namespace supervisiontest;

// Fixture for the pictures: Shoot drives one dialog through runModal, and the destructor puts the
// language back after the two-language loop.
class SupervisionPictures : public SupervisionFixture {
protected:
    // The loop ends with Hungarian set, so without this reset later tests in the same run would
    // meet Hungarian texts.
    ~SupervisionPictures() override { fw::setLanguage(fw::Language::English); }

    // Shows the dialog, lets the script fill it, and saves its picture.
    void Shoot(fw::Dialog& dlg, const char* name, const char* suffix, const std::function<void(fw::Dialog&)>& fill)
    {
        // Everything runs inside the modal loop: the script fills the dialog, the grab is taken
        // while it is shown, and the cancel at the end closes it with nothing confirmed.
        fw::test::runModal(dlg, [&](fw::Dialog& d) {
            // An empty function is allowed and skips filling, as the view and set-limits pictures
            // do.
            if (fill)
                fill(d);
            // Sizing after the fill lets the grabbed picture fit the filled-in contents.
            d.adjustSize();
            const QImage image = d.grab().toImage();
            // The grab is checked in every run, even when no directory is set and nothing is
            // saved.
            EXPECT_FALSE(image.isNull()) << name;
            // For name "suspend-all" and suffix "hu" the file is supervision-suspend-all-hu.png in
            // that directory.
            if (const char* dir = std::getenv("KV32_SHOT_DIR"))
                image.save(QDir(dir).filePath(QStringLiteral("supervision-%1-%2.png").arg(name, suffix)));
            d.onCancel();
        });
    }
};

TEST_F(SupervisionPictures, EveryDialogInBothLanguages)
{
    AddMessage("00000007", "Security ALFA suspended by the exchange");
    // This is the only event added, so it sits at index 0, which the suspend-view case shows
    // together with the message added above.
    AddEvent('A', "ALFA", "Long name of ALFA", "00000007", 9);
    for (const auto& [language, suffix] :
        { std::pair { fw::Language::English, "en" }, std::pair { fw::Language::Hungarian, "hu" } }) {
        fw::setLanguage(language);
        const bool english = language == fw::Language::English;
        {
            CSuspendDlg dlg;
            dlg.m_nKind = kSuspendAll;
            Shoot(dlg, "suspend-all", suffix, [](fw::Dialog& d) { d.userSelect(IDC_SUSP_REASON, 0); });
        }
        {
            CSuspendDlg dlg;
            dlg.m_nKind = kSuspendSecurity;
            dlg.m_sPresetSecurityName = "ALFA";
            Shoot(dlg, "suspend-security", suffix, [](fw::Dialog& d) {
                d.userSelect(IDC_SUSP_REASON, 0);
                d.userClick(IDC_SUSP_AT_TIME);
            });
            // The title is read after the dialog has closed; the Hungarian one is compared as its
            // UTF-8 bytes.
            EXPECT_EQ(dlg.windowTitle().toStdString(),
                english ? "Suspend trading for the security"
                        : "Az \xC3\xA9rt\xC3\xA9kpap\xC3\xADr keresked\xC3\xA9s\xC3\xA9nek felf\xC3\xBCggeszt\xC3\xA9se");
        }
        {
            CSuspendDlg dlg;
            dlg.m_nKind = kSuspendIssuer;
            dlg.m_sPresetIssuerName = "Issuer One";
            Shoot(dlg, "suspend-issuer", suffix, [](fw::Dialog& d) { d.userSelect(IDC_SUSP_REASON, 1); });
        }
        {
            CSuspendDlg dlg;
            dlg.m_nKind = kSuspendSecurity;
            dlg.m_nMode = kSuspendModeView;
            dlg.m_nEventIndex = 0;
            dlg.m_sPresetSecurityName = "ALFA";
            Shoot(dlg, "suspend-view", suffix, {});
        }
        {
            // ALFA is made the active row of the securities list before the reference price dialog
            // is built.
            FakeActiveRow securities(kListSecurities, kAlfa);
            CRefPriceLimitDlg dlg(kRefPriceTyped);
            Shoot(dlg, "ref-price", suffix, [](fw::Dialog& d) { d.userType(IDC_RP_PRICE, "12.50"); });
        }
        {
            CSetLimitsDlg dlg(CCashLimitRow { "ACC1", "BRK1T1", "BRK1", "CP01", 2000000, -1000, 5000 }, kLimitFirm);
            Shoot(dlg, "set-limits", suffix, {});
        }
        {
            // The answer to request 91, one record followed by End(), is queued before the
            // schedule dialog is built; the script then picks the first board and the first
            // security.
            router.Reply({ { 91, "0000000001002OPEN        CLOSE       " }, End() });
            CScheduleEntryDlg dlg;
            Shoot(dlg, "schedule-entry", suffix, [](fw::Dialog& d) {
                d.userSelect(IDC_SUP_BOARD, 0);
                d.userSelect(IDC_SUP_SECURITY, 0);
                d.userType(IDC_SE_PRIORITY, "5");
            });
        }
    }
}

} // namespace
