// fof2db — GPL-3.0-or-later
// The reference model beside the loaded station's observations, as the window
// shows it: the model's foF2 of each year at a month and local hour (the year's
// field and IG12, at the 15th), and one month's 24 local hours of the model
// beside the observed monthly medians of that year.
#pragma once
#include "plot_points.h"
#include "selection.h"

#include <array>
#include <string>
#include <vector>

namespace fof2 {

// For the selection's loaded station, at month-stretched positions (the 15th at
// the UT hour), for each year of the year list with flux, in the list's order.
std::vector<PlotPoint> ModelOfYears(const Store& store, const Selection& selection);

struct ModelDay {
    int year = 0, month = 0;
    double ig12 = 0;
    std::string ig12Source;
    std::array<double, 24> model{};    // by local hour
    std::array<double, 24> observed{}; // the month's median at that hour; NaN where no value
    std::array<int, 24> days{};        // the days each median is of
};

// For a loaded station; a Fof2Error when the flux record holds no IG12 for the
// month, ending with advice (none: the command line's, DriverFromFluxRecord).
ModelDay ModelDayOf(const Store& store, int station, int year, int month, Maps maps, const std::string& advice = {});

} // namespace fof2
