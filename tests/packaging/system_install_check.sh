#!/usr/bin/env bash
# Installs the Debian package on this machine with dpkg, starts the installed
# program as a user would (launch_test.sh against /), then removes the
# package and checks that every file it installed is gone. It changes the
# system, so only CI runs it (as root, on a throwaway machine).
# Usage: system_install_check.sh DEB OUTPUT_DIR
set -euo pipefail
deb=$1
output=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ "$(id -u)" -ne 0 ]; then
  echo "FAIL: run as root" >&2
  exit 1
fi
# Left over from a run that was cut short on this machine.
if dpkg-query -W -f='${Status}' tavolux 2>/dev/null | grep -q ' installed$'; then
  echo "removing the tavolux package left installed before"
  dpkg -r tavolux
fi

removed=false
cleanup() { $removed || dpkg -r tavolux >/dev/null 2>&1 || true; }
trap cleanup EXIT

dpkg -i "$deb"
mapfile -t files < <(dpkg -L tavolux | while read -r path; do [ -d "$path" ] || echo "$path"; done)
echo "installed ${#files[@]} files"
for path in "${files[@]}"; do
  [ -e "$path" ] || { echo "FAIL: dpkg lists $path but it is missing"; exit 1; }
done
[ "$(command -v tavolux)" = /usr/bin/tavolux ] || { echo "FAIL: tavolux is not /usr/bin/tavolux on PATH"; exit 1; }
# dpkg's trigger for desktop entries registers the program for its types.
grep -q '^image/png=.*tavolux\.desktop' /usr/share/applications/mimeinfo.cache ||
  { echo "FAIL: tavolux.desktop is not registered for image/png"; exit 1; }

bash "$here/launch_test.sh" / "$output" "$root/scripts/with-display"

dpkg -r tavolux
removed=true
left=()
for path in "${files[@]}"; do
  [ -e "$path" ] || [ -L "$path" ] && left+=("$path")
done
[ -e /usr/lib/tavolux ] && left+=(/usr/lib/tavolux)
if [ ${#left[@]} -ne 0 ]; then
  echo "FAIL: left after dpkg -r: ${left[*]}"
  exit 1
fi
if grep -q 'tavolux\.desktop' /usr/share/applications/mimeinfo.cache 2>/dev/null; then
  echo "FAIL: tavolux.desktop is still registered in mimeinfo.cache"
  exit 1
fi
echo "package installed, started from /usr/bin/tavolux and its desktop entry, and removed without a trace"
