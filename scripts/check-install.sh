#!/usr/bin/env bash
# Installs the built game into a temporary prefix and plays one level with the installed binary from
# another folder; then breaks the installed game scene and expects the installed binary to fail, which
# shows that it reads its own copy of the data and not the source tree's.
# Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: scripts/check-install.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
mkdir "$work/elsewhere"
cd "$work/elsewhere"
"$work/prefix/bin/hole" --headless --autoplay --levels 1 --data-dir "$work/data" >"$work/out.txt" 2>&1 || {
  cat "$work/out.txt"
  echo "check-install: the installed game did not play its level" >&2
  exit 1
}
grep -q "^level 1 (template 0): won" "$work/out.txt" || {
  cat "$work/out.txt"
  echo "check-install: no won level from the installed game" >&2
  exit 1
}
echo "{ broken" >"$work/prefix/share/hole/assets/scenes/game.json"
if "$work/prefix/bin/hole" --headless --autoplay --levels 1 --data-dir "$work/data2" >"$work/out2.txt" 2>&1; then
  echo "check-install: the installed game ignored its own broken scene (it reads another tree)" >&2
  exit 1
fi
echo "check-install: installed under a prefix, played level 1 from another folder, and reads its own data"
