#!/usr/bin/env bash
# Starts the program from a build folder, or says plainly that it is not built yet.
set -euo pipefail
build=${1:-build}
if [ ! -x "$build/shell/astrelon" ]; then
    echo "The program itself is not built yet: the build produced the libraries, tests and tools only."
    exit 0
fi
exec "$build/shell/astrelon"
