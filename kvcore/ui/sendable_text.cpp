#include "kvcore/ui/sendable_text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

#include "fw/core/msgbox.h"
#include "fw/core/strings.h"
#include "fw/ui/dialog.h"
#include "fw/ui/text.h"
#include "kvcore/app/message_box.h"
#include "kvcore/res/ids.h"

namespace {

// What the user typed into a text control, before any conversion.
std::optional<QString> TypedText(QWidget* control)
{
    if (const auto* line = qobject_cast<QLineEdit*>(control))
        return line->text();
    if (const auto* plain = qobject_cast<QPlainTextEdit*>(control))
        return plain->toPlainText();
    if (const auto* combo = qobject_cast<QComboBox*>(control); combo != nullptr && combo->isEditable())
        return combo->currentText();
    return std::nullopt;
}

} // namespace

bool KvTypedTextControl(const fw::ControlDef& control)
{
    if (control.id == fw::kStaticId)
        return false;
    if (control.kind != fw::ControlKind::Edit && control.kind != fw::ControlKind::ComboEdit)
        return false;
    return (control.style & (fw::StyleReadOnly | fw::StyleNumber | fw::StyleRight)) == 0;
}

std::optional<char32_t> KvUnsendableCharacter(const QString& typed)
{
    // fromQt puts '?' for what Windows-1250 cannot hold: a character that does not come back
    // the same is one that cannot be sent.
    for (const char32_t point : typed.toUcs4()) {
        const QString one = QString::fromUcs4(&point, 1);
        if (fw::toQt(fw::fromQt(one)) != one)
            return point;
    }
    return std::nullopt;
}

namespace {

// Every typed text field of the template that `checked` takes, shown and open to typing, holds
// only characters Windows-1250 carries; otherwise the user is told by `message` which one (the
// first) and that field gets the focus.
template <typename Checked>
bool CodePageFields(fw::Dialog& dialog, Checked checked, std::string (*message)(char32_t))
{
    const fw::DialogTemplate* tmpl = fw::findDialog(dialog.templateId());
    if (tmpl == nullptr)
        return true;
    for (const fw::ControlDef& control : tmpl->controls) {
        if (!KvTypedTextControl(control) || !checked(control.id))
            continue;
        QWidget* field = dialog.item(control.id);
        if (field == nullptr || !field->isVisibleTo(&dialog) || !field->isEnabled())
            continue;
        const std::optional<QString> typed = TypedText(field);
        if (!typed)
            continue;
        if (const std::optional<char32_t> bad = KvUnsendableCharacter(*typed)) {
            KvMessageBox(message(*bad), fw::MB_ICONSTOP);
            dialog.gotoItem(control.id);
            return false;
        }
    }
    return true;
}

bool Listed(std::span<const std::uint32_t> ids, std::uint32_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

bool KvSendableFields(fw::Dialog& dialog, std::span<const std::uint32_t> keptLocal)
{
    return CodePageFields(
        dialog, [keptLocal](std::uint32_t id) { return !Listed(keptLocal, id); }, &KvUnsendableMessage);
}

bool KvKeepableFields(fw::Dialog& dialog, std::span<const std::uint32_t> keptInFile)
{
    return keptInFile.empty()
        || CodePageFields(
            dialog, [keptInFile](std::uint32_t id) { return Listed(keptInFile, id); }, &KvUnkeepableMessage);
}
