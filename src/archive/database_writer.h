// fof2db — GPL-3.0-or-later
// The one writer of the database layout: a station's year list and cube, its
// record in the catalogue, and the daily index files. Every file is written
// through a temporary and renamed; a lock on the working folder and one on the
// station's folder make concurrent writers wait for each other.
#pragma once
#include "imported_hours.h"

#include "store/flux_file.h"
#include "store/store.h"

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fof2 {

// The lock file of a folder of the database (the working folder, a station's).
inline constexpr const char* kLockName = ".fof2db.lock";

// An exclusive flock on a lock file, held for the object's life.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& file);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

// A station's folder, made when missing, and locked against other writers while
// this lives: a writer reads and rewrites the station's files as one.
class HeldStationFolder {
public:
    explicit HeldStationFolder(std::filesystem::path station);
    const std::filesystem::path folder;

private:
    FolderLock lock_;
};

// A further characteristic's cube, to be written with the station's files.
struct CharacteristicCube {
    Characteristic id;
    std::string_view bytes;
};

// Writes a station's year list (fof2.log), its cube (fof2.dat) and the further
// cubes given as one unit: every temporary in full, then the cubes renamed before
// the year list, so an interrupted write of new years leaves the old list over
// cubes that extend it.
void WriteStationFiles(const HeldStationFolder& station, std::string_view yearList, std::string_view cube,
                       const std::vector<CharacteristicCube>& further = {});

// A made-up station's files under the working folder work: value(year, month 0–11,
// day 0–30, UT hour) for every hour of each of the years, in that order, in MHz
// (0 where there is none); the year list counts the days and hours with a value.
void WriteStationOfValues(const std::filesystem::path& work, const std::string& code, const std::vector<int>& years,
                          const std::function<float(int year, int month, int day, int ut)>& value);

// The catalogue record of a station that is new to it.
struct NewStation {
    std::string name; // blanks become '_', as catalogue tokens hold none
    float longitude = 0, latitude = 0;
};

struct StationImport {
    bool replace = false;              // drop the station's existing years first
    std::optional<NewStation> station; // needed when the code is not in the catalogue
    // The caller's names for a new station's name, longitude and latitude, in the
    // message that asks for them.
    std::array<std::string, 3> askFor = {"--name", "--lon", "--lat"};
};

// What was written of one characteristic.
struct SeriesImport {
    long imported = 0, replaced = 0; // hours written, and of them hours that held a value
};

struct StationImportResult {
    std::string code; // as the catalogue has it
    bool newStation = false;
    int firstYear = 0, lastYear = 0, years = 0; // the station's year list after the import
    long imported = 0, replaced = 0;            // foF2's hours written, and of them hours that held a value
    std::map<Characteristic, SeriesImport> further;
};

// Writes the hours into station `code` of the database whose working folder is
// `work` (coord.txt there, work/../../base58/<code>/fof2.log and fof2.dat), making
// the catalogue and the folders when they do not exist yet.
//   - A code matches the catalogue's in any case; a new station is appended to
//     the catalogue, and a 209th is refused. An existing record is never changed.
//   - The year list is checked whole first: a line that is not three integers
//     (a year within kEarliestYear…kLatestYear), a year twice or more than 56
//     lines refuses the import, so no year after such a line is ever lost.
//   - Existing years keep their place (and their year-list numbers when no hour
//     of theirs is imported); new years follow in ascending order. A year line
//     written is "year days hours": days with a present hour, present hours.
//   - An imported hour replaces that hour's value; other hours keep theirs.
//   - A year that only a further characteristic brings is listed with zero
//     counts, its foF2 zero; each further cube spans the whole year list.
//   - More than 56 years is refused, and nothing is written.
//   - With --replace, every characteristic's old years go: a further cube the
//     import does not bring is written empty.
// The cubes and the year list are written as one unit (WriteStationFiles).
StationImportResult ImportStation(const std::filesystem::path& work, const std::string& code,
                                  const ImportedHours& hours, const StationImport& options);

// Daily values of an index file (f107.bin, ap.bin), by date as yyyymmdd.
using DailyValues = std::map<int, float>;

struct IndexFileUpdate {
    long updated = 0, added = 0; // days that replaced a record, days new to the file
    int first = 0, last = 0;     // date range of the file afterwards, yyyymmdd (0 when empty)
};

struct IndexFilesUpdate {
    IndexFileUpdate flux, ap;
    FluxKind kind = FluxKind::Unknown; // of f107.bin afterwards (f107.kind)
};

// Puts the days into f107.bin (flux of the given kind) and ap.bin of the working
// folder `work`, 8-byte records (year, month, day, value), keeping every other record,
// sorted by date; a later record of one date wins, as the reader takes it. The
// files (and f107.kind) are written as one unit: all temporaries, then the renames.
IndexFilesUpdate UpdateIndexFiles(const std::filesystem::path& work, const DailyValues& flux, FluxKind fluxKind,
                                  const DailyValues& ap);

// Puts the days into a further proxy's record (f30.bin, mgii.bin) of the working
// folder, in f107.bin's layout: a day given replaces the record's.
IndexFileUpdate UpdateProxyFile(const std::filesystem::path& work, const std::string& file, const DailyValues& days);

// Writes ig12.bin of the working folder `work` anew with the months (a table of
// the reference ionosphere is whole: it replaces the record it was made after).
void WriteIg12File(const std::filesystem::path& work, const std::vector<Ig12Month>& months);

} // namespace fof2
