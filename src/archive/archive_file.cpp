// fof2db — GPL-3.0-or-later
#include "archive_file.h"
#include "nict.h"
#include "sao4.h"

#include "store/calendar.h"
#include "store/error.h"
#include "store/file_io.h"
#include "store/text_scan.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>
#include <unistd.h>
#include <zlib.h>

namespace fof2 {
namespace {

// Bytes of one input, in pieces: Read gives at most `room` bytes, 0 at the end.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual size_t Read(char* into, size_t room) = 0;
};

class TextSource final : public ByteSource {
public:
    explicit TextSource(std::string_view text) : text_(text) { }
    size_t Read(char* into, size_t room) override
    {
        const size_t n = std::min(room, text_.size());
        std::memcpy(into, text_.data(), n);
        text_.remove_prefix(n);
        return n;
    }

private:
    std::string_view text_;
};

// A regular file, read as it comes.
class FileSource : public ByteSource {
public:
    explicit FileSource(const std::filesystem::path& file) : file_(file), fd_(OpenRegularFile(file, kMaxArchiveBytes))
    {
    }
    ~FileSource() override { ::close(fd_); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    size_t Read(char* into, size_t room) override
    {
        for (;;) {
            const ssize_t got = ::read(fd_, into, room);
            if (got >= 0) {
                if ((total_ += static_cast<uint64_t>(got)) > kMaxArchiveBytes)
                    Fail(EFBIG);
                return static_cast<size_t>(got);
            }
            if (errno != EINTR)
                Fail(errno);
        }
    }

protected:
    [[noreturn]] void Fail(int error) const
    {
        throw Fof2Error(Message("Не удалось прочитать файл «%1»: %2", {ShownPath(file_), ErrnoReason(error)}));
    }
    const std::filesystem::path file_;

private:
    int fd_;
    uint64_t total_ = 0;
};

// A gzip file: one or more members and nothing after them, every member whole
// and passing its check.
class GzipSource final : public FileSource {
public:
    explicit GzipSource(const std::filesystem::path& file) : FileSource(file)
    {
        if (::inflateInit2(&z_, 15 + 16) != Z_OK) // gzip members only
            throw Fof2Error(Message("Не удалось прочитать файл «%1»: %2", {ShownPath(file), ErrnoReason(ENOMEM)}));
    }
    ~GzipSource() override { ::inflateEnd(&z_); }
    GzipSource(const GzipSource&) = delete;
    GzipSource& operator=(const GzipSource&) = delete;
    size_t Read(char* into, size_t room) override
    {
        z_.next_out = reinterpret_cast<Bytef*>(into);
        z_.avail_out = static_cast<uInt>(std::min<size_t>(room, 1u << 30));
        const uInt asked = z_.avail_out;
        while (!ended_ && z_.avail_out == asked) {
            if (z_.avail_in == 0 && !Refill()) {
                if (inMember_)
                    Damaged(); // the stream ends before its member does
                ended_ = true;
                break;
            }
            inMember_ = true;
            const int result = ::inflate(&z_, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                inMember_ = false; // whatever follows must be another member
                ::inflateReset(&z_);
            } else if (result != Z_OK && result != Z_BUF_ERROR) {
                Damaged();
            }
        }
        const size_t produced = asked - z_.avail_out;
        if ((inflated_ += produced) > kMaxArchiveBytes)
            Damaged();
        return produced;
    }

private:
    bool Refill()
    {
        const size_t got = FileSource::Read(reinterpret_cast<char*>(in_), sizeof in_);
        z_.next_in = in_;
        z_.avail_in = static_cast<uInt>(got);
        return got > 0;
    }
    [[noreturn]] void Damaged() const { throw Fof2Error(Message("повреждённый архив gzip: %1", {ShownPath(file_)})); }

    z_stream z_{};
    Bytef in_[1 << 16];
    bool inMember_ = true; // a file must hold one member at least
    bool ended_ = false;
    uint64_t inflated_ = 0;
};

// Reads the bytes through a buffer of fixed size and hands on the whole lines it
// holds as blocks; a line that grows longer than kMaxLineBytes before its end is
// passed over up to its end and refused there.
void SplitLines(ByteSource& source, const std::string& shown, ReadLog& log, const LineVisitor& visit)
{
    constexpr size_t kBuffer = 1 << 20;
    static_assert(kBuffer > 2 * (kMaxLineBytes + 2));
    const std::unique_ptr<char[]> buffer(new char[kBuffer]);
    size_t end = 0;        // bytes held
    long number = 1;       // of the first line held
    bool overlong = false; // the bytes held continue a line already too long
    bool first = true;     // nothing handed on yet
    for (;;) {
        const size_t got = source.Read(buffer.get() + end, kBuffer - end);
        const bool atEnd = got == 0;
        end += got;
        size_t from = 0;
        if (overlong) {
            const void* found = std::memchr(buffer.get(), '\n', end);
            if (!found && !atEnd) {
                end = 0;
                continue;
            }
            log.Reject(shown, number++, "строка длиннее 64 КиБ");
            overlong = false;
            from = found ? static_cast<size_t>(static_cast<const char*>(found) - buffer.get()) + 1 : end;
        }
        std::string_view held(buffer.get() + from, end - from);
        if (first && !held.empty()) {
            first = false;
            if (held.substr(0, 3) == "\xEF\xBB\xBF") // a byte order mark, as some editors write
                held.remove_prefix(3);
        }
        const size_t whole = atEnd ? held.size() : held.rfind('\n') + 1; // 0 when no line ends here
        if (whole > 0) {
            const long lines = visit(LineBlock{number, held.substr(0, whole), &log, &shown});
            if (lines < 0)
                return;
            number += lines;
        }
        if (atEnd)
            return;
        end = held.size() - whole; // the line begun, kept for the next read
        std::memmove(buffer.get(), held.data() + whole, end);
        if (end > kMaxLineBytes + 1) { // + 1 for a CR before the LF
            overlong = true;
            end = 0;
        }
    }
}

} // namespace

bool Digits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

void RefuseLongLine(const LineBlock& block, long number)
{
    block.log->Reject(*block.shown, number, "строка длиннее 64 КиБ");
}

LineSource FileLines(const std::filesystem::path& file, const std::string& shown, ReadLog& log)
{
    return [file, shown, &log](const LineVisitor& visit) {
        std::unique_ptr<ByteSource> source;
        if (file.extension() == ".gz")
            source = std::make_unique<GzipSource>(file);
        else
            source = std::make_unique<FileSource>(file);
        SplitLines(*source, shown, log, visit);
    };
}

LineSource TextLines(std::string_view text, const std::string& shown, ReadLog& log)
{
    return [text, shown, &log](const LineVisitor& visit) {
        TextSource source(text);
        SplitLines(source, shown, log, visit);
    };
}

namespace {

// A plain decimal "[-]digits[.digits]" of at most 7 digits (10 after the point):
// an exact float mantissa over an exact power of ten, so one division gives the
// correctly rounded float, as from_chars would. None for any other text.
std::optional<float> PlainDecimal(std::string_view text, char point)
{
    static constexpr float kTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const bool negative = !text.empty() && text[0] == '-';
    uint32_t mantissa = 0;
    int digits = 0, after = -1; // digits after the point, −1 before it
    for (size_t i = negative; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            mantissa = mantissa * 10 + static_cast<uint32_t>(c - '0');
            after += after >= 0;
            if (++digits > 7)
                return std::nullopt;
        } else if (c == point && after < 0) {
            after = 0;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    const float magnitude = static_cast<float>(mantissa) / kTen[std::max(after, 0)];
    return negative ? -magnitude : magnitude;
}

// from_chars of [begin, end) into value: a Value when it takes all and gives a finite float.
NumberField FromChars(const char* begin, const char* end, float& value)
{
    const std::from_chars_result read = std::from_chars(begin, end, value);
    return read.ec == std::errc() && read.ptr == end && std::isfinite(value) ? NumberField::Value : NumberField::Bad;
}

} // namespace

NumberField ReadNumberField(std::string_view text, bool decimalComma, float& value)
{
    if (text.empty() || text == "---")
        return NumberField::Missing;
    if (const std::optional<float> plain = PlainDecimal(text, decimalComma ? ',' : '.')) {
        value = *plain;
        return NumberField::Value;
    }
    if (!decimalComma && text[0] != '+') // as it stands
        return FromChars(text.data(), text.data() + text.size(), value);
    char copy[64];
    if (text.size() >= sizeof copy)
        return NumberField::Bad;
    std::memcpy(copy, text.data(), text.size());
    if (decimalComma)
        for (size_t i = 0; i < text.size(); ++i)
            copy[i] = copy[i] == ',' ? '.' : copy[i];
    const char* begin = copy + (copy[0] == '+' ? 1 : 0);
    return FromChars(begin, copy + text.size(), value);
}

std::optional<ArchiveFormat> ArchiveFormatNamed(std::string_view name)
{
    static const std::pair<const char*, ArchiveFormat> kNames[] = {
        {"aswfc", ArchiveFormat::Aswfc},   {"csv", ArchiveFormat::Csv}, {"iiwg", ArchiveFormat::Iiwg},
        {"saoxml", ArchiveFormat::SaoXml}, {"sao", ArchiveFormat::Sao}, {"nict", ArchiveFormat::Nict}};
    for (const auto& [word, format] : kNames)
        if (name == word)
            return format;
    return std::nullopt;
}

namespace {
// "YYYYMMMMDDDD", 3I4 of a year, a month and its days.
bool IiwgCounts(std::string_view line)
{
    const auto field = [&](size_t at) {
        return line.size() >= at + 4 ? ParseWhole<int>(Trim(line.substr(at, 4))) : std::nullopt;
    };
    const std::optional<int> year = field(0), month = field(4), days = field(8);
    return year && month && days && *year >= 1900 && *year <= 2200 && *month >= 1 && *month <= 12 &&
           *days == DaysInMonth(*year, *month - 1);
}
} // namespace

std::optional<ArchiveFormat> DetectFormat(const LineSource& lines)
{
    std::optional<ArchiveFormat> found;
    bool clear = true, saoIndex = false;
    int looked = 0;
    lines(EachLine([&](long, std::string_view line) {
        if (line.empty() || line[0] == '#')
            return true;
        std::optional<ArchiveFormat> kind;
        if (looked == 0 && line.rfind("\xEF\xBB\xBF", 0) == 0) // a UTF-8 byte order mark
            line.remove_prefix(3);
        if (looked == 0 && (line.rfind("<?xml", 0) == 0 || line.rfind("<SAORecord", 0) == 0))
            return (found = ArchiveFormat::SaoXml), false;
        if (looked == 0)
            saoIndex = IsSaoIndexLine(line);
        else if (looked == 1 && saoIndex && IsSaoIndexLine(line))
            return (found = ArchiveFormat::Sao), false;
        if (looked == 1 && !found && IiwgCounts(line))
            kind = ArchiveFormat::Iiwg;
        else if (line.size() >= 132 && Digits(line.substr(0, 12)))
            kind = ArchiveFormat::Aswfc;
        else if (line.size() >= 10 && Digits(line.substr(0, 4)) && line[4] == '-' && Digits(line.substr(5, 2)) &&
                 line[7] == '-' && Digits(line.substr(8, 2)))
            kind = ArchiveFormat::Csv;
        else if (IsNictSounding(line))
            kind = ArchiveFormat::Nict;
        if (kind && found && *kind != *found)
            clear = false;
        if (kind && !found)
            found = kind;
        return ++looked < 20;
    }));
    return clear ? found : std::nullopt;
}

} // namespace fof2
