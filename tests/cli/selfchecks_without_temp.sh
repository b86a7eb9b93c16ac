#!/usr/bin/env bash
# Self-checks whose temporary folder cannot be made end with their setup failure
# and status 1, and write nothing anywhere else (the current folder above all).
# Those without temporary stores still pass.
set -u
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/here"
touch "$work/not-a-folder"   # as TMPDIR: no folder can be made inside it
fail=0
with_stores=(--test-rules --test-store --bench --test-invoicing --test-capture --test-reports --test-focus
             --test-import --test-mcp --test-sync --test-data)
without=(--test-billing --test-holidays --test-timeline --test-summary --test-capture2)
run() { (cd "$work/here" && TMPDIR="$work/not-a-folder" "$exe" "$1" 2>/dev/null); }
for option in "${with_stores[@]}" "${without[@]}"; do
  out="$(run "$option")"; status=$?
  expected=0
  for o in "${with_stores[@]}"; do [ "$o" = "$option" ] && expected=1; done
  if [ "$status" != "$expected" ]; then echo "FAIL $option: status $status, expected $expected"; fail=1; fi
  if [ "$expected" = 1 ] && ! printf '%s\n' "$out" | grep -Eq '^(ÉCHEC|base impossible)'; then
    echo "FAIL $option: no setup failure line"; printf '%s\n' "$out" | tail -n 3; fail=1
  fi
  left="$(ls -A "$work/here")"
  if [ -n "$left" ]; then echo "FAIL $option wrote in the current folder: $left"; fail=1; rm -rf "$work/here"/* "$work/here"/.[!.]* 2>/dev/null; fi
  [ "$fail" = 0 ] && echo "ok   $option: status $status"
done
if [ "$(ls -A "$work" | sort | tr '\n' ' ')" != "here not-a-folder " ]; then
  echo "FAIL something was written beside the temporary folder: $(ls -A "$work")"; fail=1
fi
exit $fail
