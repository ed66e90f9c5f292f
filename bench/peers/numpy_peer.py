#!/usr/bin/python3
# fof2db — GPL-3.0-or-later
# The same analyses as a researcher would write them with numpy (Debian's
# python3-numpy), as a peer to time fof2db-cli against:
#   numpy_peer.py export STATION_DIR F107_BIN         -> STATION_DIR/numpy_all.txt
#   numpy_peer.py table STATION_DIR F107_BIN LON      -> STATION_DIR/numpy_reg.txt
#   numpy_peer.py band WORKDIR STEP BAND MONTH LT     -> the fit on stdout
import sys
import numpy as np

FIRST, YEARS = 1958, 80
DAYS = np.array([31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31])


def month_days(year):
    d = DAYS.copy()
    if year % 4 == 0:
        d[1] = 29
    return d


def flux_table(path):
    rec = np.fromfile(path, dtype=[("y", "<i2"), ("m", "u1"), ("d", "u1"), ("v", "<f4")])
    ok = (rec["y"] >= FIRST) & (rec["y"] < FIRST + YEARS) & (rec["m"] >= 1) & (rec["m"] <= 12) & (rec["d"] >= 1)
    table = np.zeros((YEARS, 12, 31), dtype=np.float32)
    r = rec[ok]
    table[r["y"] - FIRST, r["m"] - 1, r["d"] - 1] = r["v"]
    return table


def years_of(station_dir):
    rows = np.loadtxt(station_dir + "/fof2.log", dtype=int, ndmin=2)
    return rows[:56, 0]


def calendar(years):
    """Year, month and day of each day of the cube."""
    y, m, d = [], [], []
    for year in years:
        for month, n in enumerate(month_days(year)):
            y.append(np.full(n, year)), m.append(np.full(n, month)), d.append(np.arange(n))
    return np.concatenate(y), np.concatenate(m), np.concatenate(d)


def cube(station_dir, days):
    values = np.fromfile(station_dir + "/fof2.dat", dtype=np.float32)
    out = np.zeros(days * 24, dtype=np.float32)
    out[: min(values.size, out.size)] = values[: out.size]
    return out.reshape(days, 24)


def fit(x, y):
    if x.size <= 10:
        return None
    slope, intercept = np.polyfit(x, y, 1)
    r = np.corrcoef(x, y)[0, 1]
    sd = np.sqrt(np.sum((y - slope * x - intercept) ** 2) / (x.size - 2))
    return slope, intercept, r, sd


def export(station_dir, flux_path):
    flux = flux_table(flux_path)
    y, m, d = calendar(years_of(station_dir))
    values = cube(station_dir, y.size)
    keep = (y >= FIRST) & (y < FIRST + YEARS)
    day, hour = np.nonzero((values > 1.0) & keep[:, None])
    v = values[day, hour]
    f = flux[y[day] - FIRST, m[day], d[day]]
    columns = np.column_stack([d[day] + 1, m[day] + 1, y[day], hour, v, v.astype(np.float64) ** 2 / 81 * 1e6, f])
    np.savetxt(station_dir + "/numpy_all.txt", columns, fmt="%02d-%02d-%4d %02d %.1f %.0f %.1f")


def table(station_dir, flux_path, longitude):
    flux = flux_table(flux_path)
    y, m, d = calendar(years_of(station_dir))
    values = cube(station_dir, y.size)
    shift = int(longitude / 15 + 0.5)
    lines = []
    for month in range(12):
        days = (m == month) & (y >= FIRST) & (y < FIRST + YEARS)
        x_all = flux[y[days] - FIRST, month, d[days]]
        for lt in range(24):
            v = values[days, (lt - shift) % 24]
            present = (v > 1.0) & (x_all > 0)  # a day without flux is no pair
            result = fit(x_all[present].astype(np.float64), v[present].astype(np.float64))
            lines.append("%2d %2d %f %f" % ((month, lt) + result[:2]) if result else "%2d %2d nan nan" % (month, lt))
    with open(station_dir + "/numpy_reg.txt", "w") as out:
        out.write("\n".join(lines) + "\n")


def band(workdir, step, index, month, lt):
    flux = flux_table(workdir + "/f107.bin")
    lo = index * step - 90
    xs, ys = [], []
    for line in open(workdir + "/coord.txt"):
        code, _, lon, lat = line.split()[:4]
        if not lo <= float(lat) <= lo + step:
            continue
        station_dir = workdir + "/../../base58/" + code
        data = np.memmap(station_dir + "/fof2.dat", dtype=np.float32, mode="r").reshape(-1, 24)
        ut = (lt - int(float(lon) / 15 + 0.5)) % 24
        first = 0
        for year in years_of(station_dir):
            n = month_days(year)
            start = first + n[:month].sum()
            first += n.sum()
            if not FIRST <= year < FIRST + YEARS:
                continue
            v = np.asarray(data[start : start + n[month], ut])
            x = flux[year - FIRST, month, : v.size]
            present = (v > 1.0) & (x > 0)  # a day without flux is no pair
            xs.append(x[present]), ys.append(v[present])
    x, y = np.concatenate(xs).astype(np.float64), np.concatenate(ys).astype(np.float64)
    slope, intercept, r, sd = fit(x, y)
    print("Lat.(%d:%d) M%02d LT%02d fof2=%f*F107+%f\nn=%d r=%.6f sd=%.6f" % (lo, lo + step, month, lt, slope, intercept, x.size, r, sd))


if __name__ == "__main__":
    mode, args = sys.argv[1], sys.argv[2:]
    if mode == "export":
        export(*args)
    elif mode == "table":
        table(args[0], args[1], float(args[2]))
    else:
        band(args[0], int(args[1]), int(args[2]), int(args[3]) - 1, int(args[4]))
