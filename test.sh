#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the whole test suite; non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
cd build
ctest --output-on-failure -j"$(nproc)"
cd ..
fuzz/run.sh
