#!/usr/bin/env python3
"""Save soak: the game killed (SIGKILL) at random moments, run after run, on one data folder.

Each run starts the game headless with the autopilot on the same data folder and kills it, either
after a random delay from the start or a few random microseconds after the game says it is storing
the level counters (inside the commit, where a kill hurts most). After every kill:

- settings.db opens and passes SQLite's integrity check, and so does events.db (both checked on a
  copy, so the folder stays exactly as the kill left it for the next run);
- no store was moved aside as corrupt by the game;
- the two level counters are, as a pair, the last pair the game logged as storing or the one before
  it (the pair the run started from, or the previous line of the run): nothing the game had finished
  storing is lost, and the two never get out of step;
- the counters the game logged advance the completed-level number by one each time, and the first
  level of a run is the level stored by the run before it.

Prints the seed, one line per problem, and "runs, kills, lost, corrupt" at the end; exits 1 when a
save was lost or corrupt, or the game ended by itself.
"""

import argparse
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

STORING = re.compile(r"^LevelGenerator: storing the level counters "
                     r"_currentLevel=(-?\d+) _currentLevelDisplay=(-?\d+)$")
LEVEL_LINE = re.compile(r"^level (\d+) \(template (-?\d+)\): (won|failed) after")
COUNTERS_NOT_STORED = "LevelGenerator: the level counters could not be stored"
STORES = ("settings.db", "events.db")


class Run:
    """One start of the game: its output is read as it comes, so a kill can follow a storing line."""

    def __init__(self, binary, data_dir, env):
        self.lines = []
        self.stored_seen = threading.Event()
        self.storing_lines = 0
        self.target = 0
        self.process = subprocess.Popen(
            [binary, "--headless", "--autoplay", "--verbose", "--data-dir", data_dir],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for raw in self.process.stdout:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            self.lines.append(line)
            if STORING.match(line):
                self.storing_lines += 1
                if self.target and self.storing_lines >= self.target:
                    self.stored_seen.set()

    def kill(self):
        try:
            self.process.send_signal(signal.SIGKILL)
        except ProcessLookupError:
            pass
        code = self.process.wait()
        self.reader.join(timeout=10)
        return code


def copy_store(data_dir, name, scratch):
    """The store's files (database and journals) copied into `scratch`; the copy's path, or None."""
    source = os.path.join(data_dir, name)
    if not os.path.exists(source):
        return None
    for suffix in ("", "-wal", "-shm", "-journal"):
        if os.path.exists(source + suffix):
            shutil.copyfile(source + suffix, os.path.join(scratch, name + suffix))
    return os.path.join(scratch, name)


def check_store(path, table, query):
    """Opens the copy with SQLite and runs its integrity check and `query`: (problem or None, rows).
    A store killed before its first commit has no `table` yet; it holds nothing, which is no fault."""
    try:
        db = sqlite3.connect(path)
        try:
            verdict = db.execute("PRAGMA integrity_check").fetchall()
            if verdict != [("ok",)]:
                return "integrity check: " + "; ".join(str(row[0]) for row in verdict), None
            if not db.execute("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?",
                              (table,)).fetchall():
                return None, []
            return None, db.execute(query).fetchall()
        finally:
            db.close()
    except sqlite3.Error as error:
        return "does not open: " + str(error), None


def stored_counters(rows):
    """The (index, display) pair from the settings rows; absent keys read as 0, as the game reads them."""
    values = dict(rows)
    pair = []
    for key in ("_currentLevel", "_currentLevelDisplay"):
        value = values.get(key, 0)
        if not isinstance(value, int):
            return None
        pair.append(value)
    return tuple(pair)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", required=True, help="the hole executable")
    parser.add_argument("--runs", type=int, default=1000, help="starts of the game, each ended by a kill")
    parser.add_argument("--seed", type=int, help="seed of the kill moments (default: from the clock)")
    parser.add_argument("--max-delay", type=float, default=5.0,
                        help="latest random kill moment, seconds after the start")
    parser.add_argument("--at-commit", type=float, default=0.5,
                        help="share of the kills that follow a storing line")
    parser.add_argument("--data-dir", help="the data folder (default: a fresh temporary one)")
    parser.add_argument("--keep", action="store_true", help="keep the temporary data folder")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("--runs must be at least 1")

    seed = args.seed if args.seed is not None else int(time.time() * 1000) % 2**31
    rng = random.Random(seed)
    data_dir = args.data_dir or tempfile.mkdtemp(prefix="hole-soak-saves-")
    os.makedirs(data_dir, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="hole-soak-check-")
    print(f"soak-saves: seed {seed} (--seed {seed} repeats the kill moments), {args.runs} runs, "
          f"data folder {data_dir}", flush=True)

    env = dict(os.environ)
    log_path = os.path.join(data_dir, "hole.log")
    state = (0, 0)  # the counters before the first run: nothing stored, both read as 0
    kills = at_commit = lost = corrupt = ended = stored_pairs = 0
    started = time.monotonic()

    def problem(run_number, kind, text):
        print(f"run {run_number}: {kind}: {text}", flush=True)

    for number in range(1, args.runs + 1):
        log_offset = os.path.getsize(log_path) if os.path.exists(log_path) else 0
        run = Run(args.binary, data_dir, env)
        if rng.random() < args.at_commit:
            run.target = rng.randint(1, 2)
            delay = rng.uniform(0.0, 0.002)
            if run.storing_lines >= run.target:
                run.stored_seen.set()
            deadline = time.monotonic() + 120
            while not run.stored_seen.wait(timeout=0.05):
                if run.process.poll() is not None or time.monotonic() > deadline:
                    break
            if run.stored_seen.is_set():
                at_commit += 1
            time.sleep(delay)
        else:
            time.sleep(rng.uniform(0.0, args.max_delay))
        alive = run.process.poll() is None
        code = run.kill()
        if alive and code == -signal.SIGKILL:
            kills += 1
        else:
            ended += 1
            problem(number, "ended by itself", f"exit status {code}; last lines: {run.lines[-5:]}")

        # What the game logged in this run, from its own log file.
        with open(log_path, "rb") as log:
            log.seek(log_offset)
            logged = log.read().decode("utf-8", "replace").splitlines()
        pairs = [(int(m.group(1)), int(m.group(2))) for m in map(STORING.match, logged) if m]
        stored_pairs += len(pairs)
        run_lost = []
        if any(line.endswith(COUNTERS_NOT_STORED) for line in logged):
            run_lost.append("the game said the counters could not be stored")
        sequence = [state] + pairs
        for before, after in zip(sequence, sequence[1:]):
            if after[1] != before[1] + 1:
                run_lost.append(f"counters out of step: {before} then {after}")
        levels = [m for m in map(LEVEL_LINE.match, run.lines) if m]
        if levels and (int(levels[0].group(1)), int(levels[0].group(2))) != (state[1] + 1, state[0]):
            run_lost.append(f"the run started at level {levels[0].group(1)} (template "
                            f"{levels[0].group(2)}), not at the stored {state}")

        run_corrupt = []
        for name in os.listdir(data_dir):
            if any(name.startswith(store + ".corrupt") for store in STORES):
                run_corrupt.append(f"the game moved {name} aside")
        for name in os.listdir(scratch):
            os.remove(os.path.join(scratch, name))
        settings = copy_store(data_dir, "settings.db", scratch)
        now = state if not pairs and settings is None else None
        if settings is not None:
            error, rows = check_store(settings, "settings",
                                      "SELECT key, value FROM settings "
                                      "WHERE key IN ('_currentLevel', '_currentLevelDisplay')")
            if error:
                run_corrupt.append("settings.db " + error)
            else:
                now = stored_counters(rows)
                if now is None:
                    run_corrupt.append(f"settings.db holds counters that are not integers: {rows}")
        elif pairs:
            run_lost.append("settings.db is gone")
        if now is not None and now not in sequence[-2:]:
            run_lost.append(f"stored {now}, but the game last logged {sequence[-1]} "
                            f"(and {sequence[-2] if len(sequence) > 1 else 'nothing'} before it)")
        events = copy_store(data_dir, "events.db", scratch)
        if events is not None:
            error, _ = check_store(events, "events", "SELECT count(*), max(id) FROM events")
            if error:
                run_corrupt.append("events.db " + error)

        for text in run_lost:
            problem(number, "lost", text)
        for text in run_corrupt:
            problem(number, "corrupt", text)
        lost += bool(run_lost)
        corrupt += bool(run_corrupt)
        if now is not None:
            state = now
        if number % 50 == 0 or number == args.runs:
            print(f"soak-saves: {number} runs, {kills} kills ({at_commit} at a commit), {lost} lost, "
                  f"{corrupt} corrupt; counters now {state}; "
                  f"{time.monotonic() - started:.0f} s", flush=True)

    shutil.rmtree(scratch, ignore_errors=True)
    print(f"soak-saves: seed {seed}: runs {args.runs}, kills {kills} ({at_commit} at a commit), "
          f"lost {lost}, corrupt {corrupt}, ended by itself {ended}; {stored_pairs} counter pairs "
          f"stored, last {state}")
    failed = lost or corrupt or ended
    if args.data_dir is None and not args.keep and not failed:
        shutil.rmtree(data_dir, ignore_errors=True)
    elif args.data_dir is None:
        print(f"soak-saves: the data folder is kept: {data_dir}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
