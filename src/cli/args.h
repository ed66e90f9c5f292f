// fof2db — GPL-3.0-or-later
#pragma once
#include "analysis/proxies.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fof2::cli {

// A command line that does not fit the usage: exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Args {
    std::string dir;                 // -C DIR: the working directory
    std::string command;             // stations, info, fit, band, table, export, distribution
    std::optional<std::string> code; // STATION as a code
    std::optional<int> index;        // --index N: STATION as a catalogue position (0-based)
    std::optional<int> month;        // --month M, as an index 0–11
    std::optional<int> hour;         // --hour H, local hour 0–23
    std::optional<std::string> step; // --step S, as typed (the analyses judge it)
    std::optional<int> band;         // --band B
    bool ne = false;                 // --ne: fit Ne instead of foF2
    bool allMonths = false;          // --all-months
    bool allHours = false;           // --all-hours
    bool stats = false;              // --stats: the fit's quality line after its report
    Proxy proxy = Proxy::F107;       // --proxy f107|f107a|p
    bool all = false;                // table --all: every station of the catalogue
    std::optional<std::string> points; // fit --points FILE: the pairs as CSV
};

Args ParseArgs(const std::vector<std::string>& words);

extern const char* const kUsage;

} // namespace fof2::cli
