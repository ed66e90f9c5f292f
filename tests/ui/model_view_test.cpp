// fof2db — GPL-3.0-or-later
// The reference model in the window: the departures as the fitted quantity, the
// model's line on Chart1, the model's day beside the observed medians, and the
// departure as the analysis window's y; each against fof2db-cli.
#include "window_support.h"

#include "support/process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace fof2;
using namespace fof2::test;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

std::string Cli(const std::vector<std::string>& args) { return SmallDbCli(args); }

// The model's foF2 that `model STATION --month M --hour H --year Y` prints, to its three decimals.
double CliModel(const std::string& code, int month, int hour, int year)
{
    const std::string line = Cli({"model", code, "--month", std::to_string(month), "--hour", std::to_string(hour),
                                  "--year", std::to_string(year)});
    return std::stod(line.substr(line.find("foF2=") + 5));
}

struct ModelView : testing::Test {
    InDirectory in{FOF2DB_SMALL_DB};
    Window w;
    std::string code = w->StationStore().StationCode[187];
    void SetUp() override
    {
        ClickItem(w->ListBox1, 187);
        ClickItem(w->ListBox2, 2);
        ClickItem(w->ListBox3, 12);
    }
};

} // namespace

TEST_F(ModelView, TheDeparturesAreFittedAsTheCommandLineFitsThem)
{
    struct Case {
        int item;
        const char* option;
        const char* axis;
    };
    const Case cases[] = {{2, "dfof2", "foF2 − модель, МГц"}, {3, "rfof2", "foF2/модель − 1, %"}};
    for (const Case& c : cases) {
        w->RadioGroup1->Button(c.item)->click();
        w->N1->trigger();
        ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
        const std::string report = MemoLines(*w.form).last().toStdString();
        EXPECT_THAT(report, StartsWith(code + " M02 LT12 " + c.option + "="));
        EXPECT_EQ(Cli({"fit", code, "--month", "3", "--hour", "12", "--quantity", c.option}), report + "\n");
        EXPECT_EQ(w->Chart2->yAxis->label().toStdString(), c.axis);
        EXPECT_EQ(w->Chart1->yAxis->label(), "foF2, МГц"); // the view still plots foF2
    }
}

TEST_F(ModelView, Chart1OverlaysTheModelOfEachYear)
{
    w->N1->trigger();
    EXPECT_EQ(w->Chart1->SeriesCount(), 1); // no model until asked for
    w->ModelOverlayAction->setChecked(true);
    ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    ASSERT_EQ(w->Chart1->SeriesCount(), 2);
    const TChartSeries& model = w->Chart1->Series(1);
    ASSERT_EQ(model.Count(), 2); // 1979 and 1980 have flux; 1957 has none
    for (int i = 0; i < model.Count(); ++i) {
        const int year = static_cast<int>(model.X(i));
        EXPECT_NEAR(model.Y(i), CliModel(code, 3, 12, year), 5e-4) << year;
    }
    w->ModelOverlayAction->setChecked(false);
    EXPECT_EQ(w->Chart1->Series(1).Count(), 0);
    EXPECT_GT(w->Chart1->Series(0).Count(), 10);
}

TEST_F(ModelView, TheModelsDayStandsBesideTheObservedMedians)
{
    w->ModelAction->trigger();
    ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    TModelWindow* m = w->ModelWindow();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Year->value(), 1980); // the station's last year with flux
    ASSERT_EQ(m->Plot->graphCount(), 2);
    const QCPGraph* model = m->Plot->graph(0);
    ASSERT_EQ(model->data()->size(), 24);
    for (int lt : {0, 12, 23})
        EXPECT_NEAR(model->data()->at(lt)->value, CliModel(code, 3, lt, 1980), 5e-4) << lt;
    EXPECT_THAT(model->name().toStdString(), testing::MatchesRegex("модель URSI, IG12 = [0-9]+\\.[0-9]"));
    EXPECT_EQ(m->Plot->graph(1)->name(), "медианы наблюдений 1980");
    EXPECT_GT(m->Plot->graph(1)->data()->size(), 0);
    m->MapsChoice->setCurrentIndex(1);
    EXPECT_THAT(m->Plot->graph(0)->name().toStdString(), StartsWith("модель CCIR"));
    // The legend stands beside the plot, over none of its curves.
    m->Plot->replot();
    EXPECT_FALSE(m->Plot->axisRect()->rect().intersects(m->Plot->legend->outerRect()));
    EXPECT_GT(m->Plot->legend->outerRect().left(), m->Plot->axisRect()->rect().right());
    // A year the flux record does not cover: the way out is the window's year box, not an option.
    m->Year->setValue(2030);
    emit m->Year->editingFinished();
    ASSERT_EQ(w.errors.size(), 1);
    EXPECT_TRUE(w.errors[0].contains("а нужно хотя бы 7: выберите год, который покрывает запись потока"))
        << w.errors[0].toStdString();
    EXPECT_FALSE(w.errors[0].contains("--")) << w.errors[0].toStdString();
}

TEST_F(ModelView, TheAnalysisWindowTakesTheDepartureAsItsY)
{
    w->AnalysisAction->trigger();
    TAnalysisWindow* a = w->AnalysisWindow();
    ASSERT_NE(a, nullptr);
    a->YChoice->setCurrentIndex(1);
    ASSERT_TRUE(w.errors.isEmpty()) << w.errors.join("\n").toStdString();
    EXPECT_THAT(a->Numbers->toPlainText().toStdString(), StartsWith(code + " M02 LT12 dfof2="));
    EXPECT_THAT(a->Numbers->toPlainText().toStdString(),
                HasSubstr("модель: карты URSI за месяц, IG12 по записи потока"));
    EXPECT_EQ(a->Scatter->yAxis->label(), "foF2 − модель, МГц");
    EXPECT_EQ(a->Residuals->yAxis->label(), "Остаток, МГц");
    a->YChoice->setCurrentIndex(2);
    EXPECT_THAT(a->Numbers->toPlainText().toStdString(), StartsWith(code + " M02 LT12 rfof2="));
    EXPECT_EQ(a->Residuals->yAxis->label(), "Остаток, %");
}
