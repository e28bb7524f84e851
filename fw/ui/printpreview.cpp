/*
 * A dialog that shows one page of a PrintPages at a time. showPage clamps the requested page, and
 * paintCurrent paints it into a QImage at screen resolution, replacing the previous image. The
 * buttons, the page-number spin box and the PageUp, PageDown, Home and End keys all go through
 * showPage. paintCurrent writes the page number back into the spin box with its signals blocked,
 * so that update does not call showPage again. Printing itself is left to the function the caller
 * passes.
 */
#include "fw/ui/printpreview.h"

#include "fw/core/strings.h"
#include "fw/ui/access_keys.h"
#include "fw/ui/printpages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace fw {

namespace {
QString inLanguage(const char* en, const char* hu)
{
    return QString::fromUtf8(language() == Language::Hungarian ? hu : en);
}

// The resolution a page is shown at.
constexpr double kScreenDpi = 96.0;
} // namespace

PrintPreview::PrintPreview(std::unique_ptr<PrintPages> pages, QPrinter& printer, std::function<int()> print,
    QWidget* parent)
    : QDialog(parent)
    , pages_(std::move(pages))
    , printer_(printer)
    , print_(std::move(print))
{
    setWindowTitle(inLanguage("Print Preview", "Nyomtatási kép"));
    auto* bar = new QHBoxLayout;
    // Every button has auto-default off; keyPressEvent sends Enter to whichever button has the
    // focus.
    auto button = [&](const char* en, const char* hu, auto slot) {
        auto* b = new QPushButton(inLanguage(en, hu), this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button("&Print...", "&Nyomtatás...", [this] { printPages(); });
    button("&First", "&Első", [this] { showPage(0); });
    button("Pre&vious", "Elő&ző", [this] { showPage(page_ - 1); });
    number_ = new QSpinBox(this);
    // The range is at least 1..1, so an empty printout still shows one blank page numbered 1.
    number_->setRange(1, std::max(1, pageCount()));
    // With keyboard tracking off, a typed number shows its page only when editing ends, not at
    // each digit.
    number_->setKeyboardTracking(false);
    connect(number_, &QSpinBox::valueChanged, this, [this](int n) { showPage(n - 1); });
    bar->addWidget(number_);
    // The count is fixed at construction, since the pages do not change while the preview is open.
    count_ = new QLabel(inLanguage("of %1", "/ %1").arg(pageCount()), this);
    bar->addWidget(count_);
    button("&Next", "&Következő", [this] { showPage(page_ + 1); });
    button("&Last", "&Utolsó", [this] { showPage(pageCount() - 1); });
    bar->addStretch();
    button("&Close", "&Bezárás", [this] { reject(); });

    picture_ = new QLabel(this);
    picture_->setAlignment(Qt::AlignCenter);
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(picture_);
    scroll->setWidgetResizable(true);
    scroll->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);
    resize(900, 1000);
    // Paints page 0 before the dialog shows. image_ is null until then, which showPage relies on
    // to know that nothing is painted yet.
    paintCurrent();
    accessKeysAtOnce(*this);
}

PrintPreview::~PrintPreview() = default;

int PrintPreview::pageCount() const
{
    return pages_ ? pages_->pageCount() : 0;
}

void PrintPreview::showPage(int page)
{
    // Out-of-range requests are clamped: with 5 pages, 7 shows page 4 and -1 shows page 0, and
    // with no pages everything goes to 0. A request for the page already painted does nothing.
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (page == page_ && !image_.isNull())
        return;
    page_ = page;
    paintCurrent();
}

void PrintPreview::paintCurrent()
{
    const QPageLayout layout = printer_.pageLayout();
    // The resolution is at least 1, so the division below cannot be by zero. At 1200 dpi the scale
    // is 96/1200 = 0.08, so an A4 sheet about 9921 printer pixels wide becomes an image about 793
    // pixels wide.
    const int resolution = std::max(1, printer_.resolution());
    const double scale = kScreenDpi / resolution;
    const QRect paper = layout.fullRectPixels(resolution);
    const QRect paint = layout.paintRectPixels(resolution);
    // One page at a time: the last page's picture goes before the next is made.
    image_ = QImage();
    image_ = QImage(std::max(1, static_cast<int>(paper.width() * scale)),
        std::max(1, static_cast<int>(paper.height() * scale)), QImage::Format_RGB32);
    // The page is painted in the printer's pixels, its fonts sized for the printer's resolution,
    // and scaled down to the screen: it shows the layout the printer gets.
    const int dotsPerMeter = static_cast<int>(resolution / 0.0254 + 0.5);
    // At 1200 dpi that is about 47244 dots per meter, so sizes given in points come out at printer
    // size before the painter's scale shrinks them.
    image_.setDotsPerMeterX(dotsPerMeter);
    image_.setDotsPerMeterY(dotsPerMeter);
    image_.fill(Qt::white);
    if (pageCount() > 0) {
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(scale, scale);
        // Painting starts at the printable area's corner within the paper, the same origin a
        // painter on the printer has.
        painter.translate(paint.topLeft() - paper.topLeft());
        pages_->paintPage(painter, page_);
    }
    picture_->setPixmap(QPixmap::fromImage(image_));
    // Blocking the signals keeps setValue from calling showPage back.
    const QSignalBlocker quiet(number_);
    number_->setValue(page_ + 1);
}

int PrintPreview::printPages()
{
    // Without a print function, nothing is printed and 0 comes back.
    return print_ ? print_() : 0;
}

void PrintPreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(page_ + 1);
        return;
    case Qt::Key_PageUp:
        showPage(page_ - 1);
        return;
    case Qt::Key_Home:
        showPage(0);
        return;
    case Qt::Key_End:
        showPage(pageCount() - 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The button that has the focus is the one Enter presses; the preview has no default.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b != nullptr && b->isEnabled()) {
            b->click();
            return;
        }
        QDialog::keyPressEvent(event);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace fw
