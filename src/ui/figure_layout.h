// fof2db — GPL-3.0-or-later
// A chart dressed as a figure at its size on paper, for as long as the dress
// lives: one typeface (DejaVu Sans) at one size, 8 pt or one asked for;
// a time chart's points at their calendar dates (TChart::AsDatedPoints); the
// window's title lines (the report line, the quality) taken off, or put below
// the plot when asked for, and the caption put above the plot instead, wrapped
// to at most three lines and shortened as it must (filters first, then the
// station's name, then an ellipsis); tick steps grown until no two labels touch;
// a fitted line drawn over the data's x range only; and a legend, where more
// than one series holds data, in a corner that covers no data (no point, line,
// band or bar), or outside the plot on the right when every corner does. In a vector file a colour map is
// drawn as its filled cells and a colour bar as steps. A plot's background image
// is drawn at the file's resolution, not the screen's.
#pragma once
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QCPAbstractPlottable;
class QCPAxis;
class QCPGraph;
class QCPLayoutElement;
class QCPTextElement;
class QCustomPlot;

// Every box the figure's layout holds, in its logical pixels.
struct FigureBoxes {
    QRectF page;
    std::vector<std::pair<QString, QRectF>> texts; // the caption's lines, axis titles, tick labels, the legend's
    std::optional<QRectF> legend;
    std::vector<QPointF> points;             // the data points in sight
    std::vector<std::vector<QPointF>> lines; // each unbroken run of a drawn line
    std::vector<QPolygonF> areas;            // the filled bands between two lines, and the bars
};

// Whether a box on the figure covers any of its data: a point, a line crossing
// it, a band or a bar under it.
bool CoversData(const FigureBoxes& boxes, const QRectF& box);

// Marks a graph as a fitted straight line, which a figure draws over the data's x range.
void MarkFittedLine(QCPGraph* graph);

// What a figure shows beside its plot, and at what size its words are.
struct FigureLook {
    bool caption = false;   // the caption above the plot
    bool stats = false;     // the window's report lines below it
    double points = 0;      // every text at this size in points; 0 keeps the chart's sizes
    bool background = true; // a map's Earth image (or tinted ground); otherwise a white one
};

class FigureDress {
public:
    // vector: a PDF or SVG, whose colour maps and colour bars become rectangles;
    // scale: the file's pixels (or dots) to one logical pixel, at which a
    // background image is drawn, though never finer than the image's own.
    FigureDress(QCustomPlot* plot, QSize logical, FigureLook look, bool vector = false, double scale = 1);
    ~FigureDress();
    FigureDress(const FigureDress&) = delete;
    FigureDress& operator=(const FigureDress&) = delete;

    QString Title() const { return title_; } // the fullest caption, for the file's title
    FigureBoxes Boxes() const;

private:
    void Relayout() const;
    void Typeface(double points);
    void Caption(const FigureLook& look);
    QStringList CaptionLines(const QStringList& variants) const; // wrapped and shortened to fit
    void FitTicks();
    void SpanLines();
    void WrapAxisTitles(); // an axis title longer than its axis in lines that fit it
    bool PlaceLegend();    // true when it went outside the plot
    void VectorColours();
    void Background(bool shown, double scale);

    QCustomPlot* plot_;
    QSize logical_;
    QRect viewport_;
    QString title_;
    std::vector<std::function<void()>> undo_; // run last to first
    QCPTextElement* caption_ = nullptr;
    QCPTextElement* stats_ = nullptr;
    double points_;
    std::map<QCPAxis*, QString> titles_; // the axis titles as the chart had them
};
