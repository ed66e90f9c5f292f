// fof2db — GPL-3.0-or-later
#include "atlas_netcdf.h"

#include "proxies.h"
#include "quantities.h"

#include "store/error.h"
#include "store/file_io.h"
#include "store/flux_file.h"

#include <dlfcn.h>
#include <netcdf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace fof2 {
namespace {

// libnetcdf, opened the first time a file is written: linked, it and the HDF5,
// curl and TLS libraries it needs would load with every run of the program and
// take longer to start than most commands take to run.
struct Netcdf {
    decltype(&::nc_create) create;
    decltype(&::nc_def_dim) defDim;
    decltype(&::nc_def_var) defVar;
    decltype(&::nc_def_var_fill) defVarFill;
    decltype(&::nc_put_att_text) putAttText;
    decltype(&::nc_put_att_double) putAttDouble;
    decltype(&::nc_enddef) enddef;
    decltype(&::nc_put_var_text) putVarText;
    decltype(&::nc_put_var_double) putVarDouble;
    decltype(&::nc_put_var_int) putVarInt;
    decltype(&::nc_put_var_schar) putVarSchar;
    decltype(&::nc_close) close;
    decltype(&::nc_strerror) strerror;
};

const Netcdf& Library()
{
    static const Netcdf library = [] {
        void* handle = dlopen(FOF2DB_NETCDF_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            throw Fof2Error(
                Message("Библиотека NetCDF %1 не загружена: %2", {FOF2DB_NETCDF_SONAME, Message::Verbatim(dlerror())}));
        const auto symbol = [handle]<class F>(F*, const char* name) {
            void* found = dlsym(handle, name);
            if (!found)
                throw Fof2Error(
                    Message("В библиотеке NetCDF %1 нет функции %2", {FOF2DB_NETCDF_SONAME, Message::Verbatim(name)}));
            return reinterpret_cast<F*>(found); // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast): dlsym's way
        };
        return Netcdf{symbol(&::nc_create, "nc_create"),
                      symbol(&::nc_def_dim, "nc_def_dim"),
                      symbol(&::nc_def_var, "nc_def_var"),
                      symbol(&::nc_def_var_fill, "nc_def_var_fill"),
                      symbol(&::nc_put_att_text, "nc_put_att_text"),
                      symbol(&::nc_put_att_double, "nc_put_att_double"),
                      symbol(&::nc_enddef, "nc_enddef"),
                      symbol(&::nc_put_var_text, "nc_put_var_text"),
                      symbol(&::nc_put_var_double, "nc_put_var_double"),
                      symbol(&::nc_put_var_int, "nc_put_var_int"),
                      symbol(&::nc_put_var_schar, "nc_put_var_schar"),
                      symbol(&::nc_close, "nc_close"),
                      symbol(&::nc_strerror, "nc_strerror")};
    }();
    return library;
}

void Check(int status, const std::filesystem::path& file)
{
    if (status != NC_NOERR)
        throw Fof2Error(Message("Файл NetCDF «%1» не записан: %2", {ShownPath(file), Library().strerror(status)}));
}

// The open file, closed however the writing ends.
struct NetcdfFile {
    const Netcdf& lib = Library();
    int id = -1;
    std::filesystem::path shown;
    ~NetcdfFile()
    {
        if (id >= 0)
            Library().close(id);
    }
    void operator()(int status) const { Check(status, shown); }
    void Text(int variable, const char* name, const std::string& value) const
    {
        (*this)(Library().putAttText(id, variable, name, value.size(), value.c_str()));
    }
};

struct Grid {
    std::vector<int> stations, months, hours; // catalogue positions, month indexes, local hours
    size_t At(size_t s, size_t m, size_t h) const { return (s * months.size() + m) * hours.size() + h; }
};

Grid GridOf(const TrendAtlas& atlas)
{
    Grid grid;
    std::set<int> stations, months, hours;
    for (const AtlasCell& cell : atlas.cells) {
        months.insert(cell.month), hours.insert(cell.localHour);
        for (const AtlasStationCell& s : cell.stations)
            stations.insert(s.trend.station);
    }
    grid.stations.assign(stations.begin(), stations.end());
    grid.months.assign(months.begin(), months.end());
    grid.hours.assign(hours.begin(), hours.end());
    return grid;
}

size_t PositionOf(const std::vector<int>& sorted, int value)
{
    return static_cast<size_t>(std::lower_bound(sorted.begin(), sorted.end(), value) - sorted.begin());
}

} // namespace

void WriteAtlasNetcdf(const std::filesystem::path& file, const Store& store, const FitRequest& request,
                      const TrendAtlas& atlas, const std::string& options, const std::string& program)
{
    const Grid grid = GridOf(atlas);
    const size_t cells = grid.stations.size() * grid.months.size() * grid.hours.size();
    const double nan = std::nan("");
    std::map<std::string, std::vector<double>> reals;
    for (const char* name : {"per_decade", "se_robust", "ci95_lo", "ci95_hi", "p"})
        reals[name].assign(cells, nan);
    std::vector<signed char> significant(cells, -1);
    std::vector<int> pairs(cells, -1), years(cells, -1);
    const size_t pooledCells = grid.months.size() * grid.hours.size();
    std::map<std::string, std::vector<double>> pooled;
    for (const char* name : {"pooled_per_decade", "pooled_ci95_lo", "pooled_ci95_hi", "pooled_p"})
        pooled[name].assign(pooledCells, nan);
    std::vector<signed char> pooledSignificant(pooledCells, -1);
    std::vector<int> pooledStations(pooledCells, 0);
    for (const AtlasCell& cell : atlas.cells) {
        const size_t m = PositionOf(grid.months, cell.month), h = PositionOf(grid.hours, cell.localHour);
        for (const AtlasStationCell& s : cell.stations) {
            const StationTrend& t = s.trend;
            const size_t i = grid.At(PositionOf(grid.stations, t.station), m, h);
            reals["per_decade"][i] = t.perDecade, reals["se_robust"][i] = t.seRobust;
            reals["ci95_lo"][i] = t.ci95Robust.low, reals["ci95_hi"][i] = t.ci95Robust.high, reals["p"][i] = s.p;
            significant[i] = s.significantFdr ? 1 : 0, pairs[i] = t.n, years[i] = t.years;
        }
        if (const auto& mean = cell.pooled) {
            const size_t i = m * grid.hours.size() + h;
            pooled["pooled_per_decade"][i] = mean->meanRandom;
            pooled["pooled_ci95_lo"][i] = mean->ci95Random.low, pooled["pooled_ci95_hi"][i] = mean->ci95Random.high;
            pooled["pooled_p"][i] = cell.pooledP;
            pooledSignificant[i] = cell.pooledSignificantFdr ? 1 : 0, pooledStations[i] = mean->stations;
        }
    }
    size_t codeLength = 1, nameLength = 1;
    for (int s : grid.stations)
        codeLength = std::max(codeLength, store.StationCode[s].size()),
        nameLength = std::max(nameLength, store.StationName[s].size());
    const std::string unit = UnitOf(request.quantity, request.series);

    WriteThroughTemporary(file, [&](const std::string& temporary) {
        NetcdfFile nc{.shown = file};
        nc(nc.lib.create(temporary.c_str(), NC_CLOBBER | NC_NETCDF4 | NC_CLASSIC_MODEL, &nc.id));
        int station = 0, month = 0, hour = 0, codeChars = 0, nameChars = 0;
        nc(nc.lib.defDim(nc.id, "station", grid.stations.size(), &station));
        nc(nc.lib.defDim(nc.id, "month", grid.months.size(), &month));
        nc(nc.lib.defDim(nc.id, "local_hour", grid.hours.size(), &hour));
        nc(nc.lib.defDim(nc.id, "code_length", codeLength, &codeChars));
        nc(nc.lib.defDim(nc.id, "name_length", nameLength, &nameChars));
        const auto define = [&](const char* name, nc_type type, std::initializer_list<int> dims, const char* units,
                                const char* longName) {
            int id = 0;
            const std::vector<int> d(dims);
            nc(nc.lib.defVar(nc.id, name, type, static_cast<int>(d.size()), d.data(), &id));
            if (units)
                nc.Text(id, "units", units);
            nc.Text(id, "long_name", longName);
            return id;
        };
        const auto fill = [&](int id, nc_type type) {
            const double nanFill = nan;
            const int intFill = -1;
            const signed char byteFill = -1;
            nc(type == NC_DOUBLE ? nc.lib.defVarFill(nc.id, id, 0, &nanFill)
               : type == NC_INT  ? nc.lib.defVarFill(nc.id, id, 0, &intFill)
                                 : nc.lib.defVarFill(nc.id, id, 0, &byteFill));
        };
        const int codeVar = define("station_code", NC_CHAR, {station, codeChars}, nullptr, "URSI station code");
        const int nameVar = define("station_name", NC_CHAR, {station, nameChars}, nullptr, "station name");
        const int latVar = define("lat", NC_DOUBLE, {station}, "degrees_north", "latitude");
        const int lonVar = define("lon", NC_DOUBLE, {station}, "degrees_east", "longitude");
        const int monthVar = define("month", NC_INT, {month}, nullptr, "month of the year, 1-12");
        const int hourVar = define("local_hour", NC_INT, {hour}, nullptr, "local time hour, 0-23");
        const std::string perDecade = unit + " per decade";
        std::map<std::string, int> ids;
        const std::map<std::string, std::pair<const char*, const char*>> described = {
            {"per_decade", {perDecade.c_str(), "trend of the residuals per decade"}},
            {"se_robust", {perDecade.c_str(), "standard error of the robust interval"}},
            {"ci95_lo", {perDecade.c_str(), "low end of the robust 95% interval"}},
            {"ci95_hi", {perDecade.c_str(), "high end of the robust 95% interval"}},
            {"p", {"1", "two-sided p, t with the robust interval's degrees of freedom"}},
            {"pooled_per_decade", {perDecade.c_str(), "random-effects mean of the stations' trends (REML tau2)"}},
            {"pooled_ci95_lo", {perDecade.c_str(), "low end of the HKSJ 95% interval of the mean"}},
            {"pooled_ci95_hi", {perDecade.c_str(), "high end of the HKSJ 95% interval of the mean"}},
            {"pooled_p", {"1", "two-sided p of the random-effects mean, t with K - 1 degrees of freedom"}}};
        for (const auto& [name, values] : reals) {
            ids[name] = define(name.c_str(), NC_DOUBLE, {station, month, hour}, described.at(name).first,
                               described.at(name).second);
            fill(ids[name], NC_DOUBLE);
        }
        for (const auto& [name, values] : pooled) {
            ids[name] =
                define(name.c_str(), NC_DOUBLE, {month, hour}, described.at(name).first, described.at(name).second);
            fill(ids[name], NC_DOUBLE);
        }
        const int significantVar = define("significant_fdr", NC_BYTE, {station, month, hour}, nullptr,
                                          "rejected by Benjamini-Hochberg at the atlas's q over all station-cells");
        const int pooledSignificantVar = define("pooled_significant_fdr", NC_BYTE, {month, hour}, nullptr,
                                                "rejected by Benjamini-Hochberg at q over the pooled means");
        for (int id : {significantVar, pooledSignificantVar})
            fill(id, NC_BYTE);
        const int nVar = define("n", NC_INT, {station, month, hour}, nullptr, "pairs of the trend");
        const int yearsVar = define("years", NC_INT, {station, month, hour}, nullptr, "years with pairs");
        const int pooledStationsVar = define("pooled_stations", NC_INT, {month, hour}, nullptr, "stations pooled");
        for (int id : {nVar, yearsVar})
            fill(id, NC_INT);
        // The stations' codes and places as coordinates of every field over them (CF).
        for (int id : {ids["per_decade"], ids["se_robust"], ids["ci95_lo"], ids["ci95_hi"], ids["p"], significantVar,
                       nVar, yearsVar})
            nc.Text(id, "coordinates", "station_code station_name lat lon");
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"title", "fof2db trend atlas"},
                 {"Conventions", "CF-1.8"},
                 {"method", kAtlasMethod},
                 {"quantity", QuantityNameOf(request.quantity, request.series)},
                 {"units", unit},
                 {"proxy", InfoOf(request.proxy).option},
                 {"flux_record", std::string("f107.bin: ") + FluxKindName(ReadFluxKind(store.Folder / kFluxKindFile))},
                 {"options", options},
                 {"source", program}})
            nc.Text(NC_GLOBAL, name, value);
        nc(nc.lib.putAttDouble(nc.id, NC_GLOBAL, "fdr_q", NC_DOUBLE, 1, &atlas.fdrQ));
        nc(nc.lib.enddef(nc.id));

        std::vector<char> codes(grid.stations.size() * codeLength, '\0'),
            names(grid.stations.size() * nameLength, '\0');
        std::vector<double> lat, lon;
        for (size_t i = 0; i < grid.stations.size(); ++i) {
            const int s = grid.stations[i];
            std::copy(store.StationCode[s].begin(), store.StationCode[s].end(), codes.data() + i * codeLength);
            std::copy(store.StationName[s].begin(), store.StationName[s].end(), names.data() + i * nameLength);
            lat.push_back(store.Latitude[s]), lon.push_back(store.Longitude[s]);
        }
        std::vector<int> months;
        for (int m : grid.months)
            months.push_back(m + 1);
        nc(nc.lib.putVarText(nc.id, codeVar, codes.data()));
        nc(nc.lib.putVarText(nc.id, nameVar, names.data()));
        nc(nc.lib.putVarDouble(nc.id, latVar, lat.data()));
        nc(nc.lib.putVarDouble(nc.id, lonVar, lon.data()));
        nc(nc.lib.putVarInt(nc.id, monthVar, months.data()));
        nc(nc.lib.putVarInt(nc.id, hourVar, grid.hours.data()));
        for (const auto* group : {&reals, &pooled})
            for (const auto& [name, values] : *group)
                nc(nc.lib.putVarDouble(nc.id, ids[name], values.data()));
        nc(nc.lib.putVarSchar(nc.id, significantVar, significant.data()));
        nc(nc.lib.putVarSchar(nc.id, pooledSignificantVar, pooledSignificant.data()));
        nc(nc.lib.putVarInt(nc.id, nVar, pairs.data()));
        nc(nc.lib.putVarInt(nc.id, yearsVar, years.data()));
        nc(nc.lib.putVarInt(nc.id, pooledStationsVar, pooledStations.data()));
        const int closing = nc.id;
        nc.id = -1;
        nc(nc.lib.close(closing));
        return true;
    });
}

} // namespace fof2
