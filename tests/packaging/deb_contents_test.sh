#!/usr/bin/env bash
# Builds the Debian package from a build folder, checks what it installs, then
# runs the installed programs from the package extracted into a scratch root.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/fof2db_*_amd64.deb "$out"/fof2db_*.deb 2>/dev/null | head -n 1)
files=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sort)
expected=$(printf '%s\n' ./usr/bin/fof2db ./usr/bin/fof2db-cli ./usr/bin/fof2db-make-demo-data \
  ./usr/share/applications/fof2db.desktop ./usr/share/icons/hicolor/scalable/apps/fof2db.svg \
  ./usr/share/doc/fof2db/copyright ./usr/share/doc/fof2db/changelog.gz \
  $(for dir in man1 en/man1; do for page in fof2db fof2db-cli fof2db-make-demo-data; do
      echo "./usr/share/man/$dir/$page.1.gz"; done; done) \
  ./usr/share/fof2db/f107.bin ./usr/share/fof2db/f107-adjusted.bin ./usr/share/fof2db/ap.bin \
  ./usr/share/fof2db/translations/fof2db_en.qm \
  $(cd "$(dirname "$0")/../../data" && find maps -type f | sed 's|^|./usr/share/fof2db/|') \
  $([ -d "$build/python/fof2db" ] && cd "$build/python/fof2db" && ls | sed 's|^|./usr/lib/python3/dist-packages/fof2db/|') | sort)
if [ "$files" != "$expected" ]; then
  echo "package holds:"; echo "$files"; echo "expected:"; echo "$expected"; exit 1
fi
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqcustomplot2.1-qt6 zlib1g; do
  case "$depends" in *"$lib"*) ;; *) echo "Depends lacks $lib: $depends"; exit 1 ;; esac
done

root="$out/root"
dpkg-deb -x "$deb" "$root"
# The generator finds the bundled data beside itself, in the package's share folder.
"$root/usr/bin/fof2db-make-demo-data" --small "$out/db" >/dev/null
cmp "$root/usr/share/fof2db/ap.bin" "$out/db/home/fof2db/ap.bin"
"$root/usr/bin/fof2db-cli" -C "$out/db/home/fof2db" fit --index 187 --month 3 --hour 12 | grep -q ' M02 LT12 fof2='
QT_QPA_PLATFORM=offscreen "$root/usr/bin/fof2db" --screenshot "$out/shot.png" "$out/db/home/fof2db" 2>/dev/null
[ -s "$out/shot.png" ]
# The manual pages: Russian, and English for an English locale.
zcat "$root/usr/share/man/man1/fof2db-cli.1.gz" | grep -q '^\.SH ПРИМЕР'
zcat "$root/usr/share/man/en/man1/fof2db-cli.1.gz" | grep -q '^\.SH EXAMPLE'
# The model finds its maps and field in the package's share folder.
"$root/usr/bin/fof2db-cli" model --lat 50 --lon 10 --month 3 --hour 12 --ig12 50 | grep -q '^foF2=[0-9.]* MHz' 
# The Python module, with the maps found from where it is installed.
if [ -d "$build/python/fof2db" ]; then
  (cd "$out" && PYTHONPATH="$root/usr/lib/python3/dist-packages" /usr/bin/python3 -c "
import fof2db
db = fof2db.open('db/home/fof2db')
assert ' M02 LT12 fof2=' in db.station(187).fit(3, 12).report
assert db.model(50, 10, 3, 12, ig12=50)['fof2'] > 1
print(fof2db.__file__)
print(fof2db.data_folder())" > "$out/python.txt")
  grep -qx "$root/usr/lib/python3/dist-packages/fof2db/__init__.py" "$out/python.txt"
  grep -qx "$root/usr/share/fof2db" "$out/python.txt"
fi
echo "package files, dependencies and installed programs as expected"
