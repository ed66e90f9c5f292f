// fof2db — GPL-3.0-or-later
#include "station_info.h"

#include "format.h"
#include "paths.h"
#include "readers.h"

namespace fof2 {

void SelectStation(Store& store, int station, const Echo& memo)
{
    CheckStation(store, station);
    memo(store.StationName[station]);
    memo(Format("Долгота %.1f", store.Longitude[station]));
    memo(Format("Широта %.1f", store.Latitude[station]));
    // The offset is shown truncated to whole minutes after rounding longitude/15 to a float.
    const float x = static_cast<float>(static_cast<long double>(store.Longitude[station]) * (1.0L / 15));
    const int hours = static_cast<int>(x);
    const int minutes = static_cast<int>((static_cast<long double>(x) - hours) * 60);
    memo(Format("LT=UT+ %02d:%02d", hours, minutes));
    ReadYearList(store, station, false, memo);
    ReadHourlyData(store, station, memo);
}

void LoadStationQuietly(Store& store, int station, const Echo& note)
{
    ReadYearList(store, station, true, note);
    ReadHourlyData(store, station, note);
}

void LoadStationMonth(Store& store, int station, int month, const Echo& note)
{
    ReadYearList(store, station, true, note);
    ReadMonthData(store, station, month, note);
}

} // namespace fof2
