#!/usr/bin/env bash
# Checks a finished installation under <root><prefix>: every file a desktop and a
# user need is where it belongs, and the installed program runs a command with
# the resources of its own prefix (nothing pointing it elsewhere).
#   check_installed.sh <root> <prefix> <fixture.ora>
# <root> is "" for `cmake --install --prefix`, or the folder a .deb was unpacked into.
set -euo pipefail
root=$1 prefix=$2 fixture=$3
top=$root$prefix
id=org.posterly.Posterly
fail() { echo "FAIL: $*" >&2; exit 1; }

expected=(
  bin/posterly
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/posterly/brush1.png
)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for f in "${expected[@]}"; do
  [ -s "$top/$f" ] || fail "$top/$f is missing or empty"
done
[ -x "$top/bin/posterly" ] || fail "$top/bin/posterly is not executable"
for size in 16 48 512; do
  file "$top/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "PNG image data, $size x $size" ||
    fail "the ${size}px icon is not a ${size}x${size} PNG"
done
# No generator bookkeeping or build-folder links in the data folder.
[ ! -e "$top/share/posterly/.stamp" ] || fail "the build's stamp file was installed"
[ -z "$(find "$top" -type l)" ] || fail "links were installed: $(find "$top" -type l)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
run() {
  env -u POSTERLY_RESOURCES HOME="$scratch/home" POSTERLY_DOCUMENTS="$scratch/documents" \
    XDG_CACHE_HOME="$scratch/cache" QT_QPA_PLATFORM=offscreen "$top/bin/posterly" "$@"
}
version=$(run --version)
want="resources: $(cd "$top/share/posterly" && pwd -P)"
grep -qxF "$want" <<<"$version" || fail "--version said \"$version\", wanted a line \"$want\""

# A layered design in, its layers read back from disk, as a user would.
design=$(run import "$fixture")
info=$(run info "$scratch/documents/drawings/$design")
layers=$(grep -o '"layerID"' <<<"$info" | wc -l)
[ "$layers" -ge 2 ] || fail "the imported design has $layers layers: $info"
grep -qF '"layerName":"Glass & water"' <<<"$info" || fail "a layer's name was lost: $info"
echo "ok: $top"
