// fof2db — GPL-3.0-or-later
#include "help_text.h"

#include <cstdlib>

namespace fof2 {

std::optional<HelpLanguage> HelpLanguageNamed(std::string_view name)
{
    if (name == "ru")
        return HelpLanguage::Russian;
    if (name == "en")
        return HelpLanguage::English;
    return std::nullopt;
}

std::optional<HelpLanguage> HelpLanguageAsked(const std::vector<std::string>& words)
{
    for (size_t i = 0; i < words.size(); ++i) {
        const std::optional<HelpLanguage> language =
            words[i].starts_with("--lang=")                ? HelpLanguageNamed(std::string_view(words[i]).substr(7))
            : words[i] == "--lang" && i + 1 < words.size() ? HelpLanguageNamed(words[i + 1])
                                                           : std::nullopt;
        if (language)
            return language;
    }
    return std::nullopt;
}

HelpLanguage HelpLanguageOf(std::optional<HelpLanguage> asked)
{
    if (asked)
        return *asked;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return std::string_view(value).starts_with("en") ? HelpLanguage::English : HelpLanguage::Russian;
    }
    return HelpLanguage::Russian;
}

} // namespace fof2
