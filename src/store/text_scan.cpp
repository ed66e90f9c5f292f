// fof2db — GPL-3.0-or-later
#include "text_scan.h"

#include <climits>

namespace fof2 {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

void TextScanner::SkipBlanks()
{
    while (pos_ < text_.size() && IsBlank(text_[pos_]))
        ++pos_;
}

std::optional<std::string_view> TextScanner::Token()
{
    SkipBlanks();
    if (pos_ == text_.size())
        return std::nullopt;
    const size_t start = pos_;
    while (pos_ < text_.size() && !IsBlank(text_[pos_]))
        ++pos_;
    return text_.substr(start, pos_ - start);
}

std::optional<int> TextScanner::Integer()
{
    SkipBlanks();
    size_t p = pos_;
    const bool negative = p < text_.size() && text_[p] == '-';
    if (p < text_.size() && (text_[p] == '-' || text_[p] == '+'))
        ++p;
    const size_t firstDigit = p;
    long long value = 0;
    while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9') {
        value = value * 10 + (text_[p++] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            return std::nullopt;
    }
    if (p == firstDigit)
        return std::nullopt;
    value = negative ? -value : value;
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    pos_ = p;
    return static_cast<int>(value);
}

} // namespace fof2
