// Keys typed ahead reach a dialog with no turn of the event loop between them, as a busy window
// receives them: an access key acts when it is pressed, so the key after it meets the dialog as
// the access key left it. The same keys with a pause between them give the same answer.
#include "fw/core/msgbox.h"
#include "fw/core/resources.h"
#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "fw/test/type_ahead.h"
#include "fw/ui/app.h"
#include "fw/ui/dialog.h"
#include "fw/ui/digits_field.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

enum : uint32_t {
    kOrderDlg = 64031,
    kQuantity = 4301,
    kBuy = 4302,
    kSell = 4303,
    kLimit = 4304,
    kMarket = 4305,
    kConfirm = 4306,
};

// An order entry in small: the side and the kind as radio buttons, the quantity typed, a check
// box, OK the default.
constexpr fw::ControlDef kControls[] = {
    { fw::kStaticId, fw::ControlKind::Label, 0, 0, "&Quantity", "&Mennyiség" },
    { kQuantity, fw::ControlKind::Edit, 0, 1, nullptr, nullptr, 1, 1, fw::StyleNumber, 10, 9 },
    { kBuy, fw::ControlKind::RadioButton, 1, 0, "&Buy", "&Vétel", 1, 1, fw::StyleGroup },
    { kSell, fw::ControlKind::RadioButton, 1, 1, "&Sell", "&Eladás" },
    { kLimit, fw::ControlKind::RadioButton, 2, 0, "&Limit", "&Limit", 1, 1, fw::StyleGroup },
    { kMarket, fw::ControlKind::RadioButton, 2, 1, "&Market", "&Piaci" },
    { kConfirm, fw::ControlKind::CheckBox, 3, 0, "C&onfirm", "Me&gerősítés" },
    { fw::kIdOk, fw::ControlKind::DefaultButton, 4, 0, "OK", "OK" },
    { fw::kIdCancel, fw::ControlKind::Button, 4, 1, "Cancel", "Mégse" },
};
constexpr fw::DialogTemplate kTemplates[] = {
    { kOrderDlg, "Order", "Megbízás", kControls },
};
const fw::ResourceSet kSet { "fw_ui_tests_typed_ahead", {}, kTemplates };

// What OK sends: side, kind, confirm and quantity, as one record.
struct OrderDialog : fw::Dialog {
    OrderDialog()
        : fw::Dialog(kOrderDlg)
    {
    }
    bool onInitDialog() override
    {
        checkButton(kBuy, 1);
        checkButton(kLimit, 1);
        gotoItem(kQuantity);
        return false;
    }
    void onOK() override
    {
        record = std::string(isButtonChecked(kSell) ? "S" : "B") + (isButtonChecked(kMarket) ? "M" : "L")
            + (isButtonChecked(kConfirm) ? "C" : "-") + itemText(kQuantity);
        endDialog(fw::IDOK);
    }
    std::string record;
};

struct KeysTypedAheadTest : ::testing::TestWithParam<bool> {
    fw::App app;
    static void SetUpTestSuite() { fw::addResources(kSet); }
    void SetUp() override { fw::setLanguage(GetParam() ? fw::Language::Hungarian : fw::Language::English); }
    void TearDown() override { fw::setLanguage(fw::Language::English); }
    const char* language() const { return GetParam() ? "hu" : "en"; }
};

// The access key of a control of the dialog, as the key Alt and its letter give.
QKeyCombination AltKeyOf(fw::Dialog& d, uint32_t id)
{
    const QKeySequence key = QKeySequence::mnemonic(qobject_cast<QAbstractButton*>(d.item(id))->text());
    return QKeyCombination(Qt::AltModifier, key[0].key());
}

// The record sent after the quantity is typed and the keys follow, typed ahead or one by one with
// the event loop turning between them.
std::string OrderSentBy(const std::vector<uint32_t>& accessKeys, Qt::Key last, bool ahead)
{
    OrderDialog dialog;
    fw::test::runModal(dialog, [&](fw::Dialog& d) {
        EXPECT_TRUE(fw::test::showActive(d));
        fw::test::typeKeys("250");
        std::vector<QKeyCombination> keys;
        for (const uint32_t id : accessKeys)
            keys.push_back(AltKeyOf(d, id));
        keys.push_back(last);
        std::vector<fw::test::TypedKey> typed;
        for (const QKeyCombination key : keys)
            typed.push_back(fw::test::typed(key));
        if (ahead)
            fw::test::typeAhead(d, typed);
        else
            fw::test::typeOneByOne(d, typed);
        if (d.isVisible())
            d.endDialog(fw::IDCANCEL);
    });
    return dialog.record;
}

TEST_P(KeysTypedAheadTest, AnAccessKeyThenEnterSendsWhatTheKeyChose)
{
    struct Case {
        std::vector<uint32_t> keys;
        const char* record;
    } const cases[] = {
        { { kSell }, "SL-250" },
        { { kMarket }, "BM-250" },
        { { kSell, kMarket, kConfirm }, "SMC250" },
        { { kSell, kBuy }, "BL-250" },
        { { kConfirm, kConfirm }, "BL-250" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrderSentBy(c.keys, Qt::Key_Return, true), c.record) << language() << " " << c.record;
        // The same keys with a pause after each agree.
        EXPECT_EQ(OrderSentBy(c.keys, Qt::Key_Return, false), c.record) << language() << " " << c.record;
    }
}

// A check box's key chooses it and leaves the focus on it: Space typed at once takes the choice
// back, as it would with a pause.
TEST_P(KeysTypedAheadTest, AnAccessKeyThenSpaceActsOnTheControlTheKeyFocused)
{
    OrderDialog dialog;
    fw::test::runModal(dialog, [&](fw::Dialog& d) {
        EXPECT_TRUE(fw::test::showActive(d));
        fw::test::typeAhead(d, { AltKeyOf(d, kConfirm), QKeyCombination(Qt::Key_Space) });
        EXPECT_EQ(d.focusId(), kConfirm) << language();
        EXPECT_EQ(d.isButtonChecked(kConfirm), 0) << language();
        fw::test::typeAhead(d, { AltKeyOf(d, kSell), QKeyCombination(Qt::Key_Space) });
        EXPECT_EQ(d.focusId(), kSell) << language();
        EXPECT_EQ(d.isButtonChecked(kSell), 1) << language();
        d.endDialog(fw::IDCANCEL);
    });
}

// A label's key moves the focus before the next key is read: the digits typed at once replace the
// quantity.
TEST_P(KeysTypedAheadTest, ALabelsKeyThenDigitsTypeIntoItsField)
{
    OrderDialog dialog;
    fw::test::runModal(dialog, [&](fw::Dialog& d) {
        EXPECT_TRUE(fw::test::showActive(d));
        fw::test::typeKeys("100");
        d.gotoItem(kConfirm);
        const QKeySequence key = QKeySequence::mnemonic(GetParam() ? "&Mennyiség" : "&Quantity");
        fw::test::typeAhead(d,
            std::vector<fw::test::TypedKey> {
                fw::test::typed(QKeyCombination(Qt::AltModifier, key[0].key())) }
                + fw::test::typedText("75") + std::vector { fw::test::typed(Qt::Key_Return) });
    });
    EXPECT_EQ(dialog.record, "BL-75") << language();
}

// The framework's Yes/No box, Yes the default: No's key, with Alt or alone, then Enter or Space at
// once ends it with No; the keys after the answer find the box gone.
TEST_P(KeysTypedAheadTest, NoByItsKeyThenEnterOrSpaceAtOnceIsNo)
{
    const QKeyCombination no(Qt::Key_N); // "&No" and "&Nem"
    for (const Qt::KeyboardModifier alt : { Qt::AltModifier, Qt::NoModifier })
        for (const Qt::Key after : { Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape }) {
            fw::test::Script script;
            bool stillUp = true;
            script.whileMessageBoxOpen([&](QDialog& box) {
                fw::test::typeAhead(box, { QKeyCombination(alt, no.key()), QKeyCombination(after) });
                stillUp = box.isVisible();
            });
            const int answer = fw::messageBox("Send the order?", fw::MB_YESNO | fw::MB_ICONQUESTION);
            EXPECT_FALSE(stillUp) << language();
            EXPECT_EQ(answer, fw::IDNO) << language() << " alt " << (alt != 0) << ", then key " << after;
        }
}

INSTANTIATE_TEST_SUITE_P(Languages, KeysTypedAheadTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hungarian" : "English"; });

} // namespace
