#!/usr/bin/env python3
"""Prints the performance table of the engine in one run.

Runs the cases of the table from the benchmark programs of the release tree, each with five
repetitions (or --repetitions N) in random interleaved order (the programs' own default), and prints
for each engine case beside its raw library case measured in the same run, or the level frame at
every scale beside the 1x frame:
  ratio   the ratio of the medians of CPU time (the headline figure);
  paired  the median of the per-round ratios: repetition i of every case runs in the same round of
          the interleaved order, so a slow stretch of the machine that spans a round cancels out;
  min     the ratio of the fastest repetitions, the cost with the least of the machine's noise in it.
Then the plain figures that have no raw side (the 1x level frame, a level reload, the frame loop per
1000 components). Only the cases of the table run.
Usage: bench-compare.py BUILD_DIR [PROGRAM_FILTER] [--repetitions N]
"""
import json
import re
import statistics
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


def measure(program: Path, filter_regex: str, repetitions: int) -> dict:
    """Each case's median aggregate, with its repetitions' CPU times by round under "rounds"."""
    out = subprocess.run(
        [str(program), "--benchmark_format=json", f"--benchmark_filter={filter_regex}",
         f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=false"],
        check=True, capture_output=True, text=True).stdout
    result = {}
    rounds = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            result[b["run_name"]] = b
        elif b.get("run_type") == "iteration":
            rounds.setdefault(b["run_name"], {})[b.get("repetition_index", 0)] = b["cpu_time"]
    for name, entry in result.items():
        entry["rounds"] = rounds.get(name, {})
    return result


def paired_and_min(engine: dict, raw: dict) -> tuple:
    """The median of the per-round ratios and the ratio of the minima."""
    shared = sorted(set(engine["rounds"]) & set(raw["rounds"]))
    if not shared:
        return float("nan"), float("nan")
    paired = statistics.median(engine["rounds"][i] / raw["rounds"][i] for i in shared)
    return paired, min(engine["rounds"].values()) / min(raw["rounds"].values())


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    arguments = sys.argv[1:]
    repetitions = 5
    if "--repetitions" in arguments:
        at = arguments.index("--repetitions")
        if at + 1 >= len(arguments) or not arguments[at + 1].isdigit() or int(arguments[at + 1]) < 1:
            print("--repetitions takes a whole number of at least 1", file=sys.stderr)
            return 2
        repetitions = int(arguments[at + 1])
        del arguments[at:at + 2]
    build = Path(arguments[0])
    only = arguments[1] if len(arguments) > 1 else ""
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
        found[program] = measure(path, case_filter(program), repetitions)

    rows = []
    for program, engine, raw, sizes in PAIRS:
        if program not in found:
            continue
        for n in sizes:
            e = engine.format(n=n) if n is not None else engine
            r = raw.format(n=n) if n is not None else raw
            if e in found[program] and r in found[program]:
                paired, fastest = paired_and_min(found[program][e], found[program][r])
                rows.append((e, r, found[program][e]["cpu_time"], found[program][r]["cpu_time"],
                             found[program][e]["time_unit"], paired, fastest))
            else:
                print(f"{program}: {e} or {r} missing", file=sys.stderr)
    width = max([len(row[0]) for row in rows] + [len(f[1]) for f in FIGURES])
    print(f"{'case':<{width}}  {'beside':<34} {'cpu':>11} {'raw cpu':>11} {'unit':>4} {'ratio':>7}"
          f" {'paired':>7} {'min':>7}")
    for e, r, te, tr, unit, paired, fastest in rows:
        print(f"{e:<{width}}  {r:<34} {te:>11.2f} {tr:>11.2f} {unit:>4} {te / tr:>7.3f}"
              f" {paired:>7.3f} {fastest:>7.3f}")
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
    print(f"\n(medians of {repetitions} interleaved repetitions, CPU time; the run took "
          f"{time.monotonic() - started:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
