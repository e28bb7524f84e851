#include "fw/ui/shown_box.h"

#include "fw/core/resources.h"
#include "fw/ui/access_keys.h"
#include "fw/ui/text.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVariant>
#include <vector>

namespace fw {
namespace {

ShownBoxHook& hook()
{
    static ShownBoxHook h;
    return h;
}

constexpr const char* kMessageBoxProperty = "fwMessageBox";
constexpr const char* kWindowUnderProperty = "fwWindowUnderBox";

} // namespace

void setShownBoxHook(ShownBoxHook h)
{
    hook() = std::move(h);
}

const ShownBoxHook& shownBoxHook()
{
    return hook();
}

bool boxAnsweredUnseen()
{
    return !hook() && messageBoxHook();
}

int runMessageBox(QDialog& box, const std::string& text, uint32_t type, const std::function<int()>& run)
{
    box.setProperty(kMessageBoxProperty, true);
    // A box is answered whatever state the window it comes over is in: a disabled owner (the main
    // window while a session ends) would otherwise disable the box's buttons with it, and nobody
    // could end the box.
    box.setEnabled(true);
    if (const ShownBoxHook& shown = hook()) {
        // A zero timer posted now fires in the box's own loop, once the box is on the screen.
        QTimer::singleShot(0, &box, [&box, shown, text, type] { shown(box, text, type); });
    }
    // Who stands in front of the box may give the activation back where it was.
    box.setProperty(
        kWindowUnderProperty, QVariant::fromValue(QPointer<QWidget>(QApplication::activeWindow())));
    return run();
}

QWidget* windowUnderBox(const QDialog& box)
{
    return box.property(kWindowUnderProperty).value<QPointer<QWidget>>().data();
}

int standardMessageBox(const std::string& text, uint32_t type, QWidget* parent)
{
    QMessageBox box(parent);
    box.setText(toQt(text));
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONASTERISK:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct B {
        QMessageBox::StandardButton button;
        int result;
    };
    std::vector<B> buttons;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        buttons = { { QMessageBox::Ok, IDOK }, { QMessageBox::Cancel, IDCANCEL } };
        break;
    case MB_YESNOCANCEL:
        buttons
            = { { QMessageBox::Yes, IDYES }, { QMessageBox::No, IDNO }, { QMessageBox::Cancel, IDCANCEL } };
        break;
    case MB_YESNO:
        buttons = { { QMessageBox::Yes, IDYES }, { QMessageBox::No, IDNO } };
        break;
    default:
        buttons = { { QMessageBox::Ok, IDOK } };
        break;
    }
    QMessageBox::StandardButtons all;
    for (auto& b : buttons)
        all |= b.button;
    box.setStandardButtons(all);
    // The toolkit names its buttons in English only; the program speaks the user's language.
    for (auto& b : buttons) {
        const char* en = b.result == IDYES ? "&Yes"
            : b.result == IDNO             ? "&No"
            : b.result == IDCANCEL         ? "Cancel"
                                           : "OK";
        const char* hu = b.result == IDYES ? "&Igen"
            : b.result == IDNO             ? "&Nem"
            : b.result == IDCANCEL         ? "Mégse"
                                           : "OK";
        box.button(b.button)->setText(toQt(resourceText(en, hu)));
    }
    size_t def = (type & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(buttons[def].button);
    accessKeysAtOnce(box);
    const int chosen = runMessageBox(box, text, type, [&box] { return box.exec(); });
    for (auto& b : buttons)
        if (chosen == b.button)
            return b.result;
    return buttons.size() > 1 ? IDCANCEL : IDOK;
}

bool isMessageBox(const QWidget& window)
{
    return window.property(kMessageBoxProperty).toBool();
}

} // namespace fw
