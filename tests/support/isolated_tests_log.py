#!/usr/bin/python3
"""The check that every test is kept from the machine lists the tests while the
whole run goes on: it leaves that run's log (Testing/Temporary/LastTest.log) as
it was, and still lists the tests of the build and of its subfolders.

Usage: isolated_tests_log.py CTEST ISOLATED_TESTS_SCRIPT"""
import os
import subprocess
import sys
import tempfile

ISOLATED = ("ENVIRONMENT_MODIFICATION \"ORVALIE_LOCAL_MODEL_SERVERS=set:;DBUS_SESSION_BUS_ADDRESS=unset:;"
            "DISPLAY=unset:;WAYLAND_DISPLAY=unset:\"")


def main():
    ctest, script = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="orvalie-log-kept-") as build:
        with open(os.path.join(build, "CTestTestfile.cmake"), "w") as f:
            f.write('add_test(kept "/bin/true")\n')
            f.write(f"set_tests_properties(kept PROPERTIES {ISOLATED})\n")
            f.write('subdirs("tests")\n')
        os.makedirs(os.path.join(build, "tests"))
        with open(os.path.join(build, "tests", "CTestTestfile.cmake"), "w") as f:
            f.write('add_test(below "/bin/true")\n')
            f.write(f"set_tests_properties(below PROPERTIES {ISOLATED})\n")
        log = os.path.join(build, "Testing", "Temporary", "LastTest.log")
        os.makedirs(os.path.dirname(log))
        whole = "Start testing\n" + "a test's output\n" * 1000
        with open(log, "w") as f:
            f.write(whole)
        run = subprocess.run(["/usr/bin/python3", script, ctest, build], capture_output=True, text=True)
        faults = []
        if run.returncode != 0 or "2 tests, 0 faults" not in run.stdout:
            faults.append(f"the check did not list the two tests: status {run.returncode}, {run.stdout!r} {run.stderr!r}")
        with open(log) as f:
            after = f.read()
        if after != whole:
            faults.append(f"LastTest.log replaced: {len(whole)} bytes before, {len(after)} after")
        for fault in faults:
            print("FAILED:", fault)
        return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
