// fof2db — GPL-3.0-or-later
// Standard errors of one coefficient of a least-squares fit with an offset for
// each segment (a band's station; one segment otherwise) when the residuals are
// correlated within clusters of pairs (a year, a solar cycle) and from year to year.
//
// The fit is held in its within form (Frisch–Waugh–Lovell): the regressors less
// their segment's means, Z̃, with B = (Z̃ᵀZ̃)⁻¹; the coefficient's influence
// v = Z̃Bc (c picks the judged column, the last), so that β̂ = Σvᵢyᵢ; the hat
// matrix of the whole design is H = H_S + Z̃BZ̃ᵀ, H_S joining two pairs of one
// segment s by 1/n_s. For a set of clusters g:
//   - CR2 (Bell & McCaffrey 2002, Survey Methodology 28, 169): a_g = A_g v_g with
//     A_g = (I − H_gg)^(−1/2), a pseudo-inverse where a cluster holds a segment
//     whole; V = Σ_g (a_gᵀe_g)², no further small-sample factor;
//   - its degrees of freedom with Ω = I in the form of Imbens & Kolesár (2016, Rev.
//     Econ. Stat. 98, 701): (Σλ)²/Σλ², λ the eigenvalues of GᵀG, G_g = (I − H)_{·g}a_g,
//     so (GᵀG)_gh = δ_gh a_gᵀa_g − a_gᵀH_gh a_h;
//   - the wild cluster bootstrap-t (Cameron, Gelbach & Miller 2008, Rev. Econ. Stat.
//     90, 414) with the null imposed: y* = ŷ₀ + w_g·ẽ₀ with one Rademacher sign w_g a
//     cluster, drawn draw by draw in cluster order from mt19937_64 seeded with the seed
//     (the sign is + when the next number's lowest bit is 1); t* = (β̂* − β₀)/se*, se*
//     the CR2 se of the draw; β₀ stands when B + 1 − ⌈0.95·(B + 1)⌉ draws or more
//     have |t*| ≥ |t| (the draw of one sign everywhere, the sample itself, among them);
//   - Driscoll & Kraay (1998, Rev. Econ. Stat. 80, 549): the score sums s_y = Σ_{i∈y}vᵢeᵢ
//     of each calendar year (a year without pairs a zero sum), V = Σ_y s_y² +
//     2 Σ_{l=1..L} (1 − l/(L + 1)) Σ_y s_y s_{y−l}, times Y/(Y − 1)·(n − 1)/(n − k),
//     Y the distinct years and k all coefficients with the offsets.
#pragma once
#include <Eigen/Dense>
#include <cstdint>
#include <vector>

namespace fof2 {

// A least-squares fit in its within form.
struct WithinFit {
    Eigen::MatrixXd z;               // regressors less their segment's means, the judged one last
    Eigen::VectorXd e;               // residuals
    Eigen::VectorXd beta;            // coefficients of z's columns
    Eigen::MatrixXd bread;           // (Z̃ᵀZ̃)⁻¹
    Eigen::VectorXd influence;       // v = Z̃Bc
    std::vector<int> segment;        // of each pair, 0…S − 1
    std::vector<double> segmentSize; // n_s
    Eigen::MatrixXd segmentMeans;    // S × (columns + 1): the regressors' means, then y's
    bool fullRank = true;            // false where a regressor is constant in its segments, or the others' sum
    int Coefficients() const { return static_cast<int>(segmentSize.size() + static_cast<size_t>(z.cols())); }
    double Sse() const { return e.squaredNorm(); }
};

// y on the regressors with an offset for each segment (Householder QR of Z̃).
WithinFit FitWithin(const Eigen::MatrixXd& regressors, const Eigen::VectorXd& y, const std::vector<int>& segment);

// The judged coefficient clustered: CR2's se and df, and the parts of A_g and H
// that the wild bootstrap reuses.
struct Clustered {
    int clusters = 0;
    double se = 0, df = 0;
    std::vector<std::vector<Eigen::Index>> rows; // of each cluster, in cluster order
    std::vector<Eigen::VectorXd> a;              // a_g
    Eigen::MatrixXd segmentA, zA;                // Σ_s a_g by segment, Z̃_gᵀa_g: a cluster a column
    Eigen::VectorXd inverseSize;                 // 1/n_s
};
Clustered Cr2(const WithinFit& fit, const std::vector<int>& cluster);

// The wild cluster bootstrap-t interval of the judged coefficient, with the null
// imposed (Cameron, Gelbach & Miller's WCR) and inverted: the values β₀ whose
// |t| = |β̂ − β₀|/se_CR2 is reached by 5 % of the |t*| drawn about them. Under β₀ the restricted
// residuals are e + (β̂ − β₀)·ẽ_t, ẽ_t the trend's column net of the other
// regressors, so each draw's t* is a ratio of sums linear in β₀. The same draws
// serve every β₀; the ends are found by doubling, then halving, to 1e-6·se.
struct WildInterval {
    double low = 0, high = 0;
    bool bounded = true; // false when no β₀ within 10⁶ se is rejected
};
WildInterval WildBootstrap(const WithinFit& fit, const Clustered& clustered, int draws, uint64_t seed);

// The Driscoll–Kraay se from each pair's influence and residual, by calendar year.
double DriscollKraaySe(const Eigen::VectorXd& influence, const Eigen::VectorXd& e, const std::vector<int>& year,
                       int lags, int coefficients);

// ⌊4·(Y/100)^(2/9)⌋ + 1 years, at least 2.
int DriscollKraayLags(int years);

} // namespace fof2
