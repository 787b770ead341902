#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the game from build/game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what the game needs: the tests and benchmarks are test.sh's work, and would triple the wait.
cmake --build build -j"$(nproc)" --target tumbro game_data game_levels game_font
cd build/game
exec ./tumbro
