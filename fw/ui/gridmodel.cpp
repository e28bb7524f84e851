#include "fw/ui/gridmodel.h"
#include "fw/ui/grid_cell_fit.h"

#include "fw/ui/text.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QStaticText>

#include <optional>
#include <utility>
#include <vector>

namespace fw {

QColor colorFromRef(uint32_t ref)
{
    // 0x80000000 | n names the desktop's colour n (the stored colour tables keep such names, e.g.
    // the window colour 0x80000005): it follows the palette, it is not an almost black RGB value.
    if ((ref & 0xFF000000u) == 0x80000000u) {
        const QPalette palette = QGuiApplication::palette();
        switch (ref & 0xFFu) {
        case 4: return palette.color(QPalette::Window); // menu
        case 7: return palette.color(QPalette::WindowText); // menu text
        case 8: return palette.color(QPalette::Text); // window text
        case 13: return palette.color(QPalette::Highlight);
        case 14: return palette.color(QPalette::HighlightedText);
        case 15: return palette.color(QPalette::Button); // button face
        case 18: return palette.color(QPalette::ButtonText);
        default: return palette.color(QPalette::Base); // 5, the window, and names without a role here
        }
    }
    return QColor(static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF),
                  static_cast<int>((ref >> 16) & 0xFF));
}

void GridModel::setSource(GridSource* source)
{
    source_ = source;
    cacheRow_ = cacheCol_ = -1;
    syncCounts();
    allChanged();
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cols_;
}

const CellStyle& GridModel::style(int row, int col) const
{
    if (row != cacheRow_ || col != cacheCol_) {
        cache_ = CellStyle {};
        if (!source_ || !source_->cellStyle(row, col, cache_))
            cache_ = CellStyle {};
        cacheRow_ = row;
        cacheCol_ = col;
    }
    return cache_;
}

static Qt::Alignment qtAlign(Align a)
{
    switch (a) {
    case Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const CellStyle& s = style(index.row() + 1, index.column() + 1);
    switch (role) {
    case Qt::DisplayRole: return toQt(s.value);
    case Qt::TextAlignmentRole: return QVariant::fromValue(qtAlign(s.align));
    case Qt::BackgroundRole: return s.back == kDefaultColor ? QVariant() : QVariant(colorFromRef(s.back));
    case Qt::ForegroundRole: return s.text == kDefaultColor ? QVariant() : QVariant(colorFromRef(s.text));
    default: return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    int row = orientation == Qt::Horizontal ? 0 : section + 1;
    int col = orientation == Qt::Horizontal ? section + 1 : 0;
    if (role == Qt::DisplayRole) {
        const CellStyle& s = style(row, col);
        if (s.value.empty() && orientation == Qt::Vertical)
            return {};
        return toQt(s.value);
    }
    if (role == Qt::FontRole && orientation == Qt::Horizontal && style(row, col).bold)
        return bold_;
    // A title or row-header cell with colours of its own (a ticker's white on black) shows them.
    if (role == Qt::BackgroundRole && style(row, col).back != kDefaultColor)
        return QVariant(colorFromRef(style(row, col).back));
    if (role == Qt::ForegroundRole && style(row, col).text != kDefaultColor)
        return QVariant(colorFromRef(style(row, col).text));
    if (role == Qt::TextAlignmentRole && orientation == Qt::Vertical)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool GridModel::syncCounts()
{
    cacheRow_ = cacheCol_ = -1;
    int rows = source_ ? std::max(source_->rowCount(), 0) : 0;
    int cols = source_ ? std::max(source_->columnCount(), 0) : 0;
    bool changed = false;
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        rows_ = rows;
        endInsertRows();
        changed = true;
    } else if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        rows_ = rows;
        endRemoveRows();
        changed = true;
    }
    if (cols > cols_) {
        beginInsertColumns({}, cols_, cols - 1);
        cols_ = cols;
        endInsertColumns();
        changed = true;
    } else if (cols < cols_) {
        beginRemoveColumns({}, cols, cols_ - 1);
        cols_ = cols;
        endRemoveColumns();
        changed = true;
    }
    return changed;
}

void GridModel::rowChanged(int modelRow)
{
    if (modelRow < 0 || modelRow >= rows_ || cols_ == 0)
        return;
    if (cacheRow_ == modelRow + 1)
        cacheRow_ = cacheCol_ = -1;
    emit dataChanged(index(modelRow, 0), index(modelRow, cols_ - 1), { Qt::DisplayRole });
}

void GridModel::allChanged()
{
    syncCounts();
    cacheRow_ = cacheCol_ = -1;
    if (cols_ > 0)
        emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    if (rows_ > 0 && cols_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
}

QString GridDelegate::shownText(const CellStyle& s, const QFontMetrics& fm, int width)
{
    QString text = toQt(s.value);
    if (s.fit && fm.horizontalAdvance(text) > std::max(width, 0))
        return QString(text.size(), QLatin1Char('#'));
    return text;
}

namespace {

// A cell text shaped once per font: a grid that repaints a screenful of rows lays out only the
// texts it has not shown in that font before. Bounded; it starts again when full.
struct LaidOutText {
    QStaticText text;
    int advance = -1; // as QFontMetrics::horizontalAdvance, measured when first asked for
};

class LaidOutTexts {
public:
    LaidOutText& get(const QFont& font, const QString& value)
    {
        Texts& texts = textsOf(font);
        auto it = texts.find(value);
        if (it == texts.end()) {
            if (texts.size() >= kMaxTexts)
                texts.clear();
            LaidOutText laid;
            laid.text.setText(value);
            laid.text.setTextFormat(Qt::PlainText);
            laid.text.prepare(QTransform(), font);
            it = texts.insert(value, laid);
        }
        return *it;
    }

private:
    static constexpr qsizetype kMaxTexts = 8192;
    static constexpr std::size_t kMaxFonts = 8;
    using Texts = QHash<QString, LaidOutText>;

    Texts& textsOf(const QFont& font)
    {
        for (auto& [f, texts] : fonts_)
            if (f == font)
                return texts;
        if (fonts_.size() >= kMaxFonts)
            fonts_.clear();
        fonts_.emplace_back(font, Texts());
        return fonts_.back().second;
    }

    std::vector<std::pair<QFont, Texts>> fonts_;
};

LaidOutTexts& laidOutTexts()
{
    static LaidOutTexts texts;
    return texts;
}

// Draws laid-out text where QPainter::drawText(rect, flags, text) puts that one line: aligned in
// the rectangle and clipped to it only when it does not fit.
void drawLaidOut(QPainter* painter, const QRect& rect, Qt::Alignment align, const QStaticText& text)
{
    const QSizeF size = text.size();
    qreal x = 0, y = 0;
    if (align & Qt::AlignRight)
        x = rect.width() - size.width();
    else if (align & Qt::AlignHCenter)
        x = (rect.width() - size.width()) / 2;
    if (align & Qt::AlignVCenter)
        y = (rect.height() - size.height()) / 2;
    const QRectF bounds(rect.x() + x, rect.y() + y, size.width(), size.height());
    const bool clip = !QRectF(rect).contains(bounds);
    if (clip) {
        painter->save();
        painter->setClipRect(rect, Qt::IntersectClip);
    }
    painter->drawStaticText(bounds.topLeft(), text);
    if (clip)
        painter->restore();
}

// Whether the view's viewport has filled the cell with this colour already: the viewport fills
// what is repainted with its background before the cells paint, and a second coat of the same
// colour would write every pixel of a changed row twice. A cell the style may have drawn on
// (alternate, hovered) takes its own coat as before.
bool viewportFilledWith(const QStyleOptionViewItem& option, const QColor& color)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (view == nullptr || (option.features & QStyleOptionViewItem::Alternate)
        || (option.state & QStyle::State_MouseOver))
        return false;
    const QWidget* port = view->viewport();
    if (!port->autoFillBackground() || port->testAttribute(Qt::WA_OpaquePaintEvent)
        || port->testAttribute(Qt::WA_NoSystemBackground) || port->testAttribute(Qt::WA_StyledBackground))
        return false;
    const QBrush& brush = port->palette().brush(port->backgroundRole());
    return brush.style() == Qt::SolidPattern && brush.color().rgba() == color.rgba();
}

} // namespace

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CellStyle& s = model_->style(index.row() + 1, index.column() + 1);
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
        painter->fillRect(r, option.palette.highlight());
    } else if (s.back != kDefaultColor) {
        const QColor back = colorFromRef(s.back);
        if (!viewportFilledWith(option, back))
            painter->fillRect(r, back);
    }
    const bool marked = (look_.markRow && index.row() == look_.currentRow)
                        || (look_.markColumn && index.column() == look_.currentColumn);
    if (marked && !selected) {
        QColor tint = look_.markColor != kDefaultColor ? colorFromRef(look_.markColor) : option.palette.highlight().color();
        tint.setAlpha(48);
        painter->fillRect(r, tint);
    }
    if (!s.value.empty()) {
        // The view's font as it is when it has the weight already: a copy that changes would
        // make a font of its own for every cell.
        const QFont::Weight weight = s.bold ? QFont::Bold : QFont::Normal;
        std::optional<QFont> weighted;
        if (option.font.weight() != weight) {
            weighted = option.font;
            weighted->setWeight(weight);
        }
        const QFont& f = weighted ? *weighted : option.font;
        if (painter->font() != f)
            painter->setFont(f);
        painter->setPen(selected ? option.palette.highlightedText().color()
                                 : (s.text != kDefaultColor ? colorFromRef(s.text) : option.palette.text().color()));
        const QRect textRect = r.adjusted(3, 0, -3, 0);
        LaidOutText& value = laidOutTexts().get(f, toQt(s.value));
        const LaidOutText* shown = &value;
        if (s.fit) {
            if (value.advance < 0)
                value.advance = QFontMetrics(f).horizontalAdvance(value.text.text());
            if (!textShowsWhole(textRect, value.advance, qtAlign(s.align), visibleCellArea(option)))
                shown = &laidOutTexts().get(f, wholeOrMarks(value.text.text(), false));
        }
        drawLaidOut(painter, textRect, qtAlign(s.align), shown->text);
    }
    // One-pixel lines as filled rectangles: the same pixels without the line rasteriser.
    const QColor line = look_.lineColor != kDefaultColor ? colorFromRef(look_.lineColor) : option.palette.mid().color();
    if (look_.horizontalLines)
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), line);
    if (look_.verticalLines)
        painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), line);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(option.palette.text().color(), 1, Qt::DotLine));
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
}

} // namespace fw
