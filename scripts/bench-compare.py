#!/usr/bin/env python3
"""Prints the engine ÷ raw table of the paired benchmarks.

Runs each benchmark program of the release tree with five repetitions in random interleaved order
(the programs' own default), reads the medians of CPU time and divides each engine case by its raw
library case measured in the same run. Usage: bench-compare.py BUILD_DIR [FILTER]
"""
import json
import subprocess
import sys
from pathlib import Path

# (program, engine case, raw case): the same work through the engine and through the library alone.
PAIRS = [
    ("bench_physics", "BM_EngineStep/{n}/1", "BM_RawBulletStep/{n}/1", [500, 2000, 5000]),
    ("bench_physics", "BM_EngineStep/{n}/0", "BM_RawBulletStep/{n}/0", [500, 2000, 5000]),
    ("bench_scene", "BM_EngineLoad", "BM_ParseOnly", [None]),
    ("bench_event_store", "BM_EventStoreRecord", "BM_RawSqliteInsert", [None]),
    ("bench_settings", "BM_SettingsSetInt", "BM_RawSqliteSetInt", [None]),
    ("bench_settings", "BM_SettingsGetInt", "BM_RawSqliteGetInt", [None]),
    ("bench_tuning", "BM_DebugFieldGetValue", "BM_RawMapLookup", [None]),
    # The level frame against itself: the largest level with its blocks copied, asleep, against 1x.
    ("bench_level_frame", "BM_LevelFrame/0/{n}/iterations:300", "BM_LevelFrame/0/1/iterations:300", [2, 5, 10]),
]


def medians(program: Path, filter_regex: str) -> dict:
    out = subprocess.run(
        [str(program), "--benchmark_format=json", f"--benchmark_filter={filter_regex}"],
        check=True, capture_output=True, text=True).stdout
    result = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            result[b["run_name"]] = b["cpu_time"]
    return result


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = Path(sys.argv[1])
    only = sys.argv[2] if len(sys.argv) > 2 else ""
    cache = {}
    rows = []
    for program, engine, raw, sizes in PAIRS:
        if only and only not in program:
            continue
        path = build / program
        if not path.exists():
            print(f"{program}: not built in {build}", file=sys.stderr)
            continue
        if program not in cache:
            cache[program] = medians(path, ".*")
        found = cache[program]
        for n in sizes:
            e = engine.format(n=n) if n is not None else engine
            r = raw.format(n=n) if n is not None else raw
            if e in found and r in found:
                rows.append((program, e, r, found[e], found[r]))
            else:
                print(f"{program}: {e} or {r} missing", file=sys.stderr)
    width = max((len(row[1]) for row in rows), default=10)
    print(f"{'case':<{width}}  {'beside':<34} {'cpu':>11} {'raw cpu':>11} {'ratio':>7}")
    for program, e, r, te, tr in rows:
        print(f"{e:<{width}}  {r:<34} {te:>11.2f} {tr:>11.2f} {te / tr:>7.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
