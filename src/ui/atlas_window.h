// fof2db — GPL-3.0-or-later
// "Атлас трендов…": the pooled trend of the stations in each month and local
// hour as a 12 × 24 map on a scale centred on zero, the cells significant after
// the false-discovery rate outlined, a tooltip for each cell and a line with the
// field's counts and the sign test. Clicking a cell asks for the station trend
// map of that month and hour.
#pragma once
#include "analysis/trend_atlas.h"

#include <QLabel>
#include <QWidget>
#include <functional>
#include <qcustomplot.h>

class TAtlasWindow : public QWidget {
    Q_OBJECT
public:
    using CellClicked = std::function<void(int month, int hour)>;
    TAtlasWindow(QWidget* owner, CellClicked cellClicked);

    // The atlas, its quantity's unit ("МГц") and what it is of, for the title.
    void SetAtlas(fof2::TrendAtlas atlas, const QString& unit, const QString& what);
    double CellValue(int month, int hour) const; // the random-effects mean; NaN without stations
    int OutlinedCells() const { return outlined_; }
    QPoint PixelOfCell(int month, int hour) const;
    QString CellText(int month, int hour) const;
    QCustomPlot* Plot() const { return plot_; }
    QLabel* Summary() const { return summary_; }

private:
    const fof2::AtlasCell* CellAt(int month, int hour) const;

    CellClicked cellClicked_;
    fof2::TrendAtlas atlas_;
    QString unit_;
    QCustomPlot* plot_;
    QCPColorMap* map_;
    QCPColorScale* scale_;
    QCPTextElement* title_;
    QLabel* summary_;
    int outlined_ = 0;
};
