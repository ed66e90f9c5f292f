// fof2db — GPL-3.0-or-later
#include "index_tables.h"

#include "ig_rz.h"

#include "store/calendar.h"
#include "store/error.h"
#include "store/format.h"
#include "store/text_scan.h"

#include <vector>

namespace fof2 {
namespace {

// Turns daily tables of solar flux and Ap into values keyed by date and hands them to the writers
// of the binary records. ImportIndexTables passes daily tables to ReadIndexTable, which settles
// the layout from the first line with content and gives the data lines to one of three line
// readers; these cut out the date and the two fields, and PutDay checks and stores them.
// ImportProxyTables does the like for one further index through ReadProxyTable. The files of one
// import share a log and a set of days, so a day given twice keeps its later value, and the
// records are written only after the last file is read.
enum class Index { Flux, Ap };

std::string_view Unquoted(std::string_view text) { return Trim(text, " \t\""); }

// A day's value of an index: Missing, a Value within the index's range, or Bad with why.
NumberField CheckIndex(std::string_view text, Index index, bool decimalComma, float& value, std::string& why)
{
    text = Unquoted(text);
    const NumberField read = ReadNumberField(text, decimalComma, value);
    const char* name = index == Index::Flux ? "F10.7" : "Ap";
    if (read == NumberField::Bad)
        why = Message("%1 «%2» не число с плавающей точкой", {name, text.substr(0, 40)}).Said();
    // Only a Value leaves a number worth testing below; Missing goes back as it is, with no reason
    // given.
    if (read != NumberField::Value)
        return read;
    // The marks for "no value" have to be taken out before the range check, which would refuse −1
    // and let a flux of 0 through. An Ap of 0 is a real value and goes on.
    if (value == -1 || (index == Index::Flux && value == 0))
        return NumberField::Missing;
    // Both limits are themselves allowed: an Ap of 400 is taken, 401 is refused.
    const float high = index == Index::Flux ? 10000 : 400;
    if (value < 0 || value > high) {
        why =
            Message(index == Index::Flux ? "%1 %2 вне диапазона (больше 0 до %3)" : "%1 %2 вне диапазона (от 0 до %3)",
                    {name, Format("%g", value), Format("%g", high)})
                .Said();
        return NumberField::Bad;
    }
    return NumberField::Value;
}

// Takes a day: its flux and its Ap where given (nullptr: not taken from this
// line). A value out of its range refuses the whole line.
void PutDay(const std::string& file, long number, int year, int month, int day, const std::string_view* flux,
            const std::string_view* ap, bool decimalComma, DailyIndices& indices, ReadLog& log)
{
    // The line readers only make sure that the parts are numbers, so a date such as 2023-02-30 is
    // caught here.
    if (!IsGregorianDate(year, month, day))
        return log.Reject(file, number, Message("нет такой даты: %1", {Format("%04d-%02d-%02d", year, month, day)}));
    float fluxValue = 0, apValue = 0;
    std::string why;
    // Both indices are checked before either is stored, so a bad Ap also keeps out the good flux
    // of its line. If both are bad, the reason logged is that of Ap, which is written last.
    const NumberField fluxRead =
        flux ? CheckIndex(*flux, Index::Flux, decimalComma, fluxValue, why) : NumberField::Missing;
    const NumberField apRead = ap ? CheckIndex(*ap, Index::Ap, decimalComma, apValue, why) : NumberField::Missing;
    if (fluxRead == NumberField::Bad || apRead == NumberField::Bad)
        return log.Reject(file, number, Message::Verbatim(why)); // said already
    // This limit holds for Ap as well as for the flux. It comes after the checks, so a bad value
    // in a year outside the table is still refused with its line.
    if (!HasFluxSlot(year))
        return log.Skip("дней вне таблицы 1958–2037");
    // For example 2024, 3, 7 gives 20240307, so the keys sort as the dates do.
    const int date = year * 10000 + month * 100 + day;
    // Only a field that was handed in and found empty is counted; a nullptr means the caller left
    // it out on purpose.
    if (flux && fluxRead == NumberField::Missing)
        log.Skip("дней без значения F10.7");
    if (ap && apRead == NumberField::Missing)
        log.Skip("дней без значения Ap");
    if (fluxRead == NumberField::Value)
        indices.flux[date] = fluxValue;
    if (apRead == NumberField::Value)
        indices.ap[date] = apValue;
}

// Cuts a line into views of its text, valid only as long as the line is. With ' ' a run of blanks
// and tabs is one separator, so "a  b" has two fields; with another separator "a,,b" has three,
// the empty one keeping later columns in place. The result has at least one field, even for an
// empty line.
std::vector<std::string_view> Split(std::string_view line, char separator)
{
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t at = separator == ' ' ? line.find_first_of(" \t") : line.find(separator);
        fields.push_back(line.substr(0, at));
        if (at == std::string_view::npos)
            return fields;
        line.remove_prefix(at + 1);
        if (separator == ' ')
            while (!line.empty() && (line[0] == ' ' || line[0] == '\t'))
                line.remove_prefix(1);
    }
}

// A whole number of digits alone, or −1.
int Whole(std::string_view text)
{
    // Unquoted lets a padded column such as "  7" read as 7. The upper bound keeps the cast to int
    // exact and leaves −1 free to mean failure.
    const auto value = ParseWhole<unsigned>(Unquoted(text));
    return value && *value <= 99999 ? static_cast<int>(*value) : -1;
}

void ObservatoryLine(std::string_view line, long number, const std::string& file, bool adjusted, DailyIndices& indices,
                     ReadLog& log)
{
    const auto f = Split(line, ' ');
    // The highest column used is 26, so this check makes the indexing below valid.
    if (f.size() < 28)
        return log.Reject(file, number, Message("в строке %1 столбцов, а нужно 28", {f.size()}));
    const int y = Whole(f[0]), m = Whole(f[1]), d = Whole(f[2]);
    if (y < 0 || m < 0 || d < 0)
        return log.Reject(file, number, "нет даты YYYY MM DD в начале строки");
    // Counted from 0, the date takes 0 to 2, four more columns lead to the eight Kp at 7 to 14 and
    // the eight ap at 15 to 22; Ap is then 23, the observed flux 25 and the adjusted flux 26.
    PutDay(file, number, y, m, d, &f[adjusted ? 26 : 25], &f[23], false, indices, log);
}

// The columns of SW-All.csv that are read, found by the header's names.
struct SpaceWeatherColumns {
    char separator = ',';
    // −1 means not found; SpaceWeatherHeader hands the struct out only when all four are set,
    // which the casts to size_t in SpaceWeatherLine rely on.
    int date = -1, ap = -1, flux = -1, type = -1;
};

void SpaceWeatherLine(std::string_view line, long number, const std::string& file, const SpaceWeatherColumns& c,
                      DailyIndices& indices, ReadLog& log)
{
    const auto f = Split(line, c.separator);
    // Testing the largest of the four positions covers them all: if it is 26, the row needs at
    // least 27 fields.
    if (static_cast<size_t>(std::max({c.date, c.ap, c.flux, c.type})) >= f.size())
        return log.Reject(file, number, "строка короче заголовка");
    const std::string_view d = Unquoted(f[static_cast<size_t>(c.date)]);
    int year = -1, month = -1, day = -1;
    // Both layouts are told by length and separators: 2024-03-07 and 07/03/2024 give the same day.
    // Any other shape leaves the parts at −1 and is refused below.
    if (d.size() == 10 && d[4] == '-' && d[7] == '-')
        year = Whole(d.substr(0, 4)), month = Whole(d.substr(5, 2)), day = Whole(d.substr(8, 2));
    else if (d.size() == 10 && d[2] == '/' && d[5] == '/') // the spreadsheet's re-save
        day = Whole(d.substr(0, 2)), month = Whole(d.substr(3, 2)), year = Whole(d.substr(6, 4));
    if (year < 0 || month < 0 || day < 0)
        return log.Reject(file, number, "нет даты YYYY-MM-DD в столбце DATE");
    const std::string_view type = Unquoted(f[static_cast<size_t>(c.type)]);
    const std::string_view* flux = &f[static_cast<size_t>(c.flux)];
    const std::string_view* ap = &f[static_cast<size_t>(c.ap)];
    if (type == "INT") { // interpolated flux; the geomagnetic indices of the day are measured
        log.Skip("дней с интерполированным F10.7 (INT)");
        // PutDay then neither stores the flux nor counts it as missing, while the day's Ap is
        // still taken.
        flux = nullptr;
    } else if (type == "PRD" || type == "PRM") {
        // Predictions leave before PutDay, so their values are not checked and cannot cause a
        // refusal.
        return log.Skip(type == "PRD" ? "дней прогноза (PRD)" : "месяцев прогноза (PRM)");
    } else if (type != "OBS") {
        return log.Reject(file, number, Message("неизвестный тип F10.7_DATA_TYPE «%1»", {type.substr(0, 20)}));
    }
    // A semicolon separator also tells that numbers have a decimal comma, as in "150,3".
    PutDay(file, number, year, month, day, flux, ap, c.separator == ';', indices, log);
}

// The header of SW-All.csv: the columns, or a refusal when one is missing.
std::optional<SpaceWeatherColumns> SpaceWeatherHeader(std::string_view line, bool adjusted)
{
    SpaceWeatherColumns c;
    // The semicolon is looked for first, and one anywhere in the header decides for the whole
    // file.
    c.separator = line.find(';') != std::string_view::npos ? ';' : ',';
    const auto f = Split(line, c.separator);
    for (size_t i = 0; i < f.size(); ++i) {
        const std::string_view name = Unquoted(f[i]);
        const int at = static_cast<int>(i);
        // Names are compared whole, so the columns may stand in any order and others are ignored.
        // The flag adjusted picks which of the two flux columns counts; if a name is repeated, the
        // last one holds.
        if (name == "DATE")
            c.date = at;
        else if (name == "AP_AVG")
            c.ap = at;
        else if (name == (adjusted ? "F10.7_ADJ" : "F10.7_OBS"))
            c.flux = at;
        else if (name == "F10.7_DATA_TYPE")
            c.type = at;
    }
    if (c.date < 0 || c.ap < 0 || c.flux < 0 || c.type < 0)
        return std::nullopt;
    return c;
}

// apf107.dat: "yy mm dd" and the indices in fixed columns of 3, F10.7 in 5.
void IriLine(std::string_view line, long number, const std::string& file, bool adjusted, DailyIndices& indices,
             ReadLog& log)
{
    // The last field read starts at 39 and is 5 wide, hence 44 characters.
    if (line.size() < 44)
        return log.Reject(file, number, Message("строка короче 44 знаков (%1)", {line.size()}));
    const int yy = Whole(line.substr(0, 3)), m = Whole(line.substr(3, 3)), d = Whole(line.substr(6, 3));
    if (yy < 0 || yy > 99 || m < 0 || d < 0)
        return log.Reject(file, number, "нет даты «yy mm dd» в столбцах 1–9");
    // Nine characters of date and eight ap of three put Ap at 33; one more column of three
    // follows, and the daily flux starts at 39.
    const std::string_view ap = line.substr(33, 3), flux = line.substr(39, 5);
    // The pivot is 58: 58 becomes 1958, while 24 becomes 2024. Without adjusted the flux is passed
    // as nullptr, so it is left out without being counted.
    PutDay(file, number, yy >= 58 ? 1900 + yy : 2000 + yy, m, d, adjusted ? &flux : nullptr, &ap, false, indices, log);
    // The mark applies to the whole import, not to the day: ImportIndexTables then records the
    // flux as Mixed even if other files gave adjusted values.
    if (adjusted)
        indices.mixedFlux = true;
}

enum class Table { Unknown, Observatory, SpaceWeather, Iri };

// Tells the layout from one line. A header naming DATE, four digits and a blank as in "2024 ", or
// two numeric columns of three characters are the signs; the rest of the line is left to the line
// readers, which can refuse it with its number.
Table KindOf(std::string_view line)
{
    if (line.find("DATE") != std::string_view::npos)
        return Table::SpaceWeather;
    const auto digit = [&](size_t i) { return line[i] >= '0' && line[i] <= '9'; };
    if (line.size() > 4 && digit(0) && digit(1) && digit(2) && digit(3) && line[4] == ' ')
        return Table::Observatory;
    if (line.size() >= 9 && Whole(line.substr(0, 3)) >= 0 && Whole(line.substr(3, 3)) >= 0)
        return Table::Iri;
    return Table::Unknown;
}

} // namespace

void ReadIndexTable(const LineSource& lines, const std::string& file, bool adjusted, DailyIndices& indices,
                    ReadLog& log)
{
    // The layout is kept from line to line but starts anew with each call, so files of different
    // kinds can be mixed in one import.
    Table table = Table::Unknown;
    SpaceWeatherColumns columns;
    bool iriNoted = false;
    lines(EachLine([&](long number, std::string_view line) {
        // The emptiness test must come first, because line[0] needs a character to read.
        if (Unquoted(line).empty() || line[0] == '#')
            return true;
        // Only the first line with content gets here undecided. A space-weather header is used up
        // by this step, while in the other two layouts that line is already a day and goes on to
        // the switch.
        if (table == Table::Unknown) {
            table = KindOf(line);
            if (table == Table::SpaceWeather) {
                const auto found = SpaceWeatherHeader(line, adjusted);
                if (!found) {
                    log.Reject(file, number,
                               "в заголовке нет столбцов DATE, AP_AVG, F10.7_OBS/F10.7_ADJ и F10.7_DATA_TYPE");
                    return false;
                }
                columns = *found;
                return true;
            }
            if (table == Table::Unknown) {
                log.Reject(file, number, "таблица не распознана (Kp_ap_Ap_SN_F107, SW-All.csv или apf107.dat)");
                return false;
            }
        }
        switch (table) {
        case Table::Observatory: ObservatoryLine(line, number, file, adjusted, indices, log); break;
        case Table::SpaceWeather: SpaceWeatherLine(line, number, file, columns, indices, log); break;
        case Table::Iri:
            // The flag keeps this to one note per file instead of one per day.
            if (!adjusted && !iriNoted) {
                iriNoted = true;
                log.Note(Message("F10.7 файла %1 не наблюдённый и не приведённый к 1 а. е. на всём протяжении: "
                                 "взят только Ap (F10.7 из него берёт лишь --adjusted)",
                                 {file}));
            }
            IriLine(line, number, file, adjusted, indices, log);
            break;
        case Table::Unknown: break;
        }
        return true;
    }));
    log.EndFile(file);
}

} // namespace fof2

namespace fof2 {

std::string DateText(int date)
{
    // Undoes the packing by division: 20240307 gives 2024, then 202403 % 100 = 3, then 7.
    return date == 0 ? "—" : Format("%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
}

void ReadProxyTable(const LineSource& lines, const std::string& file, DailyValues& days, ReadLog& log)
{
    bool begun = false;
    long outside = 0, none = 0;
    lines(EachLine([&](long number, std::string_view line) {
        if (Trim(line).empty() || line[0] == '#')
            return true;
        TextScanner scan(line);
        int date[3] = {0, 0, 0}; // year, month, day
        bool dated = true;
        for (int& part : date) {
            const std::optional<std::string_view> token = scan.Token();
            const std::optional<int> whole = token ? ParseWhole<int>(*token) : std::nullopt;
            // One unreadable part spoils the date for good; the 0 put in its place only keeps the
            // array defined.
            dated = dated && whole;
            part = whole.value_or(0);
        }
        const auto [year, month, day] = date;
        if (!dated || !IsGregorianDate(year, month, day)) {
            if (begun) // before the first day, the table's header
                log.Reject(file, number, "ожидается «YYYY MM DD значение»");
            return true;
        }
        // Set before the value is read, so a first day with a bad value is refused with its line
        // and not mistaken for header text.
        begun = true;
        const std::optional<std::string_view> token = scan.Token();
        const std::optional<float> value = token ? ParseWhole<float>(*token) : std::nullopt;
        if (!value) {
            log.Reject(file, number, "значение индекса не число");
            return true;
        }
        // The year is tested first, so a day outside the table counts once, as outside, whatever
        // its value. The negated comparison below would also catch a NaN, which "<= 0" would let
        // pass.
        if (year < kFluxFirstYear || year >= kFluxFirstYear + kFluxYears)
            ++outside;
        else if (!(*value > 0))
            ++none;
        else
            days[year * 10000 + month * 100 + day] = *value;
        return true;
    }));
    if (outside)
        log.Skip(Message("дней вне %1–%2", {kFluxFirstYear, kFluxFirstYear + kFluxYears - 1}), outside);
    if (none)
        log.Skip("дней без значения (≤ 0)", none);
    log.EndFile(file);
}

IndexImportReport ImportProxyTables(const std::filesystem::path& work, const std::string& record,
                                    const std::vector<std::pair<std::filesystem::path, std::string>>& files)
{
    ReadLog log;
    DailyValues days;
    for (const auto& [file, shown] : files)
        ReadProxyTable(FileLines(file, shown, log), shown, days, log);
    IndexImportReport report{.rejected = log.Rejected(), .notes = log.Notes()};
    // Returning before UpdateProxyFile leaves the existing record as it was.
    if (days.empty()) {
        report.failure = Message("Ни одного суточного значения не прочитано (пропущено: %1)", {log.SkippedText()});
        return report;
    }
    const IndexFileUpdate update = UpdateProxyFile(work, record, days);
    report.summary.push_back(
        Message("%1: обновлено дней %2, добавлено %3; записи с %4 по %5",
                {record, update.updated, update.added, DateText(update.first), DateText(update.last)})
            .Said());
    report.summary.push_back(Message("Пропущено: %1", {log.SkippedText()}).Said());
    return report;
}

IndexImportReport ImportIndexTables(const std::filesystem::path& work,
                                    const std::vector<std::pair<std::filesystem::path, std::string>>& files,
                                    bool adjusted)
{
    ReadLog log;
    DailyIndices indices;
    std::vector<Ig12Month> ig12; // of a table of the reference ionosphere, the last one given
    bool tables = false;
    for (const auto& [file, shown] : files) {
        // The name the file is shown by decides here, not its content; such a file replaces the
        // months of an earlier one and adds no days.
        if (IsIgRzFile(shown)) {
            ig12 = ReadIgRz(FileLines(file, shown, log), shown);
            continue;
        }
        // Remembers that a daily table was given, so that an import of ig12 months alone is not
        // reported as a failure for having no days.
        tables = true;
        ReadIndexTable(FileLines(file, shown, log), shown, adjusted, indices, log);
    }
    IndexImportReport report{.rejected = log.Rejected(), .notes = log.Notes()};
    if (!ig12.empty()) {
        WriteIg12File(work, ig12);
        report.summary.push_back(Message("ig12.bin: месяцев %1, с %2 по %3 (IG12 и R12)",
                                         {ig12.size(), Format("%04d-%02d", ig12.front().year, ig12.front().month),
                                          Format("%04d-%02d", ig12.back().year, ig12.back().month)})
                                     .Said());
        if (!tables)
            return report;
    }
    if (indices.flux.empty() && indices.ap.empty()) {
        report.failure = Message("Ни одного суточного значения не прочитано (пропущено: %1)", {log.SkippedText()});
        return report;
    }
    // Mixed goes before Adjusted, since flux from a mixed table is taken only when adjusted is
    // set.
    const FluxKind kind = indices.mixedFlux ? FluxKind::Mixed : adjusted ? FluxKind::Adjusted : FluxKind::Observed;
    const IndexFilesUpdate update = UpdateIndexFiles(work, indices.flux, kind, indices.ap);
    for (const auto& [file, days, changed] :
         {std::tuple{"f107.bin", &indices.flux, &update.flux}, {"ap.bin", &indices.ap, &update.ap}})
        if (!days->empty())
            report.summary.push_back(
                Message("%1: обновлено дней %2, добавлено %3; записи с %4 по %5",
                        {file, changed->updated, changed->added, DateText(changed->first), DateText(changed->last)})
                    .Said());
    // The kind shown is the one UpdateIndexFiles returned, not the one asked for above.
    if (!indices.flux.empty())
        report.summary.push_back(std::string("f107.kind: ") + FluxKindName(update.kind));
    report.summary.push_back(Message("Пропущено: %1", {log.SkippedText()}).Said());
    return report;
}

} // namespace fof2
