// fof2db — GPL-3.0-or-later
// A database of simulated stations for the coverage check of the trend's intervals
// (bench/coverage/run): March noon values (longitude 0, so UT 12) of
//   foF2 = 2.5 + 0.045·F − 6·10⁻⁵·F² + trend·(t − 1990) + u_year + o_c + g_c·(F − 120) + ε_day,
// F the real daily F10.7, the trend −0.02 MHz a year, u_year ~ N(0, 0.15²) a year
// effect, o_c ~ N(0, 0.2²) and g_c ~ N(0, 0.002²) the offset and gain of the
// relation in solar cycle c (with --cycle-variation), ε AR(1) over the month's days
// with the given ρ and sd 0.4 MHz; one year in ten and one day in ten missing (the
// first and last years kept), values rounded to 0.1 MHz. Each simulation is a
// group of stations: one, or a band of several at one latitude, each of its own
// span and level (N(0, 0.5²)) sharing the group's year and cycle effects.
//   coverage_db OUT --sims N --stations K --span A:B --rho R [--cycle-variation] [--seed S]
// writes the database under OUT (its working folder OUT/home/fof2db); simulation i
// is the stations CV…, K·i to K·i + K − 1, at latitude −89.5 + i (mod 180).
#include "archive/bundled_indices.h"
#include "archive/database_writer.h"
#include "analysis/trend_inference.h"

#include "store/calendar.h"
#include "store/file_io.h"
#include "store/flux_file.h"
#include "store/format.h"
#include "store/paths.h"
#include "store/store.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace fof2;
namespace fs = std::filesystem;

constexpr int kFirstYear = 1958, kLastYear = 2024;

struct Options {
    fs::path out;
    int sims = 0, stations = 1, spanLow = 0, spanHigh = 0;
    double rho = 0.6;
    bool cycleVariation = false;
    uint64_t seed = 1;
};

Options Parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (arg == "--sims")
            o.sims = std::stoi(next());
        else if (arg == "--stations")
            o.stations = std::stoi(next());
        else if (arg == "--span") {
            const std::string v = next();
            o.spanLow = std::stoi(v.substr(0, v.find(':')));
            o.spanHigh = std::stoi(v.substr(v.find(':') + 1));
        } else if (arg == "--rho")
            o.rho = std::stod(next());
        else if (arg == "--cycle-variation")
            o.cycleVariation = true;
        else if (arg == "--seed")
            o.seed = std::stoull(next());
        else
            o.out = arg;
    }
    if (o.out.empty() || o.sims < 1 || o.stations < 1 || o.sims * o.stations > 208 || o.spanLow < 1 ||
        o.spanHigh < o.spanLow || o.spanHigh > kLastYear - kFirstYear + 1) {
        std::fprintf(stderr, "usage: coverage_db OUT --sims N --stations K --span A:B --rho R [--cycle-variation] "
                             "[--seed S], N·K at most 208\n");
        std::exit(2);
    }
    return o;
}

class Draw {
public:
    explicit Draw(uint64_t seed) : random_(seed) { }
    double Uniform() { return (static_cast<double>(random_() >> 11) + 0.5) * 0x1.0p-53; }
    double Normal() { return std::sqrt(-2 * std::log(Uniform())) * std::cos(2 * std::numbers::pi * Uniform()); }
    int Between(int low, int high) { return low + static_cast<int>(Uniform() * (high - low + 1)); }

private:
    std::mt19937_64 random_;
};

// One station's March noon values, year by year.
struct Station {
    std::vector<int> years;
    std::map<int, std::vector<float>> march; // 31 days a year, 0 where missing
};

Station Simulate(Draw& draw, const Options& o, const Store& flux, double level, const std::map<int, double>& yearEffect,
                 const std::map<int, std::pair<double, double>>& cycleEffect)
{
    Station s;
    const int span = draw.Between(o.spanLow, o.spanHigh);
    const int first = draw.Between(kFirstYear, kLastYear - span + 1), last = first + span - 1;
    const double sd = 0.4, innovation = sd * std::sqrt(1 - o.rho * o.rho);
    for (int year = first; year <= last; ++year) {
        if (year != first && year != last && draw.Uniform() < 0.1)
            continue;
        s.years.push_back(year);
        std::vector<float>& days = s.march[year];
        double noise = sd * draw.Normal();
        const auto [offset, gain] = cycleEffect.at(SolarCycleOf(year, 2));
        for (int d = 0; d < 31; ++d) {
            if (d > 0)
                noise = o.rho * noise + innovation * draw.Normal();
            const double f = flux.Flux[year - kFluxFirstYear][2][d];
            const double t = year + (59 + d + 0.5) / (IsLeapYear(year) ? 366.0 : 365.0);
            const double fof2 = 2.5 + 0.045 * f - 6e-5 * f * f - 0.02 * (t - 1990) + yearEffect.at(year) + offset +
                                gain * (f - 120) + noise + level;
            const bool missing = !(f > 0) || draw.Uniform() < 0.1;
            days.push_back(missing ? 0.0f : static_cast<float>(std::max(1.2, std::round(fof2 * 10) / 10)));
        }
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    const Options o = Parse(argc, argv);
    const fs::path work = o.out / "home" / "fof2db";
    fs::create_directories(work);
    ProvideBundledIndices(work, BundledDataDir());
    auto flux = std::make_unique<Store>();
    LoadFlux(
        *flux, [](const Message& note) { std::fprintf(stderr, "%s\n", note.Text().c_str()); }, work / "f107.bin");
    Draw draw(o.seed);
    std::string coord;
    for (int sim = 0; sim < o.sims; ++sim) {
        std::map<int, double> yearEffect;
        std::map<int, std::pair<double, double>> cycleEffect;
        for (int year = kFirstYear; year <= kLastYear; ++year)
            yearEffect[year] = 0.15 * draw.Normal();
        for (int cycle = 18; cycle <= 25; ++cycle) {
            const double offset = 0.2 * draw.Normal(), gain = 0.002 * draw.Normal();
            cycleEffect[cycle] = o.cycleVariation ? std::pair{offset, gain} : std::pair{0.0, 0.0};
        }
        for (int k = 0; k < o.stations; ++k) {
            const std::string code = Format("CV%03d", sim * o.stations + k);
            const double level = o.stations > 1 ? 0.5 * draw.Normal() : 0;
            const Station s = Simulate(draw, o, *flux, level, yearEffect, cycleEffect);
            WriteStationOfValues(work, code, s.years, [&](int year, int m, int d, int ut) {
                return m == 2 && ut == 12 ? s.march.at(year)[static_cast<size_t>(d)] : 0.0f;
            });
            coord += Format("%s sim 0.0 %.1f\n", code.c_str(), -89.5 + sim % 180);
        }
    }
    WriteFilesAtomically({{work / "coord.txt", coord}});
    std::printf("%s\n", work.c_str());
}
