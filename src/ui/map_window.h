// fof2db — GPL-3.0-or-later
// The 12 × 24 map of a regression table: the slope (or r) over month and local
// hour as colours, with a colour scale. Clicking a cell asks for its view.
#pragma once
#include "analysis/regression_table.h"

#include <QComboBox>
#include <QWidget>
#include <functional>
#include <qcustomplot.h>

class TMapWindow : public QWidget {
public:
    // cellClicked(month index, local hour) runs on a click inside the map.
    TMapWindow(QWidget* owner, std::function<void(int month, int hour)> cellClicked);

    void SetTable(const QString& station, const fof2::RegressionTable& table);
    QComboBox* Shown() const { return shown_; } // "Наклон" or "r"
    double CellValue(int month, int hour) const; // NaN for a cell without a fit
    QPoint PixelOfCell(int month, int hour) const;
    QCustomPlot* Plot() const { return plot_; }

private:
    void Fill();

    std::function<void(int, int)> cellClicked_;
    QComboBox* shown_;
    QCustomPlot* plot_;
    QCPColorMap* map_;
    QCPColorScale* scale_;
    std::vector<fof2::TableCell> cells_;
};
