#!/usr/bin/env bash
# Checks the Debian package that `make deb` left in build/: lintian finds no error, and the
# package unpacked into a scratch root runs its batch runner on an example to CSV, status 0.
#   tools/check_deb.sh [build folder]
set -euo pipefail
build=${1:-build}
shopt -s nullglob
debs=("$build"/astrelon_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "check_deb: expected one astrelon_*.deb in $build, found ${#debs[@]}" >&2; exit 1; }
deb=${debs[0]}
echo "check_deb: $deb"

lintian --fail-on error --info "$deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for f in usr/bin/astrelon usr/bin/astrelon-batch usr/share/applications/astrelon.desktop \
         usr/share/metainfo/org.example.astrelon.metainfo.xml usr/share/mime/packages/astrelon.xml \
         usr/share/man/man6/astrelon.6.gz usr/share/man/man1/astrelon-batch.1.gz \
         usr/share/doc/astrelon/copyright usr/share/doc/astrelon/changelog.Debian.gz \
         usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/astrelon.png; do
    [ -f "$root/$f" ] || { echo "check_deb: the package lacks /$f" >&2; exit 1; }
done

status=0
"$root/usr/bin/astrelon-batch" "$root/usr/share/astrelon/examples/two-body.scn" --max-frames 100 \
    >"$root/out.csv" 2>"$root/err.txt" || status=$?
if [ "$status" -ne 0 ]; then
    cat "$root/err.txt" >&2
    echo "check_deb: the unpacked astrelon-batch ended with status $status" >&2
    exit 1
fi
header=$(head -n 1 "$root/out.csv")
rows=$(tail -n +2 "$root/out.csv" | grep -cE '^[^,]+(,[-+0-9.eE]+|,nan|,inf){5}$' || true)
lines=$(($(wc -l <"$root/out.csv") - 1))
if [ "$header" != "frame,time,index,x,y,z" ] || [ "$rows" -eq 0 ] || [ "$rows" -ne "$lines" ]; then
    echo "check_deb: the unpacked astrelon-batch printed no CSV of frames (header '$header', $rows of $lines rows)" >&2
    exit 1
fi
echo "check_deb: lintian found no error; the unpacked astrelon-batch printed $rows CSV rows"
