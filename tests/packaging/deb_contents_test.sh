#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks what it installs.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/fof2db_*_amd64.deb "$out"/fof2db_*.deb 2>/dev/null | head -n 1)
files=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sort)
expected=$(printf '%s\n' ./usr/bin/fof2db ./usr/bin/fof2db-cli ./usr/share/applications/fof2db.desktop \
  ./usr/share/icons/hicolor/scalable/apps/fof2db.svg ./usr/share/doc/fof2db/copyright \
  ./usr/share/doc/fof2db/changelog.gz ./usr/share/man/man1/fof2db.1.gz ./usr/share/man/man1/fof2db-cli.1.gz | sort)
if [ "$files" != "$expected" ]; then
  echo "package holds:"; echo "$files"; echo "expected:"; echo "$expected"; exit 1
fi
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqcustomplot2.1-qt6; do
  case "$depends" in *"$lib"*) ;; *) echo "Depends lacks $lib: $depends"; exit 1 ;; esac
done
echo "package files and dependencies as expected"
