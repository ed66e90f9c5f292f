// fof2db — GPL-3.0-or-later
#include "paths.h"

#include "error.h"
#include "station_load.h"

namespace fof2 {

std::filesystem::path StationFolder(const std::string& code)
{
    if (code.empty() || code == "." || code == ".." ||
        code.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
        throw Fof2Error("Код станции «" + code + "» не годится как имя папки");
    return std::filesystem::path("../../base58") / code;
}

std::filesystem::path StationFile(const Store& store, int station, std::string_view name)
{
    CheckStation(store, station);
    return StationFolder(store.StationCode[station]) / name;
}

} // namespace fof2
