#!/usr/bin/env bash
# Installs what is missing, builds the game and its data folder (not the tests,
# tools and benchmarks), and starts it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
TARGETS="merrowbright data" "$here/scripts/setup.sh" "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd "$here/build"
exec ./merrowbright
