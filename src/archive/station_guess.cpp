// fof2db — GPL-3.0-or-later
#include "station_guess.h"

#include "archive_file.h"
#include "aswfc.h"
#include "csv_listing.h"

#include "store/text_scan.h"

#include <algorithm>
#include <cmath>

namespace fof2 {
namespace {

// The station number of an ASWFC file: columns 1–4 of its first record, or the
// first four digits of a name SSSSPP.YY (perhaps .gz) when it holds no record.
std::optional<int> AswfcNumberOf(const std::filesystem::path& file)
{
    ReadLog log;
    std::optional<int> number;
    bool record = false;
    FileLines(file, file.string(), log)(EachLine([&](long, std::string_view line) {
        if (line.find_first_not_of(' ') == std::string_view::npos)
            return true;
        record = true;
        if (line.size() >= 12 && Digits(line.substr(0, 12)))
            number = ParseWhole<int>(line.substr(0, 4));
        return false;
    }));
    if (record)
        return number;
    std::string name = file.filename().string();
    if (name.ends_with(".gz"))
        name.resize(name.size() - 3);
    if (name.size() == 9 && name[6] == '.' && Digits(name.substr(0, 6)) && Digits(name.substr(7)))
        return ParseWhole<int>(std::string_view(name).substr(0, 4));
    return std::nullopt;
}

} // namespace

int CatalogueStationAt(const Store& catalogue, float latitude, float longitude)
{
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < catalogue.StationCount; ++i) {
        // Longitudes are written both as −180…180 and as 0…360.
        const double east = std::fabs(std::remainder(catalogue.Longitude[i] - longitude, 360.0));
        const double distance = std::max(east, std::fabs(double{catalogue.Latitude[i]} - latitude));
        if (distance <= 0.5 && (best < 0 || distance < bestDistance))
            best = i, bestDistance = distance;
    }
    return best;
}

std::optional<StationGuess> GuessStation(const std::filesystem::path& file, const Store& catalogue)
{
    if (std::optional<ListedStation> listed = StationNamedIn(file))
        return StationGuess{.code = listed->code, .record = listed->record};
    const std::optional<int> number = AswfcNumberOf(file);
    const AswfcStation* known = number ? FindAswfcStation(*number) : nullptr;
    if (!known)
        return std::nullopt;
    StationGuess guess{.record = {known->name, known->longitude, known->latitude}, .aswfcNumber = number};
    if (const int at = CatalogueStationAt(catalogue, known->latitude, known->longitude); at >= 0)
        guess.code = catalogue.StationCode[at];
    return guess;
}

} // namespace fof2
