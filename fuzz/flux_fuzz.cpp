// fof2db — GPL-3.0-or-later
// The flux reader on any bytes, then the overview plot of what it read.
#include "fuzz_db.h"

#include "analysis/plot_points.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::EnterDatabase();
    static fof2::Store* store = new fof2::Store;
    std::memset(store->Flux, 0, sizeof store->Flux);
    fuzz::Write("fuzz-f107.bin", data, size);
    try {
        const fof2::FluxLoad load = fof2::LoadFlux(*store, fuzz::kIgnore, "fuzz-f107.bin");
        fof2::FluxOverview(*store, load);
    } catch (const fof2::Fof2Error&) {
    }
    return 0;
}
