/*
 * A list widget with a heading strip (a title and up and down arrow buttons) above its entries,
 * whose clicks, drags and Ctrl keys go to the drag logic (m_logic), which reads and changes the
 * list through a port onto this same widget. A left press either starts a drag, extends the
 * selection with Shift, or falls to Qt's own selection, after which the logic learns the new
 * anchor. Moves update the cursor and scroll, and the release hands the source and target rows to
 * the logic. The logic reports insert-mark changes through a callback that repaints the viewport,
 * where paintEvent draws the mark.
 */
#include "kvcore/ui/drag_list_box.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

#include "fw/ui/dialog.h"
#include "fw/ui/text.h"

// m_logic is given m_port, so the port has to be constructed before the logic in the initializer
// order.
CDnDListBox::CDnDListBox(QWidget* parent)
    : QListWidget(parent)
    , m_port(*this)
    , m_logic(m_port)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // One line of text a line: no need to measure each of tens of thousands to lay the list out.
    setUniformItemSizes(true);
    m_title = new QLabel(this);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    for (QToolButton* button : { m_down, m_up }) {
        // The selection must survive a click on the arrows.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
    }
    connect(m_down, &QToolButton::clicked, this, [this] { m_logic.Button(kDragButtonDown); });
    connect(m_up, &QToolButton::clicked, this, [this] { m_logic.Button(kDragButtonUp); });
    m_logic.m_onMarkChanged = [this] { viewport()->update(); };
    // A list put in a dialog's cell by code reports like the template's own lists.
    connect(this, &QListWidget::itemSelectionChanged, this,
        [this] { fw::Dialog::notifyFromControl(this, fw::Notify::SelChange); });
    connect(this, &QListWidget::itemDoubleClicked, this,
        [this] { fw::Dialog::notifyFromControl(this, fw::Notify::DblClk); });
    LayOutHeading();
}

CDnDListBox::~CDnDListBox()
{
    // Both callbacks capture this; clearing them keeps the logic from calling into the widget
    // while its members are torn down.
    m_logic.m_onMarkChanged = nullptr;
    m_logic.m_onReordered = nullptr;
}

void CDnDListBox::SetWindowText(const std::string& text)
{
    setWindowTitle(fw::toQt(text));
    m_title->setText(fw::toQt(text));
}

std::string CDnDListBox::Title() const
{
    return fw::fromQt(m_title->text());
}

QToolButton* CDnDListBox::ArrowButton(int id) const
{
    // Any id other than the two arrow ids gives nullptr.
    return id == kDragButtonDown ? m_down : id == kDragButtonUp ? m_up : nullptr;
}

int CDnDListBox::ItemFromPt(const QPoint& viewportPoint) const
{
    const QModelIndex index = indexAt(viewportPoint);
    // A point on no entry, such as below the last one, gives -1, and the logic calls below receive
    // that -1 as it is.
    return index.isValid() ? index.row() : -1;
}

int CDnDListBox::HeadingHeight() const
{
    // For example, a font 13 pixels high gives max(19, 20) = 20.
    return std::max(fontMetrics().height() + 6, 20);
}

void CDnDListBox::LayOutHeading()
{
    const int h = HeadingHeight();
    // The margin keeps the strip free above the viewport; the buttons and title are children of
    // the list, not the viewport, so they sit in it. With width 200, frame 1 and h 20: up at x
    // 179, down at x 159, title from x 4 and 155 wide.
    setViewportMargins(0, h, 0, 0);
    const int frame = frameWidth();
    const int right = width() - frame;
    m_up->setGeometry(right - h, frame, h, h);
    m_down->setGeometry(right - 2 * h, frame, h, h);
    m_title->setGeometry(frame + 3, frame, std::max(0, right - 2 * h - frame - 3), h);
}

void CDnDListBox::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    LayOutHeading();
}

void CDnDListBox::changeEvent(QEvent* event)
{
    // The heading height follows the font, so a font change lays the strip out again.
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        LayOutHeading();
}

void CDnDListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QListWidget::mousePressEvent(event);
        return;
    }
    const int entry = ItemFromPt(event->position().toPoint());
    // Shift-clicks go only to the logic; Qt's selection handling never sees them.
    if (event->modifiers().testFlag(Qt::ShiftModifier)) {
        m_logic.ShiftClick(entry);
        return;
    }
    // Skipping the base press keeps a multiple selection whole for the drag; the caret moves
    // through the port, which leaves the selection alone.
    if (!event->modifiers().testFlag(Qt::ControlModifier) && m_logic.BeginDrag(entry)) {
        m_dragging = true;
        m_source = entry;
        setFocus(Qt::MouseFocusReason);
        m_port.SetCaret(entry);
        return;
    }
    // A plain click on an entry outside the selection selects it alone; Ctrl toggles.
    QListWidget::mousePressEvent(event);
    // After Qt has changed the selection, so the logic's anchor for a later Shift-click is the
    // clicked entry (or -1).
    m_logic.SetAnchor(entry);
}

void CDnDListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        QListWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const KvDragCursor cursor = m_logic.Dragging(ItemFromPt(at));
    viewport()->setCursor(cursor == KvDragCursor::Move ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    // Outside the entries the list scrolls towards the pointer, a row at a time.
    if (at.y() < 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    else if (at.y() >= viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
}

void CDnDListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        QListWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    viewport()->unsetCursor();
    // The target is the entry under the release, -1 when there is none.
    m_logic.Dropped(m_source, ItemFromPt(event->position().toPoint()));
    m_source = -1;
}

void CDnDListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The press before it may have started a drag, which the base would not see as a press.
    if (QListWidgetItem* hit = itemAt(event->position().toPoint()); hit != nullptr && event->button() == Qt::LeftButton)
        emit itemDoubleClicked(hit);
}

void CDnDListBox::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeats of a held Ctrl are not passed on again.
    if (event->key() == Qt::Key_Control && !event->isAutoRepeat())
        m_logic.SetCtrl(true);
    if (event->modifiers().testFlag(Qt::ControlModifier) && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        // Ctrl is set here too, so the logic knows of it even when the Ctrl press itself was not
        // seen by this widget; the base never gets these arrows, so Qt does not move the current
        // row.
        m_logic.SetCtrl(true);
        m_logic.CtrlArrow(event->key() == Qt::Key_Up);
        return;
    }
    QListWidget::keyPressEvent(event);
}

void CDnDListBox::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        m_logic.SetCtrl(false);
    QListWidget::keyReleaseEvent(event);
}

void CDnDListBox::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    const int mark = m_logic.InsertMark();
    // A mark of -1, or at or past the count, draws nothing.
    if (mark < 0 || mark >= count())
        return;
    // A bar 4 pixels high across the list, centred on the top edge of the entry.
    const QRect entry = visualItemRect(item(mark));
    QPainter painter(viewport());
    painter.fillRect(QRect(0, entry.top() - 2, viewport()->width(), 4),
        QBrush(palette().color(QPalette::Text), Qt::Dense4Pattern));
}
