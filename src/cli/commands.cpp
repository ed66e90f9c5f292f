// fof2db — GPL-3.0-or-later
#include "commands.h"

#include "command_table.h"
#include "analysis/epoch.h"
#include "analysis/fit_curves.h"
#include "analysis/fit_json.h"

#include "analysis/fit.h"
#include "archive/archive_file.h"
#include "archive/database_writer.h"
#include "archive/index_tables.h"
#include "archive/new_database.h"
#include "archive/station_import.h"
#include "analysis/latitude.h"
#include "analysis/regression_table.h"
#include "analysis/series_load.h"
#include "model/model_point.h"
#include "model/solar_driver.h"
#include "analysis/station_trends.h"
#include "analysis/trend_inference.h"
#include "analysis/atlas_netcdf.h"
#include "analysis/trend_atlas.h"
#include "analysis/station_export.h"
#include "store/calendar.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/format.h"
#include "store/catalogue.h"
#include "store/flux_file.h"
#include "store/characteristics.h"
#include "store/paths.h"
#include "store/station_load.h"
#include "store/text_scan.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <filesystem>
#include <memory>
#include <sstream>

namespace fof2::cli {
namespace {

void PrintLine(const std::string& line) { std::printf("%s\n", line.c_str()); }
void PrintNote(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }
// The core's notes, in the language of the messages.
void EchoNote(const Message& line) { PrintNote(line.Said()); }

// The notes of reading the catalogue: how many stations a short one holds, only
// with -v; a record it could not read, always.
Echo CatalogueNote(const Args& args)
{
    return [&args](const Message& note) {
        if (args.verbose || note.Pattern() != "Каталог %1: загружено станций %2 из %3")
            EchoNote(note);
    };
}

// A path of the database as the caller can open it: relative to the caller's
// folder when the command runs there, otherwise absolute.
std::string ForCaller(const Args& args, const std::filesystem::path& file)
{
    if (args.dir.empty() || file.is_absolute())
        return ShownPath(file);
    return ShownPath((std::filesystem::current_path() / file).lexically_normal());
}

// A station by --index, by its code, or by its code in any case when only one matches.
int StationOf(const Store& store, const Args& args)
{
    if (args.index) {
        if (*args.index >= store.StationCount)
            throw Fof2Error(
                Message("В каталоге нет станции с номером %1 (станций %2)", {*args.index, store.StationCount}));
        return *args.index;
    }
    if (const std::optional<int> found = FindStationCode(store, *args.code))
        return *found;
    throw Fof2Error(Message("В каталоге нет станции с кодом «%1»", {*args.code}));
}

Quantity QuantityOf(const Args& args) { return args.ne ? Quantity::Ne : args.quantity.value_or(Quantity::FoF2); }

// What every analysis needs besides the catalogue: the flux record.
void PrepareFlux(Store& store) { LoadFluxRecord(store, EchoNote); }

// The flux record and the station the command names (its year list and cube); its index.
int PrepareStation(Store& store, const Args& args)
{
    PrepareFlux(store);
    const int s = StationOf(store, args);
    LoadSeries(store, s, -1, args.series, EchoNote);
    return s;
}

// The fit the options ask for (the station or band set by the caller; a table's cells set their month and hour).
FitRequest RequestOf(const Args& args)
{
    return {.month = args.month.value_or(0),
            .localHour = args.hour.value_or(0),
            .quantity = QuantityOf(args),
            .series = args.series,
            .maps = args.maps,
            .dailyModel = args.dailyModel,
            .ig12Source = args.ig12Source,
            .proxy = args.proxy,
            .filters = args.filters,
            .aggregate = args.median ? Aggregate::MonthlyMedian : Aggregate::Daily,
            .model = args.model,
            .trend = args.trend,
            .trendMethod = args.trendMethod,
            .hacLags = args.hacLags,
            .pooled = args.pooled,
            .bootstrap = args.bootstrap,
            .seed = args.seed,
            .dropBursts = args.dropBursts,
            .keepSources = args.points.has_value()};
}

// Prints a fit that was made: its report line, its quality line with --stats,
// the parabola, the trend and the bootstrap asked for; what could not be
// computed of them goes to stderr.
void PrintMadeFit(const FitResult& fit, const Args& args)
{
    if (args.dropBursts && fit.bursts > 0)
        EchoNote(Message("Пар в дни вспышек (F10.7 > %1 × F10.7A) вне регрессии: %2",
                         {Format("%g", *args.dropBursts), fit.bursts}));
    PrintLine(fit.report);
    if (args.stats)
        PrintLine(QualityLine(fit));
    if (fit.quadratic)
        PrintLine(fit.quadratic->report);
    if (fit.quadraticError)
        EchoNote(*fit.quadraticError);
    if (const std::optional<HysteresisFit>& h = fit.hysteresis)
        PrintLine(Format("hysteresis %s=%f+%f*%s%+f*s c95=[%f, %f] CR2 by year, G=%d df=%.2f rising=%d falling=%d",
                         SymbolOf(QuantityOf(args), args.series).c_str(), h->a, h->b, ProxyName(args.proxy), h->c,
                         h->ci95C.low, h->ci95C.high, h->years, h->df, h->rising, h->falling));
    if (fit.hysteresisError)
        EchoNote(*fit.hysteresisError);
    if (fit.trend) {
        PrintLine(Format("trend=%f/decade se=%f ci95=[%f, %f] n=%d t=%.3f:%.3f", fit.trend->perDecade, fit.trend->se,
                         fit.trend->ci95.low, fit.trend->ci95.high, fit.trend->n, fit.trend->from, fit.trend->to));
        PrintLine("trend " + RobustTrendText(*fit.trend));
        PrintLine("trend " + OtherTrendIntervalsText(*fit.trend));
    }
    if (const std::optional<SenTrend>& sen = fit.sen) {
        PrintLine(Format("trend=%f/decade sen95=[%f, %f] tau=%f S=%.0f var_s=%f var_s_corrected=%f z=%f p=%g "
                         "years=%d t=%d:%d lags=%d",
                         sen->perDecade, sen->ci95.low, sen->ci95.high, sen->tau, sen->s, sen->varS, sen->varSCorrected,
                         sen->z, sen->p, sen->years, sen->firstYear, sen->lastYear, sen->lags));
        for (const std::string& warning : sen->warnings)
            PrintNote(warning);
    }
    if (fit.trendError)
        EchoNote(*fit.trendError);
    if (const auto& b = fit.bootstrap; b && (b->error || b->trendError))
        EchoNote(b->error ? *b->error : *b->trendError);
    if (const auto& b = fit.bootstrap; b && !b->error)
        PrintLine(Format("bootstrap B=%d seed=%llu slope95=[%f, %f]", b->replicates,
                         static_cast<unsigned long long>(b->seed), b->slopeCi95.low, b->slopeCi95.high) +
                  (b->trendCi95 ? Format(" trend95=[%f, %f]", b->trendCi95->low, b->trendCi95->high) : "") +
                  Format(" skipped=%d", b->skipped));
}

// Prints a fit (with --json, one object for every outcome); a fit with ten or
// fewer pairs is exit status 3.
int Report(const FitRequest& request, const FitResult& fit, const Args& args, const std::optional<std::string>& station,
           std::optional<int> utHour)
{
    if (args.json) { // one object for every outcome: a fit, too few pairs, no solution
        PrintLine(FitJson(request, fit, station, utHour));
        ThrowIfNoSolution(fit);
        if (fit.outcome == FitResult::Outcome::Made)
            return 0;
    }
    switch (fit.outcome) {
    case FitResult::Outcome::Made: PrintMadeFit(fit, args); return 0;
    case FitResult::Outcome::TooFewPairs: EchoNote(WhyNotMade(fit)); return 3;
    case FitResult::Outcome::NoSolution: break;
    }
    ThrowIfNoSolution(fit);
    return 1;
}

int Fit(Store& store, const Args& args)
{
    PrepareFlux(store);
    const int s = StationOf(store, args);
    FitRequest request = RequestOf(args);
    request.station = s;
    if (args.points)
        RefuseDatabaseFile(*args.points, store.Folder);
    const FitResult fit = RegressReadingMonth(store, request, EchoNote); // one month of the cube is enough
    if (args.points && fit.outcome == FitResult::Outcome::Made)          // the pairs of a fit, once it is made
        WriteFileAtomically(*args.points, PairsCsv(fit));
    return Report(request, fit, args, store.StationCode[s], UtHourOf(store, *args.hour, s));
}

int Band(Store& store, const Args& args)
{
    PrepareFlux(store);
    FitRequest request = RequestOf(args);
    request.band = BandChoice{*args.step, *args.band};
    return Report(request, Regress(store, request, kNoProgress, EchoNote), args, std::nullopt, std::nullopt);
}

int Trends(Store& store, const Args& args)
{
    if (args.csv)
        RefuseDatabaseFile(*args.csv, store.Folder);
    PrepareFlux(store);
    const FitRequest request = RequestOf(args);
    const StationTrends trends = TrendsOfStations(store, request, args.minYears, args.panel, kNoProgress, EchoNote);
    for (const SkippedStation& s : trends.skipped)
        EchoNote(Message("%1: %2", {store.StationCode[s.station], s.reason}));
    if (trends.without > 0)
        EchoNote(Message("Станций без %1: %2 из %3", {NameOf(request.series), trends.without, store.StationCount}));
    if (!trends.mean) // before any output: an earlier --csv file stays as it was
        throw Fof2Error(Message("Ни у одной станции нет тренда за этот месяц и час"));
    if (args.json)
        PrintLine(TrendsJson(store, request, trends));
    else if (args.csv)
        WriteFileAtomically(*args.csv, TrendsCsv(store, trends));
    else
        for (const StationTrend& t : trends.stations)
            PrintLine(Format("%s trend=%f/decade robust95=[%f, %f] years=%d n=%d", store.StationCode[t.station].c_str(),
                             t.perDecade, t.ci95Robust.low, t.ci95Robust.high, t.years, t.n));
    if (trends.panelError)
        EchoNote(*trends.panelError);
    if (const auto& p = trends.panel; p && !args.json) {
        PrintLine(Format("panel trend=%f/decade se=%f ci95=[%f, %f] hac95=[%f, %f] Driscoll-Kraay, L=%d years "
                         "stations=%d years=%d n=%d",
                         p->perDecade, p->se, p->ci95.low, p->ci95.high, p->ci95Hac.low, p->ci95Hac.high, p->hacLags,
                         p->stations, p->years, p->n));
        for (const std::string& warning : p->warnings)
            PrintNote("panel: " + warning);
    }
    if (!args.json) {
        const TrendMean& m = *trends.mean;
        PrintLine(Format("mean=%f/decade se=%f tau2=%f mean_random=%f se_random=%f random95=[%f, %f] stations=%d",
                         m.perDecade, m.se, m.tau2Reml, m.meanRandom, m.seRandom, m.ci95Random.low, m.ci95Random.high,
                         m.stations));
        for (const std::string& warning : m.warnings)
            PrintNote(warning);
    }
    return 0;
}

int Atlas(Store& store, const Args& args)
{
    for (const auto* file : {&args.csv, &args.netcdf})
        if (*file)
            RefuseDatabaseFile(**file, store.Folder);
    PrepareFlux(store);
    const FitRequest request = RequestOf(args);
    const AtlasChoice choice{CellChoiceOf(args.months, args.hours), args.minYears, args.fdr};
    const TrendAtlas atlas = AtlasOf(store, request, choice, kNoProgress, EchoNote);
    for (const SkippedStation& s : atlas.unreadable)
        EchoNote(Message("%1: %2", {store.StationCode[s.station], s.reason}));
    if (atlas.without > 0)
        EchoNote(Message("Станций без %1: %2 из %3", {NameOf(request.series), atlas.without, store.StationCount}));
    CheckAtlasHasTrends(atlas); // before any output: an earlier file stays as it was
    if (args.json) {
        PrintLine(AtlasJson(store, request, choice, atlas));
    } else if (args.csv) {
        WriteFileAtomically(*args.csv, AtlasCsv(store, atlas));
    } else if (args.netcdf) {
        WriteAtlasNetcdf(*args.netcdf, store, request, atlas, AtlasOptionsJson(store, request, choice),
                         "fof2db-cli " FOF2DB_VERSION);
    } else {
        for (const AtlasCell& cell : atlas.cells) {
            const std::string head = Format("month=%d local_hour=%d", cell.month + 1, cell.localHour);
            if (const auto& m = cell.pooled)
                PrintLine(Format("%s mean_random=%f/decade random95=[%f, %f] p=%.4g fdr=%s stations=%d", head.c_str(),
                                 m->meanRandom, m->ci95Random.low, m->ci95Random.high, cell.pooledP,
                                 cell.pooledSignificantFdr ? "yes" : "no", m->stations));
            else
                PrintLine(head + " stations=0");
        }
        const auto counts = [&](const char* what, const FdrCount& c) {
            PrintLine(Format("%s tested=%d p<0.05=%d fdr(q=%g)=%d", what, c.tested, c.significantBefore, atlas.fdrQ,
                             c.significantAfter));
        };
        counts("station-cells", atlas.stationCells);
        counts("pooled", atlas.pooled);
        PrintLine(Format("negative=%d of %d share=%f ci95=[%f, %f] Clopper-Pearson", atlas.sign.negative, atlas.sign.n,
                         atlas.sign.share, atlas.sign.ci95.low, atlas.sign.ci95.high));
    }
    return 0;
}

// One point of the model as a line of JSON; the strings are the program's own words.
std::string ModelJson(const ModelPointRequest& r, const ModelPoint& point)
{
    nlohmann::json out = {
        {"lat", r.latitude},
        {"lon", r.longitude},
        {"year", r.year},
        {"month", r.month + 1},
        {"ut", r.ut},
        {"ig12", point.driver.ig12},
        {"r12", point.driver.source == "--ig12" ? nlohmann::json(nullptr) : nlohmann::json(point.driver.r12)},
        {"modip", point.modip},
        {"fof2", point.fof2},
        {"m3000f2", point.m3000f2},
        {"hmf2", point.hmf2},
        {"maps", MapsName(r.maps)},
        {"ig12_source", point.driver.source},
        {"warnings", point.warnings}};
    if (r.day)
        out["day"] = *r.day;
    return out.dump();
}

// model --batch: "LAT LON YEAR MONTH UT IG12" a line, a JSON line each. A line
// that is not six numbers in their ranges is an error naming it: the lines
// before it are printed, none after it is read.
int ModelBatch(const Store& store, Maps maps)
{
    std::string line;
    for (long number = 1; std::getline(std::cin, line); ++number) {
        const auto refuse = [&](const std::string& why) {
            throw Fof2Error(Message("stdin, строка %1: %2", {number, why}));
        };
        std::vector<std::string_view> fields;
        TextScanner scan(line);
        while (const std::optional<std::string_view> field = scan.Token())
            fields.push_back(field->back() == '\r' ? field->substr(0, field->size() - 1) : *field);
        if (fields.empty() || (fields.size() == 1 && fields[0].empty()))
            continue;
        if (fields.size() != 6)
            refuse("ожидается «LAT LON YEAR MONTH UT IG12», полей " + std::to_string(fields.size()));
        const std::optional<double> lat = ParseWhole<double>(fields[0]), lon = ParseWhole<double>(fields[1]),
                                    ut = ParseWhole<double>(fields[4]), ig12 = ParseWhole<double>(fields[5]);
        const std::optional<int> year = ParseWhole<int>(fields[2]), month = ParseWhole<int>(fields[3]);
        if (!lat || !lon || !year || !month || !ut || !ig12)
            refuse("ожидается «LAT LON YEAR MONTH UT IG12»: шесть чисел, год и месяц целые");
        const ModelPointRequest request{.latitude = *lat,
                                        .longitude = *lon,
                                        .year = *year,
                                        .month = *month - 1,
                                        .ut = *ut,
                                        .ig12 = *ig12,
                                        .maps = maps};
        try {
            CheckModelPoint(request);
        } catch (const Fof2Error& e) {
            refuse(e.message.Said());
        }
        PrintLine(ModelJson(request, ModelAtPoint(request, store, EchoNote)));
    }
    return 0;
}

int Model(Store& store, const Args& args)
{
    if (args.batch)
        return ModelBatch(store, args.maps);
    const int month = *args.month;
    double lat = 0, lon = 0, ut = 0;
    if (args.code || args.index) { // a station: its coordinates, its local hour by the system's rule
        LoadCatalogue(store, CatalogueNote(args));
        const int s = StationOf(store, args);
        lat = store.Latitude[s], lon = store.Longitude[s];
        ut = args.ut ? *args.ut : UtHourOf(store, *args.hour, s);
    } else {
        lat = *args.lat, lon = *args.lon;
        ut = args.ut ? *args.ut : std::fmod(*args.hour - lon / 15 + 48, 24);
    }
    if (!args.ig12 && !args.f107)
        PrepareFlux(store);
    const ModelPointRequest request{.latitude = lat,
                                    .longitude = lon,
                                    .year = args.year,
                                    .month = month,
                                    .ut = ut,
                                    .day = args.day,
                                    .ig12 = args.ig12,
                                    .f107 = args.f107,
                                    .ig12Source = args.ig12Source,
                                    .maps = args.maps};
    const ModelPoint point = ModelAtPoint(request, store, EchoNote);
    const SolarDriver& driver = point.driver;
    if (args.json) {
        PrintLine(ModelJson(request, point));
        return 0;
    }
    // The year is named: the field and the activity are of it, given or not.
    PrintLine(Format("foF2=%.3f MHz modip=%.3f IG12=%.2f R12=%s maps=%s year=%d ut=%.3f ig12_source=%s%s "
                     "M3000F2=%.3f hmF2=%.1f km",
                     point.fof2, point.modip, driver.ig12,
                     driver.source == "--ig12" ? "-" : Format("%.2f", driver.r12).c_str(), MapsName(args.maps),
                     args.year, ut, driver.source.c_str(), args.day ? Format(" day=%d", *args.day).c_str() : "",
                     point.m3000f2, point.hmf2));
    for (const std::string& warning : point.warnings)
        PrintNote(warning);
    return 0;
}

// Writes a station's table and prints its path; true when a cell has a fit.
bool TableOf(Store& store, int s, const Args& args)
{
    const RegressionTable table = SaveRegressionTable(
        store, s, RequestOf(args), [](FitResult&) {}, kNoProgress, CellDetail::FilesOnly);
    if (table.CellsWithoutFit() > 0)
        EchoNote(table.Note(ForCaller(args, table.file)));
    PrintLine(ForCaller(args, table.file));
    return table.CellsWithoutFit() < 288;
}

// One station, or with --all every station in turn: a station that fails is
// told and the others go on; the status is then 1.
// Any option beyond the system's table: the cells then go to stdout, and no file is written.
bool ResearchTable(const Args& args)
{
    const FitFilters& f = args.filters;
    return f.years || f.maxAp || f.minAp || f.maxApPrev || args.median || args.trend || args.model != Model::Linear ||
           args.dropBursts || args.json;
}

int TableOfCells(Store& store, const Args& args)
{
    const int s = PrepareStation(store, args);
    const FitRequest request = RequestOf(args);
    std::vector<FitResult> cells;
    std::vector<int> utHours;
    ForEachCell(store, s, request, [&](FitResult& fit) {
        utHours.push_back(UtHourOf(store, static_cast<int>(cells.size()) % 24, s));
        cells.push_back(std::move(fit));
    });
    if (args.json) {
        PrintLine(TableJson(store.StationCode[s], request, cells, utHours));
    } else {
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i].outcome == FitResult::Outcome::Made)
                PrintMadeFit(cells[i], args);
            else
                PrintLine(ReportHead(store.StationCode[s], static_cast<int>(i) / 24, static_cast<int>(i) % 24) + ": " +
                          WhyNotMadeUncounted(cells[i]));
    }
    EchoNote(Message("Файлы таблицы не записаны: с параметрами исследования клетки выводятся в stdout"));
    const bool anyFit = std::any_of(cells.begin(), cells.end(),
                                    [](const FitResult& c) { return c.outcome == FitResult::Outcome::Made; });
    if (anyFit)
        return 0;
    EchoNote(Message("Ни в одной из 288 клеток таблицы нет регрессии: слишком мало пар (нужно больше 10)"));
    return 3;
}

int Table(Store& store, const Args& args)
{
    if (ResearchTable(args))
        return TableOfCells(store, args);
    if (!args.all)
        return TableOf(store, PrepareStation(store, args), args) ? 0 : 3;
    PrepareFlux(store);
    int failed = 0, without = 0; // stations whose table failed, and without the characteristic asked for
    for (int s = 0; s < store.StationCount; ++s) {
        PrintNote(Format("[%d/%d] %s", s + 1, store.StationCount, store.StationCode[s].c_str()));
        if (!HoldsSeries(store, s, args.series)) {
            ++without;
            continue;
        }
        try {
            LoadSeries(store, s, -1, args.series, EchoNote);
            TableOf(store, s, args);
        } catch (const Fof2Error& e) {
            EchoNote(Message("Станция %1: %2", {store.StationCode[s], e.message}));
            ++failed;
        }
    }
    if (without > 0)
        EchoNote(Message("Станций без %1 (не таблиц): %2 из %3", {NameOf(args.series), without, store.StationCount}));
    if (without == store.StationCount)
        throw Fof2Error(Message("Ни у одной станции нет %1", {NameOf(args.series)}));
    if (failed > 0)
        throw Fof2Error(Message("Таблицы не записаны для %1 станций из %2", {failed, store.StationCount - without}));
    return 0;
}

int Export(Store& store, const Args& args)
{
    const Selection selection{.station = PrepareStation(store, args),
                              .month = args.month.value_or(0),
                              .localHour = args.hour.value_or(0),
                              .allMonths = args.allMonths,
                              .allHours = args.allHours,
                              .quantity = QuantityOf(args),
                              .series = args.series,
                              .maps = args.maps,
                              .dailyModel = args.dailyModel,
                              .ig12Source = args.ig12Source};
    if (args.csv)
        RefuseDatabaseFile(*args.csv, store.Folder);
    const StationExport exported =
        SaveStationData(store, selection, args.csv ? std::optional<std::filesystem::path>(*args.csv) : std::nullopt);
    if (const std::optional<Message> note = exported.Note())
        EchoNote(*note);
    PrintLine(ForCaller(args, exported.file));
    return 0;
}

int DistributionOf(Store& store, const Args& args)
{
    const Distribution distribution = LatitudeDistribution(store, args.step.value_or(5));
    nlohmann::json bands = nlohmann::json::array();
    for (size_t i = 0; i < distribution.bands.size(); ++i)
        if (args.json)
            bands.push_back({{"band", static_cast<int>(i)},
                             {"from", distribution.points[i].x},
                             {"to", distribution.points[i].x + distribution.step},
                             {"stations", distribution.counts[i]}});
        else
            PrintLine(distribution.bands[i] + " " + std::to_string(distribution.counts[i]));
    if (args.json)
        PrintLine(nlohmann::json{{"step", distribution.step}, {"bands", bands}}.dump());
    return 0;
}

int Stations(Store& store, const Args& args)
{
    nlohmann::json stations = nlohmann::json::array();
    for (int i = 0; i < store.StationCount; ++i)
        if (args.json)
            stations.push_back({{"index", i},
                                {"code", store.StationCode[i]},
                                {"name", store.StationName[i]},
                                {"lon", store.Longitude[i]},
                                {"lat", store.Latitude[i]}});
        else
            PrintLine(Format("%d\t%s\t%s\t%g\t%g", i, store.StationCode[i].c_str(), store.StationName[i].c_str(),
                             store.Longitude[i], store.Latitude[i]));
    if (args.json)
        PrintLine(stations.dump());
    return 0;
}

int Info(Store& store, const Args& args)
{
    const int station = StationOf(store, args);
    // The year list's path line opens from the caller's folder, as every path printed.
    const std::string yearList = ShownPath(StationFile(store, station, "fof2.log"));
    SelectStation(store, station, [&](const Message& line) {
        const std::string text = line.Text();
        PrintLine(text == yearList ? ForCaller(args, StationFile(store, station, "fof2.log")) : text);
    });
    // After the window's lines, the further characteristics the station holds, if any.
    for (const HeldCharacteristic& held : HeldCharacteristics(store, station)) {
        PrintLine(Message("%1: лет %2, часов %3", {NameWithUnit(held.id), held.years, held.hours}).Said());
    }
    return 0;
}

void Require(const Args& args, bool present, const char* what)
{
    if (!present)
        throw UsageError(Message("команда %1 требует %2", {args.command, Message(what)}));
}

void NoCheck(const Args&) { }

// An option given without the one it refines would do nothing: a usage error.
void RequireFor(const Args& args, const char* option, bool needed, const char* what)
{
    if (args.given.count(option) && !needed)
        throw UsageError(Message("%1 действует только %2", {option, Message(what)}));
}

// The model's options with a departure from the model only.
void CheckModelOptions(const Args& args)
{
    const bool fromModel = InfoOf(QuantityOf(args)).fromModel;
    for (const char* option : {"--maps", "--daily", "--ig12-source"})
        RequireFor(args, option, fromModel, "с величиной модели (--quantity dfof2, rfof2, dM3000F2 или dhmF2)");
}

// --hm-formula and --foe refine hmF2-m3000; another characteristic than foF2 has no Ne nor departures.
void CheckSeriesOptions(const Args& args)
{
    const bool derived = args.series.derived.has_value();
    RequireFor(args, "--hm-formula", derived, "с --char hmF2-m3000");
    RequireFor(args, "--foe", derived && args.series.derived != HmFormula::Shimazaki,
               "с --char hmF2-m3000 и формулой bilitza или dudeney");
    try {
        CheckSeries(QuantityOf(args), args.series);
    } catch (const Fof2Error& e) {
        throw UsageError(e.message);
    }
}

// The filters by the core's one rule; a wrong one is a usage error.
void CheckFitOptions(const Args& args)
{
    CheckSeriesOptions(args);
    if (args.ne && args.quantity && *args.quantity != Quantity::Ne)
        throw UsageError("--ne и --quantity называют разные величины");
    CheckModelOptions(args);
    // trends and the atlas have each station's trend
    const bool trend = args.trend || args.command == "trends" || args.command == "atlas";
    RequireFor(args, "--hac-lags", trend, "с --trend");
    RequireFor(args, "--pooled", args.trend, "с --trend");
    RequireFor(args, "--seed", args.bootstrap > 0 || args.trend, "с --bootstrap или --trend");
    // One station's methods are refused beside what they cannot take: the first given is named.
    const auto firstGiven = [](std::initializer_list<std::pair<bool, const char*>> options) -> const char* {
        for (const auto& [given, what] : options)
            if (given)
                return what;
        return nullptr;
    };
    if (args.model == Model::Hysteresis)
        if (const char* what = firstGiven({{args.command == "band", "band"},
                                           {args.panel, "--panel"},
                                           {args.median, "--median"},
                                           {args.bootstrap > 0, "--bootstrap"}}))
            throw UsageError(Message("--model hysteresis — модель одной станции по её дням: без %1", {what}));
    if (args.trend && args.trendMethod == TrendMethod::Sen)
        if (const char* what = firstGiven({{args.command == "band", "band"},
                                           {args.command == "trends", "trends"},
                                           {args.command == "atlas", "atlas"},
                                           {args.median, "--median"},
                                           {args.bootstrap > 0, "--bootstrap"},
                                           {args.hacLags.has_value(), "--hac-lags"}}))
            throw UsageError(Message("--trend=sen — тренд одной станции по её годовым медианам: без %1", {what}));
    try {
        CheckFilters(args.filters);
    } catch (const Fof2Error& e) {
        throw UsageError(e.message);
    }
}

void FitCheck(const Args& args)
{
    Require(args, args.month.has_value(), "--month M");
    Require(args, args.hour.has_value(), "--hour H");
    CheckFitOptions(args);
}

void ModelCheck(const Args& args)
{
    if (args.batch) {
        if (args.code || args.index || args.lat || args.month || args.day || args.given.count("--ig12-source"))
            throw UsageError("model --batch читает точки из stdin и не принимает ни станции, ни точки");
        return;
    }
    Require(args, (args.code || args.index) != (args.lat && args.lon), "станция или --lat LAT --lon LON");
    Require(args, args.month.has_value(), "--month M");
    Require(args, args.hour.has_value() != args.ut.has_value(), "ровно одно из --hour H и --ut U");
    if (args.ig12 && args.f107)
        throw UsageError("model: --ig12 или --f107, не оба");
    if ((args.ig12 || args.f107) && args.given.count("--ig12-source"))
        throw UsageError("model: --ig12-source выбирает запись, а --ig12 и --f107 дают индекс сами");
    if (args.day && *args.day > DaysInMonth(args.year, *args.month))
        throw UsageError(Message("--day: в месяце %1 года %2 дней %3",
                                 {*args.month + 1, args.year, DaysInMonth(args.year, *args.month)}));
}

void TrendsCheck(const Args& args)
{
    FitCheck(args);
    if (args.json && args.csv)
        throw UsageError("trends: --json или --csv FILE, не оба");
}

void AtlasCheck(const Args& args)
{
    CheckFitOptions(args);
    if ((args.json ? 1 : 0) + (args.csv ? 1 : 0) + (args.netcdf ? 1 : 0) > 1)
        throw UsageError("atlas: одно из --json, --csv FILE и --netcdf FILE");
}

void BandCheck(const Args& args)
{
    FitCheck(args);
    Require(args, args.step.has_value(), "--step S");
    Require(args, args.band.has_value(), "--band B");
}

void TableCheck(const Args& args)
{
    if (args.all && (args.code || args.index))
        throw UsageError("table --all не принимает станцию");
    if (args.all && ResearchTable(args))
        throw UsageError("table --all не принимает параметров исследования (--years, --max-ap, --min-ap, "
                         "--max-ap-prev, --median, --trend, --model, --drop-bursts, --json)");
    CheckFitOptions(args);
}

void ExportCheck(const Args& args)
{
    CheckSeriesOptions(args);
    CheckModelOptions(args);
    Require(args, args.month.has_value() != args.allMonths, "ровно одно из --month M и --all-months");
    Require(args, args.hour.has_value() != args.allHours, "ровно одно из --hour H и --all-hours");
}

void ImportCheck(const Args& args)
{
    if (args.index)
        throw UsageError("import: станцию задаёт её код, а не --index");
    const int given = args.name.has_value() + args.lon.has_value() + args.lat.has_value();
    if (given != 0 && given != 3)
        throw UsageError("import: --name, --lon и --lat даются вместе");
}

void InitCheck(const Args& args)
{
    if (args.files.size() != 1 || args.files[0].empty())
        throw UsageError("init: ожидается одна папка DIR");
}

void FluxCheck(const Args& args)
{
    if (args.files.empty() || (args.files[0] != "import" && args.files[0] != "info"))
        throw UsageError("flux: ожидается «flux import FILE...» или «flux info»");
    if (args.files[0] == "info" && (args.files.size() > 1 || args.adjusted))
        throw UsageError("flux info: лишние аргументы");
    if (args.files[0] == "import")
        Require(args, args.files.size() > 1, "хотя бы один FILE");
    if (args.proxy != Proxy::F107 &&
        (args.files[0] == "info" || (args.proxy != Proxy::F30 && args.proxy != Proxy::MgII)))
        throw UsageError("flux import --proxy: ожидается f30 или mgii (запись F10.7 — без --proxy)");
    if (args.proxy != Proxy::F107 && args.adjusted)
        throw UsageError("--adjusted — о потоке F10.7, не о записи --proxy");
}

// A FILE argument as given, found from the caller's folder.
std::filesystem::path CallerFile(const Args& args, const std::string& file)
{
    return std::filesystem::path(args.callerDir) / file;
}

// A new, empty database at DIR: the working folder to give -C is printed.
int Init(Store&, const Args& args)
{
    PrintLine(InitDatabase(CallerFile(args, args.files[0]), BundledDataDir()).string());
    return 0;
}

int Import(Store&, const Args& args)
{
    // STATION may be left out: a first word that names a file is one of the files.
    std::vector<std::string> files = args.files;
    ImportRequest request{.code = *args.code,
                          .listing = {.column = args.column, .minCs = args.minCs},
                          .keepQualified = args.keepQualified,
                          .forceStation = args.forceStation};
    std::error_code error;
    if (files.empty() || std::filesystem::is_regular_file(CallerFile(args, request.code), error)) {
        files.insert(files.begin(), request.code);
        request.code.clear();
    }
    for (const std::string& file : files)
        request.files.push_back(CallerFile(args, file));
    if (args.format)
        request.format = ArchiveFormatNamed(*args.format);
    request.station.replace = args.replace;
    if (args.name)
        request.station.station = NewStation{*args.name, *args.lon, *args.lat};
    const ImportReport report = ImportFiles(request);
    for (const std::string& line : report.rejected)
        PrintNote(line);
    for (const std::string& line : report.warnings)
        PrintNote(line);
    for (const std::string& line : report.summary)
        PrintLine(line);
    return 0;
}

int FluxImport(const Args& args)
{
    std::vector<std::pair<std::filesystem::path, std::string>> files;
    for (size_t i = 1; i < args.files.size(); ++i)
        files.emplace_back(CallerFile(args, args.files[i]), args.files[i]);
    const IndexImportReport report = RecordOf(args.proxy) // the folder -C changed to
                                         ? ImportProxyTables({}, RecordOf(args.proxy)->file, files)
                                         : ImportIndexTables({}, files, args.adjusted);
    for (const std::vector<std::string>* lines : {&report.rejected, &report.notes}) // also when nothing was read
        for (const std::string& line : *lines)
            PrintNote(line);
    if (report.failure)
        throw Fof2Error(*report.failure);
    for (const std::string& line : report.summary)
        PrintLine(line);
    return 0;
}

// The key times of an events file: "YYYY-MM-DD" or "YYYY-MM-DDTHH[:00]" a line, UT.
constexpr uint64_t kMaxEventsBytes = 64 << 20;
std::vector<EpochKey> EventsOf(const std::filesystem::path& file, const std::string& shown)
{
    std::vector<EpochKey> keys;
    std::istringstream lines(ReadWholeFile(file, kMaxEventsBytes));
    std::string line;
    for (long number = 1; std::getline(lines, line); ++number) {
        const std::string_view text = Trim(line, " \t\r");
        if (text.empty() || text[0] == '#')
            continue;
        const auto part = [&](size_t at, size_t width) {
            return text.size() >= at + width && Digits(text.substr(at, width)) ? ParseWhole<int>(text.substr(at, width))
                                                                               : std::nullopt;
        };
        const std::optional<int> year = part(0, 4), month = part(5, 2), day = part(8, 2);
        const bool hasHour = text.size() > 10;
        const std::optional<int> hour = hasHour ? part(11, 2) : 0;
        const bool shape = text.size() >= 10 && text[4] == '-' && text[7] == '-' &&
                           (!hasHour || ((text[10] == 'T' || text[10] == ' ') &&
                                         (text.size() == 13 || (text.size() == 16 && text.substr(13) == ":00"))));
        if (!shape || !year || !month || !day || !hour || !IsGregorianDate(*year, *month, *day) || *hour > 23)
            throw Fof2Error(Message("%1, строка %2: ожидается «YYYY-MM-DD» или «YYYY-MM-DDTHH[:00]», получено «%3»",
                                    {shown, number, std::string(text)}));
        keys.push_back({*year, *month, *day, *hour});
    }
    return keys;
}

// Superposed epochs of foF2's departure from its running median about storms.
int Epoch(Store& store, const Args& args)
{
    if (args.csv)
        RefuseDatabaseFile(*args.csv, store.Folder);
    const int s = PrepareStation(store, args);
    std::vector<EpochKey> keys;
    if (args.events) {
        keys = EventsOf(CallerFile(args, *args.events), *args.events);
    } else {
        EnsureAp(store);
        keys = StormOnsets(store, args.apStorms.value_or(kDefaultStormAp));
    }
    const std::vector<EpochHour> hours = SuperposedEpochs(store, s, keys, args.before, args.after);
    if (args.json) {
        nlohmann::json events = nlohmann::json::array(), rows = nlohmann::json::array();
        for (const EpochKey& k : keys)
            events.push_back(Format("%04d-%02d-%02dT%02d", k.year, k.month, k.day, k.hour));
        for (const EpochHour& h : hours)
            rows.push_back({{"offset_h", h.offset},
                            {"n", h.n},
                            {"mean", h.n ? nlohmann::json(h.mean) : nullptr},
                            {"median", h.n ? nlohmann::json(h.median) : nullptr},
                            {"q1", h.n ? nlohmann::json(h.q1) : nullptr},
                            {"q3", h.n ? nlohmann::json(h.q3) : nullptr}});
        PrintLine(nlohmann::json{
            {"station", store.StationCode[s]},
            {"quantity", "(foF2 - median27)/median27"},
            {"key_times", args.events ? "file" : "ap_storms"},
            {"ap_threshold",
             args.events ? nlohmann::json(nullptr) : nlohmann::json(args.apStorms.value_or(kDefaultStormAp))},
            {"before_days", args.before},
            {"after_days", args.after},
            {"events", events},
            {"hours",
             rows}}.dump());
        return 0;
    }
    std::string table = args.csv ? "offset_h,n,mean,median,q1,q3\n" : "";
    for (const EpochHour& h : hours)
        table +=
            h.n ? Format(args.csv ? "%d,%d,%.6f,%.6f,%.6f,%.6f\n" : "%d n=%d mean=%.6f median=%.6f q1=%.6f q3=%.6f\n",
                         h.offset, h.n, h.mean, h.median, h.q1, h.q3)
                : Format(args.csv ? "%d,0,,,,\n" : "%d n=0\n", h.offset);
    if (args.csv)
        WriteFileAtomically(*args.csv, table);
    else
        std::fputs(table.c_str(), stdout);
    EchoNote(Message("Событий %1 (%2)", {static_cast<long>(keys.size()), args.events ? Message::Verbatim(*args.events)
                                                                                     : Message("начала бурь по Ap")}));
    return 0;
}

void EpochCheck(const Args& args)
{
    if (args.events && args.apStorms)
        throw UsageError("epoch: --events FILE или --ap-storms A, не оба");
    if (args.json && args.csv)
        throw UsageError("epoch: --json или --csv FILE, не оба");
}

// Which record f107.bin holds, and the span of it and of ap.bin.
int FluxInfo()
{
    const std::string kind = std::string(FluxKindName(ReadFluxKind(kFluxKindFile))) + "; ";
    for (const auto& [file, prefix, further] : {std::tuple{"f107.bin", kind, false},
                                                {"ap.bin", std::string(), false},
                                                {"f30.bin", std::string(), true},
                                                {"mgii.bin", std::string(), true}}) {
        if (!std::filesystem::exists(file)) {
            if (!further) // a further proxy's record is listed where the database has one
                PrintLine(Message("%1: нет файла", {file}).Said());
            continue;
        }
        const std::string data = ReadWholeFile(file, kMaxFluxBytes);
        int first = 0, last = 0;
        long days = 0;
        ForEachFluxDay(data, [&](const FluxDay& r) {
            const int date = r.year * 10000 + r.month * 100 + r.day;
            first = days++ == 0 ? date : std::min(first, date);
            last = std::max(last, date);
        });
        PrintLine(
            Message("%1: %2с %3 по %4, записей %5", {file, prefix, DateText(first), DateText(last), days}).Said());
    }
    // The ionospheric index, where the database has one: its months.
    const StorePtr record = NewStore();
    LoadIg12Record(*record);
    if (record->Ig12Held) {
        int first = 0, last = 0, months = 0;
        for (int y = 0; y < kFluxYears; ++y)
            for (int m = 0; m < 12; ++m)
                if (!std::isnan(record->Ig12[y][m])) {
                    const int month = (kFluxFirstYear + y) * 100 + m + 1;
                    first = months++ == 0 ? month : first, last = month;
                }
        PrintLine(Message("%1: IG12 и R12 по месяцам с %2 по %3, месяцев %4",
                          {kIg12File, Format("%04d-%02d", first / 100, first % 100),
                           Format("%04d-%02d", last / 100, last % 100), months})
                      .Said());
    }
    return 0;
}

int Flux(Store&, const Args& args) { return args.files[0] == "info" ? FluxInfo() : FluxImport(args); }

} // namespace

const std::vector<Command>& CommandTable()
{
    static const std::vector<Command> kCommands = {
        {.name = "stations",
         .usage = "stations [--json]",
         .summary = {"Станции каталога: номер, код, название, долгота, широта (через табуляцию).",
                     "The catalogue's stations: number, code, name, longitude, latitude (tab-separated)."},
         .options = {"--json"},
         .check = NoCheck,
         .run = Stations},
        {.name = "info",
         .usage = "info STATION",
         .summary = {"Строки, которые окно пишет при выборе станции.",
                     "The lines the window writes when the station is chosen."},
         .station = true,
         .check = NoCheck,
         .run = Info},
        {.name = "fit",
         .usage = "fit STATION --month M --hour H [--ne] [--stats] [--proxy P] [--points FILE] [FIT OPTIONS]",
         .summary = {"Регрессия foF2 (или Ne) станции по F10.7 за месяц и местный час: строка отчёта, как в окне.",
                     "Regression of the station's foF2 (or Ne) on F10.7 for a month and local hour: the report line, "
                     "as in the window."},
         .station = true,
         .options = {"--char",        "--hm-formula", "--foe",    "--quantity", "--maps",        "--daily",
                     "--ig12-source", "--month",      "--hour",   "--ne",       "--stats",       "--proxy",
                     "--points",      "--years",      "--max-ap", "--min-ap",   "--max-ap-prev", "--phase",
                     "--median",      "--model",      "--trend",  "--hac-lags", "--bootstrap",   "--seed",
                     "--json",        "--drop-bursts"},
         .check = FitCheck,
         .run = Fit},
        {.name = "band",
         .usage = "band --step S --band B --month M --hour H [--ne] [--stats] [--proxy P] [FIT OPTIONS]",
         .summary = {"Регрессия по всем станциям полосы широт за месяц и местный час.",
                     "Regression over all stations of a latitude band for a month and local hour."},
         .options = {"--char",  "--hm-formula", "--foe",    "--quantity",    "--maps",  "--daily",  "--ig12-source",
                     "--step",  "--band",       "--month",  "--hour",        "--ne",    "--stats",  "--proxy",
                     "--years", "--max-ap",     "--min-ap", "--max-ap-prev", "--phase", "--median", "--model",
                     "--trend", "--hac-lags",   "--pooled", "--bootstrap",   "--seed",  "--json",   "--drop-bursts"},
         .check = BandCheck,
         .run = Band},
        {.name = "trends",
         .usage = "trends --month M --hour H [FIT OPTIONS] [--json | --csv FILE] [--min-years Y]",
         .summary = {"Тренд каждой станции каталога за месяц и местный час, с устойчивым интервалом, и их среднее "
                     "(взвешенное и со случайным эффектом).",
                     "The trend of each station of the catalogue for a month and local hour, with a robust interval, "
                     "and their mean (weighted and with a random effect)."},
         .options = {"--char",  "--hm-formula",  "--foe",       "--quantity",    "--maps",
                     "--daily", "--ig12-source", "--month",     "--hour",        "--ne",
                     "--proxy", "--years",       "--max-ap",    "--min-ap",      "--max-ap-prev",
                     "--phase", "--median",      "--model",     "--trend",       "--hac-lags",
                     "--json",  "--csv",         "--min-years", "--drop-bursts", "--panel"},
         .check = TrendsCheck,
         .run = Trends},
        {.name = "atlas",
         .usage = "atlas [FIT OPTIONS] [--months LIST] [--hours LIST] [--min-years Y] [--fdr Q] "
                  "[--json | --csv FILE | --netcdf FILE]",
         .summary = {"Атлас трендов: тренд каждой станции, месяца и местного часа, как в trends, за один проход по "
                     "кубу каждой станции; среднее по станциям в каждой клетке, решение Бенджамини–Хохберга о доле "
                     "ложных открытий и знаковый тест.",
                     "The trend atlas: the trend of every station, month and local hour, as trends makes it, in one "
                     "pass over each station's cube; the stations' mean in each cell, the Benjamini–Hochberg "
                     "false-discovery decision and the sign test."},
         .options = {"--char",        "--hm-formula", "--foe",    "--quantity", "--maps",   "--daily",
                     "--ig12-source", "--ne",         "--proxy",  "--years",    "--max-ap", "--min-ap",
                     "--max-ap-prev", "--phase",      "--median", "--model",    "--trend",  "--hac-lags",
                     "--json",        "--csv",        "--netcdf", "--months",   "--hours",  "--min-years",
                     "--fdr",         "--drop-bursts"},
         .check = AtlasCheck,
         .run = Atlas},
        {.name = "epoch",
         .usage = "epoch STATION [--events FILE | --ap-storms A] [--before D] [--after D] [--json | --csv FILE]",
         .summary = {"Наложенные эпохи бурь: относительное отклонение foF2 от его 27-дневной скользящей медианы "
                     "по часам от ключевых моментов, среднее, медиана и квартили по событиям.",
                     "Superposed epochs of storms: the relative departure of foF2 from its 27-day running median by "
                     "the hour from the key times, and its mean, median and quartiles over the events."},
         .station = true,
         .options = {"--events", "--ap-storms", "--before", "--after", "--json", "--csv"},
         .check = EpochCheck,
         .run = Epoch},
        {.name = "model",
         .usage = "model (--lat LAT --lon LON | STATION) --month M [--day D] (--hour H | --ut U) [--year Y] "
                  "[--ig12 V | --f107 V] [--maps ursi|ccir] [--json] | model --batch [--maps ursi|ccir]",
         .summary = {"Медианное foF2 эталонной модели (карты URSI или CCIR, Рек. МСЭ-R P.1239) в точке или на станции, "
                     "с модифицированным наклонением по IGRF-14 и индексом IG12.",
                     "Median foF2 of the reference model (URSI or CCIR maps, ITU-R Rec. P.1239) at a point or a "
                     "station, with the modified dip from IGRF-14 and the index IG12."},
         .station = true,
         .stationOptional = true,
         .catalogue = false,
         .options = {"--lat", "--lon", "--month", "--day", "--hour", "--ut", "--year", "--ig12", "--f107", "--maps",
                     "--json", "--batch", "--ig12-source"},
         .check = ModelCheck,
         .run = Model},
        {.name = "table",
         .usage = "table (STATION | --all) [--ne] [--proxy P] [--years Y1:Y2] [--max-ap A] [--min-ap A] "
                  "[--max-ap-prev A] [--median] [--trend] [--model M] [--json]",
         .summary =
             {"Таблица регрессии по 12 месяцам и 24 часам в папке станции; печатает путь файла.",
              "Table of regressions over 12 months and 24 hours in the station's folder; prints the file's path."},
         .station = true,
         .options = {"--char",  "--hm-formula", "--foe",   "--quantity", "--maps",   "--daily",  "--ig12-source",
                     "--ne",    "--proxy",      "--all",   "--years",    "--max-ap", "--min-ap", "--max-ap-prev",
                     "--phase", "--median",     "--trend", "--hac-lags", "--model",  "--json",   "--drop-bursts"},
         .check = TableCheck,
         .run = Table},
        {.name = "export",
         .usage = "export STATION (--month M | --all-months) (--hour H | --all-hours) [--quantity dfof2|rfof2 "
                  "[--maps M] [--daily]] [--csv FILE]",
         .summary =
             {"Значения станции с Ne и F10.7 в файл в папке станции; печатает путь файла. С --quantity "
              "dfof2 или rfof2 — с моделью и отклонением от неё, в свой файл. С --csv FILE — те же строки в FILE "
              "как CSV со строкой заголовка, даты как YYYY-MM-DD.",
              "The station's values with Ne and F10.7 into a file in the station's folder; prints the file's path. "
              "With --quantity dfof2 or rfof2, with the model and the departure from it, in a file of its own. "
              "With --csv FILE, the same rows into FILE as CSV with a header row, dates as YYYY-MM-DD."},
         .station = true,
         .options = {"--char", "--hm-formula", "--foe", "--month", "--all-months", "--hour", "--all-hours",
                     "--quantity", "--maps", "--daily", "--ig12-source", "--csv"},
         .check = ExportCheck,
         .run = Export},
        {.name = "distribution",
         .usage = "distribution [--step S] [--json]",
         .summary = {"Число станций в каждой полосе широт: полоса, пробел, число.",
                     "Number of stations in each latitude band: the band, a blank, the number."},
         .options = {"--step", "--json"},
         .check = NoCheck,
         .run = DistributionOf},
        {.name = "import",
         .usage = "import [STATION] FILE... [--format aswfc|csv|iiwg|saoxml|sao|nict] [--column N] [--min-cs N] "
                  "[--name NAME --lon LON --lat LAT] [--replace] [--keep-qualified] [--force-station]",
         .summary = {"Часовые foF2 и другие характеристики из файлов архивов (годовые файлы ASWFC, списки DIDBase и "
                     "CSV, записи URSI IIWG и SAO-XML; .gz тоже) в станцию базы; новую станцию добавляет в каталог. "
                     "Без STATION код берётся из строки Location списка или из записей IIWG и SAO-XML.",
                     "Hourly foF2 and the other characteristics from archive files (ASWFC yearly files, DIDBase "
                     "listings and CSV, URSI IIWG and SAO-XML records; .gz as well) into a station of the database; a "
                     "new station is added to the catalogue. Without STATION the code is taken from a listing's "
                     "Location line or from the IIWG and SAO-XML records."},
         .station = true,
         .files = true,
         .catalogue = false,
         .options = {"--format", "--column", "--min-cs", "--name", "--lon", "--lat", "--replace", "--keep-qualified",
                     "--force-station"},
         .check = ImportCheck,
         .run = Import},
        {.name = "init",
         .usage = "init DIR",
         .summary = {"Новая пустая база в DIR: рабочая папка DIR/home/fof2db с пустым каталогом и потоком и Ap "
                     "программы, станции в DIR/base58. Печатает рабочую папку для -C.",
                     "A new, empty database in DIR: the working folder DIR/home/fof2db with an empty catalogue and "
                     "the program's flux and Ap, the stations in DIR/base58. Prints the working folder for -C."},
         .files = true,
         .catalogue = false,
         .check = InitCheck,
         .run = Init},
        {.name = "flux",
         .usage = "flux import FILE... [--adjusted | --proxy f30|mgii] | flux info",
         .summary =
             {"Суточные F10.7 и Ap из таблиц Kp_ap_Ap_SN_F107_*.txt, SW-All.csv или apf107.dat в f107.bin и "
              "ap.bin; info — какой поток в f107.bin (observed, adjusted, mixed) и за какие дни.",
              "Daily F10.7 and Ap from the tables Kp_ap_Ap_SN_F107_*.txt, SW-All.csv or apf107.dat into f107.bin and "
              "ap.bin; info: which flux f107.bin holds (observed, adjusted, mixed) and for which days."},
         .files = true,
         .catalogue = false,
         .options = {"--adjusted", "--proxy"},
         .check = FluxCheck,
         .run = Flux},
    };
    return kCommands;
}

int Run(const Args& args)
{
    const Command& command = *FindCommand(args.command);
    const StorePtr store = NewStore();
    if (command.catalogue)
        try {
            LoadCatalogue(*store, CatalogueNote(args));
        } catch (const Fof2Error& e) {
            throw Fof2Error(Message("%1 (искали в папке «%2»; папку базы задаёт -C DIR)",
                                    {e.message, ShownPath(std::filesystem::current_path())}));
        }
    return command.run(*store, args);
}

} // namespace fof2::cli
