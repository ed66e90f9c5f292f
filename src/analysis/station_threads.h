// fof2db — GPL-3.0-or-later
// The stations of a catalogue walked on the machine's threads, for the analyses
// that fit every station alike (the trends of a month and hour, the atlas).
#pragma once
#include "store/sinks.h"
#include "store/store.h"

#include <functional>

namespace fof2 {

// Runs visit(own, station) once for every station of store's catalogue, on the
// machine's threads, each thread with a store of its own that holds store's
// catalogue and flux; the longest records go first, so that no thread is left
// with one at the end. The caller's thread walks too and alone tells progress.
// visit writes only what is its station's. A failure thrown by visit stops the
// other threads and is thrown on.
void ForEachStationOnThreads(const Store& store, const Progress& progress,
                             const std::function<void(Store& own, int station)>& visit);

} // namespace fof2
