#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR, prefix /usr) and checks
# that exactly the expected files arrive, with the right modes. The other
# packaging tests use the staged tree.
# Usage: install_test.sh BUILD_DIR STAGE_DIR
set -euo pipefail
build=$1
stage=$2

rm -rf "$stage"
DESTDIR="$stage" "${CMAKE_COMMAND:-cmake}" --install "$build" --prefix /usr >/dev/null

expected=$(cat <<'EOF'
usr/bin/tavolux
usr/bin/tavolux-convert
usr/lib/tavolux/Resources/Sounds/dooropen01.wav
usr/lib/tavolux/Resources/Sounds/doorslam01.wav
usr/lib/tavolux/Resources/tavolux.bin
usr/lib/tavolux/Resources/tavolux.htb
usr/lib/tavolux/bin/tavolux
usr/lib/tavolux/bin/tavolux-convert
usr/lib/tavolux/bin/tavolux-decode
usr/share/applications/tavolux.desktop
usr/share/bash-completion/completions/tavolux-convert
usr/share/doc/tavolux/changelog.gz
usr/share/doc/tavolux/copyright
usr/share/icons/hicolor/128x128/apps/tavolux.png
usr/share/icons/hicolor/16x16/apps/tavolux.png
usr/share/icons/hicolor/22x22/apps/tavolux.png
usr/share/icons/hicolor/24x24/apps/tavolux.png
usr/share/icons/hicolor/256x256/apps/tavolux.png
usr/share/icons/hicolor/32x32/apps/tavolux.png
usr/share/icons/hicolor/48x48/apps/tavolux.png
usr/share/icons/hicolor/64x64/apps/tavolux.png
usr/share/icons/hicolor/scalable/apps/tavolux.svg
usr/share/man/man1/tavolux-convert.1.gz
usr/share/man/man1/tavolux.1.gz
usr/share/metainfo/com.quendrith.tavolux.metainfo.xml
EOF
)
actual=$(cd "$stage" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
if [ "$actual" != "$(LC_ALL=C sort <<<"$expected")" ]; then
  echo "FAIL: installed files differ from the expected layout (- expected, + installed):"
  diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual") || true
  exit 1
fi

# Only the launchers and the programs may be executable.
executables=$(cd "$stage" && find . -type f -perm /111 -printf '%P\n' | LC_ALL=C sort)
expected_executables=$(cat <<'EOF'
usr/bin/tavolux
usr/bin/tavolux-convert
usr/lib/tavolux/bin/tavolux
usr/lib/tavolux/bin/tavolux-convert
usr/lib/tavolux/bin/tavolux-decode
EOF
)
if [ "$executables" != "$expected_executables" ]; then
  echo "FAIL: executable files are: $executables"
  exit 1
fi

echo "installed layout as expected under $stage"
