#!/usr/bin/env python3
"""Checks that every file under a source tree includes only headers of its own layer and of
the layers it depends on.

The layers are the korv_layer(NAME [DIRS dir...] [DEPENDS layer...]) calls of the tree's
CMakeLists.txt: DIRS are the folders (relative to the tree) whose files belong to the
layer (the layer's name when absent), DEPENDS the layers it may use; dependencies count
through each other. A folder not named by any layer belongs to the layer of the nearest
folder above it that is (a program of its own beside a layer's files, say). Files directly
in the tree (the program's main) may include anything.

Usage: check_layers.py SRC_DIR       exit 0 when every include is allowed, 1 otherwise
"""
import os
import re
import sys

KEYWORDS = {"DIRS", "DEPENDS", "EXTRA", "EXCLUDE"}


def read_layers(cmake_file):
    text = open(cmake_file, encoding="utf-8").read()
    # Comments out, so that the explanation in the file is not read as a layer.
    text = "\n".join(line.split("#", 1)[0] for line in text.splitlines())
    layers = {}
    for call in re.finditer(r"^\s*korv_layer\(([^)]*)\)", text, re.M):
        words = call.group(1).split()
        name, args = words[0], {"DIRS": [], "DEPENDS": []}
        key = None
        for word in words[1:]:
            if word in KEYWORDS:
                key = word
            elif key in args:
                args[key].append(word)
        layers[name] = {"dirs": args["DIRS"] or [name], "depends": args["DEPENDS"]}
    return layers


def closure(layers, name, seen=None):
    seen = set() if seen is None else seen
    for dep in layers[name]["depends"]:
        if dep not in layers:
            raise SystemExit(f"layer {name} depends on unknown layer {dep}")
        if dep not in seen:
            seen.add(dep)
            closure(layers, dep, seen)
    return seen


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = os.path.abspath(sys.argv[1])
    layers = read_layers(os.path.join(root, "CMakeLists.txt"))
    layer_of_dir = {}
    for name, layer in layers.items():
        for d in layer["dirs"]:
            layer_of_dir[os.path.normpath(d)] = name
    allowed = {name: closure(layers, name) | {name} for name in layers}

    def layer_of(folder):
        folder = os.path.normpath(folder)
        while folder not in ("", "."):
            if folder in layer_of_dir:
                return layer_of_dir[folder]
            folder = os.path.dirname(folder)
        return None

    problems = []
    for folder, _, files in os.walk(root):
        rel_dir = os.path.relpath(folder, root)
        for file in sorted(files):
            if not file.endswith((".h", ".cpp")):
                continue
            path = os.path.join(rel_dir, file) if rel_dir != "." else file
            if rel_dir == ".":
                continue  # the program's main sits above every layer
            own = layer_of(rel_dir)
            if own is None:
                problems.append(f"{path}: its folder belongs to no layer")
                continue
            lines = open(os.path.join(folder, file), encoding="utf-8").read().splitlines()
            for number, line in enumerate(lines, 1):
                m = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
                if not m:
                    continue
                header = m.group(1)
                if "/" not in header:
                    continue  # a file beside it, or one its layer's build generates
                target = layer_of(os.path.dirname(header))
                if target is None:
                    problems.append(f"{path}:{number}: includes {header}, which is in no layer")
                elif target not in allowed[own]:
                    problems.append(
                        f"{path}:{number}: includes {header} of layer {target}, which layer "
                        f"{own} may not use (it may use: {', '.join(sorted(allowed[own]))})")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) break the layers")
        return 1
    print(f"layers: every include of {root} points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
