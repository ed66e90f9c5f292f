// fof2db — GPL-3.0-or-later
// "Атлас трендов…": the map shows the core's pooled trends and outlines the cells
// the false-discovery rate keeps; a click opens the station trends of that cell.
#include "window_support.h"

#include "support/fixture.h"

#include "store/calendar.h"

#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace fof2::test;

TEST(AtlasWindow, ThePooledTrendsOutlinedWhereSignificantAndACellOpensItsStations)
{
    Database db;
    WriteFallingStations(db);
    Window w;
    w->AtlasAction->trigger();
    ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    TAtlasWindow* atlas = w->AtlasWindow();
    ASSERT_NE(atlas, nullptr);
    const fof2::TrendAtlas expected =
        fof2::AtlasOf(w->StationStore(), {}, {}); // foF2 against F10.7, as the window starts
    ASSERT_EQ(expected.cells.size(), 288U);
    for (const fof2::AtlasCell& cell : expected.cells)
        ASSERT_EQ(atlas->CellValue(cell.month, cell.localHour), cell.pooled->meanRandom);
    EXPECT_EQ(atlas->OutlinedCells(), expected.pooled.significantAfter);
    EXPECT_GT(atlas->OutlinedCells(), 0) << "the stations fall by 0.2 MHz a decade";
    EXPECT_TRUE(atlas->Summary()->text().contains(QString("Станции-клетки: %1").arg(expected.stationCells.tested)));
    EXPECT_TRUE(atlas->CellText(2, 13).startsWith("месяц 3, LT 13: "));
    EXPECT_TRUE(atlas->CellText(2, 13).contains("станций 3"));

    atlas->resize(760, 460);
    atlas->Plot()->replot();
    QTest::mouseClick(atlas->Plot(), Qt::LeftButton, {}, atlas->PixelOfCell(2, 13));
    ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    EXPECT_EQ(w->ListBox2->ItemIndex(), 2);
    EXPECT_EQ(w->ListBox3->ItemIndex(), 13);
    ASSERT_NE(w->StationMap(), nullptr);
    EXPECT_TRUE(w->StationMap()->isVisible());
    EXPECT_EQ(w->StationMap()->View->currentIndex(), 1);
    if (const char* png = std::getenv("FOF2DB_ATLAS_PNG"))
        atlas->grab().save(png);
}

TEST(AtlasWindow, NoTrendAnywhereIsAnErrorAndNoWindow)
{
    InDirectory in{FOF2DB_SMALL_DB}; // two years a station
    Window w;
    w->AtlasAction->trigger();
    EXPECT_EQ(w->AtlasWindow(), nullptr);
    ASSERT_EQ(w.errors.size(), 1);
    EXPECT_TRUE(w.errors[0].contains("Ни у одной станции нет тренда ни в одной клетке атласа"));
}

// A station whose foF2 falls by 30 % from 12 to 35 hours after each of the two
// storm onsets of its Ap record: the window's median shows it, and nothing before.
TEST(EpochWindow, TheImposedStormResponseAboutTheOnsetsOfAp)
{
    Database db;
    db.WriteCatalogue({{"ST001", "Station", 0.0f, 50.0f}});
    db.WriteFluxYears(1958, 2037, [](int, int, int) { return 100.0f; });
    const std::vector<std::pair<int, int>> onsets = {{2, 9}, {8, 19}}; // 1990: month index, day index
    std::vector<fof2::FluxDay> ap;
    for (int y = 1958; y <= 2037; ++y)
        for (int m = 0; m < 12; ++m)
            for (int d = 0; d < fof2::DaysInMonth(y, m); ++d) {
                const bool onset =
                    y == 1990 && std::find(onsets.begin(), onsets.end(), std::pair{m, d}) != onsets.end();
                ap.push_back({static_cast<int16_t>(y), static_cast<uint8_t>(m + 1), static_cast<uint8_t>(d + 1),
                              onset ? 80.0f : 10.0f});
            }
    db.WriteFile("ap.bin", std::string(reinterpret_cast<const char*>(ap.data()), ap.size() * sizeof(fof2::FluxDay)));
    db.WriteStation("ST001", {1990}, [&](int, int m, int d, int h) {
        const float quiet = 6.0f + 0.1f * static_cast<float>(h % 12);
        for (const auto& [om, od] : onsets) {
            const int after = ((m - om) * 31 + (d - od)) * 24 + h; // within a month of the onset
            if (m == om && after >= 12 && after <= 35)
                return 0.7f * quiet;
        }
        return quiet;
    });
    Window w;
    w->EpochAction->trigger(); // no station chosen yet
    ASSERT_EQ(w.errors.size(), 1);
    EXPECT_TRUE(w.errors.takeFirst().contains("Станция не выбрана"));
    ClickItem(w->ListBox1, 0);
    w->EpochAction->trigger();
    ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    TEpochWindow* epochs = w->EpochWindow();
    ASSERT_NE(epochs, nullptr);
    EXPECT_TRUE(epochs->windowTitle().contains("событий 2"));
    QCPGraph* median = epochs->Plot->graph(2);
    ASSERT_EQ(median->name(), "медиана");
    const auto at = [&](double day) { return median->data()->findBegin(day, false)->value; };
    EXPECT_NEAR(at(1.0), -30, 0.5); // 24 h after the onset
    EXPECT_NEAR(at(-1.0), 0, 0.5);  // the day before
    EXPECT_NEAR(at(2.0), 0, 0.5);   // recovered
    EXPECT_EQ(epochs->Plot->xAxis->range(), QCPRange(-2, 4));
}
