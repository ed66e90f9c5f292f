// fof2db — GPL-3.0-or-later
#include "fixture.h"

#include "store/calendar.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace fof2::test {

namespace fs = std::filesystem;

fs::path MakeTemporaryFolder(const std::string& prefix)
{
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed for " + pattern);
    return pattern;
}

// Everything gets its write bits back first: the copy of a read-only tree is read-only too.
static void RemoveTree(const fs::path& root)
{
    std::error_code ignored;
    for (fs::recursive_directory_iterator it(root, ignored), end; !ignored && it != end; it.increment(ignored))
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
}

CopiedDatabase::CopiedDatabase() : root_(MakeTemporaryFolder("fof2db-copy"))
{
    const fs::path small = fs::path(FOF2DB_SMALL_DB).parent_path().parent_path();
    fs::copy(small, root_, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(root_))
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
}

CopiedDatabase::~CopiedDatabase() { RemoveTree(root_); }

Database::Database() : root_(MakeTemporaryFolder("fof2db-test")), previous_(fs::current_path())
{
    fs::create_directories(root_ / "home" / "fof2db");
    fs::create_directories(root_ / "base58");
    fs::current_path(root_ / "home" / "fof2db");
}

Database::~Database()
{
    fs::current_path(previous_);
    RemoveTree(root_);
}

void Database::WriteFile(const fs::path& file, const std::string& content) const
{
    if (file.has_parent_path())
        fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

void Database::WriteCatalogue(const std::vector<StationSpec>& stations, int perLine) const
{
    std::string text;
    for (size_t i = 0; i < stations.size(); ++i) {
        char record[256];
        std::snprintf(record, sizeof record, "%s %s %.2f %.2f", stations[i].code.c_str(), stations[i].name.c_str(),
                      stations[i].longitude, stations[i].latitude);
        text += record;
        text += (i + 1) % perLine == 0 ? "\n" : "   ";
    }
    WriteFile(root_ / "home" / "fof2db" / "coord.txt", text);
}

void Database::WriteYearList(const std::string& code, const std::string& text) const
{
    WriteFile(StationDir(code) / "fof2.log", text);
}

void Database::WriteStation(const std::string& code, const std::vector<int>& years, const HourlyModel& model) const
{
    std::string log;
    for (int year : years)
        log += std::to_string(year) + " 1 2\n";
    WriteYearList(code, log);
    WriteCube(code, "fof2.dat", years, model);
}

void Database::WriteCube(const std::string& code, const std::string& file, const std::vector<int>& years,
                         const HourlyModel& model) const
{
    std::string cube;
    for (int year : years) {
        for (int m = 0; m < 12; ++m) {
            const int days = DaysInMonth(year, m);
            for (int d = 0; d < days; ++d)
                for (int h = 0; h < 24; ++h) {
                    const float v = model(year, m, d, h);
                    cube.append(reinterpret_cast<const char*>(&v), sizeof v);
                }
        }
    }
    WriteFile(StationDir(code) / file, cube);
}

void Database::WriteFlux(const std::vector<FluxDay>& records) const
{
    WriteFile(root_ / "home" / "fof2db" / "f107.bin",
              std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(FluxDay)));
}

void Database::AppendFlux(const std::vector<FluxDay>& records)
{
    std::ofstream out("f107.bin", std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(records.data()),
              static_cast<std::streamsize>(records.size() * sizeof(FluxDay)));
}

void Database::WriteFluxYears(int first, int last, const std::function<float(int y, int m, int d)>& model) const
{
    std::vector<FluxDay> records;
    for (int y = first; y <= last; ++y)
        for (int m = 0; m < 12; ++m) {
            const int days = DaysInMonth(y, m);
            for (int d = 0; d < days; ++d)
                records.push_back({static_cast<int16_t>(y), static_cast<uint8_t>(m + 1), static_cast<uint8_t>(d + 1),
                                   model(y, m, d)});
        }
    WriteFlux(records);
}

std::vector<StationSpec> Stations(int n)
{
    std::vector<StationSpec> stations;
    for (int i = 0; i < n; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "ST%03d", i);
        stations.push_back({code, std::string("Name") + code, static_cast<float>(-170 + (i * 37) % 340),
                            static_cast<float>(-88 + (i * 53) % 176)});
    }
    return stations;
}

} // namespace fof2::test
