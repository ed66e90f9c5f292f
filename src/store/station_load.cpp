// fof2db — GPL-3.0-or-later
#include "station_load.h"

#include "error.h"
#include "format.h"
#include "paths.h"
#include "station_files.h"

namespace fof2 {

void CheckLoaded(const Store& store, int station)
{
    CheckStation(store, station);
    if (store.LoadedStation != station)
        throw Fof2Error(
            Message("Данные станции %1 не загружены; выберите станцию в списке", {store.StationCode[station]}));
}

void SelectStation(Store& store, int station, const Echo& memo)
{
    CheckStation(store, station);
    memo(Message::Verbatim(store.StationName[station]));
    memo(Message("Долгота %1", {Format("%.1f", store.Longitude[station])}));
    memo(Message("Широта %1", {Format("%.1f", store.Latitude[station])}));
    // The offset is shown truncated to whole minutes after rounding longitude/15 to a float.
    const float x = static_cast<float>(static_cast<long double>(store.Longitude[station]) * (1.0L / 15));
    const int hours = static_cast<int>(x);
    const int minutes = static_cast<int>((static_cast<long double>(x) - hours) * 60);
    memo(Message::Verbatim(Format("LT=UT+ %02d:%02d", hours, minutes)));
    ReadYearList(store, station, YearListEcho::Shown, memo);
    ReadHourlyData(store, station, memo);
}

void LoadStationQuietly(Store& store, int station, const Echo& note, Characteristic c)
{
    ReadYearList(store, station, YearListEcho::Quiet, note);
    ReadHourlyData(store, station, note, c);
}

void LoadStationMonth(Store& store, int station, int month, const Echo& note, Characteristic c)
{
    ReadYearList(store, station, YearListEcho::Quiet, note);
    ReadMonthData(store, station, month, note, c);
}

} // namespace fof2
