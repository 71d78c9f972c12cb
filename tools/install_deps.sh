#!/usr/bin/env bash
# Installs the build's dependencies from Debian's packages when they are missing:
# both compilers (gcc and clang) and CMake, GoogleTest, Google Benchmark, ICU (the
# benchmarks' peer), and clang's runtime libraries with libFuzzer for the fuzz build
# (libclang-rt-14-dev goes with Debian 12's clang 14).
set -euo pipefail
packages=(g++ clang libclang-rt-14-dev cmake make python3 libgtest-dev libgmock-dev
          libbenchmark-dev libicu-dev pkg-config)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
