#!/usr/bin/env bash
# Runs the staged, installed tavolux-convert the ways a user does: its
# launcher by path and through a symlink on PATH, converting a PNG and an SVG
# (which needs the decoding helper installed beside the program); reads its
# manual page for groff warnings; and asks its bash completion, as bash does,
# for options, output types and files.
# Usage: convert_command_test.sh STAGE_DIR (STAGE_DIR / for the system)
set -euo pipefail
stage=$(cd "$1" && pwd -P)

launcher="$stage/usr/bin/tavolux-convert"
manual="$stage/usr/share/man/man1/tavolux-convert.1.gz"
completion="$stage/usr/share/bash-completion/completions/tavolux-convert"
[ -x "$launcher" ] || { echo "FAIL: no launcher in $stage"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tavolux-convert-command.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/links" "$work/in"

fail() {
  echo "FAIL [$scenario]: $*"
  exit 1
}

# The installed program, started from another folder, with a symlink to the
# launcher found on PATH as well.
scenario="conversion"
convert -size 24x16 gradient:red-blue "$work/in/a.png"
printf '<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20"><rect width="30" height="20" fill="red"/></svg>\n' \
  >"$work/in/b.svg"
ln -s "$launcher" "$work/links/convert-alias"
(cd "$work" && PATH="$work/links:$PATH" convert-alias --to xpm --output out in) >"$work/log" 2>&1 ||
  fail "exit status $?: $(cat "$work/log")"
[ "$(cat "$work/log")" = "tavolux-convert: 2 converted, 0 skipped, 0 failed." ] || fail "said: $(cat "$work/log")"
[ "$(identify -format '%m %wx%h' "$work/out/a.xpm")" = "XPM 24x16" ] || fail "a.xpm is not the PNG converted"
[ "$(identify -format '%m %wx%h' "$work/out/b.xpm")" = "XPM 30x20" ] || fail "b.xpm is not the SVG converted"
version=$("$launcher" --version)
[ "$version" = "tavolux-convert $(sed -n 's/^\.TH [^ ]* 1 "[^"]*" "Tavolux \([^"]*\)".*/\1/p' <(gzip -dc "$manual"))" ] ||
  fail "--version says '$version', unlike the manual page"

# groff's own warnings, as lintian and man show them.
scenario="manual page"
warnings=$(gzip -dc "$manual" | LC_ALL=C.UTF-8 MANWIDTH=80 groff -man -Tutf8 -ww -z 2>&1) ||
  fail "groff failed: $warnings"
[ -z "$warnings" ] || fail "groff warns: $warnings"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES; do
  gzip -dc "$manual" | grep -qx "\.SH \"\?$section\"\?" || fail "no section $section"
done
source_text=$(gzip -dc "$manual" | sed 's/\\-/-/g')
for option in --to --size --width --height --fit --output --recursive --jobs --force --dry-run --help --version \
  --pixel-format --byte-order --bit-order --layout --stride-align --dither --threshold --alpha --background \
  --palette-format --compress --name --attribute --words --per-line; do
  grep -q -- "$option" <<<"$source_text" || fail "$option is not described"
done
# Every value of the pixel array options, as the help lists them, in the
# manual page.
pixel_values=$("$launcher" --help | sed -n '/^Pixel arrays/,$p' | grep -o '[a-z][a-z0-9]*\(-[a-z0-9]\+\)*' |
  grep -E '^(rgb|bgr|argb|rgba|bgra|xrgb|grey|alpha[0-9]|indexed|little|big|msb|lsb|rows|vertical|none|floyd|ordered|keep|flatten|rle|lz4)' |
  sort -u)
[ -n "$pixel_values" ] || fail "the help lists no pixel array values"
for value in $pixel_values; do
  grep -q -- "$value" <<<"$source_text" || fail "the value $value is not described"
done

# Completion as bash asks for it: the words of the line and the cursor's.
scenario="bash completion"
completions() {
  bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    COMP_LINE=$2
    COMP_POINT=${#COMP_LINE}
    read -ra COMP_WORDS <<<"$COMP_LINE"
    [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    "$(complete -p tavolux-convert | sed "s/.*-F \([^ ]*\) .*/\1/")" tavolux-convert \
      "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd " "
  ' completion "$completion" "$1"
}
check_completion() {
  local got
  got=$(cd "$work/in" && completions "$1")
  [ "$got" = "$2" ] || fail "'$1' completes to '$got', not '$2'"
}
mkdir "$work/in/sub" "$work/in/-dash"
check_completion "tavolux-convert --to " "bmp inc jpeg jpg pixels pixels-bin pixels-h png tif tiff xpm"
check_completion "tavolux-convert --to pixels --pixel-format grey" "grey1 grey2 grey4 grey8"
check_completion "tavolux-convert --to pixels --pixel-format " "$(printf '%s\n' $pixel_values |
  grep -E '^(rgb|bgr|argb|rgba|bgra|xrgb|grey|alpha|indexed)[0-9]' | LC_ALL=C sort | paste -sd ' ')"
check_completion "tavolux-convert --layout v" "vertical-pages"
check_completion "tavolux-convert --dither " "floyd-steinberg none ordered"
check_completion "tavolux-convert --compress " "lz4 none rle"
check_completion "tavolux-convert --pal" "--palette-format"
check_completion "tavolux-convert -t j" "jpeg jpg"
check_completion "tavolux-convert --to=t" "tif tiff"
check_completion "tavolux-convert --re" "--recursive"
check_completion "tavolux-convert --d" "--dither --dry-run"
check_completion "tavolux-convert --dr" "--dry-run"
check_completion "tavolux-convert --to xpm " "-dash a.png b.svg sub"
check_completion "tavolux-convert --output " "-dash sub"
check_completion "tavolux-convert --to xpm -- -" "-dash"

echo "tavolux-convert installed, documented and completed"
