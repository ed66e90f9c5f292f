// fof2db — GPL-3.0-or-later
#include "database_writer.h"

#include "store/calendar.h"
#include "store/catalogue.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/flux_file.h"
#include "store/format.h"
#include "store/paths.h"
#include "store/station_files.h"
#include "store/text_scan.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace fof2 {

namespace fs = std::filesystem;

FolderLock::FolderLock(const fs::path& file) : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666))
{
    if (fd_ < 0)
        throw Fof2Error(Message("Не удалось открыть файл блокировки «%1»: %2", {ShownPath(file), ErrnoReason(errno)}));
    while (::flock(fd_, LOCK_EX) != 0)
        if (errno != EINTR) {
            const int error = errno;
            ::close(fd_);
            throw Fof2Error(Message("Не удалось заблокировать «%1»: %2", {ShownPath(file), ErrnoReason(error)}));
        }
}

FolderLock::~FolderLock() { ::close(fd_); }

static fs::path Made(fs::path folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        throw Fof2Error(Message("Не удалось создать папку «%1»: %2", {ShownPath(folder), ErrnoReason(error.value())}));
    return folder;
}

HeldStationFolder::HeldStationFolder(fs::path station) : folder(Made(std::move(station))), lock_(folder / kLockName) { }

void WriteStationFiles(const HeldStationFolder& station, std::string_view yearList, std::string_view cube,
                       const std::vector<CharacteristicCube>& further)
{
    std::vector<FileContent> files;
    files.reserve(further.size() + 2);
    for (const CharacteristicCube& c : further)
        files.push_back({station.folder / InfoOf(c.id).file, c.bytes});
    files.push_back({station.folder / "fof2.dat", cube});
    files.push_back({station.folder / "fof2.log", yearList});
    WriteFilesAtomically(files);
}

void WriteStationOfValues(const fs::path& work, const std::string& code, const std::vector<int>& years,
                          const std::function<float(int year, int month, int day, int ut)>& value)
{
    std::vector<float> cube;
    std::string log;
    for (int year : years) {
        int daysWithData = 0, hoursPresent = 0;
        for (int m = 0; m < 12; ++m)
            for (int d = 0; d < DaysInMonth(year, m); ++d) {
                int present = 0;
                for (int ut = 0; ut < 24; ++ut) {
                    const float f = value(year, m, d, ut);
                    cube.push_back(f);
                    present += f > 0 ? 1 : 0;
                }
                daysWithData += present > 0;
                hoursPresent += present;
            }
        log += std::to_string(year) + " " + std::to_string(daysWithData) + " " + std::to_string(hoursPresent) + "\n";
    }
    const HeldStationFolder station(StationFolder(work, code).lexically_normal());
    WriteStationFiles(station, log, {reinterpret_cast<const char*>(cube.data()), cube.size() * sizeof(float)});
}

namespace {

// The year list, checked whole before anything is written: every line three
// integers as the reader takes them (a year within its range), no year twice,
// at most 56 lines. Anything else would lose the years after it.
std::vector<YearLine> ReadYearLines(const fs::path& file)
{
    if (!fs::exists(file))
        return {};
    const std::string text = ReadWholeFile(file, kMaxYearListBytes);
    std::vector<YearLine> lines;
    long number = 0;
    const auto refuse = [&](const Message& why) {
        throw Fof2Error(Message("Станция не обновлена, исправьте %1: строка %2 %3", {ShownPath(file), number, why}));
    };
    for (std::string_view rest = text; !rest.empty();) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        ++number;
        TextScanner numbers(line);
        if (!numbers.Token()) // a blank line
            continue;
        TextScanner scan(line);
        const auto year = scan.Integer(), a = year ? scan.Integer() : std::nullopt,
                   b = a ? scan.Integer() : std::nullopt;
        if (!b || scan.Token())
            refuse("не из трёх целых чисел «год дни часы»");
        if (*year < kEarliestYear || *year > kLatestYear)
            refuse(Message("называет год %1 вне %2…%3", {*year, kEarliestYear, kLatestYear}));
        for (const YearLine& earlier : lines)
            if (earlier.year == *year)
                refuse(Message("повторяет год %1", {*year}));
        if (lines.size() == static_cast<size_t>(kMaxYears))
            refuse(Message("лишняя: в списке лет не больше %1 строк", {kMaxYears}));
        lines.push_back({*year, *a, *b});
    }
    return lines;
}

struct StationYear {
    YearLine line;
    size_t first = 0; // its first hour in the cube
    bool touched = false;
};

// A cube of the station's years afterwards, the first `keptHours` read from the
// file as far as it holds whole days; the rest no value.
std::vector<float> KeptCube(const fs::path& file, size_t hours, size_t keptHours)
{
    std::vector<float> cube(hours, 0.0f);
    const size_t keptBytes = keptHours * sizeof(float);
    if (keptBytes > 0 && fs::exists(file)) {
        const uint64_t reached = ReadFileRanges(file, {{0, keptBytes, cube.data()}}, kMaxCubeBytes);
        if (reached < keptBytes) // a day cut short is no day
            std::fill(cube.begin() + static_cast<long>(reached / 96 * 24), cube.begin() + static_cast<long>(keptHours),
                      0.0f);
    }
    return cube;
}

// Puts one characteristic's imported hours into its cube; foF2's mark the years
// touched (the year list counts foF2 alone).
SeriesImport PutHours(const ImportedSeries& series, Characteristic c, std::vector<StationYear>& years,
                      std::vector<float>& cube)
{
    SeriesImport done;
    for (const auto& [year, imported] : series.years) {
        StationYear& y = *std::find_if(years.begin(), years.end(),
                                       [year = year](const StationYear& s) { return s.line.year == year; });
        float* day = cube.data() + y.first; // the cube's hours of the day walked
        for (int m = 0; m < 12; ++m)
            for (int d = 0; d < DaysInMonth(year, m); ++d, day += 24)
                for (int h = 0; h < 24; ++h) {
                    if (!imported.given[m][d][h])
                        continue;
                    done.replaced += IsPresentValue(c, day[h]);
                    day[h] = imported.value[m][d][h];
                    ++done.imported;
                    y.touched = y.touched || c == Characteristic::FoF2;
                }
    }
    return done;
}

std::string_view Bytes(const std::vector<float>& cube)
{
    return {reinterpret_cast<const char*>(cube.data()), cube.size() * sizeof(float)};
}

std::string Record(const std::string& code, const NewStation& s)
{
    std::string name = s.name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return IsBlank(c); }, '_');
    if (name.empty() || name.size() > kMaxTokenLength)
        throw Fof2Error("Название станции должно быть непустым и не длиннее 1000 знаков");
    if (!std::isfinite(s.longitude) || std::fabs(s.longitude) > 360 || !std::isfinite(s.latitude) ||
        std::fabs(s.latitude) > 90)
        throw Fof2Error(
            Message("Координаты станции вне каталога: долгота %1 (от -360 до 360), широта %2 (от -90 до 90)",
                    {Format("%g", s.longitude), Format("%g", s.latitude)}));
    return Format("%s %s %g %g\n", code.c_str(), name.c_str(), s.longitude, s.latitude);
}

// The catalogue's code of the station, and the catalogue with it appended when it is new.
struct CatalogueEntry {
    std::string code;
    std::optional<std::string> appended;
};

CatalogueEntry CatalogueWith(const fs::path& work, const std::string& code, const StationImport& options)
{
    const std::optional<NewStation>& station = options.station;
    const fs::path file = work / "coord.txt";
    std::string text = fs::exists(file) ? ReadWholeFile(file, kMaxCatalogueBytes) : std::string();
    auto store = std::make_unique<Store>();
    if (!text.empty())
        LoadCatalogue(*store, kNoEcho, file);
    if (const std::optional<int> found = FindStationCode(*store, code))
        return {store->StationCode[*found], std::nullopt};
    if (!station)
        throw Fof2Error(
            Message("Станции %1 нет в каталоге: для новой станции нужны %2, %3 и %4 (или формат, который их даёт)",
                    {code, options.askFor[0], options.askFor[1], options.askFor[2]}));
    if (store->StationCount >= kCatalogueStations)
        throw Fof2Error(Message("В каталоге уже %1 станций, больше он не вмещает: станция %2 не добавлена",
                                {kCatalogueStations, code}));
    TextScanner tokens(text);
    int count = 0;
    while (tokens.Token())
        ++count;
    if (count != 4 * store->StationCount)
        throw Fof2Error(Message("В каталоге после записи %1 есть нечитаемые записи: новая станция не была бы "
                                "прочитана; исправьте coord.txt",
                                {store->StationCount}));
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    return {code, text + Record(code, *station)};
}

} // namespace

StationImportResult ImportStation(const fs::path& work, const std::string& asked, const ImportedHours& hours,
                                  const StationImport& options)
{
    // The code is a catalogue token too: no blanks, and no longer than the reader takes.
    if (std::any_of(asked.begin(), asked.end(), IsBlank) || asked.size() > kMaxTokenLength)
        throw Fof2Error(Message("Код станции «%1» не годится для каталога: в нём не должно быть пробелов, и он не "
                                "длиннее 1000 знаков",
                                {asked.substr(0, 40)}));
    StationFolder(work, asked);                        // refuses a code that is no plain folder name
    std::vector<const ImportedSeries*> series{&hours}; // foF2 first, then the further ones
    for (const auto& [c, further] : hours.further)
        series.push_back(&further);
    for (const ImportedSeries* one : series) // never a year list that no reader takes, nor a folder made for it
        for (const auto& entry : one->years)
            if (entry.first < kEarliestYear || entry.first > kLatestYear)
                throw Fof2Error(Message("Год %1 вне %2…%3: станция %4 не записана",
                                        {entry.first, kEarliestYear, kLatestYear, asked}));
    FolderLock databaseLock(work / kLockName);
    const CatalogueEntry catalogue = CatalogueWith(work, asked, options); // refused before anything is written
    const std::string& code = catalogue.code;
    const HeldStationFolder station(StationFolder(work, code));
    const fs::path& folder = station.folder;

    // The years of the station afterwards: its own in their order, then the new ones ascending.
    const fs::path logFile = folder / "fof2.log", cubeFile = folder / "fof2.dat";
    std::vector<StationYear> years;
    if (!options.replace)
        for (const YearLine& line : ReadYearLines(logFile))
            years.push_back({line});
    const size_t kept = years.size();
    std::set<int> newYears;
    for (const ImportedSeries* one : series)
        for (const auto& entry : one->years)
            if (std::none_of(years.begin(), years.begin() + static_cast<long>(kept),
                             [&](const StationYear& y) { return y.line.year == entry.first; }))
                newYears.insert(entry.first);
    for (const int year : newYears)
        years.push_back({{year, 0, 0}});
    if (years.size() > static_cast<size_t>(kMaxYears))
        throw Fof2Error(Message("У станции %1 было бы %2 лет, а список лет вмещает %3: ничего не записано",
                                {code, years.size(), kMaxYears}));

    // One cube for them all, the kept years read into it.
    size_t hoursInCube = 0;
    for (StationYear& y : years) {
        y.first = hoursInCube;
        hoursInCube += static_cast<size_t>(DaysInYear(y.line.year)) * 24;
    }
    const size_t keptHours = kept == years.size() ? hoursInCube : years[kept].first;
    std::vector<float> cube = KeptCube(cubeFile, hoursInCube, keptHours);
    StationImportResult result{.code = code};
    const SeriesImport fof2 = PutHours(hours, Characteristic::FoF2, years, cube);
    result.imported = fof2.imported, result.replaced = fof2.replaced;

    // The further cubes: each one imported over the same years; with --replace an
    // old one not imported holds nothing of the years dropped.
    std::vector<std::vector<float>> furtherCubes;
    std::vector<CharacteristicCube> furtherFiles;
    furtherCubes.reserve(std::size(kCharacteristics));
    for (const CharacteristicInfo& info : kCharacteristics) {
        if (info.id == Characteristic::FoF2)
            continue;
        const auto imported = hours.further.find(info.id);
        if (imported != hours.further.end()) {
            furtherCubes.push_back(KeptCube(folder / info.file, hoursInCube, keptHours));
            result.further[info.id] = PutHours(imported->second, info.id, years, furtherCubes.back());
        } else if (options.replace && fs::exists(folder / info.file)) {
            furtherCubes.emplace_back();
        } else {
            continue;
        }
        furtherFiles.push_back({info.id, Bytes(furtherCubes.back())});
    }

    std::string log;
    for (StationYear& y : years) {
        if (y.touched) { // a year with imported hours gets its counts anew
            int days = 0, present = 0;
            const auto first = cube.begin() + static_cast<long>(y.first);
            for (auto day = first; day < first + long{DaysInYear(y.line.year)} * 24; day += 24) {
                const int n = static_cast<int>(std::count_if(day, day + 24, IsPresent));
                days += n > 0;
                present += n;
            }
            y.line.a = days, y.line.b = present;
        }
        log += Format("%d %d %d\n", y.line.year, y.line.a, y.line.b);
    }
    WriteStationFiles(station, log, Bytes(cube), furtherFiles);
    if (catalogue.appended) // the station's files first: a catalogue record never names a station without them
        WriteFileAtomically(work / "coord.txt", *catalogue.appended);
    result.newStation = catalogue.appended.has_value();
    result.years = static_cast<int>(years.size());
    for (const StationYear& y : years) {
        result.firstYear = result.firstYear == 0 ? y.line.year : std::min(result.firstYear, y.line.year);
        result.lastYear = std::max(result.lastYear, y.line.year);
    }
    return result;
}

namespace {

// The records of an index file by date, as the reader takes them (a later record of a date wins).
std::map<int, FluxDay> ReadIndexRecords(const fs::path& file)
{
    std::map<int, FluxDay> records;
    if (!fs::exists(file))
        return records;
    const std::string data = ReadWholeFile(file, kMaxFluxBytes);
    ForEachFluxDay(data, [&](const FluxDay& r) { records[r.year * 10000 + r.month * 100 + r.day] = r; });
    return records;
}

// The days put into the records; the file's new content.
std::string Merge(std::map<int, FluxDay>& records, const DailyValues& days, IndexFileUpdate& update)
{
    for (const auto& [date, value] : days) {
        const auto [it, added] = records.insert_or_assign(date, FluxDay{static_cast<int16_t>(date / 10000),
                                                                        static_cast<uint8_t>(date / 100 % 100),
                                                                        static_cast<uint8_t>(date % 100), value});
        ++(added ? update.added : update.updated);
    }
    std::string data;
    for (const auto& [date, record] : records)
        data.append(reinterpret_cast<const char*>(&record), sizeof record);
    if (!records.empty())
        update.first = records.begin()->first, update.last = records.rbegin()->first;
    return data;
}

} // namespace

IndexFileUpdate UpdateProxyFile(const fs::path& work, const std::string& file, const DailyValues& days)
{
    FolderLock databaseLock(work / kLockName);
    IndexFileUpdate update;
    std::map<int, FluxDay> records = ReadIndexRecords(work / file);
    WriteFileAtomically(work / file, Merge(records, days, update));
    return update;
}

void WriteIg12File(const fs::path& work, const std::vector<Ig12Month>& months)
{
    FolderLock databaseLock(work / kLockName);
    WriteFileAtomically(work / kIg12File, std::string_view(reinterpret_cast<const char*>(months.data()),
                                                           months.size() * sizeof(Ig12Month)));
}

IndexFilesUpdate UpdateIndexFiles(const fs::path& work, const DailyValues& flux, FluxKind fluxKind,
                                  const DailyValues& ap)
{
    FolderLock databaseLock(work / kLockName);
    IndexFilesUpdate update;
    std::string fluxData, kindLine, apData; // the files' contents, alive until written
    std::vector<FileContent> files;
    if (!flux.empty()) {
        std::map<int, FluxDay> records = ReadIndexRecords(work / "f107.bin");
        update.kind = MergedFluxKind(ReadFluxKind(work / kFluxKindFile), records.empty(), fluxKind);
        fluxData = Merge(records, flux, update.flux);
        kindLine = std::string(FluxKindName(update.kind)) + "\n";
        files.push_back({work / "f107.bin", fluxData});
        files.push_back({work / kFluxKindFile, kindLine});
    }
    if (!ap.empty()) {
        std::map<int, FluxDay> records = ReadIndexRecords(work / "ap.bin");
        apData = Merge(records, ap, update.ap);
        files.push_back({work / "ap.bin", apData});
    }
    WriteFilesAtomically(files);
    return update;
}

} // namespace fof2
