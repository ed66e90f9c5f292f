// fof2db — GPL-3.0-or-later
// A small database written by the tests into a temporary directory, in the
// layout the program reads, with the working directory changed into it.
#pragma once
#include "store/store.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fof2::test {

struct StationSpec {
    std::string code, name;
    float longitude, latitude;
};

// foF2 for year, month 0–11, day 0–30, UT hour.
using HourlyModel = std::function<float(int year, int m, int d, int h)>;

class Database {
public:
    Database();  // makes root/home/fof2db and changes into it
    ~Database(); // changes back and removes everything

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path StationDir(const std::string& code) const { return root_ / "base58" / code; }

    void WriteFile(const std::filesystem::path& file, const std::string& content) const;
    void WriteCatalogue(const std::vector<StationSpec>& stations, int perLine = 1) const;
    void WriteYearList(const std::string& code, const std::string& text) const;
    // Writes fof2.log for the years and fof2.dat with the values of the model.
    void WriteStation(const std::string& code, const std::vector<int>& years, const HourlyModel& model) const;
    // A further characteristic's cube (foe.dat …) over the same years, in fof2.dat's layout.
    void WriteCube(const std::string& code, const std::string& file, const std::vector<int>& years,
                   const HourlyModel& model) const;
    void WriteFlux(const std::vector<FluxDay>& records) const;
    // Adds records at the end of the working directory's f107.bin.
    static void AppendFlux(const std::vector<FluxDay>& records);
    // Every day of the years first…last, with the value of the model.
    void WriteFluxYears(int first, int last, const std::function<float(int y, int m, int d)>& model) const;

private:
    std::filesystem::path root_;
    std::filesystem::path previous_;
};

// n stations named ST000…, spread over latitudes and longitudes.
std::vector<StationSpec> Stations(int n);

// A new empty folder in the temporary folder, named from prefix.
std::filesystem::path MakeTemporaryFolder(const std::string& prefix);

// A writable copy of the shared small demo database, removed afterwards. The
// shared one is read-only to the tests: every test that writes uses a copy.
class CopiedDatabase {
public:
    CopiedDatabase();
    ~CopiedDatabase();
    CopiedDatabase(const CopiedDatabase&) = delete;
    CopiedDatabase& operator=(const CopiedDatabase&) = delete;
    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path WorkDir() const { return root_ / "home" / "fof2db"; }
    std::filesystem::path StationDir(const std::string& code) const { return root_ / "base58" / code; }

private:
    std::filesystem::path root_;
};

} // namespace fof2::test
