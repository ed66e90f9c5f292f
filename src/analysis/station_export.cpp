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

// The rows go to the file in pieces of about this size, so that memory stays
// the same whatever the station's size.
constexpr size_t kPieceBytes = 1 << 20;

} // namespace

StationExport SaveStationData(Store& store, const Selection& selection)
{
    CheckLoaded(store, selection.station);
    StationExport result{StationFile(store, selection.station, FileName(selection))};
    StreamedFile file(result.file);
    std::string text;
    text.reserve(kPieceBytes + 256);
    // Each row is "%02d-%02d-%4d [%02d ]%.1f %.0f %.1f\n" of day, month, year, UT
    // hour, foF2, Ne and the day's F10.7, printed without printf.
    ForEachPresent(store, WalkOf(store, selection, WalkedYears::WithFlux), [&](int y, int m, int d, int h, float v) {
        const int year = store.Years[y];
        AppendTwoDigits(text, d + 1);
        text += '-';
        AppendTwoDigits(text, m + 1);
        text += '-';
        AppendInt(text, year, 4);
        text += ' ';
        if (selection.allHours) {
            AppendTwoDigits(text, h);
            text += ' ';
        }
        AppendFixed1(text, v);
        text += ' ';
        AppendFixed0(text, NeOf(v));
        text += ' ';
        AppendFixed1(text, store.Flux[year - kFluxFirstYear][m][d]);
        text += '\n';
        ++result.rows;
        if (text.size() >= kPieceBytes) {
            file.Append(text);
            text.clear();
        }
    });
    file.Append(text);
    file.Commit();
    return result;
}

} // namespace fof2
