// fof2db — GPL-3.0-or-later
// The options, and the help and manual page made from the tables.
#include "command_table.h"

#include "analysis/latitude.h"
#include "archive/archive_file.h"
#include "model/model_point.h"
#include "store/error.h"
#include "store/format.h"
#include "store/text_scan.h"

#include <climits>
#include <algorithm>
#include <cmath>
#include <filesystem>

namespace fof2::cli {
namespace {

// Reads a whole number for an option and accepts both ends of the range, so --month takes 1 and 12
// but refuses 0 and 13. The option's name and its limits go into the message, which is why a
// setter repeats its own name. What is thrown here as UsageError while the words are parsed ends
// in main as exit status 2.
int Number(const char* option, const std::string& text, int low, int high)
{
    const auto value = ParseWhole<int>(text);
    // The empty result is tested first; the comparisons after it dereference the value and may run
    // only when there is one.
    if (!value || *value < low || *value > high)
        throw UsageError(Message("%1: ожидается целое число от %2 до %3, получено «%4»", {option, low, high, text}));
    return *value;
}

// Reads an angle in degrees whose range is symmetric about zero: one limit serves both signs, 360
// for a longitude and 90 for a latitude, and the limit itself is accepted.
float Degrees(const char* option, const std::string& text, float limit)
{
    const auto value = ParseWhole<float>(text);
    // Comparing the magnitude checks both ends at once: with a limit of 90, -90 and 90 pass, while
    // -90.5 is refused.
    if (!value || std::fabs(*value) > limit)
        throw UsageError(Message("%1: ожидается число градусов от %2 до %3, получено «%4»",
                                 {option, Format("%g", -limit), Format("%g", limit), text}));
    return *value;
}

// An Ap limit: a number here; its range is the core's rule (CheckFilters).
float ApLimit(const char* option, const std::string& text)
{
    const auto value = ParseWhole<float>(text);
    // Only text that is no number is refused at this point. A number such as 500 is returned as it
    // stands, although the message names 0 to 400, because the range is left to the later check.
    if (!value)
        throw UsageError(Message("%1: ожидается число Ap от 0 до 400, получено «%2»", {option, text}));
    return *value;
}

// A comma list of distinct whole numbers within [low, high], each less shift.
std::vector<int> NumberList(const char* option, const std::string& text, int low, int high, int shift)
{
    std::vector<int> values;
    // The loop has no condition of its own. It ends by returning after the last item, or by an
    // exception from a bad or repeated one, so the body runs at least once and an empty text is
    // handed to Number as one empty item.
    for (size_t from = 0;;) {
        // When no comma is left, find gives npos, and min turns that into the end of the text, so
        // the last item is cut out like the others. After a trailing comma, from equals the text's
        // size, which find and substr both accept, and the item is empty.
        const size_t comma = std::min(text.find(',', from), text.size());
        // The range is checked on the number as typed and the shift is taken off afterwards. For
        // --months 3,6,9 with limits 1 to 12 and shift 1, the items checked are 3, 6 and 9 and the
        // values kept are 2, 5 and 8.
        const int value = Number(option, text.substr(from, comma - from), low, high) - shift;
        // Repeats are found by comparing the shifted numbers, not the pieces of text. The message
        // adds the shift back, so that --months 3,3 complains of 3, as the user typed it, and not
        // of the stored 2.
        if (std::find(values.begin(), values.end(), value) != values.end())
            throw UsageError(Message("%1: %2 дано дважды", {option, value + shift}));
        values.push_back(value);
        // An end position equal to the text's size means that no comma followed this item, so the
        // list is complete. The values keep the order in which they were typed; nothing is sorted.
        if (comma == text.size())
            return values;
        from = comma + 1;
    }
}

// A file to write: a name, not an empty word.
std::string FileName(const char* option, const std::string& text)
{
    // Only emptiness is checked. Whether the file exists or can be written is not looked at while
    // the options are read, and the name is returned unchanged; for --points and --csv
    // MakePathsAbsolute completes it later.
    if (text.empty())
        throw UsageError(Message("%1: пустое имя файла", {option}));
    return text;
}

// A real number within [low, high], or (low, high] when openBelow.
double RealIn(const char* option, const std::string& text, double low, double high, bool openBelow = false)
{
    const auto value = ParseWhole<double>(text);
    // The lower end is refused only when openBelow is set, and the exact comparison with low suits
    // this, as the limit itself is the one value to shut out. For --fdr, with 0 to 1 and
    // openBelow, 0 is an error while 0.001 and 1 are accepted.
    if (!value || *value < low || *value > high || (openBelow && *value == low))
        throw UsageError(Message(openBelow ? "%1: ожидается число больше %2 до %3, получено «%4»"
                                           : "%1: ожидается число от %2 до %3, получено «%4»",
                                 {option, Format("%g", low), Format("%g", high), text}));
    return *value;
}

// The step is read here, so that a wrong one is a usage error like any other value.
int Step(const std::string& text)
{
    // main gives a Fof2Error exit status 1 and a UsageError from the parsing status 2, so the type
    // has to change here. The inner message is passed on as an argument of the new one, which
    // keeps its reason and puts the option's name in front.
    try {
        return ParseStep(text);
    } catch (const Fof2Error& e) {
        throw UsageError(Message("--step: %1", {e.message}));
    }
}

// Finds the index by an exact, case-sensitive match with the option names in kProxies. A new entry
// there is accepted at once, but the list of names in the error message, like the one in the help
// of --proxy, is written by hand and has to be extended with it.
Proxy ProxyOf(const std::string& name)
{
    for (const ProxyInfo& info : kProxies)
        if (name == info.option)
            return info.proxy;
    throw UsageError(Message("--proxy: ожидается f107, f107a, p, f30, f30a, mgii или mgiia, получено «%1»", {name}));
}

// "--month M  text" lines of a command's options.
std::string OptionLines(const Command& command, const char* indent, HelpLanguage language)
{
    // Lines come in the order of the command's own list of names, not in the order of OptionTable,
    // so a command decides how its help is arranged.
    std::string text;
    for (const char* name : command.options) {
        // The result is dereferenced without a test, so a name in a command's options must also
        // stand in OptionTable with the same spelling; a name missing there would be a null
        // dereference as soon as the help is asked for.
        const Option& o = *FindOption(name);
        // A flag shows its name alone, an ordinary option its name, a space and the placeholder,
        // and an option with an optional value no space, because its placeholder already begins
        // with the bracket: --stats, --month M, --drop-bursts[=R].
        std::string head =
            std::string(o.name) + (o.value ? (ValueOnlyAfterEquals(o) ? "" : " ") + std::string(o.value) : "");
        // Pads the head to 20 characters, or to two more than its length when it is longer, so the
        // help text never touches it. "--month M" has 9 characters and grows to 20; "--phase
        // rising|falling" has 22 and grows to 24, pushing its text out of the column. The size
        // counts bytes, which equals the width as long as names and placeholders are ASCII.
        head.resize(std::max<size_t>(head.size() + 2, 20), ' ');
        text += indent + head + o.help.In(language) + "\n";
    }
    return text;
}

// Roff text: backslashes escaped, hyphens as minus signs.
std::string Roff(const std::string& text)
{
    std::string out;
    // Going byte by byte is right for UTF-8 too: the bytes of a multi-byte character are never
    // equal to an ASCII backslash or hyphen, so Russian text passes through unchanged. Text that
    // already holds roff commands must not come here, since its backslashes would be escaped and
    // printed.
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

} // namespace

// One table drives both the parsing and the help. An entry holds the name, the placeholder of the
// value (null for a flag), the help in Russian and English, and a setter that checks the text and
// stores it in Args. Setters may change the unit: --month 3 is stored as 2, and --months is
// shifted likewise, while --hour and --hours are kept as typed. A setter that refuses its text
// throws UsageError.
const std::vector<Option>& OptionTable()
{
    // The table is built on the first call and lives until the program ends. FindOption hands out
    // pointers into it, so it must stay a static object that is not changed afterwards.
    static const std::vector<Option> kOptions = {
        {"--index",
         "N",
         {"станция по номеру в каталоге (с 0) вместо кода",
          "the station by its number in the catalogue (from 0) instead of its code"},
         [](Args& a, const std::string& v) { a.index = Number("--index", v, 0, 1 << 30); }},
        {"--month",
         "M",
         {"месяц 1–12", "month 1–12"},
         [](Args& a, const std::string& v) { a.month = Number("--month", v, 1, 12) - 1; }},
        {"--hour",
         "H",
         {"местный час 0–23", "local hour 0–23"},
         [](Args& a, const std::string& v) { a.hour = Number("--hour", v, 0, 23); }},
        {"--step",
         "S",
         {"шаг полос широты в градусах, 1–180 (по умолчанию 5)",
          "width of the latitude bands in degrees, 1–180 (default 5)"},
         [](Args& a, const std::string& v) { a.step = Step(v); }},
        {"--band",
         "B",
         {"номер полосы в списке полос (с 0)", "number of the band in the list of bands (from 0)"},
         [](Args& a, const std::string& v) { a.band = Number("--band", v, 0, 1 << 30); }},
        {"--ne",
         nullptr,
         {"электронная концентрация Ne вместо foF2", "the electron density Ne instead of foF2"},
         [](Args& a, const std::string&) { a.ne = true; }},
        {"--stats",
         nullptr,
         {"после строки регрессии — строка n, r и остаточного отклонения",
          "after the regression line, a line of n, r and the residual deviation"},
         [](Args& a, const std::string&) { a.stats = true; }},
        {"--proxy",
         "P",
         {"индекс регрессии: f107 (по умолчанию), f107a (81-дневное среднее), p, f30 (поток 30 см), f30a, mgii "
          "(индекс Mg II) или mgiia (их 81-дневные средние); у flux import — запись, в которую читать: f30 или mgii",
          "index of the regression: f107 (default), f107a (81-day mean), p, f30 (the 30 cm flux), f30a, mgii (the "
          "Mg II index) or mgiia (their 81-day means); of flux import, the record to read into: f30 or mgii"},
         [](Args& a, const std::string& v) { a.proxy = ProxyOf(v); }},
        {"--points",
         "FILE",
         {"пары регрессии в CSV: date,hour,value,proxy (hour — час UT)",
          "the regression's pairs as CSV: date,hour,value,proxy (hour: the UT hour)"},
         [](Args& a, const std::string& v) { a.points = FileName("--points", v); }},
        {"--all",
         nullptr,
         {"таблицы всех станций каталога; ход работы в stderr",
          "the tables of every station of the catalogue; progress on stderr"},
         [](Args& a, const std::string&) { a.all = true; }},
        {"--all-months",
         nullptr,
         {"все месяцы", "all months"},
         [](Args& a, const std::string&) { a.allMonths = true; }},
        {"--all-hours", nullptr, {"все часы", "all hours"}, [](Args& a, const std::string&) { a.allHours = true; }},
        {"--format",
         "F",
         {"формат файлов: aswfc, csv, iiwg, saoxml, sao или nict (по умолчанию — по содержимому)",
          "format of the files: aswfc, csv, iiwg, saoxml, sao or nict (default: told by the content)"},
         [](Args& a, const std::string& v) {
             // The lookup serves only as a check, so that an unknown format is reported as a usage
             // error before any command runs; what is stored is the name itself, not the format
             // found.
             if (!ArchiveFormatNamed(v))
                 throw UsageError(
                     Message("--format: ожидается aswfc, csv, iiwg, saoxml, sao или nict, получено «%1»", {v}));
             a.format = v;
         }},
        {"--column",
         "N",
         {"столбец значения в списке, считая отметку времени первым (по умолчанию — столбец с названием foF2)",
          "column of the value in a listing, the time stamp being the first (default: the column named foF2)"},
         [](Args& a, const std::string& v) { a.column = Number("--column", v, 2, 1000); }},
        {"--min-cs",
         "N",
         {"только измерения с оценкой достоверности CS ≥ N (ручная обработка, 999, — всегда; CS −1, "
          "неизвестная, — лишь при -1; по умолчанию 0)",
          "only soundings with a confidence score CS ≥ N (manual scaling, 999, always; an unknown CS, −1, only at -1; "
          "default 0)"},
         [](Args& a, const std::string& v) { a.minCs = Number("--min-cs", v, -1, 999); }},
        {"--name",
         "NAME",
         {"название новой станции", "name of a new station"},
         [](Args& a, const std::string& v) { a.name = v; }},
        {"--lon",
         "LON",
         {"долгота новой станции, градусы (от -360 до 360)", "longitude of a new station, degrees (−360 to 360)"},
         [](Args& a, const std::string& v) { a.lon = Degrees("--lon", v, 360); }},
        {"--lat",
         "LAT",
         {"широта новой станции, градусы (от -90 до 90)", "latitude of a new station, degrees (−90 to 90)"},
         [](Args& a, const std::string& v) { a.lat = Degrees("--lat", v, 90); }},
        {"--replace",
         nullptr,
         {"сначала убрать все прежние годы станции", "first drop all the station's earlier years"},
         [](Args& a, const std::string&) { a.replace = true; }},
        {"--force-station",
         nullptr,
         {"импортировать в заданную станцию, даже если строка Location списка называет другую станцию или "
          "место дальше 0,5°",
          "import into the station given even when the listing's Location line names another station or a place "
          "more than 0.5° away"},
         [](Args& a, const std::string&) { a.forceStation = true; }},
        {"--keep-qualified",
         nullptr,
         {"брать и значения с оговоркой (буква Q в ASWFC)", "take the qualified values too (letter Q in ASWFC files)"},
         [](Args& a, const std::string&) { a.keepQualified = true; }},
        {"--years",
         "Y1:Y2",
         {"только пары лет Y1…Y2 включительно", "only the pairs of the years Y1…Y2 inclusive"},
         [](Args& a, const std::string& v) {
             const size_t colon = v.find(':');
             // Without a colon, find gives npos and this substr takes the whole text, so a lone
             // "1965" still parses as the first year. It is the missing last year that makes such
             // input an error.
             const auto first = ParseWhole<int>(v.substr(0, colon));
             // The missing colon has to be handled before the substr: npos + 1 wraps round to 0,
             // so the whole text would be read a second time and "1965" would pass as 1965:1965.
             const auto last = colon == std::string::npos ? std::nullopt : ParseWhole<int>(v.substr(colon + 1));
             // Both years must be present before they are dereferenced below. Only their form is
             // checked here; the order of the two years is not compared.
             if (!first || !last)
                 throw UsageError(Message(
                     "--years: ожидается Y1:Y2, два года через двоеточие (например 1965:1996), получено «%1»", {v}));
             a.filters.years = std::pair{*first, *last};
         }},
        {"--max-ap",
         "A",
         {"только дни с суточным Ap ≤ A, 0–400 (спокойные; нужен ap.bin)",
          "only days whose daily Ap ≤ A, 0–400 (quiet; needs ap.bin)"},
         [](Args& a, const std::string& v) { a.filters.maxAp = ApLimit("--max-ap", v); }},
        {"--min-ap",
         "A",
         {"только дни с суточным Ap ≥ A, 0–400 (возмущённые; нужен ap.bin)",
          "only days whose daily Ap ≥ A, 0–400 (disturbed; needs ap.bin)"},
         [](Args& a, const std::string& v) { a.filters.minAp = ApLimit("--min-ap", v); }},
        {"--max-ap-prev",
         "A",
         {"только дни, накануне которых Ap ≤ A, 0–400 (после бури foF2 отстаёт на сутки)",
          "only days after a day with Ap ≤ A, 0–400 (after a storm foF2 lags by a day)"},
         [](Args& a, const std::string& v) { a.filters.maxApPrev = ApLimit("--max-ap-prev", v); }},
        {"--phase",
         "rising|falling",
         {"только дни этой фазы солнечного цикла: растущей или спадающей 13-месячной средней индекса (за 3 месяца "
          "до и после)",
          "only the days of that phase of the solar cycle: the index's 13-month mean rising or falling (3 months "
          "before against 3 months after)"},
         [](Args& a, const std::string& v) {
             // This is an assignment, not a comparison: the phase found is stored and then tested,
             // and an empty result means that the name is unknown. The exception leaves the filter
             // empty in that case.
             if (!(a.filters.phase = SolarPhaseNamed(v)))
                 throw UsageError(Message("--phase: ожидается rising или falling, получено «%1»", {v}));
         }},
        {"--median",
         nullptr,
         {"одна пара на год: медиана значений против среднего индекса (год — от 5 пар)",
          "one pair a year: the median of the values against the mean index (a year needs 5 pairs)"},
         [](Args& a, const std::string&) { a.median = true; }},
        {"--model",
         "M",
         {"linear (по умолчанию), quadratic: ещё и парабола c0 + c1·x + c2·x², или hysteresis: ещё и a + b·x + c·s, "
          "s = +1 на росте цикла и −1 на спаде",
          "linear (default), quadratic: the parabola c0 + c1·x + c2·x² as well, or hysteresis: a + b·x + c·s as "
          "well, s = +1 on the cycle's rise and −1 on its fall"},
         [](Args& a, const std::string& v) {
             if (v != "linear" && v != "quadratic" && v != "hysteresis")
                 throw UsageError(Message("--model: ожидается linear, quadratic или hysteresis, получено «%1»", {v}));
             // The names were checked just above, so the last branch stands for "linear" alone. A
             // new model needs its name in the check as well as a branch here, or it would be
             // refused, or accepted and taken for linear.
             a.model = v == "quadratic" ? Model::Quadratic : v == "hysteresis" ? Model::Hysteresis : Model::Linear;
         }},
        {"--trend",
         "[=joint|two-step|sen]",
         {"долговременный тренд на десятилетие членом одной регрессии с потоком (joint, по умолчанию) или по "
          "остаткам модели (two-step), с интервалами МНК, CR2 по годам и по солнечным циклам, дикого бутстрепа "
          "и Дрисколла–Краая; от 6 лет; sen — наклон Тейла–Сена годовых медиан остатков с тестом Манна–Кендалла "
          "(поправка Хамеда–Рао)",
          "the long-term trend per decade as a term of one regression with the flux (joint, the default) or of "
          "the model's residuals (two-step), with OLS, CR2 by year and by solar cycle, wild bootstrap and "
          "Driscoll–Kraay intervals; from 6 years; sen: Theil–Sen's slope of the residuals' yearly medians, tested "
          "by Mann–Kendall (Hamed–Rao's correction)"},
         [](Args& a, const std::string& v) {
             // An empty text is a valid value here: it stands for --trend given without a method.
             // The placeholder with its opening bracket marks the option as one whose value can
             // come only after an equals sign, so a word that follows --trend is not its value.
             if (!v.empty() && v != "two-step" && v != "joint" && v != "sen")
                 throw UsageError(Message(
                     "--trend: ожидается --trend, --trend=two-step, --trend=joint или --trend=sen, получено «%1»",
                     {v}));
             a.trend = true;
             // Both the empty text and "joint" fall through to Joint, which makes it the default.
             // The request for a trend is kept in a field of its own, so the method alone does not
             // switch the trend on.
             a.trendMethod = v == "two-step" ? TrendMethod::TwoStep
                             : v == "sen"    ? TrendMethod::Sen
                                             : TrendMethod::Joint;
         }},
        {"--drop-bursts",
         "[=R]",
         {"без дней вспышек: F10.7 больше R × F10.7A (81-дневного среднего), R по умолчанию 2",
          "without the days of bursts: F10.7 above R × F10.7A (the 81-day mean), R 2 by default"},
         [](Args& a, const std::string& v) {
             // A bare --drop-bursts takes the factor from kBurstFactor, which is not put through
             // the range check; a factor given by the user must lie from 1 to 100, both ends
             // included.
             a.dropBursts = v.empty() ? kBurstFactor : RealIn("--drop-bursts", v, 1, 100);
         }},
        {"--hac-lags",
         "L",
         {"лаги Дрисколла–Краая в годах (по умолчанию ⌊4·(Y/100)^(2/9)⌋ + 1, не меньше 2; Y — число лет)",
          "Driscoll–Kraay lags in years (default ⌊4·(Y/100)^(2/9)⌋ + 1, at least 2; Y the number of years)"},
         [](Args& a, const std::string& v) { a.hacLags = Number("--hac-lags", v, 0, 100000); }},
        {"--bootstrap",
         "B",
         {"доверительные интервалы наклона и тренда по B выборкам целых лет с возвращением",
          "confidence intervals of the slope and the trend from B resamples of whole years with replacement"},
         [](Args& a, const std::string& v) { a.bootstrap = Number("--bootstrap", v, 1, 1000000); }},
        {"--seed",
         "S",
         {"начальное число генератора бутстрепа и дикого бутстрепа тренда (по умолчанию 1)",
          "seed of the generator of the bootstrap and of the trend's wild bootstrap (default 1)"},
         [](Args& a, const std::string& v) { a.seed = static_cast<uint64_t>(Number("--seed", v, 0, INT_MAX)); }},
        {"--quantity",
         "Q",
         {"величина: fof2 (по умолчанию), ne, dfof2 (наблюдённое минус модель, МГц), rfof2 (отношение к модели "
          "минус 1, %), dM3000F2 или dhmF2 (M(3000)F2 или hmF2 минус модель; hmF2 измеренная или с --char hmF2-m3000)",
          "quantity: fof2 (default), ne, dfof2 (observed minus the model, MHz), rfof2 (ratio to the model minus 1, "
          "%), dM3000F2 or dhmF2 (M(3000)F2 or hmF2 minus the model; hmF2 measured, or with --char hmF2-m3000)"},
         [](Args& a, const std::string& v) {
             // The accepted names come straight from kQuantities, compared exactly. The cast to
             // void lets the setter assign and leave in one statement although it returns nothing;
             // the throw below is reached only when no entry matched.
             for (const QuantityInfo& q : kQuantities)
                 if (v == q.option)
                     return void(a.quantity = q.quantity);
             throw UsageError(
                 Message("--quantity: ожидается fof2, ne, dfof2, rfof2, dM3000F2 или dhmF2, получено «%1»", {v}));
         }},
        {"--char",
         "NAME",
         {"характеристика: foF2 (по умолчанию), foF1, foE, M3000F2, MUFD, hmF2, hmF2-m3000 (из M(3000)F2), hF, "
          "hF2, foEs или fmin; в любом регистре",
          "characteristic: foF2 (default), foF1, foE, M3000F2, MUFD, hmF2, hmF2-m3000 (from M(3000)F2), hF, hF2, "
          "foEs or fmin; in any case"},
         [](Args& a, const std::string& v) {
             const std::optional<Series> s = SeriesNamed(v);
             if (!s)
                 throw UsageError(Message("--char: ожидается foF2, foF1, foE, M3000F2, MUFD, hmF2, hmF2-m3000, hF, "
                                          "hF2, foEs или fmin, получено «%1»",
                                          {v}));
             // Only two fields are copied, not the whole Series. The third, modelFoE, belongs to
             // --foe, and assigning the whole would wipe it when --foe comes first, so --foe model
             // --char hmF2-m3000 and the reverse order give the same result.
             a.series.characteristic = s->characteristic;
             a.series.derived = s->derived;
         }},
        {"--hm-formula",
         "F",
         {"формула hmF2 из M(3000)F2 для --char hmF2-m3000: shimazaki, bilitza (по умолчанию) или dudeney",
          "the formula of hmF2 from M(3000)F2 for --char hmF2-m3000: shimazaki, bilitza (default) or dudeney"},
         [](Args& a, const std::string& v) {
             // The lookup's result is stored first and tested after; an unknown name leaves the
             // field empty and ends in the exception. Nothing here checks that --char hmF2-m3000
             // was given too.
             a.hmFormula = HmFormulaNamed(v);
             if (!a.hmFormula)
                 throw UsageError(
                     Message("--hm-formula: ожидается shimazaki, bilitza или dudeney, получено «%1»", {v}));
         }},
        {"--foe",
         "SOURCE",
         {"foE для hmF2 из M(3000)F2: measured (по умолчанию; час без foE пропускается) или model (формула МККР "
          "там, где foE не измерена)",
          "foE for hmF2 from M(3000)F2: measured (default; an hour without foE is left out) or model (the CCIR "
          "formula where foE was not measured)"},
         [](Args& a, const std::string& v) {
             if (v != "measured" && v != "model")
                 throw UsageError(Message("--foe: ожидается measured или model, получено «%1»", {v}));
             // The flag is set either way rather than only switched on, so when the setter runs
             // twice, a later "measured" undoes an earlier "model".
             a.series.modelFoE = v == "model";
         }},
        {"--csv",
         "FILE",
         {"в CSV со строкой заголовка вместо строк (trends) или файла станции (export)",
          "as CSV with a header row instead of lines (trends) or of the station's file (export)"},
         [](Args& a, const std::string& v) { a.csv = FileName("--csv", v); }},
        {"--netcdf",
         "FILE",
         {"в файл NetCDF: измерения station, month, local_hour (для xarray, Panoply, ncview)",
          "into a NetCDF file: dimensions station, month, local_hour (for xarray, Panoply, ncview)"},
         [](Args& a, const std::string& v) { a.netcdf = FileName("--netcdf", v); }},
        {"--months",
         "LIST",
         {"месяцы через запятую, 1–12 (3,6,9; по умолчанию все)",
          "months as a comma list, 1–12 (3,6,9; all by default)"},
         [](Args& a, const std::string& v) { a.months = NumberList("--months", v, 1, 12, 1); }},
        {"--hours",
         "LIST",
         {"местные часы через запятую, 0–23 (по умолчанию все)", "local hours as a comma list, 0–23 (all by default)"},
         [](Args& a, const std::string& v) { a.hours = NumberList("--hours", v, 0, 23, 0); }},
        {"--fdr",
         "Q",
         {"доля ложных открытий для решения Бенджамини–Хохберга, больше 0 до 1 (по умолчанию 0.10)",
          "the false-discovery rate of the Benjamini–Hochberg decision, above 0 up to 1 (default 0.10)"},
         [](Args& a, const std::string& v) { a.fdr = RealIn("--fdr", v, 0, 1, true); }},
        {"--events",
         "FILE",
         {"ключевые моменты эпох: строки «YYYY-MM-DD» или «YYYY-MM-DDTHH[:00]» (UT), «#» — комментарий",
          "the epochs' key times: lines \"YYYY-MM-DD\" or \"YYYY-MM-DDTHH[:00]\" (UT), \"#\" a comment"},
         [](Args& a, const std::string& v) { a.events = FileName("--events", v); }},
        {"--ap-storms",
         "A",
         {"ключевые моменты — начала бурь: 00 UT дня с Ap ≥ A после трёх дней с Ap < 20 (по умолчанию A = 50)",
          "the key times are storm onsets: 00 UT of a day with Ap ≥ A after three days of Ap < 20 (default A 50)"},
         [](Args& a, const std::string& v) { a.apStorms = RealIn("--ap-storms", v, 1, 400); }},
        {"--before",
         "D",
         {"дней до ключевого момента (по умолчанию 2)", "days before the key time (default 2)"},
         [](Args& a, const std::string& v) { a.before = Number("--before", v, 0, 30); }},
        {"--after",
         "D",
         {"дней после ключевого момента (по умолчанию 4)", "days after the key time (default 4)"},
         [](Args& a, const std::string& v) { a.after = Number("--after", v, 0, 30); }},
        {"--min-years",
         "Y",
         {"только станции с парами не менее чем за Y лет (по умолчанию 11)",
          "only stations with pairs in at least Y years (default 11)"},
         [](Args& a, const std::string& v) { a.minYears = Number("--min-years", v, 2, 1000); }},
        {"--ut",
         "U",
         {"всемирное время в часах (дробное), вместо местного часа --hour",
          "universal time in hours (fractional), instead of the local hour --hour"},
         [](Args& a, const std::string& v) { a.ut = RealIn("--ut", v, kUtLimits.low, kUtLimits.high); }},
        {"--year",
         "Y",
         {"год для поля IGRF и индекса активности (по умолчанию 2000)",
          "year of the IGRF field and of the activity index (default 2000)"},
         [](Args& a, const std::string& v) { a.year = Number("--year", v, 1900, 2100); }},
        {"--ig12",
         "V",
         {"индекс активности IG12 карт вместо вычисленного по потоку",
          "the maps' activity index IG12 instead of the one from the flux"},
         [](Args& a, const std::string& v) { a.ig12 = RealIn("--ig12", v, kIg12Limits.low, kIg12Limits.high); }},
        {"--f107",
         "V",
         {"12-месячное среднее F10.7, из которого вычислить R12 и IG12",
          "12-month mean F10.7 from which R12 and IG12 are computed"},
         [](Args& a, const std::string& v) { a.f107 = RealIn("--f107", v, kF107Limits.low, kF107Limits.high, true); }},
        {"--ig12-source",
         "S",
         {"индекс модели: record — запись IG12 (ig12.bin), f107 — из потока F10.7 (по умолчанию запись, где она "
          "есть, и поток вне её)",
          "the model's index: record, the IG12 record (ig12.bin); f107, from the flux F10.7 (default: the record "
          "where it covers the month, the flux elsewhere)"},
         [](Args& a, const std::string& v) {
             if (v != "f107" && v != "record")
                 throw UsageError(Message("--ig12-source: ожидается f107 или record, получено «%1»", {v}));
             // Both names store an explicit choice. The mixed default that the help describes, the
             // record where it covers the month and the flux elsewhere, has no name here and is
             // had only by leaving the option out.
             a.ig12Source = v == "f107" ? Ig12Source::F107 : Ig12Source::Record;
         }},
        {"--maps",
         "M",
         {"карты foF2: ursi (по умолчанию) или ccir", "foF2 maps: ursi (default) or ccir"},
         [](Args& a, const std::string& v) {
             if (v != "ursi" && v != "ccir")
                 throw UsageError(Message("--maps: ожидается ursi или ccir, получено «%1»", {v}));
             // Ursi is reached only for the name "ursi", as the check above has refused the rest.
             // A third set of maps would need changes in both places.
             a.maps = v == "ccir" ? Maps::Ccir : Maps::Ursi;
         }},
        {"--daily",
         nullptr,
         {"модель для каждого дня: линейно между картами середин соседних месяцев, а не карта месяца",
          "the model of each day: linear between the maps of the mid-months either side, not the month's map"},
         [](Args& a, const std::string&) { a.dailyModel = true; }},
        {"--day",
         "D",
         {"день месяца 1–31: модель между картами середин соседних месяцев, а не на 15-е",
          "day of the month 1–31: the model between the maps of the mid-months either side, not at the 15th"},
         [](Args& a, const std::string& v) { a.day = Number("--day", v, 1, 31); }},
        {"--batch",
         nullptr,
         {"точки «LAT LON YEAR MONTH UT IG12» из stdin, по строке JSON на каждую",
          "points \"LAT LON YEAR MONTH UT IG12\" from stdin, a JSON line for each"},
         [](Args& a, const std::string&) { a.batch = true; }},
        {"--pooled",
         nullptr,
         {"тренд полосы без своего смещения у каждой станции",
          "the band's trend without an offset of its own for each station"},
         [](Args& a, const std::string&) { a.pooled = true; }},
        {"--panel",
         nullptr,
         {"и один панельный тренд по всем станциям: смещение и поток у каждой свои, тренд общий, ошибки "
          "Дрисколла–Краая по станциям и годам (когда у станций общие эффекты лет)",
          "and one panel trend over all stations: each its own offset and flux terms, the trend common, with "
          "Driscoll–Kraay errors across stations and years (when the stations share year effects)"},
         [](Args& a, const std::string&) { a.panel = true; }},
        {"--json",
         nullptr,
         {"весь результат одним объектом JSON вместо строк", "the whole result as one JSON object instead of lines"},
         [](Args& a, const std::string&) { a.json = true; }},
        {"--adjusted",
         nullptr,
         {"поток, приведённый к 1 а. е. (F10.7adj), вместо наблюдённого",
          "the flux adjusted to 1 AU (F10.7adj) instead of the observed flux"},
         [](Args& a, const std::string&) { a.adjusted = true; }},
    };
    return kOptions;
}

// The opening bracket of the placeholder is more than help text: it decides how the option is
// written. "[=R]" of --drop-bursts gives true, "M" of --month false, and a flag, whose placeholder
// is null, is settled by the first test before the character is read. Rewording a placeholder can
// therefore change the answer.
bool ValueOnlyAfterEquals(const Option& option) { return option.value && option.value[0] == '['; }

// Looks an option up by its full name, dashes included, and returns null when there is none. The
// match is exact, so a word such as --month=3 has to be split at the equals sign before it is
// looked up. The pointer leads into the static table and is not to be freed.
const Option* FindOption(const std::string& name)
{
    for (const Option& option : OptionTable())
        if (name == option.name)
            return &option;
    return nullptr;
}

// Null is an ordinary answer here, not an error. When the usage is wrong, main tries the words of
// the command line one after another to learn which command's help to point to, and for --help
// without a known command it falls back to ToolHelp.
const Command* FindCommand(const std::string& name)
{
    for (const Command& command : CommandTable())
        if (name == command.name)
            return &command;
    return nullptr;
}

// Has to run before main changes into the folder of -C, since both steps below depend on the
// current folder. With -C DIR and --csv out.csv typed in /data, the file is /data/out.csv and not
// one inside DIR.
void MakePathsAbsolute(Args& args)
{
    args.callerDir = std::filesystem::current_path().string();
    // The array holds pointers to the fields of args, so the write below changes them in place; a
    // loop over copies would have no effect. An option that was not given is an empty optional and
    // stays empty, and a path that is already absolute keeps its meaning.
    for (std::optional<std::string>* file : {&args.points, &args.csv})
        if (*file)
            **file = std::filesystem::absolute(**file).string();
}

// Builds the general help from three sources: the usage lines come from CommandTable, the list of
// fitting commands is worked out from their options, and the rest is fixed text in two languages.
// main prints it when the command asked about is empty or unknown.
std::string ToolHelp(HelpLanguage language)
{
    const bool en = language == HelpLanguage::English;
    std::string text = en ? "Usage:\n" : "Использование:\n";
    for (const Command& c : CommandTable())
        text += std::string("  fof2db-cli [-C DIR] ") + c.usage + "\n";
    // Every command that takes the fit's options, from the table.
    std::string fitting;
    // A command counts as a fitting one when --years is among its options, so taking --years away
    // from a command also drops it from this line. The names are compared through std::string
    // because two plain character pointers would be compared by address and not by content.
    for (const Command& c : CommandTable())
        if (std::find_if(c.options.begin(), c.options.end(),
                         [](const char* o) { return o == std::string("--years"); }) != c.options.end())
            fitting += (fitting.empty() ? "" : ", ") + std::string(c.name);
    // The names of the commands are collected, but the options that follow are written by hand and
    // shared by both languages. A new fit option in OptionTable does not appear here by itself.
    text += "FIT OPTIONS (" + fitting +
            "): --years Y1:Y2, --max-ap A, --min-ap A, --max-ap-prev A, --phase rising|falling, --median,\n"
            "  --model linear|quadratic|hysteresis, --trend[=joint|two-step|sen], --hac-lags L, --json (band: "
            "--pooled);\n";
    text += en ? "  more: fof2db-cli fit --help.\n" : "  подробнее: fof2db-cli fit --help.\n";
    // The two texts are separate and have to be changed together. The statuses they promise are
    // partly set in main, which returns 2 for a usage error and 1 for an exception caught later; 0
    // comes from its help branches, and what Run returns is passed on unchanged.
    text +=
        en ? "STATION: a station code (regardless of case when that is unambiguous) or --index N (its number in\n"
             "the catalogue, from 0). An option's value may also follow \"=\": --month=3. A command's help:\n"
             "fof2db-cli COMMAND --help. Paths on the command line are relative to the current folder, whatever\n"
             "-C says. -v: also the notes that all is as expected (how many stations the catalogue has).\n"
             "--lang ru|en, anywhere on the line: the language of this help and of the messages (else the\n"
             "locale's: English for LANG=en*); report lines, tables and exports are data, the same in both.\n"
             "Exit status: 0 done, 1 an error, 2 a usage error, 3 too few pairs for a regression.\n"
           : "STATION: код станции (без учёта регистра, если он однозначен) или --index N (номер в каталоге с 0).\n"
             "Значение параметра можно дать и через «=»: --month=3. Справка по команде: fof2db-cli КОМАНДА --help.\n"
             "Пути в командной строке — относительно текущей папки, что бы ни задавал -C.\n"
             "-v: и сообщения о том, что всё как ожидалось (сколько станций в каталоге).\n"
             "--lang ru|en в любом месте строки: язык справки и сообщений (иначе — по локали: английский при\n"
             "LANG=en*); строки отчёта, таблицы и выгрузки — данные, одни и те же в обоих языках.\n"
             "Код выхода: 0 — готово, 1 — ошибка, 2 — ошибка в командной строке, 3 — мало пар для регрессии.\n";
    return text;
}

std::string CommandHelp(const Command& command, HelpLanguage language)
{
    const bool en = language == HelpLanguage::English;
    // A command without options gets no "Options" heading, only its usage and summary. The name of
    // the program and [-C DIR] are added here, so a command's usage text begins with the command
    // itself.
    return std::string(en ? "Usage: " : "Использование: ") + "fof2db-cli [-C DIR] " + command.usage + "\n" +
           command.summary.In(language) + "\n" +
           (command.options.empty() ? "" : (en ? "Options:\n" : "Параметры:\n") + OptionLines(command, "  ", language));
}

namespace {

// The manual page's own words, in each language.
struct ManWords {
    // The fields are filled by position in kManWords, and they all have the same type, so a
    // swapped or inserted field still compiles and merely prints the wrong text. Change the order
    // here and in both languages at once.
    const char *name, *synopsis, *description, *commands, *files, *exitStatus, *example, *seeAlso;
    const char* title;
    const char* what; // after "fof2db-cli \- "
    // This text is roff already and goes into the page as it stands, so its hyphens and
    // backslashes are escaped by hand. It must end with a newline, because ManPage puts the next
    // section's request directly after it, and a request is recognised only at the start of a
    // line.
    const char* about;
    // Unlike the description and the exit status, these texts carry no final newline; ManPage adds
    // it when it places them under their file names.
    const char *catalogue, *flux, *stationFiles, *tables, *exports;
    // Ends with its own newline, like the description, since the heading of the example follows at
    // once.
    const char* status;
};

// The position is the language: Russian at 0 and English at 1, as ManPage picks the entry by
// index.
const ManWords kManWords[] = {
    {"ИМЯ", "ОБЗОР", "ОПИСАНИЕ", "КОМАНДЫ", "ФАЙЛЫ", "КОД ВЫХОДА", "ПРИМЕР", "СМОТРИТЕ ТАКЖЕ", "Команды пользователя",
     "анализ базы fof2db из командной строки",
     "fof2db\\-cli выполняет анализ окна fof2db на его базе: часовые foF2 ионосферных станций и\n"
     "суточный поток F10.7. Работает в папке DIR (\\fB\\-C\\fR) или в текущей; в ней coord.txt и f107.bin,\n"
     "а файлы станций лежат в \\fI../../base58/КОД/\\fR. Строки отчёта — те, что пишет окно, в любом языке.\n"
     "STATION — код станции (без учёта регистра, если он однозначен) или \\fB\\-\\-index\\fR \\fIN\\fR.\n"
     "Значение параметра можно дать после него или после знака «=». \\fB\\-v\\fR: и сообщения о том, что всё\n"
     "как ожидалось. \\fB\\-\\-lang\\fR \\fBru\\fR|\\fBen\\fR в любом месте строки: язык справки и сообщений (иначе — "
     "по\n"
     "локали).\n",
     "каталог станций: код, название, долгота, широта каждой станции (читается)",
     "суточный F10.7, записи по 8 байт (читается)", "список лет и часовой куб станции (читаются)",
     "таблицы регрессии, с парными _stats и окончаниями _f107a или _p для других индексов (пишет \\fBtable\\fR)",
     "выгрузки (пишет \\fBexport\\fR)",
     "0 — готово, 1 — ошибка (сообщение в stderr), 2 — ошибка в командной строке, 3 — мало пар для регрессии.\n"},
    {"NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "FILES", "EXIT STATUS", "EXAMPLE", "SEE ALSO", "User Commands",
     "the analyses of fof2db from the shell",
     "fof2db\\-cli runs the analyses of the fof2db window on its database: hourly foF2 of\n"
     "ionospheric stations and the daily solar flux F10.7. It works in DIR (\\fB\\-C\\fR) or the\n"
     "current folder, which holds coord.txt and f107.bin; the station files lie in\n"
     "\\fI../../base58/CODE/\\fR. Report lines are those the window writes, in either language.\n"
     "STATION is a station code (matched regardless of case when that is unambiguous) or\n"
     "\\fB\\-\\-index\\fR \\fIN\\fR. An option's value may follow it or an equals sign. \\fB\\-v\\fR: also the\n"
     "notes that all is as expected. \\fB\\-\\-lang\\fR \\fBru\\fR|\\fBen\\fR, anywhere on the line: the "
     "language of \\fB\\-\\-help\\fR and of the messages (else the locale's).\n",
     "the station catalogue: code, name, longitude, latitude per station (read)",
     "the daily F10.7, 8\\-byte records (read)", "the year list and the hourly cube of a station (read)",
     "regression tables, with _stats companions and _f107a or _p endings for the other indices (written by "
     "\\fBtable\\fR)",
     "exports (written by \\fBexport\\fR)",
     "0 done, 1 an error (a message on stderr), 2 a usage error, 3 too few pairs for a fit.\n"},
};

} // namespace

// Puts the page together from top to bottom as roff source, one section after another. Words from
// the command and option tables are plain text and pass through Roff, while the texts of ManWords
// and the literals here are roff already and do not. The caller prints the result as it is.
std::string ManPage(const char* version, HelpLanguage language)
{
    // Any language other than English gets the Russian entry, the same fallback that the two help
    // functions use.
    const ManWords& w = kManWords[language == HelpLanguage::English ? 1 : 0];
    std::string page = std::string(".TH FOF2DB-CLI 1 \"2026\" \"fof2db ") + version + "\" \"" + w.title + "\"\n";
    // The form of this line, the name, an escaped hyphen and a short description, is what whatis
    // and apropos read from a manual page, so it should stay on one line.
    page += std::string(".SH ") + w.name + "\nfof2db\\-cli \\- " + w.what + "\n";
    page += std::string(".SH ") + w.synopsis + "\n";
    // Roff joins lines into paragraphs, so the break request after a command's usage keeps the
    // next command from running on in the same line.
    for (const Command& c : CommandTable())
        page +=
            ".B fof2db\\-cli\n[\\fB\\-C\\fR \\fIDIR\\fR] [\\fB\\-v\\fR] [\\fB\\-\\-lang\\fR \\fBru\\fR|\\fBen\\fR] " +
            Roff(c.usage) + "\n.br\n";
    page += std::string(".SH ") + w.description + "\n" + w.about;
    page += std::string(".SH ") + w.commands + "\n";
    // After the paragraph request the first line is the tag, here the command's name in bold, and
    // what follows is the indented body. The options are part of that body, separated by line
    // breaks, so they appear under the command they belong to.
    for (const Command& c : CommandTable()) {
        page += ".TP\n.B " + Roff(c.name) + "\n" + Roff(c.summary.In(language)) + "\n";
        for (const char* name : c.options) {
            // Relies on the same rule as OptionLines: a command's option names must exist in
            // OptionTable, since the pointer is not tested.
            const Option& o = *FindOption(name);
            // Keeps the spacing of the --help text, so the page too shows --month M with a space
            // and --trend[=joint|two-step|sen] without one.
            const char* gap = ValueOnlyAfterEquals(o) ? "" : " ";
            // The name is set in bold and the placeholder in italics, with a return to the roman
            // font after both, or the change would carry on into the help text. A flag has a null
            // placeholder, which must not be appended to a string, so that part is left out for
            // it.
            page += ".br\n\\fB" + Roff(o.name) + "\\fR" +
                    (o.value ? gap + std::string("\\fI") + o.value + "\\fR" : "") + " \\(em " +
                    Roff(o.help.In(language)) + "\n";
        }
    }
    // The file names are the same in both languages and stand here, while their descriptions come
    // from ManWords. The pairing is by hand, so a new file needs its tag here and a field with a
    // text in each language.
    page += std::string(".SH ") + w.files + "\n" + ".TP\n.I coord.txt\n" + w.catalogue + "\n" + ".TP\n.I f107.bin\n" +
            w.flux + "\n" + ".TP\n.I ../../base58/CODE/fof2.log, fof2.dat\n" + w.stationFiles + "\n" +
            ".TP\n.I ../../base58/CODE/CODEfof2_reg.txt, CODEne_reg.txt\n" + w.tables + "\n" +
            ".TP\n.I ../../base58/CODE/fof2_all.txt, fof2_tHH.txt, fof2_mMM.txt, fof2_mMM_tHH.txt\n" + w.exports + "\n";
    page += std::string(".SH ") + w.exitStatus + "\n" + w.status;
    // The example lies between the requests that turn filling off and on again, so its two
    // commands stay on lines of their own. Without the second one the section after it would be
    // left unfilled as well.
    page += std::string(".SH ") + w.example +
            "\n.nf\nfof2db\\-cli \\-C ~/fof2/home/fof2db fit RO556 \\-\\-month 3 \\-\\-hour 12 \\-\\-stats\n"
            "fof2db\\-cli \\-C ~/fof2/home/fof2db table \\-\\-all \\-\\-ne\n.fi\n";
    // The request alternates bold and roman, so the page's name is bold and its section number is
    // not. The comma belongs to the second argument and has to follow the bracket without a space.
    page += std::string(".SH ") + w.seeAlso + "\n.BR fof2db (1),\n.BR fof2db\\-make\\-demo\\-data (1)\n";
    return page;
}

} // namespace fof2::cli
