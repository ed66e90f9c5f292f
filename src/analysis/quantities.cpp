// fof2db — GPL-3.0-or-later
#include "quantities.h"

#include "store/error.h"

namespace fof2 {

namespace {
// A departure of a characteristic beside foF2: named by the quantity, not the characteristic.
bool OfFurtherModel(Quantity q) { return q == Quantity::DM3000F2 || q == Quantity::DHmF2; }
} // namespace

Characteristic ModelledOf(Quantity q)
{
    return q == Quantity::DM3000F2 ? Characteristic::M3000F2
           : q == Quantity::DHmF2  ? Characteristic::HmF2
                                   : Characteristic::FoF2;
}

Series SeriesOfQuantity(Quantity q) { return Series{.characteristic = ModelledOf(q)}; }

void CheckSeries(Quantity q, const Series& s)
{
    if (OfFurtherModel(q) && s.characteristic != ModelledOf(q))
        throw Fof2Error(Message("Величина %1 — отклонение %2 от модели, а выбрана характеристика %3",
                                {InfoOf(q).option, InfoOf(ModelledOf(q)).name, NameOf(s)}));
    if (!s.IsFoF2() && q != Quantity::FoF2 && !OfFurtherModel(q))
        throw Fof2Error(
            Message("Величина %1 есть только у foF2, а выбрана характеристика %2", {InfoOf(q).option, NameOf(s)}));
}

std::string SymbolOf(Quantity q, const Series& s)
{
    return s.IsFoF2() || OfFurtherModel(q) ? InfoOf(q).symbol : InfoOf(s.characteristic).name;
}

std::string QuantityNameOf(Quantity q, const Series& s)
{
    return s.IsFoF2() || OfFurtherModel(q) ? InfoOf(q).option : InfoOf(s.characteristic).name;
}

const char* UnitOf(Quantity q, const Series& s)
{
    if (!s.IsFoF2())
        return InfoOf(s.characteristic).unit;
    switch (q) {
    case Quantity::Ne: return "cm^-3";
    case Quantity::RFoF2: return "%";
    default: return "MHz";
    }
}

std::string TableStemOf(Quantity q, const Series& s)
{
    if (OfFurtherModel(q))
        return "d" + FileStemOf(s) + "_reg"; // dm3000f2_reg, dhmf2_reg, dhmf2-bilitza_reg
    return s.IsFoF2() ? InfoOf(q).fileStem : FileStemOf(s) + "_reg";
}

} // namespace fof2
