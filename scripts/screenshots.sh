#!/usr/bin/env bash
# Writes the pictures listed in docs/screenshots/shots.txt into docs/screenshots, each from a run
# of the built game in a window (a private Xvfb when there is no display).
# Usage: scripts/screenshots.sh HOLE_BINARY
set -euo pipefail
cd "$(dirname "$0")/.."
hole_binary=${1:?usage: scripts/screenshots.sh HOLE_BINARY}
list=docs/screenshots/shots.txt
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
written=0
while read -r name options; do
  case "$name" in '' | '#'*) continue ;; esac
  # Word splitting of the options is intended: they are a command line.
  # shellcheck disable=SC2086
  bash scripts/with-display.sh "$hole_binary" $options --screenshot "docs/screenshots/$name" \
    --data-dir "$data/$name" >/dev/null
  echo "screenshots: docs/screenshots/$name"
  written=$((written + 1))
done <"$list"
echo "screenshots: $written pictures written from $list"
