#!/usr/bin/env python3
"""Checks that the library's layers include only the layers they declare.

Usage: check_layers.py <build folder>/layer_graph.json   (ctest runs it on the build as the
test layers_follow_declared_dependencies)

The configure step writes layer_graph.json from the build files themselves: the layers, low
to high, from set(TVU_LAYERS ...) in src/CMakeLists.txt, each layer's DEPS from
tvu_layer(<name> DEPS ...) in src/<name>/CMakeLists.txt, and the folder that sits above all
layers. This reads that file, so the graph has one source, and scans every source and header
below the source root for include lines. The rules:

- A layer's DEPS name only layers below it in the layer order.
- A file of a layer may include the layer itself, the public header talvekuni.h, and every
  layer that its declared dependencies reach, directly or through theirs.
- Every declared dependency is included directly by some file of the layer, so that DEPS says
  what the layer uses itself and not what it reaches through another layer.
- The folder above all layers (exports) builds the shared library and the internal archive
  from the objects of every layer, so it may include any layer; no layer may include it.
- Every source and header belongs to a layer or to that folder.

An include is resolved as the compiler resolves it: a quoted name next to the including file
first, then below the source root; a name whose first folder is no layer (the public header,
the standard library) is no layer's.

Written in Python rather than CMake script: the check is a scan of text with line numbers,
sets and a transitive closure, which read plainly in Python and awkwardly in CMake's lists of
strings; Python 3 is already what the generators and the generated-file checks run on.
Exit status: 0 when the tree follows the graph, 1 when it does not (every fault is printed).
"""

import json
import os
import re
import sys

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_graph(path):
    with open(path, encoding="utf-8") as f:
        graph = json.load(f)
    layers = [entry["name"] for entry in graph["layers"]]
    deps = {entry["name"]: entry["deps"] for entry in graph["layers"]}
    root = graph["source_root"]
    # Paths are shown from the folder that holds the source root, as "src/text/...".
    declared_in = {entry["name"]: os.path.join(os.path.basename(root), entry["declared_in"])
                   for entry in graph["layers"]}
    return root, graph["above_all"], layers, deps, declared_in


def order_faults(layers, deps, declared_in):
    faults = []
    for position, layer in enumerate(layers):
        for dep in deps[layer]:
            if dep not in layers:
                why = "which is no layer"
            elif layers.index(dep) >= position:
                why = "which is not below it in the layer order"
            else:
                continue
            faults.append(f"{declared_in[layer]}: layer {layer} declares {dep}, {why}")
    return faults


def reachable(layer, deps):
    """The layers the declared dependencies of layer reach, directly or through theirs."""
    seen = set()
    pending = list(deps[layer])
    while pending:
        dep = pending.pop()
        if dep not in seen and dep in deps:
            seen.add(dep)
            pending.extend(deps[dep])
    return seen


def folder_of(path, root):
    """The first folder of path below root, or None for a path outside root or directly in it."""
    parts = os.path.relpath(path, root).split(os.sep)
    if parts[0] == os.pardir or len(parts) < 2:
        return None
    return parts[0]


def included_folder(file_path, quote, name, root):
    """The folder below root that an include line reaches, or None."""
    if quote == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(file_path), name))
        if os.path.isfile(beside):
            return folder_of(beside, root)
    return folder_of(os.path.normpath(os.path.join(root, name)), root)


def source_files(root):
    for folder, subfolders, files in os.walk(root):
        subfolders.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(folder, name)


def includes_of(path, root, known):
    """(line number, included name, folder reached) for every include of a layer or of the
    folder above all layers."""
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if match:
                target = included_folder(path, match.group(1), match.group(2), root)
                if target in known:
                    yield number, match.group(2), target


def check(graph_path):
    root, above_all, layers, deps, declared_in = read_graph(graph_path)
    shown_root = os.path.dirname(root)
    known = set(layers) | {above_all}
    allowed = {layer: reachable(layer, deps) | {layer} for layer in layers}
    allowed[above_all] = known
    included = {folder: set() for folder in known}
    faults = order_faults(layers, deps, declared_in)

    for path in source_files(root):
        shown = os.path.relpath(path, shown_root)
        layer = folder_of(path, root)
        if layer not in known:
            faults.append(f"{shown}: belongs to no layer (layers: {', '.join(layers)}; "
                          f"above them: {above_all})")
            continue
        for number, name, target in includes_of(path, root, known):
            included[layer].add(target)
            if target in allowed[layer]:
                continue
            if target == above_all:
                why = f"{above_all} sits above all layers"
            else:
                why = f"{layer} does not depend on {target}"
            may = ", ".join(sorted(allowed[layer], key=layers.index))
            faults.append(f"{shown}:{number}: layer {layer} includes {name} of layer {target}: "
                          f"{why} (it may include {may})")

    for layer in layers:
        for dep in deps[layer]:
            if dep in layers and dep not in included[layer]:
                faults.append(f"{declared_in[layer]}: layer {layer} declares {dep} but includes "
                              f"nothing of it; drop it or declare the layers it does include")
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} layer fault(s)", file=sys.stderr)
        return 1
    print("every include follows the declared layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
