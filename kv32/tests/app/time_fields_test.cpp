// A dialog's time field shows a time the way the tables show it: a filter set at "14:05:00"
// from a window that lists 24-hour times must not read "2:05:00 PM".
#include <gtest/gtest.h>

#include <QTime>

#include <optional>
#include <string>

#include "fw/core/locale.h"
#include "fw/ui/datetimefield.h"
#include "kvcore/app/intl.h"
#include "kvcore/values/cdatetime.h"
#include "started_app.h"

namespace {

struct TimePicture {
    const char* picture; // the locale's, as the program reads it at start
    const char* shown;
};

class TimeFields : public StartedApp, public ::testing::WithParamInterface<TimePicture> {
protected:
    void SetUp() override
    {
        fw::LocaleInfo locale = fw::englishLocale();
        locale.timeFormat = GetParam().picture;
        KvSetLocaleSource([locale] { return std::optional<fw::LocaleInfo>(locale); });
        StartedApp::SetUp();
    }
    void TearDown() override
    {
        StartedApp::TearDown();
        KvSetLocaleSource({});
        fw::setDisplayLocale(fw::englishLocale());
    }
};

TEST_P(TimeFields, ShowTheTimePictureOfTheTables)
{
    CDateTime moment;
    moment.SetDateTime(2026, 12, 12, 14, 5, 0);
    EXPECT_EQ(moment.FormatTime(), GetParam().shown) << "the tables";
    fw::DateTimeField field(fw::DateTimeField::Kind::Time);
    field.setTime(QTime(14, 5, 0));
    EXPECT_EQ(field.text().toStdString(), GetParam().shown) << "a dialog's time field";
}

INSTANTIATE_TEST_SUITE_P(Locales, TimeFields,
    ::testing::Values(TimePicture { "HH:mm:ss", "14:05:00" }, TimePicture { "h:mm:ss tt", "2:05:00 PM" }));

} // namespace
