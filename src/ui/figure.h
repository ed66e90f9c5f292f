// fof2db — GPL-3.0-or-later
// A chart saved as a figure for a paper: PNG, PDF or SVG at a chosen size, with
// its axis titles and, where it has more than one series with data, a legend.
#pragma once
#include "figure_caption.h"
#include "figure_layout.h"

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QCustomPlot;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

struct FigureSize {
    int width = 0, height = 0; // pixels; 0 keeps the chart's own size
    int dpi = 96;              // the resolution written into PNG and SVG
    FigureLook look;           // the caption and report lines drawn with it, and its words' size
};

// "160x100mm" or "1200x800px" at a resolution, or a journal's column by name,
// "single" (84 mm wide), "one-and-half" (129 mm) or "double" (174 mm), its height
// from the chart's proportions or given after a colon ("single:60mm"): the
// figure's pixels; nullopt when it is none of these.
std::optional<FigureSize> ParseFigureSize(const QString& text, int dpi);

// The height-to-width ratio a figure of the plot takes when only its width is
// given (a journal's column), in place of the chart's own.
void SetFigureAspect(QCustomPlot* plot, double aspect);

// A file name chosen in a save dialog: a bare name gets the extension of the format.
QString WithSuffix(const QString& file, const QString& suffix);

// The plot saved through a temporary, so a failure keeps an earlier file; a
// Fof2Error tells why. The format follows the file's extension: .pdf, .svg, or
// the rasters .png, .jpg (.jpeg), .tif (.tiff); another is refused, and so is a
// page over 5 m a side or an image over 100 megapixels. The figure is the chart laid out at the size on paper and drawn
// at the resolution asked for, so text, lines and markers keep their physical
// size (a 9 pt label is 9 pt at 300 dpi too): a PNG has width × height pixels at
// that resolution, a PDF page and an SVG are width/dpi × height/dpi inches, drawn
// as vectors (markers too), with the caption as their title. The chart is dressed
// for the figure meanwhile (figure_layout.h), its caption that set on it
// (figure_caption.h).
void SaveFigure(QCustomPlot* plot, const QString& file, FigureSize size);
// Panels one below the other on one page, each dressed and captioned as its own.
void SaveFigure(const std::vector<QCustomPlot*>& panels, const QString& file, FigureSize size);

// "Сохранить рисунок…": the file, the format, the size in px or mm, and the resolution.
class TFigureDialog : public QDialog {
    Q_OBJECT
public:
    TFigureDialog(QWidget* parent, QSize chartSize);
    QString File() const; // with the format's extension, unless one was typed
    FigureSize Size() const;
    void Remember() const; // the choices, for the next figure

private:
    void Recall();
    QLineEdit* file_;
    QComboBox* format_;
    QDoubleSpinBox* width_;
    QDoubleSpinBox* height_;
    QComboBox* unit_;
    QSpinBox* dpi_;
    QCheckBox* noCaption_; // "без заголовка": a journal's template sets its own
};

// The dialog, then the save; an error is shown in a message box.
void AskAndSaveFigure(QCustomPlot* plot, QWidget* parent);
// A context menu with "Сохранить рисунок…" on a plot that has no menu of its own.
void AddFigureMenu(QCustomPlot* plot);
// The plot's legend, shown, beside the plot at the top, where it covers no curve.
void ShowLegendBeside(QCustomPlot* plot);
