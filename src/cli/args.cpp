// fof2db — GPL-3.0-or-later
#include "args.h"

#include "command_table.h"

#include "store/format.h"

#include <algorithm>
#include <set>

namespace fof2::cli {

Args ParseArgs(const std::vector<std::string>& words)
{
    Args args;
    size_t i = 0;
    auto next = [&](const std::string& option) -> const std::string& {
        if (i + 1 >= words.size())
            throw UsageError(Message("%1: нет значения", {option}));
        return words[++i];
    };
    // -C DIR, -v and --lang L, in any order, before the command.
    for (bool more = true; more && i < words.size();) {
        if (words[i] == "--lang" && !args.lang) {
            const std::string& name = next("--lang");
            args.lang = HelpLanguageNamed(name), ++i;
            if (!args.lang)
                throw UsageError(Message("--lang: ожидается ru или en, получено «%1»", {name}));
        } else if (words[i] == "-C" && args.dir.empty()) {
            args.dir = next("-C"), ++i;
            if (args.dir.empty())
                throw UsageError("-C: пустое имя папки");
        } else if ((words[i] == "-v" || words[i] == "--verbose") && !args.verbose) {
            args.verbose = true, ++i;
        } else {
            more = false;
        }
    }
    if (i < words.size() && (words[i] == "-h" || words[i] == "--help")) {
        args.help = true;
        return args;
    }
    if (i + 1 == words.size() && (words[i] == "--version" || words[i] == "--manpage")) {
        // --manpage: the manual page, made from the command table when the program is built.
        (words[i] == "--version" ? args.version : args.manpage) = true;
        return args;
    }
    if (i == words.size())
        throw UsageError("не указана команда");
    args.command = words[i++];
    const Command* command = FindCommand(args.command);
    if (!command)
        throw UsageError(Message("неизвестная команда «%1»", {args.command}));
    std::set<std::string>& given = args.given;
    for (; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "-h" || word == "--help") {
            args.help = true;
            return args;
        }
        if (word.rfind("--", 0) != 0) {
            // "--trend joint": an option whose value follows "=" only, with its value after a blank.
            if (const Option* before = i > 0 ? FindOption(words[i - 1]) : nullptr;
                before && ValueOnlyAfterEquals(*before))
                throw UsageError(Message("%1 %2: значение параметра %1 даётся через «=»: %1=%2", {words[i - 1], word}));
            if (command->station && !args.code && !args.index)
                args.code = word;
            else if (command->files)
                args.files.push_back(word);
            else if (command->station)
                throw UsageError(Message("станция указана дважды: %1 и «%2»",
                                         {args.code ? "«" + *args.code + "»" : "--index", word}));
            else
                throw UsageError(Message("лишний аргумент «%1»", {word}));
            continue;
        }
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        if (name == "--lang" && !args.lang) { // the language goes anywhere on the line
            const std::string value = equals != std::string::npos ? word.substr(equals + 1) : next(name);
            if (!(args.lang = HelpLanguageNamed(value)))
                throw UsageError(Message("--lang: ожидается ru или en, получено «%1»", {value}));
            continue;
        }
        const Option* option = FindOption(name);
        const bool accepted =
            option && (std::find_if(command->options.begin(), command->options.end(),
                                    [&](const char* o) { return name == o; }) != command->options.end() ||
                       (name == "--index" && command->station));
        if (!accepted)
            throw UsageError(Message("команда %1 не знает параметра %2", {args.command, name}));
        if (!given.insert(name).second)
            throw UsageError(Message("параметр %1 указан дважды", {name}));
        if (name == "--index" && args.code)
            throw UsageError(Message("станция указана дважды: «%1» и --index", {*args.code}));
        if (!option->value && equals != std::string::npos)
            throw UsageError(Message("параметр %1 не принимает значения", {name}));
        option->set(args, !option->value                  ? std::string()
                          : equals != std::string::npos   ? word.substr(equals + 1)
                          : ValueOnlyAfterEquals(*option) ? std::string()
                                                          : next(name));
    }
    if (args.quantity && !given.contains("--char")) // dM3000F2 and dhmF2 read their own characteristic
        args.series = SeriesOfQuantity(*args.quantity);
    if (args.series.derived && args.hmFormula)
        args.series.derived = args.hmFormula;
    if (command->station && !command->stationOptional && !args.code && !args.index && !args.all)
        throw UsageError(Message("команда %1 требует станцию (код или --index N)", {args.command}));
    command->check(args);
    return args;
}

} // namespace fof2::cli
