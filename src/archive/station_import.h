// fof2db — GPL-3.0-or-later
// An import of archive files into one station, as the CLI and the window run it:
// read every file in its format, write the hours, report.
#pragma once
#include "archive_file.h"
#include "csv_listing.h"
#include "database_writer.h"

#include "store/error.h"
#include "store/sinks.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fof2 {

struct ImportRequest {
    std::filesystem::path folder; // the database's working folder ("": the current one)
    std::string code;             // none: the URSI code of a listing's location line
    std::vector<std::filesystem::path> files;
    std::optional<ArchiveFormat> format; // none: told by each file's content
    ListingOptions listing;              // a listing's value column and least confidence score
    bool keepQualified = false;
    StationImport station;     // --replace, and the record of a new station (else from the files)
    bool forceStation = false; // into the station given, though a listing's location line names another
    // How the caller gives the format and the least score, in the messages that point to them.
    std::string formatOption = "--format", minCsOption = "--min-cs 1";
};

// A listing's location line names another station than the one given, or a place
// more than half a degree from the catalogue's: nothing was written, and the
// import goes through only with forceStation (--force-station; the window asks).
struct StationMismatch : Fof2Error {
    using Fof2Error::Fof2Error;
};

struct ImportReport {
    // "CODE Y1–Y2 лет N: часов импортировано …; пропущено: …", and the score
    // line "CS 999: N, …" of listings that have scores.
    std::vector<std::string> summary;
    std::vector<std::string> rejected; // "FILE:LINE: reason", at most 20 a file, then a count
    std::vector<std::string> warnings; // values taken that the user should know of
};

// A Fof2Error when a file cannot be read or its format not told, when nothing
// could be imported (the refused lines are in its message's report too), or when
// the writer refuses; the database is then unchanged.
// Progress is told before each file is read; an exception it throws ends the
// import before anything is written.
ImportReport ImportFiles(const ImportRequest& request, const Progress& progress = kNoProgress);

} // namespace fof2
