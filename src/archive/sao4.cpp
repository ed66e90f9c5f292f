// fof2db — GPL-3.0-or-later
#include "sao4.h"

#include "store/calendar.h"
#include "store/error.h"
#include "store/format.h"
#include "store/text_scan.h"

#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace fof2 {
namespace {

constexpr size_t kGroups = 79; // the index's 80th count is the format's version
constexpr long kIndexLines = 2;

// Elements a line of each group holds, by its format; 0 where the format
// document gives no layout (groups 61–79, unused by 4.2 and 4.3).
constexpr std::array<uint8_t, kGroups> kPerLine = {
    16,  120, 120, 15,  60, 16, // 1–6: constants, description, time stamp, characteristics, flags, Doppler
    15,  15,  40,  120, 15,     // 7–11: O trace of F2: heights, true heights, amplitudes, Doppler, frequencies
    15,  15,  40,  120, 15,     // 12–16: of F1
    15,  15,  40,  120, 15,     // 17–21: of E
    15,  40,  120, 15,          // 22–25: X trace of F2: heights, amplitudes, Doppler, frequencies
    15,  40,  120, 15,          // 26–29: of F1
    15,  40,  120, 15,          // 30–33: of E
    40,  40,  40,               // 34–36: median amplitudes of F, E and Es echoes
    10,  10,  10,               // 37–39: true-height coefficients of F2, F1 and E (10E11.6)
    6,   120, 10,               // 40–42: quasi-parabolic segments (6E20.12), edit flags, valley
    15,  40,  120, 15,          // 43–46: O trace of Es
    15,  40,  120, 15,          // 47–50: O trace of auroral E
    15,  15,  15,               // 51–53: the profile's heights, plasma frequencies, densities
    120, 120, 120,              // 54–56: qualifying and descriptive letters, edit flags
    10,  15,  15,  15,          // 57–60: the auroral E profile
    0,   0,   0,   0,   0,  0,  0, 0, 0, // 61–79
    0,   0,   0,   0,   0,  0,  0, 0, 0, 0};

// Groups by their place in the index (from 0).
constexpr size_t kConstants = 0, kDescription = 1, kTimeStamp = 2, kScaled = 3, kQualifiers = 53;
constexpr size_t kScaledWidth = 8, kScaledPerLine = 15;
constexpr int kMostScaled = 49;

// The characteristics of group 4 the database holds, by their place in it.
struct Held {
    int at;
    Characteristic id;
};
constexpr Held kHeld[] = {{0, Characteristic::FoF2}, {1, Characteristic::FoF1}, {2, Characteristic::M3000F2},
                          {3, Characteristic::MufD}, {4, Characteristic::Fmin}, {5, Characteristic::FoEs},
                          {8, Characteristic::FoE},  {10, Characteristic::HF},  {11, Characteristic::HF2},
                          {31, Characteristic::HmF2}};

// An I3 count: blanks, then digits to its end; all blank is 0.
std::optional<int> IndexField(std::string_view field)
{
    size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    int value = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9')
            return std::nullopt;
        value = value * 10 + (field[i] - '0');
    }
    return value;
}

// The 40 counts of an index line, its fields past a short line's end 0; false
// for a line that is blank, longer than 120 or has a field that is not I3.
constexpr size_t kIndexPerLine = 40;
bool ReadIndexLine(std::string_view line, int* counts)
{
    if (line.empty() || line.size() > 3 * kIndexPerLine || line.find_first_not_of(' ') == std::string_view::npos)
        return false;
    for (size_t i = 0; i < kIndexPerLine; ++i) {
        const size_t at = 3 * i;
        const std::optional<int> count =
            at < line.size() ? IndexField(line.substr(at, std::min<size_t>(3, line.size() - at))) : 0;
        if (!count)
            return false;
        counts[i] = *count;
    }
    return true;
}

// An URSI code as stations write it: two or three letters, then digits, five in all.
bool UrsiCodeLike(std::string_view word)
{
    if (word.size() != 5)
        return false;
    size_t letters = 0;
    while (letters < word.size() && std::isupper(static_cast<unsigned char>(word[letters])))
        ++letters;
    return (letters == 2 || letters == 3) && Digits(word.substr(letters));
}

std::optional<std::string> CodeInFileName(const std::string& file)
{
    const std::string name = std::filesystem::path(file).filename().string();
    if (name.size() > 5 && name[5] == '_' && UrsiCodeLike(std::string_view(name).substr(0, 5)))
        return name.substr(0, 5);
    return std::nullopt;
}

std::optional<std::string> CodeInText(std::string_view text)
{
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find_first_of(" ,;/", at), text.size());
        if (UrsiCodeLike(text.substr(at, end - at)))
            return std::string(text.substr(at, end - at));
        at = end + 1;
    }
    return std::nullopt;
}

// One record as its lines arrive.
struct Record {
    long first = 0;                      // the number of its first index line
    std::array<int, kGroups + 1> counts; // as the index gives them
    std::array<long, kGroups> start{};   // the line of each group in the record; lines 0 and 1 are the index
    long lines = 0;                      // of the record, up to the last group of known layout
    int unknownGroup = 0;                // a present group of unknown layout (from 1); 0: none
    std::optional<std::string> code;
    std::optional<float> latitude, longitude;
    bool timed = false;
    int year = 0, month = 0, day = 0;
    int64_t micros = 0;
    std::array<float, kMostScaled> scaled;
    std::array<bool, kMostScaled> qualified{};

    long LinesOf(size_t g) const { return counts[g] && kPerLine[g] ? (counts[g] + kPerLine[g] - 1) / kPerLine[g] : 0; }
    bool In(size_t g, long k) const { return counts[g] && k >= start[g] && k < start[g] + LinesOf(g); }
    void Lay()
    {
        long at = kIndexLines;
        for (size_t g = 0; g < kGroups && !unknownGroup; ++g) {
            if (counts[g] && !kPerLine[g])
                unknownGroup = static_cast<int>(g) + 1;
            start[g] = at;
            at += LinesOf(g);
        }
        lines = at;
        scaled.fill(NAN);
    }
};

class Reader {
public:
    Reader(const std::string& file, bool keepQualified, HourSampler& sampler, std::optional<ListedStation>& station,
           ReadLog& log)
        : file_(file),
          keepQualified_(keepQualified),
          sampler_(sampler),
          station_(station),
          log_(log),
          fileCode_(CodeInFileName(file))
    {
    }

    bool Line(long number, std::string_view line)
    {
        if (stopAfter_) {
            log_.Reject(file_, number,
                        Message("группа %1 записи SAO в неизвестном формате: где кончается запись, не известно; "
                                "остальное в файле пропущено",
                                {stopAfter_}));
            return false;
        }
        const long k = record_ ? number - record_->first : 0;
        if (k < kIndexLines)
            return Index(number, line, k);
        Record& r = *record_;
        if (k == r.start[kConstants] && r.counts[kConstants])
            Constants(r, line);
        else if (r.In(kDescription, k) && !r.code)
            r.code = CodeInText(line);
        else if (k == r.start[kTimeStamp] && r.counts[kTimeStamp])
            TimeStamp(r, line);
        else if (r.In(kScaled, k))
            Scaled(r, line, static_cast<int>(k - r.start[kScaled]) * static_cast<int>(kScaledPerLine));
        else if (r.In(kQualifiers, k))
            Qualifiers(r, line, static_cast<int>(k - r.start[kQualifiers]) * kPerLine[kQualifiers]);
        if (k + 1 == r.lines)
            Finish();
        return true;
    }

    // At the file's end: a record not ended is refused.
    void End()
    {
        if (record_)
            log_.Reject(file_, record_->first, "запись SAO оборвана: файл кончился раньше групп, что даёт оглавление");
        if (qualified_)
            log_.Skip("значений с оговоркой (буква Q)", qualified_);
        log_.EndFile(file_);
    }

private:
    bool Index(long number, std::string_view line, long k)
    {
        if (k == 0)
            record_.emplace(), record_->first = number;
        if (!ReadIndexLine(line, record_->counts.data() + static_cast<size_t>(k) * kIndexPerLine)) {
            log_.Reject(file_, number, "оглавление записи SAO (40I3) не прочитано; остальное в файле пропущено");
            record_.reset();
            return false;
        }
        if (k == 1)
            record_->Lay();
        if (k == 1 && record_->lines == kIndexLines) // no group at all
            Finish();
        return true;
    }

    static std::string_view Padded(std::string_view line, size_t at, size_t width)
    {
        return at >= line.size() ? std::string_view() : line.substr(at, std::min(width, line.size() - at));
    }

    // An F field: blanks, then a number to its end; none when blank.
    static std::optional<float> Number(std::string_view field)
    {
        while (!field.empty() && field.front() == ' ')
            field.remove_prefix(1);
        return field.empty() ? std::nullopt : ParseWhole<float>(field);
    }

    static void Constants(Record& r, std::string_view line)
    {
        constexpr size_t kWidth = 7;
        r.latitude = Number(Padded(line, 2 * kWidth, kWidth));
        r.longitude = Number(Padded(line, 3 * kWidth, kWidth));
    }

    static void TimeStamp(Record& r, std::string_view line)
    {
        const auto field = [&](size_t at, size_t width) {
            const std::string_view f = Padded(line, at, width);
            return f.size() == width && Digits(f) ? ParseWhole<int>(f) : std::nullopt;
        };
        const auto year = field(2, 4), month = field(9, 2), day = field(11, 2), h = field(13, 2), m = field(15, 2),
                   s = field(17, 2);
        if (!year || !month || !day || !h || !m || !s || !IsGregorianDate(*year, *month, *day) || *h > 23 || *m > 59 ||
            *s > 59)
            return;
        r.timed = true;
        r.year = *year, r.month = *month, r.day = *day;
        r.micros = ((int64_t{*h} * 60 + *m) * 60 + *s) * 1'000'000;
    }

    // The values the database holds among those of this line of group 4, from its element `first`.
    static void Scaled(Record& r, std::string_view line, int first)
    {
        for (const Held& h : kHeld) {
            const int j = h.at - first;
            if (j < 0 || j >= static_cast<int>(kScaledPerLine) || h.at >= r.counts[kScaled])
                continue;
            const std::optional<float> v = Number(Padded(line, static_cast<size_t>(j) * kScaledWidth, kScaledWidth));
            if (v && *v < 9999.0f)
                r.scaled[static_cast<size_t>(h.at)] = *v;
        }
    }

    static void Qualifiers(Record& r, std::string_view line, int first)
    {
        for (size_t j = 0; j < line.size(); ++j)
            if (const size_t i = static_cast<size_t>(first) + j; i < kMostScaled)
                r.qualified[i] = std::isalpha(static_cast<unsigned char>(line[j]));
    }

    void Finish()
    {
        Record& r = *record_;
        stopAfter_ = r.unknownGroup;
        const std::optional<std::string> code = fileCode_ ? fileCode_ : r.code;
        if (!r.timed)
            log_.Reject(file_, r.first, "запись SAO без времени (группа 3: YYYYDDDMMDDHHMMSS)");
        else if (!r.latitude || !r.longitude || std::fabs(*r.latitude) > 90 || std::fabs(*r.longitude) > 360)
            log_.Reject(file_, r.first, "запись SAO без широты и долготы станции (группа 1)");
        else if (code && station_ && station_->code != *code)
            throw Fof2Error(Message("Файлы разных станций: %1 и %2 («%3»)", {station_->code, *code, file_}));
        else
            Take(r, code);
        record_.reset();
    }

    void Take(const Record& r, const std::optional<std::string>& code)
    {
        if (code)
            station_ = ListedStation{*code, NewStation{*code, *r.longitude, *r.latitude}};
        for (const Held& h : kHeld) {
            const float v = r.scaled[static_cast<size_t>(h.at)];
            if (!IsPresentValue(h.id, v))
                continue;
            if (r.qualified[static_cast<size_t>(h.at)] && !keepQualified_) {
                ++qualified_;
                continue;
            }
            sampler_.OfferAt(h.id, r.year, r.month, r.day, r.micros, 1, v);
        }
    }

    const std::string& file_;
    bool keepQualified_;
    HourSampler& sampler_;
    std::optional<ListedStation>& station_;
    ReadLog& log_;
    const std::optional<std::string> fileCode_;
    std::optional<Record> record_;
    int stopAfter_ = 0;
    long qualified_ = 0;
};

} // namespace

bool IsSaoIndexLine(std::string_view line)
{
    std::array<int, kIndexPerLine> counts;
    return ReadIndexLine(line, counts.data());
}

void ReadSao4(const LineSource& lines, const std::string& file, bool keepQualified, HourSampler& sampler,
              std::optional<ListedStation>& station, ReadLog& log)
{
    Reader reader(file, keepQualified, sampler, station, log);
    lines(EachLine([&](long number, std::string_view line) { return reader.Line(number, line); }));
    reader.End();
}

} // namespace fof2
