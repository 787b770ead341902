#!/usr/bin/env bash
# The console log written into a file reaches it line by line: killed in its menu, the game has
# already written the line of the menu level's creation, the last line before the menu runs.
# Usage: log_flush_test.sh GAME_DIR
set -u
game_dir=$1
work=$(mktemp -d)
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cp "$game_dir/tumbro" "$work/tumbro"
ln -s "$game_dir/data" "$work/data"
mkdir "$work/screenshots"
printf '[Tumbro]\nFULLSCREEN=0\nSound=0\n' >"$work/tumbro.ini"
(cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec ./tumbro >"$work/console.txt" 2>/dev/null) &
game_pid=$!
for _ in $(seq 100); do
  grep -q '^\.\.\.Level successful created$' "$work/console.txt" && break
  sleep 0.1
done
kill -9 "$game_pid"
wait "$game_pid" 2>/dev/null
game_pid=
if ! grep -q '^\.\.\.Level successful created$' "$work/console.txt"; then
  echo "the log lacks its last lines after a kill:"
  tail -5 "$work/console.txt"
  exit 1
fi
echo "the log holds every line up to the menu level's creation"
