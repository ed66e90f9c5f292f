// fof2db — GPL-3.0-or-later
#include "args.h"

#include "analysis/latitude.h"
#include "store/error.h"

#include <charconv>
#include <set>

namespace fof2::cli {

const char* const kUsage =
    "Использование:\n"
    "  fof2db-cli [-C DIR] stations\n"
    "  fof2db-cli [-C DIR] info STATION\n"
    "  fof2db-cli [-C DIR] fit STATION --month M --hour H [--ne] [--stats] [--proxy f107|f107a|p] [--points FILE]\n"
    "  fof2db-cli [-C DIR] band --step S --band B --month M --hour H [--ne] [--stats] [--proxy f107|f107a|p]\n"
    "  fof2db-cli [-C DIR] table (STATION | --all) [--ne] [--proxy f107|f107a|p]\n"
    "  fof2db-cli [-C DIR] export STATION (--month M | --all-months) (--hour H | --all-hours)\n"
    "  fof2db-cli [-C DIR] distribution [--step S]\n"
    "STATION: код станции или --index N (номер в каталоге с 0). M: месяц 1–12, H: местный час 0–23.\n"
    "--stats: строка n, r и остаточного отклонения после строки регрессии.\n"
    "--points FILE: пары регрессии в CSV (date,hour,value,proxy; hour — час UT).\n"
    "table --all: таблицы всех станций, ход работы в stderr.\n"
    "Код выхода: 0 — готово, 1 — ошибка, 2 — ошибка в командной строке, 3 — мало пар для регрессии.\n";

namespace {

int Number(const std::string& option, const std::string& text, int low, int high)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw UsageError(option + ": ожидается целое число от " + std::to_string(low) + " до " +
                         std::to_string(high) + ", получено «" + text + "»");
    return value;
}

// The step is judged here, so that a wrong one is a usage error like any other value.
std::string Step(const std::string& text)
{
    try {
        ParseStep(text);
    } catch (const Fof2Error& e) {
        throw UsageError(std::string("--step: ") + e.what());
    }
    return text;
}

Proxy ProxyOf(const std::string& name)
{
    if (name == "f107")
        return Proxy::F107;
    if (name == "f107a")
        return Proxy::F107A;
    if (name == "p")
        return Proxy::P;
    throw UsageError("--proxy: ожидается f107, f107a или p, получено «" + name + "»");
}

// Which options each command takes, and whether it names a station.
struct Shape {
    bool station;
    std::set<std::string> options;
};

const Shape& ShapeOf(const std::string& command)
{
    static const std::pair<const char*, Shape> kShapes[] = {
        {"stations", {false, {}}},
        {"info", {true, {}}},
        {"fit", {true, {"--month", "--hour", "--ne", "--stats", "--proxy", "--points"}}},
        {"band", {false, {"--step", "--band", "--month", "--hour", "--ne", "--stats", "--proxy"}}},
        {"table", {true, {"--ne", "--proxy", "--all"}}},
        {"export", {true, {"--month", "--all-months", "--hour", "--all-hours"}}},
        {"distribution", {false, {"--step"}}},
    };
    for (const auto& [name, shape] : kShapes)
        if (command == name)
            return shape;
    throw UsageError("неизвестная команда «" + command + "»");
}

} // namespace

Args ParseArgs(const std::vector<std::string>& words)
{
    Args args;
    size_t i = 0;
    auto value = [&](const std::string& option) -> const std::string& {
        if (i + 1 >= words.size())
            throw UsageError(option + ": нет значения");
        return words[++i];
    };
    if (i < words.size() && words[i] == "-C") {
        args.dir = value("-C"), ++i;
        if (args.dir.empty())
            throw UsageError("-C: пустое имя папки");
    }
    if (i == words.size())
        throw UsageError("не указана команда");
    args.command = words[i++];
    const Shape& shape = ShapeOf(args.command);
    std::set<std::string> given;
    for (; i < words.size(); ++i) {
        const std::string& word = words[i];
        const bool isOption = word.rfind("--", 0) == 0;
        if (!isOption || word == "--index") {
            if (!shape.station)
                throw UsageError(isOption ? "команда " + args.command + " не знает параметра " + word
                                          : "лишний аргумент «" + word + "»");
            if (args.code || args.index)
                throw UsageError("станция указана дважды: " + (args.code ? "«" + *args.code + "»" : "--index") +
                                 " и " + (isOption ? "--index" : "«" + word + "»"));
            if (isOption)
                args.index = Number(word, value(word), 0, 1 << 30);
            else
                args.code = word;
            continue;
        }
        if (!shape.options.count(word))
            throw UsageError("команда " + args.command + " не знает параметра " + word);
        if (!given.insert(word).second)
            throw UsageError("параметр " + word + " указан дважды");
        if (word == "--month")
            args.month = Number(word, value(word), 1, 12) - 1;
        else if (word == "--hour")
            args.hour = Number(word, value(word), 0, 23);
        else if (word == "--band")
            args.band = Number(word, value(word), 0, 1 << 30);
        else if (word == "--step")
            args.step = Step(value(word));
        else if (word == "--ne")
            args.ne = true;
        else if (word == "--all-months")
            args.allMonths = true;
        else if (word == "--all-hours")
            args.allHours = true;
        else if (word == "--stats")
            args.stats = true;
        else if (word == "--proxy")
            args.proxy = ProxyOf(value(word));
        else if (word == "--all")
            args.all = true;
        else if (word == "--points")
            args.points = value(word);
    }
    if (args.all && (args.code || args.index))
        throw UsageError("table --all не принимает станцию");
    if (shape.station && !args.code && !args.index && !args.all)
        throw UsageError("команда " + args.command + " требует станцию (код или --index N)");
    auto need = [&](bool present, const char* what) {
        if (!present)
            throw UsageError("команда " + args.command + " требует " + what);
    };
    if (args.command == "fit" || args.command == "band") {
        need(args.month.has_value(), "--month M");
        need(args.hour.has_value(), "--hour H");
    }
    if (args.command == "band") {
        need(args.step.has_value(), "--step S");
        need(args.band.has_value(), "--band B");
    }
    if (args.command == "export") {
        need(args.month.has_value() != args.allMonths, "ровно одно из --month M и --all-months");
        need(args.hour.has_value() != args.allHours, "ровно одно из --hour H и --all-hours");
    }
    return args;
}

} // namespace fof2::cli
