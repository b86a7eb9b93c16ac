#!/usr/bin/env bash
# The command line as a user meets it: --migrate on new, current and newer files,
# and the unknown-option rule.
set -u
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
expect() { # label, expected, actual
  if [ "$2" != "$3" ]; then echo "FAIL $1: expected [$2], got [$3]"; fail=1; else echo "ok   $1"; fi
}

db="$work/x/y/o.sqlite"
out="$(ORVALIE_DB="$db" "$exe" --migrate 2>/dev/null)"; status=$?
expect "new file" "Base $db : version 9 / 0" "$out / $status"
out="$(ORVALIE_DB="$db" "$exe" --migrate 2>/dev/null)"; status=$?
expect "again" "Base $db : version 9 / 0" "$out / $status"

newer="$work/newer.sqlite"
sqlite3 "$newer" "CREATE TABLE t (a); PRAGMA user_version = 10;"
before="$(sha256sum "$newer" | cut -d' ' -f1)"
out="$(ORVALIE_DB="$newer" "$exe" --migrate 2>/dev/null)"; status=$?
expect "newer file refused" "Base $newer non ouverte : schema 10 > 9 / 1" "$out / $status"
expect "newer file unchanged" "$before" "$(sha256sum "$newer" | cut -d' ' -f1)"
if [ -s "$newer-wal" ]; then echo "FAIL newer file: a non-empty -wal was left"; fail=1; fi

for arg in --frobnicate --migrate=x --render-icon; do
  err="$("$exe" "$arg" 2>&1 >/dev/null)"; status=$?
  expect "unknown $arg" "Option inconnue ou incomplète : $arg / 2" "$err / $status"
done
exit $fail
