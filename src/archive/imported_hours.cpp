// fof2db — GPL-3.0-or-later
#include "imported_hours.h"

#include "store/error.h"
#include "store/format.h"

namespace fof2 {

ImportedYear& ImportedSeries::Year(int year)
{
    auto it = years.find(year);
    if (it == years.end()) {
        if (years.size() == static_cast<size_t>(kMaxReadYears))
            throw Fof2Error(Message("В файлах значения больше чем за %1 лет: ничего не записано", {kMaxReadYears}));
        it = years.try_emplace(year).first;
    }
    return it->second;
}

void ImportedSeries::Set(ImportedYear& y, int m, int d, int h, float value)
{
    duplicates += y.given[m][d][h] && y.value[m][d][h] != value;
    y.value[m][d][h] = value;
    y.given[m][d][h] = true;
}

long ImportedSeries::Count() const
{
    long n = 0;
    for (const auto& [year, y] : years)
        for (int m = 0; m < 12; ++m)
            for (int d = 0; d < 31; ++d)
                for (int h = 0; h < 24; ++h)
                    n += y.given[m][d][h];
    return n;
}

long ImportedHours::CountAll() const
{
    long n = Count();
    for (const auto& [c, series] : further)
        n += series.Count();
    return n;
}

void ReadLog::Reject(const std::string& file, long line, const Message& reason)
{
    if (++rejectedIn_[file] <= kShownPerFile)
        rejected_.push_back(Format("%s:%ld: %s", file.c_str(), line, reason.Said().c_str()));
}

std::string ReadLog::SkippedText() const
{
    std::string text;
    for (const auto& [kind, count] : skipped_)
        text += (text.empty() ? "" : "; ") + kind + " " + std::to_string(count);
    return text.empty() ? Message("нет").Said() : text;
}

void ReadLog::EndFile(const std::string& file)
{
    const long count = rejectedIn_[file];
    if (count > kShownPerFile)
        rejected_.push_back(Message("%1: ещё %2 отвергнутых строк", {file, count - kShownPerFile}).Said());
}

} // namespace fof2
