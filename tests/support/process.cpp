// fof2db — GPL-3.0-or-later
#include "process.h"

#include <cstdio>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <set>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fof2::test {

std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {
std::string Slurp(const std::string& file)
{
    std::string text = ReadFile(file);
    std::remove(file.c_str());
    return text;
}
} // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment)
{
    char outName[] = "/tmp/fof2db-out-XXXXXX";
    char errName[] = "/tmp/fof2db-err-XXXXXX";
    const int out = mkstemp(outName), err = mkstemp(errName);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> entries = environment;
    entries.insert(entries.end(), {"LANG=C.UTF-8", "LC_ALL=", "LC_MESSAGES="});
    for (char** e = environ; *e; ++e)
        entries.emplace_back(*e);
    // The first entry of a name is the one taken.
    std::vector<char*> envp;
    std::set<std::string> names;
    for (const std::string& entry : entries)
        if (names.insert(entry.substr(0, entry.find('='))).second)
            envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out);
    close(err);
    ProcessResult result;
    if (failed == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    result.out = Slurp(outName);
    result.err = Slurp(errName);
    if (failed != 0)
        throw std::runtime_error("cannot start " + program);
    return result;
}

std::vector<std::string> ReadLines(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

ProcessResult RunCli(std::vector<std::string> args)
{
    args.insert(args.begin(), {"-C", std::filesystem::current_path().string()});
    return RunProcess(FOF2DB_CLI, args);
}

} // namespace fof2::test
