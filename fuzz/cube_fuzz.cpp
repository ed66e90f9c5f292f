// fof2db — GPL-3.0-or-later
// The cube reader (whole and by month) on any bytes, for a year list with a leap
// year, a year before the flux record and one after it, then the views and fits.
#include "fuzz_db.h"

#include "analysis/fit.h"
#include "analysis/selection.h"
#include "analysis/station_view.h"
#include "store/station_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto station = fuzz::EnterDatabase();
    static const bool list = [&] {
        fuzz::Write(station / "fof2.log", std::string("1960 0 0\n1957 0 0\n2040 0 0\n"));
        return true;
    }();
    (void)list;
    fuzz::Write(station / "fof2.dat", data, size);
    fof2::Store& store = fuzz::LoadedStore();
    const int month = size > 0 ? data[0] % 12 : 0;
    try {
        fof2::ReadYearList(store, 0, fof2::YearListEcho::Quiet, fuzz::kIgnore);
        fof2::ReadMonthData(store, 0, month, fuzz::kIgnore);
        fof2::ReadHourlyData(store, 0, fuzz::kIgnore);
        for (bool allMonths : {false, true})
            for (bool allHours : {false, true})
                fof2::ViewPoints(
                    store,
                    {.station = 0, .month = month, .localHour = 12, .allMonths = allMonths, .allHours = allHours});
        for (int h = 0; h < 24; h += 5)
            for (fof2::Quantity quantity : {fof2::Quantity::FoF2, fof2::Quantity::Ne})
                fof2::Regress(store, {.station = 0, .month = month, .localHour = h, .quantity = quantity});
    } catch (const fof2::Fof2Error&) {
    }
    return 0;
}
