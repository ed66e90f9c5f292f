// fof2db — GPL-3.0-or-later
#include "csv_listing.h"

#include "store/calendar.h"
#include "store/error.h"
#include "store/format.h"
#include "store/station_files.h"
#include "store/text_scan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <vector>

namespace fof2 {
namespace {

constexpr int64_t kHour = kMicrosPerHour, kWindow = kSamplingWindow;
constexpr int kManual = 999, kUnknown = -1; // confidence scores with a meaning of their own
constexpr int kNoScore = -2;                // the listing has no score column

// The bands of the score summary, in its order.
struct ScoreBand {
    const char* name;
    int low, high;
};
constexpr ScoreBand kBands[] = {{"999", kManual, kManual}, {"90–100", 90, 100}, {"50–89", 50, 89},
                                {"1–49", 1, 49},           {"0", 0, 0},         {"−1", kUnknown, kUnknown}};
constexpr size_t kBandOfZero = 4;

// The band of a score; none for a listing without scores.
std::optional<size_t> BandOf(int score)
{
    for (size_t b = 0; b < std::size(kBands); ++b)
        if (score >= kBands[b].low && score <= kBands[b].high)
            return b;
    return std::nullopt;
}

// Two decimal digits at p, or −1.
int Two(const char* p)
{
    const unsigned a = static_cast<unsigned char>(p[0]) - '0', b = static_cast<unsigned char>(p[1]) - '0';
    return a < 10 && b < 10 ? static_cast<int>(a * 10 + b) : -1;
}

// A confidence score: 0–100, or 999 for manual scaling; anything else is unknown (−1).
int ParseScore(std::string_view text)
{
    const auto score = ParseWhole<unsigned>(text);
    return score && (*score <= 100 || *score == kManual) ? static_cast<int>(*score) : kUnknown;
}

struct Stamp {
    int year, month, day, hour; // month and day 1-based
    int64_t micro;              // since the start of the hour; −1 for a sounding far from both full hours
    size_t end;                 // where the field ends in its line: at the separator, a blank or the end
};

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Whether the bytes of word (little-endian) where mask has 0xFF are all ASCII
// digits: each is 0x30–0x39 when its high half is 3, and still is after adding 6.
static_assert(std::endian::native == std::endian::little, "the masks below number the bytes from the low end");
bool DigitsAt(uint64_t word, uint64_t mask)
{
    const uint64_t expected = 0x3030'3030'3030'3030 & mask;
    return (word & 0xF0F0'F0F0'F0F0'F0F0 & mask) == expected &&
           ((word + 0x0606'0606'0606'0606) & 0xF0F0'F0F0'F0F0'F0F0 & mask) == expected;
}

// Two digits already checked.
int Digits2(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

// The time stamp that starts a line (after blanks) and is its whole first field:
// YYYY-MM-DD[T ]HH:MM[:SS[.fraction]][Z], a fraction of any length read to the
// microsecond; then the line's end, a blank or the separator. A stamp whose
// minute is 8–51 is read no further than its layout and digits: it is no hour's
// sounding, whatever its date and seconds.
std::optional<Stamp> ParseStamp(std::string_view line, char separator)
{
    size_t at = 0;
    while (at < line.size() && IsBlankOrTab(line[at]))
        ++at;
    const std::string_view s = line.substr(at);
    if (s.size() < 16 || s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != ' ') || s[13] != ':')
        return std::nullopt;
    // The twelve digits of YYYY-MM-DD?HH:MM, checked eight bytes at a time.
    uint64_t first, second;
    std::memcpy(&first, s.data(), 8);
    std::memcpy(&second, s.data() + 8, 8);
    if (!DigitsAt(first, 0x00FF'FF00'FFFF'FFFF) || !DigitsAt(second, 0xFFFF'00FF'FF00'FFFF))
        return std::nullopt;
    const int minute = Digits2(s.data() + 14);
    if (minute >= 8 && minute <= 51)     // more than 7.5 minutes from either full hour, whatever follows:
        return Stamp{0, 0, 0, 0, -1, 0}; // no candidate, not read further
    const int century = Digits2(s.data()), year = Digits2(s.data() + 2), month = Digits2(s.data() + 5),
              day = Digits2(s.data() + 8), hour = Digits2(s.data() + 11);
    if (hour > 23 || minute > 59)
        return std::nullopt;
    int64_t micro = minute * int64_t{60'000'000};
    size_t end = 16;
    if (end < s.size() && s[end] == ':') {
        const int seconds = s.size() >= 19 ? Two(s.data() + 17) : -1;
        if (seconds < 0 || seconds > 59)
            return std::nullopt;
        micro += seconds * int64_t{1'000'000};
        end = 19;
        if (end < s.size() && s[end] == '.') {
            const size_t from = ++end;
            while (end < s.size() && s[end] >= '0' && s[end] <= '9')
                ++end;
            if (end == from)
                return std::nullopt;
            static constexpr int kScale[] = {1'000'000, 100'000, 10'000, 1'000, 100, 10, 1};
            const size_t used = std::min<size_t>(end - from, 6); // to the microsecond
            int digits = 0;
            for (size_t i = from; i < from + used; ++i)
                digits = digits * 10 + (s[i] - '0');
            micro += digits * int64_t{kScale[used]};
        }
    }
    if (end < s.size() && (s[end] == 'Z' || s[end] == 'z'))
        ++end;
    while (separator != ' ' && end < s.size() && IsBlankOrTab(s[end]))
        ++end;
    if (end < s.size() && s[end] != separator && !(separator == ' ' && s[end] == '\t'))
        return std::nullopt;
    return Stamp{century * 100 + year, month, day, hour, micro, at + end};
}

// A listing's separator, told by its first line that is no comment: a semicolon
// when it has any (a comma is then a decimal comma), else a comma, else a tab,
// else blanks.
char SeparatorOf(std::string_view line)
{
    for (char c : {';', ',', '\t'})
        if (std::memchr(line.data(), c, line.size()))
            return c;
    return ' ';
}

// 0x80 in each byte of word that is a blank or a tab, exactly (no carries
// between bytes); fields are found eight bytes at a time, since their lengths
// vary too much for a byte loop's branches to be foreseen.
uint64_t BlankBytes(uint64_t word)
{
    constexpr uint64_t kLow7 = 0x7F7F'7F7F'7F7F'7F7F;
    const auto equal = [](uint64_t x) { return ~(((x & kLow7) + kLow7) | x | kLow7); };
    return equal(word ^ 0x2020'2020'2020'2020) | equal(word ^ 0x0909'0909'0909'0909);
}

uint64_t Load8(const char* p)
{
    uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// The first byte in [p, end) that is no blank or tab, or end.
const char* SkipBlanks(const char* p, const char* end)
{
    for (; end - p >= 8; p += 8)
        if (const uint64_t other = ~BlankBytes(Load8(p)) & 0x8080'8080'8080'8080)
            return p + std::countr_zero(other) / 8;
    while (p < end && IsBlankOrTab(*p))
        ++p;
    return p;
}

// The first blank or tab in [p, end), or end.
const char* SkipToBlank(const char* p, const char* end)
{
    for (; end - p >= 8; p += 8)
        if (const uint64_t blanks = BlankBytes(Load8(p)))
            return p + std::countr_zero(blanks) / 8;
    while (p < end && !IsBlankOrTab(*p))
        ++p;
    return p;
}

// Each field of text to visit, in order, while visit returns true: split at the
// separator (each trimmed), or at runs of blanks.
template <class Visit> void ForEachField(std::string_view text, char separator, Visit&& visit)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    if (separator != ' ') {
        for (;;) {
            const char* stop = static_cast<const char*>(std::memchr(p, separator, static_cast<size_t>(end - p)));
            if (!visit(Trim(std::string_view(p, static_cast<size_t>((stop ? stop : end) - p)))) || !stop)
                return;
            p = stop + 1;
        }
    }
    while (p < end) {
        p = SkipBlanks(p, end);
        const char* start = p;
        p = SkipToBlank(p, end);
        if (p > start && !visit(std::string_view(start, static_cast<size_t>(p - start))))
            return;
    }
}

// The fields of a line that is no record (its column names), into `fields`; a
// date and a time split at a blank are one field.
void SplitFields(std::string_view line, char separator, std::vector<std::string_view>& fields)
{
    fields.clear();
    ForEachField(line, separator, [&](std::string_view field) {
        fields.push_back(field);
        return true;
    });
    if (separator == ' ' && fields.size() >= 2 && fields[0].size() == 10 && fields[1].size() >= 5 &&
        fields[1][2] == ':') {
        fields[0] = std::string_view(fields[0].data(),
                                     static_cast<size_t>(fields[1].data() + fields[1].size() - fields[0].data()));
        fields.erase(fields.begin() + 1);
    }
}

// The fields of a record whose time stamp, its first field (0), ends at stampEnd:
// field n goes to into[slotOf[n] − 1] where slotOf[n] is not 0, in one pass; a
// slot whose field the record lacks keeps what it held. The fields after the
// last slot are counted only in a ','-separated listing, where a decimal comma
// would make one more. Returns how many fields it has as far as they were
// looked at, with the time stamp.
size_t ReadRecord(std::string_view line, char separator, size_t stampEnd, const std::vector<uint8_t>& slotOf,
                  std::vector<std::string_view>& into)
{
    size_t count = 1;
    const size_t last = separator == ',' ? SIZE_MAX : slotOf.size() - 1;
    if (stampEnd < line.size())
        ForEachField(line.substr(stampEnd + (separator != ' ')), separator, [&](std::string_view field) {
            if (count < slotOf.size() && slotOf[count])
                into[slotOf[count] - 1] = field;
            return count++ < last;
        });
    return count;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// "… GEO 18.5N 292.9E, URSI-Code PRJ18 RAMEY": the station, when every part reads.
std::optional<ListedStation> ParseLocation(std::string_view comment)
{
    const size_t at = comment.find("Location:");
    if (at == std::string_view::npos)
        return std::nullopt;
    std::vector<std::string_view> words;
    std::string_view rest = comment.substr(at + 9);
    while (!rest.empty()) {
        const size_t start = rest.find_first_not_of(" \t,()");
        if (start == std::string_view::npos)
            break;
        rest.remove_prefix(start);
        const size_t stop = std::min(rest.find_first_of(" \t,()"), rest.size());
        words.push_back(rest.substr(0, stop));
        rest.remove_prefix(stop);
    }
    std::optional<float> latitude, longitude;
    ListedStation station;
    const auto isHemisphere = [](std::string_view w) { return w.size() == 1 && std::strchr("NSEW", w[0]); };
    for (size_t i = 0; i < words.size(); ++i) {
        std::string_view w = words[i];
        std::string joined; // "38.0 N", as Version 1.1 writes it: "GEO ( 38.0 N 23.5 E )"
        if (i + 1 < words.size() && isHemisphere(words[i + 1]))
            w = joined = std::string(w) + std::string(words[++i]);
        float degrees = 0;
        const char hemisphere = w.empty() ? '\0' : w.back();
        if (std::strchr("NSEW", hemisphere) && hemisphere != '\0' && w.size() > 1 &&
            ReadNumberField(w.substr(0, w.size() - 1), false, degrees) == NumberField::Value) {
            if (hemisphere == 'N' || hemisphere == 'S')
                latitude = hemisphere == 'S' ? -degrees : degrees;
            else
                longitude = hemisphere == 'W' ? -degrees : degrees;
        } else if (SameName(w, "URSI-Code") && i + 1 < words.size()) {
            station.code = words[++i];
            for (size_t j = i + 1; j < words.size(); ++j) {
                if (!station.record.name.empty())
                    station.record.name += '_';
                station.record.name += words[j];
            }
            break;
        }
    }
    if (!latitude || !longitude || station.code.empty())
        return std::nullopt;
    if (station.record.name.empty())
        station.record.name = station.code;
    station.record.latitude = *latitude;
    station.record.longitude = *longitude;
    return station;
}

std::string ColumnList(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace

CsvSoundings::CsvSoundings(ImportedHours& hours) : sampler_(hours) { }
CsvSoundings::~CsvSoundings() = default;

void CsvSoundings::Read(const LineSource& lines, const std::string& file, const ListingOptions& options, ReadLog& log)
{
    std::vector<std::string> header; // the names of the columns, as far as known
    bool headerLine = false, records = false;
    char separator = 0; // told by the first line that is no comment
    // The characteristics read and their fields; the wanted fields are theirs, then the score's (0: none).
    struct Column {
        Characteristic id;
        HourSampler::Column hours;
    };
    std::vector<Column> columns;
    std::vector<size_t> wanted;
    std::vector<uint8_t> slotOf; // a field's slot in `read` and `wanted`, from 1; 0: not read
    std::vector<std::string_view> fields, read;
    std::vector<float> values;
    std::string lastComment;
    // Soundings passed over, counted here and told to the log at the end: far
    // from the hour, without a foF2 value, foF2 not above 1 MHz, below the least score.
    long far = 0, empty = 0, low = 0, lowScore = 0;

    const auto resolveColumns = [&] {
        if (!headerLine && !lastComment.empty()) {
            std::string_view names = lastComment;
            while (!names.empty() && (names[0] == '#' || names[0] == ' ' || names[0] == '\t'))
                names.remove_prefix(1);
            std::vector<std::string_view> named;
            SplitFields(names, separator, named);
            header.assign(named.begin(), named.end());
        }
        size_t scoreField = 0;
        std::vector<std::string> unheld;
        for (size_t i = 1; i < header.size() && !options.column; ++i) {
            const std::optional<Characteristic> c = CharacteristicNamed(header[i]);
            if (c && std::none_of(columns.begin(), columns.end(), [&](const Column& k) { return k.id == *c; })) {
                columns.push_back({*c, sampler_.ColumnOf(*c)});
                wanted.push_back(i);
            } else if (SameName(header[i], "CS")) {
                scoreField = scoreField ? scoreField : i;
            } else if (!c && !SameName(header[i], "QD")) {
                unheld.push_back(header[i]);
            }
        }
        if (options.column) {
            columns.push_back({Characteristic::FoF2, sampler_.ColumnOf(Characteristic::FoF2)});
            wanted.push_back(static_cast<size_t>(*options.column - 1));
            for (size_t i = 1; i < header.size(); ++i)
                if (SameName(header[i], "CS") && !scoreField)
                    scoreField = i;
        } else if (columns.empty()) {
            throw Fof2Error(header.empty()
                                ? Message("В списке «%1» нет строки с названиями столбцов: укажите столбец foF2 (%2)",
                                          {file, options.columnOption})
                                : Message("В списке «%1» нет столбца foF2; столбцы: %2; укажите столбец foF2 (%3)",
                                          {file, ColumnList(header), options.columnOption}));
        } else if (columns.size() > 1 && !unheld.empty()) {
            log.Note(Message("%1: столбцы, которых база не хранит, не прочитаны: %2", {file, ColumnList(unheld)}));
        }
        wanted.push_back(scoreField);
        read.resize(wanted.size());
        slotOf.assign(*std::max_element(wanted.begin(), wanted.end()) + 1, 0);
        for (size_t i = 0; i < wanted.size(); ++i)
            if (wanted[i] && !slotOf[wanted[i]])
                slotOf[wanted[i]] = static_cast<uint8_t>(i + 1);
        values.resize(columns.size());
        scored_ = scored_ || scoreField != 0;
    };

    lines(EachLine([&](long number, std::string_view line) {
        if (line.empty() || (IsBlankOrTab(line[0]) && Trim(line).empty()))
            return true;
        if (line[0] == '#') {
            if (!records) {
                lastComment.assign(line);
                if (auto listed = ParseLocation(line)) {
                    if (station_ && station_->code != listed->code)
                        throw Fof2Error(
                            Message("Файлы разных станций: %1 и %2 («%3»)", {station_->code, listed->code, file}));
                    station_ = std::move(listed);
                }
            }
            return true;
        }
        if (!separator)
            separator = SeparatorOf(line);
        const auto stamp = ParseStamp(line, separator);
        if (!stamp) {
            if (!records && !headerLine) {
                headerLine = true;
                SplitFields(line, separator, fields);
                header.assign(fields.begin(), fields.end());
            } else {
                log.Reject(file, number, "нет отметки времени YYYY-MM-DDTHH:MM в начале строки");
            }
            return true;
        }
        if (!records) {
            records = true;
            resolveColumns();
        }
        const bool later = stamp->micro >= kHour / 2; // nearer the next full hour
        int hour = stamp->hour + later;
        const int64_t offset = stamp->micro - (later ? kHour : 0);
        if (stamp->micro < 0 || offset > kWindow || offset < -kWindow) { // no candidate: the rest is not read
            ++far;
            return true;
        }
        if (!IsGregorianDate(stamp->year, stamp->month, stamp->day)) {
            log.Reject(
                file, number,
                Message("нет такой даты: %1", {Format("%04d-%02d-%02d", stamp->year, stamp->month, stamp->day)}));
            return true;
        }
        const size_t count = ReadRecord(line, separator, stamp->end, slotOf, read);
        // A field the record lacks is empty (its slot still holds an earlier record's).
        const auto field = [&](size_t i) { return wanted[i] < count ? read[i] : std::string_view(); };
        if (header.size() > 1 && count > header.size()) {
            log.Reject(file, number,
                       Message("полей %1, а столбцов в заголовке %2 (десятичная запятая в списке через запятую?)",
                               {count, header.size()}));
            return true;
        }
        if (columns.size() == 1 && wanted[0] >= count) {
            log.Reject(file, number, Message("нет столбца %1 (столбцов %2)", {wanted[0] + 1, count}));
            return true;
        }
        int score = kNoScore;
        if (wanted.back()) {
            score = ParseScore(field(wanted.size() - 1)); // unknown when the record has no such field
            if (score != kManual && score < options.minCs) {
                ++lowScore;
                return true;
            }
        }
        bool any = false;
        for (size_t c = 0; c < columns.size(); ++c) {
            const bool fof2 = columns[c].id == Characteristic::FoF2;
            float& value = values[c];
            switch (ReadNumberField(field(c), separator == ';', value)) {
            case NumberField::Missing:
                empty += fof2;
                value = NAN;
                continue;
            case NumberField::Bad:
                log.Reject(file, number,
                           Message("значение %1 «%2» не число", {InfoOf(columns[c].id).name, field(c).substr(0, 40)}));
                value = NAN;
                continue;
            case NumberField::Value: break;
            }
            if (!IsPresentValue(columns[c].id, value)) {
                low += fof2;
                value = NAN;
                continue;
            }
            any = true;
        }
        if (!any)
            return true;
        int year = stamp->year, month = stamp->month, day = stamp->day;
        if (hour == 24 && year == kLatestYear && month == 12 && day == 31) { // no year after it is kept
            log.Reject(file, number,
                       Message("отметка %1-12-31 около 24 ч — уже год %2, вне %3…%4",
                               {Format("%04d", year), year + 1, kEarliestYear, kLatestYear}));
            return true;
        }
        if (hour == 24) { // the next day's first hour
            hour = 0;
            StepDays(year, month, day, 1);
        }
        const std::optional<size_t> band = BandOf(score);
        const auto tag = static_cast<uint8_t>(band ? *band + 1 : std::size(kBands) + 1);
        for (size_t c = 0; c < columns.size(); ++c) {
            if (std::isnan(values[c]))
                continue;
            const std::optional<uint8_t> displaced =
                columns[c].hours.Offer({year, month - 1, day - 1, hour}, static_cast<int32_t>(offset), tag, values[c]);
            if (!displaced || columns[c].id != Characteristic::FoF2) // the score summary is foF2's
                continue;
            if (*displaced && *displaced <= std::size(kBands))
                --taken_[*displaced - 1];
            if (band)
                ++taken_[*band];
        }
        return true;
    }));
    for (const auto& [count, kind] : {std::pair{far, Message("измерений дальше 7,5 минуты от начала часа")},
                                      {empty, Message("пустых значений")},
                                      {low, Message("значений не выше 1 МГц")},
                                      {lowScore, Message("измерений с CS ниже %1", {options.minCs})}})
        if (count)
            log.Skip(kind, count);
    log.EndFile(file);
}

std::string CsvSoundings::ScoreSummary() const
{
    if (!scored_)
        return {};
    std::string text = "CS";
    for (size_t b = 0; b < std::size(kBands); ++b)
        text += Format("%s %s: %ld", b ? "," : "", kBands[b].name, taken_[b]);
    return text;
}

long CsvSoundings::TakenWithScoreZero() const { return taken_[kBandOfZero]; }

std::optional<ListedStation> StationNamedIn(const std::filesystem::path& file)
{
    ReadLog log;
    std::optional<ListedStation> named;
    FileLines(file, file.string(), log)(EachLine([&](long, std::string_view line) {
        if (line.empty() || line.front() != '#')
            return false; // the records begin: the comments are over
        named = ParseLocation(line);
        return !named;
    }));
    return named;
}

} // namespace fof2
