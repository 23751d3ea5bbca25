#!/usr/bin/env python3
"""Long soak: N levels in one process with the autopilot, its resident memory recorded on the way.

Runs the game headless with the autopilot for N levels on a fresh data folder. The game logs its
resident memory every 50 levels ("resident memory after 50 levels: 123456 kB" in hole.log); this
prints that curve and fails when the memory after level 100 grows beyond 1 MB over its value at level
100 (the levels before it are the warm-up), when the game does not end cleanly, when fewer levels
ended than asked, or when a sanitizer reported anything (a LeakSanitizer report ends an ASan build's
run with an error, so the quick form in the ASan tree is leak-checked at its exit).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

MEMORY = re.compile(r"^resident memory after (\d+) levels: (\d+) kB$")
LEVEL_LINE = re.compile(r"^level \d+ \(template -?\d+\): (won|failed) after")
SANITIZER = re.compile(r"(AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:)")
WARM_UP_LEVELS = 100
ALLOWED_GROWTH_KB = 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True, help="the hole executable")
    parser.add_argument("--levels", type=int, default=1000, help="levels to play in the one process")
    parser.add_argument("--keep", action="store_true", help="keep the data folder")
    parser.add_argument("--level-file", help="play this level file as every level (default: the game's list)")
    args = parser.parse_args()
    if args.levels < 1:
        parser.error("--levels must be at least 1")

    data_dir = tempfile.mkdtemp(prefix="hole-soak-")
    print(f"soak: {args.levels} levels in one process, data folder {data_dir}", flush=True)
    started = time.monotonic()
    command = [args.binary, "--headless", "--autoplay", "--levels", str(args.levels), "--data-dir", data_dir]
    if args.level_file:
        command += ["--level-file", args.level_file]
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    seconds = time.monotonic() - started
    out = result.stdout.decode("utf-8", "replace")
    err = result.stderr.decode("utf-8", "replace")
    log_path = os.path.join(data_dir, "hole.log")
    log = open(log_path, encoding="utf-8", errors="replace").read() if os.path.exists(log_path) else ""

    problems = []
    if result.returncode != 0:
        problems.append(f"the game exited with status {result.returncode}")
    if SANITIZER.search(err):
        problems.append("a sanitizer reported:\n" + err[-6000:])
    levels = [line for line in out.splitlines() if LEVEL_LINE.match(line)]
    won = sum(1 for line in levels if " won after " in line)
    if len(levels) != args.levels:
        problems.append(f"{len(levels)} levels ended, not {args.levels}")

    curve = [(int(m.group(1)), int(m.group(2))) for m in map(MEMORY.match, log.splitlines()) if m]
    expected = list(range(50, args.levels + 1, 50))
    if [level for level, _ in curve] != expected:
        problems.append(f"resident memory recorded after levels {[level for level, _ in curve]}, "
                        f"not after {expected}")
    print("soak: resident memory (levels: kB)", flush=True)
    base = dict(curve).get(WARM_UP_LEVELS)
    for level, kb in curve:
        growth = f"  {kb - base:+d} kB on level {WARM_UP_LEVELS}" if base is not None else ""
        print(f"  {level:6d}: {kb} kB{growth}")
        if base is not None and level > WARM_UP_LEVELS and kb - base > ALLOWED_GROWTH_KB:
            problems.append(f"resident memory after {level} levels is {kb - base} kB above its value after "
                            f"{WARM_UP_LEVELS} levels (more than {ALLOWED_GROWTH_KB} kB)")
    if base is None or args.levels <= WARM_UP_LEVELS:
        print(f"soak: no growth check: it needs more than {WARM_UP_LEVELS} levels")

    print(f"soak: {len(levels)} levels ({won} won) in {seconds:.0f} s; "
          f"{'FAILED' if problems else 'ok'}")
    for text in problems:
        print("soak: " + text)
    if problems or args.keep:
        print(f"soak: the data folder is kept: {data_dir}")
    else:
        shutil.rmtree(data_dir, ignore_errors=True)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
