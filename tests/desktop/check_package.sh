#!/usr/bin/env bash
# Builds the .deb from an already built tree (cpack only installs what is there),
# checks its name, contents and dependencies, and runs the program unpacked from it.
#   check_package.sh <build folder> <fixture.ora>
set -euo pipefail
build=$1 fixture=$2
here=$(cd "$(dirname "$0")" && pwd)
id=org.posterly.Posterly
fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
debs=("$scratch"/out/posterly_*_*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single posterly_<version>_<arch>.deb: $(ls "$scratch/out")"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[[ $(basename "$deb") =~ ^posterly_[0-9][0-9.]*_${arch}\.deb$ ]] || fail "unexpected name $(basename "$deb")"

contents=$(dpkg-deb --contents "$deb")
for f in usr/bin/posterly usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
  usr/share/icons/hicolor/48x48/apps/$id.png usr/share/icons/hicolor/scalable/apps/$id.svg \
  usr/share/posterly/brush1.png; do
  grep -q " \./$f\$" <<<"$contents" || fail "the package does not hold /$f"
done
depends=$(dpkg-deb --field "$deb" Depends)
for d in libqt6widgets6 libzip4 gmt-dcw; do
  grep -q "\b$d\b" <<<"$depends" || fail "Depends lacks $d: $depends"
done

dpkg-deb -x "$deb" "$scratch/root"
"$here/check_installed.sh" "$scratch/root" /usr "$fixture"
echo "ok: $(basename "$deb")"
