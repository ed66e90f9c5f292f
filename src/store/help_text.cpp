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
    for (size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i] == "--lang")
            if (const auto language = HelpLanguageNamed(words[i + 1]))
                return language;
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
