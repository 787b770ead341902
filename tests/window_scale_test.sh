#!/usr/bin/env bash
# The window's size on a real X server of 1600 x 1200 for each WindowScale setting: the game
# draws 640 x 480 and the window is that times the factor; the scaling variables in the
# environment win over the setting. Skipped (77) without Xvfb or xdotool.
# Usage: window_scale_test.sh GAME_DIR
set -u
game_dir=$1
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "no $tool here: skipped"; exit 77; }
done
. "$(dirname "$0")/game_start.sh"
xvfb_pid=
stop_xvfb() {
  [ -n "$xvfb_pid" ] && kill -9 "$xvfb_pid" 2>/dev/null
  end_test
}
trap stop_xvfb EXIT

cp "$game_dir/tumbro" "$work/tumbro"
ln -s "$game_dir/data" "$work/data"

mkfifo "$work/displayfd"
exec 3<>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 50); do
  if read -r -t 0.2 display <&3 && [ -n "$display" ]; then break; fi
done
[ -n "$display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$display

# setting | environment | expected window size
cases=(
  "WindowScale=1||640x480"
  "WindowScale=2||1280x960"
  "WindowScale=3||1920x1440"
  "||1280x960"
  "WindowScale=7||1280x960"
  "WindowScale=3|SDL12COMPAT_WINDOW_SCALING=1|640x480"
)
for case in "${cases[@]}"; do
  IFS='|' read -r setting environment expected <<<"$case"
  printf '[Tumbro]\nFULLSCREEN=0\nSound=0\n%s\n' "$setting" >"$work/tumbro.ini"
  (SDL_AUDIODRIVER=dummy exec env $environment "$work/tumbro" >"$work/console.txt" 2>&1) &
  game_pid=$!
  size=
  for _ in $(seq 100); do
    window=$(xdotool search --name 'TUMBRO' 2>/dev/null | head -1)
    if [ -n "$window" ]; then
      size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
      [ -n "$size" ] && break
    fi
    sleep 0.1
  done
  kill -TERM "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  game_pid=
  [ "$size" = "$expected" ] || fail "$setting $environment: window $size, not $expected"
  if [ "$setting" = "WindowScale=7" ]; then
    grep -q 'WindowScale takes 1 to 4' "$work/console.txt" || fail "WindowScale=7 was refused without a console line"
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "WindowScale sizes the window, the desktop's factor is 2 on 1600 x 1200, the environment wins"
