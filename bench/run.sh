#!/usr/bin/env bash
# Measures the game: the frame-cost table (each figure also as a multiple of the bare frame),
# start-up time and peak memory, and the CPU share of the frame loop at the game's speed, with
# the dummy video driver and under Xvfb beside the bare reference program.
#   bench/run.sh            (LOOP_SECONDS=10 and BENCH_DISPLAY=<first free from 61> may be set)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build
LOOP_SECONDS=${LOOP_SECONDS:-10}
STARTUP_RUNS=5

cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j2 >/dev/null
cmake --build "$BUILD" -j2 --target tumbro_bench tumbro_frameloop tumbro_bareloop >/dev/null
BENCH="$BUILD/bench"
WORK=$(mktemp -d /tmp/tumbro-run-XXXXXX)
XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

field() { awk -v key="$1" '$1 == key { print $2 }' "$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo

echo "## Frame costs (headless: dummy drivers, virtual time; CPU time per call)"
echo "(each frame figure is the median of interleaved runs; spread = standard deviation over the mean)"
"$BENCH/tumbro_bench" --benchmark_min_time=0.5 --benchmark_enable_random_interleaving=true | tee "$WORK/bench.txt"
echo

# Benchmark rows end in: time ms cpu ms iterations spread x_bare.
cpu_of() { grep -F "$1" "$WORK/bench.txt" | awk '{ print $(NF-4) }'; }
x_of() { grep -F "$1" "$WORK/bench.txt" | awk '{ printf "%.2f", $NF }'; }
spread_of() { grep -F "$1" "$WORK/bench.txt" | awk '{ printf "%.1f", $(NF-1) }'; }

# Instruction counts hold on a loaded machine where times do not.
CALLGRIND_RESULT=""
if command -v valgrind >/dev/null; then
  echo "## Instructions per frame (callgrind, the same frames in virtual time)"
  declare -A IR
  for scene in bare typical lab stress; do
    frames=100
    valgrind --tool=callgrind --callgrind-out-file="$WORK/callgrind.$scene" --toggle-collect='*playOneFrame*' \
      "$BENCH/tumbro_frameloop" frames "$scene" "$frames" >/dev/null 2>"$WORK/callgrind.$scene.log"
    IR[$scene]=$(awk -v n="$frames" '/Collected :/ { printf "%.0f", $NF / n }' "$WORK/callgrind.$scene.log")
    echo "$scene: ${IR[$scene]} instructions per frame = $(ratio "${IR[$scene]}" "${IR[bare]}")x bare"
  done
  CALLGRIND_RESULT="yes"
  echo
fi

echo "## Start-up to the first menu frame (dummy drivers, $STARTUP_RUNS runs)"
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for run in $(seq "$STARTUP_RUNS"); do
  date +%s%N >"$WORK/launch.$run"
  /usr/bin/time -v "$BENCH/tumbro_frameloop" startup >"$WORK/startup.$run" 2>"$WORK/time.$run"
done
STARTUP_MS=$(for run in $(seq "$STARTUP_RUNS"); do field startup_ms "$WORK/startup.$run"; done | median)
# From the launch: the loading of the libraries before main counts too.
LAUNCH_MS=$(for run in $(seq "$STARTUP_RUNS"); do
  awk -v launched="$(cat "$WORK/launch.$run")" '$1 == "first_frame_epoch_ns" { printf "%.0f\n", ($2 - launched) / 1e6 }' \
    "$WORK/startup.$run"
done | median)
PEAK_KB=$(for run in $(seq "$STARTUP_RUNS"); do
  awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$WORK/time.$run"; done | sort -n | tail -1)
STARTUP_CPU=$(for run in $(seq "$STARTUP_RUNS"); do
  awk -F': ' '/User time/ { u = $2 } /System time/ { s = $2 } END { printf "%.0f\n", (u + s) * 1000 }' "$WORK/time.$run"
done | median)
echo "median ${STARTUP_MS} ms wall in the process, ${LAUNCH_MS} ms from the launch, ${STARTUP_CPU} ms CPU" \
  "(the whole process), peak resident memory $((PEAK_KB / 1024)) MB"
echo

echo "## Frame loop at the game's speed, real clock, ${LOOP_SECONDS} s each (CPU of every thread / wall time)"
SDL_VIDEODRIVER=dummy "$BENCH/tumbro_frameloop" play "$LOOP_SECONDS" >"$WORK/game.dummy"
SDL_VIDEODRIVER=dummy "$BENCH/tumbro_bareloop" "$LOOP_SECONDS" >"$WORK/bare.dummy"
echo "dummy driver: game $(field cpu_percent "$WORK/game.dummy") % at $(field fps "$WORK/game.dummy") fps," \
  "bare $(field cpu_percent "$WORK/bare.dummy") % at $(field fps "$WORK/bare.dummy") fps"

XVFB_RESULT="not measured (no Xvfb)"
if command -v Xvfb >/dev/null; then
  DISPLAY_NUMBER=${BENCH_DISPLAY:-61}
  while [ -e "/tmp/.X${DISPLAY_NUMBER}-lock" ]; do DISPLAY_NUMBER=$((DISPLAY_NUMBER + 1)); done
  Xvfb ":$DISPLAY_NUMBER" -screen 0 1024x768x24 -noreset >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ] && break; sleep 0.1; done
  DISPLAY=":$DISPLAY_NUMBER" SDL_VIDEODRIVER=x11 "$BENCH/tumbro_bareloop" "$LOOP_SECONDS" >"$WORK/bare.x11"
  DISPLAY=":$DISPLAY_NUMBER" SDL_VIDEODRIVER=x11 "$BENCH/tumbro_frameloop" play "$LOOP_SECONDS" >"$WORK/game.x11"
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
  echo "Xvfb: game $(field cpu_percent "$WORK/game.x11") % at $(field fps "$WORK/game.x11") fps," \
    "bare $(field cpu_percent "$WORK/bare.x11") % at $(field fps "$WORK/bare.x11") fps"
  XVFB_RESULT="$(field cpu_percent "$WORK/game.x11") % vs bare $(field cpu_percent "$WORK/bare.x11") % = $(ratio \
    "$(field cpu_percent "$WORK/game.x11")" "$(field cpu_percent "$WORK/bare.x11")")x"
fi
echo

echo "## Summary"
echo "| Figure | Measured | Goal |"
echo "|---|---|---|"
frame_row() { echo "$(cpu_of "$1") ms = $(x_of "$1")x bare (spread $(spread_of "$1") %)"; }
echo "| bare frame (fill and flip) | $(cpu_of 'bare frame') ms (spread $(spread_of 'bare frame') %) | |"
echo "| runFrame, typical level | $(frame_row 'runFrame typical') | at most 2x |"
echo "| runFrame, lab level (its fire-circle room) | $(frame_row 'runFrame lab') | |"
echo "| runFrame, stress level | $(frame_row 'runFrame stress') | at most 4x |"
if [ -n "$CALLGRIND_RESULT" ]; then
  millions() { awk -v n="$1" 'BEGIN { printf "%.2f M", n / 1e6 }'; }
  for scene in typical lab stress; do
    goal=$(case "$scene" in typical) echo "at most 2x" ;; stress) echo "at most 4x" ;; *) echo "" ;; esac)
    echo "| instructions, $scene / bare | $(millions "${IR[$scene]}") / $(millions "${IR[bare]}") =" \
      "$(ratio "${IR[$scene]}" "${IR[bare]}")x | $goal |"
  done
fi
echo "| cLevel::create, full level | $(cpu_of 'cLevel::create') ms = $(x_of 'cLevel::create')x bare | |"
echo "| start-up (loadAssets) | $(cpu_of 'start-up') ms = $(x_of 'start-up')x bare | |"
echo "| start-up to the first menu frame | $LAUNCH_MS ms from the launch ($STARTUP_MS ms in the process), $STARTUP_CPU ms CPU | under 500 ms |"
echo "| peak memory of the start-up | $((PEAK_KB / 1024)) MB | under 64 MB |"
echo "| frame loop CPU, dummy driver | $(field cpu_percent "$WORK/game.dummy") % of one core | under 10 % |"
echo "| frame loop CPU, Xvfb | $XVFB_RESULT | at most 1.5x |"
