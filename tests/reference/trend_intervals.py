#!/usr/bin/python3
# fof2db — GPL-3.0-or-later
# The trend intervals of the fixture in tests/analysis/trend_inference_test.cpp
# (TrendIntervals.AsTheirDenseDefinitions), computed the long way with dense
# matrices: the whole design with a dummy for each station, the hat matrix H,
# A_g = (I − H_gg)^(−1/2) from its eigenvectors, G of Imbens & Kolesár column by
# column, Driscoll–Kraay over calendar years, and the wild bootstrap with the null
# imposed, inverted, each draw refitted in full, with its own mt19937_64. Needs numpy (python3-numpy); run it to see the expected values.
import math
import numpy as np


class Mt19937_64:
    """The generator of the C++ standard, std::mt19937_64."""

    def __init__(self, seed):
        self.mt = [0] * 312
        self.mt[0] = seed & 0xFFFFFFFFFFFFFFFF
        for i in range(1, 312):
            prev = self.mt[i - 1]
            self.mt[i] = (6364136223846793005 * (prev ^ (prev >> 62)) + i) & 0xFFFFFFFFFFFFFFFF
        self.index = 312

    def __call__(self):
        if self.index >= 312:
            for i in range(312):
                x = (self.mt[i] & 0xFFFFFFFF80000000) | (self.mt[(i + 1) % 312] & 0x7FFFFFFF)
                xa = x >> 1
                if x & 1:
                    xa ^= 0xB5026F5AA96619E9
                self.mt[i] = self.mt[(i + 156) % 312] ^ xa
            self.index = 0
        y = self.mt[self.index]
        self.index += 1
        y ^= (y >> 29) & 0x5555555555555555
        y ^= (y << 17) & 0x71D67FFFEDA60000
        y ^= (y << 37) & 0xFFF7EEE000000000
        y ^= y >> 43
        return y & 0xFFFFFFFFFFFFFFFF


def fixture(stations):
    rows = []
    for s in stations:
        first = 1962 if s == 0 else 1970
        for year in range(first, first + 34, 3):
            for d in range(2):
                t = year + (59.5 + 10 * d) / 365
                x = 100 + 60 * math.sin(0.7 * year + d)
                y = (4 + 0.02 * x + 0.01 * (t - 1980) + 0.3 * math.sin(1.3 * year)
                     + 0.2 * math.cos(2.1 * year + 3 * d) + 0.5 * s)
                rows.append((s, year, t, x, y))
    return rows


def cycle_of(year, month):
    starts = [(25, 2019, 12), (24, 2008, 12), (23, 1996, 8), (22, 1986, 9), (21, 1976, 3), (20, 1964, 10),
              (19, 1954, 4)]
    for c, y, m in starts:
        if year * 12 + month >= y * 12 + m - 1:
            return c
    return 18


def pinv_sqrt(m):
    w, v = np.linalg.eigh(m)
    inv = np.array([1 / math.sqrt(l) if l > 1e-10 else 0 for l in w])
    return v @ np.diag(inv) @ v.T


def report(stations):
    rows = fixture(stations)
    seg = np.array([r[0] for r in rows])
    year = np.array([r[1] for r in rows])
    t = np.array([r[2] for r in rows])
    x = np.array([r[3] for r in rows])
    y = np.array([r[4] for r in rows])
    cycle = np.array([cycle_of(yr, 2) for yr in year])
    n = len(rows)
    dummies = np.array([[1.0 if s == k else 0.0 for k in sorted(set(seg))] for s in seg])
    X = np.column_stack([dummies, x, t - t.mean()])
    p = X.shape[1]
    B = np.linalg.inv(X.T @ X)
    beta = B @ X.T @ y
    e = y - X @ beta
    H = X @ B @ X.T
    c = np.zeros(p)
    c[-1] = 1
    sd = math.sqrt(e @ e / (n - p))
    print("stations", stations, "n", n, "k", p)
    print("  per_decade %.17g" % (10 * beta[-1]))
    print("  se_ols     %.17g" % (10 * sd * math.sqrt(B[-1, -1])))

    def cr2(cluster):
        groups = sorted(set(cluster))
        A = {}
        V = 0
        G = []
        for g in groups:
            idx = np.where(cluster == g)[0]
            A[g] = (idx, pinv_sqrt(np.eye(len(idx)) - H[np.ix_(idx, idx)]))
            a = A[g][1] @ X[idx] @ B @ c
            V += (a @ e[idx]) ** 2
            column = (np.eye(n) - H)[:, idx] @ a
            G.append(column)
        G = np.array(G).T
        GG = G.T @ G
        df = np.trace(GG) ** 2 / np.sum(GG * GG)
        return math.sqrt(V), df, A, groups

    se_y, df_y, A_y, years = cr2(year)
    print("  cr2 year   se %.17g df %.17g G %d" % (10 * se_y, df_y, len(years)))
    se_c, df_c, _, cycles = cr2(cycle)
    print("  cr2 cycle  se %.17g df %.17g cycles %d" % (10 * se_c, df_c, len(cycles)))

    # Driscoll–Kraay.
    score = (X @ B @ c) * e
    Y = len(years)
    lags = max(2, int(math.floor(4 * (Y / 100) ** (2 / 9))) + 1)
    sums = {yr: 0.0 for yr in range(year.min(), year.max() + 1)}
    for yr, sc in zip(year, score):
        sums[yr] += sc
    s = np.array([sums[yr] for yr in sorted(sums)])
    v = s @ s
    for l in range(1, lags + 1):
        v += 2 * (1 - l / (lags + 1)) * (s[l:] @ s[:-l])
    v *= Y / (Y - 1) * (n - 1) / (n - p)
    print("  dk         se %.17g lags %d" % (10 * math.sqrt(v), lags))

    # The wild bootstrap-t by year with the null imposed, seed 1, inverted: the ends
    # of the set of β₀ that are not rejected, each draw refitted in full.
    random = Mt19937_64(1)
    signs = [[1 if random() & 1 else -1 for _ in years] for _ in range(999)]
    place = {yr: i for i, yr in enumerate(years)}
    XR = X[:, :-1]
    tc = X[:, -1]

    def accepted(beta0):
        y0 = y - beta0 * tc
        fitted = XR @ np.linalg.lstsq(XR, y0, rcond=None)[0]
        resid = y0 - fitted
        ts = []
        for draw in signs:
            ystar = fitted + beta0 * tc + np.array([draw[place[yr]] for yr in year]) * resid
            bstar = B @ X.T @ ystar
            estar = ystar - X @ bstar
            vstar = 0
            for g in years:
                idx, Ag = A_y[g]
                vstar += ((Ag @ X[idx] @ B @ c) @ estar[idx]) ** 2
            ts.append(abs(bstar[-1] - beta0) / math.sqrt(vstar))
        # At least 50 of the 999 reach |t|; the draw of one sign everywhere is the sample itself.
        t = abs(beta[-1] - beta0) / se_y * (1 - 1e-12)
        return sum(1 for ts_b in ts if ts_b >= t) >= 50

    ends = []
    for sign in (-1, 1):
        inside, outside = 0.0, se_y
        while accepted(beta[-1] + sign * outside):
            inside, outside = outside, 2 * outside
        while outside - inside > 1e-9 * se_y:
            mid = (inside + outside) / 2
            if accepted(beta[-1] + sign * mid):
                inside = mid
            else:
                outside = mid
        ends.append(10 * (beta[-1] + sign * inside))
    print("  wild       low %.17g high %.17g" % tuple(ends))


# The standard's own check of the generator: the 10000th number from the default seed.
check = Mt19937_64(5489)
for _ in range(9999):
    check()
assert check() == 9981545732273789042
report([0])
report([0, 1])
