// fof2db — GPL-3.0-or-later
#include "station_threads.h"

#include "store/paths.h"
#include "store/shared_database.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace fof2 {

void ForEachStationOnThreads(const Store& store, const Progress& progress,
                             const std::function<void(Store& own, int station)>& visit)
{
    const int count = store.StationCount;
    std::vector<std::pair<std::uintmax_t, int>> order;
    order.reserve(static_cast<size_t>(count));
    for (int s = 0; s < count; ++s) {
        std::error_code unknown;
        const std::uintmax_t size = std::filesystem::file_size(StationFile(store, s, "fof2.dat"), unknown);
        order.emplace_back(unknown ? 0 : size, s);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::atomic<int> next = 0, done = 0;
    std::atomic<bool> stop = false;
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto work = [&](bool tells) {
        try {
            const StorePtr own = CatalogueAndFluxOf(store);
            for (int i; !stop && (i = next++) < count;) {
                if (tells)
                    progress(done, count);
                visit(*own, order[static_cast<size_t>(i)].second);
                ++done;
            }
        } catch (...) {
            const std::lock_guard held(failureLock);
            if (!failure)
                failure = std::current_exception();
            stop = true;
        }
    };
#ifdef __GLIBC__
    // The threads' arenas would give the blocks of each fit's matrices back to the
    // kernel and fault them in again: seconds of system time over the database.
    static std::once_flag kept;
    std::call_once(kept, [] { mallopt(M_MMAP_THRESHOLD, 32 << 20), mallopt(M_TRIM_THRESHOLD, 256 << 20); });
#endif
    const unsigned threads = std::max(
        1U, std::min(std::thread::hardware_concurrency(), static_cast<unsigned>(count))); // an empty catalogue too
    {
        std::vector<std::jthread> others;
        others.reserve(threads - 1);
        for (unsigned t = 1; t < threads; ++t)
            others.emplace_back(work, false);
        work(true);
    }
    progress(0, count);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace fof2
