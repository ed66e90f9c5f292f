// fof2db — GPL-3.0-or-later
#pragma once
#include "paths.h"
#include "sinks.h"
#include "store.h"

namespace fof2 {

// Refuses to work without a loaded station, or on another one than asked for.
void CheckLoaded(const Store& store, int station);

// Selecting a station: writes its name, "Долгота %.1f", "Широта %.1f" and the
// local time offset "LT=UT+ %02d:%02d", then reads its year list (echoed) and
// its cube, so that it becomes the loaded station.
void SelectStation(Store& store, int station, const Echo& memo);

// Loads a station's year list and cube without a word.
void LoadStationQuietly(Store& store, int station, const Echo& note, Characteristic c = Characteristic::FoF2);

// Loads a station's year list and only month m of its cube, without a word:
// all that a fit of that month needs.
void LoadStationMonth(Store& store, int station, int month, const Echo& note, Characteristic c = Characteristic::FoF2);

} // namespace fof2
