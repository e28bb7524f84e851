#pragma once
// Printing a view: the print dialog (or the preview) sets up a QPrinter and the view paints its
// pages. Tests and the PDF export answer through a hook that names a PDF file instead.
#include "fw/ui/fw_ui_api.h"
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPageSize;
class QPrinter;

namespace fw {

class View;

struct FW_UI_API PrintRequest {
    bool preview = false;
    std::string title; // Windows-1250
};

// The PDF file to print into, or nothing to cancel.
using PrintHook = std::function<std::optional<std::string>(const PrintRequest&)>;
FW_UI_API void setPrintHook(PrintHook hook);

// The sheets that print setup offers.
enum class Paper : std::uint8_t { A4, A3, A5, B5, Letter, Legal, Executive };
FW_UI_API QPageSize paperSize(Paper paper);

// Where and on what later print jobs print, as print setup leaves it for the rest of the run: a
// printer of the system by its name (Windows-1250; empty: the system's default printer, also
// when the named one has gone) and the paper.
struct FW_UI_API PrinterSetup {
    std::string printer;
    Paper paper = Paper::A4;
    bool operator==(const PrinterSetup&) const = default;
};
FW_UI_API const PrinterSetup& printerSetup();
FW_UI_API void setPrinterSetup(PrinterSetup setup);

// The names of the system's printers (Windows-1250); tests give their own through the hook.
FW_UI_API std::vector<std::string> systemPrinters();
using PrinterListHook = std::function<std::vector<std::string>()>;
FW_UI_API void setPrinterListHook(PrinterListHook hook);

// Runs the print (or preview) of view: onBeginPrinting, onPrint, onEndPrinting. Returns the page
// count, 0 when cancelled or nothing was printed.
FW_UI_API int printView(View& view, bool preview);
// Prints a view straight into a PDF file.
FW_UI_API int printViewToPdf(View& view, const std::string& path);

} // namespace fw
