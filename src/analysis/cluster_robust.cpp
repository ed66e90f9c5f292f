// fof2db — GPL-3.0-or-later
#include "cluster_robust.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>

namespace fof2 {

using Eigen::Index;
using Eigen::MatrixXd;
using Eigen::VectorXd;

WithinFit FitWithin(const MatrixXd& regressors, const VectorXd& y, const std::vector<int>& segment)
{
    WithinFit f;
    const Index n = regressors.rows(), q = regressors.cols();
    const auto segments = static_cast<Index>(*std::max_element(segment.begin(), segment.end()) + 1);
    f.segment = segment;
    f.segmentSize.assign(static_cast<size_t>(segments), 0);
    f.segmentMeans = MatrixXd::Zero(segments, q + 1);
    for (Index i = 0; i < n; ++i) {
        const auto s = segment[static_cast<size_t>(i)];
        f.segmentMeans.row(s).head(q) += regressors.row(i);
        f.segmentMeans(s, q) += y(i);
        ++f.segmentSize[static_cast<size_t>(s)];
    }
    for (Index s = 0; s < segments; ++s)
        f.segmentMeans.row(s) /= std::max(1.0, f.segmentSize[static_cast<size_t>(s)]);
    f.z.resize(n, q);
    VectorXd within(n);
    for (Index i = 0; i < n; ++i) {
        const auto s = segment[static_cast<size_t>(i)];
        f.z.row(i) = regressors.row(i) - f.segmentMeans.row(s).head(q);
        within(i) = y(i) - f.segmentMeans(s, q);
    }
    const Eigen::HouseholderQR<MatrixXd> qr(f.z);
    const MatrixXd r = qr.matrixQR().topRows(q).triangularView<Eigen::Upper>();
    for (Index j = 0; j < q; ++j)
        f.fullRank = f.fullRank && std::fabs(r(j, j)) > 1e-9 * regressors.col(j).norm();
    const MatrixXd rInverse = r.triangularView<Eigen::Upper>().solve(MatrixXd::Identity(q, q));
    f.bread = rInverse * rInverse.transpose();
    f.beta = qr.solve(within);
    f.e = within - f.z * f.beta;
    f.influence = f.z * f.bread.col(q - 1);
    return f;
}

namespace {

// The shrinkage (1 − λ)^(−1/2) − 1 of A_g along an eigenvector of H_gg; −1 where
// 1 − λ vanishes (the pseudo-inverse: a segment the cluster holds whole).
double Shrinkage(double lambda)
{
    const double rest = 1 - lambda;
    return rest > 1e-10 ? 1 / std::sqrt(rest) - 1 : -1;
}

} // namespace

Clustered Cr2(const WithinFit& f, const std::vector<int>& cluster)
{
    std::map<int, std::vector<Index>> rowsOf;
    for (size_t i = 0; i < cluster.size(); ++i)
        rowsOf[cluster[i]].push_back(static_cast<Index>(i));
    const auto g = static_cast<Index>(rowsOf.size()), segments = static_cast<Index>(f.segmentSize.size());
    const Index q = f.z.cols();
    Clustered c;
    c.clusters = static_cast<int>(g);
    c.segmentA = MatrixXd::Zero(segments, g);
    c.zA.resize(q, g);
    c.inverseSize.resize(segments);
    for (Index s = 0; s < segments; ++s)
        c.inverseSize(s) = 1 / f.segmentSize[static_cast<size_t>(s)];
    VectorXd aa(g), ae(g);
    for (auto& [id, rows] : rowsOf) {
        const auto column = static_cast<Index>(c.rows.size());
        // H_gg = L M Lᵀ, L = [the segments' indicators, Z̃_g], M = diag(1/n_s, B): of low rank.
        std::map<int, Index> place;
        for (Index row : rows)
            place.try_emplace(f.segment[static_cast<size_t>(row)], 0);
        Index next = 0;
        for (auto& [segment, at] : place)
            at = next++;
        const auto ng = static_cast<Index>(rows.size()), width = next + q;
        MatrixXd l = MatrixXd::Zero(ng, width), m = MatrixXd::Zero(width, width);
        VectorXd v(ng), e(ng);
        for (Index j = 0; j < ng; ++j) {
            const Index row = rows[static_cast<size_t>(j)];
            l(j, place[f.segment[static_cast<size_t>(row)]]) = 1;
            l.row(j).tail(q) = f.z.row(row);
            v(j) = f.influence(row), e(j) = f.e(row);
        }
        for (const auto& [segment, at] : place)
            m(at, at) = c.inverseSize(segment);
        m.bottomRightCorner(q, q) = f.bread;
        const Eigen::HouseholderQR<MatrixXd> qr(l);
        const Index rank = std::min(ng, width);
        const MatrixXd basis = qr.householderQ() * MatrixXd::Identity(ng, rank);
        const MatrixXd r = qr.matrixQR().topRows(rank).triangularView<Eigen::Upper>();
        const Eigen::SelfAdjointEigenSolver<MatrixXd> eigen(r * m * r.transpose());
        const MatrixXd u = basis * eigen.eigenvectors();
        const VectorXd shrink = eigen.eigenvalues().unaryExpr(&Shrinkage);
        VectorXd a = v + u * shrink.asDiagonal() * (u.transpose() * v);
        aa(column) = a.squaredNorm(), ae(column) = a.dot(e);
        for (Index j = 0; j < ng; ++j)
            c.segmentA(f.segment[static_cast<size_t>(rows[static_cast<size_t>(j)])], column) += a(j);
        c.zA.col(column) = l.rightCols(q).transpose() * a;
        c.a.push_back(std::move(a));
        c.rows.push_back(std::move(rows));
    }
    // (GᵀG)_gh = δ_gh a_gᵀa_g − a_gᵀH_gh a_h.
    MatrixXd gg =
        -(c.segmentA.transpose() * c.inverseSize.asDiagonal() * c.segmentA + c.zA.transpose() * f.bread * c.zA);
    gg.diagonal() += aa;
    c.df = gg.trace() * gg.trace() / gg.squaredNorm();
    c.se = ae.norm();
    return c;
}

namespace {

// Of a residual vector r, by cluster: a_gᵀr_g, v_gᵀr_g and a_gᵀH_gh r_h, which
// is Σ_s (Σ_g a)(Σ_h r)/n_s + (Z̃_gᵀa_g)ᵀB(Z̃_hᵀr_h): the matrix crossᵀ = rightᵀ·left
// of rank S + q at most, left = [Σ_s a_g; Z̃_gᵀa_g] and right = [(Σ_h r)/n_s; B·Z̃_hᵀr_h].
struct ClusterSums {
    VectorXd ar, vr;
    MatrixXd right;
};

MatrixXd LeftOf(const Clustered& c)
{
    MatrixXd left(c.segmentA.rows() + c.zA.rows(), c.clusters);
    left << c.segmentA, c.zA;
    return left;
}

// w·crossᵀ, through the factors where they are narrower than the clusters are many.
MatrixXd TimesCrossT(const MatrixXd& w, const MatrixXd& left, const MatrixXd& right)
{
    if (left.rows() < left.cols())
        return (w * right.transpose()) * left;
    return w * (right.transpose() * left);
}
ClusterSums SumsOf(const WithinFit& f, const Clustered& c, const VectorXd& r)
{
    const Index g = c.clusters, q = f.z.cols();
    ClusterSums sums{VectorXd(g), VectorXd(g), MatrixXd()};
    MatrixXd segmentR = MatrixXd::Zero(c.segmentA.rows(), g), zR = MatrixXd::Zero(q, g);
    for (Index column = 0; column < g; ++column) {
        const std::vector<Index>& rows = c.rows[static_cast<size_t>(column)];
        double ar = 0, vr = 0;
        for (size_t j = 0; j < rows.size(); ++j) {
            const double value = r(rows[j]);
            ar += c.a[static_cast<size_t>(column)](static_cast<Index>(j)) * value;
            vr += f.influence(rows[j]) * value;
            segmentR(f.segment[static_cast<size_t>(rows[j])], column) += value;
            zR.col(column) += f.z.row(rows[j]).transpose() * value;
        }
        sums.ar(column) = ar, sums.vr(column) = vr;
    }
    sums.right.resize(segmentR.rows() + q, g);
    sums.right << c.inverseSize.asDiagonal() * segmentR, f.bread * zR;
    return sums;
}

// The draws' signs, a row per draw, from the seed's stream in row order. The cells
// of a station mostly have the same years, so each thread keeps the last matrix.
const MatrixXd& RademacherDraws(uint64_t seed, int draws, Index clusters)
{
    thread_local struct {
        uint64_t seed = 0;
        MatrixXd w;
    } last;
    if (last.seed == seed && last.w.rows() == draws && last.w.cols() == clusters)
        return last.w;
    std::mt19937_64 random(seed);
    last.seed = seed;
    last.w.resize(draws, clusters);
    for (Index b = 0; b < draws; ++b)
        for (Index g = 0; g < clusters; ++g)
            last.w(b, g) = (random() & 1U) ? 1 : -1;
    return last.w;
}

} // namespace

WildInterval WildBootstrap(const WithinFit& f, const Clustered& c, int draws, uint64_t seed)
{
    const Index q = f.z.cols();
    const double beta = f.beta(q - 1);
    // The restricted residuals e + δ·ẽ_t with δ = β̂ − β₀; ẽ_t = v/B_tt.
    const ClusterSums fromE = SumsOf(f, c, f.e), fromT = SumsOf(f, c, f.influence / f.bread(q - 1, q - 1));
    const MatrixXd& w = RademacherDraws(seed, draws, c.clusters);
    // β₀ stands when at least B + 1 − ⌈0.95·(B + 1)⌉ draws reach its |t|. The draw of one
    // sign everywhere is the sample itself, its t* the sample's t: it counts as reaching it.
    const auto needed = draws - static_cast<Index>(std::ceil(0.95 * (draws + 1))) + 1;
    // Each draw a row: its a_gᵀe*_g = w_g·a_gᵀẽ_g − Σ_h w_h a_gᵀH_gh ẽ_h, and β̂* − β₀ = Σ w_g v_gᵀẽ_g,
    // each the part from e plus δ times the part from ẽ_t.
    // A draw's score vector is P_b + δ·R_b, so its se² is the quadratic pp + 2δ·pr + δ²·rr:
    // each δ tried then costs one pass over the draws, not over draws × clusters.
    const MatrixXd left = LeftOf(c);
    const MatrixXd p = w.array().rowwise() * fromE.ar.transpose().array() - TimesCrossT(w, left, fromE.right).array(),
                   r = w.array().rowwise() * fromT.ar.transpose().array() - TimesCrossT(w, left, fromT.right).array();
    const Eigen::ArrayXd pp = p.rowwise().squaredNorm().array(), pr2 = 2 * p.cwiseProduct(r).rowwise().sum().array(),
                         rr = r.rowwise().squaredNorm().array();
    const Eigen::ArrayXd shiftE = (w * fromE.vr).array(), shiftT = (w * fromT.vr).array();
    const auto accepted = [&](double delta) {
        const double t = std::fabs(delta) / c.se * (1 - 1e-12);
        const auto se2 = (pp + delta * (pr2 + delta * rr)).max(0.0);
        return ((shiftE + delta * shiftT).square() >= t * t * se2).count() >= needed;
    };
    WildInterval interval;
    double ends[2];
    for (int side = 0; side < 2; ++side) {
        const double sign = side == 0 ? 1 : -1; // δ > 0: the low end
        double in = 0, out = c.se;
        while (accepted(sign * out)) {
            in = out, out *= 2;
            if (out > 1e6 * c.se) {
                interval.bounded = false;
                break;
            }
        }
        while (interval.bounded && out - in > 1e-6 * c.se) {
            const double mid = (in + out) / 2;
            (accepted(sign * mid) ? in : out) = mid;
        }
        ends[side] = beta - sign * in;
    }
    interval.low = ends[0], interval.high = ends[1];
    return interval;
}

double DriscollKraaySe(const VectorXd& influence, const VectorXd& e, const std::vector<int>& year, int lags,
                       int coefficients)
{
    std::map<int, double> sums;
    for (size_t i = 0; i < year.size(); ++i)
        sums[year[i]] += influence(static_cast<Index>(i)) * e(static_cast<Index>(i));
    const int first = sums.begin()->first;
    std::vector<double> s(static_cast<size_t>(sums.rbegin()->first - first + 1));
    for (const auto& [y, sum] : sums)
        s[static_cast<size_t>(y - first)] = sum;
    double v = 0;
    for (double sy : s)
        v += sy * sy;
    for (int l = 1; l <= lags && static_cast<size_t>(l) < s.size(); ++l) {
        double lagged = 0;
        for (size_t y = static_cast<size_t>(l); y < s.size(); ++y)
            lagged += s[y] * s[y - static_cast<size_t>(l)];
        v += 2 * (1 - static_cast<double>(l) / (lags + 1)) * lagged;
    }
    const double years = static_cast<double>(sums.size()), n = static_cast<double>(year.size());
    return std::sqrt(std::max(0.0, v * years / (years - 1) * (n - 1) / (n - coefficients)));
}

int DriscollKraayLags(int years)
{
    return std::max(2, static_cast<int>(std::floor(4 * std::pow(years / 100.0, 2.0 / 9))) + 1);
}

} // namespace fof2
