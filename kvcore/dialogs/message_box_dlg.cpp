#include "kvcore/dialogs/message_box_dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <algorithm>

#include "fw/core/msgbox.h"
#include "fw/core/strings.h"
#include "fw/ui/app.h"
#include "fw/ui/icons.h"
#include "fw/ui/mainframe.h"
#include "fw/ui/text.h"
#include "kvcore/res/app_ids.h"
#include "kvcore/ui/big_icon_button.h"

namespace {

// The main window's caption, which every box carries; the template's title before there is one.
QString MainCaption()
{
    if (fw::App* app = fw::App::instance())
        if (fw::MainFrame* frame = app->mainFrame(); frame != nullptr && !frame->windowTitle().isEmpty())
            return frame->windowTitle();
    return {};
}

// The box's icon at twice its size: the standard one of the type's icon bits, else the
// application's own.
std::unique_ptr<CBigIcon> IconOf(uint32_t type)
{
    auto icon = std::make_unique<CBigIcon>();
    switch (type & fw::MB_ICONMASK) {
    case fw::MB_ICONQUESTION:
        icon->SizeToContent(QStyle::SP_MessageBoxQuestion);
        break;
    case fw::MB_ICONEXCLAMATION:
        icon->SizeToContent(QStyle::SP_MessageBoxWarning);
        break;
    case fw::MB_ICONASTERISK:
        icon->SizeToContent(QStyle::SP_MessageBoxInformation);
        break;
    case fw::MB_ICONHAND:
        icon->SizeToContent(QStyle::SP_MessageBoxCritical);
        break;
    default:
        icon->SizeToContent(fw::kApplicationIconId);
        break;
    }
    return icon;
}

// Lines of about this many characters read well; a longer text wraps at this width.
constexpr int kReadableLineChars = 72;
// What the box needs beside its text on a screen: the icon, the layout's margins, the window frame.
constexpr int kRoomBesideText = 200;

// A long message wraps to fit the screen the box comes up on: laid out on one line it would
// run past the screen's edge (or be cut at the box's) and the user would lose its end.
void WrapToScreen(QLabel& label, const QWidget* near)
{
    const QScreen* screen = near != nullptr ? near->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : 1024;
    const QFontMetrics metrics = label.fontMetrics();
    const int width
        = std::max(std::min(metrics.averageCharWidth() * kReadableLineChars, screenWidth - kRoomBesideText),
            metrics.averageCharWidth() * 20);
    label.setMinimumWidth(std::min(label.minimumWidth(), width));
    label.setMaximumWidth(width);
    label.setWordWrap(true);
    // A label breaks lines between words only; a run longer than a line (a path, a long number)
    // gets a break chance (a zero-width space) after each character, so it wraps where it has to.
    QString text = label.text();
    if (metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).width() > width) {
        QString broken;
        QString run;
        const auto flush = [&] {
            if (metrics.horizontalAdvance(run) > width)
                for (const QChar c : run) {
                    broken += c;
                    broken += QChar(0x200B);
                }
            else
                broken += run;
            run.clear();
        };
        for (const QChar c : text) {
            if (c.isSpace()) {
                flush();
                broken += c;
            } else
                run += c;
        }
        flush();
        text = broken;
        label.setText(text);
    }
    // A text that wraps takes the whole width; the box is laid out for the lines it makes there.
    if (metrics.horizontalAdvance(text) > width)
        label.setMinimumHeight(label.heightForWidth(width));
}

constexpr uint32_t kAllButtons[] = { fw::IDYES, fw::IDNO, KV_IDABORT, KV_IDRETRY, KV_IDIGNORE, fw::IDOK,
    fw::IDCANCEL };

} // namespace

CMessageBoxDlg::CMessageBoxDlg(const std::string& text, uint32_t type, uint32_t helpId, QWidget* parent)
    : fw::Dialog(IDD_MESSAGE_BOX, parent)
    , m_sText(text)
    , m_nType(type)
    , m_nHelpId(helpId)
{
    // Every answer button ends the box with its own id.
    for (const uint32_t id : kAllButtons) {
        if (id != fw::IDOK && id != fw::IDCANCEL)
            commands().onNotify(id, fw::Notify::Clicked, [this, id] { endDialog(static_cast<int>(id)); });
    }
}

std::vector<uint32_t> CMessageBoxDlg::ButtonsOf(uint32_t type)
{
    switch (type & fw::MB_TYPEMASK) {
    case fw::MB_OKCANCEL:
        return { fw::IDOK, fw::IDCANCEL };
    case KV_MB_ABORTRETRYIGNORE:
        return { KV_IDABORT, KV_IDRETRY, KV_IDIGNORE };
    case fw::MB_YESNOCANCEL:
        return { fw::IDYES, fw::IDNO, fw::IDCANCEL };
    case fw::MB_YESNO:
        return { fw::IDYES, fw::IDNO };
    case KV_MB_RETRYCANCEL:
        return { KV_IDRETRY, fw::IDCANCEL };
    default:
        return { fw::IDOK };
    }
}

bool CMessageBoxDlg::onInitDialog()
{
    fw::Dialog::onInitDialog();
    if (const QString caption = MainCaption(); !caption.isEmpty())
        setWindowTitle(caption);
    setItemText(IDC_MESSAGE_TEXT, m_sText);
    if (auto* label = itemAs<QLabel>(IDC_MESSAGE_TEXT))
        WrapToScreen(*label, parentWidget());
    setItemWidget(IDC_BIG_ICON, IconOf(m_nType));
    const std::vector<uint32_t> buttons = ButtonsOf(m_nType);
    for (const uint32_t id : kAllButtons) {
        const bool shown = std::find(buttons.begin(), buttons.end(), id) != buttons.end();
        showItem(id, shown);
        enableItem(id, shown);
    }
    size_t defaultIndex = 0;
    if ((m_nType & KV_MB_DEFMASK) == fw::MB_DEFBUTTON2)
        defaultIndex = 1;
    else if ((m_nType & KV_MB_DEFMASK) == KV_MB_DEFBUTTON3)
        defaultIndex = 2;
    if (defaultIndex >= buttons.size())
        defaultIndex = 0;
    setDefaultItem(buttons[defaultIndex]);
    gotoItem(buttons[defaultIndex]);
    (void)m_nHelpId; // there is no help file to open
    return false; // the focus is set
}

void CMessageBoxDlg::onCancel()
{
    // Escape answers Cancel only where the box offers it.
    if (isItemEnabled(fw::IDCANCEL))
        fw::Dialog::onCancel();
}

int CMessageBoxDlg::SafeAnswer() const
{
    const std::vector<uint32_t> buttons = ButtonsOf(m_nType);
    for (const uint32_t safe : { uint32_t(fw::IDCANCEL), uint32_t(fw::IDNO), uint32_t(KV_IDABORT) })
        if (std::find(buttons.begin(), buttons.end(), safe) != buttons.end())
            return static_cast<int>(safe);
    return fw::IDOK;
}

void CMessageBoxDlg::closeEvent(QCloseEvent* event)
{
    // The window manager's close is no choice of the user's: the box answers as if nobody had
    // been there, and a question without Cancel is not taken as Cancel's IDCANCEL (or as Yes).
    event->ignore();
    EndUnanswered();
}
