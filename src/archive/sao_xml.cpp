// fof2db — GPL-3.0-or-later
#include "sao_xml.h"
#include "ursi_codes.h"

#include "store/calendar.h"
#include "store/error.h"
#include "store/text_scan.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <expat.h>
#include <memory>

namespace fof2 {
namespace {

// Whether text is well-formed UTF-8.
bool IsUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2)
                return false;
        i += n;
    }
    return true;
}

// The encoding to read a file in: none where it declares one; else UTF-8 when it is, else Latin-1.
const char* EncodingOf(const LineSource& lines)
{
    bool declared = false, utf8 = true, first = true;
    lines(EachLine([&](long, std::string_view line) {
        if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) // a byte order mark: UTF-8 whatever follows
            return false;
        if (first)
            declared = line.rfind("<?xml", 0) == 0 && line.find("encoding") != std::string_view::npos;
        first = false;
        utf8 = IsUtf8(line);
        return !declared && utf8;
    }));
    return declared ? nullptr : utf8 ? "UTF-8" : "ISO-8859-1";
}

std::string_view Attribute(const XML_Char** attributes, const char* name)
{
    for (; attributes && attributes[0]; attributes += 2)
        if (std::strcmp(attributes[0], name) == 0)
            return attributes[1];
    return {};
}

// "2020-03-01 -061 12:00:00.000": the date, then the time of day as its last word, to the µs.
struct RecordTime {
    int year = 0, month = 0, day = 0;
    int64_t micros = 0;
};
std::optional<RecordTime> TimeOf(std::string_view text)
{
    text = Trim(text);
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto year = ParseWhole<int>(text.substr(0, 4)), month = ParseWhole<int>(text.substr(5, 2)),
               day = ParseWhole<int>(text.substr(8, 2));
    const size_t last = text.find_last_of(" T");
    std::string_view clock = last == std::string_view::npos ? std::string_view() : text.substr(last + 1);
    if (!clock.empty() && (clock.back() == 'Z' || clock.back() == 'z'))
        clock.remove_suffix(1);
    if (!year || !month || !day || !IsGregorianDate(*year, *month, *day) || clock.size() < 8 || clock[2] != ':' ||
        clock[5] != ':')
        return std::nullopt;
    const auto h = ParseWhole<int>(clock.substr(0, 2)), m = ParseWhole<int>(clock.substr(3, 2));
    const auto s = ParseWhole<double>(clock.substr(6));
    if (!h || !m || !s || *h > 23 || *m > 59 || !(*s >= 0 && *s < 60))
        return std::nullopt;
    return RecordTime{*year, *month, *day,
                      (int64_t{*h} * 60 + *m) * 60'000'000 + static_cast<int64_t>(std::llround(*s * 1e6))};
}

struct Reading {
    const std::string& file;
    bool keepQualified;
    HourSampler& sampler;
    std::optional<ListedStation>& station;
    ReadLog& log;
    XML_Parser parser = nullptr;
    std::optional<RecordTime> time; // of the record read, when it has one and its station is known
    long qualified = 0, unheld = 0;
    std::optional<Message> conflict; // another station: the whole import is refused
};

void StartRecord(Reading& r, const XML_Char** a)
{
    r.time.reset();
    const long line = static_cast<long>(XML_GetCurrentLineNumber(r.parser));
    ListedStation named{.code = std::string(Trim(Attribute(a, "URSICode")))};
    named.record.name = std::string(Trim(Attribute(a, "StationName")));
    const auto lat = ParseWhole<float>(Trim(Attribute(a, "GeoLatitude")));
    const auto lon = ParseWhole<float>(Trim(Attribute(a, "GeoLongitude")));
    const std::optional<RecordTime> time = TimeOf(Attribute(a, "StartTimeUTC"));
    if (named.code.empty() || !lat || !lon || std::fabs(*lat) > 90 || std::fabs(*lon) > 360)
        return r.log.Reject(r.file, line, "запись SAORecord без станции (URSICode, GeoLatitude, GeoLongitude)");
    if (!time)
        return r.log.Reject(r.file, line, "запись SAORecord без времени StartTimeUTC «YYYY-MM-DD … HH:MM:SS»");
    if (r.station && r.station->code != named.code) {
        r.conflict = Message("Файлы разных станций: %1 и %2 («%3»)", {r.station->code, named.code, r.file});
        XML_StopParser(r.parser, XML_FALSE);
        return;
    }
    named.record.latitude = *lat, named.record.longitude = *lon;
    if (named.record.name.empty())
        named.record.name = named.code;
    r.station = std::move(named);
    r.time = time;
}

void TakeCharacteristic(Reading& r, const XML_Char** a)
{
    if (!r.time)
        return;
    const UrsiCode* code = UrsiCodeNamed(Trim(Attribute(a, "ID")));
    std::string name(Trim(Attribute(a, "Name")));
    std::replace(name.begin(), name.end(), '`', '\'');
    const std::optional<Characteristic> id = code ? std::optional(code->id) : CharacteristicNamed(name);
    const auto value = ParseWhole<float>(Trim(Attribute(a, "Val")));
    if (!id) {
        r.unheld += value.has_value();
        return;
    }
    const std::string_view ql = Trim(Attribute(a, "QL"));
    if (!value || !IsPresentValue(*id, *value))
        return;
    if (!ql.empty() && std::isalpha(static_cast<unsigned char>(ql[0])) && !r.keepQualified) {
        ++r.qualified;
        return;
    }
    r.sampler.OfferAt(*id, r.time->year, r.time->month, r.time->day, r.time->micros, 1, *value);
}

void XMLCALL Start(void* data, const XML_Char* element, const XML_Char** attributes)
{
    auto& r = *static_cast<Reading*>(data);
    if (std::strcmp(element, "SAORecord") == 0)
        StartRecord(r, attributes);
    else if (std::strcmp(element, "URSI") == 0)
        TakeCharacteristic(r, attributes);
}

void XMLCALL End(void* data, const XML_Char* element)
{
    if (std::strcmp(element, "SAORecord") == 0)
        static_cast<Reading*>(data)->time.reset();
}

} // namespace

void ReadSaoXml(const LineSource& lines, const std::string& file, bool keepQualified, HourSampler& sampler,
                std::optional<ListedStation>& station, ReadLog& log)
{
    const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(EncodingOf(lines)),
                                                                         XML_ParserFree);
    if (!parser)
        throw std::bad_alloc();
    Reading r{file, keepQualified, sampler, station, log, parser.get()};
    XML_SetUserData(parser.get(), &r);
    XML_SetElementHandler(parser.get(), Start, End);
    bool failed = false;
    const auto refuse = [&] {
        if (r.conflict)
            throw Fof2Error(*r.conflict);
        log.Reject(file, static_cast<long>(XML_GetCurrentLineNumber(parser.get())),
                   Message("XML не прочитан: %1; остальное в файле пропущено",
                           {Message::Verbatim(XML_ErrorString(XML_GetErrorCode(parser.get())))}));
        failed = true;
    };
    lines(EachLine([&](long, std::string_view line) {
        std::string withBreak(line);
        withBreak += '\n';
        if (XML_Parse(parser.get(), withBreak.data(), static_cast<int>(withBreak.size()), XML_FALSE) ==
            XML_STATUS_ERROR) {
            refuse();
            return false;
        }
        return true;
    }));
    if (!failed && XML_Parse(parser.get(), "", 0, XML_TRUE) == XML_STATUS_ERROR)
        refuse();
    if (r.qualified)
        log.Skip("значений с оговоркой (буква Q)", r.qualified);
    if (r.unheld)
        log.Skip("значений характеристик, которых база не хранит", r.unheld);
    log.EndFile(file);
}

} // namespace fof2
