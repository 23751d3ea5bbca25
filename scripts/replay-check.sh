#!/usr/bin/env bash
# make replay-check: builds the game in four trees (gcc Debug and Release, clang Debug and Release)
# and plays the golden replay fixture (tests/app/replay) headless in each. Every tree must print the
# same fingerprint (steps, transform hash, swallowed count, result), and it must be the one the
# golden test keeps (tests/app/ReplayRunTest.cpp). Exit 0 when all agree, 1 otherwise.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-3}
replay="$root/tests/app/replay/timeline.txt"
golden_source="$root/tests/app/ReplayRunTest.cpp"

# name build-type compiler (the tree folder is build/<name>)
trees=(
  "debug Debug gcc"
  "release Release gcc"
  "clang-debug Debug clang"
  "clang-release Release clang"
)

declare -A found
for entry in "${trees[@]}"; do
  read -r name type compiler <<<"$entry"
  dir="$root/build/$name"
  if [ "$compiler" = clang ]; then
    env_cc=(env CC=clang CXX=clang++)
  else
    env_cc=(env)
  fi
  echo "replay-check: building $name ($compiler, $type)"
  "${env_cc[@]}" cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
  cmake --build "$dir" -j "$jobs" --target hole >/dev/null
  output=$("$dir/hole" --headless --replay "$replay" --print-hash 2>&1) || {
    echo "replay-check: the replay failed in $name:"
    echo "$output"
    exit 1
  }
  line=$(grep '^steps=' <<<"$output" | tail -1)
  found[$name]=$line
  printf 'replay-check: %-14s %s\n' "$name" "$line"
done

# The golden test's values, as the line --print-hash prints.
golden=$(sed -n 's/^const Fingerprint kGolden{\([0-9]*\), "\([0-9a-f]*\)", \([0-9]*\), "\([a-z]*\)"};/steps=\1 hash=\2 swallowed=\3 result=\4/p' \
  "$golden_source")
printf 'replay-check: %-14s %s\n' "golden test" "${golden:-(not found in $golden_source)}"

status=0
first=${found[debug]}
for entry in "${trees[@]}"; do
  read -r name _ <<<"$entry"
  if [ "${found[$name]}" != "$first" ]; then
    echo "replay-check: $name differs from debug"
    status=1
  fi
done
if [ "$first" != "$golden" ]; then
  echo "replay-check: the trees differ from the golden test's value; if the change is meant, update kGolden in"
  echo "  $golden_source"
  status=1
fi
[ $status -eq 0 ] && echo "replay-check: all four trees give the golden fingerprint"
exit $status
