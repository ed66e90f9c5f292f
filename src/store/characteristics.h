// fof2db — GPL-3.0-or-later
// The characteristics an ionosonde scales, beside foF2: each in a cube of its
// own in the station's folder, in fof2.dat's layout over fof2.log's years (24
// little-endian float32 values a day, UT hours, the years in the list's order),
// read only when an analysis asks for it.
#pragma once
#include "sinks.h"
#include "store.h"

#include <cfloat>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fof2 {

struct CharacteristicInfo {
    Characteristic id;
    const char* name; // the canonical name, as report lines write it
    const char* file; // the cube in the station's folder
    const char* unit; // "MHz", "km", or "" (M(3000)F2 has none)
};
inline constexpr CharacteristicInfo kCharacteristics[] = {
    {Characteristic::FoF2, "foF2", "fof2.dat", "MHz"}, {Characteristic::FoF1, "foF1", "fof1.dat", "MHz"},
    {Characteristic::FoE, "foE", "foe.dat", "MHz"},    {Characteristic::M3000F2, "M3000F2", "m3000f2.dat", ""},
    {Characteristic::MufD, "MUFD", "mufd.dat", "MHz"}, {Characteristic::HmF2, "hmF2", "hmf2.dat", "km"},
    {Characteristic::HF, "h'F", "hf.dat", "km"},       {Characteristic::HF2, "h'F2", "hf2.dat", "km"},
    {Characteristic::FoEs, "foEs", "foes.dat", "MHz"}, {Characteristic::Fmin, "fmin", "fmin.dat", "MHz"},
};
const CharacteristicInfo& InfoOf(Characteristic c);

// "foE, MHz", "M3000F2": the name with its unit, as listings label it.
std::string NameWithUnit(Characteristic c);

// A characteristic by its name in any case, with the archives' spellings
// (MUF(3000)F2; M(D) and MD, the M factor MUF(D)/foF2 at
// D = 3000 km; M3F2, M(3000)F2, hF, hF2); none for another name.
std::optional<Characteristic> CharacteristicNamed(std::string_view name);

// How hmF2 is derived from M(3000)F2 where a station has no measured hmF2.
enum class HmFormula { Shimazaki, Bilitza, Dudeney };
inline constexpr const char* kHmFormulaNames[] = {"shimazaki", "bilitza", "dudeney"};
inline const char* NameOf(HmFormula f) { return kHmFormulaNames[static_cast<int>(f)]; }
// A formula by its name ("bilitza" …); none for another.
std::optional<HmFormula> HmFormulaNamed(std::string_view name);

// What an analysis reads of each station: a characteristic's cube, or hmF2
// derived from M(3000)F2 ("hmF2-m3000").
struct Series {
    Characteristic characteristic = Characteristic::FoF2;
    std::optional<HmFormula> derived; // hmF2 from M(3000)F2 by this formula
    bool modelFoE = false;            // Bilitza's and Dudeney's foE from the model where none was measured
    bool IsFoF2() const { return characteristic == Characteristic::FoF2; }
};

// A series by the name --char takes: a characteristic's (CharacteristicNamed) or
// "hmF2-m3000" (in any case), derived by Bilitza's formula unless set otherwise.
std::optional<Series> SeriesNamed(std::string_view name);
// "hmF2-m3000" for a derived hmF2, else the characteristic's name.
std::string NameOf(const Series& s);
// What the series' files are named after: the cube's stem ("hmf2", "m3000f2"),
// "hmf2-bilitza" for a derived hmF2.
std::string FileStemOf(const Series& s);

// A value present: foF2's rule (above 1.0 MHz) for foF2; for the others above
// 0 and finite (M(3000)F2 is about 3, heights are in km).
inline bool IsPresentValue(Characteristic c, float value)
{
    return c == Characteristic::FoF2 ? value > 1.0f : value > 0 && value <= FLT_MAX; // NaN and ∞ fail both
}

// A further characteristic's cube of a station whose year list is read (the
// store's Years): one float per hour, the days in the file's order; none when
// the station has no such file. A file shorter than the year list reads as no
// value past its end.
std::optional<std::vector<float>> ReadCharacteristicCube(Store& store, int station, Characteristic c);

// What a station holds of each characteristic: the years with a value and the hours with one.
struct HeldCharacteristic {
    Characteristic id;
    int years = 0;
    long hours = 0;
};
std::vector<HeldCharacteristic> HeldCharacteristics(Store& store, int station);

} // namespace fof2
