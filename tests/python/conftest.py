# fof2db — GPL-3.0-or-later
# The module built in the tree, the command line beside it and the shared small
# demo database (read-only: a test that writes copies what it needs).
import json
import os
import shutil
import subprocess

import pytest

CLI = os.environ["FOF2DB_CLI"]
SMALL_DB = os.environ["FOF2DB_SMALL_DB"]
MAKE_DEMO = os.environ["FOF2DB_MAKE_DEMO"]


def cli(*args, folder=SMALL_DB, status=0):
    """fof2db-cli -C folder ARGS: its stdout, after checking its exit status."""
    run = subprocess.run([CLI, "-C", folder, *map(str, args)], capture_output=True, text=True)
    assert run.returncode == status, run.stderr
    return run.stdout


def cli_json(*args, **kwargs):
    return json.loads(cli(*args, "--json", **kwargs))


@pytest.fixture
def db():
    import fof2db
    return fof2db.open(SMALL_DB)


@pytest.fixture(scope="session")
def full_db(tmp_path_factory):
    """The whole demo database, decades of every station: made once, read only."""
    root = tmp_path_factory.mktemp("demo")
    subprocess.run([MAKE_DEMO, root], check=True, capture_output=True)
    return str(root / "home" / "fof2db")


@pytest.fixture
def own_db(tmp_path):
    """A database of its own: the catalogue, the flux and Ap, and the station RO556."""
    home = tmp_path / "home" / "fof2db"
    home.mkdir(parents=True)
    for name in ("coord.txt", "f107.bin", "f107.kind", "ap.bin"):
        if os.path.exists(os.path.join(SMALL_DB, name)):
            shutil.copyfile(os.path.join(SMALL_DB, name), home / name)
    base = tmp_path / "base58"
    # Plain copies, writable whatever the shared database's modes.
    shutil.copytree(os.path.join(SMALL_DB, "..", "..", "base58", "RO556"), base / "RO556",
                    copy_function=shutil.copyfile)
    return home
