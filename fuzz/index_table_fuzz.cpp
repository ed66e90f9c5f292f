// fof2db — GPL-3.0-or-later
// The index-table readers on any bytes: every day they give is a real date of the
// flux table's years, with an F10.7 above 0 and at most 10 000 and an Ap of 0 to
// 400, each finite, and a further proxy's value finite and above 0.
#include "archive/archive_file.h"
#include "archive/index_tables.h"
#include "store/calendar.h"
#include "store/error.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {
void Check(const fof2::DailyValues& days, float low, float high, bool lowIncluded)
{
    for (const auto& [date, value] : days)
        if (!fof2::HasFluxSlot(date / 10000) || !fof2::IsGregorianDate(date / 10000, date / 100 % 100, date % 100) ||
            !std::isfinite(value) || value > high || value < low || (!lowIncluded && value == low))
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool adjusted : {false, true}) {
        fof2::ReadLog log;
        fof2::DailyIndices indices;
        try {
            fof2::ReadIndexTable(fof2::TextLines(text, "fuzz", log), "fuzz", adjusted, indices, log);
        } catch (const fof2::Fof2Error&) {
        }
        Check(indices.flux, 0, 10000, false);
        Check(indices.ap, 0, 400, true);
    }
    fof2::ReadLog log;
    fof2::DailyValues proxy;
    fof2::ReadProxyTable(fof2::TextLines(text, "fuzz", log), "fuzz", proxy, log);
    Check(proxy, 0, 3.4e38f, false);
    return 0;
}
