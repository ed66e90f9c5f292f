// fof2db — GPL-3.0-or-later
#include "paths.h"

#include "error.h"

#include <algorithm>
#include <dlfcn.h>
#include <optional>
#include <string>

namespace fof2 {

void CheckStation(const Store& store, int station)
{
    if (station < 0)
        throw Fof2Error("Станция не выбрана: выберите станцию в списке");
    if (station >= store.StationCount)
        throw Fof2Error(Message("Станция не выбрана: в каталоге нет станции с номером %1", {station + 1}));
}

std::filesystem::path StationFolder(const std::filesystem::path& work, const std::string& code)
{
    if (code.empty() || code == "." || code == ".." ||
        code.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
        throw Fof2Error(Message("Код станции «%1» не годится как имя папки", {code}));
    return work / "../../base58" / code;
}

std::filesystem::path StationFile(const Store& store, int station, std::string_view name)
{
    CheckStation(store, station);
    return StationFolder(store.Folder, store.StationCode[station]) / name;
}

void RefuseDatabaseFile(const std::filesystem::path& output, const std::filesystem::path& work)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path file = fs::weakly_canonical(fs::absolute(output, error), error);
    const fs::path folder = fs::weakly_canonical(fs::absolute(work.empty() ? fs::path(".") : work, error), error);
    if (error || file.empty())
        return; // a path the file system cannot follow is no file of the database; the writer will tell
    const std::string name = file.filename().string();
    constexpr std::string_view kWorkFiles[] = {"coord.txt", "f107.bin", "f107.kind",
                                               "ap.bin",    "ig12.bin", ".fof2db.lock"};
    const bool ofWork = file.parent_path() == folder &&
                        std::find(std::begin(kWorkFiles), std::end(kWorkFiles), name) != std::end(kWorkFiles);
    const fs::path stations = fs::weakly_canonical(folder / "../../base58", error);
    const bool ofStation = !error && file.parent_path().parent_path() == stations &&
                           (name == "fof2.log" || file.extension() == ".dat" || name == ".fof2db.lock");
    if (ofWork || ofStation)
        throw Fof2Error(Message("«%1» — файл базы данных: выходной файл его не заменит, выберите другое имя",
                                {output.generic_string()}));
}

namespace {

const char kInThisImage = 0; // an object of the program, or of the Python module the core is linked into

// Installed, the data are in share/fof2db of the prefix: ../share/fof2db beside
// bin/fof2db-cli, and three folders further up from lib/python3/dist-packages/fof2db/.
std::optional<std::filesystem::path> InstalledDataBeside(std::filesystem::path folder, int levels)
{
    std::error_code ignored;
    for (int up = 0; up < levels && !folder.empty(); ++up, folder = folder.parent_path()) {
        const std::filesystem::path data = folder / "share" / "fof2db";
        if (std::filesystem::exists(data / "f107.bin", ignored))
            return data;
        if (folder == folder.root_path())
            break;
    }
    return std::nullopt;
}

} // namespace

std::filesystem::path BundledDataDir()
{
    std::error_code ignored;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ignored);
    if (const auto data = InstalledDataBeside(program.parent_path().parent_path(), 1))
        return *data;
    Dl_info image{};
    if (dladdr(&kInThisImage, &image) != 0 && image.dli_fname != nullptr)
        if (const auto data =
                InstalledDataBeside(std::filesystem::absolute(image.dli_fname, ignored).parent_path().parent_path(), 4))
            return *data;
    return FOF2DB_DATA_DIR;
}

} // namespace fof2
