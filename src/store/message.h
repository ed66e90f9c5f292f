// fof2db — GPL-3.0-or-later
// A text of the system as a value: its Russian pattern, with %1 … %9 where the
// arguments go, and the arguments. Each front end shows it in its language: the
// pattern is looked up in the table of messages (english_messages.cpp) and the
// same arguments filled in, so no text is ever taken apart again.
#pragma once
#include "help_text.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace fof2 {

class Message {
public:
    // An argument: a value shown as it is in every language (a number, a code, a
    // path), or a message of its own, as the reason after "…: %2".
    class Arg {
    public:
        Arg(std::string value) : value_(std::move(value)) { }
        Arg(const char* value) : value_(value) { }
        Arg(std::string_view value) : value_(value) { }
        template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
        Arg(T number) : value_(std::to_string(number))
        {
        }
        Arg(Message message);

    private:
        friend class Message;
        std::string value_;
        std::shared_ptr<const Message> message_;
    };

    // The pattern is a literal of the code: what varies goes in the arguments.
    Message(const char* pattern, std::vector<Arg> args = {}) : pattern_(pattern), args_(std::move(args)) { }
    // A line that is data rather than words (a report line, a path): never translated.
    static Message Verbatim(std::string text);

    const std::string& Pattern() const { return pattern_; }

    // The pattern of each message in the language asked for.
    using Translate = std::function<std::string(const std::string& pattern)>;
    std::string Text() const; // Russian, as data lines stay in every language
    std::string Text(const Translate& translate) const;
    std::string Text(HelpLanguage language) const;
    std::string Said() const; // in the language of this process's messages

private:
    std::string pattern_;
    std::vector<Arg> args_;
};

// The English pattern of a Russian one; nullptr for a pattern the table lacks.
const char* EnglishPattern(std::string_view russian);

// The language of the messages (errors, notes, summaries) this process shows:
// Russian unless a front end sets another (--lang, the locale, set_language).
void SetMessageLanguage(HelpLanguage language);
HelpLanguage MessageLanguage();

} // namespace fof2
