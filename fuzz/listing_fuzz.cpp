// fof2db — GPL-3.0-or-later
// The listing reader on any bytes: the columns by name, then by a column and a
// least confidence score that the input's first byte chooses.
#include "archive_fuzz.h"

#include "archive/csv_listing.h"
#include "store/error.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int choice = size > 0 ? data[0] : 0;
    for (const fof2::ListingOptions& options :
         {fof2::ListingOptions{}, fof2::ListingOptions{.column = 2 + choice % 4, .minCs = choice % 7 - 1}}) {
        fof2::ReadLog log;
        fof2::ImportedHours hours;
        fof2::CsvSoundings soundings(hours);
        try {
            soundings.Read(fof2::TextLines(text, "fuzz", log), "fuzz", options, log);
        } catch (const fof2::Fof2Error&) {
        }
        (void)soundings.ScoreSummary();
        fuzz::CheckHours(hours);
    }
    return 0;
}
