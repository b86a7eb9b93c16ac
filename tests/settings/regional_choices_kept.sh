#!/usr/bin/env bash
# Amounts never change unit with the interface language: a first start in French
# stores the currency and the holiday country in force, and a later start in
# English keeps them (the agent endpoint's instructions name the currency).
# Its own database, folders and port.
# Usage: regional_choices_kept.sh <orvalie> <work folder>
set -u
program=$1
work=$2
python=/usr/bin/python3
command -v curl >/dev/null 2>&1 || { echo "curl missing"; exit 77; }
. "$(cd "$(dirname "$0")/../support" && pwd)/waits.sh"
. "$(cd "$(dirname "$0")/../support" && pwd)/endpoint_env.sh"
endpoint_env "$work"
unset LC_ALL LC_MONETARY
ping='{"jsonrpc":"2.0","id":1,"method":"ping"}'
pid=
fail() {
  echo "FAILED: $*"
  [ -n "$pid" ] && stop_processes "$pid"
  cat "$work/program.log" 2>/dev/null
  exit 1
}
status() { curl -s -o /dev/null -w '%{http_code}' --max-time 5 "$@" "$url"; }
listening() { [ "$(status -d "$ping")" = 401 ] || ended "$pid"; }
# start LANGUAGE LANG: the program in that language, until its endpoint answers.
start() {
  LANGUAGE=$1 LANG=$2 "$program" --no-window >"$work/program.log" 2>&1 &
  pid=$!
  until_true 60 listening || true
  ended "$pid" && fail "the program ended"
  [ "$(status -d "$ping")" = 401 ] || fail "the endpoint did not answer in 60 s"
}
stop() {
  kill -TERM "$pid"
  until_true 30 ended "$pid" || fail "SIGTERM did not end the program"
  wait "$pid"
  pid=
}
value() { sed -n "s/^$1=//p" "$ini"; }

start fr fr_FR.UTF-8
stop
[ "$(value currency)" = EUR ] || fail "currency after a first start in French: '$(value currency)'"
[ "$(value holidayCountry)" = fr ] || fail "holiday country after a first start in French: '$(value holidayCountry)'"

start en en_US.UTF-8
token=$(cat "$work"/config/Orvalie/secrets/*.token)
instructions=$(curl -s --max-time 10 -H "Authorization: Bearer $token" \
  -d '{"jsonrpc":"2.0","id":2,"method":"initialize","params":{}}' "$url" |
  $python -c 'import json,sys; print(json.load(sys.stdin)["result"]["instructions"])')
stop
case "$instructions" in
*"excluding tax in EUR"*) ;;
*) fail "the amounts changed unit in English: $instructions" ;;
esac
[ "$(value currency)" = EUR ] || fail "currency after a start in English: '$(value currency)'"
[ "$(value holidayCountry)" = fr ] || fail "holiday country after a start in English: '$(value holidayCountry)'"

# The user's own choice stays as it is.
sed -i 's/^currency=.*/currency=CHF/; s/^holidayCountry=.*/holidayCountry=ch/' "$ini"
start en en_US.UTF-8
stop
[ "$(value currency)" = CHF ] && [ "$(value holidayCountry)" = ch ] || fail "the user's choices were replaced"
echo "regional choices kept"
