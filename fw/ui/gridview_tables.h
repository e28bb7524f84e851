// Internal to the grid view: the two table halves and the row headers they share.
#pragma once

#include "fw/ui/gridmodel.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTableView>
#include <algorithm>

namespace fw {

// Stops the repaints of a widget while held, without the repaint that enabling updates again
// asks for: the grid repaints what the change touched itself.
class RepaintHold {
public:
    explicit RepaintHold(QWidget* w) : w_(w->updatesEnabled() ? w : nullptr)
    {
        if (w_)
            w_->setAttribute(Qt::WA_UpdatesDisabled, true);
    }
    ~RepaintHold()
    {
        if (w_)
            w_->setAttribute(Qt::WA_UpdatesDisabled, false);
    }
    RepaintHold(const RepaintHold&) = delete;
    RepaintHold& operator=(const RepaintHold&) = delete;

private:
    QWidget* w_;
};

// One half of the grid. Qt lays a table out again and repaints its whole viewport and its row
// header whenever the row count changes; a grid that knows which rows a change touched lays
// out (scroll range, header) without those repaints and repaints the rows itself.
class GridTable : public QTableView {
public:
    explicit GridTable(QWidget* parent) : QTableView(parent) {}

    // The row headers count rows of their own (GridHeaderRows): a change of the grid's rows
    // lays the table out even when theirs stays.
    void followRowCount(QAbstractItemModel* model)
    {
        connect(model, &QAbstractItemModel::rowsInserted, this, [this] { scheduleDelayedItemsLayout(); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { scheduleDelayedItemsLayout(); });
    }

    // Brings the table in line with a change of the row count (sync), laid out at once and
    // without a repaint of the viewport or the row header.
    template <class Sync> void changeRowCount(Sync&& sync)
    {
        QHeaderView* header = verticalHeader();
        const int width = header->width();
        const int offset = header->offset();
        {
            RepaintHold headerHold(header);
            RepaintHold headerViewportHold(header->viewport());
            countOnly_ = true;
            sync();
            executeDelayedItemsLayout();
            countOnly_ = false;
            // Qt stops the header's updates while rows go and starts them in its layout (which
            // would repaint all of it); the hold ends them instead.
            header->setAttribute(Qt::WA_ForceUpdatesDisabled, false);
        }
        // Row numbers that took another digit moved everything; so did a layout that moved the
        // rows under the viewport (a short list scrolled to its end, whose last row stood at the
        // bottom, goes back to a whole first row), which scrolled none of the pixels shown.
        if (header->width() != width || header->offset() != offset) {
            header->viewport()->update();
            viewport()->update();
        }
    }

    // Lays the table out now when a change waits for it (the scroll range follows the rows).
    void layOutNow() { executeDelayedItemsLayout(); }

    // The rows a row header holds beyond the grid's are out of reach: the scroll range ends
    // with the last row in view, and a page down from the last page goes to the last row.
    void updateGeometries() override
    {
        QTableView::updateGeometries();
        const int rows = model() ? model()->rowCount() : 0;
        QScrollBar* bar = verticalScrollBar();
        if (verticalHeader()->count() > rows && bar->maximum() > std::max(rows - bar->pageStep(), 0))
            bar->setRange(0, std::max(rows - bar->pageStep(), 0));
    }
    // At the end of its range Qt puts the row header's last row at the bottom, a row of the
    // reserve: the last row of the grid goes there instead.
    void scrollContentsBy(int dx, int dy) override
    {
        QTableView::scrollContentsBy(dx, dy);
        QHeaderView* header = verticalHeader();
        QScrollBar* bar = verticalScrollBar();
        const int rows = model() ? model()->rowCount() : 0;
        if (dy == 0 || header->count() <= rows || bar->value() != bar->maximum())
            return;
        const int shown = header->offset();
        header->setOffsetToSectionPosition(bar->value());
        if (header->offset() != shown)
            viewport()->scroll(0, shown - header->offset());
    }
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        QModelIndex to = QTableView::moveCursor(action, modifiers);
        const int rows = model() ? model()->rowCount() : 0;
        if (!to.isValid() && action == MovePageDown && rows > 0 && currentIndex().isValid())
            to = model()->index(rows - 1, currentIndex().column());
        return to;
    }

    void doItemsLayout() override
    {
        if (!countOnly_) {
            QTableView::doItemsLayout();
            return;
        }
        // The scroll range and the header. A new range repaints the scroll bar only when its
        // slider moved or it reached or left an end.
        QScrollBar* bar = verticalScrollBar();
        const SliderLook before = sliderLook(bar);
        {
            RepaintHold barHold(bar);
            updateGeometries();
        }
        if (sliderLook(bar) != before)
            bar->update();
    }

private:
    struct SliderLook {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const SliderLook&) const = default;
    };
    static SliderLook sliderLook(QScrollBar* bar)
    {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.upsideDown = bar->invertedAppearance();
        return { bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar),
            bar->value() == bar->minimum(), bar->value() == bar->maximum() };
    }

    bool countOnly_ = false;
};

// The row header of the frozen half. Qt measures the texts of the first and last hundred rows
// again on every change of the row count; a long list keeps its width until the row numbers
// need another digit, the font or style changes or the grid redraws everything.
class GridRowHeader : public QHeaderView {
public:
    explicit GridRowHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

    QSize sizeHint() const override
    {
        constexpr int kMeasuredAlways = 200; // Qt measures every row up to this count
        const int rows = gridRows();
        if (rows <= kMeasuredAlways || !cached_.isValid() || digits(rows) != cachedDigits_) {
            cached_ = QHeaderView::sizeHint();
            cachedDigits_ = digits(rows);
        }
        return cached_;
    }
    void forgetSizeHint() { cached_ = QSize(); }

protected:
    void changeEvent(QEvent* event) override
    {
        forgetSizeHint();
        QHeaderView::changeEvent(event);
    }
    // Qt paints every section under the bounding rectangle of what needs painting: the numbers
    // of two changed rows far apart would repaint every row between them. Each part on its own.
    void paintEvent(QPaintEvent* event) override
    {
        const QRegion& region = event->region();
        if (region.rectCount() <= 1) {
            QHeaderView::paintEvent(event);
            return;
        }
        for (const QRect& rect : region) {
            QPaintEvent part(rect);
            QHeaderView::paintEvent(&part);
        }
    }
    // The reserve's rows below the last row stay blank.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        if (logicalIndex < gridRows())
            QHeaderView::paintSection(painter, rect, logicalIndex);
    }

private:
    int gridRows() const
    {
        const auto* table = qobject_cast<const QTableView*>(parentWidget());
        return table && table->model() ? table->model()->rowCount() : count();
    }
    static int digits(int n)
    {
        int d = 1;
        for (; n >= 10; n /= 10)
            ++d;
        return d;
    }

    mutable QSize cached_;
    mutable int cachedDigits_ = 0;
};

// The rows the row headers of both halves lay out: the grid's rows and, in a long list, a reserve
// beyond them. A header goes over every one of its rows whenever its count changes (their
// positions, which of them are hidden); with the reserve, rows that come and go in a long list
// change it only now and then, and each time by a good step.
class GridHeaderRows : public QAbstractTableModel {
public:
    GridHeaderRows(GridModel* grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid)
    {
        connect(grid, &QAbstractItemModel::rowsInserted, this, [this] { follow(); });
        connect(grid, &QAbstractItemModel::rowsRemoved, this, [this] { follow(); });
        follow();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex&, int) const override { return {}; }
    // The reserve's rows measure as the last row, so the header is as wide as the numbers it shows.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        const int last = grid_->rowCount() - 1;
        if (orientation != Qt::Vertical || last < 0)
            return {};
        return grid_->headerData(std::min(section, last), orientation, role);
    }

private:
    // Lists up to this long have no reserve: every row a header lays out is one of the grid's.
    static constexpr int kExactRows = 4096;

    void follow()
    {
        const int rows = grid_->rowCount();
        int want = rows_;
        if (rows <= kExactRows)
            want = rows;
        else if (rows > rows_ || rows < rows_ - rows_ / 8)
            want = rows + rows / 32;
        if (want > rows_) {
            beginInsertRows({}, rows_, want - 1);
            rows_ = want;
            endInsertRows();
        } else if (want < rows_) {
            beginRemoveRows({}, want, rows_ - 1);
            rows_ = want;
            endRemoveRows();
        }
    }

    GridModel* grid_;
    int rows_ = 0;
};

} // namespace fw
