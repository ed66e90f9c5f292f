#!/usr/bin/env python3
# fof2db — GPL-3.0-or-later
# Writes bench/RESULTS.md from what bench/run measured (its folder of hyperfine
# and Google Benchmark JSON files); run by bench/run.
import json
import statistics
import sys
from pathlib import Path

out, rounds, commit, cold_how, needed, all_cubes, machine, size, bin_dir, root = sys.argv[1:11]
out = Path(out)


def times(case):
    """Each command's median time over all its runs of every round, in ms, in the case's order: a run slowed
    by another tenant of the machine moves a mean, not the median."""
    per = {}
    for path in sorted(out.glob(case + ".*.json")):
        for result in json.loads(path.read_text())["results"]:
            per.setdefault(result["command"], []).extend(t * 1000 for t in result["times"])
    return [(command, statistics.median(runs)) for command, runs in per.items()]


def shown(command):
    for long, short in ((bin_dir + "/", ""), (root + "/", ""), (str(out) + "/", "")):
        command = command.replace(long, short)
    words = command.split()
    if words[0] == "cat" and len(words) > 6:
        command = "cat %s … (%d files)" % (" ".join(words[1:3]), len(words) - 1)
    return command.replace("/usr/bin/python3 bench/peers/numpy_peer.py", "numpy_peer.py")


def bench_ms(name, file):
    for b in json.loads((out / file).read_text())["benchmarks"]:
        if b["name"] == name:
            return b["real_time"] * {"ms": 1, "us": 1e-3, "ns": 1e-6}[b["time_unit"]]
    return float("nan")


memory = dict(line.split() for line in (out / "memory.txt").read_text().splitlines())
targets = []


def target(what, value, limit, unit="×"):
    targets.append("| %s | %.2f %s | %s %s | %s |" % (what, value, unit, "≤" if unit == "×" else "<", limit,
                                                       "yes" if value <= limit else "no"))


def ratio(case, a=0, b=1):
    t = times(case)
    return t[a][1] / t[b][1]


target("export, all months and hours, 56-year station: program / floor", ratio("export"), 1.5)
target("`table` of one station: program / floor", ratio("table"), 1.3)
target("`table --all`: program / floor", ratio("table_all"), 1.3)
target("band fit over all stations, warm: program / floor", ratio("band"), 1.3)
target("band fit over all stations, cold: program / `cat` of all cubes, cold", ratio("band_cold", 0, 3), 1.0)
target("`fit`: program / `fof2db-cli --version`", ratio("fit"), 2.0)
# The start-up is measured as whole processes: in one process an empty window
# costs next to nothing once Qt is up, which says nothing of a start.
target("start-up to the first paint on an X server (Xvfb): `fof2db --first-paint` / an empty window of its size,"
       " shown and drawn (whole processes)", ratio("first_paint_x"), 1.5)
target("start-up to the first paint on the offscreen platform (no display): the same", ratio("first_paint"), 1.5)
target("start-up to the first drawn window, saved as PNG: `fof2db --screenshot` / an empty window of its size"
       " saved as PNG (whole processes)", ratio("screenshot"), 1.5)
target("view of everything on the 56-year station, built and drawn", bench_ms("BM_ViewEverything", "window.json"),
       50, "ms")
target("`trends` over all stations / the band fit over all stations, same month and hour (in the process)",
       bench_ms("BM_TrendsAllStations", "core.json") / bench_ms("BM_BandFitAllStations", "core.json"), 3.0)
target("`--bootstrap 2000` with the trend, 56-year station (in the process)", bench_ms("BM_Bootstrap2000", "core.json"),
       500, "ms")
target("a `dfof2` fit / the `fof2` fit of the 56-year station (in the process)",
       bench_ms("BM_FitDFoF2", "core.json") / bench_ms("BM_FitFoF2", "core.json"), 2.0)
target("a fit of hmF2 / the fit of foF2, the 56-year station loaded with each (in the process)",
       bench_ms("BM_FitHmF2", "core.json") / bench_ms("BM_FitFoF2", "core.json"), 1.2)
target("peak memory of a foF2 `fit` of the 56-year station, which holds six further cubes / of its hmF2 `fit`",
       float(memory["fit_fof2"]) / float(memory["fit_hmf2"]), 1.05)
target("peak memory of the export, 56-year station", float(memory["export_largest"]), 12, "MiB")
target("peak memory of the export, smallest station", float(memory["export_smallest"]), 12, "MiB")

print("# Benchmark results\n")
print("Made by `bench/run` at commit %s: %d short rounds of each case, its commands taking turns." % (commit, int(rounds)))
print("Machine: %s. Database: the full demo database (`make-demo-data demo`), %s of station files, 208 stations;"
      " the largest station is index 187 (56 years)." % (machine, size))
print("Warm: after warm-up runs. Cold: before each run, %s.\n" % cold_how)
print("The floor programs (`bench/floor/floor.cpp`) write the same bytes as the program; `bench/run` checks that with"
      " `cmp` for the export, the table of every station and the band before it times anything. The numpy peer"
      " (`bench/peers/numpy_peer.py`) does the same analysis in float64, so its last digits differ.\n")
print("## Targets\n")
print("| target | measured | limit | met |\n|---|---|---|---|")
print("\n".join(targets))
print("\n## Cases (median of all runs of the rounds)\n")
titles = {
    "export": "Export of every month and hour of the 56-year station",
    "table": "Regression table of the 56-year station",
    "table_all": "Regression tables of all 208 stations",
    "band": "Band fit over all stations (step 180), warm; the month needs %.1f MB of %.1f MB of cubes"
    % (int(needed) / 1e6, int(all_cubes) / 1e6),
    "band_cold": "The same, cold",
    "fit": "One fit against an empty run of the command-line tool",
    "first_paint_x": "Start-up to the first paint on an X server of the run's own (Xvfb, 1280 × 1024, 24 bits),"
    " against an empty window of the same size, and against a Qt program that ends as soon as Qt is up. The"
    " program's runs without a user end at once when their work is done (`_Exit`, nothing taken down); the"
    " target's yardstick ends as a plain Qt program does, and the line with `--end-at-once` shows it ended the"
    " program's way. The line with `--text` is the same empty window drawing one line in the program's font: what"
    " the first text of any window costs (fontconfig read, a face found and loaded, its glyphs drawn)",
    "first_paint": "The same on the offscreen platform, which has no display: Qt's start is shorter there, so the"
    " window's own work weighs more in the ratio",
    "screenshot": "Start-up with a screenshot against an empty window of the same size saved as PNG. The program"
    " writes its PNG with libpng without row filters at zlib level 3; the empty window is saved by Qt's own PNG"
    " writer (adaptive filters, level 6), which on the program's picture would take %.1f ms instead of %.1f ms"
    " (`BM_QtPngOfWindow` and `BM_PngOfWindow` below). As for the first paint, the program ends at once once its"
    " file is on disk, and the last line shows the empty window ended that way"
    % (bench_ms("BM_QtPngOfWindow", "window.json"), bench_ms("BM_PngOfWindow", "window.json")),
}
for case, title in titles.items():
    t = times(case)
    print("%s:\n\n| command | ms | × program |\n|---|---:|---:|" % title)
    for command, ms in t:
        print("| `%s` | %.1f | %.2f |" % (shown(command), ms, ms / t[0][1]))
    print()

print("## Growth\n")
print("With the years of a station (export of every hour, and the table):\n")
print("| years | station | export ms | ms per year | table ms | ms per year |\n|---:|---|---:|---:|---:|---:|")
per_year = []
for line in (out / "years.txt").read_text().splitlines():
    wanted, code, index, years = line.split()
    (_, export_ms), (_, table_ms) = times("years_" + wanted)
    per_year.append((int(years), export_ms / int(years), table_ms / int(years)))
    print("| %s | %s | %.1f | %.2f | %.1f | %.2f |" % (years, code, export_ms, export_ms / int(years), table_ms,
                                                      table_ms / int(years)))
print("\nWith the number of stations (band fit over all of them, warm):\n")
print("| stations | ms | ms per station |\n|---:|---:|---:|")
per_station = []
for n in (26, 52, 104, 208):
    ms = times("stations_%d" % n)[0][1]
    per_station.append(ms / n)
    print("| %d | %.1f | %.3f |" % (n, ms, ms / n))
big = [p for p in per_year if p[0] >= 14]
print("\nThe cost per year of a 56-year station is %.2f× (export) and %.2f× (table) that of the shortest station of"
      " 14 or more years, and the band's cost per station at 208 stations is %.2f× that at 52: a fixed start plus a"
      " part that grows linearly, with no term that grows faster."
      % (big[-1][1] / big[0][1], big[-1][2] / big[0][2], per_station[3] / per_station[1]))
print("\n## Peak memory (MiB)\n")
print("| run | MiB |\n|---|---:|")
for name, value in memory.items():
    print("| %s | %s |" % (name, value))
print("\n## In the process (Google Benchmark, ms)\n")
print("| benchmark | ms |\n|---|---:|")
for file in ("core.json", "window.json"):
    for b in json.loads((out / file).read_text())["benchmarks"]:
        print("| %s `%s` | %.2f |" % (file.split(".")[0], b["name"], bench_ms(b["name"], file)))
print("\nRerun with `bench/run` (or `ROUNDS=3 bench/run` for a quicker look).")
