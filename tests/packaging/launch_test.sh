#!/usr/bin/env bash
# Starts the staged, installed program the ways a user does: its launcher from
# a terminal, a symlink to the launcher found on PATH, and the desktop entry
# with a file (as a menu or file manager does). Each time the program must
# run from the bundle's binary, find the bundle's Resources folder (it makes
# that folder its working directory while it loads the About page, and keeps
# the archive tavolux.bin open), show its window, and on a close request from
# the window manager exit cleanly (status 0; RunningProgram=0 in ~/.Tavolux).
# A symlink straight to the binary, bypassing the launcher, must not find the
# resources: that shows the checks tell the two apart.
# Usage: launch_test.sh STAGE_DIR OUTPUT_DIR WITH_DISPLAY (STAGE_DIR / for the system)
set -euo pipefail
stage=${1%/}
output=$2
with_display=$3

if [ -z "${DISPLAY:-}" ]; then
  exec "$with_display" bash "$0" "$@"
fi

bundle="$stage/usr/lib/tavolux"
program="$bundle/bin/tavolux"
launcher="$stage/usr/bin/tavolux"
desktop="$stage/usr/share/applications/tavolux.desktop"
[ -x "$launcher" ] && [ -x "$program" ] || { echo "FAIL: nothing staged in $stage"; exit 1; }
bundle=$(cd "$bundle" && pwd -P)
program="$bundle/bin/tavolux"

work=$(mktemp -d "${TMPDIR:-/tmp}/tavolux-launch.XXXXXX")
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/cwd" "$work/links" "$output"
work=$(cd "$work" && pwd -P)

fail() {
  echo "FAIL [$scenario]: $*"
  exit 1
}

# Polls a condition for up to a minute; the program's start-up time varies
# with the machine's load, and only a program that never gets there fails.
eventually() {
  local i
  for i in $(seq 1 240); do
    "$@" && return 0
    sleep 0.25
  done
  return 1
}

fresh_home() {
  home="$work/home-$1"
  mkdir -p "$home"
  export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache"
}

frame_window() {
  window=$(wmctrl -l -p | awk -v pid="$pid" '$3 == pid && NF == 5 && $5 == "Tavolux" { print $1; exit }')
  [ -n "$window" ]
}

program_process() {
  local p
  for p in /proc/[0-9]*; do
    if [ "$(readlink "$p/exe" 2>/dev/null)" = "$program" ]; then
      pid=${p#/proc/}
      return 0
    fi
  done
  return 1
}

working_dir_is() { [ "$(readlink "/proc/$pid/cwd")" = "$1" ]; }

holds_archive() {
  local fd
  for fd in /proc/"$pid"/fd/*; do
    [ "$(readlink "$fd" 2>/dev/null)" = "$bundle/Resources/tavolux.bin" ] && return 0
  done
  return 1
}

# A process that is not this shell's child may linger as a zombie.
gone() {
  [ ! -e "/proc/$pid" ] || [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" = Z ]
}

# Checks the running program $pid; RESOURCES is "found" or "missing".
check_running() {
  local resources=$1
  eventually frame_window || fail "no Tavolux window of process $pid"
  [ "$(readlink "/proc/$pid/exe")" = "$program" ] || fail "process $pid is not $program"
  if [ "$resources" = found ]; then
    tr '\0' '\n' <"/proc/$pid/environ" | grep -qx "TAVOLUXDIR=$bundle/bin" ||
      fail "TAVOLUXDIR is not $bundle/bin"
    eventually working_dir_is "$bundle/Resources" ||
      fail "the program did not load its About page from $bundle/Resources (working directory $(readlink "/proc/$pid/cwd"))"
    holds_archive || fail "the program has not opened $bundle/Resources/tavolux.bin"
  else
    # The frame is up, so the About page has been attempted by now.
    working_dir_is "$work/cwd" || fail "the working directory moved to $(readlink "/proc/$pid/cwd")"
    ! holds_archive || fail "the program opened the archive without the launcher"
  fi
}

close_program() {
  wmctrl -i -c "$window" || fail "wmctrl could not ask the window to close"
  eventually gone || fail "the program did not exit after the close request"
}

# Closes the program started as this shell's child and checks its exit status.
close_child() {
  close_program
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "exit status $status"
}

check_clean_exit() {
  grep -qx 'RunningProgram=0' "$HOME/.Tavolux" || fail "~/.Tavolux does not record a clean exit"
}

# Started from a terminal, with the launcher's path.
scenario="terminal"
fresh_home terminal
(cd "$work/cwd" && exec "$launcher") &
pid=$!
check_running found
import -window "$window" "$output/screenshot.png" 2>/dev/null ||
  echo "note: no screenshot taken"
close_child
check_clean_exit

# A chain of symlinks (one relative) to the launcher, found on PATH.
scenario="symlink on PATH"
fresh_home symlink
ln -s "$launcher" "$work/links/tavolux-alias"
ln -s tavolux-alias "$work/links/tv"
(cd "$work/cwd" && PATH="$work/links:$PATH" exec tv) &
pid=$!
check_running found
close_child
check_clean_exit

# The desktop entry, as a menu or file manager starts it: its Exec line and
# a file for %F. The program is not this shell's child, so its exit is seen
# through the settings file only.
scenario="desktop entry"
fresh_home desktop
picture="$work/picture.xpm"
printf '/* XPM */\nstatic const char *p[] = {"1 1 1 1", ". c #FF0000", "."};\n' >"$picture"
(cd "$work/cwd" && PATH="$stage/usr/bin:$PATH" gio launch "$desktop" "$picture") ||
  fail "gio could not launch $desktop"
eventually program_process || fail "the desktop entry started no $program"
grep -qxF "$picture" < <(tr '\0' '\n' <"/proc/$pid/cmdline") || fail "the file was not passed to the program"
check_running found
close_program
pid=""
check_clean_exit

# Control: the binary through a plain symlink, without the launcher, looks
# for Resources beside the symlink's folder and finds nothing there.
scenario="binary without launcher"
fresh_home direct
ln -s "$program" "$work/links/tavolux-binary"
(cd "$work/cwd" && unset TAVOLUXDIR && exec "$work/links/tavolux-binary") &
pid=$!
check_running missing
close_child

echo "the installed program started from its launcher, a symlink and its desktop entry, found $bundle/Resources and closed cleanly"
