#!/usr/bin/env python3
"""Installs the build into a temporary prefix, moves the prefix elsewhere and builds and runs
a small consumer there twice: once by pkg-config, once by the CMake package.

    relocated_install.py --build BUILD --consumer tests/packaging/consumer
        --cc CC --cxx CXX [--flags "SANITIZER FLAGS"] [--link-as-cxx]
"""
import argparse
import os
import shlex
import shutil
import subprocess
import sys
import tempfile


def run(command, **options):
    done = subprocess.run(command, capture_output=True, text=True, **options)
    if done.returncode != 0:
        sys.exit(f"failed ({done.returncode}): {shlex.join(command)}\n{done.stdout}{done.stderr}")
    return done.stdout


def check_consumer(executable, tree, how):
    env = dict(os.environ, TALVEK=tree)
    env.pop("TALVEKTEST", None)
    output = run([executable], env=env)
    if "U+6771 U+4EAC" not in output:
        sys.exit(f"{how}: unexpected output {output!r}")
    print(f"{how}: {output.strip()}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--consumer", required=True)
    parser.add_argument("--cc", required=True)
    parser.add_argument("--cxx", required=True)
    parser.add_argument("--flags", default="")
    parser.add_argument("--link-as-cxx", action="store_true")
    args = parser.parse_args()
    flags = shlex.split(args.flags)

    with tempfile.TemporaryDirectory(prefix="tvu-relocated-") as scratch:
        first = os.path.join(scratch, "first")
        run(["cmake", "--install", args.build, "--prefix", first])
        prefix = os.path.join(scratch, "moved", "elsewhere")
        os.makedirs(os.path.dirname(prefix))
        shutil.move(first, prefix)

        env = dict(os.environ, PKG_CONFIG_PATH=os.path.join(prefix, "lib", "pkgconfig"))
        env.pop("PKG_CONFIG_LIBDIR", None)
        def pkg_config(*what):
            return shlex.split(run(["pkg-config", *what, "talvekuni"], env=env))
        libdir = pkg_config("--variable=libdir")[0]
        tree = pkg_config("--variable=datadir")[0]
        for path in (libdir, tree):
            if not os.path.realpath(path).startswith(os.path.realpath(prefix)):
                sys.exit(f"pkg-config names {path}, outside the moved prefix {prefix}")
        executable = os.path.join(scratch, "consumer-pkg-config")
        linker = args.cxx if args.link_as_cxx else args.cc
        run([args.cc, "-std=c11", *flags, *pkg_config("--cflags"), "-c",
             os.path.join(args.consumer, "consumer.c"), "-o", executable + ".o"])
        run([linker, *flags, executable + ".o", *pkg_config("--libs"),
             f"-Wl,-rpath,{libdir}", "-o", executable])
        check_consumer(executable, tree, "pkg-config")

        build = os.path.join(scratch, "consumer-cmake")
        configure = ["cmake", "-S", args.consumer, "-B", build, f"-DCMAKE_PREFIX_PATH={prefix}",
                     f"-DCMAKE_C_COMPILER={args.cc}", f"-DCMAKE_CXX_COMPILER={args.cxx}",
                     f"-DCMAKE_C_FLAGS={args.flags}", f"-DCMAKE_EXE_LINKER_FLAGS={args.flags}"]
        if args.link_as_cxx:
            configure.append("-DCONSUMER_LINK_AS_CXX=ON")
        run(configure)
        run(["cmake", "--build", build])
        with open(os.path.join(build, "tree_dir.txt")) as f:
            tree = f.read()
        check_consumer(os.path.join(build, "consumer"), tree, "CMake package")


if __name__ == "__main__":
    main()
