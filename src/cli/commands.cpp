// fof2db — GPL-3.0-or-later
#include "commands.h"

#include "store/error.h"
#include "store/format.h"
#include "store/readers.h"
#include "store/station_info.h"

#include <cstdio>
#include <memory>

namespace fof2::cli {
namespace {

void PrintLine(const std::string& line) { std::printf("%s\n", line.c_str()); }
void PrintNote(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

int StationOf(const Store& store, const Args& args)
{
    if (args.index) {
        if (*args.index >= store.StationCount)
            throw Fof2Error(Format("В каталоге нет станции с номером %d (станций %d)", *args.index, store.StationCount));
        return *args.index;
    }
    for (int i = 0; i < store.StationCount; ++i)
        if (store.StationCode[i] == *args.code)
            return i;
    throw Fof2Error("В каталоге нет станции с кодом «" + *args.code + "»");
}

int Stations(Store& store, const Args&)
{
    for (int i = 0; i < store.StationCount; ++i)
        PrintLine(Format("%d\t%s\t%s\t%g\t%g", i, store.StationCode[i].c_str(), store.StationName[i].c_str(),
                         store.Longitude[i], store.Latitude[i]));
    return 0;
}

int Info(Store& store, const Args& args)
{
    SelectStation(store, StationOf(store, args), PrintLine);
    return 0;
}

} // namespace

int Run(const Args& args)
{
    auto store = std::make_unique<Store>();
    LoadCatalogue(*store, PrintNote);
    if (args.command == "stations")
        return Stations(*store, args);
    if (args.command == "info")
        return Info(*store, args);
    throw Fof2Error("Команда " + args.command + " пока не поддерживается");
}

} // namespace fof2::cli
