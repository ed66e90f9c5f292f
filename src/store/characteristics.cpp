// fof2db — GPL-3.0-or-later
#include "characteristics.h"

#include "calendar.h"
#include "file_io.h"
#include "paths.h"
#include "station_files.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

namespace fof2 {

const CharacteristicInfo& InfoOf(Characteristic c)
{
    return *std::find_if(std::begin(kCharacteristics), std::end(kCharacteristics),
                         [c](const CharacteristicInfo& info) { return info.id == c; });
}

std::string NameWithUnit(Characteristic c)
{
    const CharacteristicInfo& info = InfoOf(c);
    return *info.unit ? std::string(info.name) + ", " + info.unit : std::string(info.name);
}

namespace {
std::string Lower(std::string_view text)
{
    std::string lower;
    for (const char ch : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower;
}
} // namespace

std::optional<Characteristic> CharacteristicNamed(std::string_view name)
{
    const std::string key = Lower(name);
    static const std::pair<const char*, Characteristic> kSpellings[] = {
        {"muf(3000)f2", Characteristic::MufD},  {"m3f2", Characteristic::M3000F2},
        {"m(3000)f2", Characteristic::M3000F2}, {"m(d)", Characteristic::M3000F2},
        {"md", Characteristic::M3000F2},        {"hf", Characteristic::HF},
        {"hf2", Characteristic::HF2},
    };
    for (const auto& [spelling, c] : kSpellings)
        if (key == spelling)
            return c;
    for (const CharacteristicInfo& info : kCharacteristics)
        if (key == Lower(info.name))
            return info.id;
    return std::nullopt;
}

std::optional<Series> SeriesNamed(std::string_view name)
{
    if (Lower(name) == "hmf2-m3000")
        return Series{.characteristic = Characteristic::HmF2, .derived = HmFormula::Bilitza};
    if (const std::optional<Characteristic> c = CharacteristicNamed(name))
        return Series{.characteristic = *c};
    return std::nullopt;
}

std::optional<HmFormula> HmFormulaNamed(std::string_view name)
{
    for (size_t i = 0; i < std::size(kHmFormulaNames); ++i)
        if (name == kHmFormulaNames[i])
            return static_cast<HmFormula>(i);
    return std::nullopt;
}

std::string NameOf(const Series& s) { return s.derived ? "hmF2-m3000" : InfoOf(s.characteristic).name; }

std::string FileStemOf(const Series& s)
{
    if (s.derived)
        return std::string("hmf2-") + NameOf(*s.derived);
    const std::string file = InfoOf(s.characteristic).file;
    return file.substr(0, file.size() - 4);
}

std::optional<std::vector<float>> ReadCharacteristicCube(Store& store, int station, Characteristic c)
{
    const auto file = StationFile(store, station, InfoOf(c).file);
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored))
        return std::nullopt;
    size_t days = 0;
    for (int y = 0; y < store.YearCount; ++y)
        days += static_cast<size_t>(DaysInYear(store.Years[y]));
    const std::string bytes = ReadWholeFile(file, kMaxCubeBytes);
    std::vector<float> cube(days * 24, 0.0f);
    std::memcpy(cube.data(), bytes.data(), std::min(bytes.size(), cube.size() * sizeof(float)));
    return cube;
}

std::vector<HeldCharacteristic> HeldCharacteristics(Store& store, int station)
{
    std::vector<HeldCharacteristic> held;
    for (const CharacteristicInfo& info : kCharacteristics) {
        if (info.id == Characteristic::FoF2)
            continue; // the station's own cube, which the year list already describes
        const std::optional<std::vector<float>> cube = ReadCharacteristicCube(store, station, info.id);
        if (!cube)
            continue;
        HeldCharacteristic h{.id = info.id};
        size_t at = 0;
        for (int y = 0; y < store.YearCount; ++y) {
            const size_t hours = static_cast<size_t>(DaysInYear(store.Years[y])) * 24;
            const long inYear =
                std::count_if(cube->begin() + static_cast<long>(at), cube->begin() + static_cast<long>(at + hours),
                              [&](float v) { return IsPresentValue(info.id, v); });
            h.years += inYear > 0, h.hours += inYear;
            at += hours;
        }
        held.push_back(h);
    }
    return held;
}

} // namespace fof2
