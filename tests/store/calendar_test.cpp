// fof2db — GPL-3.0-or-later
#include "store/calendar.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace fof2;

TEST(Calendar, FebruaryHasNoCenturyRule)
{
    auto store = std::make_unique<Store>();
    const std::pair<int, int> cases[] = {{1900, 29}, {2100, 29}, {1960, 29}, {2000, 29}, {1957, 28}, {2001, 28}};
    for (const auto& [year, days] : cases) {
        SetFebruary(*store, year);
        EXPECT_EQ(store->MonthDays[1], days) << year;
    }
    ResetMonthDays(*store);
    EXPECT_EQ(store->MonthDays[1], 28);
}

TEST(Calendar, UtHourOf)
{
    auto store = std::make_unique<Store>();
    struct Case {
        float longitude;
        int lt, ut;
    };
    const Case cases[] = {
        {0.0f, 7, 7},    {30.0f, 1, 23},   {-100.0f, 20, 2}, // shift −6: −6.67 + 0.5 truncated toward zero
        {90.0f, 0, 18},  {37.6f, 12, 9},   {-7.4f, 23, 23},  // −0.49 + 0.5 → shift 0
        {-23.0f, 23, 0},                                     // −1.53 + 0.5 → shift −1
        {179.9f, 0, 12}, {-179.9f, 0, 11},
    };
    for (const Case& c : cases) {
        store->Longitude[3] = c.longitude;
        EXPECT_EQ(UtHourOf(*store, c.lt, 3), c.ut) << "longitude " << c.longitude << " local hour " << c.lt;
    }
}

TEST(Calendar, ElectronDensityAndPresence)
{
    EXPECT_EQ(NeOf(9.0f), 1000000.0f);
    EXPECT_NEAR(NeOf(1.0f), 12345.68f, 0.01f);
    EXPECT_FALSE(IsPresent(1.0f));
    EXPECT_TRUE(IsPresent(1.01f));
    EXPECT_FALSE(IsPresent(0.0f));
}

TEST(Calendar, PlotPositions)
{
    auto store = std::make_unique<Store>();
    SetFebruary(*store, 1975);
    EXPECT_EQ(HourPosition(*store, Position::Calendar, 2000, 0, 0, 0), 2000.0f);
    EXPECT_EQ(HourPosition(*store, Position::MonthStretched, 1975, 0, 15, 12), 1975.5f);
    EXPECT_EQ(DayPosition(*store, 1975, 6, 0), 1975.5f);
    // Each month of a stretched view spans one year; the last hour stays below the next year.
    EXPECT_LT(HourPosition(*store, Position::MonthStretched, 1975, 2, 30, 23), 1976.0f);
    // Near 2000 a float is 1/8192 year apart, so neighbouring hours can share a position.
    int shared = 0;
    for (int h = 0; h < 23; ++h)
        shared += HourPosition(*store, Position::Calendar, 2000, 5, 10, h) ==
                  HourPosition(*store, Position::Calendar, 2000, 5, 10, h + 1);
    EXPECT_GT(shared, 0);
}

TEST(Calendar, DateOfPositionFindsTheHour)
{
    auto store = std::make_unique<Store>();
    struct Case {
        int year, m, d, h;
    };
    const Case cases[] = {{1975, 2, 4, 12}, {1980, 1, 28, 0}, {2001, 11, 30, 23}, {1958, 0, 0, 0}, {1990, 6, 14, 7}};
    for (const Case& c : cases) {
        SetFebruary(*store, c.year);
        for (Position mode : {Position::Calendar, Position::MonthStretched}) {
            const PlotDate date = DateOfPosition(HourPosition(*store, mode, c.year, c.m, c.d, c.h), mode, c.m);
            EXPECT_EQ(date.year, c.year);
            EXPECT_EQ(date.month, c.m);
            EXPECT_EQ(date.day, c.d);
            EXPECT_NEAR(date.hour, c.h, 1); // positions are floats: about an hour apart near 2000
        }
    }
}

TEST(Calendar, StretchedAndCalendarPositionsOfTheSameInstantMapToEachOther)
{
    auto store = std::make_unique<Store>();
    for (int year : {1980, 1981, 2001}) {
        SetFebruary(*store, year);
        for (int m : {0, 1, 2, 11})
            for (int d : {0, 14, DaysInMonth(year, m) - 1})
                for (int h : {0, 13, 23}) {
                    const double stretched = HourPosition(*store, Position::MonthStretched, year, m, d, h);
                    const double calendar = HourPosition(*store, Position::Calendar, year, m, d, h);
                    // The positions are floats, an ulp 1.2e-4 years apart here; on the
                    // stretched side the calendar's ulp counts twelve times.
                    EXPECT_NEAR(CalendarOfStretched(stretched, m, false), calendar, 1.3e-4)
                        << year << " " << m << " " << d << " " << h;
                    if (stretched != std::floor(stretched)) { // a whole year ending a range: below
                        EXPECT_NEAR(CalendarOfStretched(stretched, m, true), calendar, 1.3e-4);
                    }
                    EXPECT_NEAR(StretchedOfCalendar(calendar, m), stretched, 13 * 1.3e-4);
                }
    }
    // A whole stretched year is where one month ends and the next year's begins.
    EXPECT_DOUBLE_EQ(CalendarOfStretched(1981, 2, true), 1980 + 3.0 / 12);
    EXPECT_DOUBLE_EQ(CalendarOfStretched(1981, 2, false), 1981 + 2.0 / 12);
    // Calendar instants outside the month go to its nearer end within their year.
    EXPECT_DOUBLE_EQ(StretchedOfCalendar(1980.05, 2), 1980);
    EXPECT_DOUBLE_EQ(StretchedOfCalendar(1980.9, 2), 1981);
    EXPECT_DOUBLE_EQ(StretchedOfCalendar(1980 + 3.0 / 12, 2), 1981);
}
