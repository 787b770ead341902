#!/usr/bin/env bash
# Measures the take-off windows of the plans in levels/plans/ and prints each move's window.
# Without names it measures the plan of every level of the game (N-main) and rewrites the table
# of each level's tightest window in levels/README.md; with names (levels/windows.sh 5-main
# 5-bonus) it only prints theirs. Uses the
# game built in build/ (another build folder by TUMBRO_BUILD=folder), two plans at a time (JOBS=n).
set -euo pipefail
levels=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${TUMBRO_BUILD:-$levels/../build}" && pwd)
replay=$build/tools/replay/replay
[ -x "$replay" ] || { echo "windows: build the game first ($replay is missing)" >&2; exit 2; }
rewrite=0
if [ $# -eq 0 ]; then
  set -- $(cd "$levels/plans" && ls [0-9]*-main.plan | sed 's/\.plan$//' | sort -V)
  rewrite=1
fi
# Each plan's report stays in build/windows/NAME.out.
scratch=$build/windows
mkdir -p "$scratch"
measure_one() {
  local status=0
  "$replay" "$build/game" windows "$levels/plans/$1.plan" >"$scratch/$1.out" 2>&1 || status=1
  echo "$1: $(grep -h 'tightest:' "$scratch/$1.out" | sed 's/^ *//' || echo 'does not reach its goal')"
  return $status
}
export -f measure_one
export levels build replay scratch
start=$SECONDS
status=0
printf '%s\n' "$@" | xargs -P "${JOBS:-2}" -I{} bash -c 'measure_one "$1"' _ {} || status=1
for name in "$@"; do
  echo "== $name"
  sed "s|$levels/||" "$scratch/$name.out"
done
echo "windows: $# plans in $((SECONDS - start)) s"

# The table: one row a run, from the lines "clean run: F frames (S s)" and
# "tightest: N frames[ or more], jump at column C, P % of the run".
if [ $rewrite -eq 1 ]; then
  table=$scratch/table.md
  {
    echo "| Level | Idea | Clean run | Threats | Tightest window | Move | Column | Share of the run before it |"
    echo "|---|---|---|---|---|---|---|---|"
    for name in "$@"; do
      # The threats and the idea come from the level's source (5-main is levels/5/main.lvl).
      IFS=$'\t' read -r threats idea < <(awk -f "$levels/threats.awk" "$levels/${name/-//}.lvl")
      awk -v name="$name" -v threats="$threats" -v idea="$idea" '
        /clean run:/ { seconds = $5; sub(/\(/, "", seconds) }
        /tightest: none/ { printf "| %s | %s | %s s | %s | none | | | |\n", name, idea, seconds, threats; done = 1 }
        /tightest: [0-9]/ {
          line = $0; sub(/^ *tightest: /, "", line); split(line, part, ", ")
          size = part[1]; sub(/ frames or more/, "+", size); sub(/ frames/, "", size)
          split(part[2], move, " at column "); share = part[3]; sub(/ of the run/, "", share)
          printf "| %s | %s | %s s | %s | %s frames | %s | %s | %s |\n", name, idea, seconds, threats, size, move[1], move[2], share; done = 1
        }
        END { if (!done) printf "| %s | %s | does not reach its goal | %s | | | | |\n", name, idea, threats }
      ' "$scratch/$name.out"
    done
  } >"$table"
  # Between the markers in README.md, the table is replaced whole.
  awk -v table="$table" '
    /<!-- windows table begins -->/ { print; while ((getline line < table) > 0) print line; skipping = 1; next }
    /<!-- windows table ends -->/ { skipping = 0 }
    !skipping { print }
  ' "$levels/README.md" >"$scratch/README.md"
  if grep -q '<!-- windows table begins -->' "$levels/README.md"; then
    cp "$scratch/README.md" "$levels/README.md"
    echo "windows: the table in levels/README.md is rewritten"
  else
    echo "windows: levels/README.md has no table markers; the table is:" >&2
    cat "$table"
  fi
fi
exit $status
