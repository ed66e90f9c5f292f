// fof2db — GPL-3.0-or-later
// "Атлас трендов…": the map shows the core's pooled trends and outlines the cells
// the false-discovery rate keeps; a click opens the station trends of that cell.
#include "window_support.h"

#include "support/fixture.h"

#include <QToolTip>
#include <cmath>
#include <gtest/gtest.h>

using namespace fof2::test;

namespace {

// Three stations over 26 years, falling by 0.20, 0.22 and 0.24 MHz a decade.
void WriteFallingStations(Database& db)
{
    db.WriteCatalogue(Stations(3));
    db.WriteFluxYears(1958, 2037, [](int y, int m, int d) { return 70.0f + d + 3 * m + (y - 1958); });
    std::vector<int> years;
    for (int y = 1965; y <= 1990; ++y)
        years.push_back(y);
    for (int s = 0; s < 3; ++s)
        db.WriteStation("ST00" + std::to_string(s), years, [s](int y, int m, int d, int h) {
            return 4.0f + 0.02f * static_cast<float>(d + 3 * m + y - 1958) -
                   (0.02f + 0.002f * static_cast<float>(s)) * static_cast<float>(y - 1965) +
                   0.1f * static_cast<float>((y * 31 + m * 7 + d + h) % 13);
        });
}

} // namespace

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
