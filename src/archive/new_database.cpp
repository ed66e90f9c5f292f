// fof2db — GPL-3.0-or-later
#include "new_database.h"

#include "bundled_indices.h"

#include "store/file_io.h"

namespace fof2 {

namespace fs = std::filesystem;

namespace {

// Lays out a new, empty database and finds or checks the working folder of an existing one. All of
// it rests on one sign, a regular file coord.txt: InitDatabase refuses a root where
// DatabaseWorkingFolder finds it, and CheckDatabaseFolder accepts a folder that has it or that
// sits at the layout's own place.
const fs::path kWorkingFolder = fs::path("home") / "fof2db";

bool HasCatalogue(const fs::path& folder)
{
    std::error_code ignored;
    // With an error code given, a folder that is missing or cannot be read does not throw but
    // counts as having no catalogue.
    return fs::is_regular_file(folder / "coord.txt", ignored);
}

} // namespace

fs::path InitDatabase(const fs::path& root, const fs::path& dataDir)
{
    if (root.empty()) // not the current folder by accident
        throw Fof2Error("Не указана папка новой базы");
    const fs::path absolute = fs::absolute(root).lexically_normal();
    if (DatabaseWorkingFolder(absolute))
        throw Fof2Error(Message("В папке «%1» уже есть база: она оставлена как есть", {absolute.string()}));
    fs::path work = absolute / kWorkingFolder;
    // Read before any folder is made, so a failure here leaves nothing behind on the disk.
    const BundledIndices indices = ReadBundledIndices(dataDir, FluxKind::Observed);
    std::error_code error;
    for (const fs::path& folder : {work, absolute / "base58"})
        if (fs::create_directories(folder, error); error)
            throw Fof2Error(
                Message("Не удалось создать папку «%1»: %2", {folder.string(), ErrnoReason(error.value())}));
    std::vector<FileContent> files{
        {work / "f107.bin", indices.flux}, {work / kFluxKindFile, indices.kind}, {work / "coord.txt", ""}};
    if (!indices.ap.empty())
        files.push_back({work / "ap.bin", indices.ap});
    WriteFilesAtomically(files); // the catalogue last: a folder with it is a database
    return work;
}

std::optional<fs::path> DatabaseWorkingFolder(const fs::path& dir)
{
    if (HasCatalogue(dir))
        return dir;
    if (HasCatalogue(dir / kWorkingFolder))
        return dir / kWorkingFolder;
    return std::nullopt;
}

fs::path CheckDatabaseFolder(const fs::path& work)
{
    // Made absolute first, since the names of the folder and its parent are compared below and a
    // relative path may not show them.
    fs::path folder = fs::absolute(work.empty() ? fs::current_path() : work).lexically_normal();
    // The layout's own working folder, ROOT/home/fof2db, puts the stations in ROOT/base58.
    const bool ofLayout = folder.filename() == "fof2db" && folder.parent_path().filename() == "home";
    if (!HasCatalogue(folder) && !ofLayout)
        throw NotADatabase(Message("Папка «%1» не рабочая папка базы (в ней нет coord.txt): станция легла бы в "
                                   "«%2», вне её. Новую базу здесь делает «fof2db-cli init %1» (рабочая папка "
                                   "%1/home/fof2db, станции %1/base58)",
                                   {folder.string(), (folder.parent_path().parent_path() / "base58").string()}));
    return folder;
}

} // namespace fof2
