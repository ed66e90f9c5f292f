// fof2db — GPL-3.0-or-later
// Every scene's figure laid out at a journal's single column and its double one:
// no text leaves the page, no two texts overlap, no legend covers data.
// The boxes are the layout's own (FigureDress::Boxes), not read from pixels.
#include "ui/figure.h"
#include "ui/figure_layout.h"
#include "ui/scenes.h"

#include "support/fixture.h"
#include "window_support.h"

#include <QRectF>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace fof2::test;

namespace {

// A size on paper in the figure's logical pixels (96 per inch, as the chart draws).
QSize LogicalOf(double widthMm, double heightMm)
{
    return {static_cast<int>(std::lround(widthMm / 25.4 * 96)), static_cast<int>(std::lround(heightMm / 25.4 * 96))};
}

std::string Named(const QString& text, const QRectF& box)
{
    return QString("«%1» at %2,%3 %4×%5")
        .arg(text)
        .arg(box.x(), 0, 'f', 1)
        .arg(box.y(), 0, 'f', 1)
        .arg(box.width(), 0, 'f', 1)
        .arg(box.height(), 0, 'f', 1)
        .toStdString();
}

const char* const kScenes[] = {"month",    "timeseries", "band",         "analysis", "residuals", "map",
                               "trendmap", "table",      "distribution", "model",    "epoch"};

// The scene played in a new window on March at 12 h, drawn; its chart, or null.
QCustomPlot* PlayedScene(Window& w, const char* scene)
{
    w->ListBox2->SetItemIndex(2);
    w->ListBox3->SetItemIndex(12);
    QCustomPlot* plot = PlayScene(*w.form, scene).plot;
    w->RedrawCharts();
    return plot;
}

// The scene's figure at a journal's single and double column, from the database
// of the current folder: no text leaves the page or overlaps another, no legend
// inside the plot covers data.
void ExpectLaidOutAtBothColumnWidths(const char* scene)
{
    for (const QSize logical : {LogicalOf(84, 60), LogicalOf(174, 110)}) {
        Window w;
        QCustomPlot* plot = PlayedScene(w, scene);
        ASSERT_NE(plot, nullptr) << scene;
        const FigureDress dress(plot, logical, {.caption = true, .stats = true});
        const FigureBoxes boxes = dress.Boxes();
        const std::string where = std::string(scene) + " at " + std::to_string(logical.width()) + " px";
        ASSERT_FALSE(boxes.texts.empty()) << where;
        const QRectF page = boxes.page.adjusted(-0.5, -0.5, 0.5, 0.5);
        for (const auto& [text, box] : boxes.texts)
            EXPECT_TRUE(page.contains(box)) << where << ": " << Named(text, box) << " leaves the page";
        for (size_t i = 0; i < boxes.texts.size(); ++i)
            for (size_t j = i + 1; j < boxes.texts.size(); ++j) {
                const auto& [a, boxA] = boxes.texts[i];
                const auto& [b, boxB] = boxes.texts[j];
                EXPECT_FALSE(boxA.adjusted(0.5, 0.5, -0.5, -0.5).intersects(boxB.adjusted(0.5, 0.5, -0.5, -0.5)))
                    << where << ": " << Named(a, boxA) << " overlaps " << Named(b, boxB);
            }
        if (boxes.legend && plot->axisRect()->rect().contains(boxes.legend->toRect())) {
            EXPECT_FALSE(CoversData(boxes, *boxes.legend))
                << where << ": the legend " << Named("", *boxes.legend) << " covers data";
        }
        EXPECT_TRUE(w.errors.isEmpty()) << where << ": " << w.errors.join("\n").toStdString();
    }
}

} // namespace

TEST(FigureLayout, EveryScenesTextFitsItsPageAtBothColumnWidths)
{
    const CopiedDatabase db;
    const InDirectory in(db.WorkDir());
    for (const char* scene : kScenes)
        ExpectLaidOutAtBothColumnWidths(scene);
}

// The atlas needs stations of many years, which the small database has not.
TEST(FigureLayout, TheAtlasFitsItsPageAtBothColumnWidths)
{
    Database db;
    WriteFallingStations(db);
    ExpectLaidOutAtBothColumnWidths("atlas");
}

// A vector figure draws the table's cells and colour bar as rectangles for the
// file only: the window's chart is as it was afterwards.
TEST(FigureLayout, AVectorFigureLeavesTheChartAsItWas)
{
    const CopiedDatabase db;
    const InDirectory in(db.WorkDir());
    Window w;
    QCustomPlot* plot = PlayScene(*w.form, "table").plot;
    ASSERT_NE(plot, nullptr);
    const int rects = plot->axisRectCount(), items = plot->itemCount(), elements = plot->plotLayout()->elementCount();
    SaveFigure(plot, "table.svg", {.width = 600, .height = 400, .look = {.caption = true}});
    EXPECT_THAT(ReadFile("table.svg"), testing::Not(testing::HasSubstr("<image")));
    EXPECT_EQ(plot->axisRectCount(), rects);
    EXPECT_EQ(plot->itemCount(), items);
    EXPECT_EQ(plot->plotLayout()->elementCount(), elements);
    ASSERT_GT(plot->plottableCount(), 0);
    EXPECT_TRUE(plot->plottable(0)->visible()); // the colour map
    for (QCPLayoutElement* element : plot->plotLayout()->elements(true)) {
        const auto* scale = qobject_cast<QCPColorScale*>(element);
        EXPECT_TRUE(!scale || scale->visible());
    }
}

// A PDF or SVG of any scene holds shapes and text, and no image but the
// station map's Earth.
TEST(FigureLayout, VectorFiguresHoldNoImageButTheEarth)
{
    const CopiedDatabase db;
    const InDirectory in(db.WorkDir());
    for (const char* scene : kScenes) {
        Window w;
        QCustomPlot* plot = PlayedScene(w, scene);
        ASSERT_NE(plot, nullptr) << scene;
        const std::string file = std::string(scene) + ".svg";
        SaveFigure(plot, QString::fromStdString(file), {.width = 317, .height = 227, .look = {.caption = true}});
        const bool earth = std::string(scene) == "map" && w->StationMap()->HasEarth();
        EXPECT_EQ(ReadFile(file).find("<image") != std::string::npos, earth) << scene;
    }
}

// What a box covers: a point in it, a line through it though no point of the
// line is inside, a band or bar under it, and nothing beside it.
TEST(FigureLayout, ABoxCoversThePointsLinesAndAreasUnderIt)
{
    const QRectF box(10, 10, 20, 10);
    struct Case {
        const char* what;
        FigureBoxes drawn;
        bool covered;
    };
    const Case cases[] = {
        {"a point inside", {.points = {{15, 15}}}, true},
        {"a point beside", {.points = {{35, 15}}}, false},
        {"a line through, its ends outside", {.lines = {{{0, 0}, {40, 30}}}}, true},
        {"a line passing by", {.lines = {{{0, 25}, {40, 25}}}}, false},
        {"a line of one point inside", {.lines = {{{20, 12}}}}, true},
        {"a band the box lies within", {.areas = {QPolygonF(QRectF(0, 0, 100, 100))}}, true},
        {"a bar beside", {.areas = {QPolygonF(QRectF(40, 0, 5, 100))}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoversData(c.drawn, box), c.covered) << c.what;
}
