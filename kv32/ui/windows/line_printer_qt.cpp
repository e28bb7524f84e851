/*
 * Drives the print log through Qt. OpenDefault picks the system default printer, or a PDF printer
 * when a base name was given. MakeFont sets a fixed-pitch font and reports its metrics, and
 * StartDoc opens a painter for one job. DrawLine paints one clipped text line, and EndDoc or
 * AbortDoc closes the painter. StartDoc needs the printer from OpenDefault and uses whatever font
 * MakeFont last set, so calls must come in that order.
 */
#include "kv32/ui/windows/line_printer_qt.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "fw/core/strings.h"
#include "fw/ui/text.h"

namespace {
constexpr unsigned kAppTitleId = 57344;
}

CQtLinePrintDevice::CQtLinePrintDevice() = default;

CQtLinePrintDevice::CQtLinePrintDevice(std::string pdfBase)
    : m_pdfBase(std::move(pdfBase))
{
}

// A painter still active at destruction is ended, so the job is closed before the printer is
// freed.
CQtLinePrintDevice::~CQtLinePrintDevice()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

bool CQtLinePrintDevice::OpenDefault()
{
    // A PDF device needs no installed printer, so it opens at once; its file name is set per
    // document in StartDoc.
    if (!m_pdfBase.empty()) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        return true;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    return m_printer->isValid();
}

CLinePrintDevice::Caps CQtLinePrintDevice::Capabilities() const
{
    // Without an opened printer an empty Caps is returned.
    if (!m_printer)
        return {};
    return { m_printer->logicalDpiX(), m_printer->logicalDpiY(), m_printer->width(), m_printer->height() };
}

CLinePrintDevice::TextSize CQtLinePrintDevice::MakeFont(int height)
{
    m_font = QFont();
    m_font.setFamilies({ QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace") });
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);
    m_font.setWeight(QFont::Normal);
    // A height below 1 becomes 1 pixel.
    m_font.setPixelSize(std::max(1, height));
    // The font is kept even without a printer, but the metrics then come back empty.
    if (!m_printer)
        return {};
    const QFontMetrics fm(m_font, m_printer.get());
    m_nAscent = fm.ascent();
    // The widest of the two, so that a full line never runs past the clip.
    const int charWidth = std::max(fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('W')));
    // A negative leading is reported as 0.
    return { fm.height(), std::max(0, fm.leading()), charWidth };
}

bool CQtLinePrintDevice::StartDoc(const std::string& name)
{
    if (!m_printer)
        return false;
    if (!m_pdfBase.empty()) {
        // Example: base "out" gives out-1.pdf for the first document and out-2.pdf for the next,
        // since the counter rises before use.
        m_lastFile = m_pdfBase + "-" + std::to_string(++m_nDocs) + ".pdf";
        m_printer->setOutputFileName(QString::fromStdString(m_lastFile));
    }
    // An unnamed document takes the string loaded for kAppTitleId.
    m_printer->setDocName(fw::toQt(name.empty() ? fw::loadString(kAppTitleId) : name));
    m_painter = std::make_unique<QPainter>();
    // On a failed begin the painter is dropped, so StartPage, EndPage and DrawLine then do
    // nothing.
    if (!m_painter->begin(m_printer.get())) {
        m_painter.reset();
        return false;
    }
    m_painter->setFont(m_font);
    m_painter->setPen(Qt::black);
    return true;
}

bool CQtLinePrintDevice::StartPage()
{
    // QPainter::begin opened the first page; every document has one page.
    return m_painter && m_painter->isActive();
}

bool CQtLinePrintDevice::EndPage()
{
    // Pages are never ended separately; success only means the painter is still active.
    return m_painter && m_painter->isActive();
}

bool CQtLinePrintDevice::EndDoc()
{
    if (!m_painter)
        return false;
    // The painter is released even when end fails, so the next StartDoc starts with a new one.
    const bool ok = m_painter->end();
    m_painter.reset();
    return ok;
}

void CQtLinePrintDevice::AbortDoc()
{
    if (m_painter && m_painter->isActive()) {
        // The job is aborted on the printer first, then the painter is ended.
        m_printer->abort();
        m_painter->end();
    }
    m_painter.reset();
}

void CQtLinePrintDevice::DrawLine(int x, int y, int width, int lineHeight, std::string_view text)
{
    if (!m_painter || text.empty())
        return;
    m_painter->save();
    // The clip keeps text inside the given cell. drawText places text on its baseline, so adding
    // the ascent from MakeFont puts the top of the text at y.
    m_painter->setClipRect(QRect(x, y, width, lineHeight));
    m_painter->drawText(QPoint(x, y + m_nAscent), fw::toQt(text));
    m_painter->restore();
}

LinePrinterFactory QtLinePrinter()
{
    // Each call of the factory builds a new device for the default printer.
    return [] {
        return std::make_unique<CDeviceLinePrint>(std::make_unique<CQtLinePrintDevice>(), fw::loadString(kAppTitleId));
    };
}
