// fof2db — GPL-3.0-or-later
// The scenes of a screenshot or a figure from the command line: the window's own
// commands run in turn, as a user would give them.
#pragma once
#include <string>

class QCustomPlot;
class QWidget;
class TForm1;

// What a scene shows once its commands have run (its month and hour chosen
// before): the window, and the chart a figure of it is of; null where a command
// failed. "month" (the fit of the station's month and hour), "timeseries" (its
// values over the years), "band" (of the
// latitude band), "analysis", "residuals" (the analysis window's residuals and
// their trend), "map" (the station map), "trendmap" (its view of
// every station's trend for the month and hour), "table" (the regression
// table's map), "model" (the model's day beside the observed medians), "atlas" (the trend atlas of every
// station, month and hour), "epoch" (the station's superposed epochs about the storm onsets of Ap); any other
// the main window's fit chart as it
// stands (the distribution of stations after start-up).
struct SceneShown {
    QWidget* window;
    QCustomPlot* plot;
};
SceneShown PlayScene(TForm1& form, const std::string& scene);
