// fof2db — GPL-3.0-or-later
#include "panel_trend.h"

#include "cluster_robust.h"
#include "fit_curves.h"
#include "fit_steps.h"
#include "trend_inference.h"

#include <cmath>
#include <set>

namespace fof2 {

std::variant<PanelTrend, Message> PanelTrendOf(const std::vector<FitResult>& stations, bool quadratic,
                                               std::optional<int> lags)
{
    using Eigen::Index;
    std::vector<double> yWithin, tWithin;
    std::vector<int> year;
    PanelTrend panel;
    int coefficients = 1; // d, then each station's offset and flux terms
    for (const FitResult& fit : stations) {
        const auto n = static_cast<Index>(fit.pairs.size()), columns = quadratic ? Index{2} : Index{1};
        Eigen::MatrixXd flux(n, columns);
        Eigen::VectorXd y(n), t(n);
        const std::vector<double> times = PairTimes(fit);
        for (Index i = 0; i < n; ++i) {
            const double x = fit.pairs[static_cast<size_t>(i)].x;
            flux(i, 0) = x;
            if (quadratic)
                flux(i, 1) = x * x;
            y(i) = fit.pairs[static_cast<size_t>(i)].y, t(i) = times[static_cast<size_t>(i)];
        }
        const std::vector<int> one(static_cast<size_t>(n), 0);
        const WithinFit ofY = FitWithin(flux, y, one), ofT = FitWithin(flux, t, one);
        if (!ofY.fullRank)
            continue; // a station whose flux does not vary has no flux terms to take out
        for (Index i = 0; i < n; ++i) {
            yWithin.push_back(ofY.e(i)), tWithin.push_back(ofT.e(i));
            year.push_back(fit.sources[static_cast<size_t>(i)].year);
        }
        coefficients += static_cast<int>(columns) + 1;
        ++panel.stations;
    }
    panel.n = static_cast<int>(year.size());
    panel.years = static_cast<int>(std::set<int>(year.begin(), year.end()).size());
    if (panel.stations == 0 || panel.years < 6)
        return Message("панельный тренд не вычислен: у станций с трендом меньше 6 лет с парами");
    if (panel.n - coefficients < 1)
        return Message("панельный тренд не вычислен: пар %1, а коэффициентов %2", {panel.n, coefficients});
    const Eigen::Map<const Eigen::VectorXd> yw(yWithin.data(), panel.n), tw(tWithin.data(), panel.n);
    const double stt = tw.squaredNorm();
    if (!(stt > 0))
        return Message("панельный тренд не вычислен: время не отделить от потока");
    const double d = tw.dot(yw) / stt;
    const Eigen::VectorXd e = yw - d * tw, influence = tw / stt;
    const double sd = std::sqrt(e.squaredNorm() / (panel.n - coefficients));
    panel.perDecade = 10 * d;
    panel.se = 10 * sd / std::sqrt(stt);
    panel.ci95 = Around(panel.perDecade, T975(panel.n - coefficients) * panel.se);
    panel.hacLags = lags.value_or(DriscollKraayLags(panel.years));
    if (std::optional<Message> why = WhyNotTheseLags(panel.hacLags, panel.years))
        return *why;
    panel.seHac = 10 * DriscollKraaySe(influence, e, year, panel.hacLags, coefficients);
    if (!(panel.seHac > 0) || !std::isfinite(panel.seHac))
        return Message("панельный тренд не вычислен: его стандартная ошибка равна нулю или не определена");
    panel.ci95Hac = Around(panel.perDecade, T975(panel.years - 1) * panel.seHac);
    AddRecordWarnings(year, panel.warnings);
    return panel;
}

} // namespace fof2
