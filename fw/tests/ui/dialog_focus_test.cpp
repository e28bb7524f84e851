// Where the focus goes in a dialog built from a template, and what a field shows selected when
// the focus arrives: the template's order for Tab and Shift+Tab, also past controls the dialog
// replaced after it was built, and the whole text selected on every arrival but a click.
#include "fw/core/resources.h"
#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "fw/ui/app.h"
#include "fw/ui/dialog.h"
#include "fw/ui/text.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

enum : uint32_t { kFocusDlg = 64011, kPrice = 4001, kQty = 4002, kName = 4003, kBoard = 4004, kFlag = 4005 };

constexpr fw::ControlDef kControls[] = {
    { fw::kStaticId, fw::ControlKind::Label, 0, 0, "&Price", "&Ár" },
    { kPrice, fw::ControlKind::Edit, 0, 1 },
    { fw::kStaticId, fw::ControlKind::Label, 1, 0, "&Quantity", "&Mennyiség" },
    { kQty, fw::ControlKind::Edit, 1, 1 },
    { fw::kStaticId, fw::ControlKind::Label, 2, 0, "&Name", "&Név" },
    { kName, fw::ControlKind::Edit, 2, 1 },
    { fw::kStaticId, fw::ControlKind::Label, 3, 0, "&Board", "&Szekció" },
    { kBoard, fw::ControlKind::ComboEdit, 3, 1 },
    { kFlag, fw::ControlKind::CheckBox, 4, 0, "Flag", "Jelző" },
    { fw::kIdOk, fw::ControlKind::DefaultButton, 5, 0, "OK", "OK" },
    { fw::kIdCancel, fw::ControlKind::Button, 5, 1, "Cancel", "Mégse" },
};
// Two group boxes of number fields, as a filter's ranges are laid out, and a box after the last
// control.
enum : uint32_t { kBoxDlg = 64012, kTradesFrom = 4101, kOrdersFrom = 4102 };
constexpr fw::ControlDef kBoxControls[] = {
    { fw::kStaticId, fw::ControlKind::GroupBox, 0, 0, "&Trades", "&Kötések", 1, 2 },
    { fw::kStaticId, fw::ControlKind::Label, 0, 0, "From:", "Ettől:" },
    { kTradesFrom, fw::ControlKind::Edit, 0, 1 },
    { fw::kStaticId, fw::ControlKind::GroupBox, 1, 0, "&Orders", "&Megbízások", 1, 2 },
    { fw::kStaticId, fw::ControlKind::Label, 1, 0, "From:", "Ettől:" },
    { kOrdersFrom, fw::ControlKind::Edit, 1, 1 },
    { fw::kIdOk, fw::ControlKind::DefaultButton, 2, 0, "OK", "OK" },
    { fw::kStaticId, fw::ControlKind::GroupBox, 3, 0, "&Empty", "Ü&res" },
};
constexpr fw::DialogTemplate kTemplate[]
    = { { kFocusDlg, "Focus", "Fókusz", kControls }, { kBoxDlg, "Boxes", "Keretek", kBoxControls } };
const fw::ResourceSet kSet { "fw_ui_tests_focus", {}, kTemplate };

// A field that paints its own text, as a numeric edit does: typing replaces the text only when
// it is selected.
class DrawnField : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    DrawnField() { setFocusPolicy(Qt::StrongFocus); }
    QString text() const { return text_; }
    void setText(const QString& text)
    {
        text_ = text;
        selected_ = false;
    }

public slots:
    void selectAll() { selected_ = true; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->text().isEmpty() || event->text().at(0) < QLatin1Char(' ')) {
            QWidget::keyPressEvent(event);
            return;
        }
        text_ = selected_ ? event->text() : text_ + event->text();
        selected_ = false;
    }
    void mousePressEvent(QMouseEvent*) override
    {
        setFocus(Qt::MouseFocusReason);
        selected_ = false; // the caret goes where the click was: here, the end
    }

private:
    QString text_;
    bool selected_ = false;
};

// The price is a compound control passing the focus to a line edit inside it; the quantity a
// field that draws itself. Both replace the template's edits after the dialog is built, as a
// dialog's numeric fields do.
struct FocusDialog : fw::Dialog {
    FocusDialog()
        : fw::Dialog(kFocusDlg)
    {
        auto compound = std::make_unique<QWidget>();
        priceEdit = new QLineEdit(compound.get());
        auto* row = new QHBoxLayout(compound.get());
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(priceEdit);
        compound->setFocusProxy(priceEdit);
        setItemWidget(kPrice, std::move(compound));
        setItemWidget(kQty, std::make_unique<DrawnField>());
        priceEdit->setText(QStringLiteral("5976.60"));
        setItemText(kQty, "2000");
        setItemText(kName, "OTP");
        setItemText(kBoard, "MAIN");
    }
    std::string shown(uint32_t id) const
    {
        return id == kPrice ? fw::fromQt(priceEdit->text()) : itemText(id);
    }
    QLineEdit* priceEdit = nullptr;
};

struct DialogFocusTest : ::testing::Test {
    fw::App app;
    static void SetUpTestSuite() { fw::addResources(kSet); }
};

TEST_F(DialogFocusTest, TabAndShiftTabFollowTheTemplateAlsoPastReplacedControls)
{
    FocusDialog dlg;
    ASSERT_TRUE(fw::test::showActive(dlg));
    dlg.gotoItem(kPrice);
    const std::vector<uint32_t> forward { kQty, kName, kBoard, kFlag, fw::kIdOk, fw::kIdCancel, kPrice };
    EXPECT_EQ(fw::test::tabWalk(dlg, true, forward.size()), forward);
    const std::vector<uint32_t> backward { fw::kIdCancel, fw::kIdOk, kFlag, kBoard, kName, kQty, kPrice };
    EXPECT_EQ(fw::test::tabWalk(dlg, false, backward.size()), backward);
    dlg.hide();
}

TEST_F(DialogFocusTest, EveryArrivalButAClickSelectsTheWholeTextSoTypingReplacesIt)
{
    struct Field {
        uint32_t id;
        uint32_t before; // the control Tab leaves for it
        uint32_t after; // the control Shift+Tab leaves for it
        Qt::Key accessKey;
        const char* typed;
    } fields[] = {
        { kPrice, fw::kIdCancel, kQty, Qt::Key_P, "5976.5" },
        { kQty, kPrice, kName, Qt::Key_Q, "15" },
        { kName, kQty, kBoard, Qt::Key_N, "MOL" },
        { kBoard, kName, kFlag, Qt::Key_B, "BOND" },
    };
    struct Arrival {
        const char* name;
        std::function<void(FocusDialog&, const Field&)> arrive; // the dialog is shown and active
    } arrivals[] = {
        { "Tab",
            [](FocusDialog& d, const Field& f) {
                d.gotoItem(f.before);
                fw::test::pressKey(Qt::Key_Tab);
            } },
        { "Shift+Tab",
            [](FocusDialog& d, const Field& f) {
                d.gotoItem(f.after);
                fw::test::pressKey(QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab));
            } },
        { "access key",
            [](FocusDialog& d, const Field& f) {
                d.gotoItem(kFlag);
                fw::test::pressKey(QKeyCombination(Qt::AltModifier, f.accessKey));
            } },
        { "the dialog's own move",
            [](FocusDialog& d, const Field& f) {
                d.gotoItem(kFlag);
                d.gotoItem(f.id);
            } },
    };
    for (const Arrival& arrival : arrivals)
        for (const Field& field : fields) {
            FocusDialog dlg;
            const std::string old = dlg.shown(field.id);
            ASSERT_TRUE(fw::test::showActive(dlg));
            arrival.arrive(dlg, field);
            EXPECT_EQ(dlg.focusId(), field.id) << arrival.name << " to " << field.id;
            fw::test::typeKeys(field.typed);
            EXPECT_EQ(dlg.shown(field.id), field.typed)
                << arrival.name << " to " << field.id << " over " << old;
            dlg.hide();
        }
}

// An editable combo filled from its list arrives with its text selected: the first Enter is the
// dialog's default button, not the acceptance of an inline completion of that text.
TEST_F(DialogFocusTest, EnterInAFilledEditableComboReachesTheDefaultButtonAtOnce)
{
    for (const char* typed : { "", "M", "MA" }) {
        FocusDialog dlg;
        dlg.addString(kBoard, "MAIN");
        dlg.addString(kBoard, "MAINTENANCE");
        dlg.setItemText(kBoard, "MAIN");
        ASSERT_TRUE(fw::test::showActive(dlg));
        dlg.gotoItem(kName);
        fw::test::pressKey(Qt::Key_Tab);
        ASSERT_EQ(dlg.focusId(), kBoard);
        fw::test::typeKeys(typed);
        fw::test::pressKey(Qt::Key_Return);
        EXPECT_FALSE(dlg.isVisible()) << "after \"" << typed << "\": one Enter is OK";
        EXPECT_EQ(dlg.result(), fw::IDOK) << typed;
        dlg.hide();
    }
}

TEST_F(DialogFocusTest, TheFirstFocusSelectsWhereverTheDialogPutsIt)
{
    // Nowhere set: the first control of the template; set before the dialog shows: that one.
    for (const uint32_t set : std::initializer_list<uint32_t> { 0, kQty, kName }) {
        FocusDialog dlg;
        if (set != 0)
            dlg.gotoItem(set);
        ASSERT_TRUE(fw::test::showActive(dlg));
        const uint32_t expected = set != 0 ? set : kPrice;
        EXPECT_EQ(dlg.focusId(), expected);
        fw::test::typeKeys("7");
        EXPECT_EQ(dlg.shown(expected), "7") << expected;
        dlg.hide();
    }
}

TEST_F(DialogFocusTest, AClickPlacesTheCaretWhereClicked)
{
    FocusDialog dlg;
    ASSERT_TRUE(fw::test::showActive(dlg));
    dlg.gotoItem(kFlag);
    auto* name = dlg.itemAs<QLineEdit>(kName);
    ASSERT_NE(name, nullptr);
    QTest::mouseClick(name, Qt::LeftButton, {}, QPoint(name->width() - 4, name->height() / 2));
    EXPECT_EQ(dlg.focusId(), kName);
    fw::test::typeKeys("X");
    EXPECT_EQ(dlg.itemText(kName), "OTPX");
    dlg.gotoItem(kFlag);
    QTest::mouseClick(dlg.priceEdit, Qt::LeftButton, {}, QPoint(2, dlg.priceEdit->height() / 2));
    fw::test::typeKeys("1");
    EXPECT_EQ(dlg.shown(kPrice), "15976.60");
    dlg.hide();
}

// A group box's access key puts the focus in the first control of the box, also one the dialog
// replaced after it was built, with its whole text selected; a box with no control after it
// shows its title without the marker.
TEST_F(DialogFocusTest, AGroupBoxKeyGoesToTheFirstControlInTheBox)
{
    for (const bool english : { true, false }) {
        fw::setLanguage(english ? fw::Language::English : fw::Language::Hungarian);
        fw::Dialog dlg(kBoxDlg);
        dlg.setItemWidget(kTradesFrom, std::make_unique<DrawnField>());
        dlg.setItemText(kTradesFrom, "100");
        dlg.setItemText(kOrdersFrom, "200");
        ASSERT_TRUE(fw::test::showActive(dlg));
        const struct {
            Qt::Key key;
            uint32_t id;
        } keys[] = { { english ? Qt::Key_T : Qt::Key_K, kTradesFrom },
            { english ? Qt::Key_O : Qt::Key_M, kOrdersFrom } };
        for (const auto& k : keys) {
            dlg.gotoItem(fw::kIdOk);
            fw::test::pressKey(QKeyCombination(Qt::AltModifier, k.key));
            EXPECT_EQ(dlg.focusId(), k.id) << english;
            fw::test::typeKeys("25");
            EXPECT_EQ(dlg.itemText(k.id), "25") << english;
        }
        const QString empty = english ? "Empty" : "Üres";
        const auto boxes = dlg.findChildren<QGroupBox*>();
        EXPECT_EQ(
            std::count_if(boxes.begin(), boxes.end(), [&](QGroupBox* b) { return b->title() == empty; }), 1);
        dlg.hide();
    }
    fw::setLanguage(fw::Language::English);
}

} // namespace

#include "dialog_focus_test.moc"
