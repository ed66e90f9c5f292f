// fof2db — GPL-3.0-or-later
#include "quantity_text.h"

#include <QCoreApplication>

QString QuantitySymbol(fof2::Quantity q, const fof2::Series& s)
{
    switch (q) {
    case fof2::Quantity::DM3000F2: return "ΔM3000F2";
    case fof2::Quantity::DHmF2: return "ΔhmF2";
    default: break;
    }
    if (!s.IsFoF2())
        return fof2::InfoOf(s.characteristic).name;
    switch (q) {
    case fof2::Quantity::FoF2: return "foF2";
    case fof2::Quantity::Ne: return "Ne";
    case fof2::Quantity::DFoF2: return "ΔfoF2";
    case fof2::Quantity::RFoF2: return "δfoF2";
    case fof2::Quantity::DM3000F2:
    case fof2::Quantity::DHmF2: break;
    }
    return {};
}

QString QuantityUnit(fof2::Quantity q, const fof2::Series& s)
{
    if (!s.IsFoF2()) {
        const std::string unit = fof2::InfoOf(s.characteristic).unit;
        return unit == "km"   ? QCoreApplication::translate("QuantityText", "км")
               : unit.empty() ? QString()
                              : QCoreApplication::translate("QuantityText", "МГц");
    }
    switch (q) {
    case fof2::Quantity::Ne: return QCoreApplication::translate("QuantityText", "см⁻³");
    case fof2::Quantity::RFoF2: return "%";
    case fof2::Quantity::FoF2:
    case fof2::Quantity::DFoF2:
    case fof2::Quantity::DM3000F2:
    case fof2::Quantity::DHmF2: break;
    }
    return QCoreApplication::translate("QuantityText", "МГц");
}

QString QuantityAxis(fof2::Quantity q, const fof2::Series& s)
{
    if (q == fof2::Quantity::DM3000F2)
        return QCoreApplication::translate("QuantityText", "M(3000)F2 − модель");
    if (q == fof2::Quantity::DHmF2)
        return QCoreApplication::translate("QuantityText", "hmF2 − модель, км");
    if (!s.IsFoF2()) {
        const QString unit = QuantityUnit(q, s);
        return unit.isEmpty() ? QuantitySymbol(q, s) : QuantitySymbol(q, s) + ", " + unit;
    }
    switch (q) {
    case fof2::Quantity::DFoF2: return QCoreApplication::translate("QuantityText", "foF2 − модель, МГц");
    case fof2::Quantity::RFoF2: return QCoreApplication::translate("QuantityText", "foF2/модель − 1, %");
    case fof2::Quantity::FoF2:
    case fof2::Quantity::Ne:
    case fof2::Quantity::DM3000F2:
    case fof2::Quantity::DHmF2: break;
    }
    return QuantitySymbol(q) + ", " + QuantityUnit(q);
}
