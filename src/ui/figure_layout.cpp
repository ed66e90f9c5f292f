// fof2db — GPL-3.0-or-later
#include "figure_layout.h"

#include "chart.h"
#include "figure_caption.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <qcustomplot.h>

namespace {

// Text is measured here with font metrics before it is drawn, so the same family has to be set on
// the plot and used for measuring. InFamily() is where both get it.
const char* const kFamily = "DejaVu Sans";
constexpr double kFigurePoints = 8; // every text's size unless one is asked for
// The most lines a caption may take. CaptionLines() tries the variants in turn against this limit
// and cuts text only when none of them fits.
constexpr int kCaptionLines = 3;
constexpr double kLabelGap = 3; // pixels between two tick labels at the least

// The font in the figure's typeface, at a size in points when one is given.
QFont InFamily(QFont font, double points = 0)
{
    font.setFamily(kFamily);
    // Zero leaves the size the font came with, so a caller can change the typeface alone, as
    // Typeface() does for the legend.
    if (points > 0)
        font.setPointSizeF(points);
    return font;
}

// Every axis of the plot: those of its axis rects and of its colour scales.
std::vector<QCPAxis*> AxesOf(QCustomPlot* plot)
{
    std::vector<QCPAxis*> axes;
    for (QCPAxisRect* rect : plot->axisRects())
        for (QCPAxis* axis : rect->axes())
            axes.push_back(axis);
    // A colour scale keeps its axis in an axis rect of its own that is not an element of the
    // layout, so axisRects() does not list it. The recursive walk finds scales nested in inner
    // grids too. A scale that VectorColours() has replaced is out of the layout, and its
    // substitute comes in through the loop above.
    for (QCPLayoutElement* element : plot->plotLayout()->elements(true))
        if (auto* scale = qobject_cast<QCPColorScale*>(element))
            axes.push_back(scale->axis());
    return axes;
}

bool ShowsTickLabels(const QCPAxis* axis) { return axis->visible() && axis->tickLabels(); }

// The axis's tick labels in sight and where they are drawn.
std::vector<std::pair<QString, QRectF>> TickLabelBoxes(const QCPAxis* axis)
{
    std::vector<std::pair<QString, QRectF>> boxes;
    if (!ShowsTickLabels(axis))
        return boxes;
    // The ticks and labels read here are those of the last layout pass. After a change to a
    // ticker, a font or the page size, Relayout() has to run before the boxes mean anything.
    const QFontMetricsF metrics(axis->tickLabelFont());
    const QVector<double> ticks = axis->tickVector();
    const QVector<QString> labels = axis->tickVectorLabels();
    const QRect rect = axis->axisRect()->rect();
    // The distance from the rect's edge to the near side of the labels. With an offset of 0, ticks
    // reaching 2 pixels out and a padding of 5, the labels begin 7 pixels from the rect. Ticks
    // that point inwards add nothing.
    const double out = axis->offset() + std::max(0, axis->tickLengthOut()) + axis->tickLabelPadding();
    // The two vectors are walked together, up to the end of the shorter one.
    for (int i = 0; i < ticks.size() && i < labels.size(); ++i) {
        if (!axis->range().contains(ticks[i]) || labels[i].isEmpty())
            continue;
        // An empty rectangle with alignment flags makes the metrics treat line breaks as such, so
        // a label of two lines is measured as two lines.
        const QSizeF size = metrics.boundingRect(QRectF(), Qt::AlignCenter, labels[i]).size();
        const double at = axis->coordToPixel(ticks[i]);
        QRectF box;
        switch (axis->axisType()) {
        case QCPAxis::atBottom:
            box = QRectF(at - size.width() / 2, rect.bottom() + out, size.width(), size.height());
            break;
        case QCPAxis::atTop:
            box = QRectF(at - size.width() / 2, rect.top() - out - size.height(), size.width(), size.height());
            break;
        case QCPAxis::atLeft:
            box = QRectF(rect.left() - out - size.width(), at - size.height() / 2, size.width(), size.height());
            break;
        case QCPAxis::atRight:
            box = QRectF(rect.right() + out, at - size.height() / 2, size.width(), size.height());
            break;
        }
        boxes.emplace_back(labels[i], box);
    }
    return boxes;
}

// The axis's title, beyond its tick labels.
std::optional<std::pair<QString, QRectF>> LabelBox(const QCPAxis* axis)
{
    if (!axis->visible() || axis->label().isEmpty())
        return std::nullopt;
    const QFontMetricsF metrics(axis->labelFont());
    // Measured with line breaks honoured, because WrapAxisTitles() may have split the title into
    // several lines.
    const QSizeF size = metrics.boundingRect(QRectF(), Qt::AlignCenter, axis->label()).size();
    // The title stands clear of the deepest label: the tallest one on a horizontal axis, the
    // widest one on a vertical axis.
    double depth = 0; // of the tick labels
    for (const auto& [text, box] : TickLabelBoxes(axis))
        depth = std::max(depth, axis->orientation() == Qt::Horizontal ? box.height() : box.width());
    const QRect rect = axis->axisRect()->rect();
    const double out =
        axis->offset() + std::max(0, axis->tickLengthOut()) + axis->tickLabelPadding() + depth + axis->labelPadding();
    const QPointF centre = QRectF(rect).center();
    switch (axis->axisType()) {
    case QCPAxis::atBottom:
        return std::pair{axis->label(),
                         QRectF(centre.x() - size.width() / 2, rect.bottom() + out, size.width(), size.height())};
    case QCPAxis::atTop:
        return std::pair{axis->label(), QRectF(centre.x() - size.width() / 2, rect.top() - out - size.height(),
                                               size.width(), size.height())};
    // Titles of vertical axes run along the axis, turned by a quarter, so width and height change
    // places. A title measuring 80 by 12 gets a box 12 wide and 80 high.
    case QCPAxis::atLeft:
        return std::pair{axis->label(), QRectF(rect.left() - out - size.height(), centre.y() - size.width() / 2,
                                               size.height(), size.width())};
    case QCPAxis::atRight:
        return std::pair{axis->label(),
                         QRectF(rect.right() + out, centre.y() - size.width() / 2, size.height(), size.width())};
    }
    return std::nullopt;
}

// Whether two neighbouring tick labels of the axis touch.
bool LabelsTouch(const QCPAxis* axis)
{
    // The first box is grown by kLabelGap on all four sides, so the same test serves horizontal,
    // vertical and reversed axes. A label ending at 50 with its neighbour starting at 52 counts as
    // touching, since the grown box reaches 53.
    const auto boxes = TickLabelBoxes(axis);
    for (size_t i = 1; i < boxes.size(); ++i)
        if (boxes[i - 1].second.adjusted(-kLabelGap, -kLabelGap, kLabelGap, kLabelGap).intersects(boxes[i].second))
            return true;
    return false;
}

bool HasData(const QCPAbstractPlottable* p)
{
    // The key range itself is of no interest. The call reports through its argument whether there
    // was data to form a range from.
    bool found = false;
    p->getKeyRange(found);
    return found;
}

// A graph that joins its points by no line is taken for a set of measured points. SpanLines()
// takes its span from such graphs, and Boxes() files them under points instead of lines.
bool IsScatter(const QCPGraph* graph) { return graph->lineStyle() == QCPGraph::lsNone; }

bool Draws(const QPen& pen) { return pen.style() != Qt::NoPen && pen.color().alpha() > 0; }

// A graph's points in pixels, each unbroken run apart: a value that is not a
// number breaks the line there, as the chart draws it.
std::vector<std::vector<QPointF>> RunsOf(const QCPGraph* graph)
{
    // There is one run from the start, so back() is valid throughout. A new run is opened only
    // after one that holds points, so several gaps in a row leave no empty runs: the values 1, 2,
    // NaN, NaN, 3 give a run of two points and a run of one.
    std::vector<std::vector<QPointF>> runs(1);
    for (const QCPGraphData& d : *graph->data()) {
        if (std::isnan(d.value)) {
            if (!runs.back().empty())
                runs.emplace_back();
            continue;
        }
        runs.back().emplace_back(graph->keyAxis()->coordToPixel(d.key), graph->valueAxis()->coordToPixel(d.value));
    }
    // Data that is empty or ends in a gap leaves the last run without points. Removing it means
    // callers get runs of at least one point, or no runs at all.
    if (runs.back().empty())
        runs.pop_back();
    return runs;
}

// Whether the segment from a to b meets the box: an end inside it, or a crossing of an edge.
bool SegmentMeets(const QPointF& a, const QPointF& b, const QRectF& box)
{
    // A segment lying wholly inside the box crosses no edge, so the ends are tested first. This
    // also settles the case of a and b being the same point, which CoversData() passes for the end
    // of a line.
    if (box.contains(a) || box.contains(b))
        return true;
    const QLineF segment(a, b);
    const QLineF edges[] = {{box.topLeft(), box.topRight()},
                            {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()},
                            {box.bottomLeft(), box.topLeft()}};
    // A bounded intersection lies within both segments. Lines that would meet only when extended
    // do not count.
    return std::any_of(std::begin(edges), std::end(edges),
                       [&](const QLineF& edge) { return segment.intersects(edge) == QLineF::BoundedIntersection; });
}

// The text, wrapped at spaces to lines no wider than width.
QStringList Wrapped(const QString& text, const QFontMetricsF& metrics, double width)
{
    // Words are added to the line as long as they fit. If "foF2 and" fits the width and "foF2 and
    // hmF2" does not, the result is the two lines "foF2 and" and "hmF2". Runs of spaces shrink to
    // one, and blank text gives an empty list.
    QStringList lines;
    QString line;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + " " + word;
        // A word that is too wide by itself still gets a line, uncut, because an empty line
        // accepts whatever comes. Callers that must keep to the width shorten such lines
        // afterwards.
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width)
            lines << line, line = word;
        else
            line = longer;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// An axis rect's background image drawn over the rect at a resolution: the rect
// itself scales its image to the screen's pixels, which a PDF would embed.
class BackgroundImage : public QCPLayerable {
public:
    // Placed on the plot's "background" layer, so that it is painted beneath the layers above it.
    // It holds the rect by a plain pointer and has to be deleted while the rect exists, which the
    // undo step of Background() does.
    BackgroundImage(QCPAxisRect* rect, QPixmap image, double scale)
        : QCPLayerable(rect->parentPlot(), "background"), rect_(rect), image_(std::move(image)), scale_(scale)
    {
    }

protected:
    void applyDefaultAntialiasingHint(QCPPainter*) const override { }
    void draw(QCPPainter* painter) override
    {
        const QRectF target(rect_->rect());
        // The picture is reduced when it has pixels to spare, but not enlarged. A rect of 300 by
        // 200 at a scale of 2 asks for 600 by 400 pixels; an image 400 pixels wide keeps its 400.
        const QSize pixels = (target.size() * scale_).toSize().boundedTo(image_.size());
        // The scaled copy is kept between draws and made anew only when the rect's size calls for
        // other dimensions.
        if (drawn_.size() != pixels)
            drawn_ = image_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter->drawPixmap(target, drawn_, QRectF(drawn_.rect()));
    }

private:
    QCPAxisRect* rect_;
    QPixmap image_, drawn_;
    double scale_;
};

} // namespace

// The mark is a dynamic property on the graph, and SpanLines() looks it up by the same name. The
// two strings have to stay equal, or fitted lines keep the length they had.
void MarkFittedLine(QCPGraph* graph) { graph->setProperty("fof2FittedLine", true); }

// Turns a plot from its window's look into a page's, for as long as the object lives. Each step
// changes the plot itself and pushes onto undo_ what puts its own change back. The order matters:
// colour bars are exchanged before fonts are set and the layout is rebuilt, and ticks, titles and
// the legend are fitted only after Relayout() has given real pixel positions.
FigureDress::FigureDress(QCustomPlot* plot, QSize logical, FigureLook look, bool vector, double scale)
    : plot_(plot),
      logical_(logical),
      viewport_(plot->viewport()),
      points_(look.points > 0 ? look.points : kFigurePoints)
{
    // Done before anything else, so the later steps see the graphs this call leaves. What it
    // returns is the first entry of undo_ and therefore the last to run.
    if (auto* chart = qobject_cast<TChart*>(plot))
        undo_.push_back(chart->AsDatedPoints());
    // This must come before Typeface() and Caption(), so that the axis rects standing in for
    // colour scales get the figure's font and move with the rest of the layout.
    if (vector)
        VectorColours();
    Background(look.background, scale);
    Typeface(points_);
    Caption(look);
    SpanLines();
    Relayout();
    FitTicks();
    WrapAxisTitles();
    if (PlaceLegend()) { // beside or below the plot, the legend leaves it smaller
        Relayout();
        FitTicks();
        WrapAxisTitles();
    }
}

FigureDress::~FigureDress()
{
    // Last change first. Steps build on one another, for example the legend may stand in a row
    // that Caption() knows nothing of, so an earlier change can be taken back only once the later
    // ones are gone.
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it)
        (*it)();
    plot_->setViewport(viewport_);
    // A queued replot is drawn when control returns to the event loop. The plot has to outlive
    // this object, since the undo steps work on it directly.
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void FigureDress::Relayout() const
{
    // Positions are computed for the page's size, whatever size the widget has on screen. The
    // destructor gives the old viewport back.
    plot_->setViewport(QRect(QPoint(0, 0), logical_));
    // These are the phases of a replot, without the painting. They have to run in this order:
    // ticks and their labels are prepared first, margins are measured from them, and only then are
    // the rects placed.
    for (const auto phase : {QCPLayoutElement::upPreparation, QCPLayoutElement::upMargins, QCPLayoutElement::upLayout})
        plot_->plotLayout()->update(phase);
}

void FigureDress::Typeface(double points)
{
    for (QCPAxis* axis : AxesOf(plot_)) {
        // Copies of the fonts as found, which the undo step carries with it.
        const QFont label = axis->labelFont(), ticks = axis->tickLabelFont();
        axis->setLabelFont(InFamily(label, points));
        axis->setTickLabelFont(InFamily(ticks, points));
        undo_.push_back([axis, label, ticks] { axis->setLabelFont(label), axis->setTickLabelFont(ticks); });
    }
    for (QCPLayoutElement* element : plot_->plotLayout()->elements(true))
        if (auto* text = qobject_cast<QCPTextElement*>(element)) {
            const QFont font = text->font();
            text->setFont(InFamily(font, points));
            undo_.push_back([text, font] { text->setFont(font); });
        }
    // The legend's words at the caption's size at most, its symbols to match.
    const QFont legend = plot_->legend->font();
    QFont small = InFamily(legend);
    // A font sized in pixels reports a negative point size and is then given points_. With figure
    // text at 8 points, a legend of 10 comes down to 8, while one of 7 stays at 7.
    small.setPointSizeF(std::min(legend.pointSizeF() > 0 ? legend.pointSizeF() : points_, points_));
    const QSize icon = plot_->legend->iconSize();
    plot_->legend->setFont(small);
    // From 10 points to 8 the factor is 0.8, so an icon of 32 by 18 becomes 26 by 14. The icon
    // does not grow: for a font sized in pixels the quotient is held at 1.
    plot_->legend->setIconSize(icon * std::min(1.0, small.pointSizeF() / std::max(1.0, legend.pointSizeF())));
    undo_.push_back([this, legend, icon] { plot_->legend->setFont(legend), plot_->legend->setIconSize(icon); });
    for (int i = 0; i < plot_->itemCount(); ++i)
        if (auto* text = qobject_cast<QCPItemText*>(plot_->item(i))) {
            const QFont font = text->font();
            text->setFont(InFamily(font, points));
            undo_.push_back([text, font] { text->setFont(font); });
        }
}

void FigureDress::Caption(const FigureLook& look)
{
    QCPLayoutGrid* grid = plot_->plotLayout();
    // The caption's wording is sought in three places: the variants set for the plot, then the
    // first title line that has text, then the window's own title.
    QStringList variants = CaptionVariantsOf(plot_);
    // The window's title lines are no figure's title: they leave the layout.
    std::vector<std::pair<QCPTextElement*, std::pair<int, int>>> titles;
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column)
            if (auto* text = grid->hasElement(row, column) ? qobject_cast<QCPTextElement*>(grid->element(row, column))
                                                           : nullptr) {
                // After the first addition the list is no longer empty, so only one title line can
                // become the caption this way.
                if (variants.isEmpty() && !text->text().isEmpty())
                    variants << text->text();
                titles.push_back({text, {row, column}});
            }
    std::vector<bool> visible;
    QStringList report; // the title lines the window shows
    for (const auto& [text, at] : titles) {
        // Visibility has to be read before the line below hides the element, both for the report
        // and for the undo step.
        if (text->visible() && !text->text().isEmpty())
            report << text->text().split('\n');
        visible.push_back(text->visible());
        grid->take(text);
        text->setVisible(false); // out of the layout, a layerable would still be drawn where it was
    }
    grid->simplify();
    // The titles go back in the order of their rows, each making room for the next. With titles
    // once in rows 0 and 1 and the plot now in row 0, the first insertion moves the plot to row 1
    // and the second to row 2, where it was.
    undo_.push_back([grid, titles, visible] {
        for (size_t i = 0; i < titles.size(); ++i) {
            const auto& [text, at] = titles[i];
            text->setVisible(visible[i]);
            if (at.first >= grid->rowCount() || grid->hasElement(at.first, at.second))
                grid->insertRow(at.first);
            grid->addElement(at.first, at.second, text);
        }
    });
    if (variants.isEmpty())
        variants << plot_->window()->windowTitle();
    title_ = variants.front();
    // What the layout held moves into a grid of its own, so that the caption above
    // it and a legend below it span the page.
    auto* body = new QCPLayoutGrid;
    // The cells are noted before anything is taken, because an element's old row and column are
    // needed twice: to place it in the new grid and to put it back at the end.
    std::vector<std::pair<QCPLayoutElement*, std::pair<int, int>>> moved;
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column)
            if (grid->hasElement(row, column))
                moved.push_back({grid->element(row, column), {row, column}});
    // Column stretch belongs to the grid and not to its elements, so it has to be carried over
    // separately. A column without a factor counts as 1.
    std::vector<double> stretch;
    stretch.reserve(static_cast<size_t>(grid->columnCount()));
    for (int column = 0; column < grid->columnCount(); ++column)
        stretch.push_back(grid->columnStretchFactors().value(column, 1));
    for (const auto& [element, at] : moved) {
        grid->take(element);
        body->addElement(at.first, at.second, element);
    }
    for (size_t column = 0; column < stretch.size(); ++column)
        body->setColumnStretchFactor(static_cast<int>(column), stretch[column]);
    // The emptied rows and columns go, so that the caption can take row 0 and the body follows in
    // the next free row, which is row 0 itself when there is no caption.
    grid->simplify();
    const QFont font = InFamily(QFont(), points_);
    const QStringList lines = look.caption ? CaptionLines(variants) : QStringList();
    if (!lines.isEmpty() && !title_.isEmpty()) {
        caption_ = new QCPTextElement(plot_, lines.join("\n"), font);
        // Black is set outright, so that the text does not depend on the colours of the window.
        caption_->setTextColor(Qt::black);
        grid->addElement(0, 0, caption_);
    }
    grid->addElement(grid->rowCount(), 0, body);
    if (look.stats && !report.isEmpty()) { // every line kept, wrapped to the page
        const QFontMetricsF metrics(font);
        QStringList wrapped;
        // Wrapping leaves a single overlong word whole, so each part is also shortened to the
        // page's width, less 8 pixels.
        for (const QString& line : report)
            for (const QString& part : Wrapped(line, metrics, logical_.width() - 8.0))
                wrapped << metrics.elidedText(part, Qt::ElideRight, logical_.width() - 8.0);
        stats_ = new QCPTextElement(plot_, wrapped.join("\n"), font);
        stats_->setTextColor(Qt::black);
        grid->addElement(grid->rowCount(), 0, stats_);
    }
    // This runs before the undo step that brings the title lines back, which expects the elements
    // in the outer grid again. By then the legend's own undo steps have already taken it out of
    // any row or column made for it.
    undo_.push_back([this, grid, body, moved, stretch] {
        for (QCPTextElement** text : {&caption_, &stats_})
            if (*text) {
                grid->take(*text);
                // The member is set to null as the element is deleted, so neither pointer is left
                // pointing at a text that is gone.
                delete std::exchange(*text, nullptr);
            }
        grid->take(body);
        grid->simplify();
        for (const auto& [element, at] : moved) {
            body->take(element);
            grid->addElement(at.first, at.second, element);
        }
        for (size_t column = 0; column < stretch.size(); ++column)
            grid->setColumnStretchFactor(static_cast<int>(column), stretch[column]);
        // A layout deletes the elements it still holds, so the body may go only after the last of
        // them has been taken out.
        delete body;
    });
}

QStringList FigureDress::CaptionLines(const QStringList& variants) const
{
    const QFontMetricsF metrics(InFamily(QFont(), points_));
    const double width = logical_.width() - 8.0;
    QStringList lines;
    // The first variant that fits wins, so the order of the list is the order of preference. If
    // none fits, lines holds the wrapping of the last one.
    for (const QString& variant : variants)
        if (lines = Wrapped(variant, metrics, width); lines.size() <= kCaptionLines)
            break;
    if (lines.size() > kCaptionLines) { // the shortest is still too long: cut its last line short
        // Of five lines the first two stay as they are, and the third, fourth and fifth are joined
        // into one. The loop below then cuts that one to the width with an ellipsis.
        const QString rest = QStringList(lines.mid(kCaptionLines - 1)).join(" ");
        lines = lines.mid(0, kCaptionLines - 1);
        lines << rest;
    }
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, width);
    return lines;
}

void FigureDress::SpanLines()
{
    // The span runs from the smallest to the largest key over the visible scatter graphs together.
    // Without such points there is nothing to measure by, and the fitted lines stay as they are.
    bool found = false;
    QCPRange span;
    for (int i = 0; i < plot_->graphCount(); ++i)
        if (QCPGraph* g = plot_->graph(i); g->visible() && IsScatter(g) && HasData(g)) {
            bool has = false;
            const QCPRange range = g->getKeyRange(has);
            span = found ? QCPRange(std::min(span.lower, range.lower), std::max(span.upper, range.upper)) : range;
            found = true;
        }
    if (!found)
        return;
    for (int i = 0; i < plot_->graphCount(); ++i) {
        QCPGraph* g = plot_->graph(i);
        if (!g->property("fof2FittedLine").toBool() || g->data()->size() < 2)
            continue;
        // Copies, not references: setData() further down empties the container these two points
        // come from.
        const QCPGraphData first = *g->data()->constBegin(), last = *(g->data()->constEnd() - 1);
        // Written as a negation so that equal keys and NaN are both turned away. Either would
        // spoil the division in the slope.
        if (!(last.key > first.key))
            continue;
        // The straight line through the graph's first and last point, also used beyond them. A
        // line from (0, 1) to (4, 3) rises by 0.5 a unit, so for points spanning 2 to 10 it is
        // redrawn from (2, 2) to (10, 6).
        const auto at = [&](double x) {
            return first.value + (x - first.key) * (last.value - first.value) / (last.key - first.key);
        };
        // A real copy of the data, since setData() with vectors refills the graph's present
        // container. Holding on to that container would keep only the new points.
        auto kept = QSharedPointer<QCPGraphDataContainer>::create(*g->data());
        g->setData({span.lower, span.upper}, {at(span.lower), at(span.upper)}, true);
        undo_.push_back([g, kept] { g->setData(kept); });
    }
}

void FigureDress::FitTicks()
{
    for (QCPAxis* axis : AxesOf(plot_)) {
        if (!ShowsTickLabels(axis))
            continue;
        const QSharedPointer<QCPAxisTicker> ticker = axis->ticker();
        // A ticker with a fixed step is thinned by doubling the step, which keeps its ticks on
        // multiples of the old one. Any other ticker is asked for fewer ticks.
        const auto fixed = ticker.dynamicCast<QCPAxisTickerFixed>();
        const double step = fixed ? fixed->tickStep() : 0;
        const int count = ticker->tickCount();
        // The ticker is held by shared pointer, so the undo step can still use it if the axis has
        // been given another one meanwhile.
        const auto set = [ticker, fixed](double fixedStep, int tickCount) {
            if (fixed)
                fixed->setTickStep(fixedStep);
            ticker->setTickCount(tickCount);
        };
        // A fixed step of 30 goes to 60, then 120, and so on; a tick count of 5 goes to 4, 3 and
        // 2. Twelve tries bound the loop for labels that go on touching whatever the step.
        for (int tries = 0; tries < 12 && LabelsTouch(axis); ++tries) {
            const double stepBefore = fixed ? fixed->tickStep() : 0;
            const int countBefore = ticker->tickCount();
            if (!fixed && countBefore <= 2)
                break;
            set(fixed ? stepBefore * 2 : 0, fixed ? countBefore : countBefore - 1);
            // Ticks are worked out during the layout, so without this the next test would measure
            // the old labels.
            Relayout();
            if (TickLabelBoxes(axis).size() < 2) { // a scale needs two numbers: the step before is kept
                set(stepBefore, countBefore);
                Relayout();
                break;
            }
        }
        // Recorded with the values found on entry. When the fitting runs a second time after the
        // legend has moved, its entry restores the first pass's result and the first entry then
        // restores the original.
        undo_.push_back([set, step, count] { set(step, count); });
    }
    QCPAxisRect* rect = plot_->axisRect();
    if (!rect)
        return;
    // The bottom axis's labels clear of the left axis's at their corner.
    double overlap = 0;
    // Each bottom label is compared with each left label, and the deepest overlap decides. A left
    // label reaching down to 305 and a bottom label starting at 302 give 305 - 302 + 1, so the
    // bottom labels move down by 4 pixels.
    for (const auto& [x, xBox] : TickLabelBoxes(rect->axis(QCPAxis::atBottom)))
        for (const auto& [y, yBox] : TickLabelBoxes(rect->axis(QCPAxis::atLeft)))
            if (xBox.intersects(yBox))
                overlap = std::max(overlap, yBox.bottom() - xBox.top() + 1);
    if (overlap > 0) {
        QCPAxis* bottom = rect->axis(QCPAxis::atBottom);
        const int padding = bottom->tickLabelPadding();
        bottom->setTickLabelPadding(padding + static_cast<int>(std::ceil(overlap)));
        undo_.push_back([bottom, padding] { bottom->setTickLabelPadding(padding); });
        Relayout();
    }
    // A tick label at the plot's edge may reach past the page: the margin on that side grows.
    const QMargins before = rect->minimumMargins();
    // The margins start at zero and only grow. Two pixels are kept free at the page's edge: a
    // label 5.4 pixels past the right side asks for 8 more, and one ending a pixel short of it
    // still asks for 1.
    QMargins more;
    const QRectF page(QPointF(0, 0), QSizeF(logical_));
    for (QCPAxis* axis : rect->axes())
        for (const auto& [text, box] : TickLabelBoxes(axis)) {
            more.setRight(std::max(more.right(), static_cast<int>(std::ceil(box.right() - page.right() + 2))));
            more.setLeft(std::max(more.left(), static_cast<int>(std::ceil(page.left() - box.left() + 2))));
            more.setTop(std::max(more.top(), static_cast<int>(std::ceil(page.top() - box.top() + 2))));
            more.setBottom(std::max(more.bottom(), static_cast<int>(std::ceil(box.bottom() - page.bottom() + 2))));
        }
    if (more.isNull())
        return;
    // The extra is added to the margin in effect, not to the earlier minimum: a left margin of 40
    // that lacks 8 gets a minimum of 48. A side that lacks nothing is held at no less than its
    // present width.
    const QMargins now = rect->margins();
    rect->setMinimumMargins(QMargins(
        std::max(before.left(), now.left() + more.left()), std::max(before.top(), now.top() + more.top()),
        std::max(before.right(), now.right() + more.right()), std::max(before.bottom(), now.bottom() + more.bottom())));
    undo_.push_back([rect, before] { rect->setMinimumMargins(before); });
    Relayout();
}

void FigureDress::WrapAxisTitles()
{
    bool wrapped = false;
    for (QCPAxis* axis : AxesOf(plot_)) {
        if (!axis->visible() || axis->label().isEmpty())
            continue;
        // titles_ remembers the wording from the first call. A second call finds that entry and
        // wraps the original text afresh, not the already broken one, and first being false keeps
        // it from recording another undo step.
        const auto [at, first] = titles_.try_emplace(axis, axis->label());
        const QString& title = at->second;
        const QRect rect = axis->axisRect()->rect();
        // The title may be as long as the axis rect is along that axis, so a vertical axis is
        // measured by height.
        const double room = axis->orientation() == Qt::Horizontal ? rect.width() : rect.height();
        const QFontMetricsF metrics(axis->labelFont());
        const QString text =
            metrics.horizontalAdvance(title) <= room ? title : Wrapped(title, metrics, room).join('\n');
        if (first)
            undo_.push_back([axis, title] { axis->setLabel(title); });
        // Compared with the label now set, so a title broken in the first pass can become one line
        // again, and the layout is redone only if something changed.
        if (text != axis->label()) {
            axis->setLabel(text);
            wrapped = true;
        }
    }
    if (wrapped)
        Relayout();
}

bool FigureDress::PlaceLegend()
{
    // The result tells the constructor whether the legend has left the inside of the plot, in
    // which case ticks and titles must be fitted again. Plottables without a name, without data or
    // hidden get no entry.
    std::vector<QCPAbstractPlottable*> shown, removed;
    for (int i = 0; i < plot_->plottableCount(); ++i)
        if (QCPAbstractPlottable* p = plot_->plottable(i); p->visible() && !p->name().isEmpty() && HasData(p))
            shown.push_back(p);
    QCPAxisRect* rect = plot_->axisRect();
    QCPLegend* legend = plot_->legend;
    // A window that shows a legend of its own (the station map's classes) keeps its entries.
    const bool own = legend->visible() && legend->itemCount() > 0;
    // A single named curve needs no key, since there is nothing to tell it apart from.
    if (!own && shown.size() < 2)
        return false;
    // A legend the window keeps beside its plot (the model's) is placed like any
    // other; when it must stay out of the plot, it goes back to its place.
    auto* home = qobject_cast<QCPLayoutGrid*>(legend->layout());
    int homeRow = -1, homeColumn = -1;
    if (home && rect) {
        for (int row = 0; row < home->rowCount(); ++row)
            for (int column = 0; column < home->columnCount(); ++column)
                if (home->hasElement(row, column) && home->element(row, column) == legend)
                    homeRow = row, homeColumn = column;
        home->take(legend);
        rect->insetLayout()->addElement(legend, Qt::AlignTop | Qt::AlignRight);
        // Recorded before the other legend steps and so run after them, when the legend is back in
        // the inset layout. The cell it came from is left standing meanwhile, so the stored row
        // and column still apply.
        undo_.push_back([legend, home, homeRow, homeColumn] {
            legend->layout()->take(legend);
            home->addElement(homeRow, homeColumn, legend);
        });
    }
    if (!rect || legend->layout() != rect->insetLayout())
        return false;
    // The entries are rebuilt in the plottables' order. Those that had an entry before are
    // remembered, so that the undo step can restore exactly them.
    if (!own) {
        for (int i = 0; i < plot_->plottableCount(); ++i)
            if (plot_->plottable(i)->removeFromLegend())
                removed.push_back(plot_->plottable(i));
        for (QCPAbstractPlottable* p : shown)
            p->addToLegend();
    }
    const bool visible = legend->visible();
    legend->setVisible(true);
    QCPLayoutInset* inset = rect->insetLayout();
    // Looked up on each use, because the legend's index may change when it is taken out and added
    // again.
    const auto indexOfLegend = [inset, legend] { return static_cast<int>(inset->elements(false).indexOf(legend)); };
    const Qt::Alignment alignment = inset->insetAlignment(indexOfLegend());
    // The legend may by now be in a corner, back in its own cell or in a row or column made for
    // it. The step brings it into the inset layout from any of these, then restores alignment,
    // visibility and, unless the entries are the window's own, the list of entries.
    undo_.push_back([legend, inset, alignment, visible, own, removed, indexOfLegend, home] {
        if (legend->layout() != inset) {
            auto* beside = qobject_cast<QCPLayoutGrid*>(legend->layout());
            beside->take(legend);
            if (beside != home) // the row or column made for it goes
                beside->simplify();
            inset->addElement(legend, alignment);
        } else {
            inset->setInsetAlignment(indexOfLegend(), alignment);
        }
        legend->setVisible(visible);
        if (own)
            return;
        legend->clearItems();
        for (QCPAbstractPlottable* p : removed)
            p->addToLegend();
    });
    Relayout(); // the data where the plot's size puts it with the legend inside
    // Taken once for all four corners: a legend inside the plot does not alter the rect's size, so
    // the data stay where they are as it moves.
    const FigureBoxes drawn = Boxes();
    // A corner will not do when the legend covers data there, or is wider or taller than the plot.
    const auto covers = [&] {
        return !QRectF(rect->rect()).contains(QRectF(legend->outerRect())) ||
               CoversData(drawn, QRectF(legend->outerRect()).adjusted(-2, -2, 2, 2));
    };
    // The top right corner is preferred. The first corner that is free ends the search with the
    // legend left there, and the plot keeps its size.
    for (const Qt::Alignment corner : {Qt::AlignTop | Qt::AlignRight, Qt::AlignTop | Qt::AlignLeft,
                                       Qt::AlignBottom | Qt::AlignRight, Qt::AlignBottom | Qt::AlignLeft}) {
        inset->setInsetAlignment(indexOfLegend(), corner);
        Relayout();
        if (!covers())
            return false;
    }
    // Every corner covers data: the legend goes beside the plot on its right when it
    // leaves the plot most of the width, else below it, its entries side by side.
    auto* grid = qobject_cast<QCPLayoutGrid*>(rect->layout());
    if (!grid)
        return false;
    inset->take(legend);
    // On a page 600 pixels wide, a legend of up to 180 goes to the right. The least size it can
    // take is used, since its present one comes from the inset layout.
    const bool right = legend->minimumOuterSizeHint().width() <= 0.3 * logical_.width();
    if (home && right) {
        home->addElement(homeRow, homeColumn, legend);
        return true;
    }
    const QCPLayoutGrid::FillOrder order = legend->fillOrder();
    const int wrap = legend->wrap();
    if (!right) { // as many entries a row as the widest lets the page hold
        const QFontMetricsF metrics(legend->font());
        // Starts at 1 so that the division below has a divisor even when no item is of the
        // expected kind.
        double widest = 1;
        for (int i = 0; i < legend->itemCount(); ++i)
            if (auto* item = qobject_cast<QCPPlottableLegendItem*>(legend->item(i))) {
                const QMargins m = item->margins();
                // An entry's width is its name, the icon, the gap between the two, its margins and
                // the spacing to the next column.
                widest =
                    std::max(widest, metrics.horizontalAdvance(item->plottable()->name()) + legend->iconSize().width() +
                                         legend->iconTextPadding() + m.left() + m.right() + legend->columnSpacing());
            }
        const QMargins m = legend->margins();
        // On a page of 600 with margins of 5 on either side, 570 - 10 = 560 pixels remain; entries
        // 130 wide then go four to a row. An entry wider than the page still gets a row to itself.
        legend->setWrap(std::max(1, static_cast<int>((0.95 * logical_.width() - m.left() - m.right()) / widest)));
        legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true); // the entries laid out again by the wrap
        const int rowSpacing = legend->rowSpacing();
        legend->setRowSpacing(0);
        legend->setMargins(QMargins(4, 2, 4, 2));
        undo_.push_back([legend, m, rowSpacing] { legend->setMargins(m), legend->setRowSpacing(rowSpacing); });
    }
    const QSize most = legend->maximumSize();
    undo_.push_back([legend, most, order, wrap] {
        legend->setMaximumSize(most);
        legend->setWrap(wrap);
        legend->setFillOrder(order, true);
    });
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column)
            if (grid->hasElement(row, column) && grid->element(row, column) == rect) {
                if (right) {
                    // Columns further right, such as one with a colour scale, move along by one.
                    // The loops end right after this, so the shifted indices are not used again.
                    grid->insertColumn(column + 1);
                    grid->addElement(row, column + 1, legend);
                    // A very small stretch factor leaves nearly all of the spare width to the
                    // plot.
                    grid->setColumnStretchFactor(column + 1, 0.01);
                } else { // below everything, across the page
                    QCPLayoutGrid* page = plot_->plotLayout();
                    const int last = page->rowCount();
                    page->addElement(last, 0, legend);
                    page->setRowStretchFactor(last, 0.01);
                }
                Relayout(); // the entries measured in their new places
                const QSize hint = legend->minimumOuterSizeHint();
                // The size is capped at what the entries need, so the layout cannot hand the
                // legend space that the plot could use. Below the plot only the height is capped,
                // and the width may fill the page.
                legend->setMaximumSize(right ? hint : QSize(logical_.width(), hint.height()));
                return true;
            }
    return true;
}

void FigureDress::Background(bool shown, double scale)
{
    QCPAxisRect* rect = plot_->axisRect();
    // When the image is to be shown but there is none, the rect stays as it is. When it is not to
    // be shown, the step goes on even without an image, because the brush is to become white.
    if (!rect || (shown && rect->background().isNull()))
        return;
    const QPixmap image = rect->background();
    const QBrush brush = rect->backgroundBrush();
    const bool scaled = rect->backgroundScaled();
    const Qt::AspectRatioMode mode = rect->backgroundScaledMode();
    // The rect must give up its own image first, or it would be painted as well as the
    // replacement.
    rect->setBackground(QPixmap());
    BackgroundImage* drawn = shown ? new BackgroundImage(rect, image, scale) : nullptr;
    if (!shown)
        rect->setBackground(QBrush(Qt::white));
    // If the image was not shown, drawn is null and deleting it does nothing. Brush and image are
    // set separately, so both have to be put back.
    undo_.push_back([rect, image, brush, scaled, mode, drawn] {
        delete drawn;
        rect->setBackground(brush);
        rect->setBackground(image, scaled, mode);
    });
}

void FigureDress::VectorColours()
{
    // Collects the rectangles for the map cells and for the colour bars alike, so that one undo
    // step can remove them all.
    std::vector<QCPAbstractItem*> made;
    for (int i = 0; i < plot_->plottableCount(); ++i) {
        auto* map = qobject_cast<QCPColorMap*>(plot_->plottable(i));
        if (!map || !map->visible())
            continue;
        QCPColorMapData* data = map->data();
        // The data's range runs between the centres of the outer cells, so n cells have n - 1 gaps
        // between them. Five cells over 0 to 20 lie 5 apart, and half of that is 2.5: the cell at
        // 5 is drawn from 2.5 to 7.5. A single cell has no gap to measure and gets half a unit
        // each way.
        const double halfKey = data->keySize() > 1 ? data->keyRange().size() / (data->keySize() - 1) / 2 : 0.5;
        const double halfValue = data->valueSize() > 1 ? data->valueRange().size() / (data->valueSize() - 1) / 2 : 0.5;
        for (int k = 0; k < data->keySize(); ++k)
            for (int v = 0; v < data->valueSize(); ++v) {
                const double value = data->cell(k, v);
                if (!std::isfinite(value))
                    continue; // a cell without a value stays blank
                double key = 0, at = 0;
                data->cellToCoord(k, v, &key, &at);
                auto* cell = new QCPItemRect(plot_);
                // Outer cells reach half a cell beyond the data's range, and clipping keeps them
                // within the plot.
                cell->setClipAxisRect(map->keyAxis()->axisRect());
                for (QCPItemPosition* corner : {cell->topLeft, cell->bottomRight})
                    corner->setAxes(map->keyAxis(), map->valueAxis());
                cell->topLeft->setCoords(key - halfKey, at + halfValue);
                cell->bottomRight->setCoords(key + halfKey, at - halfValue);
                const QColor colour =
                    map->gradient().color(value, map->dataRange(), map->dataScaleType() == QCPAxis::stLogarithmic);
                cell->setPen(QPen(colour, 0.5)); // the cells close up without hairline gaps
                cell->setBrush(colour);
                made.push_back(cell);
            }
        // Hidden, not removed, so the map keeps its data and settings until the undo step shows it
        // again.
        map->setVisible(false);
        undo_.push_back([map] { map->setVisible(true); });
    }
    // A colour bar is drawn as an image: in its place stands an axis rect of the
    // same axis, its steps filled rectangles.
    for (QCPLayoutElement* element : plot_->plotLayout()->elements(true)) {
        auto* scale = qobject_cast<QCPColorScale*>(element);
        auto* grid = scale ? qobject_cast<QCPLayoutGrid*>(scale->layout()) : nullptr;
        // Only visible scales standing to the right and lying in a grid are exchanged. Others stay
        // as they are.
        if (!grid || !scale->visible() || scale->type() != QCPAxis::atRight)
            continue;
        int row = 0, column = 0;
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (grid->hasElement(r, c) && grid->element(r, c) == scale)
                    row = r, column = c;
        auto* bar = new QCPAxisRect(plot_, false);
        QCPAxis* axis = bar->addAxis(QCPAxis::atRight);
        // An item's corners need both a horizontal and a vertical axis. This one exists only to be
        // named there and is not seen.
        bar->addAxis(QCPAxis::atBottom)->setVisible(false);
        axis->setRange(scale->dataRange());
        axis->setLabel(scale->axis()->label());
        // The ticker is shared with the scale, so thinning in FitTicks() acts on the scale's ticks
        // too, until its undo step resets them.
        axis->setTicker(scale->axis()->ticker());
        axis->setLabelFont(scale->axis()->labelFont());
        axis->setTickLabelFont(scale->axis()->tickLabelFont());
        const int width = scale->barWidth();
        // Equal minimum and maximum widths hold the bar at the scale's width, while its height is
        // free to follow the plot.
        bar->setMinimumSize(width, 0);
        bar->setMaximumSize(width, QWIDGETSIZE_MAX);
        bar->setMinimumMargins(scale->margins());
        // Joining the scale's margin group keeps the top and bottom of the bar level with the
        // rects that share the group.
        bar->setMarginGroup(QCP::msTop | QCP::msBottom, scale->marginGroup(QCP::msTop));
        grid->take(scale);
        // Out of the layout the scale would still be painted at its old place unless it is hidden.
        scale->setVisible(false);
        grid->addElement(row, column, bar);
        const QCPRange range = scale->dataRange();
        constexpr int kSteps = 64;
        // Each step is coloured by the value at its middle. Over a range of 0 to 32 a step covers
        // 0.5, so the first runs from 0 to 0.5 and takes the colour of 0.25.
        for (int step = 0; step < kSteps; ++step) {
            const double low = range.lower + range.size() * step / kSteps;
            const double high = range.lower + range.size() * (step + 1) / kSteps;
            auto* rect = new QCPItemRect(plot_);
            rect->setClipAxisRect(bar);
            for (QCPItemPosition* corner : {rect->topLeft, rect->bottomRight}) {
                corner->setAxisRect(bar);
                corner->setAxes(bar->axis(QCPAxis::atBottom), axis);
                // Across the bar the corners are given as fractions of its width, from 0 at the
                // left to 1 at the right; upwards they are values on the axis. The steps so follow
                // the bar wherever the layout puts it.
                corner->setTypeX(QCPItemPosition::ptAxisRectRatio);
                corner->setTypeY(QCPItemPosition::ptPlotCoords);
            }
            rect->topLeft->setCoords(0, high);
            rect->bottomRight->setCoords(1, low);
            const QColor colour = scale->gradient().color((low + high) / 2, range, false);
            rect->setPen(QPen(colour, 0.5));
            rect->setBrush(colour);
            made.push_back(rect);
        }
        undo_.push_back([grid, scale, bar, row, column] {
            grid->take(bar);
            delete bar; // its steps are removed before
            grid->addElement(row, column, scale);
            scale->setVisible(true);
        });
    }
    // Pushed last in this method so that it runs before the steps above it: the rectangles refer
    // to the bars' axes and must be gone before the bars are deleted.
    undo_.push_back([this, made] {
        for (QCPAbstractItem* item : made)
            plot_->removeItem(item);
    });
}

FigureBoxes FigureDress::Boxes() const
{
    // Positions are read from the layout as it stands, in page pixels, so Relayout() must have run
    // since the last change. Graphs and bars supply the data's shapes; colour maps and plot items
    // are not collected.
    FigureBoxes boxes{.page = QRectF(QPointF(0, 0), QSizeF(logical_))};
    for (const QCPTextElement* text : {caption_, stats_})
        if (text)
            boxes.texts.emplace_back(text->text(), text->rect());
    for (QCPAxis* axis : AxesOf(plot_)) {
        for (auto& box : TickLabelBoxes(axis))
            boxes.texts.push_back(std::move(box));
        if (auto label = LabelBox(axis))
            boxes.texts.push_back(std::move(*label));
    }
    // The legend is listed twice: by itself, and as one more text among the others.
    if (plot_->legend->visible() && plot_->legend->itemCount() > 0) {
        boxes.legend = plot_->legend->outerRect();
        boxes.texts.emplace_back("legend", *boxes.legend);
    }
    for (int i = 0; i < plot_->graphCount(); ++i) {
        const QCPGraph* g = plot_->graph(i);
        if (!g->visible())
            continue;
        if (IsScatter(g)) {
            // Points outside the axes' ranges are not in view and are left out. A NaN value fails
            // the same test, since it lies in no range.
            for (const QCPGraphData& d : *g->data())
                if (g->keyAxis()->range().contains(d.key) && g->valueAxis()->range().contains(d.value))
                    boxes.points.emplace_back(g->keyAxis()->coordToPixel(d.key), g->valueAxis()->coordToPixel(d.value));
            continue;
        }
        if (Draws(g->pen()))
            for (auto& run : RunsOf(g))
                boxes.lines.push_back(std::move(run));
        // A filled band counts as an area even if the graph's own line is not drawn, so this does
        // not depend on the pen.
        if (const QCPGraph* other = g->channelFillGraph(); other && g->brush().style() != Qt::NoBrush) {
            QPolygonF band;
            for (const auto& run : RunsOf(g))
                band += QPolygonF(QList<QPointF>(run.begin(), run.end()));
            // The outline goes forward along this graph and back along the other. With a, b, c on
            // one edge and d, e, f on the other, both from left to right, the polygon is a, b, c,
            // f, e, d and does not cross itself.
            const std::vector<std::vector<QPointF>> back = RunsOf(other);
            for (auto run = back.rbegin(); run != back.rend(); ++run)
                band += QPolygonF(QList<QPointF>(run->rbegin(), run->rend()));
            boxes.areas.push_back(band);
        }
    }
    for (int i = 0; i < plot_->plottableCount(); ++i) {
        const auto* bars = qobject_cast<const QCPBars*>(plot_->plottable(i));
        if (!bars || !bars->visible())
            continue;
        const QCPAxis* keys = bars->keyAxis();
        const QCPAxis* values = bars->valueAxis();
        // A bar reaches half its width to either side of its key and from zero to its value: key 3
        // with width 0.8 spans 2.6 to 3.4. Pixel rows count downwards, so the corners may come in
        // any order until normalized() sorts them.
        for (const QCPBarsData& d : *bars->data())
            boxes.areas.push_back(
                QPolygonF(QRectF(QPointF(keys->coordToPixel(d.key - bars->width() / 2), values->coordToPixel(d.value)),
                                 QPointF(keys->coordToPixel(d.key + bars->width() / 2), values->coordToPixel(0)))
                              .normalized()));
    }
    return boxes;
}

bool CoversData(const FigureBoxes& boxes, const QRectF& box)
{
    const auto inBox = [&](const QPointF& p) { return box.contains(p); };
    if (std::any_of(boxes.points.begin(), boxes.points.end(), inBox))
        return true;
    // The last point is paired with itself, so a run of a single point is tested as well.
    for (const auto& line : boxes.lines)
        for (size_t i = 0; i < line.size(); ++i)
            if (SegmentMeets(line[i], line[std::min(i + 1, line.size() - 1)], box))
                return true;
    // The areas are compared as filled shapes, so a box lying wholly inside a band counts as
    // covering it even though no outline is crossed.
    return std::any_of(boxes.areas.begin(), boxes.areas.end(),
                       [&](const QPolygonF& area) { return area.intersects(QPolygonF(box)); });
}
