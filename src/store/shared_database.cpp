// fof2db — GPL-3.0-or-later
#include "shared_database.h"

#include "catalogue.h"
#include "flux_file.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace fof2 {

SharedDatabase::SharedDatabase(const std::filesystem::path& folder) : folder_(std::filesystem::absolute(folder))
{
    Reload();
}

void SharedDatabase::Reload()
{
    std::vector<std::string> notes;
    const Echo echo = [&notes](const Message& m) { notes.push_back(m.Said()); };
    StorePtr read = NewStore();
    read->Folder = folder_;
    LoadCatalogue(*read, echo);
    LoadFluxRecord(*read, echo);
    const std::unique_lock held(lock_);
    store_ = std::move(read);
    notes_ = std::move(notes);
}

StorePtr CatalogueAndFluxOf(const Store& from)
{
    StorePtr copy = NewStore();
    copy->Folder = from.Folder;
    std::copy_n(from.Longitude, kStationSlots, copy->Longitude);
    std::copy_n(from.Latitude, kStationSlots, copy->Latitude);
    std::copy_n(from.StationCode, kStationSlots, copy->StationCode);
    std::copy_n(from.StationName, kStationSlots, copy->StationName);
    copy->StationCount = from.StationCount;
    std::memcpy(copy->Flux, from.Flux, sizeof copy->Flux);
    std::memcpy(copy->Ig12, from.Ig12, sizeof copy->Ig12);
    std::memcpy(copy->R12, from.R12, sizeof copy->R12);
    copy->Ig12Held = from.Ig12Held;
    std::copy_n(from.MonthDays, 12, copy->MonthDays);
    return copy;
}

StorePtr SharedDatabase::Copy() const
{
    const std::shared_lock held(lock_);
    return CatalogueAndFluxOf(*store_);
}

std::vector<std::string> SharedDatabase::Notes() const
{
    const std::shared_lock held(lock_);
    return notes_;
}

int SharedDatabase::StationCount() const
{
    const std::shared_lock held(lock_);
    return store_->StationCount;
}

} // namespace fof2
