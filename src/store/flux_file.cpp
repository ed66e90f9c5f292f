// fof2db — GPL-3.0-or-later
#include "calendar.h"
#include "error.h"
#include "file_io.h"
#include "format.h"
#include "flux_file.h"
#include "paths.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fof2 {

FluxLoad LoadFlux(Store& store, const Echo& note, const std::filesystem::path& file)
{
    const std::string data = ReadWholeFile(file, kMaxFluxBytes);
    store.FluxMean81Ready = false;
    store.FluxMean81Months = 0;
    FluxLoad result;
    int runningYear = kFluxFirstYear;
    for (size_t at = 0; at + sizeof(FluxDay) <= data.size(); at += sizeof(FluxDay)) {
        std::memcpy(&store.FluxRecord, data.data() + at, sizeof(FluxDay));
        const FluxDay& r = store.FluxRecord;
        if (HasFluxSlot(r.year) && r.month >= 1 && r.month <= 12 && r.day >= 1 && r.day <= 31) {
            store.Flux[r.year - kFluxFirstYear][r.month - 1][r.day - 1] = r.value;
            result.LastYear = std::max(result.LastYear, static_cast<int>(r.year));
        } else {
            ++result.Skipped;
        }
        if (r.year != runningYear) {
            runningYear = r.year;
            ++result.FluxYearSpan;
        }
    }
    if (result.Skipped > 0)
        note(
            Message("Файл %1: пропущено записей с датой вне таблицы 1958–2037: %2", {ShownPath(file), result.Skipped}));
    return result;
}

FluxLoad LoadFlux(Store& store, const Echo& note) { return LoadFlux(store, note, WorkFile(store, "f107.bin")); }

void EnsureAp(Store& store)
{
    if (store.ApLoaded)
        return;
    std::string data;
    try {
        data = ReadWholeFile(WorkFile(store, "ap.bin"), kMaxFluxBytes);
    } catch (const Fof2Error& e) {
        throw Fof2Error(Message("Отбор дней по Ap требует суточных Ap (ap.bin; их даёт flux import): %1", {e.message}));
    }
    std::fill_n(&store.Ap[0][0][0], sizeof store.Ap / sizeof(float), NAN);
    ForEachFluxDay(data, [&](const FluxDay& r) {
        if (HasFluxSlot(r.year) && r.month >= 1 && r.month <= 12 && r.day >= 1 && r.day <= 31)
            store.Ap[r.year - kFluxFirstYear][r.month - 1][r.day - 1] = r.value;
    });
    store.ApLoaded = true;
}

const char* FluxKindName(FluxKind kind)
{
    switch (kind) {
    case FluxKind::Observed: return "observed";
    case FluxKind::Adjusted: return "adjusted";
    case FluxKind::Mixed: return "mixed";
    case FluxKind::Unknown: break;
    }
    return "unknown";
}

FluxKind ReadFluxKind(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return FluxKind::Unknown;
    std::string word;
    try {
        word = ReadWholeFile(file, 64);
    } catch (const Fof2Error&) {
        return FluxKind::Unknown;
    }
    while (!word.empty() && (word.back() == '\n' || word.back() == '\r' || word.back() == ' '))
        word.pop_back();
    for (FluxKind kind : {FluxKind::Observed, FluxKind::Adjusted, FluxKind::Mixed})
        if (word == FluxKindName(kind))
            return kind;
    return FluxKind::Unknown;
}

FluxKind MergedFluxKind(FluxKind held, bool heldEmpty, FluxKind added)
{
    if (heldEmpty || held == added)
        return added;
    return held == FluxKind::Unknown ? FluxKind::Unknown : FluxKind::Mixed;
}

void LoadIg12Record(Store& store)
{
    const std::filesystem::path file = WorkFile(store, kIg12File);
    std::error_code error;
    store.Ig12Held = std::filesystem::exists(file, error);
    if (!store.Ig12Held)
        return;
    const std::string data = ReadWholeFile(file, uint64_t{kFluxYears} * 12 * 64 * sizeof(Ig12Month));
    std::fill_n(&store.Ig12[0][0], kFluxYears * 12, NAN);
    std::fill_n(&store.R12[0][0], kFluxYears * 12, NAN);
    for (size_t at = 0; at + sizeof(Ig12Month) <= data.size(); at += sizeof(Ig12Month)) {
        Ig12Month r;
        std::memcpy(&r, data.data() + at, sizeof r);
        if (HasFluxSlot(r.year) && r.month >= 1 && r.month <= 12)
            store.Ig12[r.year - kFluxFirstYear][r.month - 1] = r.ig12,
                                                          store.R12[r.year - kFluxFirstYear][r.month - 1] = r.r12;
    }
}

FluxLoad LoadFluxRecord(Store& store, const Echo& note)
{
    ResetMonthDays(store);
    store.ProxyRead[0] = store.ProxyRead[1] = false; // another database's, or read again
    const FluxLoad load = LoadFlux(store, note);
    LoadIg12Record(store);
    return load;
}

} // namespace fof2
