#include "conversion/util/ZQDateUtilities.h"

#include <gtest/gtest.h>

TEST(DateUtilitiesTest, TodayIsTheCalendarDayNotTheLastDayHours)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime startOfDay = now.date().startOfDay();
    EXPECT_TRUE(ZQDateUtilities::isToday(startOfDay));
    EXPECT_TRUE(ZQDateUtilities::isToday(now));
    EXPECT_FALSE(ZQDateUtilities::isToday(now.addDays(-1)));
    EXPECT_FALSE(ZQDateUtilities::isToday(startOfDay.addSecs(-1)));
    EXPECT_FALSE(ZQDateUtilities::isToday(QDateTime()));
}

TEST(DateUtilitiesTest, DatesGoBothWaysThroughAPatternAndBadTextGivesNow)
{
    const QString pattern = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QDateTime date = ZQDateUtilities::dateFromString(QStringLiteral("2024-02-29 13:05:09"), pattern);
    EXPECT_EQ(date, QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9)));
    EXPECT_EQ(ZQDateUtilities::stringFromDate(date, pattern), QStringLiteral("2024-02-29 13:05:09"));
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime fallback = ZQDateUtilities::dateFromString(QStringLiteral("29.02.2024"), pattern);
    EXPECT_GE(fallback, before.addSecs(-1));
    EXPECT_LE(fallback, QDateTime::currentDateTime().addSecs(1));
}
