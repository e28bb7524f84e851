/*
 * Runs a view's print jobs. printView either hands the request to an installed print hook, which
 * names a PDF file that printViewToPdf then writes, or builds a high-resolution QPrinter, applies
 * the print setup, and goes through the print dialog or a preview. Three function-local statics
 * hold the print hook, the printer-list hook and the print setup for the rest of the run. A view
 * that lays out PrintPages prints page by page through printAllPages with a cancellable progress
 * window; otherwise its onPrint paints the whole job. onBeginPrinting and onEndPrinting bracket
 * every job.
 */
#include "fw/ui/printing.h"

#include "fw/core/strings.h"
#include "fw/ui/app.h"
#include "fw/ui/paths.h"
#include "fw/ui/printpages.h"
#include "fw/ui/printpreview.h"
#include "fw/ui/text.h"
#include "fw/ui/view.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

namespace fw {

namespace {
// Built on first use and kept for the run; an empty function means no hook is installed.
PrintHook& printHook()
{
    static PrintHook h;
    return h;
}

PrinterListHook& printerListHook()
{
    static PrinterListHook h;
    return h;
}

// Starts with an empty printer name, which means the system's default printer, and A4 paper.
PrinterSetup& currentSetup()
{
    static PrinterSetup setup;
    return setup;
}

// A job starts on the printer (unless it goes to a file) and the paper of the print setup.
void applySetup(QPrinter& printer)
{
    const PrinterSetup& setup = currentSetup();
    // Only a native job picks a printer, and only when the setup names one; a name not found among
    // the system's printers leaves the printer's own default in place.
    if (printer.outputFormat() == QPrinter::NativeFormat && !setup.printer.empty())
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            if (fromQt(info.printerName()) == setup.printer) {
                printer.setPrinterName(info.printerName());
                break;
            }
    // The paper applies to PDF output as well as native jobs.
    printer.setPageSize(paperSize(setup.paper));
}

// Used only for PDF output here: the whole view goes through onPrint, with no page layout and no
// progress.
int runJob(View& view, QPrinter& printer, bool preview)
{
    view.onBeginPrinting(preview);
    int pages = view.onPrint(printer);
    view.onEndPrinting();
    return pages;
}

QString inLanguage(const char* en, const char* hu)
{
    return QString::fromUtf8(language() == Language::Hungarian ? hu : en);
}

// Prints the pages with a progress window whose Cancel stops the job between two pages; it shows
// only when the job takes a while.
int printWithProgress(const PrintPages& pages, QPrinter& printer, QWidget* parent)
{
    QProgressDialog progress(parent);
    progress.setWindowTitle(inLanguage("Print", "Nyomtatás"));
    progress.setCancelButtonText(inLanguage("Cancel", "Mégse"));
    progress.setWindowModality(Qt::WindowModal);
    // The window appears only if the job is still running after 500 ms. Auto close and auto reset
    // are off, so reaching the last page neither hides the window nor resets it while the job
    // finishes.
    progress.setMinimumDuration(500);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // With the range 0..count, setValue(done) fills it step by step: 3 pages give 1/3, then 2/3,
    // then full.
    progress.setRange(0, pages.pageCount());
    return printAllPages(pages, printer, [&](int done, int total) {
        progress.setLabelText(inLanguage("Printing page %1 of %2", "%1. oldal nyomtatása (összesen %2)")
                                  .arg(done)
                                  .arg(total));
        progress.setValue(done); // a window-modal progress lets the events through
        // False here makes printAllPages abort the job.
        return !progress.wasCanceled();
    });
}

// The print dialog over printer, then the pages with progress.
int printFromDialog(View& view, QPrinter& printer, QWidget* parent)
{
    QPrintDialog dlg(&printer, parent);
    // A rejected dialog returns 0 before any page is laid out.
    if (dlg.exec() != QDialog::Accepted)
        return 0;
    // Pages are laid out only after the dialog, so they use the printer, paper and resolution the
    // user chose.
    const std::unique_ptr<PrintPages> pages = view.onLayoutPages(printer);
    return pages ? printWithProgress(*pages, printer, parent) : view.onPrint(printer);
}
} // namespace

PrintPages::~PrintPages() = default;

int printAllPages(const PrintPages& pages, QPrinter& printer, const PrintProgress& progress)
{
    QPainter painter;
    // If the painter cannot begin on the printer, nothing is printed and 0 comes back.
    if (!painter.begin(&printer))
        return 0;
    const int count = pages.pageCount();
    for (int page = 0; page < count; ++page) {
        if (page > 0)
            printer.newPage();
        pages.paintPage(painter, page);
        // The callback sees 1-based counts: after page index 0 of 5 it gets (1, 5).
        if (progress && !progress(page + 1, count)) {
            printer.abort();
            painter.end();
            // Half a printout in a file is no printout.
            if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
                QFile::remove(printer.outputFileName());
            return 0;
        }
    }
    painter.end();
    return count;
}

void setPrintHook(PrintHook hook)
{
    printHook() = std::move(hook);
}

QPageSize paperSize(Paper paper)
{
    // Any value without its own case, A4 included, falls through to A4.
    switch (paper) {
    case Paper::A3:
        return QPageSize(QPageSize::A3);
    case Paper::A5:
        return QPageSize(QPageSize::A5);
    case Paper::B5:
        return QPageSize(QPageSize::B5);
    case Paper::Letter:
        return QPageSize(QPageSize::Letter);
    case Paper::Legal:
        return QPageSize(QPageSize::Legal);
    case Paper::Executive:
        return QPageSize(QPageSize::Executive);
    case Paper::A4:
        break;
    }
    return QPageSize(QPageSize::A4);
}

const PrinterSetup& printerSetup()
{
    return currentSetup();
}

void setPrinterSetup(PrinterSetup setup)
{
    currentSetup() = std::move(setup);
}

std::vector<std::string> systemPrinters()
{
    // An installed hook replaces the system's list entirely.
    if (printerListHook())
        return printerListHook()();
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(fromQt(name));
    return names;
}

void setPrinterListHook(PrinterListHook hook)
{
    printerListHook() = std::move(hook);
}

int printViewToPdf(View& view, const std::string& path)
{
    // The path goes through pathToQt, so it keeps the file system's bytes. The setup's printer
    // name does not apply because the format is not native, but its paper does.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pathToQt(path));
    applySetup(printer);
    // A view without a document leaves the printer's default document name.
    if (view.document())
        printer.setDocName(toQt(view.document()->title()));
    return runJob(view, printer, false);
}

int printView(View& view, bool preview)
{
    PrintRequest request { preview, view.document() ? view.document()->title() : std::string() };
    // Held for the whole call: through the hook, every dialog and the job itself.
    App::ModalScope modal;
    // With a hook, no dialog is shown: a returned path prints into that PDF file, and no path
    // returns 0.
    if (printHook()) {
        auto path = printHook()(request);
        return path ? printViewToPdf(view, *path) : 0;
    }
    QPrinter printer(QPrinter::HighResolution);
    applySetup(printer);
    printer.setDocName(toQt(request.title));
    if (preview) {
        view.onBeginPrinting(true);
        int printed = 0;
        // A view that lays out pages gets the one-page preview, whose Print stores its result in
        // printed. Otherwise Qt's preview calls onPrint on each paint request, and printed keeps
        // the count from the last one.
        if (std::unique_ptr<PrintPages> pages = view.onLayoutPages(printer)) {
            // The preview lays out only the page it shows; printing from it prints every page.
            PrintPreview dlg(std::move(pages), printer,
                [&] { return printed = printFromDialog(view, printer, &view); }, &view);
            dlg.exec();
        } else {
            QPrintPreviewDialog dlg(&printer, &view);
            QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                [&](QPrinter* p) { printed = view.onPrint(*p); });
            dlg.exec();
        }
        // Runs after whichever preview dialog has closed.
        view.onEndPrinting();
        return printed;
    }
    view.onBeginPrinting(false);
    const int printed = printFromDialog(view, printer, &view);
    view.onEndPrinting();
    return printed;
}

} // namespace fw
