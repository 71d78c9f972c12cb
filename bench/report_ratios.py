#!/usr/bin/env python3
"""Runs the benchmark binary and prints, for every benchmark named ours/<case>, its throughput
beside each peer benchmark named <peer>/<case> from the same run, as ratios.

Naming: BM names are "<impl>/<case>" where impl is "ours" or a peer ("icu", "iconv",
"memcpy"); throughput comes from the bytes_per_second counter. Where we offer more than one
way for a case, each is named "ours_<way>" and set beside the same peers."""
import json
import subprocess
import sys


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/bench/talvekuni_bench"
    extra = sys.argv[2:]
    out = subprocess.run([binary, "--benchmark_format=json"] + extra, check=True,
                         capture_output=True, text=True).stdout
    rates = {}
    for b in json.loads(out)["benchmarks"]:
        impl, _, case = b["name"].partition("/")
        if "bytes_per_second" in b:
            rates.setdefault(case, {})[impl] = b["bytes_per_second"]
    print(f"{'case':48} {'ours MB/s':>10}  ratios")
    for case in sorted(rates):
        r = rates[case]
        peers = sorted((p, v) for p, v in r.items() if not p.startswith("ours"))
        for impl in sorted(p for p in r if p.startswith("ours")):
            ours = r[impl]
            label = case if impl == "ours" else f"{case} ({impl[5:]})"
            ratios = "  ".join(f"{p}: {ours / v:.2f}x" for p, v in peers)
            print(f"{label:48} {ours / 1e6:10.0f}  {ratios}")


if __name__ == "__main__":
    main()
