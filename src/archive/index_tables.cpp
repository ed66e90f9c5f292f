// fof2db — GPL-3.0-or-later
#include "index_tables.h"

#include "archive_file.h"

#include "store/calendar.h"
#include "store/format.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace fof2 {
namespace {

std::optional<double> Number(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '"'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '"'))
        text.remove_suffix(1);
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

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

// Takes a day's value when the date has a slot in the flux table and the value is one.
void Put(DailyValues& into, int year, int month, int day, std::optional<double> value, ReadLog& log)
{
    if (!value || *value < 0)
        return log.Skip("дней без значения индекса");
    if (!HasFluxSlot(year))
        return log.Skip("дней вне таблицы 1958–2037");
    into[year * 10000 + month * 100 + day] = static_cast<float>(*value);
}

void ReadObservatoryTable(std::string_view text, const std::string& file, bool adjusted, DailyIndices& indices,
                          ReadLog& log)
{
    ForEachLine(text, [&](long number, std::string_view line) {
        while (!line.empty() && (line[0] == ' ' || line[0] == '\t'))
            line.remove_prefix(1);
        if (line.empty() || line[0] == '#')
            return;
        const auto f = Split(line, ' ');
        if (f.size() < 28)
            return log.Reject(file, number, Format("в строке %zu столбцов, а нужно 28", f.size()));
        const auto y = Number(f[0]), m = Number(f[1]), d = Number(f[2]);
        if (!y || !m || !d || !IsRealDate(static_cast<int>(*y), static_cast<int>(*m), static_cast<int>(*d)))
            return log.Reject(file, number, "нет даты YYYY MM DD в начале строки");
        const int year = static_cast<int>(*y), month = static_cast<int>(*m), day = static_cast<int>(*d);
        Put(indices.ap, year, month, day, Number(f[23]), log);
        Put(indices.flux, year, month, day, Number(f[adjusted ? 26 : 25]), log);
    });
}

void ReadSpaceWeatherTable(std::string_view text, const std::string& file, bool adjusted, DailyIndices& indices,
                           ReadLog& log)
{
    int date = -1, ap = -1, flux = -1;
    ForEachLine(text, [&](long number, std::string_view line) {
        const auto f = Split(line, ',');
        if (date < 0) { // the header names the columns
            for (size_t i = 0; i < f.size(); ++i) {
                const std::string_view name = f[i].substr(
                    f[i].find_first_not_of(" \"") == std::string_view::npos ? 0 : f[i].find_first_not_of(" \""));
                if (name.rfind("DATE", 0) == 0 && name.size() <= 5)
                    date = static_cast<int>(i);
                else if (name.rfind("AP_AVG", 0) == 0)
                    ap = static_cast<int>(i);
                else if (name.rfind(adjusted ? "F10.7_ADJ" : "F10.7_OBS", 0) == 0 &&
                         name.find("_LAST") == std::string_view::npos && name.find("_CENTER") == std::string_view::npos)
                    flux = static_cast<int>(i);
            }
            if (date < 0 || ap < 0 || flux < 0)
                log.Reject(file, number, "в заголовке нет столбцов DATE, AP_AVG и F10.7_OBS/F10.7_ADJ");
            return;
        }
        if (line.empty())
            return;
        if (static_cast<size_t>(std::max({date, ap, flux})) >= f.size())
            return log.Reject(file, number, "строка короче заголовка");
        const std::string_view d = f[static_cast<size_t>(date)];
        const auto y = Number(d.substr(0, 4)), m = Number(d.substr(5, 2)), dd = Number(d.substr(8, 2));
        if (d.size() < 10 || !y || !m || !dd ||
            !IsRealDate(static_cast<int>(*y), static_cast<int>(*m), static_cast<int>(*dd)))
            return log.Reject(file, number, "нет даты YYYY-MM-DD в столбце DATE");
        const int year = static_cast<int>(*y), month = static_cast<int>(*m), day = static_cast<int>(*dd);
        Put(indices.ap, year, month, day, Number(f[static_cast<size_t>(ap)]), log);
        Put(indices.flux, year, month, day, Number(f[static_cast<size_t>(flux)]), log);
    });
}

} // namespace

void ReadIndexTable(std::string_view text, const std::string& file, bool adjusted, DailyIndices& indices, ReadLog& log)
{
    const size_t start = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    const bool csv = start != std::string_view::npos && text.substr(start, 40).find("DATE") != std::string_view::npos;
    if (csv)
        ReadSpaceWeatherTable(text.substr(start), file, adjusted, indices, log);
    else
        ReadObservatoryTable(text, file, adjusted, indices, log);
    log.EndFile(file);
}

} // namespace fof2
