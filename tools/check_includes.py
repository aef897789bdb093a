#!/usr/bin/env python3
"""Fails when a file includes a header of a unit that its own unit does not depend on.

A unit is a folder under src/ or tests/ with a CMakeLists.txt (`velk_library` or `velk_test`, or
the fuzz folder's own targets); its subfolders without a CMakeLists.txt belong to it. A unit may
include its own headers and those of every unit it depends on, directly or through them (the
dependencies are public). Headers outside src/ and tests/ (libraries, the system) are not checked.

    python3 tools/check_includes.py        prints each fault and exits 1 when there is one
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TREES = ("src", "tests")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
CALL = re.compile(r"\b(velk_library|velk_test)\s*\(([^)]*)\)", re.DOTALL)
SET = re.compile(r"\bset\s*\(\s*(\w+)\s+([^)]*)\)", re.DOTALL)
# Test-only helpers that every test unit may include.
SHARED_TEST_FOLDERS = ("tests/support",)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def strip_comments(text):
    return re.sub(r"#[^\n]*", "", text)


def units():
    """Maps each unit folder (relative to the root) to (name, dependency names)."""
    found = {}
    for tree in TREES:
        for folder, _, files in os.walk(os.path.join(ROOT, tree)):
            if "CMakeLists.txt" not in files:
                continue
            rel = os.path.relpath(folder, ROOT)
            text = strip_comments(read(os.path.join(folder, "CMakeLists.txt")))
            variables = {m.group(1): m.group(2).split() for m in SET.finditer(text)}
            names, deps = [], set()
            for match in CALL.finditer(text):
                words = match.group(2).split()
                names.append(words[0])
                section = None
                for word in words[1:]:
                    if word in ("DEPS", "SOURCES"):
                        section = word
                    elif section == "DEPS":
                        deps.add(word)
            # Targets declared by hand (the fuzz folder) take their libraries from variables.
            for values in variables.values():
                deps.update(v for v in values if v.startswith("velk_"))
            for word in re.findall(r"\$\{(\w+)\}", text):
                deps.update(v for v in variables.get(word, []) if v.startswith("velk_"))
            name = names[0] if names else "unit:" + rel
            found[rel] = (name, {d for d in deps if d.startswith("velk_")})
    return found


def owner(path, unit_folders):
    """The unit folder that owns a file: the nearest enclosing folder that is a unit."""
    folder = os.path.dirname(path)
    while folder and folder not in unit_folders:
        folder = os.path.dirname(folder)
    return folder or None


def resolve(include, including_file):
    """The file an include names, relative to the root, or None when it is not ours."""
    here = os.path.join(os.path.dirname(including_file), include)
    if os.path.isfile(os.path.join(ROOT, here)):
        return os.path.normpath(here)
    for tree in TREES:
        candidate = os.path.join(tree, include)
        if os.path.isfile(os.path.join(ROOT, candidate)):
            return candidate
    return None


def main():
    table = units()
    by_name = {name: folder for folder, (name, _) in table.items()}
    closure_cache = {}

    def closure(folder):
        if folder in closure_cache:
            return closure_cache[folder]
        seen, stack = set(), list(table[folder][1])
        while stack:
            dep = stack.pop()
            if dep in seen or dep not in by_name:
                continue
            seen.add(dep)
            stack.extend(table[by_name[dep]][1])
        allowed = {folder} | {by_name[d] for d in seen}
        closure_cache[folder] = allowed
        return allowed

    faults = []
    for tree in TREES:
        for folder, _, files in os.walk(os.path.join(ROOT, tree)):
            for file in sorted(files):
                if not file.endswith((".h", ".cpp", ".inc", ".def")):
                    continue
                path = os.path.relpath(os.path.join(folder, file), ROOT)
                mine = owner(path, table)
                if mine is None:
                    continue
                allowed = closure(mine)
                for include in INCLUDE.findall(read(os.path.join(ROOT, path))):
                    target = resolve(include, path)
                    if target is None:
                        continue
                    if mine.startswith("tests/") and target.startswith(SHARED_TEST_FOLDERS):
                        continue
                    theirs = owner(target, table)
                    if theirs is None or theirs in allowed:
                        continue
                    faults.append(
                        f'{path}: includes "{include}" of {table[theirs][0]}, '
                        f"which {table[mine][0]} does not depend on"
                    )
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
