// fof2db — GPL-3.0-or-later
#include "in_folder.h"

#include "store/error.h"
#include "store/file_io.h"

namespace fof2::python {
namespace {
std::recursive_mutex& FolderLock()
{
    static std::recursive_mutex lock;
    return lock;
}
} // namespace

InFolder::InFolder(const std::filesystem::path& folder) : held_(FolderLock()), before_(std::filesystem::current_path())
{
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (error)
        throw Fof2Error(Message("Не удалось перейти в папку «%1»: %2", {folder.string(), ErrnoReason(error.value())}));
}

InFolder::~InFolder()
{
    std::error_code ignored; // the folder the caller was in may be gone; nothing to do then
    std::filesystem::current_path(before_, ignored);
}

} // namespace fof2::python
