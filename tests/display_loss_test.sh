#!/usr/bin/env bash
# The game under a real X server that is killed while the menu runs: the game must end within two
# seconds with a console line about the lost display and a non-zero status, its settings written.
# Usage: display_loss_test.sh GAME_DIR
set -u
game_dir=$1
if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed: skipped"
  exit 77
fi
work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill -9 "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A copy of the game of its own, so the settings it writes land next to that copy.
cp "$game_dir/tumbro" "$work/tumbro"
ln -s "$game_dir/data" "$work/data"
mkdir "$work/screenshots"
printf '[Tumbro]\nFULLSCREEN=0\nSound=0\n' >"$work/tumbro.ini"

# Xvfb picks a display number nobody uses and tells it through the pipe.
mkfifo "$work/displayfd"
exec 3<>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 50); do
  if read -r -t 0.2 display <&3 && [ -n "$display" ]; then break; fi
done
if [ -z "$display" ]; then
  echo "Xvfb did not start:"; cat "$work/xvfb.log"
  exit 1
fi

(cd "$work" && DISPLAY=":$display" SDL_AUDIODRIVER=dummy exec ./tumbro >"$work/console.txt" 2>&1) &
game_pid=$!
# In the menu once the demo level is loaded (the log goes out line by line).
for _ in $(seq 300); do
  grep -q '^\.\.\.Level successful created$' "$work/console.txt" && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if ! kill -0 "$game_pid" 2>/dev/null || ! grep -q '^\.\.\.Level successful created$' "$work/console.txt"; then
  echo "the game did not reach its menu:"
  tail -20 "$work/console.txt"
  exit 1
fi
sleep 0.5

kill -9 "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=
killed_at=$(date +%s%N)
status=
for _ in $(seq 50); do
  if ! kill -0 "$game_pid" 2>/dev/null; then
    wait "$game_pid"
    status=$?
    break
  fi
  sleep 0.1
done
elapsed_ms=$((($(date +%s%N) - killed_at) / 1000000))

failed=0
if [ -z "$status" ]; then
  echo "the game still runs 5 s after its display was killed"
  failed=1
else
  echo "the game ended ${elapsed_ms} ms after its display was killed, status $status"
  [ "$elapsed_ms" -le 2000 ] || { echo "too slow: more than 2 s"; failed=1; }
  [ "$status" -ne 0 ] || { echo "status 0 after a lost display"; failed=1; }
fi
grep -q "The display was lost" "$work/console.txt" || { echo "no console line about the lost display"; failed=1; }
grep -q '^SCREEN_W=640' "$work/tumbro.ini" || { echo "the settings were not written"; failed=1; }
if [ "$failed" -ne 0 ]; then
  echo "--- console"
  tail -20 "$work/console.txt"
  echo "--- tumbro.ini"
  cat "$work/tumbro.ini"
fi
exit "$failed"
