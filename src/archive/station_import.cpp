// fof2db — GPL-3.0-or-later
#include "station_import.h"

#include "aswfc.h"
#include "csv_listing.h"

#include "store/error.h"
#include "store/file_io.h"
#include "store/format.h"

namespace fof2 {
ImportReport ImportFiles(const ImportRequest& request)
{
    ReadLog log;
    ImportedHours hours;
    CsvSoundings soundings;
    std::optional<int> aswfcStation;
    for (const std::filesystem::path& file : request.files) {
        const std::string text = ReadArchiveFile(file);
        const std::optional<ArchiveFormat> format = request.format ? request.format : DetectFormat(text);
        if (!format)
            throw Fof2Error("Формат файла «" + ShownPath(file) +
                            "» не распознан: укажите его (aswfc или csv, в командной строке --format)");
        if (*format == ArchiveFormat::Aswfc)
            ReadAswfc(text, ShownPath(file), request.keepQualified, aswfcStation, hours, log);
        else
            soundings.Read(text, ShownPath(file), request.column, log);
    }
    soundings.MoveInto(hours, log);
    ImportReport report{.rejected = log.Rejected()};
    if (hours.Count() == 0) {
        std::string message = "Ни одного часового значения не импортировано (пропущено: " + log.SkippedText() + ")";
        for (const std::string& line : report.rejected)
            message += "\n" + line;
        throw Fof2Error(message);
    }
    StationImport options = request.station;
    if (!options.station && aswfcStation)
        if (const AswfcStation* known = FindAswfcStation(*aswfcStation))
            options.station = NewStation{known->name, known->longitude, known->latitude};
    const StationImportResult result = ImportStation(request.code, hours, options);
    report.summary =
        Format("%s %d–%d лет %d: часов импортировано %ld, заменено %ld%s; пропущено: %s", request.code.c_str(),
               result.firstYear, result.lastYear, result.years, result.imported, result.replaced,
               result.newStation ? "; станция добавлена в каталог" : "", log.SkippedText().c_str());
    return report;
}

} // namespace fof2
