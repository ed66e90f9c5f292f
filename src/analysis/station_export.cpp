// fof2db — GPL-3.0-or-later
#include "station_export.h"

#include "store/calendar.h"
#include "store/file_io.h"
#include "store/format.h"
#include "store/paths.h"
#include "store/station_load.h"
#include "store/walk.h"

namespace fof2 {
namespace {

std::string FileName(const Selection& s)
{
    if (s.allMonths)
        return s.allHours ? "fof2_all.txt" : Format("fof2_t%02d.txt", s.localHour);
    return s.allHours ? Format("fof2_m%02d.txt", s.month + 1)
                      : Format("fof2_m%02d_t%02d.txt", s.month + 1, s.localHour);
}

} // namespace

StationExport SaveStationData(Store& store, const Selection& selection)
{
    CheckLoaded(store, selection.station);
    StationExport result{StationFile(store, selection.station, FileName(selection))};
    std::string text;
    ForEachPresent(store, WalkOf(store, selection, WalkedYears::WithFlux), [&](int y, int m, int d, int h, float v) {
        const int year = store.Years[y];
        const float flux = store.Flux[year - kFluxFirstYear][m][d];
        text += selection.allHours
                    ? Format("%02d-%02d-%4d %02d %.1f %.0f %.1f\n", d + 1, m + 1, year, h, v, NeOf(v), flux)
                    : Format("%02d-%02d-%4d %.1f %.0f %.1f\n", d + 1, m + 1, year, v, NeOf(v), flux);
        ++result.rows;
    });
    WriteFileAtomically(result.file, text);
    return result;
}

} // namespace fof2
