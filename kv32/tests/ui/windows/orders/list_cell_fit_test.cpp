// The numbers of the orders and trades windows show whole or as '#' marks, never as the digits
// that happen to fit: with every numeric column narrower than its figures, and at every
// horizontal scroll position, where a column runs past the window's edge; in English and in
// Hungarian with the program's own number settings.
#include "ui/windows/list_fixture.h"

#include <QScrollBar>
#include <QTableView>
#include <set>

#include "fw/test/drawn_texts.h"
#include "fw/ui/text.h"
#include "kvcore/values/intl_info.h"
#include "support/locale_support.h"

namespace {

using namespace kv32test;

// The texts of the cells that must show whole or not at all.
std::set<QString> FitTexts(fw::GridView& view)
{
    std::set<QString> texts;
    for (int row = 1; row <= view.model().rowCount(); ++row)
        for (int col = 1; col <= view.model().columnCount(); ++col) {
            fw::CellStyle style;
            if (view.source()->cellStyle(row, col, style) && style.fit && !style.value.empty())
                texts.insert(fw::toQt(style.value));
        }
    return texts;
}

// Every figure drawn in either half of the grid lies inside that half's viewport; counts the
// figures seen whole and the marks.
void CheckEveryPosition(fw::GridView& view, const std::string& what, int& whole, int& marks)
{
    const std::set<QString> figures = FitTexts(view);
    for (QTableView* table : { view.frozenTable(), view.scrollTable() }) {
        QScrollBar* bar = table->horizontalScrollBar();
        for (int at = bar->minimum(); at <= bar->maximum(); at += std::max(1, bar->pageStep() / 7)) {
            bar->setValue(at);
            fw::test::processEvents();
            const QRect port = table->viewport()->rect();
            for (const fw::test::DrawnText& t : fw::test::drawnTexts(table->viewport())) {
                if (t.text.startsWith(QLatin1Char('#')))
                    ++marks;
                if (figures.count(t.text) == 0)
                    continue;
                ++whole;
                EXPECT_GE(t.left, port.left() - 0.5) << what << " " << t.text.toStdString() << " at " << at;
                EXPECT_LE(t.right, port.right() + 1.5) << what << " " << t.text.toStdString() << " at " << at;
            }
        }
    }
}

TEST_F(ListWindows, NumbersShowWholeOrAsMarksAtAnyWidthAndScrollInBothLanguages)
{
    for (const bool hungarian : { false, true }) {
        kvtest::IntlScope intl(hungarian ? fw::hungarianLocale() : fw::englishLocale());
        for (long long n = 1; n <= 3; ++n) {
            OrderSpec o;
            o.number = 5000 + n + (hungarian ? 10 : 0);
            o.price = 597645 + n; // 5,976.46 and on
            o.quantity = 250000000 + n;
            o.balance = 150660;
            o.value = 1506625;
            Order(o);
            Trade(o.number, 'M', 1506625 + n);
        }
        for (const auto& [table, name] : { std::pair { 8, "orders" }, std::pair { 9, "trades" } }) {
            auto* view = Open<CListView>(static_cast<unsigned>(table));
            ASSERT_NE(view, nullptr) << name;
            view->parentFrame()->resize(420, 240);
            fw::test::processEvents();
            const std::string what = std::string(hungarian ? "hu " : "en ") + name;
            int whole = 0, marks = 0;
            CheckEveryPosition(*view, what + " at its widths", whole, marks);
            EXPECT_GT(whole, 0) << what << ": figures show whole where they fit";
            EXPECT_GT(marks, 0) << what << ": and as marks where they run past the edge";
            // Every column narrower than its figures.
            for (int col = 1; col <= view->model().columnCount(); ++col)
                view->setColWidth(col, 24);
            fw::test::processEvents();
            whole = marks = 0;
            CheckEveryPosition(*view, what + " narrow", whole, marks);
            EXPECT_GT(marks, 0) << what;
            view->GetDocument()->onCloseDocument();
        }
    }
}

} // namespace
