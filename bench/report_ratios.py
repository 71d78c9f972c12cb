#!/usr/bin/env python3
"""Runs the benchmark binary and prints, for every benchmark named ours/<case>, its throughput
beside each peer benchmark named <peer>/<case> from the same run, as ratios.

Naming: BM names are "<impl>/<case>" where impl is "ours" or a peer ("icu", "iconv",
"memcpy": a copy of the same input bytes, so that its ratio is the time of the copy against
the time of the conversion); throughput comes from the bytes_per_second counter. Where we
offer more than one way for a case, each is named "ours_<way>" and set beside the same
peers. A benchmark that also counts its rate in input bytes (the counter input_MB) shows it
in a column of its own.

Extra arguments go to the binary; with --benchmark_repetitions=N the medians are used, so
that a loaded machine's outliers count less."""
import json
import subprocess
import sys


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/bench/talvekuni_bench"
    extra = sys.argv[2:]
    out = subprocess.run([binary, "--benchmark_format=json"] + extra, check=True,
                         capture_output=True, text=True).stdout
    runs = json.loads(out)["benchmarks"]
    if any(b.get("aggregate_name") == "median" for b in runs):
        runs = [b for b in runs if b.get("aggregate_name") == "median"]
    rates = {}
    input_rates = {}
    for b in runs:
        name = b.get("run_name", b["name"])
        impl, _, case = name.partition("/")
        if "bytes_per_second" in b:
            rates.setdefault(case, {})[impl] = b["bytes_per_second"]
        if "input_MB" in b:
            input_rates.setdefault(case, {})[impl] = b["input_MB"]
    print(f"{'case':48} {'ours MB/s':>10} {'input MB/s':>10}  ratios")
    for case in sorted(rates):
        r = rates[case]
        peers = sorted((p, v) for p, v in r.items() if not p.startswith("ours"))
        for impl in sorted(p for p in r if p.startswith("ours")):
            ours = r[impl]
            label = case if impl == "ours" else f"{case} ({impl[5:]})"
            per_input = input_rates.get(case, {}).get(impl)
            input_column = f"{per_input:10.0f}" if per_input is not None else " " * 10
            ratios = "  ".join(f"{p}: {ours / v:.2f}x" for p, v in peers)
            print(f"{label:48} {ours / 1e6:10.0f} {input_column}  {ratios}")


if __name__ == "__main__":
    main()
