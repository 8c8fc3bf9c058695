#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless:
# once in the normal build, once with the address, leak and undefined-behaviour sanitizers.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs="${JOBS:-$(nproc)}"   # JOBS limits the parallel builds and tests

"$here/scripts/setup.sh" "$here/build-asan" -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON
(cd "$here/build-asan" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs")

# The stage reader under libFuzzer for a bounded time, when clang is here.
if command -v clang++ >/dev/null 2>&1; then
  cmake -S "$here" -B "$here/build-fuzz" -G Ninja -DGAME_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$here/build-fuzz"
  fuzz_work="$(mktemp -d)"
  # New inputs go to the scratch folder; the corpus in the repository is only read.
  if ! "$here/build-fuzz/stage_reader_fuzz" -max_total_time=30 -timeout=10 \
      "$fuzz_work" "$here/fuzz/corpus/stage" > "$here/build-fuzz/fuzz.log" 2>&1; then
    tail -n 40 "$here/build-fuzz/fuzz.log"
    echo "stage reader fuzz run failed"
    exit 1
  fi
  tail -n 1 "$here/build-fuzz/fuzz.log"
  rm -rf "$fuzz_work"
else
  echo "clang++ not found: skipping the stage reader fuzz run"
fi

# The normal build last, so the output ends with its test summary.
"$here/scripts/setup.sh" "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd "$here/build"
ctest --output-on-failure -j "$jobs"
