// fof2db — GPL-3.0-or-later
// What the user has chosen, read from the controls (or the command line) once:
// the view, the export and the fit of that choice all start from it.
#pragma once
#include "fit.h"

#include "store/walk.h"

namespace fof2 {

struct Selection {
    int station = -1;
    int month = 0;          // index 0–11, when not all months
    int localHour = 0;      // 0–23, when not all hours
    bool allMonths = false; // the two "Все" boxes
    bool allHours = false;
    Quantity quantity = Quantity::FoF2;
    Series series; // the characteristic read (the station is loaded with it)
    Proxy proxy = Proxy::F107;
    Maps maps = Maps::Ursi;  // the reference model's, for a departure from it
    bool dailyModel = false; // the model of each day rather than of its month
    Ig12Source ig12Source = Ig12Source::Auto;

    bool OneMonthAndHour() const { return !allMonths && !allHours; }
};

// Whether a walk takes every year of the year list or only those with flux.
enum class WalkedYears { All, WithFlux };

// The walk over the loaded station's data that the selection covers: all or one
// month, all hours or the UT hour of the local hour at the station.
Walk WalkOf(const Store& store, const Selection& selection, WalkedYears years);

// The fit of the selection's station, month and hour.
FitRequest FitRequestOf(const Selection& selection);

} // namespace fof2
