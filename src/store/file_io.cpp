// fof2db — GPL-3.0-or-later
#include "file_io.h"

#include "error.h"

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fof2 {
namespace {

std::string Reason(int error)
{
    switch (error) {
    case ENOENT: return "файл или папка не найдены";
    case EACCES:
    case EPERM: return "нет доступа";
    case EISDIR: return "это папка, а не файл";
    case ENOTDIR: return "часть пути не является папкой";
    case ENOSPC: return "нет места на диске";
    case EROFS: return "файловая система только для чтения";
    default: return "ошибка ввода-вывода (код " + std::to_string(error) + ")";
    }
}

[[noreturn]] void Fail(const char* what, const std::filesystem::path& file, int error)
{
    throw Fof2Error(std::string(what) + " «" + Shown(file) + "»: " + Reason(error));
}

// Opens a file for reading and tells its size; a folder is refused.
int OpenForReading(const std::filesystem::path& file, uint64_t& size)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Fail("Не удалось открыть файл", file, errno);
    struct stat info {};
    const int error = ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (error) {
        ::close(fd);
        Fail("Не удалось прочитать файл", file, error);
    }
    size = static_cast<uint64_t>(info.st_size);
    return fd;
}

} // namespace

std::string Shown(const std::filesystem::path& file) { return file.generic_string(); }

std::string ReadWholeFile(const std::filesystem::path& file)
{
    uint64_t size = 0;
    const int fd = OpenForReading(file, size);
    std::string content;
    content.reserve(static_cast<size_t>(size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            Fail("Не удалось прочитать файл", file, error);
        }
        content.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return content;
}

uint64_t ReadFileRanges(const std::filesystem::path& file, const std::vector<FileRange>& ranges)
{
    uint64_t size = 0;
    const int fd = OpenForReading(file, size);
    int error = 0;
    for (const FileRange& range : ranges) {
        if (error || range.offset >= size)
            continue;
        const size_t wanted = static_cast<size_t>(std::min<uint64_t>(range.length, size - range.offset));
        for (size_t done = 0; done < wanted && !error;) {
            const ssize_t got = ::pread(fd, static_cast<char*>(range.into) + done, wanted - done,
                                        static_cast<off_t>(range.offset + done));
            if (got > 0)
                done += static_cast<size_t>(got);
            else if (got == 0)
                break; // the file shrank while being read
            else if (errno != EINTR)
                error = errno;
        }
    }
    ::close(fd);
    if (error)
        Fail("Не удалось прочитать файл", file, error);
    return size;
}

void WriteFileAtomically(const std::filesystem::path& file, std::string_view content)
{
    std::string temporary = file.string() + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        Fail("Не удалось записать файл", file, errno);
    int error = 0;
    for (size_t done = 0; done < content.size() && !error;) {
        const ssize_t put = ::write(fd, content.data() + done, content.size() - done);
        if (put >= 0)
            done += static_cast<size_t>(put);
        else if (errno != EINTR)
            error = errno;
    }
    // The file gets the permissions an ordinary create would give it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (!error && (::fchmod(fd, 0666 & ~mask) != 0 || ::fsync(fd) != 0))
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(temporary.c_str(), file.c_str()) != 0)
        error = errno;
    if (error) {
        ::unlink(temporary.c_str());
        Fail("Не удалось записать файл", file, error);
    }
}

} // namespace fof2
