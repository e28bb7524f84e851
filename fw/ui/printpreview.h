#pragma once
// The print preview: one page of a printout at a time, painted when it is shown and dropped when
// another is, so that a preview of a table of a million rows opens at once and holds one page.
// From it the user prints every page, with progress and Cancel.
#include "fw/ui/fw_ui_api.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>

class QLabel;
class QPrinter;
class QSpinBox;

namespace fw {

class PrintPages;

class FW_UI_API PrintPreview : public QDialog {
    Q_OBJECT
public:
    // pages were laid out for printer, which stays alive as long as the preview. print runs the
    // print of every page (a print dialog, then the job) and returns the pages printed.
    PrintPreview(std::unique_ptr<PrintPages> pages, QPrinter& printer, std::function<int()> print,
        QWidget* parent = nullptr);
    ~PrintPreview() override;

    int pageCount() const;
    int currentPage() const { return page_; } // 0-based
    void showPage(int page);
    // The page shown, as painted at the screen's resolution.
    const QImage& pageImage() const { return image_; }
    // Runs the print; the pages printed (0 when cancelled).
    int printPages();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintCurrent();

    std::unique_ptr<PrintPages> pages_;
    QPrinter& printer_;
    std::function<int()> print_;
    int page_ = 0;
    QImage image_;
    QLabel* picture_;
    QSpinBox* number_;
    QLabel* count_;
};

} // namespace fw
