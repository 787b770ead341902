# Sourced by the tests that start the real game: a temporary folder removed at exit (with any game
# still running), failures counted, and the game played headless to its menu and ended.

work=$(mktemp -d)
game_pid=
failures=0
end_test() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap end_test EXIT
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# play_to_menu EXECUTABLE START_FOLDER [VAR=VALUE...]: starts the game from START_FOLDER with the
# dummy drivers and the variables given, waits for its menu and ends it with SIGTERM, the way a
# desktop ends it (or with the signal named in $end_signal), so that it writes its settings. The
# console goes to $work/console.txt and the exit status to $game_status. Fails when the menu was
# not reached.
end_signal=TERM
game_status=
play_to_menu() {
  local executable=$1 start_in=$2
  shift 2
  game_status=
  (cd "$start_in" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@" "$executable" >"$work/console.txt" 2>&1) &
  game_pid=$!
  for _ in $(seq 150); do
    grep -q '^\.\.\.Level successful created$' "$work/console.txt" && break
    sleep 0.1
  done
  kill -"$end_signal" "$game_pid" 2>/dev/null
  for _ in $(seq 50); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  game_status=$?
  game_pid=
  grep -q '^\.\.\.Level successful created$' "$work/console.txt"
}

# listing FOLDER: every path under the folder, files with their checksum, so that any change in it
# shows as a difference.
listing() {
  (cd "$1" && find . ! -type f | sort && find . -type f -exec md5sum {} + | sort -k 2)
}
