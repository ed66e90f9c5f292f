# fof2db — GPL-3.0-or-later
# The module against fof2db-cli: the same selections give the same numbers, to
# the digit; its errors; the cube's lifetime; the hourly frame against export.
import gc
import itertools
import shutil
import json
import math
import os
import re

import numpy as np
import pandas as pd
import pytest

import fof2db
from conftest import SMALL_DB, cli, cli_json


FITS = [  # (station, month, hour, keyword arguments, the same as CLI options)
    ("RO556", 3, 12, {}, []),
    ("RO556", 6, 0, {"proxy": "f107a"}, ["--proxy", "f107a"]),
    ("ro556", 12, 7, {"quantity": "ne"}, ["--ne"]),
    ("RO556", 3, 12, {"trend": True, "model": "quadratic"}, ["--trend", "--model", "quadratic"]),
    ("RO556", 9, 15, {"quantity": "dfof2", "maps": "ccir", "daily": True},
     ["--quantity", "dfof2", "--maps", "ccir", "--daily"]),
    ("RO556", 3, 12, {"years": (1979, 1980), "max_ap": 20, "median": False}, ["--years", "1979:1980", "--max-ap", "20"]),
    (0, 1, 12, {"trend": "joint", "bootstrap": 50, "seed": 7}, ["--trend=joint", "--bootstrap", "50", "--seed", "7"]),
    ("RO556", 3, 12, {"drop_bursts": True}, ["--drop-bursts"]),
    ("RO556", 3, 12, {"drop_bursts": 1.2}, ["--drop-bursts=1.2"]),
]


@pytest.mark.parametrize("station,month,hour,kwargs,options", FITS)
def test_a_fit_is_the_command_lines_fit(db, station, month, hour, kwargs, options):
    where = ["--index", station] if isinstance(station, int) else [station]
    r = db.station(station).fit(month=month, hour=hour, **kwargs)
    expected = cli_json("fit", *where, "--month", month, "--hour", hour, *options)
    assert r.as_dict() == expected
    assert r.report == expected["report"]
    assert r.report == cli("fit", *where, "--month", month, "--hour", hour, *options).splitlines()[0]
    assert r.slope == expected["slope"] and r.intercept == expected["intercept"]


@pytest.mark.parametrize("bootstrap,trend,median,points", itertools.product([0, 40], [None, "two-step"], [False, True],
                                                                           [False, True]))
def test_every_combination_of_the_resampling_options_gives_one_answer(full_db, tmp_path, bootstrap, trend, median,
                                                                      points):
    kwargs = {"bootstrap": bootstrap, "trend": trend, "median": median}
    options = (["--bootstrap", bootstrap] if bootstrap else []) + ([f"--trend={trend}"] if trend else []) + \
        (["--median"] if median else [])
    alone = cli_json("fit", "RO556", "--month", 3, "--hour", 12, *options, folder=full_db)
    if points:
        options += ["--points", tmp_path / "pairs.csv"]
    expected = cli_json("fit", "RO556", "--month", 3, "--hour", 12, *options, folder=full_db)
    assert expected == alone
    assert fof2db.open(full_db).station("RO556").fit(month=3, hour=12, **kwargs).as_dict() == expected
    if bootstrap:
        low, high = expected["bootstrap"]["slope_ci95"]
        assert low < expected["slope"] < high


def test_a_band_and_the_pairs_are_the_command_lines(db, tmp_path):
    band = db.band(step=10, band=14, month=3, hour=12, quantity="rfof2")
    assert band.as_dict() == cli_json("band", "--step", 10, "--band", 14, "--month", 3, "--hour", 12,
                                      "--quantity", "rfof2")
    points = tmp_path / "pairs.csv"
    cli("fit", "RO556", "--month", 3, "--hour", 12, "--points", points)
    expected = pd.read_csv(points)
    series = db.station("RO556").series(3, 12)
    assert list(series["date"].dt.strftime("%Y-%m-%d")) == list(expected["date"])
    assert list(series["ut_hour"]) == list(expected["hour"])
    assert np.array_equal(series["value"].to_numpy(), expected["value"].to_numpy(np.float32))


def test_table_trends_and_model_are_the_command_lines(db, full_db):
    table = db.table("RO556")
    cells = cli_json("table", "RO556")["cells"]
    assert table.shape == (288, 5) and table.index.names == ["month", "local_hour"]
    for cell in cells:
        row = table.loc[(cell["month"], cell["local_hour"])]
        if "slope" in cell:
            assert row["slope"] == cell["slope"] and row["n"] == cell["n"]
        else:
            assert math.isnan(row["slope"]) and row["n"] == 0
    labelled = db.table("RO556", as_xarray=True)
    assert labelled["slope"].dims == ("month", "local_hour") and labelled["n"].sel(month=3, local_hour=12) == table.loc[(3, 12), "n"]
    trends = fof2db.open(full_db).trends(month=3, hour=12, min_years=2, panel=True)
    expected = cli_json("trends", "--month", 3, "--hour", 12, "--min-years", 2, "--panel", folder=full_db)
    # The same stations, each interval as two columns.
    assert "ci95_robust" not in trends and {"ci95_robust_lo", "ci95_robust_hi"} <= set(trends.columns)
    tidy = [{k: v for k, v in s.items() if not isinstance(v, list)} |
            {f"{k}_{end}": v[i] for k, v in s.items() if isinstance(v, list) for i, end in enumerate(("lo", "hi"))}
            for s in expected["stations"]]
    assert trends.to_dict("records") == [{k: row[k] for k in trends.columns} for row in tidy]
    # A table with the trend gives each cell's trend, as the CLI's table --trend --json.
    with_trend = fof2db.open(full_db).table("RO556", trend=True)
    cell = [c for c in cli_json("table", "RO556", "--trend", folder=full_db)["cells"]
            if c["month"] == 3 and c["local_hour"] == 12][0]
    assert with_trend.loc[(3, 12), "per_decade"] == cell["trend"]["per_decade"]
    assert [with_trend.loc[(3, 12), "ci95_robust_lo"], with_trend.loc[(3, 12), "ci95_robust_hi"]] == cell["trend"]["ci95_robust"]
    assert trends.attrs["mean"] == expected["mean"]
    assert trends.attrs["panel"] == expected["panel"] and expected["panel"]["stations"] == len(trends)
    model = db.model(55.5, 37.3, month=3, ut=10, year=1979, day=20)
    expected = cli_json("model", "--lat", 55.5, "--lon", 37.3, "--month", 3, "--ut", 10, "--year", 1979, "--day", 20)
    assert model["fof2"] == expected["fof2"] and model["ig12"] == expected["ig12"]
    assert (model["m3000f2"], model["hmf2"]) == (expected["m3000f2"], expected["hmf2"])


def test_the_catalogue_and_the_flux(db):
    stations = db.stations()
    assert len(stations) == 208
    assert stations.loc[187, "code"] == "RO556"
    assert (stations.loc[187, "first"], stations.loc[187, "last"], stations.loc[187, "count"]) == (1957, 1980, 3)
    flux = db.flux()
    assert flux.index[0] == pd.Timestamp("1958-01-01", tz="UTC")  # UTC-aware, as hourly()
    assert {"f107", "f107a", "p", "ap"} <= set(flux.columns)
    day = flux.loc["1979-03-01"]
    assert day["f107"] == np.float32(171.6)
    assert day["p"] == np.float32((day["f107"] + day["f107a"]) / 2) or abs(day["p"] - (day["f107"] + day["f107a"]) / 2) < 1e-4


ERRORS = [  # (call, the exception, words of its message)
    (lambda db: db.station("RO556").fit(month=13, hour=1), ValueError, "month"),
    (lambda db: db.station("RO556").fit(month=3, hour=24), ValueError, "hour"),
    (lambda db: db.station("RO556").fit(month="3", hour=1), TypeError, "month"),
    (lambda db: db.station("RO556").fit(month=3, hour=1, proxy="f10"), ValueError, "proxy"),
    (lambda db: db.station("RO556").fit(month=3, hour=1, min_ap=30, max_ap=10), ValueError, "^min_ap 30 .* max_ap 10"),
    (lambda db: db.station("RO556").fit(month=3, hour=1, colour="red"), TypeError, "colour"),
    (lambda db: db.station(1.5), TypeError, "station"),
    (lambda db: db.station("ZZ999"), fof2db.Error, "ZZ999"),
    (lambda db: db.station(500), ValueError, "station: ожидается от 0 до 207"),
    (lambda db: db.station(2**40), ValueError, "station: ожидается от 0 до 207"),
    (lambda db: db.station(-1), ValueError, "station: ожидается от 0 до 207"),
    (lambda db: db.band(10, 18, month=3, hour=12), ValueError, "band: ожидается от 0 до 17"),
    (lambda db: db.model(91, 0, 3, 12), ValueError, "lat"),
    (lambda db: db.model(50, 0, 3, 12, ig12=50, f107=100), ValueError, "ig12"),
    (lambda db: db.model(50, 0, 2, 12, day=31), ValueError, "day: в месяце 2 года 2000 дней 29"),
    (lambda db: db.model(50, 0, 2, 12, year=1999, day=29), ValueError, "day: в месяце 2 года 1999 дней 28"),
    (lambda db: db.model(50, 0, 3, 12, f107=0), ValueError, "f107"),
    (lambda db: fof2db.import_station(db, "x.txt", "AB123", name=5, lon=1, lat=1), TypeError, "name"),
    (lambda db: fof2db.import_station(db, "x.txt", 5), TypeError, "station"),
    (lambda db: fof2db.import_station(db, "x.txt", column=1), ValueError, "column"),
    (lambda db: fof2db.import_station(db, 5), TypeError, "files"),
    # What the command line refuses: a bootstrap the call would throw away, an option without its own.
    (lambda db: db.table("RO556", bootstrap=10), TypeError, "table\\(\\) не принимает bootstrap"),
    (lambda db: db.trends(3, 12, bootstrap=10), TypeError, "trends\\(\\) не принимает bootstrap"),
    (lambda db: db.station("RO556").fit(month=3, hour=12, seed=3), ValueError, "seed действует только с bootstrap"),
    (lambda db: db.station("RO556").fit(month=3, hour=12, hac_lags=3), ValueError, "hac_lags"),
    (lambda db: db.station("RO556").fit(month=3, hour=12, maps="ccir"), ValueError, "maps"),
    (lambda db: db.station("RO556").fit(month=3, hour=12, daily=True), ValueError, "daily"),
]


@pytest.mark.parametrize("call,error,words", ERRORS)
def test_errors_name_what_is_wrong(db, call, error, words):
    with pytest.raises(error, match=words):
        call(db)


def test_too_few_pairs_carries_n(db):
    cli("fit", "RO556", "--month", 3, "--hour", 12, "--max-ap", 0, status=3)
    with pytest.raises(fof2db.TooFewPairs) as caught:
        db.station("RO556").fit(month=3, hour=12, max_ap=0)
    assert isinstance(caught.value, fof2db.Error) and isinstance(caught.value, RuntimeError)
    assert 0 <= caught.value.n <= 10
    assert "мало пар" in str(caught.value)


def test_a_corrupt_or_missing_database_is_an_error(tmp_path, own_db):
    (tmp_path / "empty").mkdir()
    with pytest.raises(fof2db.Error, match="coord.txt"):
        fof2db.open(tmp_path / "empty")  # no catalogue
    with pytest.raises(fof2db.Error):
        fof2db.open(tmp_path / "none")
    db = fof2db.open(own_db)
    folder = own_db / ".." / ".." / "base58" / "RO556"
    (folder / "fof2.dat").write_bytes(b"\0" * 10)  # cut short: read as far as it goes, the rest no value
    assert np.all(db.station("RO556").cube == 0)
    (folder / "fof2.dat").unlink()
    (folder / "fof2.dat").mkdir()  # a cube that cannot be read
    with pytest.raises(fof2db.Error, match="fof2.dat"):
        db.station("RO556")
    with pytest.raises(fof2db.Error, match="fof2.dat"):
        db.table("RO556")
    (own_db / "f107.bin").unlink()
    with pytest.raises(fof2db.Error, match="f107.bin"):
        fof2db.open(own_db)


def test_the_cube_is_a_view_that_outlives_its_station(db):
    station = db.station("RO556")
    cube = station.cube
    assert cube.dtype == np.float32 and cube.shape == (3, 12, 31, 24)
    assert not cube.flags.owndata and not cube.flags.writeable
    first = cube[1, 2, 0, 10]
    del station
    gc.collect()
    db.station("AR176")  # another station read meanwhile
    assert cube[1, 2, 0, 10] == first == np.float32(10.1)
    with pytest.raises(ValueError):
        cube[0, 0, 0, 0] = 1


def test_hourly_holds_what_export_writes(own_db):
    cli("export", "RO556", "--all-months", "--all-hours", folder=str(own_db))
    rows = (own_db / ".." / ".." / "base58" / "RO556" / "fof2_all.txt").read_text().split("\n")[:-1]
    hourly = fof2db.open(own_db).station("RO556").hourly()
    assert str(hourly.index.tz) == "UTC"
    present = hourly.dropna()
    exported = {}
    for row in rows:
        date, hour, fof2, _, _ = row.split()
        exported[f"{date[6:]}-{date[3:5]}-{date[:2]} {hour}"] = fof2
    shown = {f"{t:%Y-%m-%d %H}": f"{v:.1f}" for t, v in present["fof2"].items() if t.year != 1957}
    assert shown == exported  # export takes the years with flux; 1957 has none
    assert len(hourly) == sum(366 if y % 4 == 0 else 365 for y in (1957, 1979, 1980)) * 24


def test_import_is_the_command_lines_import(tmp_path, own_db):
    listing = tmp_path / "roro.txt"
    listing.write_text("# Global Ionospheric Radio Observatory\n"
                       "# Location: GEO 55.5N 37.3E, URSI-Code RO556 RORO\n"
                       "#Time                     CS   foF2 QD\n"
                       "2019-12-01T00:00:00.000Z  90  5.500 //\n"
                       "2019-12-01T01:07:30.000Z  75  6.250 //\n"
                       "2019-12-02T00:00:00.000Z 999  4.000 //\n")
    other = tmp_path / "other"
    shutil.copytree(own_db / ".." / "..", other, copy_function=shutil.copyfile)
    expected = cli("import", listing, folder=str(other / "home" / "fof2db"))
    db = fof2db.open(own_db)
    report = fof2db.import_station(db, listing)
    # The same lines, each naming the folder it wrote.
    expected = expected.replace(os.path.normpath(other), os.path.normpath(own_db / ".." / ".."))
    assert "\n".join(report["summary"]) + "\n" == expected
    station = db.station("RO556")
    assert station.years[-1] == 2019
    assert station.cube[-1, 11, 0, 0] == np.float32(5.5) and station.cube[-1, 11, 1, 0] == np.float32(4.0)
    with pytest.raises(ValueError, match="вместе"):
        fof2db.import_station(db, listing, name="X")
    with pytest.raises(fof2db.Error):
        fof2db.import_station(db, tmp_path / "missing.txt")


def test_the_example_draws_its_figures(full_db, tmp_path):
    import subprocess
    import sys
    example = os.path.join(os.path.dirname(__file__), "..", "..", "docs", "examples", "trend.py")
    run = subprocess.run([sys.executable, example, full_db, str(tmp_path)], capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    for name in ("trend-map.png", "trend-residuals.png"):
        assert (tmp_path / name).read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


def test_a_trend_line_and_residuals_are_the_cores(full_db, tmp_path):
    db = fof2db.open(full_db)
    fit = db.station("RO556").fit(month=3, hour=12, trend=True)
    points = tmp_path / "pairs.csv"
    cli("fit", "RO556", "--month", 3, "--hour", 12, "--trend", "--points", points, folder=full_db)
    assert np.array_equal(fit.pairs()["residual"].to_numpy(), pd.read_csv(points, float_precision="round_trip")["residual"].to_numpy())
    line = fit.trend_line()
    trend = fit.as_dict()["trend"]
    assert line["time"].iloc[0] == trend["t_from"] and line["time"].iloc[-1] == trend["t_to"]
    assert db.station("RO556").fit(month=3, hour=12).trend_line() is None


def _listing(folder, code, day):
    listing = folder / f"{code}-{day}.txt"
    listing.write_text("#Time CS foF2\n"
                       + "".join(f"2019-12-{day:02d}T{h:02d}:00:00Z 90 {5 + h / 10:.1f}\n" for h in range(24)))
    return listing


def test_threads_share_a_database_and_no_process_state(tmp_path, own_db):
    """Imports, lookups and fits from several threads: each gets what it would get
    alone, and the process's current folder is never moved."""
    import threading
    db = fof2db.open(own_db)
    expected = db.station("RO556").fit(month=3, hour=12, trend=True).as_dict()
    here = os.getcwd()
    failures = []

    def run(work):
        try:
            for _ in range(5):
                work()
        except Exception as e:  # noqa: BLE001 - every failure is the test's
            failures.append(repr(e))

    def fits():
        assert db.station("RO556").fit(month=3, hour=12, trend=True).as_dict() == expected

    def lookups():
        assert db.station("ro556").code == "RO556" and len(db.stations()) >= 1
        assert os.getcwd() == here

    codes = list(db.stations()["code"][:4])  # stations of the catalogue without files yet

    def imports(code):
        return lambda: fof2db.import_station(db, _listing(tmp_path, code, 1), code)

    threads = [threading.Thread(target=run, args=(w,)) for w in [fits, fits, lookups, lookups] +
               [imports(code) for code in codes]]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert failures == []
    for code in codes:
        assert db.station(code).years == [2019]
    assert os.getcwd() == here


def test_a_long_call_stops_at_ctrl_c(full_db):
    """Ctrl-C ends a bootstrap of a million draws (half a minute) in its first second:
    the interrupt is taken between draws, not after the last."""
    import _thread
    import threading
    import time
    station = fof2db.open(full_db).station("RO556")
    threading.Timer(0.2, _thread.interrupt_main).start()
    start = time.monotonic()
    with pytest.raises(KeyboardInterrupt):
        station.fit(month=3, hour=12, bootstrap=10**6)
    assert time.monotonic() - start < 10


def test_a_deleted_current_folder_changes_nothing(tmp_path, own_db):
    gone = tmp_path / "gone"
    gone.mkdir()
    here = os.getcwd()
    db = fof2db.open(own_db)
    os.chdir(gone)
    try:
        gone.rmdir()
        assert db.station("RO556").fit(month=3, hour=12).n > 10
        assert fof2db.open(own_db).station("RO556").code == "RO556"
    finally:
        os.chdir(here)


def test_a_new_database_is_made_imported_into_and_fitted(tmp_path):
    listing = tmp_path / "new.csv"
    listing.write_text("time,foF2\n" + "".join(f"2020-03-{d:02d}T12:00,{5 + 0.1 * d:.1f}\n" for d in range(1, 21)))
    db = fof2db.create(tmp_path / "new")
    assert db.folder == tmp_path / "new" / "home" / "fof2db"
    assert len(db.stations()) == 0
    with pytest.raises(fof2db.Error, match="нужны name=, lon= и lat="):  # the keywords, not the command line's options
        fof2db.import_station(db, listing, station="NEW01")
    report = fof2db.import_station(db, listing, station="NEW01", name="Somewhere", lon=0, lat=20)
    assert report["summary"][-1] == f"записано в {tmp_path / 'new' / 'base58' / 'NEW01'}"
    again = fof2db.open(tmp_path / "new")  # the root, as well as the working folder
    assert again.folder == db.folder
    assert again.station("NEW01").fit(3, 12).n == 20
    with pytest.raises(fof2db.Error, match="уже есть база"):
        fof2db.create(tmp_path / "new")
    with pytest.raises(fof2db.Error, match="Не указана папка"):
        fof2db.create("")


def test_messages_name_the_keywords_not_the_command_lines_options(tmp_path, db):
    new = fof2db.create(tmp_path / "new")
    unknown = tmp_path / "unknown.txt"
    unknown.write_text("hello\n")
    columns = tmp_path / "columns.csv"
    columns.write_text("time,abc\n2020-03-01T12:00,5\n")
    scored = tmp_path / "scored.txt"
    scored.write_text("# Location: GEO 18.5N 292.9E, URSI-Code PRJ18 RAMEY\n#Time CS foF2 QD\n"
                      "2020-03-01T12:00:00.000Z 0 5.0 //\n")
    for call, said in [
            (lambda: fof2db.import_station(new, unknown, "AB123", name="A", lon=1, lat=2), "format="),
            (lambda: fof2db.import_station(new, columns, "AB123", name="A", lon=1, lat=2), "column=N"),
            (lambda: db.model(lat=50, lon=30, year=2036, month=6, ut=12), "задайте f107 или ig12")]:
        with pytest.raises(fof2db.Error) as raised:
            call()
        assert said in str(raised.value) and "--" not in str(raised.value)
    warnings = fof2db.import_station(new, scored)["warnings"]
    assert any("их отбрасывает min_cs=1" in w for w in warnings), warnings


def test_english_messages_hold_no_russian(tmp_path, db):
    cyrillic = re.compile("[\u0400-\u04FF]")
    fof2db.set_language("en")
    try:
        (tmp_path / "empty").mkdir()
        failing = [lambda: fof2db.open(tmp_path / "empty"), lambda: db.station("ZZ999"),
                   lambda: db.station("RO556").fit(13, 12), lambda: db.station("RO556").fit(3, 12, years=(2030, 2031)),
                   lambda: db.station("RO556").fit(3, 12, max_ap="x"), lambda: db.band(step=10, band=30, month=3, hour=12),
                   lambda: fof2db.create(SMALL_DB + "/../.."), lambda: fof2db.set_language("de")]
        for call in failing:
            with pytest.raises(Exception) as error:
                call()
            assert not cyrillic.search(str(error.value)), str(error.value)
    finally:
        fof2db.set_language("ru")
    with pytest.raises(fof2db.Error, match="нет станции"):
        db.station("ZZ999")


def test_a_notebook_finds_versions_labels_and_one_time_convention(db, capsys):
    assert fof2db.__version__ == cli("--version").split()[-1]
    fof2db.show_versions(db)
    shown = capsys.readouterr().out
    assert shown.startswith(f"fof2db {fof2db.__version__}\n") and "IGRF-14" in shown and "observed F10.7 from 1958-01-01" in shown
    station = db.station("RO556")
    joined = station.hourly().join(db.flux())  # both UTC-aware: the day's flux on its first hour
    assert joined.loc["1979-03-01 00:00", "f107"] == db.flux().loc["1979-03-01", "f107"]
    labelled = station.to_xarray()
    assert labelled["fof2"].dims == ("time", "ut_hour") and labelled["fof2"].attrs["units"] == "MHz"
    hourly = station.hourly()
    assert float(labelled["fof2"].sel(time="1979-03-01", ut_hour=9)) == hourly.loc["1979-03-01 09:00", "fof2"]
    with pytest.raises(TypeError, match=r"^fit\(\) не принимает аргумент «max_app»"):
        station.fit(3, 12, max_app=10)
    with pytest.raises(TypeError, match=r"^trends\(\)"):
        db.trends(3, 12, nonsense=1)


def test_the_tutorial_notebook_runs(full_db, tmp_path, monkeypatch):
    import json
    notebook = os.path.join(os.path.dirname(__file__), "..", "..", "docs", "examples", "tutorial.ipynb")
    with open(notebook, encoding="utf-8") as file:
        cells = [cell for cell in json.load(file)["cells"] if cell["cell_type"] == "code"]
    monkeypatch.setenv("FOF2DB_DEMO", os.path.dirname(os.path.dirname(full_db)))  # the root, as a user gives it
    monkeypatch.setenv("FOF2DB_OUTPUT", str(tmp_path))
    scope = {}
    try:
        for cell in cells:  # the code cells in order, as a kernel runs them
            exec(compile("".join(cell["source"]), notebook, "exec"), scope)
    finally:
        fof2db.set_language("ru")
    for name in ("tutorial-fit.png", "tutorial-trends.png"):
        assert (tmp_path / name).read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
    assert len(scope["trends"]) > 10 and scope["table"]["slope"].dims == ("month", "local_hour")


def test_every_characteristic_is_fitted_as_the_command_line_fits_it(tmp_path):
    listing = tmp_path / "new.txt"
    rows = "".join(f"{y}-03-{d:02d}T12:00:00.000Z  90  {5 + 0.1 * d:.3f} //  {3.0 + 0.01 * d:.2f} //  "
                   f"{250 + 2 * d + y - 2000:.0f} //\n" for y in range(2000, 2004) for d in range(1, 29))
    listing.write_text("# Location: GEO 20.0N 0.0E, URSI-Code NEW01 Somewhere\n"
                       "#Time                     CS   foF2 QD  MD QD  hmF2 QD\n" + rows)
    db = fof2db.create(tmp_path / "new")
    report = fof2db.import_station(db, listing)
    assert "hmF2, km: часов импортировано 112, заменено 0" in report["summary"]
    folder = str(tmp_path / "new" / "home" / "fof2db")
    station = db.station("NEW01")
    for kwargs, options in (({"char": "hmF2"}, ["--char", "hmF2"]),
                            ({"char": "m3000f2"}, ["--char", "m3000f2"]),
                            ({"char": "hmF2-m3000", "hm_formula": "shimazaki"},
                             ["--char", "hmF2-m3000", "--hm-formula", "shimazaki"]),
                            ({"quantity": "dM3000F2"}, ["--quantity", "dM3000F2"]),
                            ({"quantity": "dhmF2", "maps": "ccir"}, ["--quantity", "dhmF2", "--maps", "ccir"])):
        fit = station.fit(3, 12, **kwargs)
        assert fit.as_dict() == cli_json("fit", "NEW01", "--month", 3, "--hour", 12, *options, folder=folder)
    assert station.fit(3, 12, char="hmF2").report.startswith("NEW01 M02 LT12 hmF2=")
    assert station.fit(3, 12).report.startswith("NEW01 M02 LT12 fof2=")  # the station's own values stay foF2
    table = db.table("NEW01", char="hmF2")
    assert table.loc[(3, 12), "n"] == 112
    with pytest.raises(ValueError, match="char"):
        station.fit(3, 12, char="hmF1")
    with pytest.raises(ValueError, match="ne есть только у foF2"):
        station.fit(3, 12, char="hmF2", quantity="ne")
    with pytest.raises(ValueError, match="hm_formula действует только"):
        station.fit(3, 12, char="hmF2", hm_formula="dudeney")
    with pytest.raises(ValueError, match="dM3000F2 — отклонение M3000F2 от модели"):
        station.fit(3, 12, char="hmF2", quantity="dM3000F2")
    with pytest.raises(TypeError, match="char"):
        station.fit(3, 12, char=5)


def test_the_sen_trend_as_scipy_and_the_papers_compute_it(full_db):
    """Theil–Sen's slope and Kendall's τ of the residuals' yearly medians as scipy
    gives them, and Hamed and Rao's z and p written here from their paper."""
    from scipy import stats
    fit = fof2db.open(full_db).station("RO556").fit(3, 12, trend="sen")
    trend = fit.as_dict()["trend"]
    pairs = fit.pairs()
    yearly = pairs.groupby(pairs["date"].dt.year)["residual"].agg(["median", "size"])
    yearly = yearly[yearly["size"] >= 5]
    t, y = yearly.index.to_numpy(float), yearly["median"].to_numpy()
    assert trend["method"] == "sen" and trend["years"] == len(t) > 40
    assert trend["per_decade"] == pytest.approx(10 * stats.theilslopes(y, t)[0], rel=1e-9)
    assert trend["intercept"] == pytest.approx(stats.theilslopes(y, t)[1], rel=1e-9)  # median(y) − β·median(t)
    assert trend["tau"] == pytest.approx(stats.kendalltau(t, y)[0], rel=1e-9)
    n, beta = len(y), trend["per_decade"] / 10
    s = sum(np.sign(y[j] - y[i]) for i in range(n) for j in range(i + 1, n))
    ranks = stats.rankdata(y - beta * t)
    deviation = ranks - ranks.mean()
    rho = [np.sum(deviation[:n - k] * deviation[k:]) / np.sum(deviation ** 2) for k in range(1, n - 2)]
    kept = [(k, r) for k, r in enumerate(rho, start=1) if abs(r) > 1.96 / np.sqrt(n)]
    factor = 1 + 2 / (n * (n - 1) * (n - 2)) * sum((n - k) * (n - k - 1) * (n - k - 2) * r for k, r in kept)
    var_s = n * (n - 1) * (2 * n + 5) / 18  # the medians of floats have no ties here
    assert len(set(y)) == n
    assert (trend["s"], trend["var_s"], trend["lags"]) == (s, pytest.approx(var_s), len(kept))
    assert trend["var_s_corrected"] == pytest.approx(var_s * factor, rel=1e-12)
    z = (s - np.sign(s)) / np.sqrt(var_s * factor)
    assert trend["z"] == pytest.approx(z, rel=1e-12)
    assert trend["p"] == pytest.approx(2 * stats.norm.sf(abs(z)), rel=1e-9)
    cli = cli_json("fit", "RO556", "--month", 3, "--hour", 12, "--trend=sen", folder=full_db)
    assert cli["trend"] == trend
    for call in (lambda db: db.band(5, 28, 3, 12, trend="sen"), lambda db: db.trends(3, 12, trend="sen"),
                 lambda db: db.table("RO556", trend="sen"),
                 lambda db: db.station("RO556").fit(3, 12, trend="sen", median=True)):
        with pytest.raises(ValueError, match='trend="sen"'):
            call(fof2db.open(full_db))


def test_a_further_proxy_fits_as_the_command_line_fits_it(tmp_path):
    folder = tmp_path / "db" / "home" / "fof2db"
    db = fof2db.create(tmp_path / "db")
    with open(tmp_path / "f30.txt", "w") as table:
        table.write("# YYYY MM DD F30\n")
        for day in pd.date_range("1957-06-01", "1981-06-30"):
            table.write(f"{day.year} {day.month:02d} {day.day:02d} {70 + (day.dayofyear * 7) % 90}\n")
    cli("flux", "import", "--proxy", "f30", str(tmp_path / "f30.txt"), folder=folder)
    shutil.copytree(SMALL_DB + "/../../base58", tmp_path / "db" / "base58", dirs_exist_ok=True)
    shutil.copy(SMALL_DB + "/coord.txt", folder / "coord.txt")
    station = fof2db.open(folder).station("RO556")
    for proxy in ("f30", "f30a"):
        fit = station.fit(3, 12, proxy=proxy)
        assert fit.as_dict() == cli_json("fit", "RO556", "--month", 3, "--hour", 12, "--proxy", proxy, folder=folder)
        assert fit.as_dict()["proxy"] == proxy
    with pytest.raises(fof2db.Error, match=r"mgii\.bin"):  # a record the database has not
        station.fit(3, 12, proxy="mgii")


def test_the_epochs_as_the_command_line_gives_them(full_db):
    station = fof2db.open(full_db).station("RO556")
    frame = station.epoch(before=1, after=2)
    expected = cli_json("epoch", "RO556", "--before", 1, "--after", 2, folder=full_db)
    assert [t.strftime("%Y-%m-%dT%H") for t in frame.attrs["events"]] == expected["events"]
    assert list(frame.index) == [h["offset_h"] for h in expected["hours"]] == list(range(-24, 49))
    for column in ("n", "mean", "median", "q1", "q3"):
        assert list(frame[column]) == [h[column] for h in expected["hours"]]
    given = station.epoch(events=["1972-08-04T00:00Z", "1960-11-12 13:00"], before=0, after=1)
    assert given.attrs["events"][1] == pd.Timestamp("1960-11-12 13:00", tz="UTC")
    with pytest.raises(ValueError, match="whole UT hours|целые часы"):
        station.epoch(events=["1972-08-04T00:30Z"])
    with pytest.raises(fof2db.Error, match="нет событий"):
        station.epoch(events=[])


def _phases_of_months(db):
    """Each month's phase of the cycle, worked from the flux's monthly means in pandas: True rising, False falling."""
    flux = db.flux()["f107"]
    flux = flux.where(flux > 0)
    days = flux.groupby([flux.index.year, flux.index.month]).agg(["mean", "count", "size"])
    monthly = days["mean"].where(2 * days["count"] >= days["size"]).to_numpy()
    weights = np.r_[0.5, np.ones(11), 0.5]
    smooth = np.full(len(monthly), np.nan)
    for i in range(6, len(monthly) - 6):
        smooth[i] = np.sum(monthly[i - 6:i + 7] * weights) / 12
    rising = {}
    for i, (year, month) in enumerate(days.index):
        if 3 <= i < len(monthly) - 3 and smooth[i + 3] != smooth[i - 3]:
            rising[(year, month)] = smooth[i + 3] > smooth[i - 3]
    return rising


def test_the_phase_of_the_cycle_as_pandas_finds_it(full_db):
    """The rising days' fit, and the hysteresis term, with the phase worked in pandas."""
    db = fof2db.open(full_db)
    rising = _phases_of_months(db)
    fit = db.station("RO556").fit(3, 12, phase="rising")
    pairs = db.station("RO556").fit(3, 12).pairs()
    kept = pairs[[rising.get((d.year, d.month), False) for d in pairs["date"]]]
    slope, intercept = np.polyfit(kept["proxy"], kept["value"], 1)
    assert fit.as_dict()["n"] == len(kept) and fit.as_dict()["filters"]["phase"] == "rising"
    assert fit.as_dict()["slope"] == pytest.approx(slope, rel=1e-5)
    assert fit.as_dict() == cli_json("fit", "RO556", "--month", 3, "--hour", 12, "--phase", "rising", folder=full_db)
    # y = a + b·x + c·s over the days with a phase, by numpy's least squares.
    phased = pairs[[(d.year, d.month) in rising for d in pairs["date"]]]
    s = np.array([1.0 if rising[(d.year, d.month)] else -1.0 for d in phased["date"]])
    design = np.column_stack([np.ones(len(s)), phased["proxy"], s])
    (a, b, c), *_ = np.linalg.lstsq(design, phased["value"].to_numpy(float), rcond=None)
    hysteresis = db.station("RO556").fit(3, 12, model="hysteresis", trend=True).as_dict()["hysteresis"]
    assert (hysteresis["a"], hysteresis["b"], hysteresis["c"]) == (pytest.approx(a, rel=1e-7),
                                                                  pytest.approx(b, rel=1e-7), pytest.approx(c, abs=1e-9))
    assert hysteresis["ci95_c"][0] < c < hysteresis["ci95_c"][1]
    assert (hysteresis["rising"], hysteresis["falling"]) == (int((s > 0).sum()), int((s < 0).sum()))
    for call in (lambda: db.band(5, 28, 3, 12, model="hysteresis"),
                 lambda: db.trends(3, 12, model="hysteresis", panel=True)):
        with pytest.raises(ValueError, match='model="hysteresis"'):
            call()


def test_the_atlas_as_scipy_statsmodels_and_trends_compute_it(full_db, tmp_path):
    """Each station-cell's p from t, the Benjamini–Hochberg decision, the pooled p
    and the Clopper–Pearson share recomputed with scipy and statsmodels; each cell
    is the trends of its month and hour; to_xarray() is the CLI's NetCDF file."""
    from scipy import stats
    from statsmodels.stats.multitest import multipletests
    import xarray
    database = fof2db.open(full_db)
    atlas = database.atlas(months=[3, 9], hours=[0, 12], fdr=0.2)
    rows = atlas.stations
    assert set(zip(rows["month"], rows["local_hour"])) == {(3, 0), (3, 12), (9, 0), (9, 12)}
    p = 2 * stats.t.sf(np.abs(rows["per_decade"] / rows["se_robust"]), rows["df_robust"])
    assert rows["p"].to_numpy() == pytest.approx(p, rel=1e-9)
    rejected = multipletests(rows["p"], alpha=0.2, method="fdr_bh")[0]
    assert (rows["significant_fdr"].to_numpy() == rejected).all()
    assert atlas.fdr["station_cells"] == {"tested": len(rows), "significant_before": int((rows["p"] < 0.05).sum()),
                                          "significant_after": int(rejected.sum())}
    pooled = atlas.pooled
    k = rows.groupby(["month", "local_hour"]).size()
    pooled_p = 2 * stats.t.sf(np.abs(pooled["mean_random"] / pooled["se_random"]), k.loc[pooled.index] - 1)
    assert pooled["p"].to_numpy() == pytest.approx(pooled_p, rel=1e-9)
    negative = int((rows["per_decade"] < 0).sum())
    interval = stats.binomtest(negative, len(rows)).proportion_ci(method="exact")
    sign = atlas.sign_test
    assert (sign["negative"], sign["n"]) == (negative, len(rows))
    assert sign["ci95"] == pytest.approx([interval.low, interval.high], rel=1e-9)
    september = rows[(rows["month"] == 9) & (rows["local_hour"] == 0)]
    trends = database.trends(month=9, hour=0)
    assert september["per_decade"].tolist() == trends["per_decade"].tolist()
    assert pooled.loc[(9, 0), "mean_random"] == trends.attrs["mean"]["mean_random"]

    path = tmp_path / "atlas.nc"
    cli("atlas", "--months", "3,9", "--hours", "0,12", "--fdr", "0.2", "--netcdf", path, folder=full_db)
    from_cli, labelled = xarray.load_dataset(path), atlas.to_xarray()
    for name in ("per_decade", "se_robust", "ci95_lo", "ci95_hi", "p", "significant_fdr", "n", "years",
                 "pooled_per_decade", "pooled_p"):
        xarray.testing.assert_equal(labelled[name], from_cli[name])
    assert labelled.attrs["options"] == from_cli.attrs["options"]
    assert labelled.attrs["flux_record"] == "f107.bin: " + json.loads(labelled.attrs["options"])["flux_record"]
    first = rows.iloc[0]
    cell = labelled.sel(month=first["month"], local_hour=first["local_hour"])
    at = list(labelled["station_code"].values).index(first["code"].encode())
    assert float(cell["per_decade"][at]) == first["per_decade"]
    assert float(cell["ci95_lo"][at]) == first["ci95_robust_lo"]


def test_the_atlas_refuses_what_the_command_line_refuses(db):
    for kwargs, error in (({"months": [3, 3]}, ValueError), ({"months": [13]}, ValueError),
                          ({"hours": "12"}, TypeError), ({"fdr": 0}, ValueError), ({"fdr": float("nan")}, ValueError),
                          ({"trend": "sen"}, ValueError), ({"bootstrap": 10}, TypeError), ({"pooled": True}, TypeError),
                          ({"month": 3}, TypeError), ({"min_years": 1000}, fof2db.Error)):
        with pytest.raises(error):
            db.atlas(**kwargs)
    with pytest.raises(TypeError, match="pooled"):
        db.trends(3, 12, pooled=True)
