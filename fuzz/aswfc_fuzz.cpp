// fof2db — GPL-3.0-or-later
// The ASWFC reader on any bytes, with and without the qualified values.
#include "archive_fuzz.h"

#include "archive/aswfc.h"
#include "store/error.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool keepQualified : {false, true}) {
        fof2::ReadLog log;
        fof2::ImportedHours hours;
        std::optional<int> station;
        try {
            fof2::ReadAswfc(fof2::TextLines(text, "fuzz", log), "fuzz", keepQualified, station, hours, log);
        } catch (const fof2::Fof2Error&) {
        }
        fuzz::CheckHours(hours);
    }
    return 0;
}
