# fof2db — GPL-3.0-or-later
"""The fof2db database and its analyses, as numpy arrays and pandas frames.

The calls are those of ``fof2db-cli`` on the same core, so every number is the
one the command line prints: ``Station.fit(...).report`` is its report line byte
for byte, and ``as_dict()`` its ``--json`` object.

    import fof2db
    db = fof2db.open("path/to/home/fof2db")   # the working folder, as -C
    r = db.station("RO556").fit(month=3, hour=12, trend=True)
    r.slope, r.report, r.as_dict()

Errors of the core (a missing or corrupt file, a station not in the catalogue)
are ``fof2db.Error``, a ``RuntimeError`` with the program's Russian message; a
fit with ten or fewer pairs is ``fof2db.TooFewPairs`` with ``n``; an argument of
the wrong type is a ``TypeError`` and one out of range a ``ValueError``, each
naming the argument.

Calls run without the GIL while they read files and fit, and change no
process state: the paths come from the database's folder, so threads may share
a database. Ctrl-C stops a long call with KeyboardInterrupt.
"""
from builtins import open as _builtin_open
import inspect as _inspect
import json as _json
import os as _os
from numbers import Integral as _Integral, Real as _Real

import numpy as _np
import pandas as _pd

from . import _fof2db
from ._fof2db import Error, data_folder

__version__ = _fof2db.version

__all__ = ["Error", "TooFewPairs", "Database", "Station", "Fit", "open", "create", "import_station", "data_folder",
           "set_language", "show_versions", "__version__"]


def _locale_language():
    """English when the locale's messages are (the first of LC_ALL, LC_MESSAGES
    and LANG that is set starts with "en"), Russian otherwise: the CLI's rule."""
    for variable in ("LC_ALL", "LC_MESSAGES", "LANG"):
        value = _os.environ.get(variable)
        if value:
            return "en" if value.startswith("en") else "ru"
    return "ru"


def set_language(language):
    """The language of the messages and errors: "ru" or "en" (by default the
    locale's, as fof2db-cli's). Reports, tables and JSON keys do not change."""
    _fof2db.set_message_language(_choice("language", language, ("ru", "en")))


def _say(russian, english):
    """A message of the package in the language set."""
    return english if _fof2db.message_language() == "en" else russian


_fof2db.set_message_language(_locale_language())


class TooFewPairs(Error):
    """A fit with ten or fewer pairs; ``n`` is how many there were."""

    def __init__(self, message, n):
        super().__init__(message)
        self.n = n


def _integer(name, value, low, high):
    if isinstance(value, bool) or not isinstance(value, _Integral):
        raise TypeError(_say(f"{name}: ожидается целое число, получено {type(value).__name__}", f"{name}: a whole number expected, got {type(value).__name__}"))
    if not low <= value <= high:
        raise ValueError(_say(f"{name}: ожидается от {low} до {high}, получено {value}", f"{name}: from {low} to {high} expected, got {value}"))
    return int(value)


def _real(name, value, low, high):
    if isinstance(value, bool) or not isinstance(value, _Real):
        raise TypeError(_say(f"{name}: ожидается число, получено {type(value).__name__}", f"{name}: a number expected, got {type(value).__name__}"))
    if not low <= value <= high:
        raise ValueError(_say(f"{name}: ожидается от {low} до {high}, получено {value}", f"{name}: from {low} to {high} expected, got {value}"))
    return float(value)


def _positive(name, value, high):
    value = _real(name, value, 0, high)
    if value == 0:
        raise ValueError(_say(f"{name}: ожидается число больше 0 до {high}, получено {value}", f"{name}: a number above 0 up to {high} expected, got {value}"))
    return value


def _text(name, value):
    if not isinstance(value, str):
        raise TypeError(_say(f"{name}: ожидается строка, получено {type(value).__name__}", f"{name}: a string expected, got {type(value).__name__}"))
    return value


def _station(db, station):
    """A station's code, or its catalogue position checked against the catalogue."""
    if isinstance(station, bool) or not isinstance(station, (str, _Integral)):
        raise TypeError(_say(f"station: ожидается код или номер, получено {type(station).__name__}", f"station: a code or an index expected, got {type(station).__name__}"))
    if isinstance(station, str):
        return station
    count = db.station_count
    if count == 0:
        raise ValueError(_say("station: в каталоге нет станций", "station: the catalogue has no stations"))
    return _integer("station", station, 0, count - 1)


def _text(name, value):
    if not isinstance(value, str):
        raise TypeError(_say(f"{name}: ожидается строка, получено {type(value).__name__}", f"{name}: a string expected, got {type(value).__name__}"))
    return value


def _choice(name, value, choices):
    if not isinstance(value, str):
        raise TypeError(_say(f"{name}: ожидается строка, получено {type(value).__name__}", f"{name}: a string expected, got {type(value).__name__}"))
    if value not in choices:
        raise ValueError(_say(f"{name}: ожидается одно из {', '.join(choices)}, получено «{value}»", f"{name}: one of {', '.join(choices)} expected, got “{value}”"))
    return value


def _flag(name, value):
    if not isinstance(value, (bool, _np.bool_)):
        raise TypeError(_say(f"{name}: ожидается True или False, получено {type(value).__name__}", f"{name}: True or False expected, got {type(value).__name__}"))
    return bool(value)


_FIT_OPTIONS = """
    The options, as fof2db-cli's (defaults in brackets):
        proxy        "f107" (the daily F10.7), "f107a" (its 81-day mean), "p", "f30" (the
                     30 cm flux), "mgii" (the Mg II index) or their 81-day means "f30a",
                     "mgiia" (from f30.bin, mgii.bin: flux import --proxy) [f107]
        quantity     "fof2" (MHz), "ne" (cm⁻³), "dfof2" (foF2 − model, MHz),
                     "rfof2" (100·(foF2/model − 1), %), "dM3000F2" (M(3000)F2 − model) or
                     "dhmF2" (hmF2 − model, km) [fof2]
        char         the characteristic, in any case: "foF2", "foF1", "foE", "M3000F2",
                     "MUFD", "hmF2", "hmF2-m3000" (hmF2 from M(3000)F2), "hF", "hF2",
                     "foEs" or "fmin" [foF2; M3000F2 for dM3000F2, hmF2 for dhmF2]
        hm_formula   of "hmF2-m3000": "shimazaki", "bilitza" or "dudeney" [bilitza]
        foe          of "hmF2-m3000" by bilitza or dudeney: "measured" (an hour without
                     foE is left out) or "model" (the CCIR foE where none was measured) [measured]
        maps         the reference model's maps, "ursi" or "ccir" [ursi]
        daily        the model of each day, between the mid-month maps [False]
        ig12_source  the model's index: "record" (ig12.bin) or "f107" (from the flux)
                     [the record where it covers the month, the flux elsewhere]
        years        (Y1, Y2): only the years Y1…Y2 [all]
        max_ap, min_ap, max_ap_prev
                     only days whose Ap (or the day before's) is at most / at least
                     this, 0–400 [none]
        phase        "rising" or "falling": only the days of that phase of the solar cycle,
                     by the proxy's 13-month mean 3 months before and after [both]
        median       one pair a year: the medians of its days [False]
        model        "linear", "quadratic" (the parabola beside the line) or "hysteresis"
                     (a + b·x + c·s beside it, s = ±1 on the cycle's rise and fall) [linear]
        trend        True or "joint" (one regression with the flux), or "two-step" (the
                     residuals' trend): the trend per decade with its robust interval, from
                     6 years; or "sen", Theil–Sen's slope of the residuals' yearly medians
                     with the Mann–Kendall test (Hamed–Rao), one station's [False]
        hac_lags     Driscoll–Kraay lags of the trend, in years [⌊4·(Y/100)^(2/9)⌋ + 1, at least 2]
        pooled       a band's trend without station offsets [False]
        bootstrap    B resamplings of whole years for the intervals [0]
        seed         the seed of the bootstrap and of the trend's wild bootstrap [1]
        drop_bursts  True (R = 2) or R: leave out the days whose F10.7 exceeds R × F10.7A,
                     flares and radio bursts [False]
"""


def _options(call, month, hour, trend_always=False, **options):
    """The fit's options of the user's call (named in an error), checked."""
    for name in options:
        if name not in _inspect.signature(_checked_options).parameters or name in ("month", "hour"):
            raise TypeError(_say(f"{call}() не принимает аргумент «{name}»",
                                 f"{call}() got an unexpected keyword argument '{name}'"))
    checked = _checked_options(month, hour, trend_always=trend_always, **options)
    if checked["model"] == "hysteresis":  # one station's days, as on the command line
        for given, what in ((call == "band", "band()"), (checked["median"], "median"),
                            (checked["bootstrap"] > 0, "bootstrap")):
            if given:
                raise ValueError(_say(f'model="hysteresis" — модель одной станции по её дням: без {what}',
                                      f'model="hysteresis" is one station\'s model of its days: not with {what}'))
    if checked["trend"] == "sen":  # one station's yearly medians, as on the command line
        for given, what in ((call in ("band", "table", "trends", "atlas"), f"{call}()"), (checked["median"], "median"),
                            (checked["bootstrap"] > 0, "bootstrap"), (checked["hac_lags"] is not None, "hac_lags")):
            if given:
                raise ValueError(_say(f'trend="sen" — тренд одной станции по её годовым медианам: без {what}',
                                      f'trend="sen" is one station\'s trend from its yearly medians: not with {what}'))
    return checked


def _checked_options(month, hour, proxy="f107", quantity="fof2", maps=None, daily=False, ig12_source=None,
                     years=None, max_ap=None, min_ap=None, max_ap_prev=None, median=False, model="linear",
                     trend=False, hac_lags=None, pooled=False, bootstrap=0, seed=None, drop_bursts=False,
                     char=None, hm_formula=None, foe=None, phase=None, *, trend_always=False):
    options = {
        "month": _integer("month", month, 1, 12),
        "hour": _integer("hour", hour, 0, 23),
        "proxy": _choice("proxy", proxy, ("f107", "f107a", "p", "f30", "f30a", "mgii", "mgiia")),
        "quantity": _choice("quantity", quantity, ("fof2", "ne", "dfof2", "rfof2", "dM3000F2", "dhmF2")),
        "maps": "ursi" if maps is None else _choice("maps", maps, ("ursi", "ccir")),
        "daily": _flag("daily", daily),
        "ig12_source": None if ig12_source is None else _choice("ig12_source", ig12_source, ("f107", "record")),
        "median": _flag("median", median),
        "model": _choice("model", model, ("linear", "quadratic", "hysteresis")),
        "pooled": _flag("pooled", pooled),
        "bootstrap": _integer("bootstrap", bootstrap, 0, 1000000),
        "seed": 1 if seed is None else _integer("seed", seed, 0, 2**31 - 1),
        "hac_lags": None if hac_lags is None else _integer("hac_lags", hac_lags, 0, 100000),
        "drop_bursts": None if drop_bursts is False else 2.0 if drop_bursts is True else
        _real("drop_bursts", drop_bursts, 1, 100),
        "char": None if char is None else _text("char", char),
        "hm_formula": None if hm_formula is None else _choice("hm_formula", hm_formula,
                                                              ("shimazaki", "bilitza", "dudeney")),
        "foe": None if foe is None else _choice("foe", foe, ("measured", "model")),
        "phase": None if phase is None else _choice("phase", phase, ("rising", "falling")),
    }
    if years is None:
        options["years"] = None
    else:
        if not isinstance(years, (tuple, list)) or len(years) != 2:
            raise TypeError(_say("years: ожидается пара (Y1, Y2)", "years: a pair (Y1, Y2) expected"))
        options["years"] = (_integer("years", years[0], -9999, 9999), _integer("years", years[1], -9999, 9999))
    for name, value in (("max_ap", max_ap), ("min_ap", min_ap), ("max_ap_prev", max_ap_prev)):
        options[name] = None if value is None else _real(name, value, -_np.inf, _np.inf)
    if trend is False or trend is None:
        options["trend"] = None
    elif trend is True:
        options["trend"] = "joint"
    else:
        options["trend"] = _choice("trend", trend, ("two-step", "joint", "sen"))
    # An option without the one it refines would do nothing, as on the command line.
    from_model = options["quantity"] in ("dfof2", "rfof2", "dM3000F2", "dhmF2")
    has_trend = trend_always or options["trend"] is not None
    derived = options["char"] is not None and options["char"].lower() == "hmf2-m3000"
    if hm_formula is not None and not derived:
        raise ValueError(_say('hm_formula действует только с char="hmF2-m3000"',
                              'hm_formula works only with char="hmF2-m3000"'))
    if foe is not None and (not derived or hm_formula == "shimazaki"):
        raise ValueError(_say('foe действует только с char="hmF2-m3000" и формулой bilitza или dudeney',
                              'foe works only with char="hmF2-m3000" and the bilitza or dudeney formula'))
    of_model = 'quantity="dfof2", "rfof2", "dM3000F2" или "dhmF2"'
    for name, given, needed, what in (("maps", maps is not None, from_model, of_model),
                                      ("daily", options["daily"], from_model, of_model),
                                      ("ig12_source", ig12_source is not None, from_model, of_model),
                                      ("hac_lags", hac_lags is not None, has_trend, "trend"),
                                      ("pooled", options["pooled"], has_trend, "trend"),
                                      ("seed", seed is not None, options["bootstrap"] > 0 or has_trend,
                                       "bootstrap или trend")):
        if given and not needed:
            raise ValueError(_say(f"{name} действует только с {what}", f"{name} works only with {what.replace(' или ', ' or ')}"))
    return options


def _stationwise(call, options):
    """The options of a call that fits each station on its own: pooled, the band's, would do nothing."""
    if "pooled" in options:
        raise TypeError(_say(f"{call}() не принимает pooled: это параметр band()", f"{call}() takes no pooled: it is band()'s"))
    return _unresampled(call, options)


def _unresampled(call, options):
    """The options of a call that fits many cells or stations and takes no bootstrap, as the CLI's."""
    for name in ("bootstrap", "seed"):
        if name in options:
            raise TypeError(_say(f"{call}() не принимает {name}: бутстреп — только у fit() и band()", f"{call}() takes no {name}: only fit() and band() have the bootstrap"))
    return options


class Fit:
    """A fit: the float coefficients and the report line, as fof2db-cli gives them."""

    def __init__(self, fit):
        self._fit = fit

    slope = property(lambda self: self._fit.slope, doc="The slope a of value = a·proxy + b (float32).")
    intercept = property(lambda self: self._fit.intercept, doc="The intercept b (float32).")
    n = property(lambda self: self._fit.n, doc="The number of pairs.")
    r = property(lambda self: self._fit.r, doc="The correlation coefficient.")
    sd = property(lambda self: self._fit.sd, doc="The residual standard deviation.")
    report = property(lambda self: self._fit.report, doc="The report line, as the window and the CLI print it.")

    def as_dict(self):
        """The keys and values of ``fof2db-cli fit --json`` (``band --json`` for a band)."""
        return _json.loads(self._fit.json())

    def pairs(self):
        """The pairs fitted: a DataFrame of date, ut_hour, value, proxy and residual
        (about the line, or the parabola with model="quadratic"), in the order taken,
        as ``fof2db-cli fit --points`` writes them, and time: the pair's date in
        years, as the trend takes it."""
        return _pairs_frame(self._fit.pairs())

    def trend_line(self):
        """The residuals' trend (with trend=...) as the analysis window draws it: a
        DataFrame of time (years), value and the 95 % band's low and high; None
        without a trend."""
        line = self._fit.trend_line()
        return None if line is None else _pd.DataFrame(line)

    def __repr__(self):
        return f"<fof2db.Fit {self.report}>"


# The units of a table's columns, for labelled arrays.
_TABLE_UNITS = {"slope": "value per proxy unit", "intercept": "value", "r": "1", "sd": "value", "n": "1",
                "per_decade": "value per decade", "se_robust": "value per decade",
                "ci95_robust_lo": "value per decade", "ci95_robust_hi": "value per decade", "years": "1"}


def _xarray():
    """xarray, which only the labelled arrays need."""
    try:
        import xarray
    except ImportError as error:
        raise ImportError(_say("для xarray нужен пакет python3-xarray", "xarray needs the package python3-xarray")) \
            from error
    return xarray


def _read_text(path):
    with _builtin_open(path, encoding="utf-8") as file:
        return file.read()


def _tidy(frame):
    """A frame whose intervals, given as [low, high] lists, are two columns each: NAME_lo and NAME_hi."""
    for name in [c for c in frame.columns if frame[c].map(lambda v: isinstance(v, list) and len(v) == 2).all()]:
        at = frame.columns.get_loc(name)
        pairs = frame.pop(name)
        frame.insert(at, f"{name}_hi", pairs.map(lambda v: v[1]))
        frame.insert(at, f"{name}_lo", pairs.map(lambda v: v[0]))
    return frame


def _pairs_frame(p):
    return _pd.DataFrame({"date": _pd.to_datetime(p["day"], unit="D"), "ut_hour": p["ut_hour"],
                          "value": p["value"], "proxy": p["proxy"], "residual": p["residual"], "time": p["time"]})


def _made(fit):
    if fit.outcome == "too few pairs":
        raise TooFewPairs(fit.reason, fit.n)
    return Fit(fit)


def _int_list(name, values, low, high):
    """A list of distinct whole numbers low–high; None is all of them."""
    if values is None:
        return []
    if isinstance(values, (str, bytes)) or not hasattr(values, "__iter__"):
        raise TypeError(_say(f"{name}: ожидается список целых чисел", f"{name}: a list of whole numbers expected"))
    checked = [_integer(name, v, low, high) for v in values]
    if len(set(checked)) != len(checked) or not checked:
        raise ValueError(_say(f"{name}: ожидается непустой список без повторов", f"{name}: a non-empty list without repeats expected"))
    return checked


class Atlas:
    """The trend atlas, as ``fof2db-cli atlas``: ``stations`` a DataFrame of every
    station-cell (code, month, local_hour, per_decade, ci95_robust_lo/hi, p,
    significant_fdr, …), ``pooled`` one of each cell's random-effects mean indexed
    by (month, local_hour) with its p and FDR decision, ``fdr`` and ``sign_test``
    as the JSON has them, ``as_dict()`` the whole JSON, ``to_netcdf(path)`` the
    file ``--netcdf`` writes and ``to_xarray()`` that file's Dataset."""

    def __init__(self, made):
        self._made = made
        self._text = made.json()
        self._result = _json.loads(self._text)

    fdr = property(lambda self: self._result["fdr"], doc="The Benjamini–Hochberg counts, as the JSON's ``fdr``.")
    sign_test = property(lambda self: self._result["sign_test"], doc="The share of negative trends, as the JSON's.")
    options = property(lambda self: self._result["options"], doc="What the atlas was made of.")

    def as_dict(self):
        return _json.loads(self._text)  # a copy of its own to change

    @property
    def stations(self):
        rows = [dict(station, month=cell["month"], local_hour=cell["local_hour"])
                for cell in self._result["cells"] for station in cell["stations"]]
        return _tidy(_pd.DataFrame(rows))

    @property
    def pooled(self):
        rows = [dict(cell["pooled"] or {}, month=cell["month"], local_hour=cell["local_hour"])
                for cell in self._result["cells"]]
        frame = _tidy(_pd.DataFrame(rows).set_index(["month", "local_hour"]))
        return frame

    def to_netcdf(self, path):
        """Writes the NetCDF file ``fof2db-cli atlas --netcdf`` writes."""
        self._made.write_netcdf(_os.fspath(path))

    def to_xarray(self):
        """The atlas as the xarray Dataset of its NetCDF file, read whole
        (xarray and python3-netcdf4 are imported only here)."""
        import tempfile
        xarray = _xarray()
        with tempfile.TemporaryDirectory(prefix="fof2db-atlas-") as folder:
            path = _os.path.join(folder, "atlas.nc")
            self.to_netcdf(path)
            return xarray.load_dataset(path)

    def __repr__(self):
        fdr = self._result["fdr"]["station_cells"]
        return (f"<fof2db.Atlas {len(self._result['cells'])} cells, {fdr['tested']} station-cells, "
                f"{fdr['significant_after']} significant after FDR>")


class Station:
    """A station of the database with its whole cube, read once when made."""

    def __init__(self, station):
        self._station = station

    code = property(lambda self: self._station.code, doc="The station's code.")
    years = property(lambda self: self._station.years, doc="The years, in the year list's order.")

    @property
    def cube(self):
        """The hourly foF2 in MHz as a read-only float32 array (years, 12, 31, 24):
        year (in ``years`` order), month, day and UT hour; 0 (or ≤ 1) is no value.
        A view of the loaded data, not a copy: it keeps the station's data alive."""
        return self._station.cube

    def hourly(self):
        """Every hour of the station's years as a DataFrame indexed by the UTC time:
        fof2 (MHz, NaN where there is no value), year, month, day and ut_hour."""
        h = self._station.hourly()
        index = _pd.DatetimeIndex(_pd.to_datetime(h["time"], unit="s", utc=True), name="time")
        return _pd.DataFrame({k: h[k] for k in ("fof2", "year", "month", "day", "ut_hour")}, index=index)

    def to_xarray(self):
        """The hourly foF2 as an xarray Dataset: fof2 (MHz, NaN where there is no
        value) over the dimensions time (the day, UTC) and ut_hour. xarray is
        imported only here."""
        xarray = _xarray()
        hourly = self.hourly()
        table = _pd.DataFrame({"time": hourly.index.floor("D").tz_convert(None), "ut_hour": hourly["ut_hour"].to_numpy(),
                               "fof2": hourly["fof2"].to_numpy()}).pivot(index="time", columns="ut_hour", values="fof2")
        data = xarray.Dataset({"fof2": (("time", "ut_hour"), table.to_numpy(_np.float32))},
                              coords={"time": table.index.to_numpy(), "ut_hour": table.columns.to_numpy()})
        data["fof2"].attrs.update(units="MHz", long_name="critical frequency of the F2 layer")
        data["time"].attrs["timezone"] = "UTC"
        data.attrs["station"] = self.code
        return data

    def fit(self, month, hour, **options):
        """The least-squares fit of the station for a month (1–12) and local hour
        (0–23), as ``fof2db-cli fit STATION --month M --hour H``.
        """
        return _made(self._station.fit(_options("fit", month, hour, **options)))

    fit.__doc__ += _FIT_OPTIONS

    def epoch(self, events=None, ap_storms=None, before=2, after=4):
        """Superposed epochs of storms, as ``fof2db-cli epoch STATION --json``: for
        each hour from −24·before to +24·after about the key times, the relative
        departure of foF2 from its 27-day running median at that UT hour, its mean,
        median and quartiles over the events and n; a DataFrame indexed by
        offset_h, whose ``attrs["events"]`` lists the key times. The key times are
        events (UTC timestamps or strings pandas reads, to the whole hour), or the
        storm onsets of the daily Ap: 00 UT of a day with Ap ≥ ap_storms (50)
        after three days of Ap < 20."""
        if events is not None and ap_storms is not None:
            raise ValueError(_say("events или ap_storms, не оба", "events or ap_storms, not both"))
        keys = None
        if events is not None:
            times = _pd.to_datetime(list(events), utc=True)
            if (times != times.floor("h")).any():
                raise ValueError(_say("events: ключевые моменты — целые часы UT", "events: key times are whole UT hours"))
            keys = [(t.year, t.month, t.day, t.hour) for t in times]
        result = self._station.epoch(keys, 50.0 if ap_storms is None else _real("ap_storms", ap_storms, 1, 400),
                                     _integer("before", before, 0, 30), _integer("after", after, 0, 30))
        frame = _pd.DataFrame({k: result[k] for k in ("offset_h", "n", "mean", "median", "q1", "q3")}).set_index("offset_h")
        frame.attrs["events"] = [_pd.Timestamp(year=y, month=m, day=d, hour=h, tz="UTC") for y, m, d, h in result["events"]]
        return frame

    def series(self, month, hour, quantity="fof2", **options):
        """The pairs a fit of the month and hour takes: a DataFrame of date, ut_hour,
        value (the quantity) and proxy; the options are the fit's."""
        options = _options("series", month, hour, quantity=quantity, **options)
        fit = self._station.fit(options)
        return _pairs_frame(fit.pairs())

    def __repr__(self):
        return f"<fof2db.Station {self.code}, {len(self.years)} years>"


class Database:
    """A database: its working folder (coord.txt, f107.bin, ap.bin) and the
    stations' folders in ../../base58/ of it."""

    def __init__(self, folder):
        if not isinstance(folder, (str, _os.PathLike)):
            raise TypeError(_say(f"folder: ожидается путь, получено {type(folder).__name__}", f"folder: a path expected, got {type(folder).__name__}"))
        self._db = _fof2db.Database(_fof2db.working_folder(_os.fspath(folder)))

    folder = property(lambda self: self._db.folder, doc="The working folder.")
    notes = property(lambda self: list(self._db.notes), doc="The notes of opening it (skipped lines and the like).")

    def stations(self):
        """The catalogue: a DataFrame indexed by the station's position, with code,
        name, lon, lat and the years its year list holds (first, last, count)."""
        s = self._db.stations()
        frame = _pd.DataFrame({k: s[k] for k in ("code", "name", "lon", "lat", "first", "last", "count")})
        frame.index.name = "index"
        return frame

    def flux(self):
        """The flux record by day: f107, f107a (its 81-day mean) and p as the fits take
        them (NaN where not defined), and ap where ap.bin exists. The index is the
        day's start in UTC, time-zone aware as hourly()'s, so that the two join."""
        f = self._db.flux()
        index = _pd.DatetimeIndex(_pd.to_datetime(f["day"], unit="D", utc=True), name="date")
        return _pd.DataFrame({k: f[k] for k in ("f107", "f107a", "p", "ap") if k in f}, index=index)

    def station(self, station):
        """A station by its code (any case, when unambiguous) or catalogue index."""
        return Station(self._db.station(_station(self._db, station)))

    def band(self, step, band, month, hour, **options):
        """The fit of every station of a latitude band (band B of step S degrees),
        as ``fof2db-cli band --step S --band B --month M --hour H``.
        """
        step = _integer("step", step, 1, 180)
        return _made(self._db.band(step, _integer("band", band, 0, 180 // step - 1),
                                   _options("band", month, hour, **options)))

    band.__doc__ += _FIT_OPTIONS

    def table(self, station, as_xarray=False, **options):
        """The 12 × 24 fits of a station: a DataFrame indexed by (month, local_hour)
        with slope, intercept, r, sd and n; NaN (n 0) where a cell has no fit. With
        trend=..., each cell's trend too: per_decade, se_robust, ci95_robust_lo,
        ci95_robust_hi and years. With as_xarray=True, an xarray Dataset of the same
        with the dimensions month and local_hour (xarray is imported only then).
        The options are the fit's, without month and hour."""
        cells = self._db.table(_station(self._db, station), _options("table", 1, 0, **_unresampled("table", options)))
        if _flag("as_xarray", as_xarray):
            data = _xarray().Dataset({name: (("month", "local_hour"), values) for name, values in cells.items()},
                                  coords={"month": _np.arange(1, 13), "local_hour": _np.arange(24)})
            for name in data.data_vars:
                data[name].attrs["units"] = _TABLE_UNITS.get(name, "")
            return data
        index = _pd.MultiIndex.from_product([range(1, 13), range(24)], names=["month", "local_hour"])
        return _pd.DataFrame({name: values.reshape(-1) for name, values in cells.items()}, index=index)

    def trends(self, month, hour, min_years=11, panel=False, **options):
        """Every station's trend for the month and hour, as ``fof2db-cli trends --json``:
        a DataFrame of the stations (with code), whose ``attrs`` hold ``mean`` (the
        weighted and random-effects means), ``skipped`` (the stations left out and why)
        and, with panel=True, ``panel``: one trend common to all stations with
        Driscoll–Kraay errors across stations and years (``trends --panel``)."""
        options.setdefault("trend", True)
        if options.get("model") == "hysteresis" and panel:  # each station's model, not the panel's
            raise ValueError(_say('model="hysteresis" — модель одной станции по её дням: без panel',
                                  'model="hysteresis" is one station\'s model of its days: not with panel'))
        result = _json.loads(self._db.trends(_integer("min_years", min_years, 2, 1000), _flag("panel", panel),
                                             _options("trends", month, hour, trend_always=True,
                                                      **_stationwise("trends", options))))
        frame = _tidy(_pd.DataFrame(result["stations"]))
        frame.attrs["mean"] = result["mean"]
        frame.attrs["skipped"] = result["skipped"]
        if panel:
            frame.attrs["panel"] = result["panel"]
        return frame

    def atlas(self, months=None, hours=None, min_years=11, fdr=0.10, **options):
        """The trend of every station, month (1–12) and local hour, as ``fof2db-cli
        atlas``: each station's cube read once, each cell's trends as trends() makes
        them, with p-values, the Benjamini–Hochberg decision at false-discovery rate
        fdr and the sign test. months and hours: lists, all of them by default.
        The options are the fit's, without month and hour."""
        options.setdefault("trend", True)
        if _real("fdr", fdr, 0, 1) == 0:
            raise ValueError(_say("fdr: ожидается число больше 0 до 1, получено 0", "fdr: a number above 0 up to 1 expected, got 0"))
        made = self._db.atlas([m - 1 for m in _int_list("months", months, 1, 12)],
                              _int_list("hours", hours, 0, 23), _integer("min_years", min_years, 2, 1000), fdr,
                              _options("atlas", 1, 0, trend_always=True, **_stationwise("atlas", options)))
        return Atlas(made)

    def model(self, lat, lon, month, ut, year=2000, day=None, ig12=None, f107=None, maps="ursi", ig12_source=None):
        """The reference model's foF2 (MHz) at a point, as ``fof2db-cli model --json``:
        lat, lon in degrees, month 1–12, ut in hours, the year of the field and of
        the activity; the activity IG12 given, or from a 12-month mean F10.7, or
        else from the flux record; with day (1–31), between the mid-month maps.
        The coordinates are taken as 32-bit floats, as the catalogue and the
        command line hold them."""
        if ig12 is not None and f107 is not None:
            raise ValueError(_say("ig12 или f107, не оба", "ig12 or f107, not both"))
        if ig12_source is not None and (ig12 is not None or f107 is not None):
            raise ValueError(_say("ig12_source выбирает запись, а ig12 и f107 дают индекс сами", "ig12_source chooses a record, and ig12 and f107 give the index themselves"))
        lat, lon = (float(_np.float32(_real(n, v, low, high))) for n, v, low, high in
                    (("lat", lat, -90, 90), ("lon", lon, -360, 360)))
        return self._db.model(lat, lon,
                              _integer("year", year, 1900, 2100), _integer("month", month, 1, 12),
                              _real("ut", ut, 0, 24), None if day is None else _integer("day", day, 1, 31),
                              None if ig12 is None else _real("ig12", ig12, -50, 400),
                              None if f107 is None else _positive("f107", f107, 10000),
                              _choice("maps", maps, ("ursi", "ccir")),
                              None if ig12_source is None else _choice("ig12_source", ig12_source, ("f107", "record")))

    def __repr__(self):
        return f"<fof2db.Database {self.folder}>"


def show_versions(db=None):
    """Prints the program's version, the reference model's maps and field, and,
    with db, its flux record's kind and span."""
    print(f"fof2db {__version__}")
    print(f"model: CCIR (1967) and URSI (1988) foF2 maps, IGRF-14 field, in {data_folder()}")
    if db is not None:
        flux = db.flux()["f107"].dropna()
        kind_file = _os.path.join(db.folder, "f107.kind")
        kind = _read_text(kind_file).strip() if _os.path.exists(kind_file) else "observed"
        print(f"flux record of {db.folder}: {kind} F10.7 from {flux.index[0]:%Y-%m-%d} to "
              f"{flux.index[-1]:%Y-%m-%d}, {len(flux)} days")


def open(folder):
    """The database at ``folder``: its working folder (as fof2db-cli's -C) or its
    root, the folder that holds home/fof2db and base58."""
    return Database(folder)


def create(folder):
    """A new, empty database at ``folder``, as ``fof2db-cli init``: the working
    folder folder/home/fof2db with an empty catalogue and the program's flux and
    Ap records, the stations in folder/base58. A folder that holds a database
    already is refused. Returns the Database, ready for import_station."""
    if not isinstance(folder, (str, _os.PathLike)):
        raise TypeError(_say(f"folder: ожидается путь, получено {type(folder).__name__}", f"folder: a path expected, got {type(folder).__name__}"))
    return Database(_fof2db.init_database(_os.fspath(folder)))


def import_station(db, files, station=None, format=None, column=None, min_cs=0, name=None, lon=None, lat=None,
                   replace=False, keep_qualified=False, force_station=False):
    """Imports archive files into a station, as ``fof2db-cli import``: the same
    formats (ASWFC, DIDBase and CSV listings, .gz), options and summary. Without
    station the code is the listing's location line's. A new station needs
    name, lon and lat together. Returns a dict of the summary lines, the rejected
    lines and the warnings; nothing is written when the import fails. A listing
    whose Location line names another station, or a place more than 0.5° from the
    catalogue's, is refused unless force_station=True."""
    if not isinstance(db, Database):
        raise TypeError(_say("db: ожидается fof2db.Database", "db: a fof2db.Database expected"))
    if isinstance(files, (str, _os.PathLike)):
        files = [files]
    if not isinstance(files, (list, tuple)) or not all(isinstance(f, (str, _os.PathLike)) for f in files):
        raise TypeError(_say(f"files: ожидается путь или список путей, получено {type(files).__name__}", f"files: a path or a list of paths expected, got {type(files).__name__}"))
    if station is not None:
        _text("station", station)
    files = [_os.path.abspath(_os.fspath(f)) for f in files]
    if not files:
        raise ValueError(_say("files: ни одного файла", "files: no file"))
    given = sum(v is not None for v in (name, lon, lat))
    if given not in (0, 3):
        raise ValueError(_say("name, lon и lat даются вместе", "name, lon and lat go together"))
    return db._db.import_files(
        "" if station is None else station, files,
        None if format is None else _choice("format", format, ("aswfc", "csv", "iiwg", "saoxml", "sao", "nict")),
        None if column is None else _integer("column", column, 2, 1000), _integer("min_cs", min_cs, -1, 999),
        None if name is None else _text("name", name), None if lon is None else _real("lon", lon, -360, 360),
        None if lat is None else _real("lat", lat, -90, 90), _flag("replace", replace),
        _flag("keep_qualified", keep_qualified), _flag("force_station", force_station))
