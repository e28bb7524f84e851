#pragma once
// A printout laid out as pages that paint one at a time: a print job paints them in turn and
// can stop between two, a preview paints only the page it shows. Nothing of a page is kept
// once painted, so a table of a million rows costs one page's worth at any moment.
#include "fw/ui/fw_ui_api.h"

#include <functional>

class QPainter;
class QPrinter;

namespace fw {

class FW_UI_API PrintPages {
public:
    virtual ~PrintPages();
    virtual int pageCount() const = 0;
    // Paints page (0-based) with a painter whose device has the resolution the pages were laid
    // out for (the painter may scale it down, as a preview does).
    virtual void paintPage(QPainter& painter, int page) const = 0;
};

// After each page printed: pages done and the count. False stops the job.
using PrintProgress = std::function<bool(int done, int total)>;

// Prints every page into printer in turn. A stop aborts the job (a file being written is
// removed) and returns 0; otherwise the page count.
FW_UI_API int printAllPages(const PrintPages& pages, QPrinter& printer, const PrintProgress& progress = {});

} // namespace fw
