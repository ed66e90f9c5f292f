# fof2db — GPL-3.0-or-later
"""The quiet-day March noon trend of every station, as a map, and the residuals
of one station with its trend, saved as PNG.

    python3 docs/examples/trend.py [DATABASE [FOLDER]]

DATABASE is the working folder of a database (default: the demo database that
`fof2db-make-demo-data demo` writes, demo/home/fof2db); the figures go to FOLDER
(default: the current folder) as trend-map.png and trend-residuals.png.
"""
import os
import sys

import matplotlib

matplotlib.use("Agg")  # files only, no window
import matplotlib.pyplot as plt
from matplotlib.colors import TwoSlopeNorm
import numpy as np

import fof2db

database = sys.argv[1] if len(sys.argv) > 1 else "demo/home/fof2db"
folder = sys.argv[2] if len(sys.argv) > 2 else "."
db = fof2db.open(database)

# Quiet days: the day's Ap at most 12 and the day before's too; every station
# with pairs in at least two years.
quiet = dict(max_ap=12, max_ap_prev=12)
trends = db.trends(month=3, hour=12, min_years=2, **quiet)
holds_zero = (trends["ci95_robust_lo"] <= 0) & (trends["ci95_robust_hi"] >= 0)

fig, ax = plt.subplots(figsize=(160 / 25.4, 90 / 25.4), dpi=200)
limit = np.nanmax(np.abs(trends["per_decade"])) or 1
norm = TwoSlopeNorm(vcenter=0, vmin=-limit, vmax=limit)  # zero is the middle colour
lon = (trends["lon"] + 180) % 360 - 180
filled = ax.scatter(lon[~holds_zero], trends["lat"][~holds_zero], c=trends["per_decade"][~holds_zero],
                    cmap="RdBu_r", norm=norm, s=22, edgecolors="k", linewidths=0.3,
                    label="robust 95 % interval excludes 0")
ax.scatter(lon[holds_zero], trends["lat"][holds_zero], facecolors="none",
           edgecolors=plt.get_cmap("RdBu_r")(norm(trends["per_decade"][holds_zero])), s=22, linewidths=0.8,
           label="robust 95 % interval holds 0")
fig.colorbar(filled, ax=ax, label="foF2 trend, MHz per decade")
ax.set(xlim=(-180, 180), ylim=(-90, 90), xlabel="Longitude, °", ylabel="Latitude, °",
       title=f"March, LT 12, quiet days: {len(trends)} stations")
ax.legend(loc="lower left", fontsize=6)
fig.tight_layout()
fig.savefig(os.path.join(folder, "trend-map.png"))

# The station with the most years: its residuals about the fit, and their trend.
code = trends.sort_values(["years", "n"]).iloc[-1]["code"]
fit = db.station(code).fit(month=3, hour=12, trend=True, **quiet)
pairs, line = fit.pairs(), fit.trend_line()
trend = fit.as_dict()["trend"]
fig, ax = plt.subplots(figsize=(160 / 25.4, 70 / 25.4), dpi=200)
ax.scatter(pairs["time"], pairs["residual"], s=4, alpha=0.4, color="tab:blue", label="residuals")
ax.fill_between(line["time"], line["low"], line["high"], color="tab:red", alpha=0.2, linewidth=0)
ax.plot(line["time"], line["value"], color="tab:red",
        label=f"trend {trend['per_decade']:.3f} MHz per decade, robust 95 % "
              f"[{trend['ci95_robust'][0]:.3f}, {trend['ci95_robust'][1]:.3f}]")
ax.axhline(0, color="0.6", linewidth=0.5)
ax.set(xlabel="Year", ylabel="Residual, MHz", title=fit.report)
ax.legend(fontsize=6)
fig.tight_layout()
fig.savefig(os.path.join(folder, "trend-residuals.png"))
print(os.path.join(folder, "trend-map.png"), os.path.join(folder, "trend-residuals.png"))
