#!/usr/bin/python3
"""Reads the running window the way a screen reader does, over AT-SPI, and
checks what it would announce: each field named by its caption and labelled
by it, and the report named. Exits 1 with the differences, 0 when all match.

    screen_reader_names.py   (with the program running on the same bus)
"""
import sys
import time

import pyatspi

FIELDS = ["Начало интервала", "Конец интервала", "Погрешность", "\u0445" "0"]
REPORT = "Отчёт об итерациях"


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


def problems_of(application):
    windows = [child.name for child in application]
    texts = [node for node in descendants(application) if node.getRole() == pyatspi.ROLE_TEXT]
    problems = []
    if windows != ["Form1"]:
        problems.append(f"windows {windows}, expected ['Form1']")
    names = [node.name for node in texts]
    if sorted(names) != sorted(FIELDS + [REPORT]):
        problems.append(f"text objects named {names}, expected {FIELDS + [REPORT]}")
    for node in texts:
        expected = [("label", node.name)] if node.name in FIELDS else []
        if labelled_by(node) != expected:
            problems.append(f"'{node.name}' is labelled by {labelled_by(node)}, expected {expected}")
    return problems, names


def main():
    deadline = time.monotonic() + 20
    application = find_application("rootfinder", 20)
    if application is None:
        print("no application named rootfinder on the accessibility bus")
        return 1
    # The application registers before its window is shown; ask again until
    # the tree is complete or the time is up.
    while True:
        problems, names = problems_of(application)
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
