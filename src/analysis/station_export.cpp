// fof2db — GPL-3.0-or-later
#include "station_export.h"
#include "station_model.h"
#include "series_load.h"

#include "store/calendar.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/format.h"
#include "store/paths.h"
#include "store/station_load.h"
#include "store/walk.h"

#include <optional>

namespace fof2 {
namespace {

// fof2_… for foF2 and Ne, which every row holds; dfof2_… or rfof2_… with the model's suffix for a
// departure; hmf2_… and the like for another characteristic.
std::string FileName(const Selection& s)
{
    const bool model = InfoOf(s.quantity).fromModel;
    // A departure of another characteristic has a file of its own: dm3000f2_…, dhmf2_…
    const std::string stem = !s.series.IsFoF2() ? (model ? "d" : "") + FileStemOf(s.series)
                             : model            ? InfoOf(s.quantity).option
                                                : "fof2";
    const std::string suffix = ModelFileSuffix(s.quantity, s.maps, s.dailyModel) + ".txt";
    if (s.allMonths)
        return stem + (s.allHours ? "_all" : Format("_t%02d", s.localHour)) + suffix;
    return stem + Format("_m%02d", s.month + 1) + (s.allHours ? "" : Format("_t%02d", s.localHour)) + suffix;
}

// The rows go to the file in pieces of about this size, so that memory stays
// the same whatever the station's size.
constexpr size_t kPieceBytes = 1 << 20;

} // namespace

StationExport SaveStationData(Store& store, const Selection& selection, const std::optional<std::filesystem::path>& csv)
{
    CheckLoadedSeries(store, selection.station, selection.series);
    StationExport result{csv ? *csv : StationFile(store, selection.station, FileName(selection))};
    StreamedFile file(result.file);
    std::string text;
    text.reserve(kPieceBytes + 256);
    std::optional<StationModel> model;
    if (InfoOf(selection.quantity).fromModel)
        model.emplace(store, selection.station, selection.maps, selection.dailyModel, selection.ig12Source,
                      ModelledOf(selection.quantity));
    const char separator = csv ? ',' : ' ';
    const bool foF2 = selection.series.IsFoF2();
    const bool hundredths = selection.series.characteristic == Characteristic::M3000F2 && !selection.series.derived;
    if (!foF2 && model) // dM3000F2, dhmF2: the value, the model and the departure
        text = csv ? Format("date%s,%s,model,%s,f107\n", selection.allHours ? ",ut_hour" : "",
                            NameOf(selection.series).c_str(), InfoOf(selection.quantity).option)
                   : Format("# DD-MM-YYYY%s %s model %s F10.7; model: %s maps, %s\n", selection.allHours ? " UT" : "",
                            NameWithUnit(selection.series.characteristic).c_str(), InfoOf(selection.quantity).option,
                            MapsName(selection.maps), selection.dailyModel ? "daily" : "monthly");
    else if (!foF2)
        text = csv ? Format("date%s,%s,f107\n", selection.allHours ? ",ut_hour" : "", NameOf(selection.series).c_str())
                   : Format("# DD-MM-YYYY%s %s F10.7\n", selection.allHours ? " UT" : "",
                            NameWithUnit(selection.series.characteristic).c_str());
    else if (csv)
        text = Format("date%s,fof2,%s,f107\n", selection.allHours ? ",ut_hour" : "",
                      model ? (std::string("model,") + InfoOf(selection.quantity).option).c_str() : "ne");
    else if (model)
        text = Format("# DD-MM-YYYY%s foF2 model %s F10.7; model: %s maps, %s\n", selection.allHours ? " UT" : "",
                      InfoOf(selection.quantity).option, MapsName(selection.maps),
                      selection.dailyModel ? "daily" : "monthly");
    // Each row is "%02d-%02d-%4d [%02d ]%.1f %.0f %.1f\n" of day, month, year, UT
    // hour, foF2, Ne and the day's F10.7, printed without printf; for a departure
    // "… %.1f %.3f %.3f %.1f" of foF2, the model, the departure and F10.7; for
    // another characteristic "… %.1f %.1f" of its value (M(3000)F2 "%.2f") and F10.7,
    // under a header line that names it.
    ForEachPresent(store, WalkOf(store, selection, WalkedYears::WithFlux), [&](int y, int m, int d, int h, float v) {
        const int year = store.Years[y];
        double modelValue = 0;
        if (model)
            try {
                modelValue = model->At(year, m, d, h);
            } catch (const Fof2Error&) { // no flux in the month's window: the model has no activity there
                ++result.withoutModel;
                return;
            }
        if (csv) {
            AppendInt(text, year, 4);
            text += '-';
            AppendTwoDigits(text, m + 1);
            text += '-';
            AppendTwoDigits(text, d + 1);
        } else {
            AppendTwoDigits(text, d + 1);
            text += '-';
            AppendTwoDigits(text, m + 1);
            text += '-';
            AppendInt(text, year, 4);
        }
        text += separator;
        if (selection.allHours) {
            AppendTwoDigits(text, h);
            text += separator;
        }
        if (hundredths)
            text += Format("%.2f", v);
        else
            AppendFixed1(text, v);
        text += separator;
        if (model) {
            text += Format("%.3f%c%.3f%c", modelValue, separator,
                           QuantityValue(selection.quantity, v, &*model, year, m, d, h), separator);
        } else if (foF2) { // Ne
            AppendFixed0(text, NeOf(v));
            text += separator;
        }
        AppendFixed1(text, store.Flux[year - kFluxFirstYear][m][d]);
        text += '\n';
        ++result.rows;
        if (text.size() >= kPieceBytes) {
            file.Append(text);
            text.clear();
        }
    });
    file.Append(text);
    file.Commit();
    return result;
}

std::optional<Message> StationExport::Note() const
{
    if (withoutModel == 0)
        return std::nullopt;
    return Message("Строк без модели пропущено: %1 (в записи потока нет их месяца и соседних ±6 месяцев)",
                   {withoutModel});
}

} // namespace fof2
