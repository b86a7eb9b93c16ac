#!/usr/bin/env bash
# Runs the day-summary self-check against a stub local model server chosen in the
# preferences: the model's availability line names it, and its check is there and
# passes. Usage: summary_with_model.sh <orvalie>
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../support/waits.sh"
work="$(mktemp -d)"
pids=()
cleanup() {
  stop_processes "${pids[@]}"
  rm -rf "$work"
}
trap cleanup EXIT
/usr/bin/python3 "$here/model_server_stub.py" --port-file "$work/port" \
  --answer "développement du site et revue des maquettes" >/dev/null &
pids+=($!)
until_true 30 test -s "$work/port"
port="$(cat "$work/port")"
# The program's own preferences file, in a folder of this test's.
mkdir -p "$work/config/Orvalie"
for name in orvalie orvalie-dev; do
  printf '[General]\nlocalModelServer=http://127.0.0.1:%s\n' "$port" >"$work/config/Orvalie/$name.ini"
done
XDG_CONFIG_HOME="$work/config" "$1" --test-summary | tee "$work/out"
grep -q "^IA locale : Disponible sur cet ordinateur : qwen2.5:3b sur 127.0.0.1:$port$" "$work/out"
grep -q "Rédigé par l'IA locale sur cet ordinateur" "$work/out"
grep -q "\[IA\] : Développement du site et revue des maquettes" "$work/out"
