// fof2db — GPL-3.0-or-later
#include "scenes.h"

#include "Unit1.h"

SceneShown PlayScene(TForm1& form, const std::string& scene)
{
    if (scene == "month" || scene == "timeseries" || scene == "analysis" || scene == "residuals" || scene == "model")
        form.N1->trigger();
    if (scene == "band") {
        form.CheckLati->setChecked(true);
        form.N4->trigger();
    }
    if (scene == "analysis" || scene == "residuals") {
        form.AnalysisAction->trigger();
        TAnalysisWindow* analysis = form.AnalysisWindow();
        if (!analysis)
            return {nullptr, nullptr};
        return {analysis, scene == "analysis" ? analysis->Scatter : analysis->Residuals};
    }
    if (scene == "map" || scene == "trendmap") {
        form.StationMapAction->trigger();
        TStationMap* map = form.StationMap();
        if (map && scene == "trendmap")
            map->View->setCurrentIndex(1); // every station's trend for the month and hour
        return {map, map ? map->Plot : nullptr};
    }
    if (scene == "timeseries")
        return {&form, form.Chart1};
    if (scene == "model") {
        form.ModelAction->trigger();
        TModelWindow* model = form.ModelWindow();
        return {model, model ? model->Plot : nullptr};
    }
    if (scene == "table") {
        form.MapRegressionTable(); // a figure writes only itself
        TMapWindow* table = form.MapWindow();
        return {table, table ? table->Plot() : nullptr};
    }
    if (scene == "atlas") {
        form.AtlasAction->trigger();
        TAtlasWindow* atlas = form.AtlasWindow();
        return {atlas, atlas ? atlas->Plot() : nullptr};
    }
    if (scene == "epoch") {
        form.EpochAction->trigger();
        TEpochWindow* epochs = form.EpochWindow();
        return {epochs, epochs ? epochs->Plot : nullptr};
    }
    return {&form, form.Chart2};
}
