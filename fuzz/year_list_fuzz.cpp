// fof2db — GPL-3.0-or-later
// The year-list reader, then a cube of a fixed size read for those years and
// the analyses that index the flux table by them.
#include "fuzz_db.h"

#include "analysis/fit.h"
#include "analysis/selection.h"
#include "analysis/station_view.h"
#include "store/station_files.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto station = fuzz::EnterDatabase();
    static const bool cube = [&] {
        std::vector<float> values(3 * 366 * 24);
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<float>(i % 97) * 0.15f;
        fuzz::Write(station / "fof2.dat", values.data(), values.size() * sizeof(float));
        return true;
    }();
    (void)cube;
    fuzz::Write(station / "fof2.log", data, size);
    fof2::Store& store = fuzz::LoadedStore();
    try {
        fof2::ReadYearList(store, 0, fof2::YearListEcho::Shown, fuzz::kIgnore);
        fof2::ReadHourlyData(store, 0, fuzz::kIgnore);
        for (bool allMonths : {false, true})
            for (bool allHours : {false, true})
                fof2::ViewPoints(
                    store, {.station = 0, .month = 1, .localHour = 12, .allMonths = allMonths, .allHours = allHours});
        fof2::Regress(store, {.station = 0, .month = 1, .localHour = 12, .quantity = fof2::Quantity::Ne});
        fof2::ReadYearList(store, 0, fof2::YearListEcho::Quiet, fuzz::kIgnore);
        fof2::ReadMonthData(store, 0, 1, fuzz::kIgnore);
    } catch (const fof2::Fof2Error&) {
    }
    return 0;
}
