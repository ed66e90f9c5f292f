// fof2db — GPL-3.0-or-later
#include "calendar.h"
#include "characteristics.h"
#include "error.h"
#include "file_io.h"
#include "format.h"
#include "paths.h"
#include "station_files.h"
#include "text_scan.h"

#include <cstring>
#include <optional>

namespace fof2 {
namespace {

constexpr size_t kDayBytes = 24 * sizeof(float);

void NoteShortCube(const std::filesystem::path& file, size_t daysInFile, size_t daysNeeded, const Echo& note)
{
    if (daysInFile < daysNeeded)
        note(Message("Файл %1 короче списка лет: прочитано суток %2 из %3, остальные считаются пропущенными",
                     {ShownPath(file), daysInFile, daysNeeded}));
}

} // namespace

YearListScan ScanYearList(std::string_view text)
{
    YearListScan scan;
    TextScanner numbers(text);
    for (;;) {
        const auto year = numbers.Integer();
        const auto a = year ? numbers.Integer() : std::nullopt;
        const auto b = a ? numbers.Integer() : std::nullopt;
        if (!b)
            break;
        if (*year < kEarliestYear || *year > kLatestYear) {
            scan.yearOutOfRange = *year;
            break;
        }
        if (scan.lines.size() == kMaxYears) {
            scan.more = true;
            break;
        }
        scan.lines.push_back({*year, *a, *b});
    }
    return scan;
}

std::vector<int> ListedYears(const Store& store, int station)
{
    std::vector<int> years;
    try {
        for (const YearLine& line :
             ScanYearList(ReadWholeFile(StationFile(store, station, "fof2.log"), kMaxYearListBytes)).lines)
            years.push_back(line.year);
    } catch (const Fof2Error&) {
        years.clear();
    }
    return years;
}

void ReadYearList(Store& store, int station, YearListEcho shown, const Echo& echo)
{
    const auto file = StationFile(store, station, "fof2.log");
    store.LoadedStation = -1;
    store.YearCount = 0;
    const bool quiet = shown == YearListEcho::Quiet;
    if (!quiet)
        echo(Message::Verbatim(ShownPath(file)));
    const YearListScan scan = ScanYearList(ReadWholeFile(file, kMaxYearListBytes));
    for (const YearLine& line : scan.lines) {
        store.Years[store.YearCount++] = line.year;
        if (!quiet)
            echo(Message::Verbatim(Format("%d %d %d", line.year, line.a, line.b)));
    }
    if (scan.yearOutOfRange)
        echo(Message("В списке лет %1 год %2 вне диапазона %3…%4: список окончен на нём",
                     {ShownPath(file), *scan.yearOutOfRange, kEarliestYear, kLatestYear}));
    if (scan.more)
        echo(Message("В списке лет %1 больше %2 лет: взяты первые %2", {ShownPath(file), kMaxYears}));
}

// Reads the days of the chosen months of every year of the station's cube into
// the store, in one opening and as few reads as the file's layout allows; days
// the file does not reach are zero.
template <class Chosen>
static void ReadCubeMonths(Store& store, int station, const Echo& note, Characteristic c, Chosen&& chosen)
{
    const CharacteristicInfo& info = InfoOf(c);
    const auto file = StationFile(store, station, info.file);
    store.LoadedStation = -1;
    store.Held = c;
    std::error_code ignored;
    if (c != Characteristic::FoF2 && !std::filesystem::exists(file, ignored))
        throw Fof2Error(Message("У станции %1 нет значений %2 (нет файла %3)",
                                {store.StationCode[station], info.name, ShownPath(file)}));
    std::vector<FileRange> ranges;
    size_t day = 0; // day number in the file of the month's 1st
    for (int y = 0; y < store.YearCount; ++y) {
        SetFebruary(store, store.Years[y]);
        for (int m = 0; m < 12; ++m) {
            const auto days = static_cast<size_t>(store.MonthDays[m]);
            if (chosen(m))
                ranges.push_back({day * kDayBytes, days * kDayBytes, store.Hourly[y][m]});
            day += days;
        }
    }
    const size_t daysInFile = ReadFileRanges(file, ranges, kMaxCubeBytes) / kDayBytes;
    for (const FileRange& range : ranges)
        for (size_t d = 0; d < range.length / kDayBytes; ++d)
            if (range.offset / kDayBytes + d >= daysInFile)
                std::memset(static_cast<char*>(range.into) + d * kDayBytes, 0, kDayBytes);
    if (c == Characteristic::FoF2)
        NoteShortCube(file, daysInFile, day, note);
}

void ReadHourlyData(Store& store, int station, const Echo& note, Characteristic c)
{
    ReadCubeMonths(store, station, note, c, [](int) { return true; });
    store.LoadedStation = station;
}

void ReadMonthData(Store& store, int station, int month, const Echo& note, Characteristic c)
{
    ReadCubeMonths(store, station, note, c, [month](int m) { return m == month; });
}

} // namespace fof2
