#!/usr/bin/env bash
# Peak memory of one conversion: tavolux-convert --jobs 1 converts a
# photograph-like picture (colour noise, made by the vips command) in each
# format the program reads to each output type, under /usr/bin/time; the
# peak resident set of converting the same format to the same type at 16x16
# is taken off, and the rest is given in MiB and in bytes a pixel. These are
# the measurements behind tvEstimateConversionMemory (README: Memory).
# Usage: memory_bench.sh BUILD_DIR [WIDTHxHEIGHT]   (not part of make test)
set -euo pipefail
build=$(cd "$1" && pwd -P)
size=${2:-4000x3000}
program=$build/bin/tavolux-convert
for tool in "$program" /usr/bin/vips /usr/bin/convert /usr/bin/time; do
  [ -x "$tool" ] || { echo "memory_bench: $tool is missing" >&2; exit 1; }
done
width=${size%x*}
height=${size#*x}

work=$(mktemp -d "${TMPDIR:-/tmp}/tavolux-memory-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# pictures PREFIX W H: the picture in every format, PREFIX-<kind>.<ext>.
pictures() {
  local p=$work/$1 w=$2 h=$3
  for band in r g b; do
    vips gaussnoise "$p-$band.v" "$w" "$h" --mean 128 --sigma 40
    vips cast "$p-$band.v" "$p-${band}8.v" uchar
  done
  vips bandjoin "$p-r8.v $p-g8.v $p-b8.v" "$p-rgb.v"
  vips black "$p-zero.v" "$w" "$h"
  vips linear "$p-zero.v" "$p-a.v" 1 200 --uchar
  vips bandjoin "$p-rgb.v $p-a.v" "$p-rgba.v"
  vips copy "$p-rgb.v" "$p-plain.png"
  vips copy "$p-rgba.v" "$p-alpha.png"
  vips pngsave "$p-rgb.v" "$p-interlaced.png" --interlace
  vips jpegsave "$p-rgb.v" "$p-plain.jpg" --Q 90
  vips jpegsave "$p-rgb.v" "$p-progressive.jpg" --Q 90 --interlace
  vips tiffsave "$p-rgb.v" "$p-strips.tif"
  vips tiffsave "$p-rgb.v" "$p-tiled.tif" --tile --compression deflate
  vips webpsave "$p-rgb.v" "$p-plain.webp" --Q 80
  vips heifsave "$p-rgb.v" "$p-plain.heic" --Q 50 --compression hevc
  vips gifsave "$p-rgb.v" "$p-plain.gif"
  convert "$p-plain.png" "BMP3:$p-plain.bmp"
  convert "$p-plain.png" "$p-plain.ppm"
  convert "$p-plain.png" "$p-plain.pcx"
  rm -f "$p"-*.v
}

# peak FILE TYPE: the peak resident set of the conversion, in KiB.
peak() {
  rm -rf "$work/out"
  mkdir "$work/out"
  /usr/bin/time -f %M -o "$work/peak" "$program" --to "$2" --jobs 1 --force --output "$work/out" -- "$1" \
    >/dev/null 2>"$work/err" || { echo "memory_bench: failed: $1 to $2" >&2; cat "$work/err" >&2; exit 1; }
  cat "$work/peak"
}

echo "Writing the pictures at $size and 16x16 into $work ..."
pictures large "$width" "$height"
pictures tiny 16 16
pixels=$((width * height))

types=(png bmp jpeg tiff xpm inc)
printf '\nPeak memory of one conversion of a %s picture above that of a 16x16 one: MiB (bytes a pixel)\n' "$size"
printf '%-18s' source
printf '%16s' "${types[@]}"
printf '\n'
for large in "$work"/large-*; do
  name=${large##*/large-}
  printf '%-18s' "$name"
  for type in "${types[@]}"; do
    extension=${name##*.}
    case "$type:$extension" in
      png:png | jpeg:jpg | tiff:tif | bmp:bmp) printf '%16s' '(same type)'; continue ;;
    esac
    taken=$(($(peak "$large" "$type") - $(peak "$work/tiny-$name" "$type")))
    printf '%16s' "$(echo "scale=1; $taken / 1024" | bc) ($(echo "scale=1; $taken * 1024 / $pixels" | bc))"
  done
  printf '\n'
done
