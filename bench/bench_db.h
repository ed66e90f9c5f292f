// fof2db — GPL-3.0-or-later
// The benchmarks run in the working directory of the full demo database, given
// as FOF2DB_BENCH_DB (bench/run makes it).
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>

inline void EnterBenchDatabase()
{
    const char* dir = std::getenv("FOF2DB_BENCH_DB");
    if (!dir || !std::filesystem::exists(std::filesystem::path(dir) / "coord.txt")) {
        std::fprintf(stderr, "set FOF2DB_BENCH_DB to the working directory of the full demo database\n");
        std::exit(2);
    }
    std::filesystem::current_path(dir);
}
