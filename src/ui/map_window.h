// fof2db — GPL-3.0-or-later
// The 12 × 24 map of a regression table: the slope, r, the trend or the slope's
// error over month and local hour as colours, with a colour bar naming the value
// and its unit, a title naming the station, the quantity and the index, and a
// tooltip for each cell. Clicking a cell asks for its view.
#pragma once
#include "analysis/regression_table.h"

#include <QComboBox>
#include <QWidget>
#include <functional>
#include <qcustomplot.h>

// The map's colour scales: sequential for values of one sign, diverging for signed ones.
QCPColorGradient SequentialGradient();
QCPColorGradient DivergingGradient();

// A 12 × 24 colour map of months (1–12, upwards) over local hours on the plot,
// with its colour scale to the right and a title above; a cell's tooltip is
// text(month index, hour), and a left click on it runs clicked(month index, hour).
struct MonthHourMap {
    QCPColorMap* map;
    QCPColorScale* scale;
    QCPTextElement* title;
};
MonthHourMap AddMonthHourMap(QCustomPlot* plot, const std::function<QString(int month, int hour)>& text,
                             const std::function<void(int month, int hour)>& clicked);
// A range centred on zero that holds low…high, for signed values on the diverging scale.
QCPRange CentredOnZero(double low, double high);

class TMapWindow : public QWidget {
    Q_OBJECT
public:
    // What a table was made for: a cell's view is of the same station, quantity and index.
    struct Origin {
        int station = -1;
        std::string code;
        fof2::Quantity quantity = fof2::Quantity::FoF2;
        fof2::Proxy proxy = fof2::Proxy::F107;
        fof2::Series series; // the characteristic the table is of
    };
    // cellClicked(origin, month index, local hour) runs on a click inside the map.
    using CellClicked = std::function<void(const Origin& origin, int month, int hour)>;
    TMapWindow(QWidget* owner, CellClicked cellClicked);

    void SetTable(const Origin& origin, const fof2::RegressionTable& table);
    QComboBox* ValueChoice() const { return valueChoice_; } // "Наклон", "r", "Тренд за десятилетие", "Ошибка наклона"
    double CellValue(int month, int hour) const; // NaN for a cell without a fit
    const std::vector<fof2::TableCell>& Cells() const { return cells_; }
    QPoint PixelOfCell(int month, int hour) const;
    QCustomPlot* Plot() const { return plot_; }
    QCPColorScale* Scale() const { return scale_; }

private:
    void Fill();
    QString CellText(int month, int hour) const;

    CellClicked cellClicked_;
    Origin origin_;
    QComboBox* valueChoice_;
    QCustomPlot* plot_;
    QCPColorMap* map_;
    QCPColorScale* scale_;
    QCPTextElement* title_; // the station, the quantity and the index
    std::vector<fof2::TableCell> cells_;
};
