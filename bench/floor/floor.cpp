// fof2db — GPL-3.0-or-later
// The floor programs: the fewest steps that write the same bytes as fof2db-cli
// for an export, a table and a band fit, with none of the program's checks,
// messages or options. bench/run compares their output with the program's, byte
// for byte, and times both.
//   floor export STATION_DIR F107_BIN          -> STATION_DIR/floor_all.txt
//   floor table STATION_DIR F107_BIN LON       -> STATION_DIR/floor_reg.txt, floor_reg_stats.txt
//   floor table-all WORKDIR                    -> the same for every station of the catalogue
//   floor band WORKDIR STEP BAND MONTH LT      -> the report and stats lines on stdout
//   floor read-month WORKDIR MONTH             -> reads just the bytes of that month of every cube
//   floor evict WORKDIR                        -> drops every cube and the flux file from the page cache
//   floor import LISTING CUBE                  -> the cube of a DIDBase listing ("time CS foF2 QD"): each
//                                                 UT hour its nearest sounding within 7.5 minutes, CS ≥ 0
//   floor import-sao SAO DIR                   -> the cubes of a year of SAO 4 records, as import gives them
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFirstYear = 1958, kYears = 80;
constexpr size_t kDay = 24 * sizeof(float);
float flux[kYears][12][31];

int DaysIn(int year, int m)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 1 && (year / 4) * 4 == year ? 29 : days[m];
}

std::string Slurp(const std::string& file)
{
    std::string data;
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0)
        return data;
    char buffer[1 << 16];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        data.append(buffer, static_cast<size_t>(got));
    ::close(fd);
    return data;
}

void ReadFlux(const std::string& file)
{
    const std::string data = Slurp(file);
    for (size_t at = 0; at + 8 <= data.size(); at += 8) {
        int16_t year;
        std::memcpy(&year, data.data() + at, 2);
        const int m = static_cast<uint8_t>(data[at + 2]), d = static_cast<uint8_t>(data[at + 3]);
        if (year >= kFirstYear && year < kFirstYear + kYears && m >= 1 && m <= 12 && d >= 1 && d <= 31)
            std::memcpy(&flux[year - kFirstYear][m - 1][d - 1], data.data() + at + 4, 4);
    }
}

std::vector<int> Years(const std::string& dir)
{
    std::vector<int> years;
    const std::string text = Slurp(dir + "/fof2.log");
    const char* p = text.c_str();
    for (int year, a, b, used; std::sscanf(p, "%d %d %d%n", &year, &a, &b, &used) == 3 && years.size() < 56; p += used)
        years.push_back(year);
    return years;
}

// The whole cube, day by day of the years of the list.
std::vector<float> Cube(const std::string& dir, const std::vector<int>& years)
{
    size_t days = 0;
    for (int y : years)
        for (int m = 0; m < 12; ++m)
            days += static_cast<size_t>(DaysIn(y, m));
    std::vector<float> cube(days * 24);
    const std::string data = Slurp(dir + "/fof2.dat");
    std::memcpy(cube.data(), data.data(), std::min(data.size(), cube.size() * sizeof(float)));
    return cube;
}

void Fixed(std::string& out, double rounded, bool tenths)
{
    if (std::signbit(rounded))
        out += '-';
    const auto u = static_cast<uint64_t>(std::fabs(rounded));
    char b[24];
    out.append(b, std::to_chars(b, b + 24, tenths ? u / 10 : u).ptr);
    if (tenths)
        out += '.', out += static_cast<char>('0' + u % 10);
}

// Files are written as the program writes them, so that a failure never leaves
// half a file: to a temporary, flushed to the disk, renamed over the target.
struct DurableFile {
    std::string target, temporary;
    std::FILE* file;
    explicit DurableFile(const std::string& name)
        : target(name), temporary(name + ".tmp"), file(std::fopen(temporary.c_str(), "w"))
    {
    }
    void Write(const std::string& text) { std::fwrite(text.data(), 1, text.size(), file); }
    bool Commit()
    {
        const bool written = std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
        return std::fclose(file) == 0 && written && std::rename(temporary.c_str(), target.c_str()) == 0;
    }
};

void Two(std::string& out, int v) { out += static_cast<char>('0' + v / 10), out += static_cast<char>('0' + v % 10); }

int Export(const std::string& dir)
{
    const std::vector<int> years = Years(dir);
    const std::vector<float> cube = Cube(dir, years);
    DurableFile file(dir + "/floor_all.txt");
    std::string out;
    size_t day = 0;
    for (int year : years)
        for (int m = 0; m < 12; ++m)
            for (int d = 0; d < DaysIn(year, m); ++d, ++day) {
                if (year < kFirstYear || year >= kFirstYear + kYears)
                    continue;
                for (int h = 0; h < 24; ++h) {
                    const float v = cube[day * 24 + static_cast<size_t>(h)];
                    if (!(v > 1.0f))
                        continue;
                    Two(out, d + 1), out += '-', Two(out, m + 1), out += '-';
                    char y[8];
                    out.append(y, std::to_chars(y, y + 8, year).ptr);
                    out += ' ', Two(out, h), out += ' ';
                    Fixed(out, std::nearbyint(10.0 * v), true), out += ' ';
                    Fixed(out, std::nearbyint(double(float(static_cast<long double>(v) * v * (1.0L / 81) * 1000000))),
                          false),
                        out += ' ';
                    Fixed(out, std::nearbyint(10.0 * flux[year - kFirstYear][m][d]), true), out += '\n';
                }
                if (out.size() > (1 << 20))
                    file.Write(out), out.clear();
            }
    file.Write(out);
    return file.Commit() ? 0 : 1;
}

// The fit of the program: float sums updated in long double, the line solved in
// long double, r and sd in double.
struct Fit {
    float sx = 0, sxx = 0, sy = 0, sxy = 0, n = 0;
    std::vector<float> x, y;
    int noFlux = 0; // values whose day has no flux: no pair
    void Add(float fx, float fy)
    {
        using L = long double;
        if (!(fx > 0)) {
            ++noFlux;
            return;
        }
        sx = float(L(sx) + fx), sxx = float(L(sxx) + L(fx) * fx), sy = float(L(sy) + fy);
        sxy = float(L(sxy) + L(fx) * fy), n = float(L(n) + 1);
        x.push_back(fx), y.push_back(fy);
    }
    bool Solve(float& slope, float& intercept, double& r, double& sd) const
    {
        using L = long double;
        if (!(n > 10) || !std::isfinite(sx) || !std::isfinite(sxx) || !std::isfinite(sy) || !std::isfinite(sxy))
            return false;
        const L den = L(n) * sxx - L(sx) * sx;
        if (den == 0)
            return false;
        slope = float((L(n) * sxy - L(sx) * sy) / den);
        intercept = float((L(sy) - L(slope) * sx) / n);
        if (!std::isfinite(slope) || !std::isfinite(intercept))
            return false;
        const size_t k = x.size();
        double mx = 0, my = 0;
        for (size_t i = 0; i < k; ++i)
            mx += x[i], my += y[i];
        mx /= double(k), my /= double(k);
        double cxx = 0, cyy = 0, cxy = 0, e2 = 0;
        for (size_t i = 0; i < k; ++i) {
            cxx += (x[i] - mx) * (x[i] - mx), cyy += (y[i] - my) * (y[i] - my), cxy += (x[i] - mx) * (y[i] - my);
            const double e = y[i] - (double(slope) * x[i] + intercept);
            e2 += e * e;
        }
        r = cxx > 0 && cyy > 0 ? cxy / std::sqrt(cxx * cyy) : 0.0;
        sd = std::sqrt(e2 / double(k - 2));
        return true;
    }
};

int Shift(float longitude) { return static_cast<int>(static_cast<long double>(longitude) * (1.0L / 15) + 0.5L); }
int Ut(int lt, int shift) { return ((lt - shift) % 24 + 24) % 24; }

int Table(const std::string& dir, const std::string& prefix, float longitude)
{
    const std::vector<int> years = Years(dir);
    const std::vector<float> cube = Cube(dir, years);
    std::string text, stats;
    const int shift = Shift(longitude);
    for (int m = 0; m < 12; ++m) {
        Fit fits[24];
        size_t day = 0;
        for (int year : years)
            for (int mm = 0; mm < 12; ++mm)
                for (int d = 0; d < DaysIn(year, mm); ++d, ++day)
                    if (mm == m && year >= kFirstYear && year < kFirstYear + kYears)
                        for (int h = 0; h < 24; ++h)
                            if (const float v = cube[day * 24 + size_t(h)]; v > 1.0f)
                                fits[h].Add(flux[year - kFirstYear][m][d], v);
        for (int lt = 0; lt < 24; ++lt) {
            const Fit& f = fits[Ut(lt, shift)];
            float slope, intercept;
            double r, sd;
            char line[160];
            if (f.Solve(slope, intercept, r, sd)) {
                std::snprintf(line, sizeof line, "%2d %2d %f %f\n", m, lt, slope, intercept);
                text += line;
                std::snprintf(line, sizeof line, "%2d %2d %d %f %f %f %f\n", m, lt, int(f.x.size()), slope, intercept,
                              r, sd);
            } else {
                std::snprintf(line, sizeof line, "%2d %2d nan nan\n", m, lt);
                text += line;
                std::snprintf(line, sizeof line, "%2d %2d %d nan nan nan nan\n", m, lt, int(f.x.size()));
            }
            stats += line;
        }
    }
    DurableFile a(dir + "/" + prefix + "_reg.txt"), b(dir + "/" + prefix + "_reg_stats.txt");
    a.Write(text), b.Write(stats);
    return a.Commit() && b.Commit() ? 0 : 1;
}

struct Station {
    std::string dir;
    float lon, lat;
};

std::vector<Station> Catalogue(const std::string& work)
{
    std::vector<Station> stations;
    const std::string coord = Slurp(work + "/coord.txt");
    const char* p = coord.c_str();
    char code[1100], name[1100];
    float lon, lat;
    for (int used; std::sscanf(p, "%1099s %1099s %f %f%n", code, name, &lon, &lat, &used) == 4; p += used)
        stations.push_back({work + "/../../base58/" + code, lon, lat});
    return stations;
}

// Visits each year of a station's cube with the days of one month read by one pread.
template <class Visit> void ForEachMonth(const std::string& dir, int month, std::vector<float>& days, Visit&& visit)
{
    const int fd = ::open((dir + "/fof2.dat").c_str(), O_RDONLY);
    size_t day = 0;
    for (int year : Years(dir)) {
        size_t first = day;
        for (int m = 0; m < 12; ++m)
            day += size_t(DaysIn(year, m)), first += m < month ? size_t(DaysIn(year, m)) : 0;
        const int n = DaysIn(year, month);
        const ssize_t got = ::pread(fd, days.data(), size_t(n) * kDay, off_t(first * kDay));
        visit(year, std::min(n, int(std::max<ssize_t>(got, 0) / ssize_t(kDay))));
    }
    ::close(fd);
}

int ReadMonth(const std::string& work, int month)
{
    std::vector<float> days(31 * 24);
    size_t bytes = 0;
    for (const Station& s : Catalogue(work))
        ForEachMonth(s.dir, month, days, [&](int, int n) { bytes += size_t(n) * kDay; });
    std::printf("%zu\n", bytes);
    return 0;
}

// A cold start without privileges: the kernel is told the files' pages are not needed.
int Evict(const std::string& work)
{
    std::vector<std::string> files{work + "/f107.bin", work + "/coord.txt"};
    for (const Station& s : Catalogue(work))
        files.push_back(s.dir + "/fof2.dat"), files.push_back(s.dir + "/fof2.log");
    for (const std::string& file : files)
        if (const int fd = ::open(file.c_str(), O_RDONLY); fd >= 0) {
            ::fdatasync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    return 0;
}

int Band(const std::string& work, int step, int band, int month, int lt)
{
    ReadFlux(work + "/f107.bin");
    const int lo = band * step - 90, hi = lo + step;
    Fit fit;
    std::vector<float> days(31 * 24);
    for (const Station& s : Catalogue(work)) {
        if (!(float(lo) <= s.lat && s.lat <= float(hi)))
            continue;
        const int ut = Ut(lt, Shift(s.lon));
        ForEachMonth(s.dir, month, days, [&](int year, int n) {
            if (year < kFirstYear || year >= kFirstYear + kYears)
                return;
            for (int d = 0; d < n; ++d)
                if (const float v = days[size_t(d) * 24 + size_t(ut)]; v > 1.0f)
                    fit.Add(flux[year - kFirstYear][month][d], v);
        });
    }
    float slope, intercept;
    double r, sd;
    if (!fit.Solve(slope, intercept, r, sd))
        return 3;
    std::printf("Lat.(%d:%d) M%02d LT%02d fof2=%f*F107+%f\nn=%d r=%.6f sd=%.6f", lo, hi, month, lt, slope, intercept,
                int(fit.x.size()), r, sd);
    if (fit.noFlux > 0)
        std::printf(" no_flux=%d", fit.noFlux);
    std::printf("\n");
    return 0;
}

// Two digits at p.
int Two(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

// Hands every line of a file, without its LF, to take(begin, end), a megabyte read at a time.
template <class Take> bool EachLine(const std::string& file, Take take)
{
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    std::vector<char> buffer(1 << 20);
    size_t have = 0;
    for (ssize_t got; (got = ::read(fd, buffer.data() + have, buffer.size() - have)) > 0;) {
        have += size_t(got);
        const char* p = buffer.data();
        const char* end = p + have;
        for (const char* nl; (nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))); p = nl + 1)
            take(p, nl);
        have = size_t(end - p);
        std::memmove(buffer.data(), p, have);
    }
    ::close(fd);
    return true;
}

int Import(const std::string& listing, const std::string& cubeFile)
{
    struct Hour {
        float value = 0;
        int offset = 1 << 30; // ms from the full hour
    };
    std::vector<std::vector<Hour>> years(kYears); // [year − 1958][(month·31 + day)·24 + hour]
    const auto take = [&](const char* p, const char* end) {
        if (end - p < 24 || *p == '#')
            return;
        const int year = Two(p) * 100 + Two(p + 2), month = Two(p + 5) - 1, day = Two(p + 8) - 1;
        const int ms = ((Two(p + 11) * 60 + Two(p + 14)) * 60 + Two(p + 17)) * 1000 + (p[20] - '0') * 100 +
                       (p[21] - '0') * 10 + (p[22] - '0');
        int hour = (ms + 1800000) / 3600000;
        const int offset = ms - hour * 3600000;
        if (offset > 450000 || offset < -450000 || year < kFirstYear || year >= kFirstYear + kYears)
            return; // no hour's candidate: the rest of the row is not read
        p += 24;
        while (*p == ' ')
            ++p;
        int cs = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            cs = cs * 10 + (*p - '0');
        while (*p == ' ')
            ++p;
        float value = 0;
        const auto read = std::from_chars(p, end, value);
        if (read.ec != std::errc() || !(value > 1.0f) || cs < 0)
            return;
        int d = day, m = month, y = year;
        if (hour == 24) {
            hour = 0;
            if (++d == DaysIn(y, m) && (d = 0, ++m == 12))
                m = 0, ++y;
        }
        std::vector<Hour>& slots = years[size_t(y - kFirstYear)];
        if (slots.empty())
            slots.resize(12 * 31 * 24);
        Hour& slot = slots[size_t((m * 31 + d) * 24 + hour)];
        if (std::abs(offset) < std::abs(slot.offset) ||
            (std::abs(offset) == std::abs(slot.offset) && offset <= slot.offset))
            slot = {value, offset};
    };
    if (!EachLine(listing, take))
        return 1;
    std::string cube;
    for (int j = 0; j < kYears; ++j) {
        if (years[size_t(j)].empty())
            continue;
        for (int m = 0; m < 12; ++m)
            for (int d = 0; d < DaysIn(kFirstYear + j, m); ++d)
                for (int h = 0; h < 24; ++h)
                    cube.append(reinterpret_cast<const char*>(&years[size_t(j)][size_t((m * 31 + d) * 24 + h)].value),
                                4);
    }
    DurableFile out(cubeFile);
    out.Write(cube);
    return out.Commit() ? 0 : 1;
}

// SAO 4 records of one year to the cubes of their characteristics in DIR: each
// record's group lines from its index, the time of group 3 and the values of
// group 4; each UT hour its nearest record within 7.5 minutes, the earlier on a tie.
int ImportSao(const std::string& file, const std::string& dir)
{
    static const unsigned char perLine[79] = {16, 120, 120, 15,  60,  16, 15, 15, 40,  120, 15,  15, 15,  40, 120,
                                              15, 15,  15,  40,  120, 15, 15, 40, 120, 15,  15,  40, 120, 15, 15,
                                              40, 120, 15,  40,  40,  40, 10, 10, 10,  6,   120, 10, 15,  40, 120,
                                              15, 15,  40,  120, 15,  15, 15, 15, 120, 120, 120, 10, 15,  15, 15};
    struct Cube {
        int at; // in group 4
        const char* name;
        float least; // a value above it is present
    };
    static const Cube cubes[] = {{0, "fof2.dat", 1.0f}, {1, "fof1.dat", 0}, {2, "m3000f2.dat", 0}, {3, "mufd.dat", 0},
                                 {4, "fmin.dat", 0},    {5, "foes.dat", 0}, {8, "foe.dat", 0},     {10, "hf.dat", 0},
                                 {11, "hf2.dat", 0},    {31, "hmf2.dat", 0}};
    struct Hour {
        float value[10] = {};
        int offset[10];
        Hour() { std::fill(offset, offset + 10, 1 << 30); }
    };
    std::vector<Hour> hours(12 * 31 * 24);
    int year = 0, counts[80], index = 0;
    long line = 0, time = 0, scaled = 0, end = 0; // of the record: the lines of groups 3 and 4, its length
    int slot = -1, offset = 0;                    // the record's hour, its distance from it in s
    EachLine(file, [&](const char* p, const char* stop) {
        if (index < 2) {
            for (int i = 0; i < 40; ++i)
                counts[index * 40 + i] = p + 3 * i + 3 <= stop ? std::atoi(std::string(p + 3 * i, 3).c_str()) : 0;
            if (++index == 2) {
                long at = 2;
                for (int g = 0; g < 79; ++g) {
                    if (g == 2)
                        time = at;
                    if (g == 3)
                        scaled = at;
                    at += counts[g] ? (counts[g] + perLine[g] - 1) / perLine[g] : 0;
                }
                end = at, line = 2, slot = -1;
            }
            return;
        }
        if (line == time) {
            year = Two(p + 2) * 100 + Two(p + 4);
            const int month = Two(p + 9) - 1, day = Two(p + 11) - 1;
            const int s = (Two(p + 13) * 60 + Two(p + 15)) * 60 + Two(p + 17);
            const int hour = (s + 1800) / 3600;
            offset = s - hour * 3600;
            if (std::abs(offset) <= 450 && hour < 24)
                slot = (month * 31 + day) * 24 + hour;
        } else if (slot >= 0 && line >= scaled && line < scaled + 4) {
            for (int c = 0; c < 10; ++c) {
                const int at = cubes[c].at - int(line - scaled) * 15;
                if (at < 0 || at >= 15 || p + 8 * at + 8 > stop)
                    continue;
                float v = 0;
                const char* f = p + 8 * at;
                while (*f == ' ')
                    ++f;
                std::from_chars(f, p + 8 * at + 8, v);
                Hour& h = hours[size_t(slot)];
                if (v > cubes[c].least && v < 9999.0f &&
                    (std::abs(offset) < std::abs(h.offset[c]) ||
                     (std::abs(offset) == std::abs(h.offset[c]) && offset < h.offset[c])))
                    h.value[c] = v, h.offset[c] = offset;
            }
        }
        if (++line == end)
            index = 0;
    });
    for (int c = 0; c < 10; ++c) {
        std::string cube;
        for (int m = 0; m < 12; ++m)
            for (int d = 0; d < DaysIn(year, m); ++d)
                for (int h = 0; h < 24; ++h)
                    cube.append(reinterpret_cast<const char*>(&hours[size_t((m * 31 + d) * 24 + h)].value[c]), 4);
        DurableFile out(dir + "/" + cubes[c].name);
        out.Write(cube);
        if (!out.Commit())
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "export" && argc == 4)
        return ReadFlux(argv[3]), Export(argv[2]);
    if (mode == "table" && argc == 5)
        return ReadFlux(argv[3]), Table(argv[2], "floor", std::strtof(argv[4], nullptr));
    if (mode == "table-all" && argc == 3) {
        ReadFlux(std::string(argv[2]) + "/f107.bin");
        int status = 0;
        for (const Station& s : Catalogue(argv[2]))
            status |= Table(s.dir, "floor", s.lon);
        return status;
    }
    if (mode == "evict" && argc == 3)
        return Evict(argv[2]);
    if (mode == "read-month" && argc == 4)
        return ReadMonth(argv[2], std::atoi(argv[3]) - 1);
    if (mode == "import" && argc == 4)
        return Import(argv[2], argv[3]);
    if (mode == "import-sao" && argc == 4)
        return ImportSao(argv[2], argv[3]);
    if (mode == "band" && argc == 7)
        return Band(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]) - 1, std::atoi(argv[6]));
    std::fputs("floor export DIR F107 | table DIR F107 LON | table-all WORKDIR | band WORKDIR STEP BAND MONTH LT | "
               "read-month WORKDIR MONTH | evict WORKDIR | import LISTING CUBE | import-sao SAO DIR\n",
               stderr);
    return 2;
}
