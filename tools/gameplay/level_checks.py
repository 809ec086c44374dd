"""Checks of content/levels/levels.json before anything is generated from it. A fault is
refused with one line naming the level and the field, so the designer can go straight to it."""
from environments import ENVIRONMENTS, FREE_ROAM, environment_of

LEVEL_TYPES = ("Drive", "Heli", "ThirdPerson")
TASK_KINDS = ("load", "park", "unload", "walk", "cages", "gates")
TASK_KEYS = set(TASK_KINDS) | {"from", "to", "say", "stage", "tight", "pad"}
MAX_LOADED = 3  # animals a vehicle carries at once


class DesignError(ValueError):
    """One fault of the level designs; its text is the line shown to the designer."""


class Checker:
    def __init__(self, what, environment, templates):
        self.what, self.environment, self.templates = what, environment, templates

    def fail(self, field, problem):
        raise DesignError(f"levels.json: {self.what}: field '{field}': {problem}")

    def place(self, field, name):
        if not isinstance(name, str) or name not in self.environment.places:
            self.fail(field, f"no place named {name!r} in the {self.environment.name} world "
                             f"({self.environment.world})")

    def animal(self, field, kind):
        if not isinstance(kind, str) or not self.templates.has(f"Animal_{kind}"):
            self.fail(field, f"no animal kind {kind!r} (there is no template Animal_{kind})")

    def text(self, field, value):
        if not isinstance(value, str) or not value.strip():
            self.fail(field, "missing or empty text")

    def task(self, index, task, loaded):
        field = f"tasks[{index}]"
        if not isinstance(task, dict):
            self.fail(field, "a task is an object")
        kinds = [k for k in TASK_KINDS if k in task]
        unknown = sorted(set(task) - TASK_KEYS)
        if unknown:
            self.fail(f"{field}.{unknown[0]}", f"unknown task kind or key {unknown[0]!r}; "
                                               f"a task is one of {', '.join(TASK_KINDS)}")
        if len(kinds) != 1:
            self.fail(field, f"a task has exactly one of {', '.join(TASK_KINDS)}; found "
                             f"{kinds or 'none'}")
        kind = kinds[0]
        self.text(f"{field}.say", task.get("say"))
        if kind == "load":
            self.animal(f"{field}.load", task["load"])
            self.place(f"{field}.from", task.get("from"))
            if loaded == MAX_LOADED:
                self.fail(f"{field}.load", f"the vehicle already carries {MAX_LOADED} animals")
            return loaded + 1
        if kind == "unload":
            self.place(f"{field}.unload", task["unload"])
            if loaded == 0:
                self.fail(f"{field}.unload", "no animal is loaded at this point")
            return loaded - 1
        if kind == "walk":
            self.animal(f"{field}.walk", task["walk"])
            self.place(f"{field}.from", task.get("from"))
            self.place(f"{field}.to", task.get("to"))
        elif kind == "park":
            self.place(f"{field}.park", task["park"])
        elif kind == "gates":
            if not task["gates"]:
                self.fail(f"{field}.gates", "no gate listed")
            for n, name in enumerate(task["gates"]):
                self.place(f"{field}.gates[{n}]", name)
        else:
            self.cages(field, task["cages"])
            if "pad" in task:
                self.place(f"{field}.pad", task["pad"])
        return loaded

    def flights(self, kind, tasks):
        """A Heli level is flown from its start; another level hands over the helicopter at
        a pad for its cage tasks, and is flown from then on."""
        flown = False
        for index, task in enumerate(tasks):
            field = f"tasks[{index}]"
            if kind == "Heli" and "cages" not in task:
                self.fail(field, "a Heli level has cage tasks only")
            if kind == "Heli" and "pad" in task:
                self.fail(f"{field}.pad", "a Heli level is flown from its start, not a pad")
            if kind != "Heli" and "cages" in task and "pad" not in task and not flown:
                self.fail(f"{field}.pad", "where the helicopter waits is needed: the level "
                                          "is driven up to here")
            if flown and "cages" not in task:
                self.fail(field, "once the helicopter is taken, the level is flown to its end")
            flown = flown or "pad" in task

    def cages(self, field, pairs):
        if not isinstance(pairs, list) or not pairs:
            self.fail(f"{field}.cages", "a list of [pick-up, drop] pairs is needed")
        for n, pair in enumerate(pairs):
            if not isinstance(pair, list) or len(pair) != 2:
                self.fail(f"{field}.cages[{n}]", "a cage is a [pick-up, drop] pair")
            for end, name in zip(("pick-up", "drop"), pair):
                self.place(f"{field}.cages[{n}] {end}", name)

    def design(self, design, free=False):
        if not free:
            reward = design.get("reward")
            if not isinstance(reward, int) or isinstance(reward, bool) or reward <= 0:
                self.fail("reward", f"a positive whole number of coins is needed, not {reward!r}")
            kind = design.get("type")
            if kind not in LEVEL_TYPES:
                self.fail("type", f"{kind!r} is not one of {', '.join(LEVEL_TYPES)}")
        self.place("start", design.get("start"))
        self.text("briefing", design.get("briefing"))
        tasks = design.get("tasks")
        if not isinstance(tasks, list) or not tasks:
            self.fail("tasks", "a level needs at least one task")
        loaded = 0
        for index, task in enumerate(tasks):
            loaded = self.task(index, task, loaded)
        if not free:
            self.flights(design["type"], tasks)
        for n, stop in enumerate(design.get("dropoffs", [])):
            self.place(f"dropoffs[{n}]", stop)


def check_numbers(levels):
    seen = set()
    for index, design in enumerate(levels):
        number = design.get("level") if isinstance(design, dict) else None
        what = f"entry {index + 1}" if not isinstance(number, int) else f"level {number}"
        if not isinstance(number, int) or isinstance(number, bool):
            raise DesignError(f"levels.json: {what}: field 'level': a level number is needed")
        if number in seen:
            raise DesignError(f"levels.json: {what}: field 'level': number {number} is used "
                              "twice")
        expected = index + 1
        if number != expected:
            raise DesignError(f"levels.json: {what}: field 'level': expected level {expected} "
                              f"here; the numbers must run 1, 2, 3 ... without gaps")
        seen.add(number)


def check_designs(designs, templates):
    """Raises DesignError on the first fault of DESIGNS (the parsed levels.json)."""
    levels = designs.get("levels")
    if not isinstance(levels, list) or not levels:
        raise DesignError("levels.json: field 'levels': a list of level designs is needed")
    check_numbers(levels)
    last = ENVIRONMENTS[-1]
    if len(levels) < last.first_level:
        raise DesignError(f"levels.json: level {len(levels)}: field 'level': the {last.name} "
                          f"environment starts at level {last.first_level}; its levels are "
                          "missing")
    for design in levels:
        number = design["level"]
        Checker(f"level {number}", environment_of(number), templates).design(design)
    if "free" not in designs:
        raise DesignError("levels.json: free roam: field 'free': the free-roam level is missing")
    Checker("free roam", FREE_ROAM, templates).design(designs["free"], free=True)
