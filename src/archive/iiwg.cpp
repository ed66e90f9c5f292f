// fof2db — GPL-3.0-or-later
#include "iiwg.h"
#include "ursi_codes.h"

#include "store/calendar.h"
#include "store/error.h"
#include "store/format.h"
#include "store/text_scan.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <string_view>
#include <vector>

namespace fof2 {
namespace {

constexpr long kMostMeasurements = 31L * 24 * 60; // one a minute

// A later record of another station: the whole import is refused, as for listings.
struct StationConflict : Fof2Error {
    using Fof2Error::Fof2Error;
};
constexpr int kMostCharacteristics = 100;

// Fixed-width fields of consecutive lines: `perLine` fields of `width` columns,
// a line too short read as blanks.
class Fields {
public:
    Fields(const std::vector<std::string>& lines, size_t& next) : lines_(lines), next_(next) { }
    std::string_view Next(size_t width, size_t perLine)
    {
        if (used_ == 0 || used_ == perLine) {
            line_ = next_ < lines_.size() ? std::string_view(lines_[next_++]) : std::string_view();
            used_ = 0;
        }
        const size_t at = used_++ * width;
        return at < line_.size() ? line_.substr(at, width) : std::string_view();
    }
    void EndLine() { used_ = 0; } // the next field starts a line
private:
    const std::vector<std::string>& lines_;
    size_t& next_;
    std::string_view line_;
    size_t used_ = 0;
};

std::optional<long> Integer(std::string_view field)
{
    const std::string_view t = Trim(field);
    return t.empty() ? std::nullopt : ParseWhole<long>(t);
}

// The record's counts from its lines after the first: year, month, days, characteristics, measurements, per day.
struct Counts {
    int year = 0, month = 0, days = 0, characteristics = 0;
    long measurements = 0;
    std::vector<long> perDay;
    size_t countLines = 0; // of these counts
    size_t lines = 0;      // of the whole record
};

// The counts once their lines are read; none while more are needed. A Fof2Error names what is wrong.
std::optional<Counts> CountsOf(const std::vector<std::string>& lines)
{
    if (lines.size() < 2)
        return std::nullopt;
    size_t next = 1;
    Fields fields(lines, next);
    std::vector<long> head;
    for (int i = 0; i < 5; ++i) {
        const std::optional<long> v = Integer(fields.Next(4, 30));
        if (!v)
            throw Fof2Error("нет года, месяца и чисел записи IIWG");
        head.push_back(*v);
    }
    Counts c{static_cast<int>(head[0]), static_cast<int>(head[1]), static_cast<int>(head[2]), static_cast<int>(head[3]),
             head[4]};
    if (c.month < 1 || c.month > 12 || c.year < 1900 || c.year > 2200 || c.days != DaysInMonth(c.year, c.month - 1))
        throw Fof2Error(Message("нет такого месяца: %1-%2 из %3 дней", {c.year, c.month, c.days}));
    if (c.characteristics < 1 || c.characteristics > kMostCharacteristics || c.measurements < 0 ||
        c.measurements > kMostMeasurements)
        throw Fof2Error(
            Message("характеристик %1 и измерений %2 — не запись IIWG", {c.characteristics, c.measurements}));
    c.countLines = (5 + static_cast<size_t>(c.days) + 29) / 30;
    if (lines.size() < 1 + c.countLines)
        return std::nullopt;
    long sum = 0;
    for (int d = 0; d < c.days; ++d) {
        const std::optional<long> n = Integer(fields.Next(4, 30));
        if (!n || *n < 0 || *n > 24L * 60)
            throw Fof2Error(Message("число измерений дня %1 не прочитано", {d + 1}));
        c.perDay.push_back(*n);
        sum += *n;
    }
    if (sum != c.measurements)
        throw Fof2Error(Message("измерений по дням %1, а всего %2", {sum, c.measurements}));
    const auto up = [](long n, long per) { return static_cast<size_t>((n + per - 1) / per); };
    size_t valueLines = 0;
    for (const long n : c.perDay)
        valueLines += up(n, 24);
    c.lines = 1 + c.countLines + 2 * up(c.characteristics, 12) + up(c.characteristics, 60) + up(c.measurements, 20) +
              static_cast<size_t>(c.characteristics) * (valueLines + 6);
    return c;
}

// Values per unit of a dimension's text: of its leading number ("0.1 MHz": 10,
// ".01": 100), 1 for a unit alone ("KM"); none for a blank one. A value is then
// divided by it, as an ASWFC field is, so that 61 in 0.1 MHz is 6.1 to the last bit.
std::optional<double> PerUnitOf(std::string_view dimension)
{
    const std::string_view t = Trim(dimension);
    size_t end = 0;
    while (end < t.size() && (std::isdigit(static_cast<unsigned char>(t[end])) || t[end] == '.'))
        ++end;
    if (end == 0) // a unit alone, "KM" or "MHZ": values in whole units
        return t.empty() || !std::isalpha(static_cast<unsigned char>(t[0])) ? std::nullopt : std::optional(1.0);
    const std::optional<double> unit = ParseWhole<double>(t.substr(0, end));
    return unit && *unit > 0 ? std::optional(1 / *unit) : std::nullopt;
}

} // namespace

void ReadIiwg(const LineSource& lines, const std::string& file, bool keepQualified, HourSampler& sampler,
              std::optional<ListedStation>& station, ReadLog& log)
{
    std::vector<std::string> record;
    long first = 0; // the record's first line
    std::optional<Counts> counts;
    bool refused = false, noted = false;
    long qualified = 0, unheld = 0;
    const auto readRecord = [&] {
        const std::string_view head = record[0];
        const auto text = [&](size_t at, size_t width) {
            return std::string(Trim(at < head.size() ? head.substr(at, width) : std::string_view()));
        };
        ListedStation named{.code = text(30, 5)};
        named.record.name = text(0, 30);
        const std::optional<float> lat = ParseWhole<float>(text(39, 5)), lon = ParseWhole<float>(text(44, 5));
        const std::optional<long> meridian = Integer(text(35, 4));
        if (named.code.empty() || !lat || !lon || !meridian || std::fabs(*lat) > 90 || std::fabs(*lon) > 360 ||
            std::labs(*meridian) > 360)
            throw Fof2Error("в первой строке записи IIWG нет кода, меридиана, широты и долготы станции");
        named.record.latitude = *lat, named.record.longitude = *lon;
        if (named.record.name.empty())
            named.record.name = named.code;
        if (station && station->code != named.code)
            throw StationConflict(Message("Файлы разных станций: %1 и %2 («%3»)", {station->code, named.code, file}));
        station = named;
        const Counts& c = *counts;
        size_t next = 1 + c.countLines;
        std::vector<std::string> names, dimensions, codes;
        for (std::vector<std::string>* list : {&names, &dimensions}) {
            Fields fields(record, next);
            for (int i = 0; i < c.characteristics; ++i)
                list->emplace_back(Trim(fields.Next(10, 12)));
        }
        Fields codeFields(record, next);
        for (int i = 0; i < c.characteristics; ++i)
            codes.emplace_back(Trim(codeFields.Next(2, 60)));
        std::vector<int64_t> times; // µs since the day's midnight, in UT
        Fields timeFields(record, next);
        for (long i = 0; i < c.measurements; ++i) {
            const std::string t = std::string(timeFields.Next(6, 20)) + "      "; // HHMMSS, blanks where cut
            const long hh = Integer(t.substr(0, 2)).value_or(-1), mm = Integer(t.substr(2, 2)).value_or(-1),
                       ss = Integer(t.substr(4, 2)).value_or(-1);
            const bool good = hh >= 0 && hh < 24 && mm >= 0 && mm < 60 && ss >= 0 && ss < 60;
            times.push_back(good ? ((hh * 60 + mm) * 60 + ss) * int64_t{1'000'000} -
                                       *meridian * int64_t{kMicrosPerHour} / 15
                                 : INT64_MIN);
        }
        for (int k = 0; k < c.characteristics; ++k) {
            const UrsiCode* code = UrsiCodeNamed(codes[static_cast<size_t>(k)]);
            const std::optional<Characteristic> id =
                code ? std::optional(code->id) : CharacteristicNamed(names[static_cast<size_t>(k)]);
            const std::optional<double> given = PerUnitOf(dimensions[static_cast<size_t>(k)]);
            const double per = given ? *given : code ? code->per : 0.0;
            Fields values(record, next);
            size_t sample = 0;
            for (int d = 0; d < c.days; ++d) {
                values.EndLine();
                for (long i = 0; i < c.perDay[static_cast<size_t>(d)]; ++i, ++sample) {
                    const std::string_view v = values.Next(5, 24);
                    const std::optional<long> units = Integer(v.substr(0, std::min<size_t>(3, v.size())));
                    if (!id || per == 0) {
                        unheld += units.has_value();
                        continue;
                    }
                    if (!units || times[sample] == INT64_MIN)
                        continue;
                    if (v.size() > 3 && std::isalpha(static_cast<unsigned char>(v[3])) && !keepQualified) {
                        ++qualified;
                        continue;
                    }
                    const auto value = static_cast<float>(static_cast<double>(*units) / per);
                    if (IsPresentValue(*id, value))
                        sampler.OfferAt(*id, c.year, c.month, d + 1, times[sample], 1, value);
                }
            }
            next += 6; // the medians, counts, quartiles and deciles
        }
        if (*meridian != 0 && !noted) {
            log.Note(Message("%1: времена записей — среднее время меридиана %2°, переведены во всемирное",
                             {file, *meridian}));
            noted = true; // once a file, not once a month
        }
    };
    lines(EachLine([&](long number, std::string_view line) {
        if (refused)
            return false;
        if (record.empty()) {
            if (Trim(line).empty())
                return true;
            first = number;
        }
        record.emplace_back(line);
        try {
            if (!counts)
                counts = CountsOf(record);
            if (counts && record.size() == counts->lines) {
                readRecord();
                record.clear(), counts.reset();
            }
        } catch (const StationConflict&) {
            throw;
        } catch (const Fof2Error& e) {
            log.Reject(file, first, Message("запись IIWG не прочитана: %1; остальное в файле пропущено", {e.message}));
            refused = true;
        }
        return true;
    }));
    if (!record.empty() && !refused)
        log.Reject(file, first, "запись IIWG оборвана до конца");
    if (qualified)
        log.Skip("значений с оговоркой (буква Q)", qualified);
    if (unheld)
        log.Skip("значений характеристик, которых база не хранит", unheld);
    log.EndFile(file);
}

} // namespace fof2
