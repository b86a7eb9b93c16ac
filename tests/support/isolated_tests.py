#!/usr/bin/python3
"""Every registered test runs kept from what the machine happens to run: its model
discovery looks at no port of this machine, and the user's session bus and displays
are not handed to it, whether CTest sets that environment or the test's launcher
does. A test that needs a model server, a bus or a display starts its own.

Usage: isolated_tests.py CTEST BUILD_DIR"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

NEEDED = ("ORVALIE_LOCAL_MODEL_SERVERS", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY")


def from_properties(test):
    """The variables the test's environment properties set (None: unset)."""
    values = {}
    for prop in test.get("properties", []):
        if prop["name"] == "ENVIRONMENT":
            for entry in prop["value"]:
                name, _, value = entry.partition("=")
                values[name] = value
        elif prop["name"] == "ENVIRONMENT_MODIFICATION":
            for entry in prop["value"]:
                name, _, rest = entry.partition("=")
                op, _, value = rest.partition(":")
                if op == "set":
                    values[name] = value
                elif op == "unset":
                    values[name] = None
                elif op == "reset":
                    values.pop(name, None)
    return values


def from_launcher(test):
    """The variables an `env` launcher in front of the test's command sets (None: unsets)."""
    command = test.get("command", [])
    values = {}
    if command and command[0].endswith("env"):
        words = iter(command[1:])
        for word in words:
            if word == "-u":
                values[next(words, "")] = None
            elif "=" in word:
                name, _, value = word.partition("=")
                values[name] = value
            else:
                break
    return values


def listing_of(ctest, build):
    """CTest's list of the tests of `build`. Any ctest run, --show-only too, writes
    Testing/Temporary/LastTest.log where it runs: it runs on a copy of the build's test
    files, so the log of the whole run this check is part of stays whole."""
    with tempfile.TemporaryDirectory(prefix="orvalie-test-list-") as copy:
        for folder, _, files in os.walk(build):
            if "CTestTestfile.cmake" in files:
                target = os.path.join(copy, os.path.relpath(folder, build))
                os.makedirs(target, exist_ok=True)
                shutil.copy(os.path.join(folder, "CTestTestfile.cmake"), target)
        return subprocess.run([ctest, "--show-only=json-v1"], cwd=copy, capture_output=True, check=True, text=True)


def main():
    ctest, build = sys.argv[1], sys.argv[2]
    listing = listing_of(ctest, build)
    tests = json.loads(listing.stdout)["tests"]
    faults = []
    for test in tests:
        values = {**from_launcher(test), **from_properties(test)}
        for name in NEEDED:
            if name not in values:
                faults.append(f"{test['name']}: {name} is left as the machine has it")
        servers = values.get("ORVALIE_LOCAL_MODEL_SERVERS", "")
        if servers != "":
            faults.append(f"{test['name']}: the model discovery looks at {servers or 'the usual ports'}")
    for fault in faults:
        print("FAILED:", fault)
    print(f"{len(tests)} tests, {len(faults)} faults")
    return 1 if faults or not tests else 0


if __name__ == "__main__":
    sys.exit(main())
