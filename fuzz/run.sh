#!/usr/bin/env bash
# Runs the built libFuzzer targets (it builds nothing), several at a time, and prints for each
# the runs done and the crashes found (every crash, leak, timeout or out-of-memory input that
# libFuzzer kept). Exits with 1 when any target found one.
#
#   fuzz/run.sh [--build DIR] [--runs N | --time SECONDS] [--jobs J] [--seed S]
#               [--keep-going] [TARGET...]
#
# DIR is a build configured with -DTVU_FUZZ=ON (default build-fuzz); the targets are its
# fuzz/fuzz_* programs, or the TARGETs named (without the fuzz_ prefix). Each target starts
# from its seeds in fuzz/corpus/<target>/ and keeps what it finds, its log and its crash
# inputs under DIR/fuzz-runs/<target>/. --keep-going runs libFuzzer in fork mode, so that a
# target goes on after a crash and the count tells how many inputs crashed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build=build-fuzz
limit=(-runs=10000)
jobs=4
seed=0
keep_going=0
targets=()
while (($#)); do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --runs) limit=(-runs="$2"); shift 2 ;;
    --time) limit=(-max_total_time="$2"); shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --keep-going) keep_going=1; shift ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
build="$(cd "$build" && pwd)"
if ((${#targets[@]} == 0)); then
  for program in "$build"/fuzz/fuzz_*; do
    [ -x "$program" ] && targets+=("$(basename "$program" | sed 's/^fuzz_//')")
  done
fi
if ((${#targets[@]} == 0)); then
  echo "no fuzz targets in $build/fuzz: configure with -DTVU_FUZZ=ON and build tvu_fuzz_targets" >&2
  exit 2
fi

# The dictionary of a target that reads a file format.
dictionary_of() {
  case "$1" in
    table_loader) echo "$here/uct.dict" ;;
    message_loader) echo "$here/lcu.dict" ;;
    message_compiler) echo "$here/msg.dict" ;;
    sort_table_loader) echo "$here/ust.dict" ;;
  esac
}

run_one() {
  local target="$1" work="$build/fuzz-runs/$1"
  mkdir -p "$work/corpus" "$work/crashes"
  local options=("${limit[@]}" -seed="$seed" -print_final_stats=1
                 -artifact_prefix="$work/crashes/")
  local dictionary
  dictionary="$(dictionary_of "$target")"
  [ -n "$dictionary" ] && options+=(-dict="$dictionary")
  ((keep_going)) && options+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  local seeds=()
  [ -d "$here/corpus/$target" ] && seeds+=("$here/corpus/$target")
  TALVEK="${TALVEK:-$build/root}" "$build/fuzz/fuzz_$target" "${options[@]}" \
    "$work/corpus" "${seeds[@]}" >"$work/log" 2>&1 || true
}

running=0
for target in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/fuzz_$target" ]; then
    echo "no target $target in $build/fuzz" >&2
    exit 2
  fi
  rm -rf "$build/fuzz-runs/$target/crashes"
  run_one "$target" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n
    running=$((running - 1))
  fi
done
wait

found=0
printf '%-22s %12s %8s\n' target runs crashes
for target in "${targets[@]}"; do
  work="$build/fuzz-runs/$target"
  if ! grep -qE 'number_of_executed_units|^#[0-9]+:' "$work/log"; then
    printf '%-22s did not run, see %s\n' "$target" "$work/log"
    found=1
    continue
  fi
  # The fork mode's last status line counts the runs of all its jobs. A log may hold the
  # bytes of an input, so it is read as text (-a).
  runs=$(grep -aoE '^#[0-9]+:' "$work/log" | tail -1 | tr -d '#:' || true)
  [ -n "$runs" ] || runs=$(grep -aoE 'number_of_executed_units: [0-9]+' "$work/log" |
                           awk '{n += $2} END {print n + 0}')
  crashes=$(find "$work/crashes" -type f | wc -l)
  printf '%-22s %12s %8s\n' "$target" "$runs" "$crashes"
  if ((crashes > 0)); then
    found=1
    find "$work/crashes" -type f | sed -n 's/^/    /; 1,3p'
    ((crashes <= 3)) || echo "    ... and $((crashes - 3)) more in $work/crashes"
  fi
done
exit "$found"
