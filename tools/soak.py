#!/usr/bin/env python3
"""Soak: plays every level in turn in one headless process for a stretch of game time and
follows its resident memory, which must stay flat once the first minute is over.

    tools/soak.py [--minutes 30] [--level-seconds 35] [--tolerance-kb 1024]
                  [--binary build/src/ark-hauler]

A scenario script loads every challenge level of content/levels/levels.json in turn (then
again from 1) and lets the autopilot play each for up to --level-seconds; after each level it
writes a state dump, at which the process's resident memory is read from /proc and the game
time from the dump. Prints the memory at each minute of game time and exits 1 when it grew by
more than the tolerance after the first minute, 2 when the game stopped before the time was up.
"""

import argparse
import json
import pathlib
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
LEVELS = len(json.loads((ROOT / "content/levels/levels.json").read_text())["levels"])
# Environment of a challenge level by its first level: snow from 27, desert from 37.
FIRST_LEVELS = [(37, 2), (27, 1), (1, 0)]


def environment(level):
    return next(env for first, env in FIRST_LEVELS if level >= first)


def script(segments, level_seconds, markers):
    lines = []
    for segment in range(segments):
        level = segment % LEVELS + 1
        lines += [
            "set-pref Mode text challange",
            f"set-pref CURRENT_LEVEL int {level}",
            f"set-pref selectMode int {environment(level)}",
            "load GamePlay",
            f"autoplay-for {level_seconds:g}",
            f"dump {markers / f'level-{segment}.json'}",
        ]
    return "\n".join(lines) + "\nquit\n"


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--minutes", type=int, default=30, help="game minutes to run")
    parser.add_argument("--level-seconds", type=float, default=35,
                        help="game seconds each level may take; 35 plays all of them in 30 minutes")
    parser.add_argument("--binary", default=str(ROOT / "build/src/ark-hauler"))
    parser.add_argument("--tolerance-kb", type=int, default=1024)
    args = parser.parse_args()

    # A level lasts at least a few seconds of game time: enough of them for the whole run.
    segments = args.minutes * 12
    with tempfile.TemporaryDirectory(prefix="ark-soak-") as work:
        work = pathlib.Path(work)
        markers = work / "markers"
        markers.mkdir()
        (work / "soak.txt").write_text(script(segments, args.level_seconds, markers))
        command = [args.binary, "--headless", "--log-level", "error", "--data-dir",
                   str(work / "data"), "--script", str(work / "soak.txt")]
        started = time.monotonic()
        game = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        minutes = []  # resident kB at the first dump of each minute of game time
        segment = 0
        while len(minutes) < args.minutes and game.poll() is None:
            marker = markers / f"level-{segment}.json"
            try:
                game_seconds = json.loads(marker.read_text())["time"]
            except (OSError, ValueError, KeyError):
                time.sleep(0.005)  # not written yet, or still being written
                continue
            resident = resident_kb(game.pid)
            segment += 1
            while len(minutes) < min(args.minutes, int(game_seconds // 60)):
                minutes.append(resident)
                print(f"minute {len(minutes):3d}: {resident} kB resident after {segment} levels "
                      f"({time.monotonic() - started:.0f} s of real time)", flush=True)
        finished = len(minutes) == args.minutes
        if game.poll() is None:
            game.terminate()
        errors = game.communicate()[1].decode(errors="replace")
        if not finished:
            print(f"the game stopped early (exit code {game.returncode}):\n{errors[-2000:]}",
                  file=sys.stderr)
            return 2

    baseline = minutes[0]
    growth = max(minutes[1:], default=baseline) - baseline
    print(f"after the first minute: {baseline} kB; largest growth since: {growth} kB "
          f"(tolerance {args.tolerance_kb} kB)")
    return 0 if growth <= args.tolerance_kb else 1


if __name__ == "__main__":
    sys.exit(main())
