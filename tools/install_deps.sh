#!/usr/bin/env bash
# Installs the build's dependencies from Debian's packages when they are missing:
# both compilers (gcc and clang) and CMake, GoogleTest, Google Benchmark, ICU (the
# benchmarks' peer), and clang's runtime libraries with libFuzzer for the fuzz build
# (libclang-rt-14-dev goes with Debian 12's clang 14). The 32-bit Windows build takes the
# i686 MinGW-w64 cross compilers, GoogleTest's sources (built with them) and wine with its
# 32-bit half, which comes from the i386 architecture; these without the packages they
# recommend (fonts, sound, graphics), which tests without a display do not use.
set -euo pipefail
packages=(g++ clang libclang-rt-14-dev cmake make python3 libgtest-dev libgmock-dev
          libbenchmark-dev libicu-dev pkg-config)
windows_packages=(g++-mingw-w64-i686 googletest wine wine32:i386)

missing_of() {
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t missing < <(missing_of "${packages[@]}")
mapfile -t windows_missing < <(missing_of "${windows_packages[@]}")
((${#missing[@]} + ${#windows_missing[@]})) || exit 0

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
if ((${#windows_missing[@]})) && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo_cmd dpkg --add-architecture i386
fi
$sudo_cmd apt-get update -qq
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
if ((${#windows_missing[@]})); then
  echo "installing: ${windows_missing[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends \
    "${windows_missing[@]}"
fi
