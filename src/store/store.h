// fof2db — GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

namespace fof2 {

inline constexpr int kStationSlots = 220;      // room in the per-station arrays
inline constexpr int kCatalogueStations = 208; // records a full catalogue holds
inline constexpr int kYearSlots = 100;         // year slots of the hourly cube
inline constexpr int kMaxYears = 56;           // years a station's year list may hold
inline constexpr int kFluxFirstYear = 1958;    // first year of the flux table
inline constexpr int kFluxYears = 80;          // flux table covers 1958–2037
inline constexpr int kDefaultStation = 187;    // selected at start-up (the 188th of the catalogue)

// The characteristics an ionosonde scales that a station may hold, each in a
// cube of its own (characteristics.h).
enum class Characteristic { FoF2, FoF1, FoE, M3000F2, MufD, HmF2, HF, HF2, FoEs, Fmin };

// One 8-byte record of f107.bin, little-endian.
struct FluxDay {
    int16_t year;
    uint8_t month; // 1–12
    uint8_t day;   // 1–31
    float value;   // F10.7, solar flux units
};
static_assert(sizeof(FluxDay) == 8);

// The in-memory station store. Zero-filled when created (by NewStore, or
// value-initialised as Store()); only one station's Years/YearCount/Hourly are
// held at a time. The large tables have no initialisers of their own, so that
// NewStore can take them from the allocator's zero pages untouched.
struct Store {
    float Longitude[kStationSlots]{};     // degrees east
    float Latitude[kStationSlots]{};      // degrees, −90…90
    float Hourly[kYearSlots][12][31][24]; // foF2, MHz (or Held): [year index][month][day][UT hour]
    float Flux[kFluxYears][12][31];       // F10.7: [year − 1958][month][day]
    int32_t Years[kMaxYears]{};           // calendar years, in year-list order
    int32_t YearCount = 0;
    int32_t MaxYear = 0; // year range of the last plotted points
    int32_t MinYear = 0;
    int32_t MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::string StationCode[kStationSlots];
    std::string StationName[kStationSlots];
    FluxDay FluxRecord{}; // read buffer of the flux file
    float PlotX = 0;
    float Slope = 0; // last successful fit: value = Slope·F10.7 + Intercept
    float Intercept = 0;

    float FluxMean81[kFluxYears][12][31]; // 81-day centred mean of Flux, NaN where not defined
    bool FluxMean81Ready = false;         // computed since Flux was last read
    uint16_t FluxMean81Months = 0;        // the months (bit m) computed since, where not all are
    float Ap[kFluxYears][12][31];         // daily Ap from ap.bin, NaN where the file has no day
    bool ApLoaded = false;
    // The ionospheric index of ig12.bin (the reference ionosphere's IG12 and R12,
    // 12-month running means) by [year − 1958][month], NaN for a month it lacks;
    // Ig12Held is false where the database has no such record.
    float Ig12[kFluxYears][12];
    float R12[kFluxYears][12];
    bool Ig12Held = false;
    // The further daily proxies, f30.bin (the 30 cm flux) and mgii.bin (the Mg II
    // index) in f107.bin's layout, with their 81-day means: [proxy][year − 1958][month][day],
    // NaN where none; read when a fit first asks for them after the flux was read.
    float ProxyDaily[2][kFluxYears][12][31];
    float ProxyMean81[2][kFluxYears][12][31];
    bool ProxyRead[2] = {false, false};

    int StationCount = 0;                       // catalogue records actually loaded
    int LoadedStation = -1;                     // station whose year list and cube are held, −1: none
    Characteristic Held = Characteristic::FoF2; // what Hourly holds of it

    // The database's working folder: coord.txt, f107.bin and the index files are in
    // it, the station folders at Folder/../../base58/<code>. Every path of the
    // database is built from it, never from the process's current folder; empty
    // names the current folder (the tests' fixtures, which change into theirs).
    std::filesystem::path Folder;
};

// A store in zeroed memory from calloc: its pages cost nothing until a reader
// writes them, where value-initialising would write all of its megabytes first.
struct StoreDeleter {
    void operator()(Store* store) const
    {
        store->~Store();
        std::free(store);
    }
};
using StorePtr = std::unique_ptr<Store, StoreDeleter>;
inline StorePtr NewStore()
{
    void* memory = std::calloc(1, sizeof(Store));
    if (!memory)
        throw std::bad_alloc();
    return StorePtr(new (memory) Store); // default-initialised: the tables keep calloc's zeros
}

} // namespace fof2
