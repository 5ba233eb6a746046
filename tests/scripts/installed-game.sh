#!/usr/bin/env bash
# Installs the built game into a folder of its own, as `make install DESTDIR=...`
# does, checks that every file lands where a desktop looks for it, and starts the
# installed game from an unrelated folder.
# usage: tests/scripts/installed-game.sh BUILD_DIR
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "installed-game: $*" >&2; exit 1; }

DESTDIR="$root/dest" cmake --install "$build" --prefix /opt/tabby >/dev/null
prefix=$root/dest/opt/tabby
share=$prefix/share
app=org.tabbyrows.TabbyRows

for file in bin/tabbyrows share/tabby-rows/assets/config.json share/tabby-rows/assets/en \
  share/tabby-rows/generated/ClientConfig.txt share/tabby-rows/generated/Audio/moveBlock.wav \
  share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
  share/icons/hicolor/scalable/apps/$app.svg; do
  [[ -e $prefix/$file ]] || fail "$file is not installed"
done
for size in 16 24 32 48 64 128 256 512; do
  icon=$share/icons/hicolor/${size}x$size/apps/$app.png
  [[ -s $icon ]] || fail "the ${size} px icon is not installed"
  file "$icon" | grep -q "$size x $size" || fail "the ${size} px icon is $(file -b "$icon")"
done
[[ ! -e $share/tabby-rows/assets/ClientConfig.plain.json ]] ||
  fail "the plain client configuration is installed; only its encrypted form ships"

appstreamcli validate --no-net --pedantic "$share/metainfo/$app.metainfo.xml" >/dev/null ||
  fail "the AppStream metadata does not validate: $(appstreamcli validate --no-net "$share/metainfo/$app.metainfo.xml")"
desktop-file-validate "$share/applications/$app.desktop" || fail "the desktop entry does not validate"

# From a folder that has nothing of the game, and with no variable pointing at
# the build, the installed game finds its installed files.
mkdir "$root/elsewhere"
cd "$root/elsewhere"
unset TABBY_ASSETS_DIR TABBY_GENERATED_DIR
version=$("$prefix/bin/tabbyrows" --version)
[[ $version == *"shipped files: $share/tabby-rows/assets"* ]] ||
  fail "the installed game reads its files elsewhere: $version"
# It logs what the game run from its build logs, and no more: a file it could
# not find would add a line.
errors() { grep '\[error\]' "$1/tabby-rows.log" | cut -d' ' -f2- | sort -u || true; }
"$prefix/bin/tabbyrows" --headless --frames 120 --data-dir "$root/data" 2>"$root/stderr" ||
  fail "the installed game did not run: $(cat "$root/stderr")"
"$build/tabbyrows" --headless --frames 120 --data-dir "$root/built" 2>/dev/null
[[ $(errors "$root/data") == "$(errors "$root/built")" ]] ||
  fail "the installed game logged other errors than the built one: $(errors "$root/data")"
"$prefix/bin/tabbyrows" --scene Game --screenshot "$root/shot.png" --frames 30 \
  --data-dir "$root/data" 2>>"$root/stderr" || fail "the installed game drew nothing: $(cat "$root/stderr")"
file "$root/shot.png" | grep -q '1080 x 1920' || fail "the screenshot is $(file -b "$root/shot.png")"
echo "installed-game: every file in place, and the installed game ran from $root/elsewhere"
