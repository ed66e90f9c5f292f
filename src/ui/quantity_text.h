// fof2db — GPL-3.0-or-later
// The window's words for what a fit is of: its symbol, its unit and its axis
// title, in the window's language.
#pragma once
#include "analysis/quantities.h"

#include <QString>

// Of another characteristic than foF2 (the quantity is then as measured): its
// name, its unit ("МГц", "км" or none) and "hmF2, км".
QString QuantitySymbol(fof2::Quantity q, const fof2::Series& s = {}); // "foF2", "Ne", "ΔfoF2", "δfoF2"
QString QuantityUnit(fof2::Quantity q, const fof2::Series& s = {});   // "МГц", "см⁻³", "МГц", "%"
QString QuantityAxis(fof2::Quantity q,
                     const fof2::Series& s = {}); // "foF2, МГц", …, "foF2 − модель, МГц", "foF2/модель − 1, %"
