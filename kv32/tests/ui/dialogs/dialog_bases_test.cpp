/*
 * Checks that the program's dialog, property sheet and property page classes report their own
 * class names and their framework bases through Qt's meta-object data, and that a derived dialog
 * runs the framework's modal loop, returning IDOK from endDialog and IDCANCEL from onCancel.
 */
#include <gtest/gtest.h>

#include <QMetaObject>

#include "fw/test/fwtest.h"
#include "kv32/ui/dialogs/kv_dialog.h"

namespace {

// A dialog of the program, as the later dialogs derive it.
class CSampleDlg : public CKvDialog {
public:
    CSampleDlg()
        : CKvDialog(0)
    {
    }
};

TEST(DialogBases, ClassIdentityOfTheProgramsDialogs)
{
    struct Case {
        const QMetaObject* meta;
        const char* name;
        const char* base;
    };
    CSampleDlg dialog;
    CKvPropertySheet sheet("Options");
    CTPropertyPage page(0);
    // Each case pairs a meta-object with the expected class name and the name of its direct
    // superclass.
    const Case cases[] = {
        { dialog.metaObject(), "CKvDialog", "fw::Dialog" },
        { sheet.metaObject(), "CKvPropertySheet", "fw::PropertySheet" },
        { page.metaObject(), "CTPropertyPage", "fw::PropertyPage" },
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.meta->className(), c.name);
        ASSERT_NE(c.meta->superClass(), nullptr);
        EXPECT_STREQ(c.meta->superClass()->className(), c.base);
    }
    EXPECT_TRUE(dialog.inherits("CKvDialog"));
    // The sheet derives from fw::PropertySheet, not from the dialog base.
    EXPECT_FALSE(sheet.inherits("CKvDialog"));
}

TEST(DialogBases, ModalLoopIsTheFrameworks)
{
    CSampleDlg dialog;
    EXPECT_EQ(fw::test::runModal(dialog, [](fw::Dialog& d) { d.endDialog(fw::IDOK); }), fw::IDOK);
    CSampleDlg cancelled;
    EXPECT_EQ(fw::test::runModal(cancelled, [](fw::Dialog& d) { d.onCancel(); }), fw::IDCANCEL);
}

} // namespace
