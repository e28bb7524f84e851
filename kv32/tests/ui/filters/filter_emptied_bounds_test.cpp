// A filter's date or time bound emptied by the user stays emptied when the user tabs on (or goes
// back with Shift+Tab, or ends the dialog with Enter in it): OK stores no bound there and keeps
// the others as they were. English and Hungarian, in a shown dialog; Delete and the next key
// follow one another without a turn of the event loop.
#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "fw/core/locale.h"
#include "fw/core/strings.h"
#include "fw/test/fwtest.h"
#include "fw/test/keys.h"
#include "fw/ui/datetimefield.h"
#include "kv32/logic/filters/supervision_filters.h"
#include "kv32/logic/res/filter_dialog_ids.h"
#include "kv32/ui/filters/filter_dlgs.h"
#include "support/kv32_fixture.h"

namespace {

struct Bound {
    const char* name;
    uint32_t id;
    CDateTime CLogsFilter::*member;
    bool date;
};

const Bound kBounds[] = {
    { "date from", IDC_FLT_DATE_FROM, &CLogsFilter::m_tFromDate, true },
    { "date to", IDC_FLT_DATE_TO, &CLogsFilter::m_tToDate, true },
    { "time from", IDC_FLT_TIME_FROM, &CLogsFilter::m_tFromTime, false },
    { "time to", IDC_FLT_TIME_TO, &CLogsFilter::m_tToTime, false },
};

// The bound as the filter compares it: the date of a date bound, the time of a time bound.
std::string Stored(const CLogsFilter& logs, const Bound& b)
{
    const CDateTime& value = logs.*b.member;
    if (!value.IsValid())
        return "none";
    return b.date ? value.FormatDateVORL() : value.FormatTimeVORL();
}

enum class Leave { Tab, ShiftTab, Enter };

using FilterEmptiedBounds = kv32test::Kv32Fixture;

TEST_F(FilterEmptiedBounds, AnEmptiedBoundStaysEmptiedWhenTheUserTabsOn)
{
    const struct {
        const char* name;
        Leave leave;
    } leaves[] = { { "Tab", Leave::Tab }, { "Shift+Tab", Leave::ShiftTab }, { "Enter", Leave::Enter } };
    for (const bool hungarian : { false, true }) {
        fw::setLanguage(hungarian ? fw::Language::Hungarian : fw::Language::English);
        fw::setDisplayLocale(hungarian ? fw::hungarianLocale() : fw::englishLocale());
        for (const Bound& emptied : kBounds)
            for (const auto& leave : leaves) {
                const std::string where
                    = std::string(hungarian ? "hu " : "en ") + emptied.name + " emptied, then " + leave.name;
                CLogsFilter logs;
                logs.m_bNoFiltering = 0;
                logs.m_tFromDate = CDateTime(2026, 12, 1, 0, 0, 0);
                logs.m_tToDate = CDateTime(2026, 12, 20, 23, 59, 59);
                logs.m_tFromTime = CDateTime(2026, 12, 10, 9, 30, 0);
                logs.m_tToTime = CDateTime(2026, 12, 10, 16, 45, 0);
                const CLogsFilter before = logs;
                CFilterLogDlg dlg(logs);
                const int result = fw::test::runModal(dlg, [&](fw::Dialog& d) {
                    ASSERT_TRUE(fw::test::showActive(d)) << where;
                    ASSERT_TRUE(d.isItemEnabled(emptied.id)) << where;
                    d.gotoItem(emptied.id);
                    fw::test::pressKey(QKeyCombination(Qt::Key_Delete));
                    switch (leave.leave) {
                    case Leave::Tab:
                        fw::test::pressKey(QKeyCombination(Qt::Key_Tab));
                        break;
                    case Leave::ShiftTab:
                        fw::test::pressKey(QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab));
                        break;
                    case Leave::Enter:
                        fw::test::pressKey(QKeyCombination(Qt::Key_Return));
                        break;
                    }
                    EXPECT_EQ(d.itemText(emptied.id), "") << where;
                    if (d.isVisible()) {
                        EXPECT_NE(d.focusId(), emptied.id) << where << ": the key left the field";
                        QTest::mouseClick(d.item(fw::kIdOk), Qt::LeftButton);
                    }
                    if (d.isVisible())
                        d.onCancel();
                });
                EXPECT_EQ(result, fw::IDOK) << where;
                for (const Bound& b : kBounds)
                    EXPECT_EQ(Stored(logs, b), &b == &emptied ? "none" : Stored(before, b))
                        << where << ": " << b.name;
            }
    }
    fw::setLanguage(fw::Language::English);
    fw::setDisplayLocale(fw::englishLocale());
}

} // namespace
