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
    EXPECT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
}

TEST(StationMap, WithoutTheEarthImageOnlyTheGridAndWhy)
{
    TStationMap map(
        nullptr, [](int) {}, "/nonexistent/earth.jpg");
    EXPECT_FALSE(map.HasEarth());
    EXPECT_TRUE(map.Note->text().contains("xplanet-images"));
    if (QFileInfo::exists(kEarthImage)) {
        TStationMap world(nullptr, [](int) {});
        EXPECT_TRUE(world.HasEarth());
        EXPECT_TRUE(world.Note->text().isEmpty());
    }
}
