// Every editable combo of every dialog template of the core library and the workstation, in
// English and Hungarian: a text typed into it and Enter neither add the text to the list nor
// choose an item (also where the text names one), and so the dialog hears of no choice. Enter
// goes on to the default button, and a greyed default button is not pressed by it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <string>
#include <vector>

#include "fw/core/resources.h"
#include "fw/test/keys.h"
#include "fw/ui/app.h"
#include "kv32/logic/res/dialog_templates.h"
#include "kv32/ui/dialogs/kv_dialog.h"
#include "support/number_gestures.h"

namespace {

bool IsProductModule(std::string_view module)
{
    return module.starts_with("kvcore") || module.starts_with("kv32");
}

// A template's dialog that counts the choices its controls report and the times OK ran.
class WatchedDialog : public CKvDialog {
public:
    explicit WatchedDialog(uint32_t templateId)
        : CKvDialog(templateId)
    {
    }
    void onNotify(uint32_t id, fw::Notify code) override
    {
        if (code == fw::Notify::SelChange)
            choices.push_back(id);
        CKvDialog::onNotify(id, code);
    }
    void onOK() override
    {
        ++oks;
        CKvDialog::onOK();
    }
    std::vector<uint32_t> choices;
    int oks = 0;
};

constexpr const char* kItems[] = { "ALPHA", "BETA" };

struct Typed {
    const char* text;
    const char* what;
};
// A new text, and one that names an item in other letters (Qt's editable combo chooses that item).
constexpr Typed kTyped[] = { { "By hand", "a new text" }, { "beta", "an item's name in small letters" } };

// What went wrong when `typed` and Enter went into the combo `id` of the template's dialog; the
// default button is greyed first when `greyDefault`.
std::vector<std::string> EnterInCombo(
    const fw::DialogTemplate& t, uint32_t id, const Typed& typed, bool greyDefault)
{
    std::vector<std::string> problems;
    WatchedDialog dialog(t.id);
    dialog.initialize();
    auto* combo = dialog.itemAs<QComboBox>(id);
    if (combo == nullptr || !combo->isEditable())
        return {};
    dialog.resetContent(id);
    for (const char* item : kItems)
        dialog.addString(id, item);
    dialog.setCurSel(id, -1);
    dialog.enableItem(id, true);
    dialog.showItem(id, true);
    const uint32_t defaultButton = dialog.defaultItem();
    if (greyDefault) {
        if (defaultButton == 0)
            return {};
        dialog.enableItem(defaultButton, false);
    }
    if (!fw::test::showActive(dialog))
        return { "the dialog did not become the active window" };
    dialog.gotoItem(id);
    if (dialog.focusId() != id) {
        dialog.hide();
        return {};
    }
    dialog.choices.clear();
    fw::test::typeKeys(typed.text);
    fw::test::pressKey(Qt::Key_Return);
    const std::string label = std::string(typed.what) + (greyDefault ? ", default greyed" : "") + ": ";
    if (dialog.itemCount(id) != static_cast<int>(std::size(kItems)))
        problems.push_back(label + "the list has " + std::to_string(dialog.itemCount(id)) + " items");
    if (dialog.curSel(id) != -1)
        problems.push_back(label + "item " + std::to_string(dialog.curSel(id)) + " was chosen");
    if (!dialog.choices.empty())
        problems.push_back(
            label + "the dialog heard of a choice in control " + std::to_string(dialog.choices.front()));
    if (dialog.itemText(id) != typed.text)
        problems.push_back(label + "the box holds \"" + dialog.itemText(id) + "\"");
    if (greyDefault && (dialog.oks != 0 || !dialog.isVisible()))
        problems.push_back(
            label + "Enter pressed the greyed default button " + std::to_string(defaultButton));
    dialog.hide();
    return problems;
}

TEST(EditableComboEnter, ATypedTextAndEnterChooseAndAddNothingAndAGreyedDefaultStaysUnpressed)
{
    fw::App app;
    Kv32RegisterDialogTemplates();
    size_t combos = 0;
    for (const bool hungarian : { false, true }) {
        kv32test::Language language(hungarian);
        for (const fw::ResourceSet& set : fw::resourceSets()) {
            if (!IsProductModule(set.module))
                continue;
            for (const fw::DialogTemplate& t : set.dialogs)
                for (const fw::ControlDef& c : t.controls) {
                    if (c.kind != fw::ControlKind::ComboEdit || c.id == fw::kStaticId)
                        continue;
                    ++combos;
                    for (const Typed& typed : kTyped)
                        for (const bool greyDefault : { false, true })
                            for (const std::string& problem : EnterInCombo(t, c.id, typed, greyDefault))
                                ADD_FAILURE() << (hungarian ? "hu" : "en") << " dialog " << t.id << " ("
                                              << t.titleEn << ") combo " << c.id << ": " << problem;
                }
        }
    }
    // The suspend dialog's reason, the deal dialogs' and the work area's boxes among them.
    EXPECT_GE(combos, 2 * 5u);
}

} // namespace
