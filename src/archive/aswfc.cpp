// fof2db — GPL-3.0-or-later
#include "aswfc.h"
#include "ursi_codes.h"

#include "archive_file.h"

#include "store/calendar.h"
#include "store/format.h"
#include "store/text_scan.h"

#include <cctype>

namespace fof2 {
namespace {

// The centre's summary of its ionosonde stations.
constexpr AswfcStation kStations[] = {
    {3038, "Manila", 14.70f, 121.10f},        {3546, "Vanimo", -2.70f, 141.30f},
    {3750, "Port Moresby", -9.40f, 147.10f},  {2451, "Cocos Islands", -12.20f, 96.80f},
    {3351, "Darwin", -12.45f, 130.95f},       {4755, "Niue", -19.07f, 190.07f},
    {3755, "Townsville", -19.63f, 146.85f},   {3355, "Tennant Ck", -19.65f, 134.25f},
    {2856, "Learmonth", -22.25f, 114.08f},    {3357, "Alice Springs", -23.81f, 133.90f},
    {3859, "Brisbane", -27.53f, 152.92f},     {4260, "Norfolk Is", -29.03f, 167.97f},
    {2960, "Watheroo", -30.30f, 115.90f},     {3460, "Woomera", -30.80f, 136.30f},
    {2961, "Mundaring", -31.98f, 116.22f},    {2962, "Perth", -31.94f, 115.95f},
    {3862, "Camden", -34.05f, 150.67f},       {3562, "Salisbury", -34.70f, 138.60f},
    {3763, "Canberra", -35.32f, 149.00f},     {3766, "Hobart", -42.92f, 147.32f},
    {4072, "Macquarie Is", -54.50f, 158.95f}, {2878, "Casey", -66.30f, 110.50f},
    {1679, "Mawson", -67.60f, 62.88f},        {1979, "Davis", -68.58f, 77.96f},
};
constexpr int kMacquarie = 4072; // its records of 1950–1958 are in local time, not UT

// A field of digits alone; the fields are at most six wide, so any fits an int.
std::optional<int> Number(std::string_view digits)
{
    const auto value = ParseWhole<unsigned>(digits);
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

// One line of a file.
void Record(long number, std::string_view line, const std::string& file, bool keepQualified,
            std::optional<int>& station, ImportedHours& hours, ReadLog& log)
{
    if (line.find_first_not_of(' ') == std::string_view::npos)
        return;
    if (line.size() < 132)
        return log.Reject(file, number, Message("запись короче 132 знаков (%1)", {line.size()}));
    const auto stationNumber = Number(line.substr(0, 4));
    const auto date = Number(line.substr(6, 6));
    if (!stationNumber || !Number(line.substr(4, 2)) || !date)
        return log.Reject(file, number, "в столбцах 1–12 не номер станции, код параметра и дата YYMMDD");
    if (station && *station != *stationNumber)
        return log.Reject(
            file, number,
            Message("запись другой станции (%1, а не %2)", {Format("%04d", *stationNumber), Format("%04d", *station)}));
    station = *stationNumber;
    const UrsiCode* parameter = UrsiCodeNamed(line.substr(4, 2));
    if (!parameter)
        return log.Skip("записей параметров, которых база не хранит");
    const int yy = *date / 10000, month = *date / 100 % 100, day = *date % 100;
    const int year = yy >= 50 ? 1900 + yy : 2000 + yy;
    if (!IsGregorianDate(year, month, day))
        return log.Reject(file, number, Message("нет такой даты: %1", {Format("%04d-%02d-%02d", year, month, day)}));
    if (*stationNumber == kMacquarie && year <= 1958)
        return log.Skip("записей Macquarie Is 1950–1958 в местном времени");
    ImportedSeries& series = hours.Of(parameter->id);
    for (int h = 0; h < 24; ++h) {
        const std::string_view field = line.substr(12 + 5 * static_cast<size_t>(h), 5);
        const std::string_view digits = field.substr(1, 3);
        const auto units = Number(
            digits.substr(digits.find_first_not_of(' ') == std::string_view::npos ? 3 : digits.find_first_not_of(' ')));
        if (!units)
            continue; // no value
        if (std::isalpha(static_cast<unsigned char>(field[0])) && !keepQualified) {
            log.Skip("значений с оговоркой (буква Q)");
            continue;
        }
        const float value = static_cast<float>(*units) / parameter->per;
        if (!IsPresentValue(parameter->id, value)) {
            log.Skip(parameter->id == Characteristic::FoF2
                         ? Message("значений не выше 1 МГц")
                         : Message("нулевых значений %1", {InfoOf(parameter->id).name}));
            continue;
        }
        series.Set(year, month - 1, day - 1, h, value);
    }
}

} // namespace

const AswfcStation* FindAswfcStation(int number)
{
    for (const AswfcStation& s : kStations)
        if (s.number == number)
            return &s;
    return nullptr;
}

void ReadAswfc(const LineSource& lines, const std::string& file, bool keepQualified, std::optional<int>& station,
               ImportedHours& hours, ReadLog& log)
{
    lines(EachLine([&](long number, std::string_view line) {
        Record(number, line, file, keepQualified, station, hours, log);
        return true;
    }));
    log.EndFile(file);
}

} // namespace fof2
