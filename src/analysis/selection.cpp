// fof2db — GPL-3.0-or-later
#include "selection.h"

#include "store/calendar.h"

namespace fof2 {

Walk WalkOf(const Store& store, const Selection& selection, WalkedYears years)
{
    const int ut = UtHourOf(store, selection.localHour, selection.station);
    return {.fluxYearsOnly = years == WalkedYears::WithFlux,
            .firstMonth = selection.allMonths ? 0 : selection.month,
            .lastMonth = selection.allMonths ? 11 : selection.month,
            .firstHour = selection.allHours ? 0 : ut,
            .lastHour = selection.allHours ? 23 : ut};
}

FitRequest FitRequestOf(const Selection& selection)
{
    return {.station = selection.station,
            .month = selection.month,
            .localHour = selection.localHour,
            .quantity = selection.quantity,
            .series = selection.series,
            .maps = selection.maps,
            .dailyModel = selection.dailyModel,
            .ig12Source = selection.ig12Source,
            .proxy = selection.proxy};
}

} // namespace fof2
