// fof2db — GPL-3.0-or-later
#include "hysteresis.h"

#include "cluster_robust.h"
#include "fit_steps.h"

#include <cmath>

namespace fof2 {

void AddHysteresis(FitResult& fit)
{
    if (fit.phases.size() != fit.pairs.size() || fit.sources.size() != fit.pairs.size()) {
        fit.hysteresisError = Message("модель hysteresis не построена: у пар нет фазы или дня");
        return;
    }
    const auto n = static_cast<Eigen::Index>(fit.pairs.size());
    Eigen::MatrixXd z(n, 2);
    Eigen::VectorXd y(n);
    std::vector<int> year(fit.sources.size());
    HysteresisFit h;
    for (Eigen::Index i = 0; i < n; ++i) {
        const auto k = static_cast<size_t>(i);
        z(i, 0) = fit.pairs[k].x, z(i, 1) = fit.phases[k], y(i) = fit.pairs[k].y;
        year[k] = fit.sources[k].year;
        ++(fit.phases[k] > 0 ? h.rising : h.falling);
    }
    if (h.rising == 0 || h.falling == 0) {
        fit.hysteresisError = Message("модель hysteresis не построена: все пары одной фазы цикла");
        return;
    }
    const WithinFit f = FitWithin(z, y, std::vector<int>(fit.pairs.size(), 0));
    if (!f.fullRank) {
        fit.hysteresisError = Message("модель hysteresis не построена: фаза в парах меняется вместе с потоком");
        return;
    }
    const Clustered byYear = Cr2(f, year);
    h.years = byYear.clusters;
    if (h.years < 2 || !(byYear.se > 0) || !(byYear.df > 0) || !std::isfinite(byYear.df)) {
        fit.hysteresisError = Message("модель hysteresis не построена: лет с парами меньше двух");
        return;
    }
    h.b = f.beta(0), h.c = f.beta(1);
    h.a = f.segmentMeans(0, 2) - h.b * f.segmentMeans(0, 0) - h.c * f.segmentMeans(0, 1);
    h.sd = std::sqrt(f.Sse() / static_cast<double>(n - 3));
    h.seC = byYear.se, h.df = byYear.df;
    const double half = T975(h.df) * h.seC;
    h.ci95C = {h.c - half, h.c + half};
    fit.hysteresis = h;
}

} // namespace fof2
