// fof2db — GPL-3.0-or-later
// "Анализ регрессии…": the fit of the main window's selection with the research
// options (years, Ap limits, the previous day's Ap, the cycle's phase, model, y, median, trend and its
// method), its scatter with the line,
// the line's 95 % band and the parabola, the residuals over time with the trend
// and its band, and the numbers. It follows the main window's fit as it reruns.
#pragma once
#include "figure.h"

#include "analysis/fit.h"

#include "store/store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QWidget>
#include <functional>
#include <qcustomplot.h>

class TAnalysisWindow : public QWidget {
    Q_OBJECT
public:
    // run(request) makes the fit on the main window's store; guard(work) runs work
    // as the main window runs its handlers, showing an error and going on.
    using Run = std::function<fof2::FitResult(const fof2::FitRequest& request)>;
    using Guard = std::function<void(const std::function<void()>& work)>;
    TAnalysisWindow(QWidget* owner, Run run, Guard guard);

    // The main window's fit (station or band, month, hour, quantity, index) and the place its figures name.
    void Follow(const fof2::FitRequest& base, const FigureCaptionParts& place);
    fof2::FitRequest Request() const; // that fit with this window's options
    void Recompute();

    QCheckBox* YearsGiven;
    QSpinBox* FirstYear;
    QSpinBox* LastYear;
    QCheckBox* MaxApGiven;
    QSpinBox* MaxAp;
    QCheckBox* MinApGiven;
    QSpinBox* MinAp;
    QCheckBox* MaxApPrevGiven; // the previous day's Ap
    QSpinBox* MaxApPrev;
    QComboBox* ModelChoice; // "линейная", "квадратичная", "с гистерезисом цикла"
    QComboBox* YChoice;     // the main window's quantity, or the departure from the model in MHz or per cent
    QCheckBox* Median;
    QCheckBox* Trend;
    QComboBox* TrendChoice; // "совместно с потоком", "остатки в два шага", "Тейл–Сен по годовым медианам"
    QComboBox* PhaseChoice; // "все фазы цикла", "рост цикла", "спад цикла"
    QCustomPlot* Scatter;
    QCustomPlot* Residuals;
    QPlainTextEdit* Numbers;
    const fof2::FitResult& Result() const { return result_; }

    void SaveNumbers(const QString& file) const; // JSON, or CSV by the extension
    // Both charts, the fit above its residuals, on one page of the file named (PNG, PDF, SVG …).
    void SaveFigures(const QString& file, FigureSize size = {}) const;

private:
    void Show();
    FigureCaptionParts Caption() const;

    Run run_;
    Guard guard_;
    fof2::FitRequest base_;
    FigureCaptionParts place_;
    bool haveBase_ = false;
    fof2::FitResult result_;
};
