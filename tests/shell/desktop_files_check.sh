#!/usr/bin/env bash
# The desktop entry is valid and passes files on; the scenario type is declared for *.scn and the
# MIME database takes it.
set -euo pipefail
desktop=$1
mime_xml=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

desktop-file-validate "$desktop"
grep -qx 'Exec=astrelon %f' "$desktop"
grep -qx 'MimeType=application/x-astrelon-scenario;' "$desktop"

mkdir -p "$scratch/mime/packages"
cp "$mime_xml" "$scratch/mime/packages/astrelon.xml"
XDG_DATA_DIRS="$scratch" update-mime-database "$scratch/mime" >/dev/null
grep -q '^50:application/x-astrelon-scenario:\*\.scn$' "$scratch/mime/globs2"
grep -q '^application/x-astrelon-scenario text/plain$' "$scratch/mime/subclasses"
echo "desktop entry and scenario type: fine"
