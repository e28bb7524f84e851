// Grid view: construction, the frozen and scrolling pair of tables, updates and repaints.
#include "fw/ui/gridview.h"

#include "fw/ui/gridview_tables.h"
#include "fw/ui/text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace fw {

namespace {

GridTable* gridTable(QTableView* t)
{
    return static_cast<GridTable*>(t);
}

void setupTable(QTableView* t, GridModel* model, GridDelegate* delegate)
{
    t->setVerticalHeader(new GridRowHeader(t));
    t->setModel(model);
    t->setItemDelegate(delegate);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::ExtendedSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectItems);
    t->setWordWrap(false);
    t->setCornerButtonEnabled(false);
    t->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    t->setTabKeyNavigation(false);
    // Data rows have one fixed height; only the title row's height is the grid's own.
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setSectionsClickable(true);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    t->horizontalHeader()->setHighlightSections(false);
    t->verticalHeader()->setHighlightSections(false);
    t->setShowGrid(false); // the delegate draws the lines the grid's properties ask for
}
} // namespace

GridView::GridView(QWidget* parent)
    : View(parent), delegate_(&model_), frozen_(new GridTable(this)), main_(new GridTable(this))
{
    setupTable(frozen_, &model_, &delegate_);
    setupTable(main_, &model_, &delegate_);
    QItemSelectionModel* own = main_->selectionModel();
    main_->setSelectionModel(frozen_->selectionModel());
    delete own; // a view never deletes a selection model it was given or replaced
    // After the selection model: the tables hand theirs to their headers, which take only one
    // of their own model.
    auto* headerRows = new GridHeaderRows(&model_, this); // outlives the tables (deleted first below)
    for (QTableView* t : { frozen_, main_ }) {
        t->verticalHeader()->setModel(headerRows);
        gridTable(t)->followRowCount(&model_);
    }
    main_->verticalHeader()->hide();
    // One horizontal scroll bar, under the scrolling columns. The frozen half has none; a
    // filler as tall as the bar sits under it instead, so both viewports are equally tall and
    // the synchronised vertical positions show the same rows side by side, also at the end.
    // The bar lives outside the table and follows the table's own, hidden one: a table that
    // shows both of its bars raises them over each other, and repaints them, on every layout
    // (each change of the row count).
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    main_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    corner_ = new QWidget(this);
    QScrollBar* inner = main_->horizontalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, [this, inner](int min, int max) {
        hbar_->setPageStep(inner->pageStep());
        hbar_->setSingleStep(inner->singleStep());
        hbar_->setRange(min, max);
    });
    connect(inner, &QScrollBar::valueChanged, hbar_, &QScrollBar::setValue);
    connect(hbar_, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
    corner_->hide();
    connect(main_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int min, int max) { corner_->setVisible(max > min); });
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setFrameShape(QFrame::NoFrame);
    main_->setFrameShape(QFrame::NoFrame);
    main_->horizontalHeader()->setSectionsMovable(true);
    filler_ = new QWidget(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(frozen_, 1);
    left->addWidget(filler_);
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(main_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    bottom->addWidget(hbar_, 1);
    bottom->addWidget(corner_);
    right->addLayout(bottom);
    layout->addLayout(right, 1);

    connect(main_->verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(), &QScrollBar::setValue);
    connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, main_->verticalScrollBar(), &QScrollBar::setValue);
    connect(main_->horizontalHeader(), &QHeaderView::sectionMoved, this, &GridView::onSectionMoved);
    for (QTableView* t : { frozen_, main_ }) {
        t->installEventFilter(this);
        connect(t->horizontalHeader(), &QHeaderView::sectionResized, this, [this, t](int logical, int, int size) {
            if (applying_)
                return;
            int base = size * 100 / std::max(zoom_, 1);
            widths_[logical + 1] = base;
            applying_ = true;
            QTableView* other = t == frozen_ ? main_ : frozen_;
            other->horizontalHeader()->resizeSection(logical, size);
            applying_ = false;
            if (logical < frozenCols_)
                layoutFrozen();
            if (source())
                source()->columnResized(logical + 1, base);
        });
        connect(t->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int logical) { onHeaderClicked(logical + 1); });
        connect(t, &QTableView::doubleClicked, this,
                [this](const QModelIndex& i) { onCellDoubleClicked(i.row() + 1, i.column() + 1); });
    }
    connect(&model_, &QAbstractItemModel::columnsInserted, this, [this] { applyColumns(); });
    connect(&model_, &QAbstractItemModel::columnsRemoved, this, [this] { applyColumns(); });
    connect(&model_, &QAbstractItemModel::rowsInserted, this, [this] { layoutFrozen(); });
    connect(main_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
        GridLook& look = delegate_.look();
        look.currentRow = now.isValid() ? now.row() : -1;
        look.currentColumn = now.isValid() ? now.column() : -1;
        if (look.markRow || look.markColumn)
            redraw();
    });
    baseFont_ = font();
    QFont bold = baseFont_;
    bold.setBold(true);
    model_.setBoldFont(bold);
    applyZoomFont();
}

GridView::~GridView()
{
    // The tables send events while they die; this half-destroyed view must not see them.
    for (QTableView* t : { frozen_, main_ }) {
        t->removeEventFilter(this);
        t->viewport()->removeEventFilter(this);
    }
    // The tables go before the model they show (members die after the child widgets otherwise).
    delete frozen_;
    delete main_;
}

void GridView::setSource(GridSource* source)
{
    static_cast<GridRowHeader*>(frozen_->verticalHeader())->forgetSizeHint();
    model_.setSource(source);
    applyColumns();
}

void GridView::setProperties(const GridProperties& props)
{
    props_ = props;
    applyLook();
    redraw();
}

void GridView::applyLook()
{
    GridLook& look = delegate_.look();
    look.horizontalLines = props_.horizontalLines;
    look.verticalLines = props_.verticalLines;
    look.markRow = props_.markCurrentRow;
    look.markColumn = props_.markCurrentColumn;
    look.lineColor = props_.colors[kGridLineColor];
    look.markColor = props_.colors[kGridMarkColor];
    if (!props_.font.face.empty()) {
        QFont font(toQt(props_.font.face));
        font.setPointSize(props_.font.points);
        font.setBold(props_.font.bold);
        font.setItalic(props_.font.italic);
        if (font != baseFont_)
            setBaseFont(font);
    }
    // Without the 3D look the title row and the row numbers lie flat on the grid.
    QString flat = props_.threeD ? QString()
                                 : QStringLiteral("QHeaderView::section { background: palette(base); border: 0px;"
                                                  " border-right: 1px solid palette(mid); border-bottom: 1px solid palette(mid); }");
    for (QTableView* t : { frozen_, main_ }) {
        t->horizontalHeader()->setStyleSheet(flat);
        t->verticalHeader()->setStyleSheet(flat);
    }
}

void GridView::onInitialUpdate()
{
    model_.syncCounts();
    applyColumns();
    initialised_ = true;
    redraw();
}

void GridView::onUpdate(View*, intptr_t hint, Hint* object)
{
    if (!initialised_)
        return;
    auto* rows = dynamic_cast<RowHint*>(object);
    if (hint != 0 || rows) {
        // A window scrolled to its end follows the rows appended there; one at its top stays
        // there (a short list is at both, and a window opened before its rows came in too).
        const bool atEnd = hint != 0 && scrollSpot().atEnd;
        const int before = model_.rowCount();
        // A hint that names the appended rows, or every row that moved, says all that a
        // change of the row count repaints; other changes of the counts repaint everything.
        const bool described = rows && (hint != 0 || rows->CoversMoves()) && source()
                                && source()->columnCount() == model_.columnCount();
        if (described) {
            // Both halves lay out before the rows repaint: a pending layout would swallow them.
            gridTable(frozen_)->changeRowCount([this] { model_.syncCounts(); });
            gridTable(main_)->changeRowCount([] {});
        } else if (model_.syncCounts()) {
            // The table lays out and repaints on its own; the row numbers are the grid's to redo.
            frozen_->verticalHeader()->viewport()->update();
        }
        if (atEnd) {
            // The scroll range follows the new row count only after a layout pass.
            if (!described) {
                main_->doItemsLayout();
                frozen_->doItemsLayout();
            }
            main_->scrollToBottom();
        }
        if (described && model_.rowCount() != before)
            repaintCountChange(before);
    }
    if (rows) {
        auto [first, last] = visibleRows();
        QHeaderView* numbers = frozen_->verticalHeader();
        for (int r = first; r <= last; ++r)
            if (rows->GetRow(r - 1)) {
                model_.rowChanged(r - 1);
                numbers->viewport()->update(
                    QRect(0, numbers->sectionViewportPosition(r - 1), numbers->viewport()->width(), rowHeight()));
                ++rowRepaints_;
            }
    } else if (hint == 0) {
        static_cast<GridRowHeader*>(frozen_->verticalHeader())->forgetSizeHint();
        model_.allChanged();
        frozen_->verticalHeader()->viewport()->update();
        layoutFrozen();
    }
}

void GridView::repaintCountChange(int oldCount)
{
    // The lines from the first row that came or went to the last one: new rows or blank space.
    const int count = model_.rowCount();
    const int from = std::min(count, oldCount);
    for (QTableView* t : { frozen_, main_ }) {
        const int top = t->verticalHeader()->sectionViewportPosition(0) + from * rowHeight();
        const int bottom = top + std::abs(count - oldCount) * rowHeight();
        QWidget* port = t->viewport();
        if (bottom <= 0 || top >= port->height())
            continue;
        const QRect lines(0, std::max(top, 0), port->width(), std::min(bottom, port->height()) - std::max(top, 0));
        port->update(lines);
        QWidget* numbers = t->verticalHeader()->viewport();
        numbers->update(QRect(0, lines.top(), numbers->width(), lines.height()));
    }
}

QTableView* GridView::tableFor(int col) const
{
    return col >= 1 && col <= frozenCols_ ? frozen_ : main_;
}

void GridView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    layoutFrozen();
}

bool GridView::lockUpdates(bool lock)
{
    bool was = locked_;
    locked_ = lock;
    frozen_->setUpdatesEnabled(!lock);
    main_->setUpdatesEnabled(!lock);
    return was;
}

void GridView::redraw()
{
    if (locked_)
        return;
    for (QTableView* t : { frozen_, main_ }) {
        t->viewport()->update();
        t->horizontalHeader()->viewport()->update();
        t->verticalHeader()->viewport()->update();
    }
}

void GridView::onContextMenu(int, int, QPoint) {}
void GridView::onCellDoubleClicked(int, int) {}
void GridView::onHeaderClicked(int) {}

} // namespace fw
