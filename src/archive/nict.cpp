// fof2db — GPL-3.0-or-later
#include "nict.h"

#include "store/calendar.h"
#include "store/error.h"
#include "store/text_scan.h"

#include <cctype>
#include <vector>

namespace fof2 {
namespace {

// Reads comma-separated soundings into the hour sampler, turning Japanese time into UT. A '#' line
// with a comma sets the columns through ColumnsOf, and later soundings are matched to them by
// position, so a header must come first and a further one replaces it. A line has to pass
// IsNictSounding before its stamp is cut up without more checks. Values left out are counted and
// logged once, after the last line.
constexpr int64_t kJstAheadOfUt = 9 * kMicrosPerHour;
constexpr size_t kStampDigits = 14; // YYYYMMDDhhmmss

// The comma-separated fields of text, each trimmed.
std::vector<std::string_view> Fields(std::string_view text)
{
    std::vector<std::string_view> fields;
    for (size_t at = 0;;) {
        const size_t comma = text.find(',', at);
        // Empty fields are kept, which holds the values in line with the names of the header.
        fields.push_back(Trim(text.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at)));
        if (comma == std::string_view::npos)
            return fields;
        at = comma + 1;
    }
}

// The values after "STA,YYYYMMDDhhmmss:", with or without a comma after the colon.
std::string_view AfterStamp(std::string_view line)
{
    std::string_view rest = line.substr(line.find(':') + 1);
    // A comma left here would make an empty first field and shift the values by one column.
    return !rest.empty() && rest[0] == ',' ? rest.substr(1) : rest;
}

// What a column of the header holds: a characteristic, with the count of its
// unit the digits give; none for a characteristic the database does not hold.
struct Column {
    std::optional<Characteristic> id;
    float per = 100;
};

std::vector<Column> ColumnsOf(std::string_view header)
{
    header.remove_prefix(1); // '#'
    const size_t colon = header.find(':');
    std::vector<std::string_view> names = Fields(colon == std::string_view::npos ? header : AfterStamp(header));
    // The bound of 2 is cut to the number of names, so erase stays within the vector.
    if (colon == std::string_view::npos) // "# STA,TIME,foF2,…": the first two name the station and time
        names.erase(names.begin(), names.begin() + std::min<std::ptrdiff_t>(2, std::ssize(names)));
    std::vector<Column> columns;
    for (const std::string_view name : names) {
        const std::optional<Characteristic> id = CharacteristicNamed(name);
        // Heights come in tenths, so "3060" is 306.0 km; the rest come in hundredths, so "0645" is
        // 6.45. A name the database does not hold still gets a column, to keep the positions
        // right.
        columns.push_back({id, id && std::string_view(InfoOf(*id).unit) == "km" ? 10.0f : 100.0f});
    }
    return columns;
}

} // namespace

bool IsNictSounding(std::string_view line)
{
    // The code may have 1 to 5 characters. The length must cover it, the comma, 14 digits and the
    // colon: for "TO" the comma is at 2, so at least 18.
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos || comma < 1 || comma > 5 || line.size() < comma + 2 + kStampDigits)
        return false;
    for (size_t i = 0; i < comma; ++i)
        if (!std::isalnum(static_cast<unsigned char>(line[i])))
            return false;
    return Digits(line.substr(comma + 1, kStampDigits)) && line[comma + 1 + kStampDigits] == ':';
}

void ReadNict(const LineSource& lines, const std::string& file, bool keepQualified, HourSampler& sampler,
              std::optional<std::string>& station, ReadLog& log)
{
    std::vector<Column> columns;
    bool headed = false;
    long qualified = 0, unheld = 0, unread = 0;
    lines(EachLine([&](long number, std::string_view line) {
        if (line.empty())
            return true;
        if (line[0] == '#') {
            if (line.find(',') != std::string_view::npos)
                columns = ColumnsOf(line), headed = true;
            return true;
        }
        if (!IsNictSounding(line)) {
            log.Reject(file, number, "строка NICT не вида «STA,YYYYMMDDhhmmss:значения»");
            return true;
        }
        if (!headed) {
            log.Reject(file, number, "строка NICT до строки «#» с именами характеристик");
            return true;
        }
        const std::string_view code = line.substr(0, line.find(','));
        // The caller owns station, so a code left from an earlier file is compared too. A mismatch
        // throws instead of refusing the line.
        if (station && *station != code)
            throw Fof2Error(Message("Файлы разных станций: %1 и %2 («%3»)", {*station, std::string(code), file}));
        station = std::string(code);
        const std::string_view stamp = line.substr(code.size() + 1, kStampDigits);
        // Taking the result unchecked is sound because IsNictSounding found digits in all 14
        // places.
        const auto part = [&](size_t at, size_t width) { return *ParseWhole<int>(stamp.substr(at, width)); };
        const int year = part(0, 4), month = part(4, 2), day = part(6, 2), h = part(8, 2), m = part(10, 2),
                  s = part(12, 2);
        if (!IsGregorianDate(year, month, day) || h > 23 || m > 59 || s > 59) {
            log.Reject(file, number, "время строки NICT не прочитано (YYYYMMDDhhmmss)");
            return true;
        }
        // Microseconds from midnight UT of the date on the line: 21:00 gives 12 h, while 03:00
        // gives −6 h, which is the evening before. The date itself is passed on unchanged.
        const int64_t ut = ((int64_t{h} * 60 + m) * 60 + s) * 1'000'000 - kJstAheadOfUt;
        const std::vector<std::string_view> values = Fields(AfterStamp(line));
        // Stops at the shorter list, so values beyond the header's names are ignored.
        for (size_t i = 0; i < values.size() && i < columns.size(); ++i) {
            std::string_view v = values[i];
            size_t digits = 0;
            while (digits < v.size() && std::isdigit(static_cast<unsigned char>(v[digits])))
                ++digits;
            // A field without leading digits, such as "/", is simply no value and is not counted.
            if (digits == 0)
                continue;
            if (!columns[i].id) {
                ++unheld;
                continue;
            }
            const std::string_view letter = Trim(v.substr(digits));
            // At most six digits also means the number fits a long, so the parse below can be used
            // without a test.
            if (digits > 6 || letter.size() > 1) {
                ++unread;
                continue;
            }
            if (!letter.empty() && std::isalpha(static_cast<unsigned char>(letter[0])) && !keepQualified) {
                ++qualified;
                continue;
            }
            const std::optional<long> whole = ParseWhole<long>(v.substr(0, digits));
            const float value = static_cast<float>(*whole) / columns[i].per;
            if (IsPresentValue(*columns[i].id, value))
                sampler.OfferAt(*columns[i].id, year, month, day, ut, 1, value);
        }
        return true;
    }));
    if (qualified)
        log.Skip("значений с оговоркой (буква Q)", qualified);
    if (unheld)
        log.Skip("значений характеристик, которых база не хранит", unheld);
    if (unread)
        log.Skip("значений NICT не вида «цифры и буква»", unread);
    log.EndFile(file);
}

} // namespace fof2
