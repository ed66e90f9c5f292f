// fof2db — GPL-3.0-or-later
#include "station_import.h"

#include "bundled_indices.h"
#include "new_database.h"

#include "aswfc.h"
#include "iiwg.h"
#include "nict.h"
#include "sao4.h"
#include "sao_xml.h"

#include "store/catalogue.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/format.h"
#include "store/paths.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace fof2 {
namespace {

bool SameCode(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Refuses hours of a listing whose location line names another station than the
// one they go into, or a place more than half a degree from the catalogue's.
void CheckListedStation(const std::filesystem::path& work, const std::string& code, const ListedStation& listed)
{
    constexpr double kMostDegrees = 0.5;
    if (!SameCode(code, listed.code))
        throw StationMismatch(Message("Строка Location файла называет станцию %1, а импорт идёт в станцию %2: "
                                      "ничего не записано (проверьте файл или задайте --force-station)",
                                      {listed.code, code}));
    std::error_code error;
    if (!std::filesystem::exists(work / "coord.txt", error))
        return;
    const StorePtr catalogue = NewStore();
    LoadCatalogue(*catalogue, kNoEcho, work / "coord.txt");
    const std::optional<int> s = FindStationCode(*catalogue, code);
    if (!s)
        return;
    const double lat = catalogue->Latitude[*s], lon = catalogue->Longitude[*s];
    const double east = std::fabs(std::remainder(listed.record.longitude - lon, 360.0));
    if (std::fabs(listed.record.latitude - lat) > kMostDegrees || east > kMostDegrees)
        throw StationMismatch(
            Message("Строка Location файла даёт место %1° %2° (станция %3), а станция %4 в каталоге "
                    "стоит в %5° %6°: дальше %7°, ничего не записано (проверьте файл или задайте "
                    "--force-station)",
                    {Format("%g", listed.record.latitude), Format("%g", listed.record.longitude), listed.code,
                     catalogue->StationCode[*s], Format("%g", lat), Format("%g", lon), Format("%g", kMostDegrees)}));
}

} // namespace

ImportReport ImportFiles(const ImportRequest& request, const Progress& progress)
{
    // Before a file is read: nothing is written outside the folder chosen.
    const std::filesystem::path work = CheckDatabaseFolder(request.folder);
    ReadLog log;
    ImportedHours hours;
    CsvSoundings soundings(hours);
    HourSampler recordSampler(hours);           // of IIWG and SAO-XML records,
    std::optional<ListedStation> recordStation; // which name their station
    std::optional<int> aswfcStation;
    std::optional<std::string> nictStation; // NICT's own two letters, not an URSI code
    for (const std::filesystem::path& file : request.files) {
        progress(static_cast<int>(&file - request.files.data()), static_cast<int>(request.files.size()));
        const std::string shown = ShownPath(file);
        const LineSource lines = FileLines(file, shown, log);
        const std::optional<ArchiveFormat> format = request.format ? request.format : DetectFormat(lines);
        if (!format)
            throw Fof2Error(
                Message("Формат файла «%1» не распознан: укажите его (%2: aswfc, csv, iiwg, saoxml, sao или nict)",
                        {shown, request.formatOption}));
        if (*format == ArchiveFormat::Aswfc)
            ReadAswfc(lines, shown, request.keepQualified, aswfcStation, hours, log);
        else if (*format == ArchiveFormat::Iiwg)
            ReadIiwg(lines, shown, request.keepQualified, recordSampler, recordStation, log);
        else if (*format == ArchiveFormat::SaoXml)
            ReadSaoXml(lines, shown, request.keepQualified, recordSampler, recordStation, log);
        else if (*format == ArchiveFormat::Sao)
            ReadSao4(lines, shown, request.keepQualified, recordSampler, recordStation, log);
        else if (*format == ArchiveFormat::Nict)
            ReadNict(lines, shown, request.keepQualified, recordSampler, nictStation, log);
        else
            soundings.Read(lines, shown, request.listing, log);
    }
    ImportReport report{.rejected = log.Rejected()};
    if (hours.CountAll() == 0) {
        std::string rejected;
        for (const std::string& line : report.rejected)
            rejected += "\n" + line;
        throw Fof2Error(
            Message("Ни одного часового значения не импортировано (пропущено: %1)%2", {log.SkippedText(), rejected}));
    }
    std::string code = request.code;
    StationImport options = request.station;
    if (soundings.Station() && recordStation && soundings.Station()->code != recordStation->code)
        throw Fof2Error(Message("Файлы разных станций: %1 и %2 («%3»)",
                                {soundings.Station()->code, recordStation->code, request.files.back().string()}));
    if (const std::optional<ListedStation>& listed = soundings.Station() ? soundings.Station() : recordStation) {
        if (code.empty())
            code = listed->code;
        if (!request.forceStation)
            CheckListedStation(request.folder, code, *listed);
        if (!options.station)
            options.station = listed->record;
    }
    if (code.empty())
        throw Fof2Error("Код станции не указан, а в файлах нет строки «# Location: … URSI-Code КОД …»: укажите код");
    if (!options.station && aswfcStation)
        if (const AswfcStation* known = FindAswfcStation(*aswfcStation))
            options.station = NewStation{known->name, known->longitude, known->latitude};
    const StationImportResult result = ImportStation(request.folder, code, hours, options);
    const Message none = Message::Verbatim("");
    const auto duplicatesNote = [&](long duplicates) {
        return duplicates ? Message("; повторов того же часа с другим значением %1 (взято последнее)", {duplicates})
                          : none;
    };
    report.summary.push_back(
        Message("%1 %2–%3 лет %4: часов импортировано %5, заменено %6%7%8; пропущено: %9",
                {result.code, result.firstYear, result.lastYear, result.years, result.imported, result.replaced,
                 result.newStation ? Message("; станция добавлена в каталог") : none, duplicatesNote(hours.duplicates),
                 log.SkippedText()})
            .Said());
    for (const auto& [c, done] : result.further)
        if (done.imported)
            report.summary.push_back(
                Message("%1: часов импортировано %2, заменено %3%4",
                        {NameWithUnit(c), done.imported, done.replaced, duplicatesNote(hours.further.at(c).duplicates)})
                    .Said());
    if (nictStation)
        report.summary.push_back(Message("времена файлов NICT — японское время (UT + 9 ч): переведены в UT").Said());
    if (const std::string scores = soundings.ScoreSummary(); !scores.empty())
        report.summary.push_back(scores);
    report.summary.push_back(
        Message("записано в %1", {StationFolder(work, result.code).lexically_normal().string()}).Said());
    // A new database has no flux record yet: the program's own makes it one that can be fitted.
    if (ProvideBundledIndices(work, BundledDataDir()))
        report.summary.push_back(Message("В папке %1 не было записи потока: взяты f107.bin и ap.bin программы "
                                         "(наблюдённый F10.7 и Ap с 1958 года)",
                                         {work.string()})
                                     .Said());
    report.warnings = log.Notes();
    if (const long zero = soundings.TakenWithScoreZero())
        report.warnings.push_back(Message("Внимание: взято значений с CS 0 (автоматическая обработка без оценки "
                                          "достоверности): %1; их отбрасывает %2",
                                          {zero, request.minCsOption})
                                      .Said());
    return report;
}

} // namespace fof2
