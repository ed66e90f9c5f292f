// fof2db — GPL-3.0-or-later
#include "format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

namespace fof2 {

std::string Format(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, pattern, again);
    va_end(again);
    return text;
}

namespace {

constexpr double kExactUpTo = 1e15; // integers printed from an int64 without loss

// Appends the integer r (already rounded) divided by 10^decimals, as printf would
// show it; false when r is too large or not finite, for printf to do it.
bool AppendRounded(std::string& text, double r, int decimals)
{
    if (!(std::fabs(r) < kExactUpTo))
        return false;
    if (std::signbit(r))
        text += '-';
    const auto digits = static_cast<uint64_t>(std::fabs(r));
    char buffer[24];
    const uint64_t whole = decimals == 1 ? digits / 10 : digits;
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, whole).ptr);
    if (decimals == 1) {
        text += '.';
        text += static_cast<char>('0' + digits % 10);
    }
    return true;
}

void AppendPrintf(std::string& text, const char* pattern, double value)
{
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, pattern, value);
    text.append(buffer, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
}

} // namespace

void AppendFixed1(std::string& text, float value)
{
    if (!AppendRounded(text, std::nearbyint(10.0 * value), 1))
        AppendPrintf(text, "%.1f", value);
}

void AppendFixed0(std::string& text, float value)
{
    if (!AppendRounded(text, std::nearbyint(static_cast<double>(value)), 0))
        AppendPrintf(text, "%.0f", value);
}

void AppendFixed6(std::string& text, double value)
{
    char buffer[400]; // the longest double in fixed notation has 309 digits before the point
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (error == std::errc())
        text.append(buffer, end);
    else
        text += Format("%f", value);
}

void AppendTwoDigits(std::string& text, int value)
{
    text += static_cast<char>('0' + value / 10);
    text += static_cast<char>('0' + value % 10);
}

void AppendInt(std::string& text, int value, size_t width)
{
    char buffer[16];
    const auto length = static_cast<size_t>(std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer);
    if (length < width)
        text.append(width - length, ' ');
    text.append(buffer, length);
}

std::string ShortestText(float value)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

} // namespace fof2
