// fof2db — GPL-3.0-or-later
// Hourly values read from archive files, by UT date and hour, on their way into
// a station of the database (foF2, and any further characteristic a file holds),
// and what the reading met besides values.
#pragma once
#include "store/characteristics.h"
#include "store/message.h"

#include <map>
#include <string>
#include <vector>

namespace fof2 {

struct ImportedYear {
    float value[12][31][24]{}; // in the characteristic's unit, [month][day][UT hour]
    bool given[12][31][24]{};
};

// At most this many calendar years are held while files are read: more could
// never go into a year list, and memory stays bounded whatever the files say.
inline constexpr int kMaxReadYears = 100;

// The hours read of one characteristic.
struct ImportedSeries {
    std::map<int, ImportedYear> years; // calendar year → its hours
    long duplicates = 0;               // hours given again with another value
    // A later value of the same hour wins, in file order, and counts as a duplicate.
    void Set(int year, int m, int d, int h, float value) { Set(Year(year), m, d, h, value); }
    void Set(ImportedYear& year, int m, int d, int h, float value);
    ImportedYear& Year(int year); // made when new; a Fof2Error past kMaxReadYears years
    long Count() const;
};

// foF2's hours, and those of the further characteristics the files held.
struct ImportedHours : ImportedSeries {
    std::map<Characteristic, ImportedSeries> further;
    ImportedSeries& Of(Characteristic c) { return c == Characteristic::FoF2 ? *this : further[c]; }
    long CountAll() const; // of every characteristic
};

// Values skipped by kind, and the lines refused, for the report.
class ReadLog {
public:
    static constexpr int kShownPerFile = 20;
    // Each text in the language of the process's messages.
    void Skip(const Message& kind, long count = 1) { skipped_[kind.Said()] += count; }
    // "FILE:LINE: reason"; after kShownPerFile of a file, only counted.
    void Reject(const std::string& file, long line, const Message& reason);
    void EndFile(const std::string& file); // adds "FILE: ещё N отвергнутых строк" when some were not shown
    void Note(const Message& note) { notes_.push_back(note.Said()); } // what the user should know of a file
    const std::map<std::string, long>& Skipped() const { return skipped_; }
    const std::vector<std::string>& Rejected() const { return rejected_; }
    const std::vector<std::string>& Notes() const { return notes_; }
    std::string SkippedText() const; // "kind count; kind count", or "нет"

private:
    std::map<std::string, long> skipped_;
    std::vector<std::string> rejected_, notes_;
    std::map<std::string, long> rejectedIn_;
};

} // namespace fof2
