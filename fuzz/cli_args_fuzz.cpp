// fof2db — GPL-3.0-or-later
// The command-line parser on any words (separated by NUL bytes), and the step
// text of the band commands.
#include "cli/args.h"

#include "analysis/latitude.h"
#include "store/error.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> words(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back() += static_cast<char>(data[i]);
    }
    try {
        const fof2::cli::Args args = fof2::cli::ParseArgs(words);
        if (args.step)
            fof2::ParseStep(*args.step);
    } catch (const fof2::cli::UsageError&) {
    } catch (const fof2::Fof2Error&) {
    }
    return 0;
}
