#!/usr/bin/env python3
"""Writes a synthetic year of SAO 4.3 records at 15-minute cadence, one file of
35 040 records as a Digisonde's day files joined, each with its constants, time
stamp, 49 scaled characteristics, O traces of F2 and E and an electron-density
profile, in the groups' fixed formats. Usage: make_sao.py FILE [YEAR]."""
import sys

PER_LINE = {1: 16, 2: 120, 3: 120, 4: 15, 7: 15, 9: 40, 10: 120, 11: 15, 17: 15, 19: 40, 20: 120, 21: 15,
            51: 15, 52: 15, 53: 15, 54: 120}


def lines(fields, per):
    return "".join(f + ("\n" if (i + 1) % per == 0 or i + 1 == len(fields) else "") for i, f in enumerate(fields))


def record(groups):
    counts = [0] * 80
    counts[79] = 5
    body = []
    for g in sorted(groups):
        fields = groups[g]
        counts[g - 1] = len(fields[0]) if g in (2, 3) else len(fields)
        body.append(fields[0] + "\n" if g in (2, 3) else lines(fields, PER_LINE[g]))
    index = "".join("%3d" % c for c in counts[:40]) + "\n" + "".join("%3d" % c for c in counts[40:]) + "\n"
    return index + "".join(body)


def main():
    out = sys.argv[1]
    year = int(sys.argv[2]) if len(sys.argv) > 2 else 2019
    days = [31, 29 if year % 4 == 0 else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
    constants = ["%7.3f" % v for v in (1.2, 52.3, 38.0, 23.5, 35.2)] + ["%7.3f" % 0] * 11
    k = doy = 0
    with open(out, "w") as f:
        for m in range(12):
            for d in range(days[m]):
                doy += 1
                rows = []
                for h in range(24):
                    for minute in (0, 15, 30, 45):
                        k += 1
                        stamp = "FF%04d%03d%02d%02d%02d%02d%02d" % (year, doy, m + 1, d + 1, h, minute, k % 60)
                        scaled = ["%8.3f" % (9999.0 if (k * 13 + i) % 17 == 0 else
                                             (0.5 + (k * 7919 + i * 104729) % 12000 / 1000) * (25 if i in (10, 11, 31) else 1))
                                  for i in range(49)]
                        trace = range(80)
                        groups = {1: constants, 2: ["DPS4D AT138 ATHENS Digisonde DPS-4D"],
                                  3: [stamp + "0010131530002500100700000000000000000000000000000000000000000"],
                                  4: scaled,
                                  7: ["%8.3f" % (210 + 2.5 * i) for i in trace], 9: ["%3d" % (40 + i % 30) for i in trace],
                                  10: [str(i % 8) for i in trace], 11: ["%8.3f" % (2 + 0.05 * i) for i in trace],
                                  17: ["%8.3f" % (100 + i) for i in range(20)], 19: ["%3d" % 30] * 20,
                                  20: ["1"] * 20, 21: ["%8.3f" % (1.5 + 0.05 * i) for i in range(20)],
                                  51: ["%8.3f" % (90 + 5 * i) for i in range(120)],
                                  52: ["%8.3f" % (0.5 + 0.05 * i) for i in range(120)],
                                  53: ["%8.2E" % (1e9 + 1e9 * i) for i in range(120)], 54: [" "] * 49}
                        rows.append(record(groups))
                f.write("".join(rows))


main()
