#!/usr/bin/env python3
"""Writes the CTest entries of the test program after each build.

A test process costs about a tenth of a CPU-second before its first test runs
(loading the program's libraries, registering every case), which over four
thousand one-test processes was a fifth of the suite's time on two cores. So a
suite of quick tests runs as one entry, in one process, as Google Test runs a
suite by itself. Suites that start the real program, or that are slow, keep
one entry a test: they spend their time waiting and run side by side, and a
failure names its test. Tests held to a deadline run alone (RUN_SERIAL).

usage: test_entries.py PROGRAM OUTPUT --per-test PATTERNS --serial PATTERNS --leave-out PATTERNS --long PATTERNS
Patterns are Google Test filters joined with ':' ('*' any text, '?' one character).
"""
import argparse
import fnmatch
import os
import subprocess
import sys

ONE_PASSED = r"\[  PASSED  \] 1 test\.|\[  SKIPPED \] 1 test"
# A suite passes when Google Test reached its summary and no test failed; a
# process that ends early (even with status 0) prints no summary.
ALL_PASSED = r"\[  PASSED  \] [0-9]+ tests?\."
ANY_FAILED = r"\[  FAILED  \]"


def patterns(text):
    return [p for p in text.split(":") if p]


def matches(name, pats):
    return any(fnmatch.fnmatchcase(name, p) for p in pats)


def list_tests(program):
    """The program's suites in order, each with its tests' names."""
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    out = subprocess.run([program, "--gtest_list_tests"], check=True, capture_output=True, text=True, env=env,
                         timeout=120).stdout
    suites = []
    for line in out.splitlines():
        if not line.strip():
            continue
        name = line.split("#")[0].strip()
        if not line.startswith(" "):
            suites.append((name.rstrip("."), []))
        elif suites:
            suites[-1][1].append(name)
    return suites


def bracket(text):
    return "[==[" + text + "]==]"


def entry(out, name, program, gtest_filter, pass_re, serial, timeout=None):
    out.append(f"add_test({bracket(name)} {bracket(program)} {bracket('--gtest_filter=' + gtest_filter)})")
    props = [f"LABELS unit", f"ENVIRONMENT_MODIFICATION {bracket('DISPLAY=unset:')}",
             f"PASS_REGULAR_EXPRESSION {bracket(pass_re)}", f"FAIL_REGULAR_EXPRESSION {bracket(ANY_FAILED)}"]
    if serial:
        props.append("RUN_SERIAL TRUE")
    if timeout:
        props.append(f"TIMEOUT {timeout}")
    out.append(f"set_tests_properties({bracket(name)} PROPERTIES {' '.join(props)})")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("program")
    ap.add_argument("output")
    ap.add_argument("--per-test", default="")
    ap.add_argument("--serial", default="")
    ap.add_argument("--leave-out", default="")
    ap.add_argument("--long", default="", help="tests given 15 minutes instead of the run's default")
    args = ap.parse_args()
    per_test, serial, leave_out = patterns(args.per_test), patterns(args.serial), patterns(args.leave_out)
    long_ = patterns(args.long)

    out = []
    for suite, tests in list_tests(args.program):
        every = [f"{suite}.{t}" for t in tests]
        names = [n for n in every if not matches(n, leave_out)]
        alone = [n for n in names if matches(n, serial)]
        rest = [n for n in names if n not in alone]
        for n in alone:
            entry(out, n, args.program, n, ONE_PASSED, True)
        if not rest:
            continue
        if matches(rest[0], per_test):
            for n in rest:
                entry(out, n, args.program, n, ONE_PASSED, False, 900 if matches(n, long_) else None)
        else:
            others = [n for n in every if n not in rest]
            gtest_filter = f"{suite}.*" + ("-" + ":".join(others) if others else "")
            entry(out, f"{suite}.*", args.program, gtest_filter, ALL_PASSED, False)

    with open(args.output, "w") as f:
        f.write("\n".join(out) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
