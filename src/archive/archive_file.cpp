// fof2db — GPL-3.0-or-later
#include "archive_file.h"

#include "store/error.h"
#include "store/file_io.h"

#include <algorithm>
#include <cctype>
#include <unistd.h>
#include <zlib.h>

namespace fof2 {
namespace {

std::string ReadGzip(const std::filesystem::path& file)
{
    const int fd = OpenRegularFile(file, kMaxArchiveBytes);
    gzFile gz = ::gzdopen(fd, "rb");
    if (!gz) {
        ::close(fd);
        throw Fof2Error("Не удалось прочитать файл «" + ShownPath(file) + "»: недостаточно памяти");
    }
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const int got = ::gzread(gz, buffer, sizeof buffer);
        if (got < 0 || text.size() + static_cast<size_t>(std::max(got, 0)) > kMaxArchiveBytes) {
            ::gzclose(gz);
            throw Fof2Error("Не удалось прочитать файл «" + ShownPath(file) +
                            "»: " + (got < 0 ? "повреждённый архив gzip" : "распакованный файл больше 1 ГиБ"));
        }
        if (got == 0)
            break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::gzclose(gz);
    return text;
}

bool Digits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

std::string ReadArchiveFile(const std::filesystem::path& file)
{
    return file.extension() == ".gz" ? ReadGzip(file) : ReadWholeFile(file, kMaxArchiveBytes);
}

void ForEachLine(std::string_view text, const std::function<void(long, std::string_view)>& visit)
{
    long number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        visit(++number, line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
}

bool IsRealDate(int year, int month, int day)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::optional<ArchiveFormat> DetectFormat(std::string_view text)
{
    std::optional<ArchiveFormat> found;
    bool clear = true;
    int looked = 0;
    ForEachLine(text, [&](long, std::string_view line) {
        if (looked >= 20 || line.empty() || line[0] == '#')
            return;
        ++looked;
        std::optional<ArchiveFormat> kind;
        if (line.size() >= 132 && Digits(line.substr(0, 12)))
            kind = ArchiveFormat::Aswfc;
        else if (line.size() >= 10 && Digits(line.substr(0, 4)) && line[4] == '-' && Digits(line.substr(5, 2)) &&
                 line[7] == '-' && Digits(line.substr(8, 2)))
            kind = ArchiveFormat::Csv;
        if (kind && found && *kind != *found)
            clear = false;
        if (kind && !found)
            found = kind;
    });
    return clear ? found : std::nullopt;
}

} // namespace fof2
