// fof2db — GPL-3.0-or-later
// The cycle's hysteresis as a term of the fit: y = a + b·x + c·s by least
// squares in double precision, s = +1 on the rise and −1 on the fall of the
// proxy's cycle (solar_phase.h), with c's 95 % interval CR2 clustered by
// calendar year (cluster_robust.h) on t with its Bell–McCaffrey degrees of
// freedom. c is half the difference between the rise and the fall at one flux.
#pragma once
#include "fit.h"

namespace fof2 {

// Into fit.hysteresis from its pairs, their phases and sources; the reason it
// cannot be (every pair of one phase, too few years) into fit.hysteresisError.
void AddHysteresis(FitResult& fit);

} // namespace fof2
