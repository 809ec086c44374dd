#!/usr/bin/env python3
"""Plays every level of content/levels/levels.json with the headless autopilot, once for each
vehicle and seed, and prints which runs finished:

    python3 tools/level_matrix.py [--vehicles 0,1,2,3] [--seeds 1,2] [--jobs N] [--build build]

Each run starts on a fresh data directory (`--level N --vehicle V --seed S --autopilot`). A
helicopter level is flown whatever the vehicle chosen, so it is played once per seed and its
row says so. Exits 0 when every run finished."""
import argparse
import concurrent.futures
import json
import os
import pathlib
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
VEHICLE_NAMES = {0: "pickup", 1: "livestock", 2: "big truck", 3: "off-road", 4: "tractor",
                 5: "bus"}


def play(binary, level, vehicle, seed, timeout):
    with tempfile.TemporaryDirectory(prefix="ark-matrix-") as data:
        run = subprocess.run(
            [str(binary), "--headless", "--scene", "GamePlay", "--data-dir", data,
             "--level", str(level), "--vehicle", str(vehicle), "--seed", str(seed),
             "--autopilot", "--timeout", str(timeout), "--log-level", "error"],
            capture_output=True, text=True, env={**os.environ, "HOME": data})
    lines = (run.stdout + run.stderr).strip().splitlines()
    return run.returncode == 0, lines[-1] if lines else ""


def parse():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--vehicles", default="0,1,2,3")
    parser.add_argument("--seeds", default="1,2")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--timeout", type=int, default=600, help="game seconds per run")
    parser.add_argument("--levels", help="only these levels, e.g. 1,5,30")
    return parser.parse_args()


def main():
    args = parse()
    vehicles = [int(v) for v in args.vehicles.split(",")]
    seeds = [int(s) for s in args.seeds.split(",")]
    designs = json.loads((ROOT / "content/levels/levels.json").read_text())["levels"]
    if args.levels:
        wanted = {int(n) for n in args.levels.split(",")}
        designs = [d for d in designs if d["level"] in wanted]
    binary = pathlib.Path(args.build) / "src" / "ark-hauler"
    runs = {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for design in designs:
            flown = design["type"] == "Heli"
            for vehicle in vehicles[:1] if flown else vehicles:
                for seed in seeds:
                    key = (design["level"], vehicle, seed)
                    runs[key] = pool.submit(play, binary, *key, args.timeout)
    header = "level type        " + "".join(f"{VEHICLE_NAMES.get(v, v):>12}" for v in vehicles)
    print(header)
    passed = total = 0
    failures = []
    for design in designs:
        number, flown = design["level"], design["type"] == "Heli"
        cells = []
        for vehicle in vehicles:
            if flown and vehicle != vehicles[0]:
                cells.append("")
                continue
            results = [runs[(number, vehicle, seed)].result() for seed in seeds]
            good = sum(ok for ok, _ in results)
            passed, total = passed + good, total + len(results)
            cells.append(f"{good}/{len(results)}")
            failures += [f"level {number} vehicle {vehicle} seed {seed}: {line}"
                         for seed, (ok, line) in zip(seeds, results) if not ok]
        note = "  helicopter: flown whatever the vehicle" if flown else ""
        print(f"{number:>5} {design['type']:<11} " + "".join(f"{c:>12}" for c in cells) + note)
    print(f"\n{passed} of {total} runs finished")
    for line in failures:
        print(line)
    return 0 if passed == total else 1


if __name__ == "__main__":
    raise SystemExit(main())
