# Sourced by the end-to-end test scripts (bash, with or without set -e): waits
# for a condition with a deadline, and an end for the processes a script
# started. Bounds are
# generous, since a full parallel test run can slow everything down many times
# over: a real fault still fails, only later.

# until_true SECONDS COMMAND...: runs COMMAND until it succeeds, for up to
# SECONDS; its status is the last run's.
until_true() {
  local seconds=$1
  shift
  local end=$((SECONDS + seconds))
  while ((SECONDS < end)); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

ended() { ! kill -0 "$1" 2>/dev/null; }

# stop_processes PID...: SIGTERM (after SIGCONT, for a stopped one), then
# SIGKILL for what is still there 10 s later; reaps them. A cleanup never hangs
# on a process that ignores SIGTERM, and none is left holding the test's output.
stop_processes() {
  local pid
  for pid in "$@"; do
    kill -CONT "$pid" 2>/dev/null || true
    kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in "$@"; do
    until_true 10 ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
  done
  for pid in "$@"; do
    wait "$pid" 2>/dev/null || true
  done
}
