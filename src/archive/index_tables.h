// fof2db — GPL-3.0-or-later
// The daily solar and geomagnetic indices of the public tables, each told by its content:
//   - the geomagnetic observatory's Kp_ap_Ap_SN_F107_*.txt (also its nowcast):
//     '#' comment lines, then per day "YYYY MM DD days days_m Bsr dB Kp1…Kp8
//     ap1…ap8 Ap SN F10.7obs F10.7adj D", −1 meaning none;
//   - the space-weather table SW-All.csv, whose header names DATE (YYYY-MM-DD),
//     AP_AVG, F10.7_OBS, F10.7_ADJ and F10.7_DATA_TYPE, an empty field meaning
//     none; also as a spreadsheet re-saves it, ';'-separated with DD/MM/YYYY
//     dates and decimal commas. Its F10.7 is taken from OBS rows only (INT is
//     interpolated), its Ap from OBS and INT rows; PRD and PRM rows are
//     predictions and are skipped;
//   - the IRI's apf107.dat: fixed columns of three characters "yy mm dd", eight
//     ap, Ap, one more, then F10.7 daily, 81-day and 365-day in five characters
//     each; yy ≥ 58 is 19yy, otherwise 20yy. Its F10.7 is neither the observed
//     nor the adjusted flux throughout, so it is taken only into an adjusted
//     record, as a mixed one.
// Values: −1, an empty field and an F10.7 of 0 are missing. A value that is not
// a finite float, another F10.7 ≤ 0 or above 10 000, or an Ap below 0 or above
// 400 refuses its line, as does a date that is none.
#pragma once
#include "archive_file.h"
#include "database_writer.h"
#include "imported_hours.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fof2 {

struct DailyIndices {
    DailyValues flux;       // F10.7, observed or adjusted
    DailyValues ap;         // daily Ap
    bool mixedFlux = false; // some flux came from a table that is neither kind throughout
};

// Reads one table into indices: the observed F10.7, or with adjusted the flux
// adjusted to 1 AU. Days outside the flux table's years 1958–2037 are skipped
// and counted.
void ReadIndexTable(const LineSource& lines, const std::string& file, bool adjusted, DailyIndices& indices,
                    ReadLog& log);

} // namespace fof2

namespace fof2 {

// A date yyyymmdd as YYYY-MM-DD; "—" for 0, no date.
std::string DateText(int date);

// What an import of index tables tells: the refused lines, the notes, then the
// summary ("f107.bin: обновлено дней N, добавлено N; записи с … по …", the
// record's kind, "Пропущено: …").
struct IndexImportReport {
    std::vector<std::string> rejected, notes, summary;
    std::optional<Message> failure; // no day could be read: nothing was written
};

// The days of one table of a further daily proxy (the layouts below), values above 0.
void ReadProxyTable(const LineSource& lines, const std::string& file, DailyValues& days, ReadLog& log);

// Reads the tables of a further daily proxy into its record (f30.bin or
// mgii.bin of the working folder), each line "YYYY MM DD VALUE …":
//   - the 30 cm flux's daily table (the CLS layout): '#' comment lines, then
//     "YYYY MM DD value";
//   - the Bremen Mg II composite: free-text header lines, then "year month day
//     index uncertainty source".
// Lines before the first day that are no day are its header; after it, a line
// that is no day, or a value that is not a finite number, is refused with its
// line; a value ≤ 0 is no value, skipped and counted.
IndexImportReport ImportProxyTables(const std::filesystem::path& work, const std::string& record,
                                    const std::vector<std::pair<std::filesystem::path, std::string>>& files);

// Reads each table (a file and the name it is shown by) and puts its days into
// f107.bin, f107.kind and ap.bin of the working folder `work`, as one unit. A
// file that cannot be read is a Fof2Error.
IndexImportReport ImportIndexTables(const std::filesystem::path& work,
                                    const std::vector<std::pair<std::filesystem::path, std::string>>& files,
                                    bool adjusted);

} // namespace fof2
