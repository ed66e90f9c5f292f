// fof2db — GPL-3.0-or-later
// The programs' help and manual pages, one language to a page: Russian, or
// English when asked for with --lang en, or else when the locale's messages are
// English (the first of LC_ALL, LC_MESSAGES and LANG that is set starts with "en").
// Messages follow the same language (message.h); report lines are data and stay as they are.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fof2 {

enum class HelpLanguage { Russian, English };

// "ru" or "en"; nothing for another word.
std::optional<HelpLanguage> HelpLanguageNamed(std::string_view name);
// The language asked for on the command line, if any, else the locale's.
HelpLanguage HelpLanguageOf(std::optional<HelpLanguage> asked);
// The language "--lang L" names anywhere among a program's arguments, for the
// help that a usage error prints before the rest is understood.
std::optional<HelpLanguage> HelpLanguageAsked(const std::vector<std::string>& words);

// A help text in both languages.
struct HelpText {
    const char* ru;
    const char* en;
    const char* In(HelpLanguage language) const { return language == HelpLanguage::English ? en : ru; }
};

} // namespace fof2
