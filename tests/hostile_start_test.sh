#!/usr/bin/env bash
# The real game where its surroundings fail it:
# - an audio driver that cannot open: the game says so, plays without sound (sound mode 1, written
#   back at its end) and ends normally;
# - the terminal it was started from closes (SIGHUP): the game ends as on SIGTERM, settings written;
# - a hang-up ignored by whoever started the game (nohup) leaves it running.
# Usage: hostile_start_test.sh GAME_DIR
set -u
game_dir=$(cd "$1" && pwd)
. "$(dirname "$0")/game_start.sh"

mkdir -p "$work/copy"
cp "$game_dir/tumbro" "$work/copy/tumbro"
ln -s "$game_dir/data" "$work/copy/data"
mkdir "$work/copy/screenshots"

# No audio device.
printf '[Tumbro]\nFULLSCREEN=0\nSound=2\n' >"$work/copy/tumbro.ini"
play_to_menu "$work/copy/tumbro" "$work/copy" SDL_AUDIODRIVER=nosuchdriver ||
  fail "without audio the game did not reach its menu: $(head -c 300 "$work/console.txt")"
grep -q "Can't open audio subsystem\.\.\." "$work/console.txt" || fail "without audio the console said nothing of it"
[ "$game_status" = 0 ] || fail "without audio the game ended with status $game_status, not 0"
grep -q '^Sound=1$' "$work/copy/tumbro.ini" || fail "without audio the sound mode written back is not 1"

# Hang-up.
printf '[Tumbro]\nFULLSCREEN=0\nSound=0\n' >"$work/copy/tumbro.ini"
end_signal=HUP play_to_menu "$work/copy/tumbro" "$work/copy" || fail "the game did not reach its menu"
[ "$game_status" = 0 ] || fail "on a hang-up the game ended with status $game_status, not 0"
grep -q '^showFPS=0$' "$work/copy/tumbro.ini" || fail "on a hang-up the settings were not written"
grep -q '^EXIT $' "$work/console.txt" || fail "on a hang-up the game did not end through its shutdown"

# Hang-up ignored from the start: the game goes on, and SIGTERM still ends it.
(cd "$work/copy" && exec nohup env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./tumbro >"$work/console.txt" 2>&1) &
game_pid=$!
for _ in $(seq 150); do
  grep -q '^\.\.\.Level successful created$' "$work/console.txt" && break
  sleep 0.1
done
kill -HUP "$game_pid"
sleep 1
kill -0 "$game_pid" 2>/dev/null || fail "a hang-up ignored by nohup ended the game"
kill -TERM "$game_pid"
wait "$game_pid"
status=$?
game_pid=
[ "$status" = 0 ] || fail "after an ignored hang-up SIGTERM ended the game with status $status"

[ "$failures" -eq 0 ] || exit 1
echo "the game plays without audio, ends on a hang-up with its settings, and keeps running under nohup"
