"""What `make run` and `make test` install on a fresh Debian machine, asked of apt as if
nothing were installed (a simulated install against an empty package status): the run set
brings g++ and no other compiler, no test or benchmark library, no print server and no
virtual display; the test set brings those on top, with the window manager and the two
validators of the desktop tests."""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness  # noqa: E402

# Compilers other than g++ (gcc comes with g++ on Debian), the test and benchmark libraries,
# the print server and the virtual display: none of these is needed to build and run.
NOT_FOR_RUNNING = re.compile(
    r"^(clang.*|libclang.*|llvm(-\d+)?(-dev|-tools|-runtime|-linker-tools)?|lld.*|gfortran.*|"
    r"gccgo.*|gdc.*|gnat.*|rustc|golang.*|libgtest-dev|libgmock-dev|googletest|"
    r"libbenchmark.*|cups-daemon|xvfb|openbox|desktop-file-utils|appstream)$")


def package_set(source, name):
    out = subprocess.run(["sh", os.path.join(source, "scripts", "setup-deps.sh"), "--print", name],
                         capture_output=True, text=True, check=True)
    return out.stdout.split()


def simulate(packages):
    """The packages apt would install on a machine with none installed."""
    r = subprocess.run(["apt-get", "-s", "-o", "Dir::State::status=/dev/null", "install",
                        "--no-install-recommends"] + packages,
                       capture_output=True, text=True, timeout=120,
                       env=dict(os.environ, LC_ALL="C"))
    if r.returncode != 0:
        return None, r.stderr.strip().splitlines()[-1:] or [r.stdout.strip()[-200:]]
    return sorted({l.split()[1] for l in r.stdout.splitlines() if l.startswith("Inst ")}), None


def main():
    source = os.environ.get("KORV_E2E_SOURCE_DIR")
    if not source:
        print("KORV_E2E_SOURCE_DIR names the source folder")
        return 1
    if shutil.which("apt-get") is None:
        harness.skip("no apt-get: not a Debian machine")
    check = harness.Checks()

    run_set = package_set(source, "run")
    run_installs, error = simulate(run_set)
    if run_installs is None:
        harness.skip("apt has no package lists here (apt-get update): %s" % error)
    check.that("g++" in run_installs, "make run brings g++")
    check.equal([p for p in run_installs if NOT_FOR_RUNNING.match(p)], [],
                "make run brings no other compiler, test library, print server or display")

    test_installs, error = simulate(package_set(source, "test"))
    check.that(test_installs is not None, "apt can install the test set: %s" % (error,))
    for p in ("clang", "libgtest-dev", "libbenchmark-dev", "cups-daemon", "xvfb", "openbox",
              "desktop-file-utils", "appstream"):
        check.that(p in (test_installs or []), "make test brings " + p)
    check.that(set(run_installs) <= set(test_installs or []),
               "the test set is the run set and more")
    check.finish()


if __name__ == "__main__":
    harness.run_scenario(main)
