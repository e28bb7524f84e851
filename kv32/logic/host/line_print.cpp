/*
 * Lays log lines onto a printing device as fixed-height bands. Opening the default printer
 * measures the font and fixes lines per page and characters per line. Print cuts each text into
 * pieces of that width and opens a document and page on the first line. On a page printer, Print
 * calls End before a text that would overflow the page, so each page is its own document; in
 * direct mode no break is taken, and only End or the destructor closes the document.
 */
#include "kv32/logic/host/line_print.h"

#include <algorithm>

CDeviceLinePrint::CDeviceLinePrint(std::unique_ptr<CLinePrintDevice> device, std::string appName)
    : m_device(std::move(device))
    , m_appName(std::move(appName))
{
}

CDeviceLinePrint::~CDeviceLinePrint()
{
    End();
}

bool CDeviceLinePrint::OpenDefaultPrinter(bool directPrint, int fontSize)
{
    if (!m_device || !m_device->OpenDefault())
        return false;
    m_caps = m_device->Capabilities();
    // FontHeight rounds the point size up to device units: 600 dots per inch at 10 points gives
    // (6000 + 71) / 72 = 84.
    const CLinePrintDevice::TextSize text = m_device->MakeFont(FontHeight(m_caps.pixelsPerInchY, fontSize));
    // A device that reports nothing useful still prints one character per line
    // and one line per page rather than dividing by zero.
    m_nLineHeight = std::max(1, text.height + text.externalLeading);
    m_nLinesPerPage = std::max(1, m_caps.printableHeight / m_nLineHeight);
    m_nCharsPerLine = std::max(1, m_caps.printableWidth / std::max(1, text.averageCharWidth));
    m_bDirect = directPrint;
    if (m_bDirect)
        m_nLinesPerPage = 1;
    m_bOpen = true;
    return true;
}

int CDeviceLinePrint::Print(std::string_view text)
{
    if (m_bSuspended)
        return 1;
    if (!m_bOpen)
        return 0;
    // An empty line still takes its line on the paper.
    const int pieces = text.empty()
        ? 1
        : static_cast<int>((text.size() + static_cast<size_t>(m_nCharsPerLine) - 1) / static_cast<size_t>(m_nCharsPerLine));
    // With 62 lines per page, 60 used and a three-piece text, 63 exceeds 62, so the document is
    // ended first and End's reset line count opens a new one below.
    if (!m_bDirect && m_nLines > 0 && m_nLines + pieces > m_nLinesPerPage) {
        if (!End())
            return 0;
    }
    if (m_nLines == 0 && !m_bDocOpen) {
        if (!m_device->StartDoc(m_appName))
            return 0;
        if (!m_device->StartPage()) {
            m_device->AbortDoc();
            return 0;
        }
        m_bDocOpen = true;
    }
    for (int i = 0; i < pieces; ++i) {
        // With 80 characters per line, a 170-character text gives (170 + 79) / 80 = 3 pieces of
        // 80, 80 and 10.
        const size_t from = static_cast<size_t>(i) * static_cast<size_t>(m_nCharsPerLine);
        // An empty text still draws one empty band, since from 0 is not below size 0.
        const std::string_view piece = from < text.size() ? text.substr(from, static_cast<size_t>(m_nCharsPerLine)) : std::string_view();
        m_device->DrawLine(0, (m_nLines + i) * m_nLineHeight, m_caps.printableWidth, m_nLineHeight, piece);
    }
    m_nLines += pieces;
    return 1;
}

int CDeviceLinePrint::End()
{
    if (!m_bDocOpen)
        return 1;
    // EndDoc is tried only after EndPage succeeds; the flags are cleared either way, so the next
    // Print starts a fresh document.
    const bool pageEnded = m_device->EndPage();
    const bool docEnded = pageEnded && m_device->EndDoc();
    m_bDocOpen = false;
    m_nLines = 0;
    if (!docEnded) {
        m_device->AbortDoc();
        return 0;
    }
    return 1;
}
