// fof2db — GPL-3.0-or-later
// The trend of every station of the catalogue for one month and local hour, and
// their mean. Each station weighs by 1/seᵢ², seᵢ the se of its robust interval
// (CR2 by solar cycle, or the wild bootstrap's by year):
//   - the fixed-effect mean β̄ = Σwᵢβᵢ/Σwᵢ, se 1/√Σwᵢ, with Cochran's
//     Q = Σwᵢ(βᵢ − β̄)² and I² = max(0, (Q − (K − 1))/Q), warned above 25 %;
//   - τ², the between-station variance, by DerSimonian & Laird (1986, Control.
//     Clin. Trials 7, 177), max(0, (Q − (K − 1))/(Σwᵢ − Σwᵢ²/Σwᵢ)), and by REML,
//     the fixed point τ² = max(0, Σwᵢ*²((βᵢ − μ*)² − seᵢ²)/Σwᵢ*² + 1/Σwᵢ*) with
//     wᵢ* = 1/(seᵢ² + τ²) (Viechtbauer 2005, J. Educ. Behav. Stat. 30, 261), from DL;
//   - the random-effects mean μ* with the REML τ², and its interval by Hartung–
//     Knapp–Sidik–Jonkman: se² = Σwᵢ*(βᵢ − μ*)²/((K − 1)Σwᵢ*), q not truncated, ±
//     t₀.₉₇₅,K−1 (IntHout, Ioannidis & Borm 2014, BMC Med. Res. Methodol. 14, 25).
// A station's se is taken no smaller than what its measurements resolve: half
// the 0.1 MHz step of foF2 over the span of its pairs, 10·0.05 MHz/(t_last −
// t_first) per decade (carried to Ne, and to the per cent of the model, at the
// trend's level), so that a station of constant values cannot take all the weight.
#pragma once
#include "fit.h"
#include "panel_trend.h"

#include "store/sinks.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace fof2 {

struct StationTrend {
    int station = 0;
    int years = 0, n = 0;
    double perDecade = 0, seCluster = 0, seHac = 0, seRobust = 0; // CR2 by year, Driscoll–Kraay, robust
    Interval ci95Robust;
    double nEff = 0;
    std::optional<double> perDecadePercent;
    double seFloor = 0; // what the measurements resolve over the span, per decade
    RobustMethod robustMethod = RobustMethod::Cr2Cycle;
    double dfRobust = 0; // of the robust interval: Bell–McCaffrey's by cycle, years − 1 for the wild one by year
    double WeightSe() const { return std::max(seRobust, seFloor); } // the se the means weigh by
};

// Half the 0.1 MHz step of foF2, in the quantity's unit at the trend's level (a
// mean Ne for Ne, the mean model foF2 for rfof2), over the span of the trend, per decade.
double ResolvedSe(Quantity quantity, double level, double spanYears);

struct SkippedStation {
    int station = 0;
    Message reason;
    std::string reasonCode; // a fit's or a trend's error_code, "too_few_years" or "unreadable"
};

struct TrendMean {
    double perDecade = 0, se = 0; // the fixed-effect mean and its se, 1/√Σwᵢ
    double q = 0, i2 = 0;         // Cochran's Q and I² = max(0, (Q − (K − 1))/Q)
    double tau2Dl = 0, tau2Reml = 0;
    double meanRandom = 0, seRandom = 0; // with the REML τ², its se by Hartung–Knapp–Sidik–Jonkman
    Interval ci95Random;                 // ± t₀.₉₇₅,K−1·se_random; one station's own robust interval
    int stations = 0;
    std::vector<std::string> warnings; // "I² … above 25 %: …"
};

struct StationTrends {
    std::vector<StationTrend> stations;
    std::vector<SkippedStation> skipped; // too few years, no fit, or files that could not be read
    int without = 0;                     // stations without the characteristic asked for, not read
    std::optional<TrendMean> mean;       // when a station has a trend
    std::optional<PanelTrend> panel;     // when asked for and it could be made
    std::optional<Message> panelError;   // when asked for and it could not
};

// A station's fit with its trend as a row of the trends, or why it gives none:
// no fit, no trend, or fewer than minYears distinct years.
std::variant<StationTrend, SkippedStation> TrendRowOf(const FitResult& fit, const FitRequest& request, int station,
                                                      int minYears);

// Each station fitted as the request asks (its station and band are set here),
// with the trend; a station with fewer than minYears distinct years is skipped.
// With panel, the stations that have a trend make the panel trend too (panel_trend.h).
// Each station's month is read and fitted on the machine's threads, each with a
// store of its own (station_threads.h): store itself is left as it was. The rows
// and the notes come in the catalogue's order.
StationTrends TrendsOfStations(const Store& store, FitRequest request, int minYears, bool panel,
                               const Progress& progress = kNoProgress, const Echo& note = kNoEcho);

// The weighted and the random-effects mean of the stations' trends.
TrendMean MeanOfTrends(const std::vector<StationTrend>& trends);

// The stations' rows as CSV, with a header line.
std::string TrendsCsv(const Store& store, const StationTrends& trends);

} // namespace fof2
