#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless:
# once in the normal build, once with the address, leak and undefined-behaviour sanitizers.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs="${JOBS:-$(nproc)}"   # JOBS limits the parallel builds and tests

"$here/scripts/setup.sh" "$here/build-asan" -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON
(cd "$here/build-asan" && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs")

# The file readers under libFuzzer for a bounded time each, when clang is here:
# the stage, stage-record, save, replay, quest and quest-record readers, and the platform's picture and sound readers (headless).
# New inputs go to a scratch folder; the corpora in the repository are only read.
run_fuzz() {   # target, corpus folder, seconds
  local work log="$here/build-fuzz/$1.log"
  work="$(mktemp -d)"
  if ! "$here/build-fuzz/$1" -max_total_time="$3" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$here/build-fuzz/$1-" "$work" "$here/fuzz/corpus/$2" > "$log" 2>&1; then
    tail -n 40 "$log"
    echo "$1 fuzz run failed"
    exit 1
  fi
  echo "$1: $(tail -n 1 "$log")"
  rm -rf "$work"
}
if command -v clang++ >/dev/null 2>&1; then
  cmake -S "$here" -B "$here/build-fuzz" -G Ninja -DGAME_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$here/build-fuzz" -j "$jobs"
  run_fuzz stage_reader_fuzz stage 30
  run_fuzz stage_record_reader_fuzz stage_record 15
  run_fuzz save_reader_fuzz save 20
  run_fuzz replay_reader_fuzz replay 15
  run_fuzz quest_reader_fuzz quest 15
  run_fuzz quest_record_reader_fuzz quest_record 10
  run_fuzz picture_reader_fuzz picture 15
  run_fuzz sound_reader_fuzz sound 15
  run_fuzz archive_reader_fuzz archive 15
else
  echo "clang++ not found: skipping the file reader fuzz runs"
fi

# The normal build last, so the output ends with its test summary.
"$here/scripts/setup.sh" "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cd "$here/build"
# The whole test binary in one process, twice, in shuffled orders: no test may
# depend on what another left behind. SHUFFLE_SEED repeats an order.
seed="${SHUFFLE_SEED:-4242}"
echo "game_tests whole, shuffled with seed $seed (SHUFFLE_SEED=$seed ./test.sh repeats the order)"
mkdir -p Testing
log=Testing/whole_run.log
if ! ./game_tests --gtest_shuffle --gtest_random_seed="$seed" --gtest_repeat=2 > "$log" 2>&1; then
  grep -E '^\[  FAILED  \]|Randomizing' "$log" | head -n 40
  tail -n 5 "$log"   # a crash names no failed test
  echo "the whole test binary failed (build/$log)"
  exit 1
fi
grep -E '^\[  PASSED  \]' "$log" | tail -n 1
ctest --output-on-failure -j "$jobs"
