// fof2db — GPL-3.0-or-later
#include "message.h"

#include <atomic>

namespace fof2 {

Message::Arg::Arg(Message message) : message_(std::make_shared<const Message>(std::move(message))) { }

Message Message::Verbatim(std::string text) { return Message("%1", {std::move(text)}); }

std::string Message::Text() const
{
    return Text([](const std::string& pattern) { return pattern; });
}

std::string Message::Text(HelpLanguage language) const
{
    if (language == HelpLanguage::Russian)
        return Text();
    return Text([](const std::string& pattern) {
        const char* english = EnglishPattern(pattern);
        return english ? std::string(english) : pattern;
    });
}

namespace {
std::atomic<HelpLanguage> messageLanguage = HelpLanguage::Russian;
} // namespace

void SetMessageLanguage(HelpLanguage language) { messageLanguage = language; }
HelpLanguage MessageLanguage() { return messageLanguage; }

std::string Message::Said() const { return Text(MessageLanguage()); }

// %N takes the N-th argument; a % before anything else, or past the arguments, is kept.
std::string Message::Text(const Translate& translate) const
{
    const std::string pattern = translate(pattern_);
    std::string text;
    text.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        const size_t n = i + 1 < pattern.size() ? static_cast<size_t>(pattern[i + 1] - '1') : args_.size();
        if (pattern[i] != '%' || n >= args_.size() || n > 8) {
            text += pattern[i];
            continue;
        }
        const Arg& arg = args_[n];
        text += arg.message_ ? arg.message_->Text(translate) : arg.value_;
        ++i;
    }
    return text;
}

} // namespace fof2
