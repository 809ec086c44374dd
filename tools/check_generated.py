#!/usr/bin/env python3
"""Checks that the generated content matches its generators: copies tools/ and content/ into
a temporary folder, runs every generator there (tools/make_*.py, tools/*/make_*.py), and compares each file they write with the one
in content/. Exits 1 naming every file that differs, is missing or was never generated;
run it after changing a generator or a level design (python3 tools/check_generated.py).

The generators write into the content/ beside their own tools/ folder, so running them in the
copy leaves the checkout untouched."""
import filecmp
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent


def generators(tools):
    """Every generator: tools/make_*.py and tools/*/make_*.py, as paths under tools/."""
    found = sorted(tools.glob("make_*.py")) + sorted(tools.glob("*/make_*.py"))
    return [p.relative_to(tools.parent) for p in found]


def snapshot(folder):
    """Every file under FOLDER with its modification time, by relative path."""
    return {p.relative_to(folder): p.stat().st_mtime_ns for p in folder.rglob("*") if p.is_file()}


def generate(copy):
    before = snapshot(copy / "content")
    for generator in generators(copy / "tools"):
        run = subprocess.run([sys.executable, str(copy / generator)], cwd=copy,
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"check_generated: {generator} failed:\n{run.stdout}{run.stderr}")
    after = snapshot(copy / "content")
    return sorted(path for path, stamp in after.items() if before.get(path) != stamp)


def main():
    with tempfile.TemporaryDirectory(prefix="ark-generated-") as temp:
        copy = pathlib.Path(temp)
        for folder in ("tools", "content"):
            shutil.copytree(ROOT / folder, copy / folder,
                            ignore=shutil.ignore_patterns("__pycache__"))
        written = generate(copy)
        faults = []
        for path in written:
            checked_in = ROOT / "content" / path
            if not checked_in.exists():
                faults.append(f"content/{path} is generated but not checked in")
            elif not filecmp.cmp(checked_in, copy / "content" / path, shallow=False):
                faults.append(f"content/{path} differs from what its generator writes")
    if faults:
        print("\n".join(faults))
        print("Run the generators (python3 tools/gameplay/make_gameplay.py and the others in "
              "tools/) and commit what they write.")
        return 1
    print(f"check_generated: {len(written)} generated files match their generators")
    return 0


if __name__ == "__main__":
    sys.exit(main())
