// fof2db — GPL-3.0-or-later
// Solar proxies a fit can use instead of the daily F10.7 (solar flux units):
//   F10.7A  the 81-day centred mean of F10.7 (three solar rotations), defined for
//           a day only when at least 41 of its 81 days have a value (F10.7 > 0);
//           the mean the ionospheric models take as the slow part of solar
//           activity (e.g. the IRI's F10.7 81-day average).
//   P       (F10.7 + F10.7A) / 2, defined when the day has a value and F10.7A is:
//           the EUV proxy of Richards, Fennelly and Torr (1994, J. Geophys. Res.
//           99, 8981), with which foF2 follows the flux more closely.
//   F30, MgII  the daily 30 cm flux and the Mg II core-to-wing index, from their
//           own records f30.bin and mgii.bin (in f107.bin's layout), which explain
//           yearly foF2 better than F10.7 (Laštovička 2021, 2024);
//   F30A, MgIIA  their 81-day means, by F10.7A's rule.
// A day where the proxy is not defined takes no part in a fit.
#pragma once
#include "store/store.h"

#include <optional>

namespace fof2 {

enum class Proxy { F107, F107A, P, F30, F30A, MgII, MgIIA };

// Every proxy with its names: the CLI's word, the window's label, the name in
// report lines and the ending of its regression table files.
struct ProxyInfo {
    Proxy proxy;
    const char* option;     // "f107", "f107a", "p"
    const char* label;      // "F10.7", "F10.7A", "P"
    const char* report;     // "F107", "F107A", "P"
    const char* fileSuffix; // "", "_f107a", "_p"
};
inline constexpr ProxyInfo kProxies[] = {
    {Proxy::F107, "f107", "F10.7", "F107", ""},
    {Proxy::F107A, "f107a", "F10.7A", "F107A", "_f107a"},
    {Proxy::P, "p", "P", "P", "_p"},
    {Proxy::F30, "f30", "F30", "F30", "_f30"},
    {Proxy::F30A, "f30a", "F30A", "F30A", "_f30a"},
    {Proxy::MgII, "mgii", "MgII", "MGII", "_mgii"},
    {Proxy::MgIIA, "mgiia", "MgIIA", "MGIIA", "_mgiia"},
};
const ProxyInfo& InfoOf(Proxy proxy);

// The name in report lines: "F107", "F107A", "P".
inline const char* ProxyName(Proxy proxy) { return InfoOf(proxy).report; }

// Fills FluxMean81 from Flux.
void ComputeFluxMean81(Store& store);

// Computes FluxMean81 unless it was computed since the flux was read: only the
// fits against F10.7A or P need it.
void EnsureFluxMean81(Store& store);

// FluxMean81 of one month (0–11) of every year, to the same values: a fit against
// F10.7 needs it only for its month's burst days.
void EnsureFluxMean81(Store& store, int month);

// The record file of a further proxy ("f30.bin", "mgii.bin") and its place in the
// store's ProxyDaily; none for F10.7 and the proxies made from it.
struct ProxyRecord {
    const char* file;
    int slot;
};
std::optional<ProxyRecord> RecordOf(Proxy proxy);

// What a fit against the proxy needs, made ready: F10.7's 81-day mean, or the
// further record read from the store's folder with its mean. A Fof2Error names a
// record the database lacks.
void EnsureProxy(Store& store, Proxy proxy);

// The proxy's value for a day of a year with flux (1958–2037); NaN when not defined:
// a day without a measured F10.7 (no record, or 0) has none, as a fit must not
// pair it with x = 0. All but F10.7 need EnsureProxy first.
float ProxyValue(const Store& store, Proxy proxy, int year, int m, int d);

} // namespace fof2
