#!/usr/bin/env python3
"""Writes content/scenes/bench_peer.json: the fixed workload for comparing frame times with
other engines. Every number here is part of the workload; change none without renaming it.
bench/peer/run scales it with --n (spinners) and --b (boxes) into a scene of its own (--out).

  floor     one static box 1000 x 1 x 1000 m, top at y = 0.5
  spinners  2,000 (--n) empty objects with Rotate at x = i mod 50, y = 1, z = i div 50
  boxes     200 (--b) dynamic 1 m boxes of mass 50 at x = (i mod 20) * 3 - 30,
            y = 2 + (i div 20) * 1.5, z = (i div 20) * 3 - 15
  triggers  50 trigger boxes 3 x 4 x 3 m at x = (i mod 10) * 6 - 30, y = 1,
            z = (i div 10) * 6 - 15, each counting its begun contacts
"""
import argparse
import json
import pathlib


def floor():
    return {"name": "Floor", "position": [0, 0, 0],
            "components": [{"type": "BoxCollider", "fields": {"size": [1000, 1, 1000]}}]}


def spinner(i):
    return {"name": f"Spinner{i}", "position": [i % 50, 1, i // 50],
            "components": [{"type": "Rotate"}]}


def box(i):
    return {"name": f"Box{i}",
            "position": [(i % 20) * 3 - 30, 2 + (i // 20) * 1.5, (i // 20) * 3 - 15],
            "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                           {"type": "Rigidbody", "fields": {"mass": 50}}]}


def trigger(i):
    return {"name": f"Trigger{i}",
            "position": [(i % 10) * 6 - 30, 1, (i // 10) * 6 - 15],
            "components": [{"type": "BoxCollider",
                            "fields": {"size": [3, 4, 3], "isTrigger": True}},
                           {"type": "TriggerContactCounter"}]}


def objects(spinners, boxes):
    return ([floor()] + [spinner(i) for i in range(spinners)] + [box(i) for i in range(boxes)]
            + [trigger(i) for i in range(50)])


if __name__ == "__main__":
    default_out = (pathlib.Path(__file__).resolve().parent.parent / "content" / "scenes"
                   / "bench_peer.json")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--n", type=int, default=2000, help="spinners")
    parser.add_argument("--b", type=int, default=200, help="falling boxes")
    parser.add_argument("--out", type=pathlib.Path, default=default_out)
    args = parser.parse_args()
    out = args.out
    lines = [json.dumps(o, separators=(",", ":")) for o in objects(args.n, args.b)]
    out.write_text('{"objects": [\n' + ",\n".join(lines) + "\n]}\n")
    print(f"wrote {out}")
