#!/usr/bin/env bash
# Fails when a file of the game folders (every folder under SRC but platform/) includes a header of
# the libraries that only the engine layer may use: SDL, GL, Bullet, SQLite, OpenSSL, Dear ImGui.
# The game reaches them only through src/platform; the build links them privately to the engine
# layer, and this check catches the headers that sit in the system's include folder all the same.
# Usage: scripts/check-includes.sh SRC   (prints every offending line; exit 1 if there is one)
set -euo pipefail
src=${1:?usage: scripts/check-includes.sh SRC}
library='(SDL2?/|SDL[_.a-z0-9]*\.h|GL/|GLES[0-9]*/|epoxy/|bt[A-Z][A-Za-z0-9]*\.h|BulletCollision/|BulletDynamics/|LinearMath/|BulletSoftBody/|sqlite3|openssl/|imgui)'
folders=()
for folder in "$src"/*/; do
  [ "$(basename "$folder")" = platform ] || folders+=("$folder")
done
if [ ${#folders[@]} -eq 0 ]; then
  echo "check-includes: no game folders under $src" >&2
  exit 1
fi
files=$(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) | sort)
count=$(printf '%s\n' "$files" | grep -c . || true)
if offending=$(printf '%s\n' "$files" | xargs -r grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]$library"); then
  echo "$offending"
  echo "check-includes: game code includes engine-layer libraries (above); use src/platform instead" >&2
  exit 1
fi
echo "check-includes: $count files in ${#folders[@]} game folders include no SDL, GL, Bullet, SQLite, OpenSSL or ImGui header"
