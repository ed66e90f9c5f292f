// fof2db — GPL-3.0-or-later
// fof2db-cli: the analyses of the window from the shell, on the same core.
#include "args.h"
#include "command_table.h"
#include "commands.h"

#include "archive/new_database.h"

#include "store/error.h"
#include "store/file_io.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>

int main(int argc, char** argv)
{
    using namespace fof2;
    const std::vector<std::string> words(argv + 1, argv + argc);
    // Messages in the help's language: --lang anywhere on the line, else the locale's.
    const HelpLanguage language = HelpLanguageOf(HelpLanguageAsked(words));
    SetMessageLanguage(language);
    const auto say = [language](const char* ru, const char* en) { return HelpText{ru, en}.In(language); };
    try {
        cli::Args args;
        try {
            args = cli::ParseArgs(words);
        } catch (const cli::UsageError& e) {
            // The option and the problem in one line, and where the usage is.
            const auto named = std::find_if(words.begin(), words.end(),
                                            [](const std::string& w) { return cli::FindCommand(w) != nullptr; });
            const std::string help = named == words.end() ? "fof2db-cli --help" : "fof2db-cli " + *named + " --help";
            std::fprintf(stderr, "fof2db-cli: %s\n%s %s\n", e.message.Said().c_str(), say("Справка:", "See"),
                         help.c_str());
            return 2;
        }
        if (args.version || args.manpage) {
            std::fputs(args.version ? "fof2db-cli " FOF2DB_VERSION "\n"
                                    : cli::ManPage(FOF2DB_VERSION, language).c_str(),
                       stdout);
            return 0;
        }
        if (args.help) {
            const cli::Command* command = cli::FindCommand(args.command);
            std::fputs(command ? cli::CommandHelp(*command, language).c_str() : cli::ToolHelp(language).c_str(),
                       stdout);
            return 0;
        }
        cli::MakePathsAbsolute(args); // paths on the command line are the caller's, whatever -C says
        if (!args.dir.empty()) {
            std::error_code error;
            // A database's root stands for its working folder, ROOT/home/fof2db.
            std::filesystem::current_path(DatabaseWorkingFolder(args.dir).value_or(args.dir), error);
            if (error)
                throw Fof2Error(Message("Не удалось перейти в папку «%1»: %2", {args.dir, ErrnoReason(error.value())}));
        }
        return cli::Run(args);
    } catch (const Fof2Error& e) {
        std::fprintf(stderr, "fof2db-cli: %s\n", e.message.Said().c_str());
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "fof2db-cli: %s\n",
                     say("недостаточно памяти для этой команды", "not enough memory for this command"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fof2db-cli: %s: %s\n", say("внутренняя ошибка", "internal error"), e.what());
    }
    return 1;
}
