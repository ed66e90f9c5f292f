// fof2db — GPL-3.0-or-later
// Loading what an analysis reads of a station: foF2, another characteristic's
// cube, or hmF2 derived from M(3000)F2 hour by hour as the cubes are read.
#pragma once
#include "store/characteristics.h"
#include "store/sinks.h"
#include "store/store.h"

namespace fof2 {

// The station's year list and the series' values of every month (month −1) or
// of one, into Hourly. A derived hmF2 takes the station's M(3000)F2 and, for
// Bilitza's and Dudeney's formulas, its foF2 and foE (or the CCIR foE where
// modelFoE and none was measured) and the month's R12 as the model takes it
// (solar_driver.h); an hour without them is left out, and counted in a note.
// A station without the cubes the series needs is a Fof2Error naming them.
void LoadSeries(Store& store, int station, int month, const Series& series, const Echo& note);

// Whether the station holds the cubes the series is read from (fof2.dat is
// not looked at: every station has it, or fails as it always has).
bool HoldsSeries(const Store& store, int station, const Series& series);

// Refuses a station not loaded, or loaded with other values than the series'.
void CheckLoadedSeries(const Store& store, int station, const Series& series);

} // namespace fof2
