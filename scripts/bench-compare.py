#!/usr/bin/env python3
"""Prints the performance table of the engine in one run.

Runs the cases of the table from the benchmark programs of the release tree, each with five
repetitions in random interleaved order (the programs' own default), reads the medians of CPU time
and prints: each engine case divided by its raw library case measured in the same run, the level
frame at every scale divided by the 1x frame, and the plain figures that have no raw side (the 1x
level frame, a level reload, the frame loop per 1000 components). Only the cases of the table run.
Usage: bench-compare.py BUILD_DIR [PROGRAM_FILTER]
"""
import json
import re
import subprocess
import sys
import time
from pathlib import Path

# (program, engine case, raw case, sizes): the same work through the engine and through the library
# alone, or the level frame at a scale beside its 1x frame.
PAIRS = [
    ("bench_physics", "BM_EngineStep/{n}/1", "BM_RawBulletStep/{n}/1", [500, 2000, 5000]),
    ("bench_physics", "BM_EngineStep/{n}/0", "BM_RawBulletStep/{n}/0", [500, 2000, 5000]),
    # Raw Bullet reading the poses after the step, as the engine does, instead of motion states.
    ("bench_physics", "BM_EngineStep/{n}/1", "BM_RawBulletStepPosesRead/{n}/1", [500, 2000, 5000]),
    ("bench_scene", "BM_EngineLoad", "BM_ParseOnly", [None]),
    ("bench_event_store", "BM_EventStoreRecord", "BM_RawSqliteInsert", [None]),
    ("bench_settings", "BM_SettingsSetInt", "BM_RawSqliteSetInt", [None]),
    ("bench_settings", "BM_SettingsGetInt", "BM_RawSqliteGetInt", [None]),
    ("bench_tuning", "BM_DebugFieldGetValue", "BM_RawMapLookup", [None]),
    # The largest level with its blocks copied and asleep, against the 1x level.
    ("bench_level_frame", "BM_LevelFrame/0/{n}/iterations:300", "BM_LevelFrame/0/1/iterations:300", [2, 5, 10]),
]

# (program, case, field, unit label): figures without a raw side, shown as they are.
FIGURES = [
    ("bench_level_frame", "BM_LevelFrame/0/1/iterations:300", "cpu_time", "us"),
    ("bench_scene", "BM_ReloadLevel/0", "cpu_time", "ms"),
    ("bench_scene", "BM_FrameLoop/1000", "per1000", "s"),
    ("bench_scene", "BM_FrameLoop/10000", "per1000", "s"),
]


def base_name(case: str) -> str:
    """The benchmark function of a case: its filter must name only what the table needs."""
    return case.split("/")[0]


def case_filter(program: str) -> str:
    cases = set()
    for p, engine, raw, sizes in PAIRS:
        if p == program:
            for n in sizes:
                cases.add(engine.format(n=n) if n is not None else engine)
                cases.add(raw.format(n=n) if n is not None else raw)
    for p, case, _, _ in FIGURES:
        if p == program:
            cases.add(case)
    return "^(" + "|".join(re.escape(c) for c in sorted(cases)) + ")$"


def medians(program: Path, filter_regex: str) -> dict:
    out = subprocess.run(
        [str(program), "--benchmark_format=json", f"--benchmark_filter={filter_regex}"],
        check=True, capture_output=True, text=True).stdout
    result = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            result[b["run_name"]] = b
    return result


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = Path(sys.argv[1])
    only = sys.argv[2] if len(sys.argv) > 2 else ""
    programs = []
    for p, *_ in PAIRS + FIGURES:
        if p not in programs and (not only or only in p):
            programs.append(p)
    started = time.monotonic()
    found = {}
    for program in programs:
        path = build / program
        if not path.exists():
            print(f"{program}: not built in {build}", file=sys.stderr)
            continue
        found[program] = medians(path, case_filter(program))

    rows = []
    for program, engine, raw, sizes in PAIRS:
        if program not in found:
            continue
        for n in sizes:
            e = engine.format(n=n) if n is not None else engine
            r = raw.format(n=n) if n is not None else raw
            if e in found[program] and r in found[program]:
                rows.append((e, r, found[program][e]["cpu_time"], found[program][r]["cpu_time"],
                             found[program][e]["time_unit"]))
            else:
                print(f"{program}: {e} or {r} missing", file=sys.stderr)
    width = max([len(row[0]) for row in rows] + [len(f[1]) for f in FIGURES])
    print(f"{'case':<{width}}  {'beside':<34} {'cpu':>11} {'raw cpu':>11} {'unit':>4} {'ratio':>7}")
    for e, r, te, tr, unit in rows:
        print(f"{e:<{width}}  {r:<34} {te:>11.2f} {tr:>11.2f} {unit:>4} {te / tr:>7.3f}")
    print()
    print(f"{'figure':<{width}}  {'':<34} {'value':>11}")
    for program, case, field, label in FIGURES:
        entry = found.get(program, {}).get(case)
        if entry is None or field not in entry:
            if program in found:
                print(f"{program}: {case} missing", file=sys.stderr)
            continue
        unit = entry["time_unit"] if field == "cpu_time" else label
        # Counters come in seconds; the loop's per-1000 cost reads best in nanoseconds.
        value = entry[field] * (1e9 if unit == "s" else 1.0)
        unit = "ns" if unit == "s" else unit
        name = f"{case} ({field})" if field != "cpu_time" else case
        print(f"{name:<{width}}  {'':<34} {value:>11.3f} {unit}")
    print(f"\n(medians of 5 interleaved repetitions, CPU time; the run took {time.monotonic() - started:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
