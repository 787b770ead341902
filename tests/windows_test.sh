#!/usr/bin/env bash
# Take-off windows measured on a level whose windows follow from the hero's rule (see
# tests/fixtures/replay/pits.lvl): pits of 5 and 6 columns give 26 and 16 frames; a plan that
# falls into a pit is refused; a floor holds the tightest window.
# Usage: windows_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1 source=$2
fixtures=$source/tests/fixtures/replay
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A game folder of links to the built game's data, with the fixture level among its levels.
mkdir -p "$work/game/data/levels"
for entry in "$build"/game/data/*; do
  [ "$(basename "$entry")" = levels ] || ln -s "$entry" "$work/game/data/$(basename "$entry")"
done
cp "$build/game/data/levels/end" "$work/game/data/levels/end"
"$build/tools/levelc/levelc" "$fixtures/pits.lvl" "$work/game/data/levels/pits" data/levels/pits >/dev/null ||
  fail "the fixture level does not compile"
sed 's|@PITS_LEVEL@|data/levels/pits|' "$fixtures/pits.plan.in" >"$work/pits.plan"

out=$("$build/tools/replay/replay" "$work/game" windows "$work/pits.plan") || fail "the plan was refused: $out"
echo "$out"
echo "$out" | grep -q 'jump at column 19 .*: 26 frames (' || fail "the first pit's window is not 26 frames"
echo "$out" | grep -q 'jump at column 33 .*: 16 frames (' || fail "the second pit's window is not 16 frames"
echo "$out" | grep -q 'tightest: 16 frames, jump at column 33, 68 % of the run' || fail "the tightest is not the second pit"

# Held to a floor: 16 frames meet it, 17 do not.
"$build/tools/replay/replay" "$work/game" windows "$work/pits.plan" --floor 16 >/dev/null || fail "a floor of 16 refused a 16-frame window"
out=$("$build/tools/replay/replay" "$work/game" windows "$work/pits.plan" --floor 17) && fail "a floor of 17 passed a 16-frame window"
echo "$out" | grep -q 'the tightest window is 16 frames, under the floor of 17' || fail "the floor's refusal does not say why: $out"

# Without its second jump the plan walks into the pit: no windows, status 1.
awk '/press J/ && ++n == 2 { next } { print }' "$work/pits.plan" >"$work/falls.plan"
if out=$("$build/tools/replay/replay" "$work/game" windows "$work/falls.plan"); then
  fail "a plan that falls into a pit was measured: $out"
fi
echo "$out" | grep -q 'does not reach its goal' || fail "the refusal does not say why: $out"
echo "PASS"
