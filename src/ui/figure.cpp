// fof2db — GPL-3.0-or-later
#include "figure.h"

#include "figure_layout.h"
#include "language.h"

#include "store/error.h"
#include "store/file_io.h"
#include "store/paths.h"
#include "store/format.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QImageWriter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSettings>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <qcustomplot.h>
#include <vector>

namespace {

constexpr double kMmPerInch = 25.4;
const char* const kSuffixes[] = {"png", "pdf", "svg", "jpg", "tif"}; // as the format box lists them

// For a vector file, the blitted circle pointers (chart.cpp) become drawn discs
// of the same size and colour, so that the file holds shapes, not images.
class VectorMarkers {
public:
    explicit VectorMarkers(QCustomPlot* plot)
    {
        for (int i = 0; i < plot->graphCount(); ++i) {
            QCPGraph* graph = plot->graph(i);
            const QCPScatterStyle style = graph->scatterStyle();
            if (style.shape() != QCPScatterStyle::ssPixmap)
                continue;
            const QImage image = style.pixmap().toImage();
            const QColor colour = image.pixelColor(image.width() / 2, image.height() / 2);
            graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, colour, image.width()));
            replaced_.emplace_back(graph, style);
        }
    }
    ~VectorMarkers()
    {
        for (const auto& [graph, style] : replaced_)
            graph->setScatterStyle(style);
    }
    VectorMarkers(const VectorMarkers&) = delete;
    VectorMarkers& operator=(const VectorMarkers&) = delete;

private:
    std::vector<std::pair<QCPGraph*, QCPScatterStyle>> replaced_;
};

// An SVG's font families with the CSS generic family after them, so that a reader
// without DejaVu Sans still gets a sans-serif face.
bool WithGenericFamily(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = file.readAll();
    file.close();
    text.replace("font-family=\"DejaVu Sans\"", "font-family=\"DejaVu Sans, sans-serif\"");
    text.replace("font-family=\"Sans Serif\"", "font-family=\"DejaVu Sans, sans-serif\"");
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

constexpr double kScreenDpi = 96; // the chart's own drawing: its fonts, pens and markers at this resolution

// The panels laid out one below the other at the figure's size in screen pixels
// and drawn onto a device of deviceSize of its own pixels: a 9 pt label stays 9 pt
// at any resolution.
bool DrawFigure(const std::vector<QCustomPlot*>& panels, QPaintDevice* device, QSizeF deviceSize, QSize logical,
                bool vector)
{
    QCPPainter painter(device);
    if (!painter.isActive())
        return false;
    if (vector) {
        painter.setMode(QCPPainter::pmVectorized);
        painter.setMode(QCPPainter::pmNoCaching);
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
    }
    painter.scale(deviceSize.width() / logical.width(), deviceSize.height() / logical.height());
    const int panelHeight = logical.height() / static_cast<int>(panels.size());
    for (size_t i = 0; i < panels.size(); ++i) {
        painter.save();
        painter.translate(0, static_cast<double>(i) * panelHeight);
        panels[i]->toPainter(&painter, logical.width(), panelHeight);
        painter.restore();
    }
    return painter.end();
}

} // namespace

std::optional<FigureSize> ParseFigureSize(const QString& text, int dpi)
{
    // A journal's column: the widths of the AGU, Copernicus and Elsevier templates.
    const std::pair<const char*, double> presets[] = {{"single", 84}, {"one-and-half", 129}, {"double", 174}};
    for (const auto& [name, mm] : presets) {
        const QString prefix = QString(name) + ":";
        if (text == name && dpi >= 24 && dpi <= 2400)
            return FigureSize{.width = static_cast<int>(std::lround(mm * dpi / kMmPerInch)), .height = 0, .dpi = dpi};
        if (text.startsWith(prefix))
            return ParseFigureSize(QString("%1x%2").arg(mm).arg(text.mid(prefix.size())), dpi);
    }
    const QRegularExpressionMatch m =
        QRegularExpression(R"(^([0-9]+(?:\.[0-9]+)?)x([0-9]+(?:\.[0-9]+)?)(mm|px)$)").match(text);
    if (!m.hasMatch() || dpi < 24 || dpi > 2400)
        return std::nullopt;
    const double toPixels = m.captured(3) == "mm" ? dpi / kMmPerInch : 1.0;
    const double w = m.captured(1).toDouble() * toPixels, h = m.captured(2).toDouble() * toPixels;
    if (!(w >= 0.5 && h >= 0.5 && w < 1e7 && h < 1e7)) // the page's and image's limits are told by SaveFigure
        return std::nullopt;
    const int width = static_cast<int>(std::lround(w)), height = static_cast<int>(std::lround(h));
    return FigureSize{.width = width, .height = height, .dpi = dpi};
}

QString WithSuffix(const QString& file, const QString& suffix)
{
    return file.isEmpty() || !QFileInfo(file).suffix().isEmpty() ? file : file + "." + suffix;
}

namespace {

// The raster formats a figure is written in besides PNG, by the suffix, as Qt names them.
std::optional<QByteArray> RasterFormatOf(const QString& suffix)
{
    const std::pair<const char*, const char*> formats[] = {
        {"png", "PNG"}, {"jpg", "JPEG"}, {"jpeg", "JPEG"}, {"tif", "TIFF"}, {"tiff", "TIFF"}};
    for (const auto& [name, format] : formats)
        if (suffix == name)
            return QByteArray(format);
    return std::nullopt;
}

constexpr double kMostPageMm = 5000;  // 5 m: no journal's page, and no printer's
constexpr double kMostPixels = 100e6; // 100 megapixels: 400 MB of image in memory
constexpr int kLeastPlotPixels = 40;  // some 10 mm of plot a side at the screen's 96 dpi

// Refuses what cannot be written: an unknown suffix, a format this Qt lacks, a
// page or an image past the limits.
void CheckFigure(const QString& suffix, QSizeF mm, int width, int height)
{
    const bool vector = suffix == "pdf" || suffix == "svg";
    const std::optional<QByteArray> raster = RasterFormatOf(suffix);
    if (!vector && !raster)
        throw fof2::Fof2Error(
            fof2::Message("рисунок: расширение «%1» не из png, pdf, svg, jpg, tif", {suffix.toStdString()}));
    if (raster && !QImageWriter::supportedImageFormats().contains(raster->toLower()))
        throw fof2::Fof2Error(fof2::Message("рисунок: запись %1 недоступна (нет модуля форматов Qt, "
                                            "пакет qt6-image-formats-plugins)",
                                            {raster->toStdString()}));
    if (mm.width() > kMostPageMm || mm.height() > kMostPageMm)
        throw fof2::Fof2Error(fof2::Message("рисунок: размер %1 × %2 мм больше предела в 5 м",
                                            {fof2::Format("%.0f", mm.width()), fof2::Format("%.0f", mm.height())}));
    if (!vector && static_cast<double>(width) * height > kMostPixels)
        throw fof2::Fof2Error(
            fof2::Message("рисунок: %1 × %2 точек больше предела в 100 мегапикселей", {width, height}));
}

} // namespace

void SetFigureAspect(QCustomPlot* plot, double aspect) { plot->setProperty("figureAspect", aspect); }

void SaveFigure(QCustomPlot* plot, const QString& file, FigureSize size) { SaveFigure(std::vector{plot}, file, size); }

void SaveFigure(const std::vector<QCustomPlot*>& panels, const QString& file, FigureSize size)
{
    QCustomPlot* plot = panels.front();
    int panelsHeight = 0;
    for (const QCustomPlot* panel : panels)
        panelsHeight += panel->height();
    const int width = size.width > 0 ? size.width : plot->width();
    // A width alone (a journal's column) keeps the chart's own proportions, but no
    // flatter than 5:3, which leaves a strip too low for its caption, axes and legend.
    const QVariant own = plot->property("figureAspect");
    const double aspect = panels.size() == 1 && own.isValid()
                              ? own.toDouble()
                              : std::max(0.6, static_cast<double>(panelsHeight) / plot->width());
    const int height = size.height > 0  ? size.height
                       : size.width > 0 ? static_cast<int>(std::lround(size.width * aspect))
                                        : panelsHeight;
    const double dpi = size.dpi > 0 ? size.dpi : kScreenDpi;
    // The figure's size in screen pixels, at which the chart lays itself out.
    const QSize logical(std::max(1, static_cast<int>(std::lround(width * kScreenDpi / dpi))),
                        std::max(1, static_cast<int>(std::lround(height * kScreenDpi / dpi))));
    const QSizeF mm(width / dpi * kMmPerInch, height / dpi * kMmPerInch);
    const QString suffix = QFileInfo(file).suffix().toLower();
    fof2::RefuseDatabaseFile(file.toStdString(), {}); // the window and --figure work in the database's folder
    CheckFigure(suffix, mm, width, height);
    const bool vector = suffix == "pdf" || suffix == "svg";
    std::vector<std::unique_ptr<FigureDress>> dresses;
    std::vector<std::unique_ptr<VectorMarkers>> markers;
    for (QCustomPlot* panel : panels) {
        dresses.push_back(std::make_unique<FigureDress>(
            panel, QSize(logical.width(), logical.height() / static_cast<int>(panels.size())), size.look, vector,
            dpi / kScreenDpi));
        if (vector)
            markers.push_back(std::make_unique<VectorMarkers>(panel));
    }
    // Texts too large for the page leave the plot no room: no figure rather than a misleading one.
    for (QCustomPlot* panel : panels)
        if (const QCPAxisRect* rect = panel->axisRect();
            rect && (rect->rect().width() < kLeastPlotPixels || rect->rect().height() < kLeastPlotPixels))
            throw fof2::Fof2Error(fof2::Message("рисунок: надписи не оставляют места графику (%1 × %2 точек): "
                                                "возьмите шрифт мельче или рисунок больше",
                                                {rect->rect().width(), rect->rect().height()}));
    const QString caption = dresses.front()->Title();
    fof2::WriteThroughTemporary(file.toStdString(), [&](const std::string& temporary) {
        const QString path = QString::fromStdString(temporary);
        if (suffix == "pdf") { // a page of the size asked for, its pixels those of the screen
            QPdfWriter pdf(path);
            pdf.setPageLayout(QPageLayout(QPageSize(mm, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
            pdf.setResolution(static_cast<int>(kScreenDpi));
            pdf.setTitle(caption);
            pdf.setCreator(QCoreApplication::applicationName());
            return DrawFigure(panels, &pdf, QSizeF(pdf.width(), pdf.height()), logical, true);
        }
        if (suffix == "svg") {
            QSvgGenerator svg;
            svg.setFileName(path);
            svg.setSize(logical);
            svg.setViewBox(QRect(QPoint(0, 0), logical));
            svg.setResolution(static_cast<int>(kScreenDpi)); // so that width and height say the size on paper
            svg.setTitle(caption);
            return DrawFigure(panels, &svg, logical, logical, true) && WithGenericFamily(path);
        }
        // Fonts take their points at the device's resolution: the image is drawn at
        // the screen's, scaled, and then says its own.
        const auto dotsPerMeter = [](double perInch) {
            return static_cast<int>(std::lround(perInch / kMmPerInch * 1000));
        };
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        image.setDotsPerMeterX(dotsPerMeter(kScreenDpi));
        image.setDotsPerMeterY(dotsPerMeter(kScreenDpi));
        if (!DrawFigure(panels, &image, QSizeF(width, height), logical, false))
            return false;
        image.setDotsPerMeterX(dotsPerMeter(dpi));
        image.setDotsPerMeterY(dotsPerMeter(dpi));
        return image.save(path, RasterFormatOf(suffix)->constData());
    });
}

TFigureDialog::TFigureDialog(QWidget* parent, QSize chartSize) : QDialog(parent)
{
    setWindowTitle(tr("Сохранить рисунок"));
    file_ = new QLineEdit(this);
    auto* browse = new QPushButton(tr("Обзор…"), this);
    format_ = new QComboBox(this);
    format_->addItems({"PNG", "PDF", "SVG", "JPEG", "TIFF"});
    unit_ = new QComboBox(this);
    unit_->addItems({tr("пикселей"), tr("мм")});
    width_ = new QDoubleSpinBox(this);
    height_ = new QDoubleSpinBox(this);
    for (QDoubleSpinBox* box : {width_, height_}) {
        box->setRange(1, 20000);
        box->setDecimals(0);
    }
    width_->setValue(chartSize.width());
    height_->setValue(chartSize.height());
    dpi_ = new QSpinBox(this);
    dpi_->setRange(24, 2400);
    dpi_->setValue(96);
    dpi_->setSuffix(tr(" точек на дюйм"));
    // A length in mm and the resolution give the pixels; switching the unit keeps the size.
    connect(unit_, &QComboBox::currentIndexChanged, this, [this](int unit) {
        const double factor = unit == 1 ? kMmPerInch / dpi_->value() : dpi_->value() / kMmPerInch;
        for (QDoubleSpinBox* box : {width_, height_}) {
            box->setDecimals(unit == 1 ? 1 : 0);
            box->setValue(box->value() * factor);
        }
    });
    connect(format_, &QComboBox::currentIndexChanged, this, [this](int format) {
        const QFileInfo info(file_->text());
        if (!file_->text().isEmpty())
            file_->setText(info.path() + "/" + info.completeBaseName() + "." + kSuffixes[format]);
    });
    // A format's suffix typed with the name chooses that format.
    connect(file_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString typed = QFileInfo(text).suffix().toLower();
        for (int i = 0; i < static_cast<int>(std::size(kSuffixes)); ++i)
            if (typed == kSuffixes[i] || (typed == "jpeg" && i == 3) || (typed == "tiff" && i == 4)) {
                const QSignalBlocker quiet(format_);
                format_->setCurrentIndex(i);
            }
    });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString suffix = kSuffixes[format_->currentIndex()];
        const QString file = QFileDialog::getSaveFileName(this, windowTitle(), file_->text(),
                                                          format_->currentText() + " (*." + suffix + ")");
        if (!file.isEmpty())
            file_->setText(WithSuffix(file, suffix));
    });
    auto* row = new QHBoxLayout;
    row->addWidget(file_);
    row->addWidget(browse);
    auto* size = new QHBoxLayout;
    size->addWidget(width_);
    size->addWidget(new QLabel("×", this));
    size->addWidget(height_);
    size->addWidget(unit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (!file_->text().isEmpty())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Файл:"), row);
    form->addRow(tr("Формат:"), format_);
    form->addRow(tr("Размер:"), size);
    form->addRow(tr("Разрешение:"), dpi_);
    noCaption_ = new QCheckBox(tr("без заголовка"), this);
    noCaption_->setToolTip(tr("Без строки над рисунком: станция, месяц, час, величина, индекс, фильтры и n"));
    form->addRow(noCaption_);
    form->addRow(buttons);
    Recall();
}

// The last figure's folder, format, size and resolution come back with the dialog.
void TFigureDialog::Recall()
{
    const QSettings settings;
    if (!settings.contains("figure/format"))
        return;
    const QSignalBlocker quietUnit(unit_);
    format_->setCurrentIndex(std::clamp(settings.value("figure/format").toInt(), 0, format_->count() - 1));
    dpi_->setValue(settings.value("figure/dpi", 96).toInt());
    unit_->setCurrentIndex(settings.value("figure/unit").toInt() == 1 ? 1 : 0);
    noCaption_->setChecked(settings.value("figure/noCaption").toBool());
    width_->setDecimals(unit_->currentIndex() == 1 ? 1 : 0);
    height_->setDecimals(width_->decimals());
    width_->setValue(settings.value("figure/width", width_->value()).toDouble());
    height_->setValue(settings.value("figure/height", height_->value()).toDouble());
    const QString folder = settings.value("figure/folder").toString();
    if (!folder.isEmpty())
        file_->setText(folder + "/" + tr("рисунок") + "." + kSuffixes[format_->currentIndex()]);
}

void TFigureDialog::Remember() const
{
    QSettings settings;
    settings.setValue("figure/format", format_->currentIndex());
    settings.setValue("figure/dpi", dpi_->value());
    settings.setValue("figure/unit", unit_->currentIndex());
    settings.setValue("figure/noCaption", noCaption_->isChecked());
    settings.setValue("figure/width", width_->value());
    settings.setValue("figure/height", height_->value());
    settings.setValue("figure/folder", QFileInfo(File()).absolutePath());
}

// A suffix of a figure's format typed with the name (.png, .pdf, .jpeg …) wins over the chosen format.
QString TFigureDialog::File() const
{
    const QString typed = QFileInfo(file_->text()).suffix().toLower();
    if (typed == "pdf" || typed == "svg" || RasterFormatOf(typed))
        return file_->text();
    return file_->text() + "." + kSuffixes[format_->currentIndex()];
}

FigureSize TFigureDialog::Size() const
{
    const double toPixels = unit_->currentIndex() == 1 ? dpi_->value() / kMmPerInch : 1.0;
    return {static_cast<int>(std::lround(width_->value() * toPixels)),
            static_cast<int>(std::lround(height_->value() * toPixels)),
            dpi_->value(),
            {.caption = !noCaption_->isChecked()}};
}

void AskAndSaveFigure(QCustomPlot* plot, QWidget* parent)
{
    TFigureDialog dialog(parent, plot->size());
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.Remember();
    try {
        SaveFigure(plot, dialog.File(), dialog.Size());
    } catch (const fof2::Fof2Error& e) {
        QMessageBox::warning(parent, QCoreApplication::applicationName(), ErrorText(e) + ".");
    }
}

void ShowLegendBeside(QCustomPlot* plot)
{
    plot->legend->setVisible(true);
    plot->axisRect()->insetLayout()->take(plot->legend);
    auto* side = new QCPLayoutGrid;
    plot->plotLayout()->addElement(0, 1, side);
    plot->plotLayout()->setColumnStretchFactor(1, 0.001);
    side->addElement(0, 0, plot->legend);
    side->addElement(1, 0, new QCPLayoutElement(plot)); // the room below the legend
    side->setRowStretchFactor(0, 0.001);
}

void AddFigureMenu(QCustomPlot* plot)
{
    plot->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(plot, &QWidget::customContextMenuRequested, plot, [plot](const QPoint& at) {
        QMenu menu(plot);
        QObject::connect(menu.addAction(TFigureDialog::tr("Сохранить рисунок…")), &QAction::triggered, plot,
                         [plot] { AskAndSaveFigure(plot, plot->window()); });
        menu.exec(plot->mapToGlobal(at));
    });
}
