#!/usr/bin/python3
"""Runs a test program against a CouchDB-protocol server of its own.

pouchdb-server (from the npm registry, installed once into the build tree) is
started in memory on 127.0.0.1 with a free port and one administrator; the
program gets its address in ORVALIE_COUCH_URL, ORVALIE_COUCH_USER and
ORVALIE_COUCH_PASSWORD. Without Node.js and npm, or when the package cannot be
installed (no network), the run is skipped with status 77.
"""
import fcntl
import json
import os
import shutil
import socket
import subprocess
import sys
import time
import urllib.request

SKIP = 77
PACKAGE = "pouchdb-server@4.2.0"


def skip(why):
    print("ignoré : " + why)
    sys.exit(SKIP)


def install(folder):
    program = os.path.join(folder, "node_modules", ".bin", "pouchdb-server")
    npm = shutil.which("npm")
    if not os.path.exists(program) and (not npm or not shutil.which("node")):
        skip("Node.js et npm absents (paquets Debian nodejs et npm)")
    os.makedirs(folder, exist_ok=True)
    # Tests run side by side: one installs, the others wait for it.
    with open(os.path.join(folder, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        return install_locked(folder, program, npm)


def install_locked(folder, program, npm):
    if os.path.exists(program):
        return program
    # Argument vector, no shell; --ignore-scripts: nothing of the package runs at install.
    done = subprocess.run([npm, "install", "--prefix", folder, "--no-audit", "--no-fund", "--ignore-scripts",
                           "--loglevel=error", PACKAGE], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=400)
    if done.returncode != 0 or not os.path.exists(program):
        sys.stdout.write(done.stdout.decode(errors="replace")[-2000:])
        skip("installation de " + PACKAGE + " impossible")
    return program


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    folder, program = sys.argv[1], sys.argv[2:]
    server = install(folder)
    run = os.path.join(folder, "run-%d" % os.getpid())
    os.makedirs(run, exist_ok=True)
    user, password = "orvalie-test", os.urandom(12).hex()
    with open(os.path.join(run, "config.json"), "w") as f:
        json.dump({"admins": {user: password}, "log": {"file": os.path.join(run, "log.txt")}}, f)
    port = free_port()
    process = subprocess.Popen([shutil.which("node") or "node", server, "--in-memory", "--port", str(port),
                                "--host", "127.0.0.1", "--config", os.path.join(run, "config.json"), "--no-stdout-logs"],
                               cwd=run, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        url = "http://127.0.0.1:%d" % port
        # Node starts slowly on a loaded machine: a deadline, not a count of tries.
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline:
            try:
                urllib.request.urlopen(url + "/", timeout=1).read()
                break
            except OSError:
                if process.poll() is not None:
                    skip("pouchdb-server ne démarre pas")
                time.sleep(0.1)
        else:
            print("pouchdb-server ne répond pas")
            sys.exit(1)
        env = dict(os.environ, ORVALIE_COUCH_URL=url, ORVALIE_COUCH_USER=user, ORVALIE_COUCH_PASSWORD=password)
        sys.exit(subprocess.run(program, env=env).returncode)
    finally:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
        shutil.rmtree(run, ignore_errors=True)


if __name__ == "__main__":
    main()
