// fof2db — GPL-3.0-or-later
#include "atlas_window.h"

#include "figure.h"
#include "figure_caption.h"
#include "map_window.h"

#include <QVBoxLayout>
#include <cmath>

// Shows a trend atlas as a colour map, hours along x and months along y, with a summary line under
// it and a text for a cell. The constructor builds the plot once and hands the map helper two
// callbacks, one asking this window for a cell's text and one for clicks. SetAtlas then replaces
// the stored atlas and refills colours, outlines, scale and summary from it. CellText reads the
// stored atlas, while CellValue reads back the numbers put in the map.
TAtlasWindow::TAtlasWindow(QWidget* owner, CellClicked cellClicked)
    : QWidget(owner, Qt::Window), cellClicked_(std::move(cellClicked))
{
    resize(760, 460);
    setWindowTitle(tr("Атлас трендов"));
    auto* layout = new QVBoxLayout(this);
    plot_ = new QCustomPlot(this);
    layout->addWidget(plot_, 1);
    summary_ = new QLabel(this);
    summary_->setWordWrap(true);
    summary_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum); // the map takes the height
    layout->addWidget(summary_);
    const MonthHourMap made = AddMonthHourMap(
        plot_, [this](int month, int hour) { return CellText(month, hour); }, cellClicked_);
    map_ = made.map, scale_ = made.scale, title_ = made.title;
    map_->setGradient(DivergingGradient());
    AddFigureMenu(plot_);
}

const fof2::AtlasCell* TAtlasWindow::CellAt(int month, int hour) const
{
    // Months count from 0 here, and the pointer returned leads into atlas_.cells, so it must not
    // be kept across SetAtlas.
    for (const fof2::AtlasCell& cell : atlas_.cells)
        if (cell.month == month && cell.localHour == hour)
            return &cell;
    return nullptr;
}

void TAtlasWindow::SetAtlas(fof2::TrendAtlas atlas, const QString& unit, const QString& what)
{
    // Everything below reads atlas_, as the parameter has been moved from.
    atlas_ = std::move(atlas);
    unit_ = unit;
    title_->setText(tr("Средний тренд станций: %1").arg(what));
    SetFigureCaption(
        plot_,
        tr("Атлас трендов, %1; обведены клетки, значимые после FDR, q = %2").arg(what).arg(atlas_.fdrQ, 0, 'g', 3));
    scale_->axis()->setLabel(tr("Тренд, %1 за десятилетие").arg(unit));
    // Drops the outlines of the previous atlas, which would otherwise stay over the new cells;
    // their count restarts with them.
    plot_->clearItems();
    outlined_ = 0;
    double reach = 0;
    for (int m = 0; m < 12; ++m)
        for (int h = 0; h < 24; ++h) {
            const fof2::AtlasCell* cell = CellAt(m, h);
            // A cell that is absent or has no pooled mean becomes NaN, and the finite check below
            // keeps it out of reach.
            const double value = cell && cell->pooled ? cell->pooled->meanRandom : NAN;
            map_->data()->setCell(h, m, value);
            if (std::isfinite(value))
                reach = std::max(reach, std::abs(value));
            if (cell && cell->pooledSignificantFdr) {
                auto* outline = new QCPItemRect(plot_);
                // The map's indices start at 0 but the month axis at 1, so a row centres on m + 1:
                // for m = 2, h = 5 the frame spans 4.55 to 5.45 in hours and 2.55 to 3.45 in
                // months.
                outline->topLeft->setCoords(h - 0.45, m + 1.45);
                outline->bottomRight->setCoords(h + 0.45, m + 0.55);
                outline->setPen(QPen(Qt::black, 1.5));
                outline->setBrush(Qt::NoBrush);
                ++outlined_;
            }
        }
    // With no finite mean, or only zeros, reach is still 0; 1 replaces it so that the scale is not
    // asked for zero width.
    map_->setDataRange(CentredOnZero(reach > 0 ? reach : 1, 0));
    const fof2::FdrCount& s = atlas_.stationCells;
    const fof2::FdrCount& p = atlas_.pooled;
    summary_->setText(tr("Станции-клетки: %1, p < 0.05: %2, после FDR (q = %3): %4. Средние по клеткам: %5, "
                         "p < 0.05: %6, после FDR: %7. Отрицательных трендов %8 из %9 (%10 %, 95 %: %11–%12 %).")
                          .arg(s.tested)
                          .arg(s.significantBefore)
                          .arg(atlas_.fdrQ, 0, 'g', 3)
                          .arg(s.significantAfter)
                          .arg(p.tested)
                          .arg(p.significantBefore)
                          .arg(p.significantAfter)
                          .arg(atlas_.sign.negative)
                          .arg(atlas_.sign.n)
                          .arg(100 * atlas_.sign.share, 0, 'f', 1)
                          .arg(100 * atlas_.sign.ci95.low, 0, 'f', 1)
                          .arg(100 * atlas_.sign.ci95.high, 0, 'f', 1));
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

// The hour is the map's first index, as in setCell.
double TAtlasWindow::CellValue(int month, int hour) const { return map_->data()->cell(hour, month); }

QPoint TAtlasWindow::PixelOfCell(int month, int hour) const
{
    return QPointF(plot_->xAxis->coordToPixel(hour), plot_->yAxis->coordToPixel(month + 1)).toPoint();
}

// A cell's month and hour, its mean with the interval and p, its stations and the decision.
QString TAtlasWindow::CellText(int month, int hour) const
{
    const fof2::AtlasCell* cell = month >= 0 && hour >= 0 ? CellAt(month, hour) : nullptr;
    if (!cell)
        return {};
    const QString where = tr("месяц %1, LT %2").arg(month + 1).arg(hour, 2, 10, QChar('0'));
    if (!cell->pooled)
        return where + tr(": ни у одной станции нет тренда");
    const fof2::TrendMean& m = *cell->pooled;
    // The arg chain fills the tr text alone; where is joined on afterwards.
    return where + tr(": %1 %2 за десятилетие, 95 %: [%3, %4], p = %5, станций %6%7")
                       .arg(m.meanRandom, 0, 'g', 4)
                       .arg(unit_)
                       .arg(m.ci95Random.low, 0, 'g', 4)
                       .arg(m.ci95Random.high, 0, 'g', 4)
                       .arg(cell->pooledP, 0, 'g', 3)
                       .arg(m.stations)
                       .arg(cell->pooledSignificantFdr ? tr(", значим после FDR") : QString());
}
