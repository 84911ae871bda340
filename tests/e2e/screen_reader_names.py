#!/usr/bin/python3
"""Reads the running program the way a screen reader does, over AT-SPI, and
checks what it would announce. Exits 1 with the differences, 0 when all match.

    screen_reader_names.py main   each field of Form1 named by its caption and
                                  labelled by it, and the report named
    screen_reader_names.py plot   the plot window's chart and its two panels,
                                  each named by its title, side by side

(with the program running on the same accessibility bus)
"""
import sys
import time

import pyatspi

FIELDS = ["Начало интервала", "Конец интервала", "Погрешность", "\u0445" "0"]
REPORT = "Отчёт об итерациях"
PLOT_WINDOW = "График итераций"
PLOT = "Итерации и погрешности"
PANELS = ["Итерации x ← φ(x) = 10 − 24/x", "Погрешность шага (логарифмическая шкала)"]


def find_application(name, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == name:
                return application
        time.sleep(0.2)
    return None


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


def labelled_by(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i) for i in range(relation.getNTargets())]
    return [(target.getRoleName(), target.name) for target in names]


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def plot_problems_of(application):
    windows = [child for child in application if child is not None and child.name == PLOT_WINDOW]
    if not windows:
        return [f"no window named {PLOT_WINDOW}"], []
    charts = [node for node in descendants(windows[0]) if node.getRole() == pyatspi.ROLE_CHART]
    outer = [node for node in charts if node.name == PLOT]
    if not outer:
        return [f"no chart named {PLOT}: {[node.name for node in charts]}"], []
    panels = [child for child in outer[0]]
    names = [panel.name for panel in panels]
    problems = []
    if names != PANELS:
        problems.append(f"the plot's panels are {names}, expected {PANELS}")
    ox, oy, ow, oh = extents(outer[0])
    right_of = ox
    for panel in panels:
        x, y, w, h = extents(panel)
        if w < 100 or h < 100 or x < right_of or x + w > ox + ow or y < oy or y + h > oy + oh:
            problems.append(f"'{panel.name}' lies at {(x, y, w, h)} in the plot at {(ox, oy, ow, oh)}")
        right_of = x + w
    return problems, names


def problems_of(application):
    windows = [child.name for child in application]
    texts = [node for node in descendants(application) if node.getRole() == pyatspi.ROLE_TEXT]
    problems = []
    if windows[:1] != ["Form1"]:
        problems.append(f"windows {windows}, expected Form1 first")
    names = [node.name for node in texts]
    if sorted(names) != sorted(FIELDS + [REPORT]):
        problems.append(f"text objects named {names}, expected {FIELDS + [REPORT]}")
    for node in texts:
        expected = [("label", node.name)] if node.name in FIELDS else []
        if labelled_by(node) != expected:
            problems.append(f"'{node.name}' is labelled by {labelled_by(node)}, expected {expected}")
    return problems, names


def main():
    check = plot_problems_of if sys.argv[1:] == ["plot"] else problems_of
    deadline = time.monotonic() + 20
    application = find_application("rootfinder", 20)
    if application is None:
        print("no application named rootfinder on the accessibility bus")
        return 1
    # The application registers before its window is shown; ask again until
    # the tree is complete or the time is up.
    while True:
        problems, names = check(application)
        if not problems or time.monotonic() > deadline:
            break
        time.sleep(0.2)
    for problem in problems:
        print(problem)
    if not problems:
        print("over AT-SPI: " + ", ".join(f"'{name}'" for name in names))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
