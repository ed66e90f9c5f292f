// fof2db — GPL-3.0-or-later
// make-demo-data [--small] [--data DIR] OUTDIR: the demo database (demo_database.h)
// from the bundled f107.bin and ap.bin, found beside an installed program or in
// the source tree, or in DIR.
#include "demo_database.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    auto size = fof2::demo::Size::Full;
    fs::path data = fof2::demo::DemoDataDir(), out;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--small")
            size = fof2::demo::Size::Small;
        else if (word == "--data" && i + 1 < argc)
            data = argv[++i];
        else if (out.empty() && word.rfind("--", 0) != 0)
            out = word;
        else
            out.clear(), i = argc;
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: make-demo-data [--small] [--data DIR] OUTDIR\n");
        return 2;
    }
    try {
        std::printf("%s\n", fof2::demo::MakeDemoDatabase(out, size, data).string().c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-demo-data: %s\n", e.what());
        return 1;
    }
}
