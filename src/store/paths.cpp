// fof2db — GPL-3.0-or-later
#include "paths.h"

#include "error.h"

namespace fof2 {

void CheckStation(const Store& store, int station)
{
    if (station < 0)
        throw Fof2Error("Станция не выбрана: выберите станцию в списке");
    if (station >= store.StationCount)
        throw Fof2Error("Станция не выбрана: в каталоге нет станции с номером " + std::to_string(station + 1));
}

void CheckLoaded(const Store& store, int station)
{
    CheckStation(store, station);
    if (store.LoadedStation != station)
        throw Fof2Error("Данные станции " + store.StationCode[station] + " не загружены; выберите станцию в списке");
}

std::filesystem::path StationFile(const Store& store, int station, std::string_view name)
{
    CheckStation(store, station);
    const std::string& code = store.StationCode[station];
    if (code.empty() || code == "." || code == ".." || code.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
        throw Fof2Error("Код станции «" + code + "» не годится как имя папки");
    return std::filesystem::path("../../base58") / code / name;
}

} // namespace fof2
