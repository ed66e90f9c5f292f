// fof2db — GPL-3.0-or-later
// What a fit, a table or a trend is of: foF2 as measured, the peak density Ne,
// or the departure from the reference model (model/reference_model.h):
// dfof2 = foF2 − model in MHz (the "ITU-model method" of trend work, Bremer et
// al. 2012, JASTP 77, 174) and rfof2 = 100·(foF2/model − 1) in per cent, and
// for the other characteristics the model has, dM3000F2 = M(3000)F2 − model and
// dhmF2 = hmF2 − model in km (measured hmF2, or derived with hmF2-m3000). The
// model is taken for each pair's own year, month and UT hour, at the station,
// with the month's IG12 (and R12) from the flux record.
#pragma once
#include "model/fof2_maps.h"
#include "store/characteristics.h"

#include <string>

namespace fof2 {

enum class Quantity { FoF2, Ne, DFoF2, RFoF2, DM3000F2, DHmF2 };

struct QuantityInfo {
    Quantity quantity;
    const char* option;   // "fof2": the CLI's word and the JSON's
    const char* symbol;   // in the report line: "fof2=", "Ne=", "dfof2=", "rfof2="
    const char* fileStem; // of the regression table: "fof2_reg", "ne_reg", …
    bool fromModel;       // a departure from the reference model
};

inline constexpr QuantityInfo kQuantities[] = {
    {Quantity::FoF2, "fof2", "fof2", "fof2_reg", false},
    {Quantity::Ne, "ne", "Ne", "ne_reg", false},
    {Quantity::DFoF2, "dfof2", "dfof2", "dfof2_reg", true},
    {Quantity::RFoF2, "rfof2", "rfof2", "rfof2_reg", true},
    {Quantity::DM3000F2, "dM3000F2", "dM3000F2", "dm3000f2_reg", true},
    {Quantity::DHmF2, "dhmF2", "dhmF2", "dhmf2_reg", true},
};

constexpr const QuantityInfo& InfoOf(Quantity q) { return kQuantities[static_cast<int>(q)]; }

// The characteristic a departure is of: foF2 for dfof2 and rfof2, M(3000)F2 and
// hmF2 for theirs; foF2 for the others.
Characteristic ModelledOf(Quantity q);
// The series a quantity reads where no characteristic is chosen: dM3000F2's is
// M3000F2, dhmF2's the measured hmF2, foF2 for the others.
Series SeriesOfQuantity(Quantity q);

// Ne, dfof2 and rfof2 are foF2's alone, dM3000F2 M(3000)F2's and dhmF2 hmF2's
// (measured or derived); another series takes only the quantity as measured
// (Quantity::FoF2). Otherwise a Fof2Error.
void CheckSeries(Quantity q, const Series& s);

// The report line's symbol: the quantity's ("fof2", "Ne" …), or the
// characteristic's name ("hmF2", derived or measured) when another than foF2 is read.
std::string SymbolOf(Quantity q, const Series& s);
// The JSON's "quantity" ("fof2", "ne" … or the characteristic's name) and "unit".
std::string QuantityNameOf(Quantity q, const Series& s);
const char* UnitOf(Quantity q, const Series& s);
// What a regression table's files are named after: "fof2_reg", "ne_reg" …, or
// the series' stem and "_reg" ("hmf2_reg").
std::string TableStemOf(Quantity q, const Series& s);

// What a departure's file names add, so that one model's files never overwrite
// another's: "" for the default URSI monthly model, "_ccir" and "_daily" beside.
inline std::string ModelFileSuffix(Quantity q, Maps maps, bool daily)
{
    if (!InfoOf(q).fromModel)
        return "";
    return std::string(maps == Maps::Ccir ? "_ccir" : "") + (daily ? "_daily" : "");
}

} // namespace fof2
