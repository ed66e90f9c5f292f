// fof2db — GPL-3.0-or-later
#include "quantities.h"

#include "store/error.h"

namespace fof2 {

void CheckSeries(Quantity q, const Series& s)
{
    if (!s.IsFoF2() && q != Quantity::FoF2)
        throw Fof2Error(
            Message("Величина %1 есть только у foF2, а выбрана характеристика %2", {InfoOf(q).option, NameOf(s)}));
}

std::string SymbolOf(Quantity q, const Series& s)
{
    return s.IsFoF2() ? InfoOf(q).symbol : InfoOf(s.characteristic).name;
}

std::string QuantityNameOf(Quantity q, const Series& s)
{
    return s.IsFoF2() ? InfoOf(q).option : InfoOf(s.characteristic).name;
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
    return s.IsFoF2() ? InfoOf(q).fileStem : FileStemOf(s) + "_reg";
}

} // namespace fof2
