#!/usr/bin/env bash
# The batch benchmark: COUNT generated photographs (2 to 12 megapixels, JPEG
# and PNG in turn) converted to PNG, JPEG and XPM by tavolux-convert --jobs 2,
# by ImageMagick's mogrify with two threads, and by the vips command per file,
# one after another and two at a time (xargs -P2). Every run is a whole
# process (or a loop of them) timed from start to end, in the same session.
# A picture is never converted to its own type, so PNG outputs come from the
# JPEG photographs, JPEG outputs from the PNG ones, XPM from all; each tool
# gets the same files. Output settings are the engine's: PNG at zlib level 6
# with adaptive filtering (mogrify -quality 65, vips filter=all), JPEG at
# quality 75, XPM with at most 256 colours (vips writes XPM through
# ImageMagick: magicksave).
# Usage: batch_bench.sh BUILD_DIR [COUNT]   (not part of make test)
set -euo pipefail
build=$(cd "$1" && pwd -P)
count=${2:-200}
program=$build/bin/tavolux-convert
photos=$build/bench/batch_photos
for tool in "$program" "$photos" /usr/bin/mogrify /usr/bin/vips /usr/bin/time; do
  [ -x "$tool" ] || { echo "batch_bench: $tool is missing (build tavolux-convert and batch_photos)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tavolux-batch-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/photos"
echo "Writing $count photographs into $work/photos ..."
"$photos" "$work/photos" "$count"

# Seconds from start to end, the processor seconds of all its processes
# (user and system; a fairer figure than the time on a shared machine) and
# the largest resident set (MB) of any one process of the command; the
# command's own output goes to a log.
measure() {
  local log=$work/measure.log rss=$work/rss
  : >"$rss"
  local start end
  start=$(date +%s.%N)
  "$@" >"$log" 2>&1 || { echo "batch_bench: failed: $*" >&2; tail -5 "$log" >&2; exit 1; }
  end=$(date +%s.%N)
  seconds=$(echo "$end - $start" | bc)
  peak_mb=$(awk '$1 > peak { peak = $1 } END { printf "%.0f", peak / 1024 }' "$rss")
  cpu=$(awk '{ cpu += $2 + $3 } END { printf "%.1f", cpu }' "$rss")
}

# Runs one process under /usr/bin/time, adding its peak memory and processor
# time to the list.
timed() {
  /usr/bin/time -a -o "$work/rss" -f '%M %U %S' "$@"
}

# The vips command for one file: $1 source, $2 output folder, $3 type.
vips_one() {
  local name
  name=$(basename -- "$1")
  name=${name%.*}
  case $3 in
    png) timed vips copy "$1" "$2/$name.png[compression=6,filter=all]" ;;
    jpeg) timed vips copy "$1" "$2/$name.jpg[Q=75]" ;;
    xpm) timed vips magicksave "$1" "$2/$name.xpm" ;;
  esac
}
export -f vips_one timed
export work

tavolux_run() { timed "$program" --to "$1" --jobs "$2" --output "$3" -- "${sources[@]}"; }
mogrify_run() {
  local format=$1 settings=()
  case $1 in
    png) settings=(-quality 65) ;;
    jpeg) format=jpg settings=(-quality 75) ;;
  esac
  timed mogrify -limit thread 2 -path "$2" -format "$format" "${settings[@]}" -- "${sources[@]}"
}
vips_loop() {
  local source
  for source in "${sources[@]}"; do
    vips_one "$source" "$2" "$1"
  done
}
vips_parallel() { printf '%s\0' "${sources[@]}" | xargs -0 -P2 -I{} bash -c 'vips_one "$1" "$2" "$3"' _ {} "$2" "$1"; }

declare -A results files
row() { results[$1,$2]="$seconds $peak_mb $cpu"; }

for type in png jpeg xpm; do
  case $type in
    png) mapfile -t sources < <(ls "$work"/photos/*.jpg) ;;
    jpeg) mapfile -t sources < <(ls "$work"/photos/*.png) ;;
    xpm) mapfile -t sources < <(ls "$work"/photos/*) ;;
  esac
  files[$type]=${#sources[@]}
  for run in tavolux2 tavolux1 mogrify vipsloop vipsparallel; do
    out=$work/out-$run
    rm -rf "$out"
    mkdir "$out"
    echo "  $type: $run (${#sources[@]} files) ..."
    case $run in
      tavolux2) measure tavolux_run "$type" 2 "$out" ;;
      tavolux1) measure tavolux_run "$type" 1 "$out" ;;
      mogrify) measure mogrify_run "$type" "$out" ;;
      vipsloop) measure vips_loop "$type" "$out" ;;
      vipsparallel) measure vips_parallel "$type" "$out" ;;
    esac
    written=$(find "$out" -type f | wc -l)
    [ "$written" -eq "${#sources[@]}" ] || { echo "batch_bench: $run wrote $written of ${#sources[@]}" >&2; exit 1; }
    row "$type" "$run"
    rm -rf "$out"
  done
done

field() { cut -d' ' -f"$3" <<<"${results[$1,$2]}"; }
secs() { field "$1" "$2" 1; }
mb() { field "$1" "$2" 2; }
cpu() { field "$1" "$2" 3; }
ratio() { echo "scale=2; $(secs "$1" tavolux2) / $(secs "$1" "$2")" | bc | sed 's/^\./0./'; }

echo
echo "Batch of $count photographs, $(nproc) processors; seconds per whole run, peak memory of one process in MB."
echo
echo "| output | files | tavolux-convert -j2 | mogrify (-limit thread 2) | vips, loop | vips, xargs -P2 | ÷ mogrify | ÷ vips loop | ÷ vips -P2 | peak MB: -j2 / -j1 / mogrify / vips |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for type in png jpeg xpm; do
  printf '| %s | %s | %.1f | %.1f | %.1f | %.1f | %s | %s | %s | %s / %s / %s / %s |\n' "$type" "${files[$type]}" \
    "$(secs $type tavolux2)" "$(secs $type mogrify)" "$(secs $type vipsloop)" "$(secs $type vipsparallel)" \
    "$(ratio $type mogrify)" "$(ratio $type vipsloop)" "$(ratio $type vipsparallel)" \
    "$(mb $type tavolux2)" "$(mb $type tavolux1)" "$(mb $type mogrify)" "$(mb $type vipsloop)"
done
echo
echo "Processor seconds (user and system, all processes):"
echo
echo "| output | tavolux-convert -j2 | tavolux-convert -j1 | mogrify | vips, loop | vips, xargs -P2 |"
echo "|---|---|---|---|---|---|"
for type in png jpeg xpm; do
  echo "| $type | $(cpu $type tavolux2) | $(cpu $type tavolux1) | $(cpu $type mogrify) | $(cpu $type vipsloop) |" \
    "$(cpu $type vipsparallel) |"
done
echo
echo "tavolux-convert --jobs 1 took $(for t in png jpeg xpm; do printf '%s %.1f s, ' $t "$(secs $t tavolux1)"; done | sed 's/, $//')."
echo "Its peak with one job is one worker's whole process; the aim is at most 0.6 of mogrify's time for every output."
