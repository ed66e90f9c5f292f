// fof2db — GPL-3.0-or-later
// The one table of fof2db-cli's commands and options: the parser, the help of
// the tool and of each command, and the manual page are all made from it.
#pragma once
#include "args.h"

#include "store/help_text.h"
#include "store/store.h"

#include <string>
#include <vector>

namespace fof2::cli {

struct Option {
    const char* name;  // "--month"
    const char* value; // what it takes ("M"), or nullptr for a flag; "[=…]": only after "=", if at all
    HelpText help;
    void (*set)(Args& args, const std::string& value);
};

struct Command {
    const char* name;
    const char* usage;            // after "fof2db-cli [-C DIR] "
    HelpText summary;             // what it does, one line
    bool station = false;         // takes STATION (a code or --index N)
    bool stationOptional = false; // and may go without it
    bool files = false;           // takes FILE... (after STATION, if any)
    bool catalogue = true;        // needs the catalogue of the working folder (an import may make it)
    std::vector<const char*> options;
    void (*check)(const Args& args); // what the parser cannot see alone: required and exclusive options
    int (*run)(Store& store, const Args& args);
};

const std::vector<Option>& OptionTable();
const std::vector<Command>& CommandTable();
const Option* FindOption(const std::string& name);
// Whether an option's value may be left out, and is then given only after "=" (--trend=joint).
bool ValueOnlyAfterEquals(const Option& option);
const Command* FindCommand(const std::string& name);

// The tool's help, a command's help, and the manual page in roff, in one language.
std::string ToolHelp(HelpLanguage language);
std::string CommandHelp(const Command& command, HelpLanguage language);
std::string ManPage(const char* version, HelpLanguage language);

// The caller's paths made absolute, before the working folder changes.
void MakePathsAbsolute(Args& args);

} // namespace fof2::cli
