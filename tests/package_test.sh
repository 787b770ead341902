#!/usr/bin/env bash
# The Debian package built from the build tree (cpack), installed with dpkg into a scratch root,
# its game started headless to the menu with the player's folders in a scratch home: it must
# write only there. Then removed again, leaving nothing behind. lintian, where it is installed,
# must find no error. Skipped (77) without dpkg-deb, fakeroot or cpack.
# Usage: package_test.sh BUILD_DIR
set -u
build_dir=$1
for tool in dpkg dpkg-deb fakeroot cpack; do
  command -v "$tool" >/dev/null || { echo "no $tool here: skipped"; exit 77; }
done
. "$(dirname "$0")/game_start.sh"

cpack --config "$build_dir/CPackConfig.cmake" -B "$work/package" >"$work/cpack.txt" 2>&1 || {
  cat "$work/cpack.txt"
  exit 1
}
deb=$(find "$work/package" -maxdepth 1 -name 'tumbro_*.deb')
[ -n "$deb" ] || { echo "cpack made no .deb"; cat "$work/cpack.txt"; exit 1; }
echo "built $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

# The libraries the game links and the font it links to are declared.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in 'libsdl1.2debian|libsdl1.2-compat' libsdl-image1.2 libsdl-mixer1.2 libsdl-ttf2.0-0 libsdl-gfx1.2-5 \
  fonts-dejavu-core libc6; do
  grep -Eq "(^|, )($package)( |,|$)" <<<"$depends" || fail "the package does not depend on $package"
done

# A root of its own with an empty package database; the libraries are the machine's, and so is
# the font, put where its package puts it for the game tree's relative link to find.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
mkdir -p "$root$(dirname "$font")"
ln -s "$font" "$root$font"
in_root() { fakeroot dpkg --root="$root" --log="$work/dpkg.log" --force-not-root --force-depends "$@"; }
in_root -i "$deb" >"$work/dpkg.txt" 2>&1 || { cat "$work/dpkg.txt"; fail "dpkg could not install the package"; }
[ -x "$root/usr/games/tumbro" ] || fail "no /usr/games/tumbro after the install"
link=$(readlink "$root/usr/share/games/tumbro/data/style.TTF")
[ "${link#/}" = "$link" ] && [ -s "$root/usr/share/games/tumbro/data/style.TTF" ] ||
  fail "the game's font is no relative link to $font: $link"

mkdir -p "$work/home" "$work/elsewhere"
before=$(listing "$root/usr")
play_to_menu "$root/usr/games/tumbro" "$work/elsewhere" HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" \
  XDG_DATA_HOME="$work/home/data" || fail "the installed game did not reach its menu"
[ "$(listing "$root/usr")" = "$before" ] || fail "the installed game wrote into /usr"
written=$(cd "$work/home" && find . -type f | sort)
[ "$written" = "./config/tumbro/tumbro.ini" ] || fail "the game wrote more or less than its settings: $written"
[ -z "$(find "$work/elsewhere" -mindepth 1)" ] || fail "the game wrote into the folder it was started from"

in_root -r tumbro >>"$work/dpkg.txt" 2>&1 || { cat "$work/dpkg.txt"; fail "dpkg could not remove the package"; }
left=$(find "$root/usr" -mindepth 1 ! -type d ! -path "$root$font" 2>/dev/null)
[ -z "$left" ] || fail "the removal left files behind: $left"

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1
  status=$?
  cat "$work/lintian.txt"
  [ "$status" -eq 0 ] || fail "lintian finds errors in the package"
else
  echo "no lintian here: the package is not checked by it"
fi

[ "$failures" -eq 0 ] || exit 1
echo "the package installs, its game plays from /usr/games writing only the player's settings, and it removes cleanly"
