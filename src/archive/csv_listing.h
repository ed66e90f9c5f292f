// fof2db — GPL-3.0-or-later
// Time-stamped listings: one sounding per line, an ISO 8601 UT time stamp
// (YYYY-MM-DDTHH:MM[:SS[.fraction]][Z], or a blank in place of T), then columns
// separated by semicolons (a comma inside a field is then a decimal comma),
// commas, tabs or blanks. Lines starting with '#' are comments.
//
// The columns are told by name: by a first line that is no record (a header),
// or else by the last comment line before the first record, as the GIRO
// DIDBase listings and their newer "fastchar" output write it:
//   # Location: GEO 18.5N 292.9E, URSI-Code PRJ18 RAMEY
//   # CS is Autoscaling Confidence Score (from 0 to 100, 999 if manual scaling, -1 if unknown)
//   #Time                     CS   foF2 QD
//   2019-12-30T09:00:05.000Z  0  17.200 //
// Every column that names a characteristic (foF2, foF1, foE, MUFD, MD, hmF2,
// h'F, h'F2 …, in any case) goes to its own series, each sampled by the hour on
// its own; a column named CS is the sounding's confidence score. A missing
// value is "---" or an empty field. With a column given, that column is foF2's alone.
#pragma once
#include "archive_file.h"
#include "database_writer.h"
#include "hour_sampler.h"
#include "imported_hours.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace fof2 {

struct ListingOptions {
    std::optional<int> column;               // the value's column, the time stamp being 1; none: the one named foF2
    int minCs = 0;                           // a sounding with a score below is left out; 999 (manual) always passes
    std::string columnOption = "--column N"; // how the caller gives the column, in the message that asks for it
};

// The station a listing's location line names.
struct ListedStation {
    std::string code; // the URSI code
    NewStation record;
};

// The station a listing's location line names, read from its comment lines before
// the first record; nothing when it has none (an ASWFC file, a plain CSV).
std::optional<ListedStation> StationNamedIn(const std::filesystem::path& file);

// The soundings of several files, put into the hours as they are read by the
// listing rule (hour_sampler.h), among those that pass the score and value
// checks. Hours without such a sounding stay missing.
class CsvSoundings {
public:
    explicit CsvSoundings(ImportedHours& hours);
    ~CsvSoundings();
    CsvSoundings(const CsvSoundings&) = delete;
    CsvSoundings& operator=(const CsvSoundings&) = delete;

    // Reads one listing. A Fof2Error when the value's column can't be told, or
    // when a file names another station than an earlier one.
    void Read(const LineSource& lines, const std::string& file, const ListingOptions& options, ReadLog& log);

    const std::optional<ListedStation>& Station() const { return station_; }
    // "CS 999: N, 90–100: N, 50–89: N, 1–49: N, 0: N, −1: N" over the foF2 soundings
    // taken, and the count with CS 0 among them; empty when no listing had scores.
    std::string ScoreSummary() const;
    long TakenWithScoreZero() const;

private:
    HourSampler sampler_;
    std::optional<ListedStation> station_;
    bool scored_ = false;
    std::array<long, 6> taken_{}; // the hours held, by band of their score
};

} // namespace fof2
