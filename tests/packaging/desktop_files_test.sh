#!/usr/bin/env bash
# The staged desktop integration files: the desktop entry and AppStream
# metadata pass their validators and agree with each other, the entry offers
# exactly the MIME types of the file types the program reads, every icon size
# is there at its size and looks like the frame icon, and the manual page
# formats without warnings.
# Usage: desktop_files_test.sh STAGE_DIR SOURCE_DIR
set -euo pipefail
stage=$1
source=$2
share="$stage/usr/share"
desktop="$share/applications/tavolux.desktop"
metainfo="$share/metainfo/com.quendrith.tavolux.metainfo.xml"
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

desktop_key() {
  sed -n "s/^$1=//p" "$desktop"
}

# desktop-file-validate exits 0 on warnings; it must say nothing at all.
report=$(desktop-file-validate "$desktop" 2>&1) || true
[ -z "$report" ] || fail "desktop-file-validate: $report"

# Errors and warnings fail; pedantic remarks are only shown.
appstreamcli validate --no-net --pedantic --explain "$metainfo" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$stage" || fail "appstreamcli validate-tree"

launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ "$launchable" = "$(basename "$desktop")" ] || fail "the metainfo launches '$launchable'"
binary=$(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo")
[ "$binary" = "$(desktop_key TryExec)" ] && [ -x "$stage/usr/bin/$binary" ] ||
  fail "the metainfo names the command '$binary'"

# The extensions the program takes for images, from its own type table, and
# the MIME types shared-mime-info gives those extensions.
# shared-mime-info gives .pam no type, so none can be offered for it.
extensions=$(grep -o '{"[a-z0-9]*", \(wx\|tv\)BITMAP_TYPE_' "$source/components/src/engine/imagetype.cpp" |
  cut -d'"' -f2 | grep -vx pam | sort -u)
[ "$(wc -l <<<"$extensions")" -ge 8 ] || fail "could not read the program's image types: $extensions"
expected_types=$(for extension in $extensions; do
  awk -F: -v glob="*.$extension" '$3 == glob { print $1, $2 }' /usr/share/mime/globs2 |
    sort -rn | awk 'NR == 1 || $1 == top { top = $1; print $2 }' |
    grep . || echo "no-mime-type-for-.$extension"
done | sort -u)
listed_types=$(desktop_key MimeType | tr ';' '\n' | grep . | sort)
if [ "$listed_types" != "$expected_types" ]; then
  fail "MimeType differs from the types of the program's extensions (- expected, + listed):"
  diff <(echo "$expected_types") <(echo "$listed_types") || true
fi

# The icon named by the entry, at every size, the 32-pixel one close to the
# frame icon it is drawn after (a shift of two pixels gives about 0.3).
icon=$(desktop_key Icon)
for size in 16 22 24 32 48 64 128 256; do
  png="$share/icons/hicolor/${size}x${size}/apps/$icon.png"
  if [ ! -f "$png" ]; then
    fail "no $png"
  elif [ "$(identify -format '%m %wx%h' "$png")" != "PNG ${size}x${size}" ]; then
    fail "$png is $(identify -format '%m %wx%h' "$png")"
  fi
done
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable $icon.svg"
distance=$(compare -metric RMSE "$share/icons/hicolor/32x32/apps/$icon.png" \
  "$source/app/bitmaps/tavolux32.xpm" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p') || true
awk -v d="$distance" 'BEGIN { exit !(d != "" && d < 0.1) }' ||
  fail "the 32-pixel icon differs from app/bitmaps/tavolux32.xpm (RMSE '$distance')"

man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
  "$share/man/man1/tavolux.1.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "man: $man_warnings"

[ "$failures" -eq 0 ] || exit 1
echo "desktop entry, metainfo, icons and manual page are consistent and valid"
