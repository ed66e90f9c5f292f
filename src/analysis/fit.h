// fof2db — GPL-3.0-or-later
// Least-squares fit of foF2 (or Ne) against the F10.7 of the same day:
// value = Slope·F10.7 + Intercept, for one station or pooled over a latitude band.
#pragma once
#include "plot_points.h"
#include "proxies.h"
#include "solar_phase.h"
#include "quantities.h"

#include "model/fof2_maps.h"
#include "model/solar_driver.h"

#include "store/sinks.h"
#include "store/store.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fof2 {

// A latitude band of the band list: its step in degrees and position in the list.
struct BandChoice {
    int step = 5;
    int index = 0;
};

// Which pairs take part, beyond the month, hour and quantity.
struct FitFilters {
    std::optional<std::pair<int, int>> years; // calendar years Y1…Y2, both included
    std::optional<float> maxAp, minAp;        // the day's Ap ≤ maxAp, ≥ minAp (a day without Ap is left out)
    std::optional<float> maxApPrev;           // the previous day's Ap ≤ maxApPrev (likewise)
    std::optional<SolarPhase> phase;          // only the days of that phase of the proxy's cycle (solar_phase.h)
};

// How the caller names the filters, in the messages of their check: the command
// line's options by default; the window names its boxes.
struct FilterNames {
    std::string maxAp = "--max-ap", minAp = "--min-ap", maxApPrev = "--max-ap-prev", years = "--years";
};

// Ap limits are numbers from 0 to 400, the least Ap no more than the most, and
// years Y1 ≤ Y2; otherwise a Fof2Error naming the filter. The one check of the
// filters, for the command line, Python and the window alike.
void CheckFilters(const FitFilters& filters, const FilterNames& names = {});
enum class Aggregate {
    Daily,
    MonthlyMedian
}; // MonthlyMedian: one pair a year (a band's: a station and year), of 5 pairs or more
// Hysteresis: y = a + b·x + c·s beside the line, s = +1 on the cycle's rise and −1 on its fall (hysteresis.h).
enum class Model { Linear, Quadratic, Hysteresis };
inline const char* NameOf(Model m) // "linear", "quadratic", "hysteresis"
{
    return m == Model::Quadratic ? "quadratic" : m == Model::Hysteresis ? "hysteresis" : "linear";
}
// The trend as the residuals' line against time about the fitted model, or as a
// term of one fit with the model.
// Sen: Theil–Sen's slope of the yearly medians of the residuals (sen_trend.h).
enum class TrendMethod { TwoStep, Joint, Sen };

// The factor of a burst day when none is given: F10.7 > 2 × F10.7A.
inline constexpr double kBurstFactor = 2;

// What a fit is asked for.
struct FitRequest {
    int station = -1;               // the station fitted; for a band, the one loaded again afterwards (−1: none)
    std::optional<BandChoice> band; // every station of a latitude band instead of one station
    int month = 0;                  // index 0–11
    int localHour = 0;              // 0–23 as chosen; each station's UT hour follows from its longitude
    Quantity quantity = Quantity::FoF2;
    Series series;                            // what is read of each station: foF2 unless another is asked for
    Maps maps = Maps::Ursi;                   // of the reference model, for a departure from it
    bool dailyModel = false;                  // the model of each day, between the mid-month maps, not the month's
    Ig12Source ig12Source = Ig12Source::Auto; // the model's driver: the IG12 record or the F10.7 chain
    Proxy proxy = Proxy::F107;
    FitFilters filters;
    Aggregate aggregate = Aggregate::Daily;
    Model model = Model::Linear; // the quadratic is fitted beside the line, which stays as it is
    bool trend = false;          // the long-term trend (trend_inference.h)
    TrendMethod trendMethod = TrendMethod::Joint;
    std::optional<int> hacLags; // the Driscoll–Kraay lags in years; by default ⌊4·(Y/100)^(2/9)⌋ + 1, at least 2
    bool pooled = false;        // a band's trend without an offset for each station
    int bootstrap = 0;          // replicates of the bootstrap by year; 0: none
    uint64_t seed = 1;          // of the bootstrap and the wild bootstrap
    // A day whose F10.7 exceeds R × F10.7A (its 81-day mean) is a flare or a radio
    // burst, not the EUV the ionosphere answers to: with dropBursts = R such days
    // are left out; they are counted in any case (by R = kBurstFactor without it).
    std::optional<double> dropBursts;
    bool countBursts = true; // the files of the regression table need no count: their cells skip it
    bool keepSources =
        true; // each pair's day and hour (tooltips, CSV of points); the median, trend and bootstrap keep them
};

// An interval around an estimate.
struct Interval {
    double low = 0, high = 0;
};

// The line's uncertainty, in double precision from the pairs and the stored
// float coefficients (residuals eᵢ = yᵢ − (intercept + slope·xᵢ), Sxx = Σ(xᵢ − x̄)²):
//   se_slope = sd/√Sxx,  se_intercept = sd·√(1/n + x̄²/Sxx),
//   95 % intervals ± t₀.₉₇₅,ₙ₋₂·se with Student's t quantile (Boost.Math).
struct LineUncertainty {
    double seSlope = 0, seIntercept = 0;
    Interval slopeCi95, interceptCi95;
    double meanX = 0, sxx = 0, t975 = 0; // for the band of the line
};

// y = c0 + c1·x + c2·x², by least squares on centred x (QR, Eigen);
// sd = √(SSE/(n − 3)); the standard errors from sd²·(XᵀX)⁻¹.
struct QuadraticFit {
    double c0 = 0, c1 = 0, c2 = 0;
    double se[3]{};
    double sd = 0;
    double r2 = 0;      // 1 − SSE/Σ(yᵢ − ȳ)²
    std::string report; // the report's prefix, then "fof2=%e*F107^2+%f*F107+%f"
};

// The rise and fall of the cycle as a term of the fit (hysteresis.h).
struct HysteresisFit {
    double a = 0, b = 0, c = 0;             // y = a + b·x + c·s
    double seC = 0, df = 0;                 // c's CR2 se clustered by calendar year, its degrees of freedom
    Interval ci95C;                         // c ± t₀.₉₇₅,df·se
    int years = 0, rising = 0, falling = 0; // clusters; pairs of each phase
    double sd = 0;
};

// A Ljung–Box test: its statistic, p and lags.
struct LjungBox {
    double q = 0, p = 0;
    int lags = 0;
};

// A coefficient's standard error clustered, CR2 with Bell–McCaffrey degrees of freedom (cluster_robust.h).
struct ClusterInterval {
    double se = 0, df = 0;
    Interval ci95; // ± t₀.₉₇₅,df·se
    int clusters = 0;
};

// What ci95_robust is: CR2 clustered by solar cycle, or with fewer than three cycles
// the wild cluster bootstrap-t by year.
enum class RobustMethod { Cr2Cycle, WildYear };

// The trend per decade of a fit against time tᵢ = year + (day of year from 0 + 0.5)/(days in
// that year): jointly with the flux terms, or as the residuals' line about the fitted
// model (trend_inference.h); its OLS se and 95 % interval.
struct TrendFit {
    double perDecade = 0, se = 0;
    Interval ci95;
    int n = 0;
    double from = 0, to = 0;                                    // the range of tᵢ
    double intercept = 0, meanT = 0, stt = 0, sd = 0, t975 = 0; // residual = intercept + perDecade/10·t

    // What the trend is judged by when days are correlated, years differ as a whole
    // and the flux response changes from one solar cycle to the next; all per decade.
    int years = 0;                          // distinct calendar years among the pairs
    int cycles = 0;                         // distinct solar cycles they touch
    double rho1 = 0;                        // lag-1 autocorrelation of the trend fit's residuals, in time order
    double nEff = 0;                        // the design effect of the robust se: n·(se/se_robust)²
    double seHac = 0;                       // Driscoll–Kraay on the yearly score sums
    Interval ci95Hac;                       // ± t₀.₉₇₅,Y−1·se_hac
    int hacLags = 0;                        // in years
    ClusterInterval byYear;                 // CR2 clustered by calendar year
    std::optional<ClusterInterval> byCycle; // CR2 clustered by solar cycle, with three cycles or more
    Interval ci95Wild;                      // the wild cluster bootstrap-t by year
    int wildDraws = 0;
    uint64_t seed = 1;
    RobustMethod robustMethod = RobustMethod::Cr2Cycle;
    Interval ci95Robust; // byCycle's interval, or the wild one
    double seRobust = 0; // its se; the wild one's half-width over t₀.₉₇₅,G−1
    // The level the trend changes: mean(y) for foF2 and Ne, the mean model foF2 of the
    // daily pairs for dfof2 and rfof2 (NaN where unknown).
    double level = NAN;
    // 100·per_decade/level; none for rfof2, which is in per cent of the model already.
    std::optional<double> perDecadePercent;
    double atMid = 0; // the trend line's value at t̄
    TrendMethod method = TrendMethod::Joint;
    Model about = Model::Linear;
    std::vector<double> coefficients; // of a joint fit with one intercept: a, b, (c,) d per year
    int stations = 0;                 // of a band
    bool offsets = false;             // a band's trend with an intercept for each station
    std::optional<LjungBox> rhoYear;  // the residuals' yearly means tested for autocorrelation
    // Of a two-step trend: r² = corr(x, t)² over the pairs; the residuals about the
    // flux fit keep only 1 − r² (the attenuation) of a trend that the flux shares.
    std::optional<double> r2FluxTime;
    std::vector<std::string> warnings;
};

// The trend by Theil–Sen and Mann–Kendall with Hamed and Rao's correction (sen_trend.h).
struct SenTrend {
    double perDecade = 0; // 10·β
    double intercept = 0; // Conover's: median(y) − β·median(t), so that the line is y = intercept + β·t
    Interval ci95;        // Gilbert's, per decade
    double tau = 0, s = 0, varS = 0, varSCorrected = 0, z = 0, p = 1;
    int years = 0; // the yearly medians
    int lags = 0;  // the rank autocorrelations Hamed–Rao kept
    int firstYear = 0, lastYear = 0;
    std::vector<std::string> warnings;
};

// The bootstrap by year (bootstrap.h).
struct Bootstrap {
    int replicates = 0;
    uint64_t seed = 1;
    Interval slopeCi95;
    std::optional<Interval> trendCi95; // when the trend was asked for
    int skipped = 0;                   // replicates without a line, or (when asked) without a trend
    std::optional<Message> error;      // why there are no intervals: fewer than two years, no line in any replicate
    std::optional<Message> trendError; // why trendCi95 is absent though the trend was asked for
};

// The day and UT hour a pair comes from.
struct PairSource {
    int year, month, day, ut; // month 0–11, day 0–30
};

struct FitResult {
    enum class Outcome { Made, TooFewPairs, NoSolution };
    std::vector<PlotPoint> pairs;    // (F10.7, value) in the order taken
    std::vector<PairSource> sources; // where each pair comes from
    Outcome outcome = Outcome::TooFewPairs;
    float slope = 0, intercept = 0;
    PlotPoint line[2]{};          // the fitted line at F10.7 = 65 and 350, or over the proxy's range
    std::string prefix;           // the report's first word: the station's code, or "Lat.(lo:hi)" for a band
    std::string report;           // e.g. "AB123 M05 LT14 fof2=0.050000*F107+3.500000"
    std::optional<Message> error; // why a fit with more than ten pairs has no solution
    int noFlux = 0;               // present values left out because their day has no value of the proxy
    int bursts = 0; // pairs of burst days (FitRequest::dropBursts), after the year and Ap filters, when counted
    // Values with the proxy of their day, before the filters, after the years and after the Ap limits.
    struct Counts {
        int pairs = 0, afterYears = 0, afterAp = 0;
    } counts;
    std::vector<size_t> stationStarts; // of a band: where each station's pairs begin
    double modelSum = 0;               // of a departure: the model's foF2 summed over the daily pairs
    int modelPairs = 0;                // and how many
    unsigned modelSources = 0;         // the drivers the model's months took (StationModel::SourcesUsed)

    // Quality of a fit that was made, in double precision from the same pairs:
    int n = 0;             // number of pairs
    double r = 0;          // correlation coefficient of value and flux
    double residualSd = 0; // √(Σ (value − slope·flux − intercept)² / (n − 2)), about the reported line

    // A band's edges in degrees (both inclusive), and why its reload of the
    // station asked for failed, if it did.
    int latLo = 0, latHi = 0;
    std::optional<Message> reloadError;

    // For a line that was made:
    LineUncertainty uncertainty;
    std::optional<QuadraticFit> quadratic; // when asked for and more than ten pairs
    std::optional<HysteresisFit> hysteresis;
    std::optional<Message> hysteresisError; // asked for, and the pairs cannot carry it
    std::vector<int8_t> phases;             // of each pair with the hysteresis model: +1 rising, −1 falling
    std::optional<Message> quadraticError;  // asked for, and x takes fewer than three values
    std::optional<TrendFit> trend;          // when asked for and the pairs can carry it
    std::optional<SenTrend> sen;            // in its place, by --trend=sen
    std::optional<Message> trendError;      // when asked for and they cannot
    std::string
        trendErrorCode; // "too_few_years", "degenerate_design", "zero_se", "unbounded_interval" or "too_many_lags"
    std::optional<Bootstrap> bootstrap; // when asked for
    std::vector<double> times;          // tᵢ of each pair (the mean of its year's, for a median)
};

// The fit of one station that reads only the request's month of its cube, as
// the band does for each of its stations; the station is not loaded after it.
FitResult RegressReadingMonth(Store& store, const FitRequest& request, const Echo& note);

// The fit asked for, complete: pairs, line, report, quality and outcome. On
// success Slope and Intercept of the store take the result. A station's fit
// needs that station loaded; a band loads its stations month by month (told
// through progress and note) and then loads the station asked for again.
FitResult Regress(Store& store, const FitRequest& request, const Progress& progress = kNoProgress,
                  const Echo& note = kNoEcho);

// The 95 % confidence band of a fitted line's mean value at x:
// ŷ ± t₀.₉₇₅,ₙ₋₂·sd·√(1/n + (x − x̄)²/Sxx); and the same for the trend at time t.
Interval LineBandAt(const FitResult& fit, double x);
Interval TrendBandAt(const TrendFit& trend, double t);

// The median of a year's values over an even count is the mean of the middle two.
double Median(std::vector<double> values);

// Why a fit was not made: "Слишком мало пар для регрессии: N (нужно больше 10)",
// or why its pairs admit no line.
Message WhyNotMade(const FitResult& fit);
// The same where the count is told apart (--json): "слишком мало пар для регрессии (нужно больше 10)".
std::string WhyNotMadeUncounted(const FitResult& fit);
// The same as a stable word for scripts: "too_few_pairs" or "no_solution".
const char* ErrorCodeOf(const FitResult& fit);

// The error of a fit whose pairs admit no line, as a Fof2Error.
void ThrowIfNoSolution(const FitResult& fit);

// The quality line: "n=%d r=%.6f sd=%.6f", then " no_flux=%d" when values lacked the flux of their day.
std::string QualityLine(const FitResult& fit);

// The report's head, "<prefix> M%02d LT%02d", and the whole line after it:
// "<head> fof2=%f*F107+%f" (or "Ne=", "hmF2=" …: the symbol, and the proxy's name in place of F107).
std::string ReportHead(const std::string& prefix, int month, int lt);
std::string ReportLine(const std::string& prefix, int month, int lt, const std::string& symbol, float slope,
                       float intercept, Proxy proxy = Proxy::F107);

} // namespace fof2
