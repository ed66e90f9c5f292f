// fof2db — GPL-3.0-or-later
#include "csv_listing.h"

#include "archive_file.h"

#include "store/format.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace fof2 {
namespace {

constexpr double kWindow = 7.5 * 60; // seconds either side of the full hour

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::optional<int> Fixed(std::string_view s, size_t at, size_t width)
{
    if (at + width > s.size())
        return std::nullopt;
    int value = 0;
    for (size_t i = at; i < at + width; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return std::nullopt;
        value = value * 10 + (s[i] - '0');
    }
    return value;
}

struct Stamp {
    int year, month, day; // month and day 1-based
    double seconds;       // since the start of the day
};

// YYYY-MM-DD[T ]HH:MM[:SS[.fff]][Z]
std::optional<Stamp> ParseStamp(std::string_view s)
{
    if (!s.empty() && (s.back() == 'Z' || s.back() == 'z'))
        s.remove_suffix(1);
    const auto y = Fixed(s, 0, 4), mo = Fixed(s, 5, 2), d = Fixed(s, 8, 2), h = Fixed(s, 11, 2), mi = Fixed(s, 14, 2);
    if (!y || !mo || !d || !h || !mi || s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != ' ') || s[13] != ':' ||
        *h > 23 || *mi > 59)
        return std::nullopt;
    double seconds = *h * 3600.0 + *mi * 60.0;
    if (s.size() > 16) {
        const auto sec = Fixed(s, 17, 2);
        if (s[16] != ':' || !sec || *sec > 59)
            return std::nullopt;
        seconds += *sec;
        if (s.size() > 19) {
            if (s[19] != '.' || s.size() == 20 || !Fixed(s, 20, s.size() - 20))
                return std::nullopt;
            double fraction = 0;
            std::from_chars(s.data() + 19, s.data() + s.size(), fraction);
            seconds += fraction;
        }
    }
    return Stamp{*y, *mo, *d, seconds};
}

// The fields of a line: split at commas, semicolons and tabs when it has any,
// otherwise at runs of blanks; a date and a time split at a blank are one field.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    const bool separated = line.find_first_of(",;\t") != std::string_view::npos;
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
        const bool end =
            i == line.size() || (separated ? (line[i] == ',' || line[i] == ';' || line[i] == '\t') : line[i] == ' ');
        if (!end)
            continue;
        if (separated || i > start)
            fields.push_back(Trim(line.substr(start, i - start)));
        start = i + 1;
    }
    if (fields.size() >= 2 && fields[0].size() == 10 && fields[1].size() >= 5 && fields[1][2] == ':')
        fields[0] = std::string_view(fields[0].data(),
                                     static_cast<size_t>(fields[1].data() + fields[1].size() - fields[0].data())),
        fields.erase(fields.begin() + 1);
    return fields;
}

std::optional<float> Value(std::string_view text)
{
    float value = 0;
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        !(value > 0))
        return std::nullopt;
    return value;
}

// The day after a calendar date.
void NextDay(int& year, int& month, int& day)
{
    if (IsRealDate(year, month, day + 1))
        ++day;
    else if (month < 12)
        ++month, day = 1;
    else
        ++year, month = 1, day = 1;
}

} // namespace

void CsvSoundings::Read(std::string_view text, const std::string& file, int column, ReadLog& log)
{
    bool first = true;
    ForEachLine(text, [&](long number, std::string_view line) {
        if (Trim(line).empty() || line[0] == '#')
            return;
        const bool header = std::exchange(first, false);
        const std::vector<std::string_view> fields = Fields(line);
        const auto stamp = fields.empty() ? std::nullopt : ParseStamp(fields[0]);
        if (!stamp) {
            if (!header)
                log.Reject(file, number, "нет отметки времени YYYY-MM-DDTHH:MM в начале строки");
            return;
        }
        if (!IsRealDate(stamp->year, stamp->month, stamp->day))
            return log.Reject(file, number,
                              Format("нет такой даты: %04d-%02d-%02d", stamp->year, stamp->month, stamp->day));
        if (static_cast<size_t>(column) > fields.size())
            return log.Reject(file, number, Format("нет столбца %d (столбцов %zu)", column, fields.size()));
        const auto value = Value(fields[static_cast<size_t>(column - 1)]);
        if (!value)
            return log.Skip("пустых, нечисловых или неположительных значений");
        int hour = static_cast<int>(std::lround(stamp->seconds / 3600));
        const double offset = stamp->seconds - hour * 3600.0;
        if (std::fabs(offset) > kWindow)
            return log.Skip("измерений дальше 7,5 минуты от начала часа");
        int year = stamp->year, month = stamp->month, day = stamp->day;
        if (hour == 24)
            NextDay(year, month, day), hour = 0;
        const auto key = std::make_tuple(year, month - 1, day - 1, hour);
        const auto it = hours_.find(key);
        const bool nearer = it == hours_.end() || std::fabs(offset) < std::fabs(it->second.offset) ||
                            (std::fabs(offset) == std::fabs(it->second.offset) && offset < it->second.offset);
        if (nearer)
            hours_[key] = {offset, *value};
    });
    log.EndFile(file);
}

void CsvSoundings::MoveInto(ImportedHours& hours, ReadLog& log) const
{
    for (const auto& [key, nearest] : hours_) {
        const auto [year, month, day, hour] = key;
        if (nearest.value > 1.0f)
            hours.Set(year, month, day, hour, nearest.value);
        else
            log.Skip("значений не выше 1 МГц");
    }
}

} // namespace fof2
