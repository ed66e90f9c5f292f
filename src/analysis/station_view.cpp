// fof2db — GPL-3.0-or-later
#include "station_view.h"

#include "store/calendar.h"
#include "store/station_load.h"

namespace fof2 {

// The store comes in already loaded with the selected station; its year bounds and PlotX are
// overwritten here, so two views cannot share a store at the same time.
StationView ViewPoints(Store& store, const Selection& selection)
{
    CheckLoaded(store, selection.station);
    StationView view;
    const bool one = selection.OneMonthAndHour();
    // The bounds start crossed, so that the first plotted year can pull both to itself; a walk
    // with no values leaves them crossed.
    store.MaxYear = 1958;
    store.MinYear = 2100;
    view.positions = selection.allMonths ? Position::Calendar : Position::MonthStretched;
    if (selection.allMonths && selection.allHours) {
        view.values.reserve(static_cast<size_t>(store.YearCount) * 366 * 24);
        view.sources.reserve(view.values.capacity());
    }
    const Walk walk = WalkOf(store, selection, one ? WalkedYears::WithFlux : WalkedYears::All);
    ForEachPresent(store, walk, [&](int y, int m, int d, int h, float) {
        AddHourPoint(store, view.values, y, m, d, h, view.positions);
        view.sources.push_back({store.Years[y], m, d, h});
        if (one) {
            store.PlotX = DayPosition(store, store.Years[y], m, d);
            view.fluxMarkers.push_back({store.PlotX, store.Flux[store.Years[y] - kFluxFirstYear][m][d]});
        }
    });
    // Taken before the fit, which is handed the same mutable store, so that the view keeps the
    // years of its own walk.
    view.minYear = store.MinYear;
    view.maxYear = store.MaxYear;
    if (one)
        view.fit = Regress(store, FitRequestOf(selection));
    return view;
}

} // namespace fof2
