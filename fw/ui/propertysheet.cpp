/*
 * Tabbed property sheets. PropertySheet hosts PropertyPage dialogs in a QTabWidget with OK, Cancel
 * and Apply buttons, and each page points back to its sheet through sheet_. A page becomes active
 * through setActivePage, which asks the page being left (onKillActive) and the new one
 * (onSetActive); only pages activated this way take part in apply and reset. setModified on a page
 * drives the Apply button through pageModified. The sheet does not own its pages: adding and
 * removing keep pages_, active_ and the tabs in step, and each side's destructor unhooks the
 * other.
 */
#include "fw/ui/propertysheet.h"

#include "fw/ui/text.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace fw {

PropertyPage::PropertyPage(uint32_t templateId) : Dialog(templateId)
{
    // A page lives inside the sheet's tabs, not in a window of its own.
    setWindowFlags(Qt::Widget);
}

PropertyPage::~PropertyPage()
{
    // A page destroyed before its sheet takes itself out, so the sheet stops pointing at it.
    if (sheet_)
        sheet_->removePage(this);
}

void PropertyPage::setModified(bool modified)
{
    modified_ = modified;
    // Each change recomputes the Apply button from all the sheet's pages.
    if (sheet_)
        sheet_->pageModified();
}

void PropertyPage::onOK()
{
    // The page's own OK and Cancel defer to the sheet's, which apply or reset every activated
    // page.
    if (sheet_)
        sheet_->onOK();
}

void PropertyPage::onCancel()
{
    if (sheet_)
        sheet_->onCancel();
}

void PropertyPage::keyPressEvent(QKeyEvent* event)
{
    // A page has no default button of its own: Enter goes on to the sheet's.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && sheet_) {
        event->ignore();
        return;
    }
    // Outside a sheet, Enter works as in any dialog.
    Dialog::keyPressEvent(event);
}

PropertySheet::PropertySheet(const std::string& caption, QWidget* parent)
    : Dialog(0u, parent), tabs_(new QTabWidget(this)), applyButton_(nullptr)
{
    setWindowTitle(toQt(caption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    struct B {
        uint32_t id;
        const char* en;
        const char* hu;
    } defs[] = { { kIdOk, "OK", "OK" }, { kIdCancel, "Cancel", "Mégse" }, { kIdApplyNow, "&Apply", "&Alkalmaz" } };
    // The buttons are registered under the standard ids as dialog items; the Apply button is kept
    // so it can be enabled later.
    for (const B& b : defs) {
        auto* button = new QPushButton(toQt(resourceText(b.en, b.hu)), this);
        button->setAutoDefault(false);
        buttons->addWidget(button);
        registerItem(b.id, button);
        if (b.id == kIdApplyNow)
            applyButton_ = button;
    }
    layout->addLayout(buttons);
    // OK is the default, so Enter passed on from a page lands on it. Apply starts disabled until a
    // page reports a change.
    setDefaultItem(kIdOk);
    applyButton_->setEnabled(false);
    commands().onNotify(kIdApplyNow, Notify::Clicked, [this] { apply(); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // switching_ marks tab changes the sheet makes itself, which must not count as clicks. For
        // a click, the old tab is put back first, and setActivePage then moves only if both pages
        // agree. If page 0's onKillActive refuses a click on tab 2, tab 0 stays shown.
        if (switching_ || index == active_)
            return;
        // A tab click is a request: the page being left may refuse.
        int wanted = index;
        switching_ = true;
        tabs_->setCurrentIndex(active_);
        switching_ = false;
        setActivePage(wanted);
    });
}

PropertySheet::~PropertySheet()
{
    // The pages belong to the caller: take them out of the widget tree before it goes.
    for (PropertyPage* p : pages_)
        if (p) {
            // Unparenting keeps Qt from deleting the pages along with the sheet. Clearing sheet_
            // stops a later page destructor from calling into the sheet.
            p->setParent(nullptr);
            p->sheet_ = nullptr;
        }
}

void PropertySheet::addPage(PropertyPage& page)
{
    insertPage(pageCount(), page);
}

void PropertySheet::insertPage(int index, PropertyPage& page)
{
    // A page shows once: adding it again moves it.
    removePage(&page);
    index = std::clamp(index, 0, pageCount());
    page.sheet_ = this;
    pages_.insert(pages_.begin() + index, &page);
    // An insert at or before the active tab shifts it: with page 2 active, an insert at 1 makes
    // page 3 active. With no page active (-1), nothing shifts.
    if (active_ >= index)
        ++active_;
    // insertTab may change the current tab, which must not count as a click.
    switching_ = true;
    tabs_->insertTab(index, &page, page.windowTitle());
    switching_ = false;
}

void PropertySheet::removePage(PropertyPage* page)
{
    const auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end())
        return;
    const int index = static_cast<int>(it - pages_.begin());
    pages_.erase(it);
    // Removing the active page leaves no page active, so the next setActivePage asks no page to
    // let go.
    if (active_ == index)
        active_ = -1;
    else if (active_ > index)
        --active_;
    switching_ = true;
    tabs_->removeTab(index);
    switching_ = false;
    // Apply is recomputed without the removed page's modified flag.
    pageModified();
}

PropertyPage* PropertySheet::page(int index) const
{
    // Any index out of range, -1 included, gives null.
    return index >= 0 && index < pageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

bool PropertySheet::setActivePage(int index)
{
    PropertyPage* next = page(index);
    if (!next)
        return false;
    // Reselecting the active page skips onKillActive but still runs initialize and onSetActive.
    if (PropertyPage* cur = page(active_); cur && index != active_ && !cur->onKillActive())
        return false;
    next->initialize();
    // Set before onSetActive, so a page that refuses still counts as activated for apply and
    // reset.
    next->activated_ = true;
    if (!next->onSetActive())
        return false;
    // active_ changes only after both pages agree; a refusal leaves the old page current.
    active_ = index;
    switching_ = true;
    tabs_->setCurrentIndex(index);
    switching_ = false;
    return true;
}

bool PropertySheet::onInitDialog()
{
    if (!pages_.empty())
        setActivePage(0);
    return true;
}

bool PropertySheet::apply()
{
    // The active page is checked first. Then each activated, modified page gets onApply in order,
    // and the first refusal stops the rest, leaving earlier pages applied and unmodified.
    PropertyPage* cur = page(active_);
    if (cur && !cur->onKillActive())
        return false;
    for (PropertyPage* p : pages_) {
        if (!p->activated_ || !p->modified_)
            continue;
        if (!p->onApply())
            return false;
        p->modified_ = false;
    }
    pageModified();
    return true;
}

void PropertySheet::onOK()
{
    // A refused apply keeps the sheet open.
    if (apply())
        endDialog(IDOK);
}

void PropertySheet::onCancel()
{
    // Every page that was ever activated is reset, and the dialog then ends unconditionally.
    for (PropertyPage* p : pages_)
        if (p->activated_)
            p->onReset();
    endDialog(IDCANCEL);
}

bool PropertySheet::isApplyEnabled() const
{
    return applyButton_->isEnabled();
}

void PropertySheet::pageModified()
{
    // Counts every page's flag, whether or not the page was activated.
    bool any = false;
    for (PropertyPage* p : pages_)
        any |= p->modified_;
    applyButton_->setEnabled(any);
}

} // namespace fw
