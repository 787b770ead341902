#!/usr/bin/env bash
# Drives the plans in levels/plans/ again and rewrites their recordings in levels/recordings/:
# every plan, or the ones named (levels/redrive.sh 1-main 1-bonus). Uses the game built in
# build/ (another build folder by TUMBRO_BUILD=folder), two plans at a time (JOBS=n).
# A plan that no longer reaches its goal keeps its old recording and makes the status 1.
set -euo pipefail
levels=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${TUMBRO_BUILD:-$levels/../build}" && pwd)
replay=$build/tools/replay/replay
[ -x "$replay" ] || { echo "redrive: build the game first ($replay is missing)" >&2; exit 2; }
if [ $# -eq 0 ]; then
  set -- $(cd "$levels/plans" && ls *.plan | sed 's/\.plan$//')
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
drive_one() {
  local name=$1 plan=$levels/plans/$1.plan
  [ -f "$plan" ] || { echo "$name: no plan $plan"; return 1; }
  # The recording is replaced only by a run that reaches its goal.
  if "$replay" "$build/game" drive "$plan" "$scratch/$name.replay" | sed "s|$scratch/|recordings/|"; then
    mv "$scratch/$name.replay" "$levels/recordings/$name.replay"
  else
    echo "$name: the plan no longer reaches its goal; its recording stays as it was"
    return 1
  fi
}
export -f drive_one
export levels build replay scratch
start=$SECONDS
status=0
printf '%s\n' "$@" | xargs -P "${JOBS:-2}" -I{} bash -c 'set -o pipefail; drive_one "$1"' _ {} || status=1
echo "redrive: $# plans in $((SECONDS - start)) s"
exit $status
