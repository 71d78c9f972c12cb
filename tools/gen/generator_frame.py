"""What the table generators of tools/gen share: the error they stop with and the command line

    --data data/upstream --out FOLDER

that reads the upstream data of the repository (or, for a generator over committed sources
such as the conversion tables, --data data) and writes the generated files into a folder."""

import argparse
import os
import sys


class GenerationError(Exception):
    pass


def require(condition, message):
    """Stops the generation with `message` unless `condition` holds."""
    if not condition:
        raise GenerationError(message)


def write_if_changed(path, text):
    """Writes `text` as UTF-8 with LF line ends; a file that holds it already is left alone,
    so that its time stamp does not make the build redo what depends on it."""
    data = text.encode("utf-8")
    try:
        with open(path, "rb") as handle:
            if handle.read() == data:
                return
    except FileNotFoundError:
        pass
    temporary = path + ".tmp"
    with open(temporary, "wb") as handle:
        handle.write(data)
    os.replace(temporary, path)


def run(description, generator, generate):
    """Parses --data and --out and writes the files of generate(data), a {file name: text},
    into the out folder. A GenerationError or an unreadable input stops it before it writes
    anything. Returns the exit code."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--data", required=True,
                        help="the data folder it reads (data/upstream, or data)")
    parser.add_argument("--out", required=True, help="folder of the generated files")
    args = parser.parse_args()
    try:
        outputs = generate(args.data)
    except (GenerationError, OSError) as error:
        print(f"{generator}: {error}", file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    for name, text in sorted(outputs.items()):
        write_if_changed(os.path.join(args.out, name), text)
    return 0
