// fof2db — GPL-3.0-or-later
#include "series_load.h"

#include "model/peak_height.h"
#include "model/reference_model.h"
#include "model/solar_driver.h"
#include "store/calendar.h"
#include "store/error.h"
#include "store/paths.h"
#include "store/station_load.h"

#include <cmath>
#include <optional>
#include <vector>

namespace fof2 {
namespace {

// hmF2 from the M(3000)F2 held in Hourly, in place; returns the hours left out for want of foF2, foE or R12.
long DeriveHeights(Store& store, int station, int month, const Series& series)
{
    const HmFormula formula = *series.derived;
    std::optional<std::vector<float>> fof2, foe;
    if (formula != HmFormula::Shimazaki) {
        fof2 = ReadCharacteristicCube(store, station, Characteristic::FoF2);
        foe = ReadCharacteristicCube(store, station, Characteristic::FoE);
        if (!foe && !series.modelFoE)
            throw Fof2Error(Message("У станции %1 нет foE (файла foe.dat) для формулы %2: возьмите foE модели или "
                                    "формулу shimazaki",
                                    {store.StationCode[station], NameOf(formula)}));
    }
    const double latitude = store.Latitude[station], longitude = store.Longitude[station];
    long leftOut = 0;
    size_t yearStart = 0; // the year's first hour in the cubes
    for (int y = 0; y < store.YearCount; ++y) {
        const int year = store.Years[y];
        const double psi = formula == HmFormula::Bilitza
                               ? BundledModel(Maps::Ursi).Field().DipoleLatitude(latitude, longitude, year + 0.5)
                               : 0;
        for (int m = 0; m < 12; ++m) {
            if (month >= 0 && m != month)
                continue;
            std::optional<double> r12;
            if (formula == HmFormula::Bilitza || series.modelFoE)
                try {
                    r12 = DriverOfMonth(store, year, m).r12;
                } catch (const Fof2Error&) { // no flux around the month: no R12
                }
            for (int d = 0; d < DaysInMonth(year, m); ++d)
                for (int h = 0; h < 24; ++h) {
                    float& v = store.Hourly[y][m][d][h];
                    if (!(v > 0))
                        continue;
                    const double mFactor = v;
                    v = 0;
                    if (formula == HmFormula::Shimazaki) {
                        v = static_cast<float>(HmF2Shimazaki(mFactor));
                        continue;
                    }
                    const size_t at = yearStart + static_cast<size_t>(DayOfYear(year, m, d) * 24 + h);
                    const float f2 = fof2 ? (*fof2)[at] : 0.0f; // a station may hold M(3000)F2 without foF2
                    double e = foe ? (*foe)[at] : 0.0;
                    if (!(e > 0) && series.modelFoE && r12)
                        e = FoEOfCcir(*r12, CosSolarZenith(latitude, longitude, DayOfYear(year, m, d) + 1, h + 0.5));
                    if (!IsPresent(f2) || !(e > 0) || (formula == HmFormula::Bilitza && !r12)) {
                        ++leftOut;
                        continue;
                    }
                    v = static_cast<float>(formula == HmFormula::Bilitza ? HmF2Bilitza(mFactor, f2, e, *r12, psi)
                                                                         : HmF2Dudeney(mFactor, f2, e));
                }
        }
        yearStart += static_cast<size_t>(DaysInYear(year)) * 24;
    }
    return leftOut;
}

// The cube a series is read from: M(3000)F2 for a derived hmF2.
Characteristic CubeOf(const Series& series) { return series.derived ? Characteristic::M3000F2 : series.characteristic; }

} // namespace

bool HoldsSeries(const Store& store, int station, const Series& series)
{
    if (series.IsFoF2())
        return true;
    std::error_code ignored;
    return std::filesystem::exists(StationFile(store, station, InfoOf(CubeOf(series)).file), ignored);
}

void LoadSeries(Store& store, int station, int month, const Series& series, const Echo& note)
{
    const Characteristic read = CubeOf(series);
    if (read == Characteristic::HmF2 && !HoldsSeries(store, station, series))
        throw Fof2Error(Message("У станции %1 нет измеренной hmF2 (файла hmf2.dat); выведенная из M(3000)F2 — "
                                "hmF2-m3000 (формулы shimazaki, bilitza, dudeney)",
                                {store.StationCode[station]}));
    if (month < 0)
        LoadStationQuietly(store, station, note, read);
    else
        LoadStationMonth(store, station, month, note, read);
    if (!series.derived)
        return;
    const bool whole = store.LoadedStation == station;
    store.LoadedStation = -1; // until the heights are in place
    if (const long leftOut = DeriveHeights(store, station, month, series))
        note(Message("%1: hmF2 из M(3000)F2 по формуле %2 — часов без foF2, foE или R12 пропущено %3",
                     {store.StationCode[station], NameOf(*series.derived), leftOut}));
    store.Held = Characteristic::HmF2;
    store.LoadedStation = whole ? station : -1;
}

void CheckLoadedSeries(const Store& store, int station, const Series& series)
{
    CheckLoaded(store, station);
    if (store.Held != series.characteristic)
        throw Fof2Error(Message("Данные станции %1 загружены для %2, а не для %3",
                                {store.StationCode[station], InfoOf(store.Held).name, NameOf(series)}));
}

} // namespace fof2
