// fof2db — GPL-3.0-or-later
#include "reference_model.h"
#include "peak_height.h"

#include "store/calendar.h"
#include "store/error.h"
#include "store/format.h"
#include "store/paths.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace fof2 {

constexpr size_t kMostSeries = 50000; // about 10 MiB of cached days

ReferenceModel::ReferenceModel(const std::filesystem::path& folder, Maps maps)
    : folder_(folder), maps_(maps), field_(folder / "IGRF14.shc")
{
}

const MonthMap& ReferenceModel::Month(int month) const
{
    const std::lock_guard<std::mutex> held(lock_);
    auto& map = months_[month];
    if (!map)
        map = std::make_unique<MonthMap>(folder_, maps_, month);
    return *map;
}

double ReferenceModel::Modip(double latitude, double longitude, int year, int month) const
{
    const std::lock_guard<std::mutex> held(lock_);
    const auto [at, added] = modips_.try_emplace({latitude, longitude, year, month}, 0.0);
    if (added) {
        const double epoch = year + static_cast<double>(DayOfYear(year, month, 14)) / DaysInYear(year);
        at->second = ModifiedDip(field_, latitude, longitude, epoch);
    }
    return at->second;
}

double ReferenceModel::FoF2(double latitude, double longitude, int year, int month, double ut, double ig12) const
{
    // A NaN would break the caches' ordering and every later answer with it.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || !std::isfinite(ut) || !std::isfinite(ig12) ||
        month < 0 || month > 11)
        throw Fof2Error(Message(
            "модель: точка, время или индекс не заданы числом (широта %1, долгота %2, UT %3, "
            "IG12 %4, месяц %5)",
            {Format("%g", latitude), Format("%g", longitude), Format("%g", ut), Format("%g", ig12), month + 1}));
    ig12 = std::min(ig12, kIg12Saturation);
    const std::tuple key{latitude, longitude, year, month, ig12};
    {
        const std::lock_guard<std::mutex> held(lock_);
        if (const auto known = series_.find(key); known != series_.end())
            return MonthMap::FoF2At(known->second, ut);
    }
    const MonthMap::DiurnalSeries series =
        Month(month).SeriesAt(Modip(latitude, longitude, year, month), latitude, longitude, ig12);
    const std::lock_guard<std::mutex> held(lock_);
    if (series_.size() >= kMostSeries) // a table of every station would hold a million: memory stays bounded
        series_.clear();
    series_.emplace(key, series);
    return MonthMap::FoF2At(series, ut);
}

const M3000Map& ReferenceModel::M3000Month(int month) const
{
    const std::lock_guard<std::mutex> held(lock_);
    auto& map = m3000Months_[month];
    if (!map)
        map = std::make_unique<M3000Map>(folder_, month);
    return *map;
}

double ReferenceModel::M3000F2(double latitude, double longitude, int year, int month, double ut, double r12) const
{
    if (!std::isfinite(r12))
        throw Fof2Error(Message("модель: R12 не задан числом (%1)", {Format("%g", r12)}));
    const double modip = Modip(latitude, longitude, year, month); // its checks too, by FoF2's callers
    return M3000Month(month).M3000F2(modip, latitude, longitude, ut, std::min(r12, kIg12Saturation));
}

double ReferenceModel::HmF2(double latitude, double longitude, int year, int month, double ut, double ig12,
                            double r12) const
{
    r12 = std::min(r12, kIg12Saturation); // as the map's: the formula was fitted to no higher activity
    const double foF2 = FoF2(latitude, longitude, year, month, ut, ig12);
    const double m3000 = M3000F2(latitude, longitude, year, month, ut, r12);
    const int fifteenth = DayOfYear(year, month, 14) + 1;
    const double foE = FoEOfCcir(r12, CosSolarZenith(latitude, longitude, fifteenth, ut));
    const double epoch = year + static_cast<double>(fifteenth - 1) / DaysInYear(year);
    return HmF2Bilitza(m3000, foF2, foE, r12, field_.DipoleLatitude(latitude, longitude, epoch));
}

std::filesystem::path BundledMaps() { return BundledDataDir() / "maps"; }

const ReferenceModel& BundledModel(Maps maps)
{
    static std::mutex lock;
    static std::unique_ptr<ReferenceModel> models[2];
    const std::lock_guard<std::mutex> held(lock);
    auto& model = models[maps == Maps::Ursi ? 0 : 1];
    if (!model)
        model = std::make_unique<ReferenceModel>(BundledMaps(), maps);
    return *model;
}

} // namespace fof2
