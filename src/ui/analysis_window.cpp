// fof2db — GPL-3.0-or-later
#include "analysis_window.h"

#include "chart.h"
#include "figure.h"
#include "language.h"
#include "quantity_text.h"

#include "analysis/fit_curves.h"
#include "analysis/fit_json.h"
#include "window_error.h"

#include "analysis/solar_phase.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/paths.h"
#include "store/format.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace {

// Takes the curves and items off but leaves the axes, their labels and the plot itself. Show calls
// it on both charts before drawing; without it each refit would lay its curves over those of the
// fit before.
void Clear(QCustomPlot* plot)
{
    plot->clearGraphs();
    plot->clearItems();
}

// A graph named for the legend; an unnamed one stays out of it.
QCPGraph* Graph(QCustomPlot* plot, const QPen& pen, bool points, const QString& name = {})
{
    // The plot owns the graph, so the returned pointer is only for setting it up and goes stale at
    // the next Clear. Graphs are painted in the order they are added, which is why callers add
    // points and bands before the lines meant to lie over them.
    QCPGraph* g = plot->addGraph();
    g->setPen(pen);
    g->setName(name);
    // Points are joined by no line, and the scatter style brings a colour of its own, so the pen
    // passed in does not show on them. The colour is translucent so that crowded days look darker
    // than lone ones.
    if (points) {
        g->setLineStyle(QCPGraph::lsNone);
        g->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, QColor(0, 0, 255, 90), 4));
    }
    return g;
}

// The trend's warnings, as the JSON names them, in the window's words.
QString WarningText(const std::string& warning)
{
    // The comparison is with the whole text, character by character: a warning reworded where it
    // is made no longer matches and drops to the last return, which shows it untranslated rather
    // than losing it. These free functions have no tr(), so the class's translation context is
    // named by hand.
    if (warning == "span shorter than two solar cycles (22 years)")
        return QCoreApplication::translate("TAnalysisWindow", "меньше 22 лет: тренд короче двух солнечных циклов");
    if (warning == "fewer than 12 years: little power")
        return QCoreApplication::translate("TAnalysisWindow", "меньше 12 лет: тренд мало что покажет");
    if (warning == "fewer than 3 solar cycles: cycle-to-cycle variation not allowed for")
        return QCoreApplication::translate("TAnalysisWindow",
                                           "меньше 3 солнечных циклов: изменчивость от цикла к циклу не учтена");
    return QString::fromStdString(warning);
}

QVector<double> Values(const std::vector<double>& values) { return QVector<double>(values.begin(), values.end()); }

// A curve with its 95 % band: the band's edges, shaded between, then the curve.
void Band(QCustomPlot* plot, const fof2::Curve& curve, const QColor& colour, const QString& name,
          const QString& bandName)
{
    // Both edges are added before the curve so that the curve is painted over the shading. Only
    // the upper edge gets a name, which gives the whole band a single legend entry.
    QCPGraph* lower = Graph(plot, QPen(colour), false);
    QCPGraph* upper = Graph(plot, QPen(colour), false, bandName);
    // The final true tells the plot that the keys are already sorted, so no sort is done: curve.at
    // must be in ascending order or the curve is drawn wrongly.
    lower->setData(Values(curve.at), Values(curve.low), true);
    upper->setData(Values(curve.at), Values(curve.high), true);
    QColor fill = colour;
    fill.setAlpha(50);
    // The fill belongs to the upper edge, and the channel graph makes it stop at the lower edge;
    // without that it would run down to the zero line.
    upper->setBrush(fill);
    upper->setChannelFillGraph(lower);
    Graph(plot, QPen(colour, 2), false, name)->setData(Values(curve.at), Values(curve.value), true);
}

// Axis ranges a few per cent beyond the data, so that no point sits on the frame.
void RescalePadded(QCustomPlot* plot)
{
    // This needs the data of every graph in place, so it comes after all drawing. For example,
    // data from 60 to 260 span 200, the pad is 8, and the axis runs from 52 to 268. A range of no
    // width takes 0.5 on either side instead.
    plot->rescaleAxes();
    for (QCPAxis* axis : {plot->xAxis, plot->yAxis}) {
        const QCPRange range = axis->range();
        const double pad = range.size() > 0 ? 0.04 * range.size() : 0.5;
        axis->setRange(range.lower - pad, range.upper + pad);
    }
}

} // namespace

// Lays out the controls and connects them last. From then on every change of a filter or option
// ends in Recompute, which turns the controls into a request through Request, has run_ fit it,
// keeps the answer in result_ and draws it with Show. The fitting itself is the caller's: run_
// does it, and guard_ is what every fit and save runs inside. Qt::Window makes this a window of
// its own although the owner is its parent.
TAnalysisWindow::TAnalysisWindow(QWidget* owner, Run run, Guard guard)
    : QWidget(owner, Qt::Window), run_(std::move(run)), guard_(std::move(guard))
{
    setWindowTitle(tr("Анализ регрессии"));
    resize(980, 640);
    // The range must be set before the value. A new spin box stops at 99, so setting 2037 first
    // would cut it to 99, and the range from 1958 would then lift that to 1958.
    auto spin = [this](int low, int high, int value) {
        auto* s = new QSpinBox(this);
        s->setRange(low, high);
        s->setValue(value);
        return s;
    };
    // Each spin box counts only while the check box before it is ticked; its starting value is
    // merely what the user finds on ticking.
    YearsGiven = new QCheckBox(tr("годы"), this);
    FirstYear = spin(1958, 2037, 1958);
    LastYear = spin(1958, 2037, 2037);
    MaxApGiven = new QCheckBox("Ap ≤", this);
    MaxAp = spin(0, 400, 15);
    MinApGiven = new QCheckBox("Ap ≥", this);
    MinAp = spin(0, 400, 30);
    MaxApPrevGiven = new QCheckBox(tr("Ap накануне ≤"), this);
    MaxApPrev = spin(0, 400, 15);
    ModelChoice = new QComboBox(this);
    // Request turns the position in this list into a model through an array in the same order, so
    // the two must be changed together. The same holds for TrendChoice below.
    ModelChoice->addItems({tr("линейная"), tr("квадратичная"), tr("с гистерезисом цикла")});
    ModelChoice->setToolTip(tr("С гистерезисом: y = a + b·x + c·s, s = +1 на росте цикла и −1 на спаде"));
    YChoice = new QComboBox(this);
    // The first entry means no override: Request then leaves the quantity that came with the base
    // request. The first entry of PhaseChoice works the same way.
    YChoice->addItems({tr("y: как в главном окне"), tr("y: foF2 − модель"), tr("y: foF2/модель − 1")});
    YChoice->setToolTip(tr("Отклонение от эталонной модели (карты URSI) для каждого дня пары"));
    Median = new QCheckBox(tr("медиана по годам"), this);
    Trend = new QCheckBox(tr("тренд"), this);
    TrendChoice = new QComboBox(this);
    TrendChoice->addItems({tr("совместно с потоком"), tr("остатки в два шага"), tr("Тейл–Сен по годовым медианам")});
    PhaseChoice = new QComboBox(this);
    PhaseChoice->addItems({tr("все фазы цикла"), tr("рост цикла"), tr("спад цикла")});
    PhaseChoice->setToolTip(tr("Фаза по 13-месячному среднему индекса: рост, где оно через 3 месяца больше, "
                               "чем за 3 месяца до"));
    // The filters in one row, the model and what is fitted in the next: one row
    // of them all is wider than a laptop's screen.
    auto* filters = new QHBoxLayout;
    // The list's type is spelled out because check boxes, spin boxes and combo boxes have no
    // common type the compiler could deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{YearsGiven, FirstYear, LastYear, MaxApGiven, MaxAp, MinApGiven,
                                                      MinAp, MaxApPrevGiven, MaxApPrev, PhaseChoice})
        filters->addWidget(w);
    filters->addStretch();
    auto* fitted = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{ModelChoice, YChoice, Median, Trend, TrendChoice})
        fitted->addWidget(w);
    fitted->addStretch();
    auto* saveNumbers = new QPushButton(tr("Сохранить числа…"), this);
    auto* saveFigures = new QPushButton(tr("Сохранить рисунок…"), this);
    fitted->addWidget(saveNumbers);
    fitted->addWidget(saveFigures);

    Scatter = new QCustomPlot(this);
    Residuals = new QCustomPlot(this);
    Residuals->xAxis->setLabel(tr("Год"));
    for (QCustomPlot* plot : {Scatter, Residuals})
        AddFigureMenu(plot);
    Numbers = new QPlainTextEdit(this);
    Numbers->setReadOnly(true);
    Numbers->setMaximumWidth(300);
    auto* charts = new QVBoxLayout;
    charts->addWidget(Scatter);
    charts->addWidget(Residuals);
    auto* body = new QHBoxLayout;
    body->addLayout(charts, 1);
    body->addWidget(Numbers);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addLayout(fitted);
    layout->addLayout(body, 1);

    for (QCheckBox* box : {YearsGiven, MaxApGiven, MinApGiven, MaxApPrevGiven, Median, Trend})
        connect(box, &QCheckBox::toggled, this, &TAnalysisWindow::Recompute);
    // editingFinished comes on Enter or when the box loses focus, not at each keystroke, so typing
    // 1985 starts one fit instead of one for every partial number.
    for (QSpinBox* box : {FirstYear, LastYear, MaxAp, MinAp, MaxApPrev})
        connect(box, &QSpinBox::editingFinished, this, &TAnalysisWindow::Recompute);
    for (QComboBox* box : {ModelChoice, YChoice, TrendChoice, PhaseChoice})
        connect(box, &QComboBox::currentIndexChanged, this, &TAnalysisWindow::Recompute);
    connect(saveNumbers, &QPushButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getSaveFileName(this, tr("Сохранить числа"), QString(), "JSON (*.json);;CSV (*.csv)");
        // A cancelled dialog gives an empty name and nothing is written. The saving runs inside
        // guard_, so an error thrown while writing goes the same way as one from a fit.
        if (!file.isEmpty())
            guard_([&] { SaveNumbers(WithSuffix(file, "json")); });
    });
    connect(saveFigures, &QPushButton::clicked, this, [this] {
        // The dialog starts from the present size of the upper chart. Remember is reached only
        // after acceptance, so a cancelled dialog leaves no trace of its settings.
        TFigureDialog dialog(this, Scatter->size()); // one size, format and resolution for both
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.Remember();
        guard_([&] { SaveFigures(dialog.File(), dialog.Size()); });
    });
}

void TAnalysisWindow::Follow(const fof2::FitRequest& base, const FigureCaptionParts& place)
{
    // The base is kept apart from the window's own options, which Request lays over a copy of it;
    // a new selection in the main window therefore does not disturb the filters chosen here.
    base_ = base;
    place_ = place;
    haveBase_ = true;
    // A hidden window only stores the new base, sparing a fit that nobody sees.
    if (isVisible())
        Recompute();
}

fof2::FitRequest TAnalysisWindow::Request() const
{
    // Works on a copy, so base_ stays as Follow left it and unticking a box brings its value back.
    // A filter not ticked here keeps whatever the base carried, while the model, aggregate and
    // trend settings are always taken from the controls. Recompute, Show, Caption and SaveNumbers
    // each call this anew instead of sharing a stored request.
    fof2::FitRequest request = base_;
    // The order of the two years is not looked at here; Recompute passes the filters to
    // CheckFilters before any fit.
    if (YearsGiven->isChecked())
        request.filters.years = std::pair{FirstYear->value(), LastYear->value()};
    if (MaxApGiven->isChecked())
        request.filters.maxAp = static_cast<float>(MaxAp->value());
    if (MinApGiven->isChecked())
        request.filters.minAp = static_cast<float>(MinAp->value());
    if (MaxApPrevGiven->isChecked())
        request.filters.maxApPrev = static_cast<float>(MaxApPrev->value());
    if (PhaseChoice->currentIndex() > 0)
        request.filters.phase = PhaseChoice->currentIndex() == 1 ? fof2::SolarPhase::Rising : fof2::SolarPhase::Falling;
    // The index is used unchecked. It holds because the constructor fills the list, which makes
    // its first entry current, and nothing here empties it; an empty list would give −1, outside
    // the array.
    request.model = std::array{fof2::Model::Linear, fof2::Model::Quadratic,
                               fof2::Model::Hysteresis}[static_cast<size_t>(ModelChoice->currentIndex())];
    // Going by the entries' texts, a measured 10 against a model 8 gives 2 for the difference and
    // 0.25 for the ratio less one.
    if (YChoice->currentIndex() > 0)
        request.quantity = YChoice->currentIndex() == 1 ? fof2::Quantity::DFoF2 : fof2::Quantity::RFoF2;
    request.aggregate = Median->isChecked() ? fof2::Aggregate::MonthlyMedian : fof2::Aggregate::Daily;
    request.trend = Trend->isChecked();
    // Set even when no trend is asked for, so the method alone says nothing: readers of the
    // request have to look at request.trend as well, as Recompute does.
    request.trendMethod = std::array{fof2::TrendMethod::Joint, fof2::TrendMethod::TwoStep,
                                     fof2::TrendMethod::Sen}[static_cast<size_t>(TrendChoice->currentIndex())];
    return request;
}

void TAnalysisWindow::Recompute()
{
    // Controls can be changed before Follow has given anything to fit; such changes wait in the
    // controls until it does.
    if (!haveBase_)
        return;
    // Checking, fitting and drawing share one guarded run. An error thrown before result_ is
    // assigned also skips Show, so the previous result and its charts stay as they were.
    guard_([this] {
        const fof2::FitRequest request = Request();
        // As the command line checks them, its messages naming the boxes.
        fof2::CheckFilters(request.filters, {.maxAp = "«Ap ≤»",
                                             .minAp = "«Ap ≥»",
                                             .maxApPrev = tr("«Ap накануне ≤»").toStdString(),
                                             .years = tr("«годы»").toStdString()});
        // One station's methods, as on the command line: its own days, its yearly medians.
        const bool sen = request.trend && request.trendMethod == fof2::TrendMethod::Sen;
        // The Theil–Sen method counts only while the trend box is ticked: chosen with the box off,
        // it does not stop a median fit. Hysteresis counts whenever it is the model. If both
        // apply, the message about the trend is the one shown.
        if ((sen || request.model == fof2::Model::Hysteresis) && (request.band || Median->isChecked()))
            throw WindowError(
                sen ? tr("Тренд Тейла–Сена — тренд одной станции по её годовым медианам: без полосы широт и без "
                         "медианы по годам")
                    : tr("Гистерезис цикла — модель одной станции по её дням: без полосы широт и без медианы по "
                         "годам"));
        // Show and both saves read result_, so it must be replaced before Show is called.
        result_ = run_(request);
        Show();
    });
}

void TAnalysisWindow::Show()
{
    // The controls have not changed since Recompute built its request, so this one equals it and
    // the labels fit the result being drawn.
    const fof2::FitRequest request = Request();
    Clear(Scatter);
    Clear(Residuals);
    const QString proxy = fof2::InfoOf(request.proxy).label;
    Scatter->xAxis->setLabel(proxy + tr(", с.е.п."));
    Scatter->yAxis->setLabel(QuantityAxis(request.quantity, request.series));
    Residuals->yAxis->setLabel(tr("Остаток, %1").arg(QuantityUnit(request.quantity, request.series)));
    QVector<double> x, y, t, e;
    // The pairs are drawn whatever the outcome, so a fit that could not be made still shows the
    // points it had. They are handed over without the sorted flag because nothing here ensures
    // their order in x.
    for (size_t i = 0; i < result_.pairs.size(); ++i)
        x << result_.pairs[i].x, y << result_.pairs[i].y;
    Graph(Scatter, QPen(Qt::blue), true, tr("измерения"))->setData(x, y);
    QString numbers = QString::fromStdString(result_.report) + "\n";
    if (fof2::InfoOf(request.quantity).fromModel)
        numbers += tr("модель: карты %1 за месяц, IG12 по записи потока\n")
                       .arg(QString(fof2::MapsName(request.maps)).toUpper());
    // Everything in this branch needs a fitted line. Otherwise the residuals chart stays empty and
    // the text gives the reason instead of the numbers.
    if (result_.outcome == fof2::FitResult::Outcome::Made) {
        const fof2::Curve line = fof2::LineCurve(result_);
        Band(Scatter, line, Qt::red, tr("регрессия"), tr("95 % доверительная полоса линии"));
        // The parabola is evaluated at the x values of the line's own curve, so the two cover the
        // same range and the sorted flag holds for both.
        if (result_.quadratic)
            Graph(Scatter, QPen(QColor(0, 140, 0), 2), false, tr("парабола"))
                ->setData(Values(line.at), Values(fof2::QuadraticCurve(*result_.quadratic, line)), true);
        const fof2::LineUncertainty& u = result_.uncertainty;
        numbers += tr("± — одна стандартная ошибка, [ ] — 95 % доверительный интервал") + "\n";
        // The translated words are temporary byte arrays that live until the end of this whole
        // statement. Taking their constData() into a variable beforehand would leave a dangling
        // pointer.
        numbers +=
            fof2::Format("n = %zu\nr = %.4f\nsd = %.6g\n%s = %.6g ± %.3g [%.6g; %.6g]\n%s = %.6g ± %.3g [%.6g; %.6g]\n",
                         result_.pairs.size(), result_.r, result_.residualSd, tr("наклон").toUtf8().constData(),
                         result_.slope, u.seSlope, u.slopeCi95.low, u.slopeCi95.high,
                         tr("свободный член").toUtf8().constData(), result_.intercept, u.seIntercept,
                         u.interceptCi95.low, u.interceptCi95.high)
                .c_str();
        if (result_.quadratic) {
            const fof2::QuadraticFit& q = *result_.quadratic;
            // The standard errors are indexed by the power of x, so se[2] belongs to c2 and se[0]
            // to the constant.
            numbers +=
                fof2::Format("%s: c2 = %.4g ± %.2g, c1 = %.4g ± %.2g, c0 = %.4g ± %.2g, sd = %.4g\n",
                             tr("парабола").toUtf8().constData(), q.c2, q.se[2], q.c1, q.se[1], q.c0, q.se[0], q.sd)
                    .c_str();
        }
        // Either the fit or the reason for its absence is printed. With neither set, nothing is
        // said about hysteresis.
        if (const fof2::HysteresisFit* h = result_.hysteresis ? &*result_.hysteresis : nullptr)
            numbers += tr("гистерезис: c = %1 [%2; %3] (CR2 по годам, лет %4), рост %5 пар, спад %6 пар\n")
                           .arg(h->c, 0, 'g', 4)
                           .arg(h->ci95C.low, 0, 'g', 4)
                           .arg(h->ci95C.high, 0, 'g', 4)
                           .arg(h->years)
                           .arg(h->rising)
                           .arg(h->falling);
        else if (result_.hysteresisError)
            numbers += CoreText(*result_.hysteresisError) + "\n";
        if (const fof2::SenTrend* sen = result_.sen ? &*result_.sen : nullptr) {
            numbers += tr("тренд Тейла–Сена = %1 за десятилетие [%2; %3], лет %4 (%5–%6)\n")
                           .arg(sen->perDecade, 0, 'g', 4)
                           .arg(sen->ci95.low, 0, 'g', 4)
                           .arg(sen->ci95.high, 0, 'g', 4)
                           .arg(sen->years)
                           .arg(sen->firstYear)
                           .arg(sen->lastYear);
            numbers += tr("Манн–Кендалл: τ = %1, S = %2, z = %3, p = %4 (Хамед–Рао, лагов %5)\n")
                           .arg(sen->tau, 0, 'f', 3)
                           .arg(sen->s, 0, 'f', 0)
                           .arg(sen->z, 0, 'f', 2)
                           .arg(sen->p, 0, 'g', 3)
                           .arg(sen->lags);
        }
        const std::vector<double> times = fof2::PairTimes(result_);
        // times runs parallel to pairs, one time for each pair; the second bound keeps the loop
        // inside the shorter of the two.
        for (size_t i = 0; i < result_.pairs.size() && i < times.size(); ++i)
            t << times[i], e << fof2::ResidualAt(result_, i);
        Graph(Residuals, QPen(Qt::blue), true, tr("остатки"))->setData(t, e);
        if (const fof2::SenTrend* sen = result_.sen ? &*result_.sen : nullptr) {
            // Fitted to each year's median against the year, drawn at the middle of each year.
            const auto at = [sen](int year) { return sen->intercept + sen->perDecade / 10 * year; };
            // The intercept is the value at year 0, not at firstYear, and the slope is divided by
            // 10 because it is given per decade. With 0.2 per decade the line rises 0.02 a year,
            // so from 1960 to 1980 it gains 0.4, drawn from 1960.5 to 1980.5.
            Graph(Residuals, QPen(Qt::red, 2), false, tr("тренд Тейла–Сена"))
                ->setData({sen->firstYear + 0.5, sen->lastYear + 0.5}, {at(sen->firstYear), at(sen->lastYear)});
        }
        if (const fof2::TrendFit* trend = result_.trend ? &*result_.trend : nullptr) {
            // The joint trend is time's term beside the flux's, drawn over the line's residuals.
            Band(Residuals, fof2::TrendLine(*trend), Qt::red,
                 trend->method == fof2::TrendMethod::Joint ? tr("тренд (совместно с потоком)") : tr("тренд остатков"),
                 tr("95 % доверительная полоса тренда"));
            // This interval is the plain one of the trend fit; the robust one follows on its own
            // line, so the two can be compared.
            numbers += fof2::Format("%s = %.4g ± %.3g %s [%.4g; %.4g], n = %d\n", tr("тренд").toUtf8().constData(),
                                    trend->perDecade, trend->se, tr("за десятилетие").toUtf8().constData(),
                                    trend->ci95.low, trend->ci95.high, trend->n)
                           .c_str();
            // The interval that holds on correlated days and year effects, and what it is.
            const QString method = trend->byCycle
                                       ? tr("CR2 по солнечным циклам, циклов %1").arg(trend->byCycle->clusters)
                                       : tr("дикий бутстреп по годам, лет %1").arg(trend->years);
            // The method text names where the interval comes from: the count of solar cycles when
            // byCycle is set, otherwise the count of years.
            numbers += tr("устойчивый 95 % интервал (%1): [%2; %3], ρ₁ = %4, n_eff = %5\n")
                           .arg(method)
                           .arg(trend->ci95Robust.low, 0, 'g', 4)
                           .arg(trend->ci95Robust.high, 0, 'g', 4)
                           .arg(trend->rho1, 0, 'f', 2)
                           .arg(trend->nEff, 0, 'f', 0);
            for (const std::string& warning : trend->warnings)
                numbers += tr("предупреждение: %1\n").arg(WarningText(warning));
        } else if (result_.trendError) {
            // Reached only when there is no trend but a reason for it. A trend that was not asked
            // for leaves both unset and adds no line.
            numbers += CoreText(*result_.trendError) + "\n";
        }
    } else {
        numbers += CoreText(fof2::WhyNotMade(result_));
    }
    // Replaces the whole text, so no number of an earlier fit is left beside the new ones.
    Numbers->setPlainText(numbers);
    SetFigureCaption(Scatter, Caption());
    // A copy of the same caption in which only the description gets a prefix, so both figures
    // state the same place, filters and n.
    FigureCaptionParts residuals = Caption();
    residuals.what = tr("остатки: %1").arg(residuals.what);
    SetFigureCaption(Residuals, residuals);
    // Comes last because the ranges depend on all the graphs added above, and nothing new is
    // visible until replot.
    for (QCustomPlot* plot : {Scatter, Residuals}) {
        RescalePadded(plot);
        plot->replot();
    }
}

// The place, what is fitted, the options in force and n: what a saved figure says of itself.
FigureCaptionParts TAnalysisWindow::Caption() const
{
    // place_ supplies what the main window knows of the place; the description, filters and n are
    // overwritten for the present fit. The non-linear models are appended to the filters, while a
    // linear one adds nothing.
    const fof2::FitRequest request = Request();
    FigureCaptionParts parts = place_;
    parts.what = WhatIsFitted(request.month, request.localHour, request.quantity, request.proxy, request.series);
    parts.filters = FiltersOf(request);
    if (request.model == fof2::Model::Quadratic)
        parts.filters << tr("с параболой");
    if (request.model == fof2::Model::Hysteresis)
        parts.filters << tr("с гистерезисом цикла");
    // Counts the pairs of the last result, so it also holds a number when no line could be made
    // from them.
    parts.n = static_cast<int>(result_.pairs.size());
    return parts;
}

void TAnalysisWindow::SaveNumbers(const QString& file) const
{
    std::string text;
    // The suffix alone decides, in either case of letters: "a.CSV" gets the pairs as a table, and
    // any other name gets JSON with the request and the whole result.
    if (QFileInfo(file).suffix().toLower() == "csv")
        text = fof2::PairsCsv(result_);
    else
        text =
            fof2::FitJson(Request(), result_, base_.band ? std::nullopt : std::optional(result_.prefix), std::nullopt) +
            "\n";
    // This has to stand before the write: a check made afterwards would come when the file had
    // already been replaced.
    fof2::RefuseDatabaseFile(file.toStdString(), {}); // the window works in the database's folder
    fof2::WriteFileAtomically(file.toStdString(), text);
}

void TAnalysisWindow::SaveFigures(const QString& file, FigureSize size) const
{
    SaveFigure({Scatter, Residuals}, file, size); // the fit above its residuals and trend, in the file named
}
