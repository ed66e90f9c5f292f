// fof2db — GPL-3.0-or-later
// Scanning text as the C patterns "%s" and "%d" do.
#pragma once
#include <optional>
#include <string_view>

namespace fof2 {

bool IsBlank(char c);

class TextScanner {
public:
    // A leading UTF-8 byte order mark, as some editors write, is no part of the text.
    explicit TextScanner(std::string_view text);

    // The next run of non-blank characters ("%s").
    std::optional<std::string_view> Token();

    // The next decimal integer ("%d": blanks, an optional sign, digits). A text
    // that is no such number, or one past the int range, gives nothing; outOfRange
    // (when given) tells the second case apart.
    std::optional<int> Integer(bool* outOfRange = nullptr);

private:
    void SkipBlanks();
    std::string_view text_;
    size_t pos_ = 0;
};

} // namespace fof2
