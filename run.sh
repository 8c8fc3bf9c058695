#!/usr/bin/env bash
# Installs what is missing, builds the game and its data folder, and starts it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/setup.sh" "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd "$here/build"
exec ./merrowbright
