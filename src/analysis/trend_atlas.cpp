// fof2db — GPL-3.0-or-later
#include "trend_atlas.h"

#include "field_significance.h"
#include "series_load.h"
#include "station_threads.h"
#include "trend_inference.h"

#include "store/error.h"
#include "store/format.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <variant>

namespace fof2 {
namespace {

using CellRow = std::variant<StationTrend, SkippedStation>;

// What the walk of one station gives: a row for each chosen cell, or none.
struct StationWalk {
    std::vector<CellRow> rows; // the chosen cells in order; empty when not walked
    // Set when loading or walking threw a Fof2Error; rows is then empty.
    std::optional<SkippedStation> unreadable;
    bool without = false;
    std::vector<Message> notes;
};

// Runs on a worker thread and touches only its own store and the walk it returns. A Fof2Error ends
// here as an unreadable station, so one bad station does not stop the atlas; other exceptions pass
// through.
StationWalk WalkStation(Store& own, int station, const FitRequest& request, const AtlasChoice& choice)
{
    StationWalk walk;
    if (!HoldsSeries(own, station, request.series)) {
        walk.without = true;
        return walk;
    }
    // Notes are kept with the walk instead of being told at once, so that AtlasOf can tell them in
    // catalogue order whichever thread finishes first.
    const Echo note = [&walk](const Message& m) { walk.notes.push_back(m); };
    try {
        LoadSeries(own, station, -1, request.series, note); // the whole cube, once
        // Rows carry no cell of their own: AtlasOf matches them to its cells by position. The
        // callback must therefore push exactly one row per chosen cell, a skipped one included,
        // with months outer and hours inner.
        ForEachChosenCell(own, station, request, choice.cells, [&](int, int, FitResult& fit) {
            walk.rows.push_back(TrendRowOf(fit, request, station, choice.minYears));
        });
    } catch (const Fof2Error& e) {
        // A failure midway may leave some rows; they are dropped so that the station counts as
        // unreadable and not also in part of the cells.
        walk.rows.clear();
        walk.unreadable = SkippedStation{station, e.message, "unreadable"};
    }
    return walk;
}

// Every station walked on the machine's threads (station_threads.h).
std::vector<StationWalk> WalkStations(const Store& store, const FitRequest& request, const AtlasChoice& choice,
                                      const Progress& progress)
{
    // Sized before the threads start, so each thread writes its own element and the vector never
    // reallocates; the index also restores catalogue order.
    std::vector<StationWalk> walks(static_cast<size_t>(store.StationCount));
    ForEachStationOnThreads(store, progress, [&](Store& own, int station) {
        walks[static_cast<size_t>(station)] = WalkStation(own, station, request, choice);
    });
    return walks;
}

// With n = 0 the share is NaN rather than 0, which would read as "no trend is negative".
NegativeShare ShareOf(int negative, int n)
{
    return {negative, n, n > 0 ? static_cast<double>(negative) / n : std::nan(""), ClopperPearson95(negative, n)};
}

// The flags in significant stay parallel to p, and the callers rely on that to hand them back by
// index.
FdrCount Decide(const std::vector<double>& p, double q, std::vector<bool>& significant)
{
    significant = BenjaminiHochberg(p, q);
    FdrCount count;
    for (size_t i = 0; i < p.size(); ++i) {
        // A NaN p is not counted as tested, and its comparison on the next line is false, so it
        // adds nothing there either.
        count.tested += !std::isnan(p[i]);
        count.significantBefore += p[i] < kSignificantBeforeFdr;
        count.significantAfter += significant[i];
    }
    return count;
}

} // namespace

// Works in three passes: the stations are walked in parallel, their rows are sorted into cells,
// and then p values are gathered over the whole field. The significance flags can be set only
// after the last p is known, since the false-discovery decision depends on all of them together.
TrendAtlas AtlasOf(const Store& store, FitRequest request, const AtlasChoice& choice, const Progress& progress,
                   const Echo& note)
{
    // The request is a copy, so these settings do not reach the caller. A band would mix stations
    // within a cell, and without the trend flag the fits would give no rows.
    request.band.reset();
    request.trend = true;
    request.keepSources = false;
    std::vector<StationWalk> walks = WalkStations(store, request, choice, progress);

    TrendAtlas atlas{.fdrQ = choice.fdrQ};
    for (int m = 0; m < 12; ++m)
        for (int h = 0; h < 24; ++h)
            if (choice.cells.months[static_cast<size_t>(m)] && choice.cells.hours[static_cast<size_t>(h)])
                atlas.cells.push_back({.month = m, .localHour = h});
    // Many stations can give the same note; insert reports whether the text is new, so each is
    // told once, at its first station.
    std::set<std::string> told;
    for (StationWalk& walk : walks) {
        for (const Message& m : walk.notes)
            if (told.insert(m.Text()).second)
                note(m);
        atlas.without += walk.without;
        if (walk.unreadable)
            atlas.unreadable.push_back(std::move(*walk.unreadable));
        // Stations that were not walked or not readable have no rows, so this loop passes them by.
        for (size_t c = 0; c < walk.rows.size(); ++c) {
            AtlasCell& cell = atlas.cells[c];
            if (const auto* skipped = std::get_if<SkippedStation>(&walk.rows[c]))
                ++cell.skippedByReason[skipped->reasonCode];
            else
                cell.stations.push_back({std::get<StationTrend>(walk.rows[c])});
        }
    }

    // The field: each station-cell's p, and each cell's pooled p, then the decisions.
    std::vector<double> stationP, pooledP;
    int negative = 0, n = 0;
    // Cells add to these maps only through their trends; a chosen month or hour with none is still
    // reported below, where operator[] makes it 0 of 0.
    std::map<int, std::pair<int, int>> byMonth, byHour; // negative, n
    for (AtlasCell& cell : atlas.cells) {
        std::vector<StationTrend> trends;
        trends.reserve(cell.stations.size());
        for (AtlasStationCell& s : cell.stations) {
            const StationTrend& t = s.trend;
            // The p uses the robust se itself, not WeightSe with its floor; the floor enters only
            // through the weights of the pooled mean.
            s.p = TwoSidedP(t.perDecade, t.seRobust, t.dfRobust);
            stationP.push_back(s.p);
            trends.push_back(t);
            const int below = t.perDecade < 0;
            // An exact zero counts in n but not as negative.
            negative += below, ++n;
            byMonth[cell.month].first += below, ++byMonth[cell.month].second;
            byHour[cell.localHour].first += below, ++byHour[cell.localHour].second;
        }
        if (!trends.empty()) {
            cell.pooled = MeanOfTrends(trends);
            const TrendMean& m = *cell.pooled;
            // The random-effects se divides by K − 1, so a lone station has none; its own p stands
            // in for the pooled one. With five stations the t has 4 degrees of freedom.
            cell.pooledP = m.stations > 1 ? TwoSidedP(m.meanRandom, m.seRandom, m.stations - 1) : cell.stations[0].p;
        } else {
            cell.pooledP = std::nan("");
        }
        // Pushed for empty cells too, as NaN, to keep pooledP[c] in step with cells[c].
        pooledP.push_back(cell.pooledP);
    }
    std::vector<bool> stationSignificant, pooledSignificant;
    atlas.stationCells = Decide(stationP, choice.fdrQ, stationSignificant);
    atlas.pooled = Decide(pooledP, choice.fdrQ, pooledSignificant);
    // Runs on across cells in the same nested order in which stationP was filled; sorting or
    // filtering the stations between the two loops would attach flags to the wrong trends.
    size_t i = 0;
    for (size_t c = 0; c < atlas.cells.size(); ++c) {
        atlas.cells[c].pooledSignificantFdr = pooledSignificant[c];
        for (AtlasStationCell& s : atlas.cells[c].stations)
            s.significantFdr = stationSignificant[i++];
    }
    atlas.sign = ShareOf(negative, n);
    for (int m = 0; m < 12; ++m)
        if (choice.cells.months[static_cast<size_t>(m)])
            atlas.byMonth.emplace_back(m, ShareOf(byMonth[m].first, byMonth[m].second));
    for (int h = 0; h < 24; ++h)
        if (choice.cells.hours[static_cast<size_t>(h)])
            atlas.byHour.emplace_back(h, ShareOf(byHour[h].first, byHour[h].second));
    return atlas;
}

// sign.n counts every station-cell with a trend, so zero means that all cells are empty.
void CheckAtlasHasTrends(const TrendAtlas& atlas)
{
    if (atlas.sign.n == 0)
        throw Fof2Error(Message("Ни у одной станции нет тренда ни в одной клетке атласа"));
}

// One row for each station with a trend in a cell, grouped by cell; skipped stations do not
// appear. The month is written as 1–12 though it is held as 0–11, and 17 significant digits let
// the doubles be read back exactly.
std::string AtlasCsv(const Store& store, const TrendAtlas& atlas)
{
    std::string text = "code,name,lon,lat,month,local_hour,years,n,per_decade,se_robust,ci95_robust_low,"
                       "ci95_robust_high,df_robust,p,significant_fdr,robust_method\n";
    for (const AtlasCell& cell : atlas.cells)
        for (const AtlasStationCell& s : cell.stations) {
            const StationTrend& t = s.trend;
            text +=
                Format("%s,%s,%g,%g,%d,%d,%d,%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%d,%s\n",
                       CsvField(store.StationCode[t.station]).c_str(), CsvField(store.StationName[t.station]).c_str(),
                       store.Longitude[t.station], store.Latitude[t.station], cell.month + 1, cell.localHour, t.years,
                       t.n, t.perDecade, t.seRobust, t.ci95Robust.low, t.ci95Robust.high, t.dfRobust, s.p,
                       s.significantFdr ? 1 : 0, RobustMethodName(t.robustMethod));
        }
    return text;
}

} // namespace fof2
