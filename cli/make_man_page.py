#!/usr/bin/env python3
"""Writes the manual page of talvek-uni from its own help: the tool's help, then each
command's, preformatted, so that the page says what --help says.

    make_man_page.py TOOL OUTPUT.1
"""
import subprocess
import sys


def run(tool, *arguments):
    return subprocess.run([tool, *arguments], check=True, capture_output=True, text=True).stdout


def roff(text):
    """Preformatted text that roff prints as it is."""
    lines = []
    for line in text.rstrip("\n").split("\n"):
        line = line.replace("\\", "\\e")
        if line.startswith((".", "'")):
            line = "\\&" + line
        lines.append(line)
    return ".nf\n" + "\n".join(lines) + "\n.fi\n"


def main():
    tool, output = sys.argv[1], sys.argv[2]
    version = run(tool, "--version").split()[1]
    tool_help = run(tool, "--help")
    commands = [line.split()[0] for line in tool_help.split("commands:\n", 1)[1].split("\n\n")[0]
                .splitlines() if line.startswith("  ")]
    page = [f'.TH TALVEK-UNI 1 "" "talvek-uni {version}" "User Commands"\n',
            ".SH NAME\ntalvek-uni \\- convert text between character sets and show what the "
            "TALVEK Unicode library knows\n",
            ".SH DESCRIPTION\n", roff(tool_help), ".SH COMMANDS\n"]
    for command in commands:
        page += [f".SS {command}\n", roff(run(tool, "help", command))]
    page.append(".SH SEE ALSO\niconv(1); docs/cli.md and docs/guide.md of the library\n")
    with open(output, "w") as f:
        f.write("".join(page))


if __name__ == "__main__":
    main()
