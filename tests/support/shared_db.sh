#!/usr/bin/env bash
# The small demo database shared by the tests, read-only to them.
#   shared_db.sh make MAKE_DEMO_DATA DIR   makes it afresh, records its files, takes the write bits away
#   shared_db.sh check DIR                 fails when a file in it was added, removed or changed
# Root ignores the write bits, so the record is checked after the tests as well.
set -euo pipefail
listing() { (cd "$1" && find . -printf '%y %p %s %T@\n' | LC_ALL=C sort); }
case "$1" in
make)
  [ -e "$3" ] && chmod -R u+w "$3" && rm -rf "$3"
  "$2" --small "$3" >/dev/null
  listing "$3" >"$3.listing"
  chmod -R a-w "$3"
  ;;
check)
  if ! listing "$2" | diff "$2.listing" - >&2; then
    echo "a test wrote into the shared database $2 (lines above: < before, > now)" >&2
    exit 1
  fi
  ;;
esac
