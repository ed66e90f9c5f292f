#!/usr/bin/env python3
"""Writes a synthetic DIDBase listing: the years given (default 1958-2013, 56
years) at 15-minute cadence, with a location line, scores and missing values,
as the archive lays them out. Usage: make_listing.py FILE [FIRST LAST]."""
import sys


def main():
    out = sys.argv[1]
    first, last = (int(sys.argv[2]), int(sys.argv[3])) if len(sys.argv) > 3 else (1958, 2013)
    days = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
    scores = ["100", "90", "70", "50", "30", "0", "999"]
    k = 0
    with open(out, "w") as f:
        f.write("# Global Ionospheric Radio Observatory\n"
                "# Location: GEO 18.5N 292.9E, URSI-Code PRJ18 RAMEY\n"
                "# CS is Autoscaling Confidence Score (from 0 to 100, 999 if manual scaling, -1 if unknown)\n"
                "#Time                     CS   foF2 QD\n")
        for y in range(first, last + 1):
            for m in range(12):
                n = 29 if m == 1 and y % 4 == 0 else days[m]
                rows = []
                for d in range(n):
                    for h in range(24):
                        for minute in (0, 15, 30, 45):
                            k += 1
                            value = "---" if k % 37 == 0 else "%6.3f" % (2 + (k * 7919 % 12000) / 1000)
                            rows.append("%04d-%02d-%02dT%02d:%02d:%02d.000Z %3s %s //\n"
                                        % (y, m + 1, d + 1, h, minute, k % 60, scores[k % 7], value))
                f.write("".join(rows))


main()
