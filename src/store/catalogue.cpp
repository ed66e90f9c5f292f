// fof2db — GPL-3.0-or-later
#include "error.h"
#include "file_io.h"
#include "format.h"
#include "catalogue.h"
#include "paths.h"
#include "text_scan.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace fof2 {
namespace {

std::optional<float> Degrees(std::string_view token, float limit)
{
    if (token.size() > 1 && token[0] == '+')
        token.remove_prefix(1);
    const auto value = ParseWhole<float>(token);
    if (!value || std::fabs(*value) > limit)
        return std::nullopt;
    return value;
}

} // namespace

void LoadCatalogue(Store& store, const Echo& note, const std::filesystem::path& file)
{
    const std::string text = ReadWholeFile(file, kMaxCatalogueBytes);
    TextScanner tokens(text);
    store.StationCount = 0;
    std::optional<Message> problem;
    for (int i = 0; i < kCatalogueStations && !problem; ++i) {
        const auto code = tokens.Token();
        const auto name = tokens.Token();
        const auto longitude = tokens.Token();
        const auto latitude = tokens.Token();
        if (!code)
            break;
        if (!latitude) {
            problem = Message("запись %1 неполная", {i + 1});
            break;
        }
        const auto lon = Degrees(*longitude, 360);
        const auto lat = Degrees(*latitude, 90);
        if (code->size() > kMaxTokenLength || name->size() > kMaxTokenLength)
            problem = Message("запись %1: код или название длиннее %2 символов", {i + 1, kMaxTokenLength});
        else if (!lon)
            problem = Message("запись %1: долгота «%2» не число от -360 до 360", {i + 1, *longitude});
        else if (!lat)
            problem = Message("запись %1: широта «%2» не число от -90 до 90", {i + 1, *latitude});
        if (problem)
            break;
        store.StationCode[i] = std::string(*code);
        store.StationName[i] = std::string(*name);
        store.Longitude[i] = *lon;
        store.Latitude[i] = *lat;
        store.StationCount = i + 1;
    }
    if (store.StationCount < kCatalogueStations)
        note(problem ? Message("Каталог %1: загружено станций %2 из %3; %4",
                               {ShownPath(file), store.StationCount, kCatalogueStations, *problem})
                     : Message("Каталог %1: загружено станций %2 из %3",
                               {ShownPath(file), store.StationCount, kCatalogueStations}));
}

void LoadCatalogue(Store& store, const Echo& note) { LoadCatalogue(store, note, WorkFile(store, "coord.txt")); }

std::optional<int> FindStationCode(const Store& store, std::string_view code)
{
    const auto lower = [](std::string_view text) {
        std::string low(text);
        for (char& c : low)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return low;
    };
    std::vector<int> alike;
    for (int i = 0; i < store.StationCount; ++i) {
        if (store.StationCode[i] == code)
            return i;
        if (lower(store.StationCode[i]) == lower(code))
            alike.push_back(i);
    }
    if (alike.size() > 1)
        throw Fof2Error(
            Message("Код «%1» без учёта регистра подходит к нескольким станциям (%2, %3…): укажите код точно",
                    {code, store.StationCode[alike[0]], store.StationCode[alike[1]]}));
    return alike.empty() ? std::nullopt : std::optional<int>(alike[0]);
}

} // namespace fof2
