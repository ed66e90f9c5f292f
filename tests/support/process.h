// fof2db — GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace fof2::test {

struct ProcessResult {
    int status = -1; // exit status
    std::string out, err;
};

// Runs a program with arguments (no shell) and collects what it printed. The
// environment is this process's in a neutral locale (the programs' help follows
// it), with the "NAME=VALUE" entries given in place of the variables they name.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment = {});
// fof2db-cli working in the current folder (-C it).
ProcessResult RunCli(std::vector<std::string> args);

std::vector<std::string> SplitLines(const std::string& text);
std::vector<std::string> ReadLines(const std::filesystem::path& file); // the lines of a text file
std::string ReadFile(const std::filesystem::path& file);               // the bytes of a file

} // namespace fof2::test
