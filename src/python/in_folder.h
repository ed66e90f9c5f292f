// fof2db — GPL-3.0-or-later
// The core reads and writes from the working folder, as the command line's -C
// sets it: each call of the module runs in its database's folder, one call at a
// time in the process, and the folder it found is restored afterwards.
#pragma once
#include <filesystem>
#include <mutex>

namespace fof2::python {

class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder);
    ~InFolder();
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    std::lock_guard<std::recursive_mutex> held_;
    std::filesystem::path before_;
};

} // namespace fof2::python
