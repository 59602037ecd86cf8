#!/usr/bin/env bash
# Builds the Debian package as make package does, and checks it: lintian
# finds no error or warning (informational tags are shown), the package holds
# exactly the files of a plain install, and its dependencies were computed
# from the program's libraries.
# Usage: deb_test.sh BUILD_DIR OUTPUT_DIR STAGE_DIR
set -euo pipefail
build=$1
output=$2
stage=$3

rm -rf "$output"
mkdir -p "$output"
if ! "${CPACK_COMMAND:-cpack}" --config "$build/CPackConfig.cmake" -B "$output" >"$output/cpack.log" 2>&1; then
  cat "$output/cpack.log"
  echo "FAIL: cpack"
  exit 1
fi
debs=("$output"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: cpack made ${debs[*]}"; exit 1; }
deb=${debs[0]}
echo "package: $deb"
dpkg-deb --field "$deb"

status=0
lintian --fail-on error,warning --pedantic --display-info "$deb" 2>&1 | grep -v 'root privileges' ||
  status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || { echo "FAIL: lintian (status $status)"; exit 1; }

packaged=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's:^\./::' | LC_ALL=C sort)
installed=$(cd "$stage" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
if [ "$packaged" != "$installed" ]; then
  echo "FAIL: the package's files differ from an install's (- installed, + packaged):"
  diff <(echo "$installed") <(echo "$packaged") || true
  exit 1
fi

depends=$(dpkg-deb --field "$deb" Depends)
grep -q 'libwxgtk3\.2' <<<"$depends" || { echo "FAIL: Depends lacks the toolkit: $depends"; exit 1; }
# The pixel arrays' palettes and compression.
for library in libimagequant0 liblz4-1; do
  grep -q "$library" <<<"$depends" || { echo "FAIL: Depends lacks $library: $depends"; exit 1; }
done

echo "package built, lintian-clean, and complete"
