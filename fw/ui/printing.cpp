#include "fw/ui/printing.h"

#include "fw/ui/app.h"
#include "fw/ui/text.h"
#include "fw/ui/view.h"

#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace fw {

namespace {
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

PrinterSetup& currentSetup()
{
    static PrinterSetup setup;
    return setup;
}

// A job starts on the printer (unless it goes to a file) and the paper of the print setup.
void applySetup(QPrinter& printer)
{
    const PrinterSetup& setup = currentSetup();
    if (printer.outputFormat() == QPrinter::NativeFormat && !setup.printer.empty())
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            if (fromQt(info.printerName()) == setup.printer) {
                printer.setPrinterName(info.printerName());
                break;
            }
    printer.setPageSize(paperSize(setup.paper));
}

int runJob(View& view, QPrinter& printer, bool preview)
{
    view.onBeginPrinting(preview);
    int pages = view.onPrint(printer);
    view.onEndPrinting();
    return pages;
}
} // namespace

void setPrintHook(PrintHook hook)
{
    printHook() = std::move(hook);
}

QPageSize paperSize(Paper paper)
{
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
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(toQt(path));
    applySetup(printer);
    if (view.document())
        printer.setDocName(toQt(view.document()->title()));
    return runJob(view, printer, false);
}

int printView(View& view, bool preview)
{
    PrintRequest request { preview, view.document() ? view.document()->title() : std::string() };
    App::ModalScope modal;
    if (printHook()) {
        auto path = printHook()(request);
        return path ? printViewToPdf(view, *path) : 0;
    }
    QPrinter printer(QPrinter::HighResolution);
    applySetup(printer);
    printer.setDocName(toQt(request.title));
    if (preview) {
        QPrintPreviewDialog dlg(&printer, &view);
        int pages = 0;
        QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                         [&](QPrinter* p) { pages = runJob(view, *p, true); });
        dlg.exec();
        return pages;
    }
    QPrintDialog dlg(&printer, &view);
    if (dlg.exec() != QDialog::Accepted)
        return 0;
    return runJob(view, printer, false);
}

} // namespace fw
