#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time (FUZZ_SECONDS, 45 by
# default; the whole-game target FUZZ_GAME_SECONDS, 60 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
seconds="${FUZZ_SECONDS:-45}"
game_seconds="${FUZZ_GAME_SECONDS:-60}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DTUMBRO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(fuzz_savegame fuzz_levellist fuzz_level fuzz_game)
cmake --build build-fuzz -j2 --target "${targets[@]}"

# run TARGET SECONDS MAX_LEN TIMEOUT [OPTION...]
run() {
  local target="$1" corpus="$root/build-fuzz/corpus/$1"
  mkdir -p "$corpus"
  if [ -d "fuzz/seeds/$target" ]; then cp -n "$root/fuzz/seeds/$target"/* "$corpus"/ 2>/dev/null || true; fi
  echo "fuzz: $target for $2s"
  "$root"/build-fuzz/fuzz/"$target" -max_total_time="$2" -max_len="$3" -timeout="$4" "${@:5}" \
    -artifact_prefix="$root/build-fuzz/$target-" "$corpus" </dev/null
}
run fuzz_savegame "$seconds" 4096 10
run fuzz_levellist "$seconds" 4096 10
run fuzz_level "$seconds" 4096 10
# A frame byte buys one flip, about half a millisecond under the sanitizers: inputs of at most 96
# frames (64 bytes build the levels) keep the minute on new inputs. A level's objects live until the
# next input's level replaces them, so the leak search would run nearly every input twice: it is off.
run fuzz_game "$game_seconds" 160 20 -detect_leaks=0
