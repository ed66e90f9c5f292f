// fof2db — GPL-3.0-or-later
// Finding stations: the finder and the station map select as a click on ListBox1 would.
#include "window_support.h"

#include "support/fixture.h"

#include <gtest/gtest.h>

using namespace fof2::test;

namespace {

struct Stations : testing::Test {
    InDirectory in{FOF2DB_SMALL_DB};
    Window w;
    const fof2::Store& store = w->StationStore();
    QString NameOf(int s) const { return QString::fromStdString(store.StationName[s]); }
};

} // namespace

TEST_F(Stations, FinderListsMatchesAndEnterSelectsAsAClickWould)
{
    TStationFinder* finder = w->OpenFinder();
    EXPECT_EQ(finder->Matches->count(), store.StationCount); // nothing typed: every station
    const int wanted = 5;
    const QString part = NameOf(wanted).mid(1, 3).toLower(); // a part of the name, in another case
    QTest::keyClicks(finder->Query, part);
    ASSERT_GE(finder->Matches->count(), 1);
    for (int i = 0; i < finder->Matches->count(); ++i) {
        const int s = finder->Matches->item(i)->data(Qt::UserRole).toInt();
        EXPECT_TRUE(NameOf(s).contains(part, Qt::CaseInsensitive) ||
                    QString::fromStdString(store.StationCode[s]).contains(part, Qt::CaseInsensitive));
        EXPECT_EQ(finder->Matches->item(i)->text(), StationLabel(store, s));
    }
    int row = 0;
    while (finder->Matches->item(row)->data(Qt::UserRole).toInt() != wanted)
        ++row;
    for (int i = 0; i < row; ++i)
        QTest::keyClick(finder->Query, Qt::Key_Down);
    QTest::keyClick(finder->Query, Qt::Key_Return);
    EXPECT_EQ(w->ListBox1->ItemIndex(), wanted);
    EXPECT_EQ(w->StationStore().LoadedStation, wanted);
    EXPECT_TRUE(MemoLines(*w.form).join('\n').contains(QString::fromStdString(store.StationCode[wanted])));

    // By code, the whole of it.
    finder = w->OpenFinder();
    QTest::keyClicks(finder->Query, QString::fromStdString(store.StationCode[2]));
    ASSERT_EQ(finder->Matches->count(), 1);
    QTest::keyClick(finder->Query, Qt::Key_Return);
    EXPECT_EQ(w->ListBox1->ItemIndex(), 2);
    EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
}

TEST_F(Stations, MapShowsEveryStationAndAClickSelectsIt)
{
    w->ShowStationMap();
    TStationMap* map = w->StationMap();
    ASSERT_NE(map, nullptr);
    map->resize(1000, 560);
    map->Plot->replot();
    const int wanted = 7;
    double lon = store.Longitude[wanted];
    if (lon > 180)
        lon -= 360;
    const QPointF at(map->Plot->xAxis->coordToPixel(lon), map->Plot->yAxis->coordToPixel(store.Latitude[wanted]));
    const int found = map->StationAt(at);
    ASSERT_GE(found, 0);
    EXPECT_NEAR(store.Latitude[found], store.Latitude[wanted], 2); // a neighbour may lie on the same pixel
    EXPECT_TRUE(map->StationText(found).contains(QString::fromStdString(store.StationCode[found])));
    EXPECT_TRUE(map->StationText(found).contains("годы"));
    int drawn = 0;
    for (int g = 0; g < map->Plot->graphCount(); ++g)
        drawn += map->Plot->graph(g)->dataCount();
    EXPECT_EQ(drawn, store.StationCount);
    QTest::mouseClick(map->Plot, Qt::LeftButton, {}, at.toPoint());
    EXPECT_EQ(w->ListBox1->ItemIndex(), found);
    EXPECT_EQ(w->StationStore().LoadedStation, found);

    // The bands of the step, with the selected one filled.
    map->ShowBands->setChecked(true);
    EXPECT_EQ(map->Plot->itemCount(), w->ListBox4->count());
    int filled = 0;
    for (int i = 0; i < map->Plot->itemCount(); ++i)
        filled += static_cast<QCPItemRect*>(map->Plot->item(i))->brush().style() != Qt::NoBrush;
    EXPECT_EQ(filled, 1);

    // The trend view fits every station for the chosen month and hour, and the
    // chosen station stays loaded; two years a station give no trend here.
    map->View->setCurrentIndex(1);
    EXPECT_TRUE(map->Note->text().contains("Ни у одной станции нет тренда"));
    EXPECT_EQ(w->StationStore().LoadedStation, found);
    EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
}

TEST(StationMap, WithoutTheEarthImageOnlyTheGridAndWhy)
{
    TStationMap map(
        nullptr, [](int) {}, {}, "/nonexistent/earth.jpg");
    EXPECT_FALSE(map.HasEarth());
    EXPECT_TRUE(map.Note->text().contains("xplanet-images"));
    if (QFileInfo::exists(kEarthImage)) {
        TStationMap world(nullptr, [](int) {});
        EXPECT_TRUE(world.HasEarth());
        EXPECT_TRUE(world.Note->text().isEmpty());
    }
}

TEST(StationMap, TheTrendViewColoursEachStationAboutZeroAndHollowsTheUncertain)
{
    auto store = std::make_unique<fof2::Store>();
    store->StationCount = 3;
    for (int s = 0; s < 3; ++s)
        store->StationCode[s] = "S" + std::to_string(s), store->Longitude[s] = 10.0f * s, store->Latitude[s] = 50;
    const auto trend = [](int station, double perDecade, double low, double high) {
        return fof2::StationTrend{.station = station, .years = 20, .perDecade = perDecade, .ci95Robust = {low, high}};
    };
    TStationMap map(
        nullptr, [](int) {},
        [&] {
            return TStationMap::Trends{.trends = {.stations = {trend(0, 0.2, 0.1, 0.3), trend(1, -0.1, -0.3, 0.1)},
                                                  .skipped = {{2, fof2::Message("лет с парами 5, меньше 11")}}},
                                       .unit = "МГц"};
        });
    map.SetStations(*store);
    const int yearGraphs = map.Plot->graphCount();
    map.View->setCurrentIndex(1);
    ASSERT_EQ(map.Plot->graphCount(), yearGraphs + 2);
    const QCPScatterStyle up = map.Plot->graph(yearGraphs)->scatterStyle();
    const QCPScatterStyle uncertain = map.Plot->graph(yearGraphs + 1)->scatterStyle();
    EXPECT_NE(up.brush().style(), Qt::NoBrush);        // its interval excludes 0: filled
    EXPECT_EQ(uncertain.brush().style(), Qt::NoBrush); // holds 0: hollow
    // The scale is light at zero (RdBu): the largest rise is its deep red, zero nearly white.
    EXPECT_EQ(up.brush().color(), QColor(178, 24, 43));
    EXPECT_GT(QColor(map.TrendScale->gradient().color(0, {-0.2, 0.2})).lightness(), 240);
    EXPECT_EQ(uncertain.pen().color(), QColor(110, 110, 110)); // a grey ring, whatever its trend
    // The legend tells the two symbols, never a station each.
    ASSERT_EQ(map.Plot->legend->itemCount(), 2);
    EXPECT_EQ(map.Plot->legend->itemWithPlottable(map.Plot->graph(yearGraphs)), nullptr);
    EXPECT_TRUE(map.TrendScale->visible());
    EXPECT_EQ(map.TrendScale->dataRange(), QCPRange(-0.2, 0.2)); // centred on zero
    EXPECT_EQ(map.TrendScale->axis()->label(), "тренд, МГц за десятилетие");
    map.View->setCurrentIndex(0);
    EXPECT_EQ(map.Plot->graphCount(), yearGraphs);
    EXPECT_FALSE(map.TrendScale->visible());
}
