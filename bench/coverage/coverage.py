# fof2db — GPL-3.0-or-later
"""The coverage of the trend's intervals by simulation, and the false positives on
the trend-free demo database; writes bench/RESULTS-coverage.md (run by bench/coverage/run).

    python3 coverage.py CLI COVERAGE_DB DEMO_WORK OUT.md COMMIT [SIMS]

Each scenario's stations are written by coverage_db through the program's own
database writer and fitted by the CLI (trends for single stations, band for a band),
the joint trend (fit or band --trend) with the line (the default) and with the parabola. The true trend is
−0.2 MHz per decade."""
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

TRUE = -0.2
KEYS = ("ci95_robust", "ci95", "ci95_cluster", "ci95_cycle", "ci95_wild", "ci95_hac")
# name, stations a simulation, span, ρ, cycle variation, and what ci95_robust must reach: over the
# records that touch 3 solar cycles or more ("3 cycles"), over all with the wild interval's warning
# ("all"), or nothing, where the row shows what the warning is for.
SCENARIOS = [
    ("no cycle variation, 20 years", 1, "20:20", 0.6, False, (0.93, "3 cycles")),
    ("no cycle variation, 40 years", 1, "40:40", 0.6, False, (0.93, "3 cycles")),
    ("no cycle variation, 56 years", 1, "56:56", 0.6, False, (0.93, "3 cycles")),
    ("with cycle variation, 20 years", 1, "20:20", 0.6, True, (0.93, "3 cycles")),
    ("with cycle variation, 40 years", 1, "40:40", 0.6, True, (0.93, "3 cycles")),
    ("with cycle variation, 56 years", 1, "56:56", 0.6, True, (0.93, "3 cycles")),
    ("with cycle variation, ρ 0.7, 40 years", 1, "40:40", 0.7, True, (0.93, "3 cycles")),
    ("band of 6 stations, spans 12–40 years, with cycle variation", 6, "12:40", 0.6, True, (0.93, "3 cycles")),
    ("6–12 years", 1, "6:12", 0.6, False, (0.90, "all")),
    ("6–12 years, with cycle variation", 1, "6:12", 0.6, True, None),
]
MODELS = (("linear", []), ("quadratic", ["--model", "quadratic"]))


def run(args):
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode not in (0, 1):
        raise SystemExit(f"{' '.join(args)}: {done.stderr}")
    return done.stdout


def trends_of(cli, work, sims, stations, model):
    """The trend JSON of each simulation of one database: a station's fit, or its band's."""
    def one(sim):
        where = ["fit", "--index", str(sim)] if stations == 1 else ["band", "--step", "1", "--band", str(sim)]
        out = json.loads(run([cli, "-C", work, *where, "--month", "3", "--hour", "12", "--trend", "--json", *model]))
        return out.get("trend", {"error": "no fit"})

    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        fits = list(pool.map(one, range(sims)))
    return [f for f in fits if "error" not in f], sum(1 for f in fits if "error" in f)


def fits_of(cli, make_db, scenario, sims, model):
    name, stations, span, rho, cycles, _ = scenario
    per_db = 200 if stations == 1 else 208 // stations
    fits, refused, seed = [], 0, 1
    while len(fits) + refused < sims:
        with tempfile.TemporaryDirectory() as root:
            count = min(per_db, sims - len(fits) - refused)
            args = [make_db, root, "--sims", str(count), "--stations", str(stations), "--span", span, "--rho",
                    str(rho), "--seed", str(seed)] + (["--cycle-variation"] if cycles else [])
            work = run(args).strip()
            got, skipped = trends_of(cli, work, count, stations, model)
            fits += got
            refused += skipped
        seed += 1
    return fits, refused


def covered(fits, key):
    with_key = [f[key] for f in fits if key in f]
    return (sum(1 for low, high in with_key if low <= TRUE <= high) / len(with_key), len(with_key)) if with_key else None


def false_positives(cli, demo, model):
    """Of the demo's station trends (11 years or more), the share whose robust interval excludes 0."""
    def one(args):
        month, hour = args
        out = json.loads(run([cli, "-C", demo, "trends", "--month", str(month), "--hour", str(hour), "--json",
                              *model]))
        return [(t["ci95_robust"], t["robust_method"]) for t in out["stations"]]
    cells = [(m, h) for m in range(1, 13) for h in (0, 6, 12, 18)]
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        results = dict(zip(cells, pool.map(one, cells)))
    share = lambda rows: (sum(1 for (low, high), _ in rows if low > 0 or high < 0) / len(rows), len(rows))
    every = [row for rows in results.values() for row in rows]
    by_method = {m: share([r for r in every if r[1] == m]) for m in sorted({r[1] for r in every})}
    return share(results[(3, 12)]), share(every), by_method


def main():
    cli, make_db, demo, out, commit = sys.argv[1:6]
    sims = int(sys.argv[6]) if len(sys.argv) > 6 else 400
    lines = [f"# The trend's intervals by simulation ({commit})", "",
             "bench/coverage/run: coverage of the 95 % intervals of the joint trend (true −0.2 MHz per decade), "
             f"{sims} simulations a scenario, each through the program's database writer (bench/coverage/"
             "coverage_db.cpp says how they are made) and the CLI; then the false positives on the trend-free demo "
             "database. ci95_robust is CR2 by solar cycle where the record touches 3 cycles or more, else the wild "
             "bootstrap by year.", ""]
    missed = []
    for label, model in MODELS:
        lines += [f"## The trend with the {label} flux term", "",
                  "| scenario | made (refused) | mean trend | ci95_robust | by CR2 cycle (3 cycles or more) | "
                  "by wild (fewer) | target | ci95 (OLS) | ci95_cluster | ci95_cycle | ci95_wild | ci95_hac |",
                  "|---|---|---|---|---|---|---|---|---|---|---|---|"]
        for scenario in SCENARIOS:
            fits, refused = fits_of(cli, make_db, scenario, sims, model)
            cells = []
            for key in KEYS:
                c = covered(fits, key)
                cells.append("—" if c is None else f"{c[0]:.3f}" + ("" if c[1] == len(fits) else f" ({c[1]})"))
            by = {}
            for method in ("CR2 by solar cycle", "wild bootstrap by year"):
                by[method] = covered([f for f in fits if f["robust_method"] == method], "ci95_robust")
            shown = ["—" if c is None else f"{c[0]:.3f} ({c[1]})" for c in by.values()]
            warned = all("fewer than 3 solar cycles: cycle-to-cycle variation not allowed for" in f["warnings"]
                         for f in fits if f["robust_method"] == "wild bootstrap by year")
            target = "—"
            if scenario[5]:
                level, over = scenario[5]
                reached = (by["CR2 by solar cycle"] or (0, 0))[0] if over == "3 cycles" else \
                    covered(fits, "ci95_robust")[0]
                ok = reached >= level and warned
                target = f"{'' if ok else 'MISSED '}≥ {level:.2f} ({over})"
                if not ok:
                    missed.append(f"{scenario[0]}, {label}: {reached:.3f} < {level} ({over})")
            mean = sum(f["per_decade"] for f in fits) / len(fits)
            lines.append(f"| {scenario[0]} | {len(fits)} ({refused}) | {mean:.3f} | "
                         f"**{covered(fits, 'ci95_robust')[0]:.3f}** | {shown[0]} | {shown[1]} | {target} | " +
                         " | ".join(cells[1:]) + " |")
            print(lines[-1], flush=True)
        lines.append("")
    lines += ["## False positives on the demo database", "",
              "The demo's foF2 has no trend: the share of station trends (11 years or more) whose ci95_robust "
              "excludes zero, at the nominal 5 %.", "",
              "| flux term | March, LT 12 | 12 months × LT 0, 6, 12, 18 | by method |", "|---|---|---|---|"]
    for label, model in MODELS:
        march, every, by_method = false_positives(cli, demo, model)
        methods = "; ".join(f"{m}: {s:.3f} of {n}" for m, (s, n) in by_method.items())
        lines.append(f"| {label} | {march[0]:.3f} of {march[1]} | **{every[0]:.3f}** of {every[1]} | {methods} |")
        print(lines[-1], flush=True)
        if every[0] > 0.06:
            missed.append(f"false positives, {label}: {every[0]:.3f} > 0.06")
    lines.append("")
    with open(out, "w") as f:
        f.write("\n".join(lines))
    if missed:
        print("TARGET MISSED: " + "; ".join(missed))
        sys.exit(1)


main()
