#!/usr/bin/env python3
"""talvek-uni convert on a large file beside the library's in-memory conversion, glibc's iconv
and ICU's uconv: seconds, throughput and peak memory of each, side by side.

    bench/convert_file_bench.py --build build [--megabytes 500] [--runs 3]

The files (Japanese text with ASCII, as Shift-JIS and as UTF-8) are generated in a temporary
folder and removed afterwards. Every program writes to /dev/null; each conversion runs
`--runs` times and the fastest run counts. Peak memory is the program's maximum resident set,
from GNU time (/usr/bin/time). uconv comes with Debian's icu-devtools (tools/install_deps.sh does not install it: install it
for this benchmark only); a peer that is missing is left out.
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

# (name, talvek-uni name, library id, iconv name, uconv name)
SHIFT_JIS = ("Shift-JIS", "Shift_JIS", 6, "SHIFT_JIS", "shift_jis")
UTF_8 = ("UTF-8", "UTF-8", -4, "UTF-8", "utf-8")
CASES = [(SHIFT_JIS, UTF_8), (UTF_8, SHIFT_JIS)]


def sample_block(encoding):
    """About a megabyte of text in `encoding`: lines of kana, kanji, ASCII words and digits."""
    random.seed(2024)
    kana = [chr(c) for c in range(0x3041, 0x3094)] + [chr(c) for c in range(0x30A1, 0x30F5)]
    kanji = [c for c in (chr(c) for c in range(0x4E00, 0x9FA0)) if _in_shift_jis(c)][:2000]
    words = ["TALVEK", "database", "record", "2024", "id=", "OK", "(", ")", ",", "."]
    lines = []
    size = 0
    while size < 1 << 20:
        parts = []
        for _ in range(random.randint(8, 30)):
            kind = random.random()
            if kind < 0.45:
                parts.append("".join(random.choice(kana) for _ in range(random.randint(1, 6))))
            elif kind < 0.85:
                parts.append("".join(random.choice(kanji) for _ in range(random.randint(1, 4))))
            else:
                parts.append(random.choice(words))
        line = "".join(parts) + "\n"
        lines.append(line.encode(encoding))
        size += len(lines[-1])
    return b"".join(lines)


def _in_shift_jis(c):
    try:
        c.encode("shift_jis")
        return True
    except UnicodeEncodeError:
        return False


def write_file(path, encoding, megabytes):
    block = sample_block(encoding)
    with open(path, "wb") as f:
        written = 0
        while written < megabytes << 20:
            f.write(block)
            written += len(block)
    return os.path.getsize(path)


TIME = "/usr/bin/time"


def measure(command, env):
    """Seconds and peak resident memory (KiB) of one run. GNU time reports the peak of the
    program alone (a child forked from this script would count the script's memory too)."""
    timed = command[0].endswith("in_memory")  # it times its conversion itself
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        done = subprocess.run([TIME, "-o", report.name, "-f", "%M", *command], env=env,
                              stdout=subprocess.PIPE if timed else subprocess.DEVNULL,
                              stderr=subprocess.PIPE)
        seconds = time.perf_counter() - start
        peak = int(report.read().split()[-1])
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} failed:\n{done.stderr.decode(errors='replace')}")
    if timed:
        seconds = float(done.stdout.split()[0])
    return seconds, peak


def best(command, env, runs):
    results = [measure(command, env) for _ in range(runs)]
    return min(r[0] for r in results), max(r[1] for r in results)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build")
    parser.add_argument("--megabytes", type=int, default=500)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    tool = os.path.join(build, "cli", "talvek-uni")
    in_memory = os.path.join(build, "bench", "file_conversion", "talvekuni_convert_in_memory")
    for program in (tool, in_memory):
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is missing: build the project first")
    env = dict(os.environ, TALVEK=os.path.join(build, "root"), LC_ALL="C")
    env.pop("TALVEKTEST", None)
    iconv, uconv = shutil.which("iconv"), shutil.which("uconv")
    if not os.access(TIME, os.X_OK):
        sys.exit(f"{TIME} (GNU time) is needed for the peak memory")

    with tempfile.TemporaryDirectory(prefix="tvu-convert-bench-") as folder:
        for source, target in CASES:
            path = os.path.join(folder, "text." + source[0])
            size = write_file(path, "shift_jis" if source is SHIFT_JIS else "utf-8",
                              args.megabytes)
            rows = [("library in memory", [in_memory, str(source[2]), str(target[2]), path]),
                    ("talvek-uni convert",
                     [tool, "convert", "-f", source[1], "-t", target[1], "-o", os.devnull, path])]
            if iconv:
                rows.append(("glibc iconv", [iconv, "-f", source[3], "-t", target[3], path]))
            if uconv:
                rows.append(("ICU uconv", [uconv, "-f", source[4], "-t", target[4], path]))
            print(f"\n{source[0]} to {target[0]}, {size / (1 << 20):.0f} MiB, best of {args.runs}")
            print(f"  {'':20} {'seconds':>8} {'MiB/s':>8} {'peak RSS':>10}")
            timings = {}
            for name, command in rows:
                seconds, peak = best(command, env, args.runs)
                timings[name] = seconds
                print(f"  {name:20} {seconds:8.2f} {size / (1 << 20) / seconds:8.0f} "
                      f"{peak / 1024:8.1f} MiB")
            base = timings["talvek-uni convert"]
            for name, seconds in timings.items():
                if name != "talvek-uni convert":
                    print(f"  talvek-uni's throughput is {seconds / base:.2f} times that of {name}")
            os.remove(path)


if __name__ == "__main__":
    main()
