#!/usr/bin/env bash
# The game started from another folder than its own, to its menu and ended with SIGTERM:
# - a writable copy finds its data and writes its settings beside itself, nothing elsewhere;
# - a read-only copy writes its settings under XDG_CONFIG_HOME and nothing into its folder;
# - an executable without a data folder anywhere says so and ends.
# Usage: game_folder_test.sh GAME_DIR
set -u
game_dir=$1
. "$(dirname "$0")/game_start.sh"

players_env=(HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/share")

mkdir -p "$work/copy" "$work/elsewhere" "$work/home" "$work/bare"
cp "$game_dir/tumbro" "$work/copy/tumbro"
cp -r "$game_dir/data" "$work/copy/data"
mkdir "$work/copy/screenshots"
printf '[Tumbro]\nFULLSCREEN=0\nSound=0\n' >"$work/copy/tumbro.ini"

# From anywhere, writable.
play_to_menu "$work/copy/tumbro" "$work/elsewhere" "${players_env[@]}" || fail "started from another folder, the game did not reach its menu"
grep -q '^showFPS=0' "$work/copy/tumbro.ini" || fail "the settings were not written beside the writable game"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files written into the starting folder: $(ls -A "$work/elsewhere")"
[ -z "$(ls -A "$work/home")" ] || fail "files written into the home folder of a writable game"
[ ! -e "$work/config" ] && [ ! -e "$work/share" ] || fail "per-user folders made for a writable game"

# From anywhere, read-only.
chmod -R a-w "$work/copy"
before=$(listing "$work/copy")
play_to_menu "$work/copy/tumbro" "$work/elsewhere" "${players_env[@]}" || fail "the read-only game did not reach its menu"
[ "$(listing "$work/copy")" = "$before" ] || fail "the read-only game folder changed"
grep -q '^showFPS=0' "$work/config/tumbro/tumbro.ini" 2>/dev/null || fail "no settings under XDG_CONFIG_HOME/tumbro"
grep -q '^FULLSCREEN=0' "$work/config/tumbro/tumbro.ini" 2>/dev/null ||
  fail "the shipped settings were not read before the per-user ones existed"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files written into the starting folder"

# No data anywhere: said, and the game ends at once with a failure.
cp "$game_dir/tumbro" "$work/bare/tumbro"
(cd "$work/elsewhere" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$work/home" \
  timeout 10 "$work/bare/tumbro" >"$work/console.txt" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "a game without data ended with status $status, not 1"
grep -q '^No game data' "$work/console.txt" || fail "a game without data said nothing about it"

[ "$failures" -eq 0 ] || exit 1
echo "the game plays from any folder, and a read-only copy keeps the player's files in the XDG folders"
