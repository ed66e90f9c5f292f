// fof2db — GPL-3.0-or-later
// _fof2db: the core for Python. The calls are those of fof2db-cli, on the same
// functions, so every number comes out as the command line prints it; the thin
// layer python/fof2db/ checks the arguments and makes the pandas frames. The
// file work and the fits run without the GIL. Every path is built from the
// database's folder (Store::Folder): no call changes the process's current folder,
// and a call that reads stations reads them into a store of its own.
#include "analysis/series_load.h"
#include "analysis/epoch.h"
#include "analysis/fit.h"
#include "analysis/fit_json.h"
#include "analysis/atlas_netcdf.h"
#include "analysis/trend_atlas.h"
#include "analysis/fit_curves.h"
#include "analysis/fit_json.h"
#include "analysis/proxies.h"
#include "analysis/regression_table.h"
#include "analysis/station_trends.h"
#include "archive/new_database.h"
#include "archive/station_import.h"
#include "model/model_point.h"
#include "store/calendar.h"
#include "store/catalogue.h"
#include "store/error.h"
#include "store/flux_file.h"
#include "store/paths.h"
#include "store/shared_database.h"
#include "store/station_files.h"
#include "store/station_load.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

namespace py = pybind11;
using namespace fof2;

namespace {

// A message of the core as Python says it: the command line's option names are
// the keywords Python passes ("--max-ap-prev" is max_ap_prev). Only a "--" that
// starts a word and is followed by a letter is an option's: a file's name keeps its own.
std::string Said(const Message& message)
{
    std::string text = message.Said();
    for (size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 1)) {
        const bool startsWord = at == 0 || text[at - 1] == ' ' || text[at - 1] == '(';
        if (!startsWord || at + 2 >= text.size() || !std::islower(static_cast<unsigned char>(text[at + 2])))
            continue;
        text.erase(at, 2);
        for (size_t i = at; i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '-');
             ++i)
            if (text[i] == '-')
                text[i] = '_';
    }
    return text;
}

// Notes of a call, as the command line would have printed them to stderr.
struct Notes {
    std::vector<std::string> lines;
    Echo echo()
    {
        return [this](const Message& m) { lines.push_back(Said(m)); };
    }
};

// A database: its folder, and its catalogue and flux record shared by the calls.
struct Database {
    std::filesystem::path folder;
    SharedDatabase shared;

    explicit Database(const std::filesystem::path& path) : folder(std::filesystem::absolute(path)), shared(folder) { }
    void Reload()
    {
        const py::gil_scoped_release free;
        shared.Reload();
    }
    StorePtr Copy() const
    {
        const py::gil_scoped_release free;
        return shared.Copy();
    }
};
using DatabasePtr = std::shared_ptr<Database>;

// A station with its whole cube, in a store of its own, so that each Station
// object keeps its data whatever other stations are read; one fit of it at a time.
struct Station {
    DatabasePtr db;
    StorePtr store;
    int index = -1;
    std::mutex lock; // a fit reads Ap into the store and leaves its line there
};
using StationPtr = std::shared_ptr<Station>;

// What a long call checks between its steps: Ctrl-C in Python ends it with
// KeyboardInterrupt, before anything is written.
struct Interrupted { };
const Progress kInterruptible = [](int, int) {
    const py::gil_scoped_acquire held;
    if (PyErr_CheckSignals() != 0) {
        PyErr_Clear(); // raised again, as KeyboardInterrupt, when the call unwinds to Python
        throw Interrupted();
    }
};

int StationIndex(const Store& store, const py::object& station)
{
    if (py::isinstance<py::int_>(station)) {
        const int index = station.cast<int>();
        CheckStation(store, index);
        return index;
    }
    const std::string code = station.cast<std::string>();
    if (const std::optional<int> found = FindStationCode(store, code))
        return *found;
    throw Fof2Error(Message("В каталоге нет станции с кодом «%1»", {code}));
}

// The catalogue and the flux tables of the database, and the station's year list and cube.
StationPtr OpenStation(const DatabasePtr& db, const py::object& which)
{
    auto station = std::make_shared<Station>();
    station->db = db;
    station->store = db->Copy();
    station->index = StationIndex(*station->store, which);
    const py::gil_scoped_release free;
    LoadStationQuietly(*station->store, station->index, kNoEcho);
    return station;
}

template <class Info, size_t N> auto ByOption(const Info (&table)[N], const std::string& word, const char* what)
{
    for (const Info& info : table)
        if (word == info.option)
            return info;
    throw py::value_error(Message("%1: «%2» не из списка", {what, word}).Said());
}

// The model's driver by its Python name: None (the record where it covers the month), "f107" or "record".
Ig12Source SourceNamed(const py::object& name)
{
    if (name.is_none())
        return Ig12Source::Auto;
    return name.cast<std::string>() == "f107" ? Ig12Source::F107 : Ig12Source::Record;
}

// The fit the keyword arguments ask for, as the command line's options do; the
// Python layer has checked their types and ranges.
FitRequest RequestOf(const py::dict& o)
{
    FitRequest r;
    r.month = o["month"].cast<int>() - 1;
    r.localHour = o["hour"].cast<int>();
    r.proxy = ByOption(kProxies, o["proxy"].cast<std::string>(), "proxy").proxy;
    r.quantity = ByOption(kQuantities, o["quantity"].cast<std::string>(), "quantity").quantity;
    r.maps = o["maps"].cast<std::string>() == "ccir" ? Maps::Ccir : Maps::Ursi;
    r.dailyModel = o["daily"].cast<bool>();
    r.ig12Source = SourceNamed(o["ig12_source"]);
    if (!o["years"].is_none())
        r.filters.years = o["years"].cast<std::pair<int, int>>();
    for (const auto& [key, limit] : {std::pair{"max_ap", &r.filters.maxAp}, std::pair{"min_ap", &r.filters.minAp},
                                     std::pair{"max_ap_prev", &r.filters.maxApPrev}})
        if (!o[key].is_none())
            *limit = o[key].cast<float>();
    if (!o["phase"].is_none())
        r.filters.phase = SolarPhaseNamed(o["phase"].cast<std::string>());
    r.aggregate = o["median"].cast<bool>() ? Aggregate::MonthlyMedian : Aggregate::Daily;
    const std::string model = o["model"].cast<std::string>();
    r.model = model == "quadratic" ? Model::Quadratic : model == "hysteresis" ? Model::Hysteresis : Model::Linear;
    if (!o["trend"].is_none()) {
        r.trend = true;
        const std::string method = o["trend"].cast<std::string>();
        r.trendMethod = method == "two-step" ? TrendMethod::TwoStep
                        : method == "sen"    ? TrendMethod::Sen
                                             : TrendMethod::Joint;
    }
    if (!o["hac_lags"].is_none())
        r.hacLags = o["hac_lags"].cast<int>();
    r.pooled = o["pooled"].cast<bool>();
    r.bootstrap = o["bootstrap"].cast<int>();
    r.seed = o["seed"].cast<uint64_t>();
    if (!o["drop_bursts"].is_none())
        r.dropBursts = o["drop_bursts"].cast<double>();
    r.keepSources = true;      // series() and the residuals need each pair's day
    if (o["char"].is_none()) { // dM3000F2 and dhmF2 read their own characteristic
        r.series = SeriesOfQuantity(r.quantity);
    } else {
        const std::string name = o["char"].cast<std::string>();
        const std::optional<Series> series = SeriesNamed(name);
        if (!series)
            throw py::value_error(Message("char: «%1» не из списка", {name}).Said());
        r.series = *series;
    }
    if (r.series.derived && !o["hm_formula"].is_none()) // the Python layer refuses it for another characteristic
        r.series.derived = HmFormulaNamed(o["hm_formula"].cast<std::string>());
    r.series.modelFoE = !o["foe"].is_none() && o["foe"].cast<std::string>() == "model";
    try {
        CheckSeries(r.quantity, r.series);
        CheckFilters(r.filters);
    } catch (const Fof2Error& e) {
        throw py::value_error(Said(e.message));
    }
    return r;
}

// A fit's outcome with what its JSON needs.
struct Fit {
    FitRequest request;
    FitResult result;
    std::optional<std::string> station;
    std::optional<int> utHour;

    std::string Outcome() const
    {
        switch (result.outcome) {
        case FitResult::Outcome::Made: return "made";
        case FitResult::Outcome::TooFewPairs: return "too few pairs";
        case FitResult::Outcome::NoSolution: break;
        }
        return "no solution";
    }
    std::string Json() const { return FitJson(request, result, station, utHour); }
    std::string Reason() const { return result.outcome == FitResult::Outcome::Made ? "" : Said(WhyNotMade(result)); }
};

// For another characteristic than foF2, a copy of the database loaded with the
// station's values of it, so that the station's own stay foF2; none for foF2.
StorePtr SeriesCopy(const Station& s, const Series& series)
{
    if (series.IsFoF2())
        return nullptr;
    StorePtr copy = s.db->shared.Copy();
    LoadSeries(*copy, s.index, -1, series, kNoEcho);
    return copy;
}

Fit FitStation(const StationPtr& s, const py::dict& options)
{
    Fit fit{.request = RequestOf(options)};
    fit.request.station = s->index;
    const py::gil_scoped_release free;
    const std::lock_guard held(s->lock);
    fit.result = fit.request.series.IsFoF2() ? Regress(*s->store, fit.request, kInterruptible)
                                             : RegressReadingMonth(*s->db->shared.Copy(), fit.request, kNoEcho);
    ThrowIfNoSolution(fit.result);
    fit.station = s->store->StationCode[s->index];
    fit.utHour = UtHourOf(*s->store, fit.request.localHour, s->index);
    return fit;
}

// The superposed epochs about key times (year, month, day, UT hour each) or, with
// none, the storm onsets of Ap ≥ threshold: a dict of columns, and the events.
py::dict EpochOf(const StationPtr& s, const std::optional<std::vector<std::array<int, 4>>>& given, double threshold,
                 int before, int after)
{
    std::vector<EpochKey> keys;
    std::vector<EpochHour> hours;
    {
        const py::gil_scoped_release free;
        const std::lock_guard held(s->lock);
        if (given)
            for (const auto& [year, month, day, hour] : *given)
                keys.push_back({year, month, day, hour});
        else
            EnsureAp(*s->store), keys = StormOnsets(*s->store, threshold);
        hours = SuperposedEpochs(*s->store, s->index, keys, before, after);
    }
    std::vector<int> offset, n;
    std::vector<double> mean, median, q1, q3;
    for (const EpochHour& h : hours) {
        offset.push_back(h.offset), n.push_back(h.n);
        for (auto [column, value] : {std::pair{&mean, h.mean}, {&median, h.median}, {&q1, h.q1}, {&q3, h.q3}})
            column->push_back(h.n ? value : NAN);
    }
    std::vector<std::array<int, 4>> events;
    events.reserve(keys.size());
    for (const EpochKey& k : keys)
        events.push_back({k.year, k.month, k.day, k.hour});
    py::dict out;
    out["offset_h"] = offset, out["n"] = n, out["mean"] = mean, out["median"] = median, out["q1"] = q1, out["q3"] = q3,
    out["events"] = events;
    return out;
}

Fit FitBand(const DatabasePtr& db, int step, int band, const py::dict& options)
{
    Fit fit{.request = RequestOf(options)};
    fit.request.band = BandChoice{step, band};
    const py::gil_scoped_release free;
    fit.result = Regress(*db->shared.Copy(), fit.request, kInterruptible);
    ThrowIfNoSolution(fit.result);
    return fit;
}

template <class T> py::array_t<T> ArrayOf(const std::vector<T>& values)
{
    return py::array_t<T>(static_cast<py::ssize_t>(values.size()), values.data());
}

int64_t DaysSinceEpoch(int year, int month0, int day0)
{
    using namespace std::chrono;
    return sys_days(year_month_day(std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month0 + 1)),
                                   std::chrono::day(static_cast<unsigned>(day0 + 1))))
        .time_since_epoch()
        .count();
}

// The pairs of a fit: day (days since 1970-01-01), UT hour, value, proxy and the
// residual about the fitted model, as fit --points writes them, and the time in
// years at which the residuals' trend places each pair.
py::dict PairsOf(const Fit& fit)
{
    std::vector<int64_t> days;
    std::vector<int32_t> hours;
    std::vector<float> values, proxies; // as stored: the fit's floats
    std::vector<double> residuals;
    const std::vector<double> times = PairTimes(fit.result);
    for (size_t i = 0; i < fit.result.pairs.size() && i < fit.result.sources.size(); ++i) {
        const PairSource& s = fit.result.sources[i];
        days.push_back(DaysSinceEpoch(s.year, s.month, s.day));
        hours.push_back(s.ut);
        values.push_back(static_cast<float>(fit.result.pairs[i].y));
        proxies.push_back(static_cast<float>(fit.result.pairs[i].x));
        residuals.push_back(fit.result.outcome == FitResult::Outcome::Made ? ResidualAt(fit.result, i) : NAN);
    }
    py::dict out;
    out["day"] = ArrayOf(days);
    out["ut_hour"] = ArrayOf(hours);
    out["value"] = ArrayOf(values);
    out["proxy"] = ArrayOf(proxies);
    out["residual"] = ArrayOf(residuals);
    out["time"] = ArrayOf(times);
    return out;
}

// The trend's line with its 95 % band over the pairs' years, as the window draws it.
py::object TrendLineOf(const Fit& fit)
{
    if (!fit.result.trend)
        return py::none();
    const Curve curve = TrendLine(*fit.result.trend);
    py::dict out;
    for (auto [name, values] :
         {std::pair{"time", &curve.at}, {"value", &curve.value}, {"low", &curve.low}, {"high", &curve.high}})
        out[name] = ArrayOf(*values);
    return out;
}

// Every hour of the station's years in calendar order: seconds since 1970, foF2
// (NaN where no value), year, month, day, UT hour.
py::dict HourlyOf(const StationPtr& s)
{
    const Store& store = *s->store;
    std::vector<int> order(static_cast<size_t>(store.YearCount));
    for (int y = 0; y < store.YearCount; ++y)
        order[static_cast<size_t>(y)] = y;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return store.Years[a] < store.Years[b]; });
    size_t hours = 0;
    for (int y : order)
        hours += static_cast<size_t>(DaysInYear(store.Years[y])) * 24;
    py::array_t<int64_t> time(static_cast<py::ssize_t>(hours));
    py::array_t<float> fof2(static_cast<py::ssize_t>(hours));
    py::array_t<int16_t> year(static_cast<py::ssize_t>(hours));
    py::array_t<int8_t> month(static_cast<py::ssize_t>(hours)), day(static_cast<py::ssize_t>(hours)),
        ut(static_cast<py::ssize_t>(hours));
    auto t = time.mutable_unchecked<1>();
    auto v = fof2.mutable_unchecked<1>();
    auto yy = year.mutable_unchecked<1>();
    auto mm = month.mutable_unchecked<1>();
    auto dd = day.mutable_unchecked<1>();
    auto hh = ut.mutable_unchecked<1>();
    py::ssize_t at = 0;
    for (int y : order) {
        const int calendarYear = store.Years[y];
        for (int m = 0; m < 12; ++m)
            for (int d = 0; d < DaysInMonth(calendarYear, m); ++d) {
                if (!IsGregorianDate(calendarYear, m + 1, d + 1)) // the system's 29 February of 1900, 2100
                    continue;
                const int64_t midnight = DaysSinceEpoch(calendarYear, m, d) * 86400;
                for (int h = 0; h < 24; ++h, ++at) {
                    const float value = store.Hourly[y][m][d][h];
                    t(at) = midnight + int64_t{h} * 3600;
                    v(at) = IsPresent(value) ? value : NAN;
                    yy(at) = static_cast<int16_t>(calendarYear);
                    mm(at) = static_cast<int8_t>(m + 1);
                    dd(at) = static_cast<int8_t>(d + 1);
                    hh(at) = static_cast<int8_t>(h);
                }
            }
    }
    py::dict out;
    for (auto [name, array] : {std::pair<const char*, py::array>{"time", time},
                               {"fof2", fof2},
                               {"year", year},
                               {"month", month},
                               {"day", day},
                               {"ut_hour", ut}})
        out[name] = array[py::slice(0, at, 1)];
    return out;
}

// The station's cube as a read-only (years, 12, 31, 24) view that keeps the station alive.
py::array CubeOf(const StationPtr& s)
{
    constexpr py::ssize_t f = sizeof(float);
    py::array_t<float> cube(
        {static_cast<py::ssize_t>(s->store->YearCount), py::ssize_t{12}, py::ssize_t{31}, py::ssize_t{24}},
        {f * 12 * 31 * 24, f * 31 * 24, f * 24, f}, &s->store->Hourly[0][0][0][0], py::cast(s));
    cube.attr("flags").attr("writeable") = false;
    return cube;
}

py::dict StationsOf(const DatabasePtr& db)
{
    const StorePtr copy = db->Copy();
    const Store& catalogue = *copy;
    const int n = catalogue.StationCount;
    std::vector<int32_t> first(static_cast<size_t>(n)), last(static_cast<size_t>(n)), count(static_cast<size_t>(n));
    {
        const py::gil_scoped_release free;
        const StorePtr scratch = db->shared.Copy(); // the year lists, read without touching the catalogue's copy
        for (int s = 0; s < n; ++s) {
            const auto i = static_cast<size_t>(s);
            try {
                ReadYearList(*scratch, s, YearListEcho::Quiet, kNoEcho);
            } catch (const Fof2Error&) { // a station without its files lists no years
                scratch->YearCount = 0;
            }
            const int32_t* years = scratch->Years;
            count[i] = scratch->YearCount;
            first[i] = count[i] ? *std::min_element(years, years + count[i]) : 0;
            last[i] = count[i] ? *std::max_element(years, years + count[i]) : 0;
        }
    }
    py::dict out;
    out["code"] = std::vector<std::string>(catalogue.StationCode, catalogue.StationCode + n);
    out["name"] = std::vector<std::string>(catalogue.StationName, catalogue.StationName + n);
    out["lon"] = py::array_t<float>(n, catalogue.Longitude);
    out["lat"] = py::array_t<float>(n, catalogue.Latitude);
    out["first"] = ArrayOf(first);
    out["last"] = ArrayOf(last);
    out["count"] = ArrayOf(count);
    return out;
}

// Each day of the flux table from 1958 to the last with a value: F10.7, F10.7A and
// P as the fits take them (NaN where not defined), and Ap where ap.bin has it.
py::dict FluxOf(const DatabasePtr& db)
{
    std::vector<int64_t> days;
    std::vector<float> f107, f107a, p, ap;
    bool haveAp = false;
    {
        const py::gil_scoped_release free;
        const StorePtr copy = db->shared.Copy();
        Store& store = *copy;
        EnsureFluxMean81(store);
        haveAp = std::filesystem::exists(WorkFile(store, "ap.bin"));
        if (haveAp)
            EnsureAp(store);
        int lastYear = kFluxFirstYear - 1, lastMonth = 0, lastDay = 0;
        for (int y = 0; y < kFluxYears; ++y)
            for (int m = 0; m < 12; ++m)
                for (int d = 0; d < 31; ++d)
                    if (store.Flux[y][m][d] > 0)
                        lastYear = kFluxFirstYear + y, lastMonth = m, lastDay = d;
        for (int year = kFluxFirstYear; year <= lastYear; ++year)
            for (int m = 0; m < 12; ++m)
                for (int d = 0; d < 31; ++d) {
                    if (!IsGregorianDate(year, m + 1, d + 1) ||
                        (year == lastYear && (m > lastMonth || (m == lastMonth && d > lastDay))))
                        continue;
                    days.push_back(DaysSinceEpoch(year, m, d));
                    f107.push_back(ProxyValue(store, Proxy::F107, year, m, d));
                    f107a.push_back(ProxyValue(store, Proxy::F107A, year, m, d));
                    p.push_back(ProxyValue(store, Proxy::P, year, m, d));
                    if (haveAp)
                        ap.push_back(store.Ap[year - kFluxFirstYear][m][d]);
                }
    }
    py::dict out;
    out["day"] = ArrayOf(days);
    out["f107"] = ArrayOf(f107);
    out["f107a"] = ArrayOf(f107a);
    out["p"] = ArrayOf(p);
    if (haveAp)
        out["ap"] = ArrayOf(ap);
    return out;
}

// The 288 cells of a station's table: slope, intercept, n, r and sd as 12 × 24
// arrays (months by local hours), NaN (n 0) where a cell has no fit.
py::dict TableOf(const DatabasePtr& db, const py::object& which, const py::dict& options)
{
    const StationPtr s = OpenStation(db, which);
    FitRequest request = RequestOf(options);
    request.keepSources = false;
    std::vector<double> slope(288, NAN), intercept(288, NAN), r(288, NAN), sd(288, NAN);
    std::vector<int32_t> n(288, 0), years(288, 0);
    // With a trend, each cell's (NaN where it has none).
    std::vector<double> perDecade(288, NAN), seRobust(288, NAN), low(288, NAN), high(288, NAN);
    {
        const py::gil_scoped_release free;
        const StorePtr other = SeriesCopy(*s, request.series);
        size_t cell = 0;
        ForEachCell(
            other ? *other : *s->store, s->index, request,
            [&](FitResult& fit) {
                if (fit.outcome == FitResult::Outcome::Made)
                    slope[cell] = fit.slope, intercept[cell] = fit.intercept, r[cell] = fit.r,
                    sd[cell] = fit.residualSd, n[cell] = fit.n;
                if (const std::optional<TrendFit>& t = fit.trend)
                    perDecade[cell] = t->perDecade, seRobust[cell] = t->seRobust, low[cell] = t->ci95Robust.low,
                    high[cell] = t->ci95Robust.high, years[cell] = t->years;
                ++cell;
            },
            kInterruptible);
    }
    py::dict out;
    for (auto [name, values] : {std::pair{"slope", &slope}, {"intercept", &intercept}, {"r", &r}, {"sd", &sd}})
        out[name] = ArrayOf(*values).reshape({12, 24});
    out["n"] = ArrayOf(n).reshape({12, 24});
    if (request.trend) {
        for (auto [name, values] : {std::pair{"per_decade", &perDecade},
                                    {"se_robust", &seRobust},
                                    {"ci95_robust_lo", &low},
                                    {"ci95_robust_hi", &high}})
            out[name] = ArrayOf(*values).reshape({12, 24});
        out["years"] = ArrayOf(years).reshape({12, 24});
    }
    return out;
}

std::string TrendsOf(const DatabasePtr& db, int minYears, bool panel, const py::dict& options)
{
    FitRequest request = RequestOf(options);
    request.keepSources = false;
    const py::gil_scoped_release free;
    const StorePtr copy = db->shared.Copy();
    return TrendsJson(*copy, request, TrendsOfStations(*copy, request, minYears, panel, kInterruptible));
}

// An atlas made, with the catalogue it names: its JSON, and its NetCDF file.
struct AtlasMade {
    StorePtr store;
    FitRequest request;
    AtlasChoice choice;
    TrendAtlas atlas;
    std::string Json() const { return AtlasJson(*store, request, choice, atlas); }
    void WriteNetcdf(const std::filesystem::path& file) const
    {
        const py::gil_scoped_release free;
        WriteAtlasNetcdf(file, *store, request, atlas, AtlasOptionsJson(*store, request, choice),
                         "fof2db " FOF2DB_VERSION);
    }
};

// The atlas over the months (indexes 0–11) and local hours given, all where empty.
std::unique_ptr<AtlasMade> AtlasOfDatabase(const DatabasePtr& db, const std::vector<int>& monthIndexes,
                                           const std::vector<int>& hours, int minYears, double fdr,
                                           const py::dict& options)
{
    auto made = std::make_unique<AtlasMade>();
    made->request = RequestOf(options);
    made->choice = {CellChoiceOf(monthIndexes, hours), minYears, fdr};
    const py::gil_scoped_release free;
    made->store = db->shared.Copy();
    made->atlas = AtlasOf(*made->store, made->request, made->choice, kInterruptible);
    CheckAtlasHasTrends(made->atlas);
    return made;
}

py::dict ModelOf(const DatabasePtr& db, ModelPointRequest request)
{
    try {
        CheckModelPoint(request); // a day the month has not, say: a value out of range, as in Python
    } catch (const Fof2Error& e) {
        throw py::value_error(Said(e.message));
    }
    Notes notes;
    ModelPoint point;
    {
        const py::gil_scoped_release free;
        point = db->shared.Reading( // the flux record is the database's
            [&](const Store& flux) { return ModelAtPoint(request, flux, notes.echo()); });
    }
    py::dict out;
    out["lat"] = request.latitude;
    out["lon"] = request.longitude;
    out["year"] = request.year;
    out["month"] = request.month + 1;
    out["ut"] = request.ut;
    out["ig12"] = point.driver.ig12;
    out["r12"] = request.ig12 ? py::object(py::none()) : py::object(py::float_(point.driver.r12));
    out["modip"] = point.modip;
    out["fof2"] = point.fof2;
    out["m3000f2"] = point.m3000f2;
    out["hmf2"] = point.hmf2;
    out["maps"] = MapsName(request.maps);
    out["ig12_source"] = point.driver.source;
    out["warnings"] = point.warnings;
    out["notes"] = notes.lines;
    return out;
}

py::dict ImportInto(const DatabasePtr& db, ImportRequest request)
{
    ImportReport report;
    request.folder = db->folder;
    {
        const py::gil_scoped_release free;
        report = ImportFiles(request, kInterruptible);
    }
    db->Reload(); // a new station is in the catalogue now
    py::dict out;
    out["summary"] = report.summary;
    out["rejected"] = report.rejected;
    out["warnings"] = report.warnings;
    return out;
}

} // namespace

PYBIND11_MODULE(_fof2db, m)
{
    m.doc() = "The fof2db core: the calls behind fof2db-cli, used through the fof2db package.";
    m.attr("version") = FOF2DB_VERSION;
    static py::exception<Fof2Error> error(m, "Error", PyExc_RuntimeError);
    // pybind11 takes a translator of this signature only.
    py::register_exception_translator([](std::exception_ptr p) { // NOLINT(performance-unnecessary-value-param)
        try {
            if (p)
                std::rethrow_exception(p);
        } catch (const Fof2Error& e) {
            error(Said(e.message).c_str());
        } catch (const Interrupted&) {
            PyErr_SetNone(PyExc_KeyboardInterrupt);
        } catch (const std::filesystem::filesystem_error& e) {
            error(e.what());
        }
    });

    m.def(
        "set_message_language",
        [](const std::string& name) {
            const std::optional<HelpLanguage> language = HelpLanguageNamed(name);
            if (!language)
                throw py::value_error("language: \"ru\" or \"en\" expected, got \"" + name + "\"");
            SetMessageLanguage(*language);
        },
        "The language of the messages and errors: \"ru\" or \"en\".");
    m.def(
        "message_language", [] { return MessageLanguage() == HelpLanguage::English ? "en" : "ru"; },
        "The language of the messages and errors.");
    m.def("data_folder", &BundledDataDir, "The bundled data: the flux records, the foF2 maps and the field.");
    m.def(
        "init_database", [](const std::filesystem::path& root) { return InitDatabase(root, BundledDataDir()); },
        "A new, empty database at root; its working folder.");
    m.def(
        "working_folder", [](const std::filesystem::path& dir) { return DatabaseWorkingFolder(dir).value_or(dir); },
        "The working folder of the database at dir (dir itself, or its home/fof2db).");

    py::class_<Database, DatabasePtr>(m, "Database")
        .def(py::init<std::filesystem::path>())
        .def_readonly("folder", &Database::folder)
        .def_property_readonly("notes", [](const Database& db) { return db.shared.Notes(); })
        .def_property_readonly("station_count", [](const Database& db) { return db.shared.StationCount(); })
        .def("station", &OpenStation)
        .def("stations", &StationsOf)
        .def("flux", &FluxOf)
        .def("band", &FitBand)
        .def("table", &TableOf)
        .def("trends", &TrendsOf)
        .def("atlas", &AtlasOfDatabase)
        .def("model",
             [](const DatabasePtr& db, double lat, double lon, int year, int month, double ut, std::optional<int> day,
                std::optional<double> ig12, std::optional<double> f107, const std::string& maps,
                const py::object& ig12Source) {
                 return ModelOf(db, {.latitude = lat,
                                     .longitude = lon,
                                     .year = year,
                                     .month = month - 1,
                                     .ut = ut,
                                     .day = day,
                                     .ig12 = ig12,
                                     .f107 = f107,
                                     .ig12Source = SourceNamed(ig12Source),
                                     .maps = maps == "ccir" ? Maps::Ccir : Maps::Ursi});
             })
        .def("import_files",
             [](const DatabasePtr& db, const std::string& code, const std::vector<std::filesystem::path>& files,
                std::optional<std::string> format, std::optional<int> column, int minCs,
                std::optional<std::string> name, std::optional<float> lon, std::optional<float> lat, bool replace,
                bool keepQualified, bool forceStation) {
                 ImportRequest request{.code = code,
                                       .files = files,
                                       .listing = {.column = column, .minCs = minCs},
                                       .keepQualified = keepQualified,
                                       .forceStation = forceStation};
                 if (format)
                     request.format = ArchiveFormatNamed(*format);
                 request.station.replace = replace;
                 request.station.askFor = {"name=", "lon=", "lat="};
                 request.formatOption = "format=";
                 request.minCsOption = "min_cs=1";
                 request.listing.columnOption = "column=N";
                 if (name)
                     request.station.station = NewStation{*name, *lon, *lat};
                 return ImportInto(db, request);
             });

    py::class_<AtlasMade>(m, "Atlas").def("json", &AtlasMade::Json).def("write_netcdf", &AtlasMade::WriteNetcdf);

    py::class_<Station, StationPtr>(m, "Station")
        .def_property_readonly("code", [](const Station& s) { return s.store->StationCode[s.index]; })
        .def_property_readonly("index", [](const Station& s) { return s.index; })
        .def_property_readonly(
            "years",
            [](const Station& s) { return std::vector<int>(s.store->Years, s.store->Years + s.store->YearCount); })
        .def_property_readonly("cube", &CubeOf)
        .def("hourly", &HourlyOf)
        .def("fit", &FitStation)
        .def("epoch", &EpochOf);

    py::class_<Fit>(m, "Fit")
        .def_property_readonly("slope", [](const Fit& f) { return f.result.slope; })
        .def_property_readonly("intercept", [](const Fit& f) { return f.result.intercept; })
        .def_property_readonly("n", [](const Fit& f) { return f.result.n; })
        .def_property_readonly("r", [](const Fit& f) { return f.result.r; })
        .def_property_readonly("sd", [](const Fit& f) { return f.result.residualSd; })
        .def_property_readonly("report", [](const Fit& f) { return f.result.report; })
        .def_property_readonly("outcome", &Fit::Outcome)
        .def_property_readonly("reason", &Fit::Reason)
        .def("json", &Fit::Json)
        .def("pairs", &PairsOf)
        .def("trend_line", &TrendLineOf);
}
