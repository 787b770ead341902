#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: the executable in games/, the game tree in
# share/games/tumbro, the desktop entry, icons in every hicolor size, AppStream data and the manual
# page, all where the desktop looks and valid for its tools; then the installed game started from
# another folder to its menu, writing only into the player's XDG folders.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -u
build_dir=$1
source_dir=$2
. "$(dirname "$0")/game_start.sh"

prefix=$work/prefix
app=org.tumbro.Tumbro
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.txt" 2>&1 || {
  cat "$work/install.txt"
  exit 1
}

# Every installed path lies in one of the places a Debian game uses.
while read -r path; do
  case $path in
    games/tumbro | share/games/tumbro/* | share/applications/$app.desktop | share/icons/hicolor/*/apps/tumbro.png | \
      share/metainfo/$app.metainfo.xml | share/man/man6/tumbro.6.gz | share/doc/tumbro/copyright | \
      share/doc/tumbro/changelog.gz) ;;
    *) fail "installed outside the game's places: $path" ;;
  esac
done < <(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||')

[ -x "$prefix/games/tumbro" ] || fail "no executable games/tumbro"
[ -f "$prefix/share/games/tumbro/data/levels/levellist.txt" ] || fail "no level list in share/games/tumbro/data"
[ -f "$prefix/share/games/tumbro/data/gfx/characters/small/player1r.png" ] || fail "no pictures in the game tree"
[ -L "$prefix/share/games/tumbro/data/style.TTF" ] && [ -s "$prefix/share/games/tumbro/data/style.TTF" ] ||
  fail "the font is not a link to the system's font"
zcat "$prefix/share/man/man6/tumbro.6.gz" | grep -q '^\.TH TUMBRO 6' || fail "no manual page in section 6"

# Icons: the size in the folder's name, real transparency around the hero and enough of him.
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/tumbro.png
  [ -f "$icon" ] || { fail "no ${size}x${size} icon"; continue; }
  read -r w h corner < <(identify -format '%w %h %[fx:p{0,0}.a]\n' "$icon")
  cover=$(convert "$icon" -alpha extract -format '%[fx:mean]' info:)
  [ "$w $h" = "$size $size" ] || fail "the ${size}x${size} icon is $w x $h"
  [ "$corner" = 0 ] || fail "the ${size}x${size} icon has no transparent corner"
  awk -v c="$cover" 'BEGIN { exit !(c > 0.3 && c < 0.95) }' || fail "the ${size}x${size} icon covers $cover of its square"
done

# The desktop entry starts the installed executable by its full path and names the icon.
desktop=$prefix/share/applications/$app.desktop
grep -qx "Exec=$prefix/games/tumbro" "$desktop" || fail "the desktop entry does not start $prefix/games/tumbro"
grep -qx "Icon=tumbro" "$desktop" || fail "the desktop entry does not name the icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the desktop entry"
else
  echo "no desktop-file-validate here: the desktop entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate-tree --no-net "$prefix" >"$work/appstream.txt" 2>&1 || {
    cat "$work/appstream.txt"
    fail "appstreamcli refuses the AppStream data"
  }
else
  echo "no appstreamcli here: the AppStream data is not validated"
fi
# The screenshot the AppStream data announces is the one the README shows, at the size given.
metainfo=$prefix/share/metainfo/$app.metainfo.xml
size=$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/screenshot.png</image>.*|\1x\2|p' "$metainfo")
[ "$size" = "$(identify -format '%wx%h' "$source_dir/docs/screenshot.png")" ] ||
  fail "the AppStream screenshot ($size) is not docs/screenshot.png"

# The installed game from another folder: data found through ../share/games/tumbro, the settings
# written under XDG_CONFIG_HOME, nothing in the installed tree or the starting folder.
mkdir -p "$work/elsewhere" "$work/home"
before=$(listing "$prefix")
play_to_menu "$prefix/games/tumbro" "$work/elsewhere" HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_HOME="$work/share" || fail "the installed game did not reach its menu"
[ "$(listing "$prefix")" = "$before" ] || fail "the installed game wrote into its tree"
[ -f "$work/config/tumbro/tumbro.ini" ] || fail "no settings under XDG_CONFIG_HOME/tumbro"
[ -z "$(find "$work/elsewhere" "$work/home" -mindepth 1)" ] || fail "files written outside the XDG folders"

[ "$failures" -eq 0 ] || exit 1
echo "cmake --install lays out the game, its desktop entry, icons, AppStream data and manual page; the installed game plays"
