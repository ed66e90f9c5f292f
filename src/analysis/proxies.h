// fof2db — GPL-3.0-or-later
// Solar proxies a fit can use instead of the daily F10.7:
//   F10.7A  the 81-day centred mean of F10.7, defined for a day only when at least
//           41 of its 81 days have a value (F10.7 > 0);
//   P       (F10.7 + F10.7A) / 2, defined when the day has a value and F10.7A is.
// A day where the proxy is not defined takes no part in a fit.
#pragma once
#include "store/store.h"

namespace fof2 {

enum class Proxy { F107, F107A, P };

// The name in report lines: "F107", "F107A", "P".
const char* ProxyName(Proxy proxy);

// Fills FluxMean81 from Flux; run after the flux file is read.
void ComputeFluxMean81(Store& store);

// The proxy's value for a day of a year with flux (1958–2037); NaN when not defined.
// F10.7 itself is taken as stored, whatever it is.
float ProxyValue(const Store& store, Proxy proxy, int year, int m, int d);

} // namespace fof2
