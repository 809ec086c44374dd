#!/usr/bin/env python3
"""The generator refuses a faulty level design with one line naming the level and the field
(python3 tools/gameplay/test_level_checks.py; CTest runs it)."""
import copy
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from level_checks import DesignError, check_designs  # noqa: E402
from levels import Templates  # noqa: E402

DESIGNS = json.loads((HERE.parent.parent / "content" / "levels" / "levels.json").read_text())
TEMPLATES = Templates(p.stem for p in (HERE.parent.parent / "content" / "templates").glob("*.json"))


def refusal(change):
    """The line a copy of the designs, changed by CHANGE, is refused with."""
    designs = copy.deepcopy(DESIGNS)
    change(designs)
    try:
        check_designs(designs, TEMPLATES)
    except DesignError as fault:
        return str(fault)
    raise AssertionError("the changed designs were accepted")


def level(designs, number):
    return designs["levels"][number - 1]


class LevelChecksTest(unittest.TestCase):
    def test_the_checked_in_designs_are_accepted(self):
        check_designs(DESIGNS, TEMPLATES)

    def test_each_fault_is_refused_with_one_line_naming_the_level_and_field(self):
        cases = [
            ("unknown task kind", lambda d: level(d, 7)["tasks"][0].update(fly="Zoo"),
             "level 7: field 'tasks[0].fly'"),
            ("missing place name", lambda d: level(d, 30)["tasks"][0]["cages"][1].__setitem__(
                1, "Nowhere"), "level 30: field 'tasks[0].cages[1] drop'"),
            ("place of another world", lambda d: level(d, 40).update(start="Helipad"),
             "level 40: field 'start': no place named 'Helipad' in the desert world"),
            ("place left out", lambda d: level(d, 12)["tasks"][0].pop("to"),
             "level 12: field 'tasks[0].to'"),
            ("duplicate level number", lambda d: level(d, 9).update(level=8),
             "level 8: field 'level': number 8 is used twice"),
            ("gap in the numbering", lambda d: d["levels"].pop(20),
             "level 22: field 'level': expected level 21 here"),
            ("unknown animal", lambda d: level(d, 1)["tasks"][0].update(load="Yak"),
             "level 1: field 'tasks[0].load': no animal kind 'Yak'"),
            ("unload of an empty vehicle", lambda d: level(d, 6)["tasks"].pop(0),
             "level 6: field 'tasks[1].unload': no animal is loaded"),
            ("statement missing", lambda d: level(d, 3)["tasks"][0].pop("say"),
             "level 3: field 'tasks[0].say'"),
            ("no reward", lambda d: level(d, 44).update(reward=0), "level 44: field 'reward'"),
            ("driven level flown without a pad", lambda d: level(d, 22)["tasks"][4].pop("pad"),
             "level 22: field 'tasks[4].pad'"),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                line = refusal(change)
                self.assertIn(expected, line)
                self.assertNotIn("\n", line)
                self.assertTrue(line.startswith("levels.json: "), line)

    def test_the_generator_refuses_a_bad_design_and_writes_no_scene(self):
        with tempfile.TemporaryDirectory() as temp:
            root = pathlib.Path(temp)
            for folder in ("tools", "content"):
                subprocess.run(["cp", "-r", str(HERE.parent.parent / folder), str(root)],
                               check=True)
            designs = copy.deepcopy(DESIGNS)
            level(designs, 5)["tasks"][1]["park"] = "TheMoon"
            (root / "content" / "levels" / "levels.json").write_text(json.dumps(designs))
            scene = root / "content" / "scenes" / "GamePlay.json"
            before = scene.read_bytes()
            run = subprocess.run([sys.executable, str(root / "tools/gameplay/make_gameplay.py")],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertEqual(run.stderr.strip().splitlines(), [
                "make_gameplay: levels.json: level 5: field 'tasks[1].park': no place named "
                "'TheMoon' in the base world (GameWorld)"])
            self.assertEqual(scene.read_bytes(), before)


if __name__ == "__main__":
    unittest.main()
