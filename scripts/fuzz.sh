#!/usr/bin/env bash
# Builds one fuzz target in build/fuzz (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for SECONDS seconds in WORKERS processes.
#   scripts/fuzz.sh TARGET [SECONDS] [WORKERS]
# Seeds: the shipped files the target reads (scenes and templates, the remote values), the seeds under
# tests/fuzz/seeds/TARGET and the kept regressions. The corpus grows in build/fuzz/corpus/TARGET;
# an input that fails lands in build/fuzz/findings/TARGET/ (crash-*, timeout-*, oom-*): keep it under
# tests/fuzz/regressions/TARGET/ once the fault is fixed, so the normal tests replay it.
set -euo pipefail

target=${1:?usage: fuzz.sh TARGET [SECONDS] [WORKERS]}
seconds=${2:-600}
workers=${3:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
tree=$root/build/fuzz

CC=clang CXX=clang++ cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOLE_FUZZ=ON \
  -DHOLE_BENCH=OFF >/dev/null
cmake --build "$tree" -j "${BUILD_JOBS:-3}" --target "fuzz_$target"

corpus=$tree/corpus/$target
findings=$tree/findings/$target
mkdir -p "$corpus" "$findings"
seeds=()
case $target in
  scene_loader) seeds+=("$root/assets/scenes" "$root/assets/templates") ;;
  remote_config) seeds+=("$root/assets/remote_config_server.json") ;;
esac
for folder in "$root/tests/fuzz/seeds/$target" "$root/tests/fuzz/regressions/$target"; do
  [ -d "$folder" ] && seeds+=("$folder")
done
# A file given as a seed is copied in: libFuzzer reads folders.
for i in "${!seeds[@]}"; do
  if [ -f "${seeds[$i]}" ]; then
    cp "${seeds[$i]}" "$corpus/"
    unset 'seeds[i]'
  fi
done

parallel=()
[ "$workers" -gt 1 ] && parallel=(-jobs="$workers" -workers="$workers")
# The settings target writes its store with every write flushed: memory is far faster than a disk.
[ -w /dev/shm ] && export TMPDIR=/dev/shm
cd "$findings"
exec "$tree/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$findings/" "${parallel[@]}" "$corpus" "${seeds[@]}"
