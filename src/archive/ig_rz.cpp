// fof2db — GPL-3.0-or-later
#include "ig_rz.h"

#include "store/calendar.h"
#include "store/error.h"
#include "store/format.h"
#include "store/text_scan.h"

#include <cctype>
#include <cmath>
#include <filesystem>

namespace fof2 {

bool IsIgRzFile(const std::string& name)
{
    const std::string base = std::filesystem::path(name).filename().string();
    return base.rfind("ig_rz", 0) == 0;
}

std::vector<Ig12Month> ReadIgRz(const LineSource& lines, const std::string& file)
{
    std::vector<double> numbers;
    bool comments = true; // until the first line that begins with a number
    lines(EachLine([&](long, std::string_view line) {
        const std::string_view text = Trim(line, " \t\r");
        if (comments && (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-' ||
                                           text[0] == '+' || text[0] == '.')))
            return true;
        comments = false;
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = text.find_first_of(" \t,", at);
            const std::string_view word = text.substr(at, end == std::string_view::npos ? text.size() - at : end - at);
            if (!word.empty()) {
                const std::optional<double> value = ParseWhole<double>(word[0] == '+' ? word.substr(1) : word);
                if (!value)
                    throw Fof2Error(Message("Файл %1: «%2» не число", {file, std::string(word.substr(0, 40))}));
                numbers.push_back(*value);
            }
            if (end == std::string_view::npos)
                break;
            at = end + 1;
        }
        return true;
    }));
    if (numbers.size() < 7)
        throw Fof2Error(
            Message("Файл %1: нет заголовка таблицы IG12 (дата обновления и месяцы начала и конца)", {file}));
    const auto whole = [&](size_t i) { return static_cast<int>(std::lround(numbers[i])); };
    const int firstMonth = whole(3), firstYear = whole(4), lastMonth = whole(5), lastYear = whole(6);
    const long span = (long{lastYear} - firstYear) * 12 + lastMonth - firstMonth + 3;
    if (firstMonth < 1 || firstMonth > 12 || lastMonth < 1 || lastMonth > 12 || span < 3 || span > 12000)
        throw Fof2Error(Message("Файл %1: месяцы таблицы %2-%3 … %4-%5 не годятся",
                                {file, firstYear, firstMonth, lastYear, lastMonth}));
    const size_t n = static_cast<size_t>(span);
    if (numbers.size() < 7 + 2 * n)
        throw Fof2Error(Message("Файл %1: значений %2, а месяцев %3 нужно по два (IG12 и R12) — %4",
                                {file, numbers.size() - 7, n, 2 * n}));
    std::vector<Ig12Month> months;
    for (size_t i = 0; i < n; ++i) {
        const int index = firstYear * 12 + firstMonth - 2 + static_cast<int>(i); // the month before the first, onward
        const int year = index / 12, month = index % 12 + 1;
        const double ig12 = numbers[7 + i], r12 = numbers[7 + n + i];
        if (!(ig12 >= -50 && ig12 <= 400) || !(r12 >= 0 && r12 <= 1000))
            throw Fof2Error(Message("Файл %1: месяц %2-%3: IG12 %4 или R12 %5 вне −50…400 и 0…1000",
                                    {file, year, month, Format("%g", ig12), Format("%g", r12)}));
        if (HasFluxSlot(year))
            months.push_back({static_cast<int16_t>(year), static_cast<uint8_t>(month), 0, static_cast<float>(ig12),
                              static_cast<float>(r12)});
    }
    return months;
}

} // namespace fof2
