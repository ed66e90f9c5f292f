// fof2db — GPL-3.0-or-later
// fof2db-make-demo-data [--small] [--adjusted] [--data DIR] OUTDIR: the demo database
// (demo_database.h) from the bundled observed f107.bin (or with --adjusted
// f107-adjusted.bin) and ap.bin, found beside an installed program or in the
// source tree, or in DIR.
#include "archive/demo_database.h"
#include "store/help_text.h"
#include "store/paths.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {
const fof2::HelpText kUsage = {
    "Использование: fof2db-make-demo-data [--lang ru|en] [--small] [--adjusted] [--data DIR] OUTDIR\n"
    "Пишет демонстрационную базу fof2db: каталог 208 станций, поток и Ap — настоящие суточные ряды,\n"
    "значения foF2 — синтетические, следующие за ними; печатает рабочую папку OUTDIR/home/fof2db.\n"
    "  --small      два года у станции вместо до 56 (для тестов и беглого взгляда)\n"
    "  --adjusted   поток, приведённый к 1 а. е. (f107-adjusted.bin), вместо наблюдённого\n"
    "  --data DIR   взять ряды из DIR, а не из /usr/share/fof2db\n"
    "  --lang ru|en язык этой справки (иначе — по локали: английский при LANG=en*)\n",
    "Usage: fof2db-make-demo-data [--lang ru|en] [--small] [--adjusted] [--data DIR] OUTDIR\n"
    "Writes the demonstration database of fof2db: a catalogue of 208 stations, the real daily flux and Ap,\n"
    "and synthetic foF2 values that follow them; prints the working folder OUTDIR/home/fof2db.\n"
    "  --small      two years a station instead of up to 56 (for tests and a quick look)\n"
    "  --adjusted   the flux adjusted to 1 AU (f107-adjusted.bin) instead of the observed one\n"
    "  --data DIR   take the records from DIR instead of /usr/share/fof2db\n"
    "  --lang ru|en the language of this help (else the locale's: English for LANG=en*)\n"};
} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    auto size = fof2::demo::Size::Full;
    auto flux = fof2::FluxKind::Observed;
    fs::path data = fof2::BundledDataDir(), out;
    const std::vector<std::string> words(argv + 1, argv + argc);
    const char* const usage = kUsage.In(fof2::HelpLanguageOf(fof2::HelpLanguageAsked(words)));
    if (std::find(words.begin(), words.end(), "--help") != words.end()) {
        std::fputs(usage, stdout);
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--lang" && i + 1 < argc && fof2::HelpLanguageNamed(argv[i + 1]))
            ++i;
        else if (word == "--small")
            size = fof2::demo::Size::Small;
        else if (word == "--adjusted")
            flux = fof2::FluxKind::Adjusted;
        else if (word == "--data" && i + 1 < argc)
            data = argv[++i];
        else if (out.empty() && word.rfind("--", 0) != 0)
            out = word;
        else
            out.clear(), i = argc;
    }
    if (out.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    try {
        std::printf("%s\n", fof2::demo::MakeDemoDatabase(out, size, data, flux).string().c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fof2db-make-demo-data: %s\n", e.what());
        return 1;
    }
}
