// fof2db — GPL-3.0-or-later
// The demo database. The model: foF2 peaks in the early afternoon local time, varies with season
// (winter anomaly by day) and latitude, grows with the day's F10.7 and saturates
// at high flux, with 10–15 % day-to-day scatter and missing hours written as 0.
// A few stations hold the other characteristics too (FurtherCubes). Everything is
// drawn from one fixed seed, so the database is the same each time.
#include "demo_database.h"

#include "bundled_indices.h"
#include "database_writer.h"

#include "model/peak_height.h"
#include "model/solar_driver.h"
#include "store/calendar.h"
#include "store/characteristics.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/flux_file.h"
#include "store/format.h"
#include "store/paths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fof2::demo {
namespace {

using namespace fof2;
namespace fs = std::filesystem;

// SplitMix64: a small generator whose sequence does not depend on the library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) { }
    uint64_t Next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Between(double low, double high) { return low + (high - low) * Uniform(); }
    int Integer(int low, int high) { return low + static_cast<int>(Uniform() * (high - low + 1)); }
    double Normal()
    {
        const double u = 1.0 - Uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2 * std::numbers::pi * Uniform());
    }

private:
    uint64_t state_;
};

struct Station {
    std::string code, name;
    float longitude, latitude;
    std::vector<int> years;
};

// Where ionosondes stand: dense in northern mid-latitudes, sparse in the south
// and near the poles.
struct Region {
    int stations;
    double latLow, latHigh;
    std::vector<std::pair<double, double>> longitudes; // one range is drawn at random
};

const std::vector<Region>& Regions()
{
    static const std::vector<Region> kRegions = {
        {60, 35, 62, {{-10, 45}}},                          // Europe
        {45, 28, 60, {{45, 145}}},                          // Asia
        {30, 25, 60, {{-125, -65}}},                        // North America
        {20, 62, 80, {{-180, 180}}},                        // northern high latitudes
        {2, 80, 88, {{-180, 180}}},                         // northern polar cap
        {22, -20, 25, {{-180, 180}}},                       // low latitudes
        {20, -55, -20, {{-75, -40}, {15, 35}, {115, 155}}}, // South America, Africa, Australia
        {7, -78, -55, {{-180, 180}}},                       // southern high latitudes
        {2, -90, -78, {{-180, 180}}},                       // Antarctica
    };
    return kRegions;
}

std::string NameOf(Random& random, std::set<std::string>& taken)
{
    static const char* const kSyllables[] = {"no", "va", "ko", "ri", "sa",  "ta",  "mi",  "lo",  "ka",  "re",
                                             "du", "bo", "ve", "ga", "po",  "li",  "sk",  "ar",  "in",  "to",
                                             "ma", "ne", "ro", "zu", "cha", "ber", "gor", "mon", "tel", "vil"};
    for (;;) {
        std::string name;
        const int parts = random.Integer(2, 4);
        for (int i = 0; i < parts; ++i)
            name += kSyllables[random.Integer(0, std::size(kSyllables) - 1)];
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
        if (taken.insert(name).second)
            return name;
    }
}

// URSI-like code: two letters of the name and three digits from the position.
std::string CodeOf(const Station& s, std::set<std::string>& taken)
{
    const char first = s.name[0];
    const char second = static_cast<char>(s.name[1] - 'a' + 'A');
    int digits = static_cast<int>(std::fabs(s.latitude)) * 10 + static_cast<int>((s.longitude + 180) / 36.0001);
    for (;; digits = (digits + 1) % 1000) {
        char code[8];
        std::snprintf(code, sizeof code, "%c%c%03d", first, second, digits);
        if (taken.insert(code).second)
            return code;
    }
}

// The default station of the window gets the longest record.
constexpr int kLongStation = fof2::kDefaultStation;

std::vector<int> YearsOf(Random& random, int index, bool small)
{
    if (index == kLongStation) {
        std::vector<int> all;
        for (int y = small ? 1979 : 1957; y <= (small ? 1980 : 2012); ++y)
            all.push_back(y);
        if (small)
            all.insert(all.begin(), 1957);
        return all;
    }
    if (small)
        return {1979, 1980};
    const int start = random.Uniform() < 0.2 ? 1957 : random.Integer(1957, 2000);
    const int length = random.Integer(5, std::min(kMaxYears, 2012 - start + 1));
    std::vector<int> years;
    for (int y = start; y < start + length; ++y)
        if (y == start || random.Uniform() > 0.08)
            years.push_back(y);
    return years;
}

std::vector<Station> Catalogue(bool small)
{
    Random random(20240607);
    std::set<std::string> names, codes;
    std::vector<Station> stations;
    for (const Region& region : Regions())
        for (int i = 0; i < region.stations; ++i) {
            Station s;
            s.name = NameOf(random, names);
            const auto& [lonLow, lonHigh] =
                region
                    .longitudes[static_cast<size_t>(random.Integer(0, static_cast<int>(region.longitudes.size()) - 1))];
            s.longitude = static_cast<float>(std::round(random.Between(lonLow, lonHigh) * 10) / 10);
            s.latitude = static_cast<float>(std::round(random.Between(region.latLow, region.latHigh) * 10) / 10);
            stations.push_back(s);
        }
    // Catalogues are ordered by station, not by region.
    for (size_t i = stations.size() - 1; i > 0; --i)
        std::swap(stations[i], stations[static_cast<size_t>(random.Integer(0, static_cast<int>(i)))]);
    stations[kLongStation].longitude = 37.3f; // a long-running European mid-latitude station
    stations[kLongStation].latitude = 55.5f;
    for (size_t i = 0; i < stations.size(); ++i) {
        stations[i].code = CodeOf(stations[i], codes);
        stations[i].years = YearsOf(random, static_cast<int>(i), small);
    }
    return stations;
}

// foF2 in MHz for one hour, before scatter.
double ModelFoF2(double latitude, double localHour, double dayOfYear, double flux)
{
    using std::numbers::pi;
    const double absLat = std::fabs(latitude);
    const double saturated = flux / (1 + flux / 400);
    const double solar = 1 + 0.0075 * saturated;
    const double lat = 1.0 - 0.35 * std::pow(absLat / 90, 1.5) + 0.15 * std::exp(-std::pow((absLat - 15) / 8, 2));
    const double daylight = std::pow((1 + std::cos(2 * pi * (localHour - 14.5) / 24)) / 2, 1.3);
    const double amplitude = absLat > 70 ? 0.4 : 0.8;
    const double diurnal = 0.5 + amplitude * daylight;
    const double seasonDay = latitude < 0 ? dayOfYear + 182.6 : dayOfYear; // the same season in the south
    const double annual = std::cos(2 * pi * (seasonDay - 15) / 365.25);    // +1 in northern winter
    const double winterAnomaly = absLat > 25 ? 0.12 * annual * daylight - 0.08 * annual * (1 - daylight) : 0.0;
    const double semiannual = 0.07 * std::cos(4 * pi * (seasonDay - 100) / 365.25);
    return 4.6 * lat * diurnal * (1 + winterAnomaly + semiannual) * solar;
}

float DayFlux(const Store& flux, int year, int m, int d)
{
    const float v = flux.Flux[std::clamp(year, kFluxFirstYear, kFluxFirstYear + kFluxYears - 1) - kFluxFirstYear][m][d];
    return v > 0 ? v : 150.0f; // before 1958 the 1958 day stands in
}

// The stations that hold the further characteristics: the default one and four more.
bool HoldsFurtherCubes(int index) { return index == kDefaultStation || index % 50 == 3; }

// The further cubes of a station beside its foF2 (hour by hour, in the cube's
// order), with plausible physics: foE of the CCIR formula by day; foF1 at 1.55
// foE with the sun high; M(3000)F2 higher by day and at low activity; hmF2 from
// it by Bilitza's formula (the dipole latitude taken as the geographic one), 2 km
// lower each decade from 1980; MUF(3000)F2 = M·foF2; h'F 60 km below the peak.
// Where foF2 is missing, the others are too.
void WriteFurtherCubes(const fs::path& work, const Station& s, int index, const Store& flux,
                       const std::vector<float>& fof2)
{
    Random random(uint64_t{0xF0E1} * 1000 + static_cast<uint64_t>(index));
    const Characteristic kinds[] = {Characteristic::FoE,  Characteristic::FoF1, Characteristic::M3000F2,
                                    Characteristic::HmF2, Characteristic::MufD, Characteristic::HF};
    std::vector<std::vector<float>> cubes(std::size(kinds), std::vector<float>(fof2.size(), 0.0f));
    size_t at = 0;
    for (const int year : s.years)
        for (int m = 0; m < 12; ++m)
            for (int d = 0; d < DaysInMonth(year, m); ++d) {
                const double r = R12OfF107(DayFlux(flux, year, m, d));
                for (int ut = 0; ut < 24; ++ut, ++at) {
                    if (!IsPresent(fof2[at]))
                        continue;
                    const double cosZenith =
                        CosSolarZenith(s.latitude, s.longitude, DayOfYear(year, m, d) + 1, ut + 0.5);
                    const double daylight = std::sqrt(std::max(cosZenith, 0.0));
                    const double foE = FoEOfCcir(r, cosZenith) * (1 + 0.03 * random.Normal());
                    const double mFactor = 2.95 + 0.35 * daylight - 0.0015 * (r - 50) + 0.04 * random.Normal();
                    const double hmF2 = HmF2Bilitza(mFactor, fof2[at], foE > 0 ? foE : 0.5, r, s.latitude) -
                                        0.2 * (year - 1980) + 8 * random.Normal();
                    const double values[] = {foE,
                                             cosZenith > 0.5 ? 1.55 * foE * (1 + 0.02 * random.Normal()) : 0.0,
                                             mFactor,
                                             hmF2,
                                             mFactor * fof2[at],
                                             hmF2 - 60 + 5 * random.Normal()};
                    for (size_t k = 0; k < std::size(kinds); ++k)
                        cubes[k][at] = values[k] > 0 ? static_cast<float>(std::round(values[k] * 100) / 100) : 0.0f;
                }
            }
    const HeldStationFolder station(StationFolder(work, s.code).lexically_normal());
    std::vector<FileContent> files;
    for (size_t k = 0; k < std::size(kinds); ++k)
        files.push_back({station.folder / InfoOf(kinds[k]).file,
                         {reinterpret_cast<const char*>(cubes[k].data()), cubes[k].size() * sizeof(float)}});
    WriteFilesAtomically(files);
}

void WriteStation(const fs::path& work, const Station& s, int index, const Store& flux)
{
    Random random(uint64_t{0xF0F2} * 1000 + static_cast<uint64_t>(index));
    double dayOfYear = -1, dayScatter = 1;
    bool dayMissing = false;
    int lastYear = 0;
    std::vector<float> written; // the station's foF2, for its further cubes
    WriteStationOfValues(work, s.code, s.years, [&](int year, int m, int d, int ut) {
        if (ut == 0) { // a new day: whether it is missing, and its scatter
            dayOfYear = year == lastYear ? dayOfYear + 1 : 0;
            lastYear = year;
            dayMissing = random.Uniform() < 0.03;
            dayScatter = std::exp(0.11 * random.Normal());
        }
        const double lt = std::fmod(ut + s.longitude / 15.0 + 48, 24);
        const double f = ModelFoF2(s.latitude, lt, dayOfYear, DayFlux(flux, year, m, d)) * dayScatter *
                         std::exp(0.05 * random.Normal());
        const bool hourMissing = dayMissing || random.Uniform() < 0.04;
        written.push_back(static_cast<float>(hourMissing ? 0.0 : std::max(1.2, std::round(f * 10) / 10)));
        return written.back();
    });
    if (HoldsFurtherCubes(index))
        WriteFurtherCubes(work, s, index, flux, written);
}

} // namespace

fs::path MakeDemoDatabase(const fs::path& out, Size size, const fs::path& dataDir, FluxKind kind)
{
    const fs::path fluxFile = dataDir / (kind == FluxKind::Adjusted ? "f107-adjusted.bin" : "f107.bin");
    auto flux = std::make_unique<Store>();
    LoadFlux(
        *flux, [](const Message& note) { std::fprintf(stderr, "%s\n", note.Said().c_str()); }, fluxFile);
    const std::vector<Station> stations = Catalogue(size == Size::Small);

    fs::path work = out / "home" / "fof2db"; // returned: not const, so that it moves
    fs::create_directories(work);
    const FolderLock databaseLock(work / kLockName);

    const unsigned workers = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    std::vector<std::exception_ptr> failures(workers);
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            try {
                for (size_t i = w; i < stations.size(); i += workers)
                    WriteStation(work, stations[i], static_cast<int>(i), *flux);
            } catch (...) {
                failures[w] = std::current_exception();
            }
        });
    for (auto& t : threads)
        t.join();
    for (const auto& failure : failures)
        if (failure)
            std::rethrow_exception(failure);

    // The working folder's files after the stations', so that the catalogue never names a station without them.
    std::string coord;
    for (const Station& s : stations)
        coord += Format("%s %s %.1f %.1f\n", s.code.c_str(), s.name.c_str(), s.longitude, s.latitude);
    const BundledIndices indices = ReadBundledIndices(dataDir, kind);
    std::vector<FileContent> files{
        {work / "coord.txt", coord}, {work / "f107.bin", indices.flux}, {work / kFluxKindFile, indices.kind}};
    if (!indices.ap.empty())
        files.push_back({work / "ap.bin", indices.ap});
    WriteFilesAtomically(files);
    return work;
}

} // namespace fof2::demo
