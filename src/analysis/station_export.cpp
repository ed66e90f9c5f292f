// fof2db — GPL-3.0-or-later
#include "station_export.h"

#include "store/calendar.h"
#include "store/file_io.h"
#include "store/format.h"
#include "store/paths.h"

namespace fof2 {
namespace {

std::string FileName(const Selection& s)
{
    if (s.allMonths)
        return s.allHours ? "fof2_all.txt" : Format("fof2_t%02d.txt", s.lt);
    return s.allHours ? Format("fof2_m%02d.txt", s.month + 1) : Format("fof2_m%02d_t%02d.txt", s.month + 1, s.lt);
}

} // namespace

std::filesystem::path SaveStationData(Store& store, int station, const Selection& selection)
{
    CheckLoaded(store, station);
    const auto file = StationFile(store, station, FileName(selection));
    const int ut = UtHourOf(store, selection.lt, station);
    const int firstMonth = selection.allMonths ? 0 : selection.month;
    const int lastMonth = selection.allMonths ? 11 : selection.month;
    const int firstHour = selection.allHours ? 0 : ut;
    const int lastHour = selection.allHours ? 23 : ut;
    std::string text;
    for (int y = 0; y < store.YearCount; ++y) {
        const int year = store.Years[y];
        if (!HasFluxSlot(year))
            continue;
        SetFebruary(store, year);
        for (int m = firstMonth; m <= lastMonth; ++m)
            for (int d = 0; d < store.MonthDays[m]; ++d)
                for (int h = firstHour; h <= lastHour; ++h) {
                    const float v = store.Hourly[y][m][d][h];
                    if (!IsPresent(v))
                        continue;
                    const float flux = store.Flux[year - kFluxFirstYear][m][d];
                    text += selection.allHours
                                ? Format("%02d-%02d-%4d %02d %.1f %.0f %.1f\n", d + 1, m + 1, year, h, v, NeOf(v), flux)
                                : Format("%02d-%02d-%4d %.1f %.0f %.1f\n", d + 1, m + 1, year, v, NeOf(v), flux);
                }
    }
    WriteFileAtomically(file, text);
    return file;
}

} // namespace fof2
