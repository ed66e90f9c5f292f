// fof2db — GPL-3.0-or-later
// The readers of files that name their station in their records, IIWG, SAO-XML,
// SAO 4 and NICT, on any bytes: their counts, indexes, columns, elements,
// encodings and times, with the qualified values kept or not as the input's
// first byte chooses.
#include "archive_fuzz.h"

#include "archive/iiwg.h"
#include "archive/nict.h"
#include "archive/sao4.h"
#include "archive/sao_xml.h"
#include "store/error.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool keepQualified = size > 0 && data[0] % 2;
    for (const auto read : {fof2::ReadIiwg, fof2::ReadSaoXml, fof2::ReadSao4}) {
        fof2::ReadLog log;
        fof2::ImportedHours hours;
        fof2::HourSampler sampler(hours);
        std::optional<fof2::ListedStation> station;
        try {
            read(fof2::TextLines(text, "fuzz", log), "fuzz", keepQualified, sampler, station, log);
        } catch (const fof2::Fof2Error&) {
        }
        fuzz::CheckHours(hours);
    }
    fof2::ReadLog log;
    fof2::ImportedHours hours;
    fof2::HourSampler sampler(hours);
    std::optional<std::string> station;
    try {
        fof2::ReadNict(fof2::TextLines(text, "fuzz", log), "fuzz", keepQualified, sampler, station, log);
    } catch (const fof2::Fof2Error&) {
    }
    fuzz::CheckHours(hours);
    return 0;
}
