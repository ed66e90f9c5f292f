// fof2db — GPL-3.0-or-later
#include "commands.h"

#include "analysis/latitude.h"
#include "analysis/regression_table.h"
#include "analysis/station_export.h"
#include "store/calendar.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/format.h"
#include "store/readers.h"
#include "store/station_info.h"

#include <cstdio>
#include <memory>

namespace fof2::cli {
namespace {

void PrintLine(const std::string& line) { std::printf("%s\n", line.c_str()); }
void PrintNote(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

int StationOf(const Store& store, const Args& args)
{
    if (args.index) {
        if (*args.index >= store.StationCount)
            throw Fof2Error(Format("В каталоге нет станции с номером %d (станций %d)", *args.index, store.StationCount));
        return *args.index;
    }
    for (int i = 0; i < store.StationCount; ++i)
        if (store.StationCode[i] == *args.code)
            return i;
    throw Fof2Error("В каталоге нет станции с кодом «" + *args.code + "»");
}

Quantity QuantityOf(const Args& args) { return args.ne ? Quantity::Ne : Quantity::FoF2; }

// Loads what every analysis needs besides the catalogue: the flux record and,
// when a station is named, its year list and cube.
int Prepare(Store& store, const Args& args, bool station)
{
    ResetMonthDays(store);
    LoadFlux(store, PrintNote);
    ComputeFluxMean81(store);
    if (!station)
        return -1;
    const int s = StationOf(store, args);
    LoadStationQuietly(store, s, PrintNote);
    return s;
}

// Prints a fit's report line (and its quality line with --stats); a fit with ten
// or fewer pairs is exit status 3.
int Report(const FitResult& fit, const Args& args)
{
    switch (fit.outcome) {
    case FitResult::Outcome::Made:
        PrintLine(fit.report);
        if (args.stats)
            PrintLine(QualityLine(fit));
        return 0;
    case FitResult::Outcome::TooFewPairs:
        PrintNote(Format("Слишком мало пар для регрессии: %zu (нужно больше 10)", fit.pairs.size()));
        return 3;
    case FitResult::Outcome::NoSolution:
        break;
    }
    throw Fof2Error(fit.error);
}

int Fit(Store& store, const Args& args)
{
    const int s = Prepare(store, args, true);
    return Report(RegressMonthHour(store, s, *args.month, UtHourOf(store, *args.hour, s), *args.hour, QuantityOf(args),
                                   args.proxy),
                  args);
}

int Band(Store& store, const Args& args)
{
    Prepare(store, args, false);
    return Report(RegressLatitudeBand(store, *args.month, *args.hour, *args.step, *args.band, QuantityOf(args), -1,
                                      [](int, int) {}, PrintNote, args.proxy)
                      .fit,
                  args);
}

int Table(Store& store, const Args& args)
{
    const int s = Prepare(store, args, true);
    const RegressionTable table = SaveRegressionTable(store, s, QuantityOf(args), [](FitResult&) {}, [](int, int) {}, args.proxy);
    if (table.cellsWithoutFit > 0)
        PrintNote(Format("Таблица %s: нет регрессии в %d клетках из 288 (записано nan)", Shown(table.file).c_str(),
                         table.cellsWithoutFit));
    PrintLine(Shown(table.file));
    return 0;
}

int Export(Store& store, const Args& args)
{
    const int s = Prepare(store, args, true);
    PrintLine(Shown(SaveStationData(store, s, {args.allMonths, args.allHours, args.month.value_or(0), args.hour.value_or(0)})));
    return 0;
}

int DistributionOf(Store& store, const Args& args)
{
    const Distribution distribution = LatitudeDistribution(store, args.step.value_or("5"));
    for (size_t i = 0; i < distribution.bands.size(); ++i)
        PrintLine(distribution.bands[i] + " " + std::to_string(distribution.counts[i]));
    return 0;
}

int Stations(Store& store, const Args&)
{
    for (int i = 0; i < store.StationCount; ++i)
        PrintLine(Format("%d\t%s\t%s\t%g\t%g", i, store.StationCode[i].c_str(), store.StationName[i].c_str(),
                         store.Longitude[i], store.Latitude[i]));
    return 0;
}

int Info(Store& store, const Args& args)
{
    SelectStation(store, StationOf(store, args), PrintLine);
    return 0;
}

} // namespace

int Run(const Args& args)
{
    auto store = std::make_unique<Store>();
    LoadCatalogue(*store, PrintNote);
    static const std::pair<const char*, int (*)(Store&, const Args&)> kCommands[] = {
        {"stations", Stations}, {"info", Info},     {"fit", Fit},
        {"band", Band},         {"table", Table},   {"export", Export},
        {"distribution", DistributionOf},
    };
    for (const auto& [name, command] : kCommands)
        if (args.command == name)
            return command(*store, args);
    throw Fof2Error("Неизвестная команда " + args.command);
}

} // namespace fof2::cli
