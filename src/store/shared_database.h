// fof2db — GPL-3.0-or-later
// A database that several threads use at once (the Python module's): its
// catalogue and flux record are read whole and replaced whole, after an import,
// under one lock, and a call that reads stations, Ap or the 81-day mean takes a
// copy of its own, so that no call changes what another one reads.
#pragma once
#include "store.h"

#include <filesystem>
#include <shared_mutex>
#include <string>
#include <vector>

namespace fof2 {

// A store with the catalogue, the flux record and the folder of another, and
// nothing of a station, Ap or the means: a call or a thread reads those itself.
StorePtr CatalogueAndFluxOf(const Store& from);

class SharedDatabase {
public:
    // Reads the catalogue and the flux record of the working folder (made absolute).
    explicit SharedDatabase(const std::filesystem::path& folder);
    const std::filesystem::path& Folder() const { return folder_; }

    // The catalogue and the flux record read again, then put in place of the old.
    void Reload();
    // A store with the catalogue, the flux record and the folder, for one call.
    StorePtr Copy() const;
    // The notes of the last reading, as text.
    std::vector<std::string> Notes() const;
    int StationCount() const;
    // f with the shared store, read only, under the lock (the model's flux record).
    template <class F> auto Reading(F&& f) const
    {
        const std::shared_lock held(lock_);
        return f(static_cast<const Store&>(*store_));
    }

private:
    const std::filesystem::path folder_;
    mutable std::shared_mutex lock_;
    StorePtr store_;
    std::vector<std::string> notes_;
};

} // namespace fof2
