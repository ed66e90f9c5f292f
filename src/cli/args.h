// fof2db — GPL-3.0-or-later
// The command line of fof2db-cli, parsed by the command table (command_table.h).
#pragma once
#include "analysis/fit.h"
#include "analysis/proxies.h"
#include "model/fof2_maps.h"
#include "store/help_text.h"

#include <optional>
#include "store/message.h"

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace fof2::cli {

// A command line that does not fit the usage: exit status 2.
struct UsageError : std::runtime_error {
    explicit UsageError(Message m) : std::runtime_error(m.Text()), message(std::move(m)) { }
    UsageError(const char* pattern) : UsageError(Message(pattern)) { }
    Message message;
};

struct Args {
    std::string dir;                       // -C DIR: the working directory
    bool verbose = false;                  // -v: also the notes that say all is as expected
    std::string command;                   // a name of the command table; empty for the tool's own --help
    std::string callerDir;                 // the caller's folder, where FILE arguments are found
    bool help = false;                     // -h or --help: the help of the tool, or of the command
    std::optional<HelpLanguage> lang;      // --lang ru|en: the language of the help and the manual page
    bool version = false, manpage = false; // --version, --manpage: the tool's own
    std::optional<std::string> code;       // STATION as a code
    std::optional<int> index;              // --index N: STATION as a catalogue position (0-based)
    std::optional<int> month;              // --month M, as an index 0–11
    std::optional<int> hour;               // --hour H, local hour 0–23
    std::optional<int> step;               // --step S, in degrees
    std::optional<int> band;               // --band B
    bool ne = false;                       // --ne: fit Ne instead of foF2
    std::optional<Quantity> quantity;      // --quantity fof2|ne|dfof2|rfof2
    Series series;                         // --char NAME, --foe measured|model; derived by …
    std::optional<HmFormula> hmFormula;    // --hm-formula F, for --char hmF2-m3000
    bool allMonths = false;                // --all-months
    bool allHours = false;                 // --all-hours
    bool stats = false;                    // --stats: the fit's quality line after its report
    Proxy proxy = Proxy::F107;             // --proxy f107|f107a|p
    bool all = false;                      // table --all: every station of the catalogue
    std::optional<std::string> points;     // fit --points FILE: the pairs as CSV
    std::optional<std::string> csv;        // trends --csv FILE
    int minYears = 11;                     // trends --min-years Y
    bool panel = false;                    // trends --panel
    std::vector<int> months, hours;        // atlas --months LIST (indexes 0–11), --hours LIST; empty: all
    double fdr = 0.10;                     // atlas --fdr Q: the false-discovery rate
    std::optional<std::string> netcdf;     // atlas --netcdf FILE
    std::vector<std::string> files;        // import STATION FILE..., flux import FILE... (as given)
    std::optional<std::string> format;     // import --format aswfc|csv
    std::optional<int> column;             // import --column N: the value's column of a listing (else by name)
    int minCs = 0;                         // import --min-cs N: the least confidence score of a listing
    std::optional<std::string> name;       // import --name, --lon, --lat: a new station's record
    std::optional<float> lon, lat;
    bool replace = false;        // import --replace: drop the station's years first
    bool keepQualified = false;  // import --keep-qualified
    bool forceStation = false;   // import --force-station: though the listing's location line names another
    bool adjusted = false;       // flux import --adjusted: F10.7 adjusted to 1 AU
    FitFilters filters;          // fit, band: --years Y1:Y2, --max-ap A, --min-ap A, --max-ap-prev A
    bool median = false;         // --median: one pair a year
    Model model = Model::Linear; // --model linear|quadratic
    bool trend = false;          // --trend[=joint|two-step|sen]
    TrendMethod trendMethod = TrendMethod::Joint;
    std::optional<int> hacLags;       // --hac-lags L
    bool pooled = false;              // band --pooled
    std::optional<double> dropBursts; // --drop-bursts[=R]: days of F10.7 > R × F10.7A left out (R 2)
    int bootstrap = 0;                // --bootstrap B
    uint64_t seed = 1;                // --seed S
    bool json = false;                // --json: the whole result as one JSON object
    // epoch: the key times of a file, or the storm onsets of Ap ≥ A; the days either side.
    std::optional<std::string> events; // --events FILE
    std::optional<double> apStorms;    // --ap-storms A
    int before = 2, after = 4;         // --before D, --after D
    // model: the point (--lat, --lon as for a new station), the time and the activity.
    std::optional<double> ut;                 // --ut U, universal time in hours
    int year = 2000;                          // --year Y
    std::optional<double> ig12;               // --ig12 V
    std::optional<double> f107;               // --f107 V, a 12-month mean
    Maps maps = Maps::Ursi;                   // --maps ursi|ccir
    bool dailyModel = false;                  // --daily: the model of each day, between the mid-month maps
    Ig12Source ig12Source = Ig12Source::Auto; // --ig12-source f107|record: the model's driver forced
    std::optional<int> day;                   // model --day D (1–31): that day, between the mid-month maps
    bool batch = false;                       // --batch: points from stdin
    std::set<std::string> given;              // the options given, by name
};

// Options take their value as the next word or after "=" (--month=3). An option
// given twice, a station given twice, an unknown option or a value out of range
// is a UsageError that names it.
Args ParseArgs(const std::vector<std::string>& words);

} // namespace fof2::cli
