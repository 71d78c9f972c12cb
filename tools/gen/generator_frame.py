"""What the table generators of tools/gen share: the error they report and the command line
that writes one generated source into a folder."""

import argparse
import os
import sys


class GenerationError(Exception):
    pass


def run(description, generator, output, generate):
    """Parses --shared and --out, writes generate(shared) as `output` into the out folder.
    Returns the exit code."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--shared", required=True, help="the shared data folder")
    parser.add_argument("--out", required=True, help="folder of the generated sources")
    args = parser.parse_args()
    try:
        text = generate(args.shared)
    except (GenerationError, OSError) as error:
        print(f"{generator}: {error}", file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    with open(os.path.join(args.out, output), "w", encoding="ascii", newline="\n") as handle:
        handle.write(text)
    return 0
