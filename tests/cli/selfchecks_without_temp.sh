#!/usr/bin/env bash
# Self-checks whose temporary folder cannot be made end with their setup failure
# and status 1, and write nothing anywhere else (the current folder above all),
# whether TMPDIR names a folder that does not exist, a file or a folder nobody may
# write in. Those without temporary stores still pass. With a usable TMPDIR, a
# run leaves nothing behind, its private folder included.
set -u
exe="$1"
work="$(mktemp -d)"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
mkdir "$work/here" "$work/locked" "$work/usable"
touch "$work/not-a-folder"   # as TMPDIR: no folder can be made inside it
chmod 555 "$work/locked"
fail=0
with_stores=(--test-rules --test-store --bench --test-invoicing --test-capture --test-reports --test-focus
             --test-import --test-mcp --test-sync --test-data)
without=(--test-billing --test-holidays --test-timeline --test-summary --test-capture2)
temporaries=("$work/missing" "$work/not-a-folder")
# Root writes anywhere: a locked folder only counts for others; /proc refuses everyone.
if ! (: >"$work/locked/probe") 2>/dev/null; then temporaries+=("$work/locked"); fi
rm -f "$work/locked/probe"
temporaries+=(/proc)
run() { (cd "$work/here" && TMPDIR="$1" "$exe" "$2" 2>/dev/null); }
for temporary in "${temporaries[@]}"; do
  for option in "${with_stores[@]}" "${without[@]}"; do
    out="$(run "$temporary" "$option")"; status=$?
    expected=0
    for o in "${with_stores[@]}"; do [ "$o" = "$option" ] && expected=1; done
    case="$option with TMPDIR=$temporary"
    if [ "$status" != "$expected" ]; then echo "FAIL $case: status $status, expected $expected"; fail=1; fi
    if [ "$expected" = 1 ] && ! printf '%s\n' "$out" | grep -Eq '^(ÉCHEC|base impossible)'; then
      echo "FAIL $case: no setup failure line"; printf '%s\n' "$out" | tail -n 3; fail=1
    fi
    left="$(ls -A "$work/here")"
    if [ -n "$left" ]; then echo "FAIL $case wrote in the current folder: $left"; fail=1; rm -rf "$work/here"/* "$work/here"/.[!.]* 2>/dev/null; fi
    [ "$fail" = 0 ] && echo "ok   $case: status $status"
  done
done
if [ "$(ls -A "$work" | sort | tr '\n' ' ')" != "here locked not-a-folder usable " ]; then
  echo "FAIL something was written beside the temporary folders: $(ls -A "$work")"; fail=1
fi
[ -z "$(ls -A "$work/locked")" ] || { echo "FAIL written in the locked folder: $(ls -A "$work/locked")"; fail=1; }

# A usable temporary folder is left as it was found.
for option in --test-store --test-data --test-focus --test-import --test-sync --bench; do
  out="$(run "$work/usable" "$option")"; status=$?
  [ "$status" = 0 ] || { echo "FAIL $option with a usable TMPDIR: status $status"; printf '%s\n' "$out" | grep -v '^OK' | tail -n 5; fail=1; }
  left="$(ls -A "$work/usable" "$work/here")"
  if [ -n "$(ls -A "$work/usable")$(ls -A "$work/here")" ]; then
    echo "FAIL $option left behind: $left"; fail=1
    rm -rf "$work/usable"/* "$work/usable"/.[!.]* "$work/here"/* 2>/dev/null
  else
    echo "ok   $option left nothing behind"
  fi
done
exit $fail
