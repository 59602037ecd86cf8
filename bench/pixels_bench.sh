#!/usr/bin/env bash
# The pixel array benchmark: an 800x480 photograph (JPEG) and 200 icons of
# 64x64 (PNG) made C arrays by tavolux-convert --to pixels, against the
# pipelines developers use today: ffmpeg writing the raw pixels
# (-pix_fmt rgb565le, rgb24, gray, monob) then xxd -i, and ImageMagick's
# convert writing raw pixels at a reduced depth then xxd -i, where it can
# express the format (rgb24, gray, mono; it has no RGB565). Every run is
# whole processes, timed from start to end; the tools take turns, the
# order swapped every round, so that other work on the machine falls on all
# of them alike; processor time (user and system, all processes) is given
# beside the time, being less disturbed by that work. Then the window's
# preview of each format on an 800x480 picture (pixels_preview_bench).
# Aims: the photograph in at most 0.5 of the fastest pipeline's time; the
# 200 icons in one tavolux-convert call in at most 0.2 of 200 pipeline runs;
# each preview within 50 ms.
# Usage: pixels_bench.sh BUILD_DIR [ROUNDS]   (not part of make test)
set -euo pipefail
build=$(cd "$1" && pwd -P)
rounds=${2:-7}
program=$build/bin/tavolux-convert
preview=$build/bench/pixels_preview_bench
for tool in "$program" "$preview" /usr/bin/ffmpeg /usr/bin/xxd /usr/bin/convert /usr/bin/time /usr/bin/bc; do
  [ -x "$tool" ] || { echo "pixels_bench: $tool is missing (build tavolux-convert and pixels_preview_bench)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tavolux-pixels-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/icons" "$work/times"
echo "Writing the photograph and 200 icons into $work ..."
convert -seed 1 -size 800x480 plasma:fractal -blur 0x1 -quality 90 "$work/photo.jpg"
convert -seed 2 -size 64x12800 plasma:fractal -crop 64x64 +repage +adjoin "$work/icons/icon-%03d.png"
icons=("$work"/icons/*.png)
[ ${#icons[@]} -eq 200 ] || { echo "pixels_bench: made ${#icons[@]} icons, not 200" >&2; exit 1; }

# One process, its processor time added to the run's.
timed() {
  /usr/bin/time -a -o "$work/cpu" -f '%U %S' "$@"
}

# Runs a command (a function of the ones below) in a fresh output folder
# and adds "seconds processor-seconds" to the file of its label.
measure() {
  local label=$1 start end
  shift
  rm -rf "$work/out"
  mkdir "$work/out"
  : >"$work/cpu"
  start=$(date +%s.%N)
  "$@" >"$work/log" 2>&1 || { echo "pixels_bench: failed: $label" >&2; tail -5 "$work/log" >&2; exit 1; }
  end=$(date +%s.%N)
  echo "$(echo "$end - $start" | bc) $(awk '{ cpu += $1 + $2 } END { print cpu }' "$work/cpu")" >>"$work/times/$label"
}

# The format's options for tavolux-convert, ffmpeg's -pix_fmt and
# ImageMagick's output (empty: it cannot write the format raw).
format_options() {
  case $1 in
    rgb565) tavolux=(--pixel-format rgb565) ffmpeg=rgb565le magick=() ;;
    rgb888) tavolux=(--pixel-format rgb888 --byte-order big) ffmpeg=rgb24 magick=(-depth 8 rgb:) ;;
    grey8) tavolux=(--pixel-format grey8) ffmpeg=gray magick=(-colorspace gray -depth 8 gray:) ;;
    grey1) tavolux=(--pixel-format grey1) ffmpeg=monob magick=(-colorspace gray -threshold 50% mono:) ;;
  esac
}

tavolux_run() { timed "$program" --to pixels "${tavolux[@]}" --output "$work/out" -- "$@"; }
# One file: its raw pixels, then xxd -i into a C file.
ffmpeg_one() {
  local name
  name=$(basename -- "$1")
  timed ffmpeg -v error -y -i "$1" -f rawvideo -pix_fmt "$ffmpeg" "$work/out/${name%.*}.raw"
  (cd "$work/out" && timed xxd -i "${name%.*}.raw" "${name%.*}.c")
}
magick_one() {
  local name
  name=$(basename -- "$1")
  timed convert "$1" "${magick[@]:0:${#magick[@]}-1}" "${magick[-1]}$work/out/${name%.*}.raw"
  (cd "$work/out" && timed xxd -i "${name%.*}.raw" "${name%.*}.c")
}
ffmpeg_loop() {
  local source
  for source in "$@"; do ffmpeg_one "$source"; done
}
magick_loop() {
  local source
  for source in "$@"; do magick_one "$source"; done
}

# The pairs (or threes) of a benchmark, in turns: label=function pairs.
alternate() {
  local count=$1 round
  shift
  local tools=("$@")
  for ((round = 1; round <= count; round++)); do
    local order=("${tools[@]}")
    if ((round % 2 == 0)); then
      local reversed=() index
      for ((index = ${#tools[@]} - 1; index >= 0; index--)); do reversed+=("${tools[index]}"); done
      order=("${reversed[@]}")
    fi
    local tool
    for tool in "${order[@]}"; do
      measure "${tool%%=*}" ${tool#*=}
    done
  done
}

# The median of a column of a label's file.
median() {
  sort -g -k"$2" "$work/times/$1" | awk -v column="$2" '{ v[NR] = $column } END {
    printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

ratio() { echo "scale=3; $1 / $2" | bc; }

report() {
  local title=$1 aim=$2 ours=$3
  shift 3
  printf '\n%s (median of %d rounds; aim: tavolux-convert at most %s of the fastest other)\n' "$title" "$rounds" "$aim"
  printf '  %-28s %10s %10s %14s %14s\n' "" "seconds" "cpu s" "ratio (time)" "ratio (cpu)"
  local best_wall="" best_cpu="" label
  for label in "$@"; do
    [ -f "$work/times/$label" ] || continue
    local wall cpu
    wall=$(median "$label" 1)
    cpu=$(median "$label" 2)
    if [ -z "$best_wall" ] || (($(echo "$wall < $best_wall" | bc))); then best_wall=$wall; fi
    if [ -z "$best_cpu" ] || (($(echo "$cpu < $best_cpu" | bc))); then best_cpu=$cpu; fi
  done
  for label in "$ours" "$@"; do
    [ -f "$work/times/$label" ] || { printf '  %-28s %10s\n' "$label" "(cannot write the format)"; continue; }
    local wall cpu
    wall=$(median "$label" 1)
    cpu=$(median "$label" 2)
    if [ "$label" = "$ours" ]; then
      printf '  %-28s %10s %10s %14s %14s\n' "$label" "$wall" "$cpu" "$(ratio "$wall" "$best_wall")" \
        "$(ratio "$cpu" "$best_cpu")"
    else
      printf '  %-28s %10s %10s\n' "$label" "$wall" "$cpu"
    fi
  done
}

for format in rgb565 rgb888 grey8 grey1; do
  format_options "$format"
  echo "The photograph as $format, $rounds rounds ..."
  tools=("tavolux-$format=tavolux_run $work/photo.jpg" "ffmpeg+xxd-$format=ffmpeg_one $work/photo.jpg")
  [ ${#magick[@]} -eq 0 ] || tools+=("convert+xxd-$format=magick_one $work/photo.jpg")
  alternate "$rounds" "${tools[@]}"
done

icon_rounds=$(((rounds + 2) / 3))
format_options rgb565
echo "200 icons as rgb565, $icon_rounds rounds ..."
alternate "$icon_rounds" "tavolux-icons=tavolux_run ${icons[*]}" "ffmpeg+xxd-icons=ffmpeg_loop ${icons[*]}"

for format in rgb565 rgb888 grey8 grey1; do
  report "800x480 photograph (JPEG) to $format C arrays" 0.5 "tavolux-$format" "ffmpeg+xxd-$format" \
    "convert+xxd-$format"
done
rounds=$icon_rounds report "200 icons of 64x64 (PNG) to rgb565 C arrays: one call against 200 runs" 0.2 \
  "tavolux-icons" "ffmpeg+xxd-icons"

echo
echo "The window's preview of each format:"
"$preview" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
