#!/usr/bin/env bash
# The command-line tools print only their own lines: no information lines from
# the program's log unless QT_LOGGING_RULES asks for them, and the page renderer
# prints nothing at all, even without a runtime folder.
set -u
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
expect() { # label, expected, actual
  if [ "$2" != "$3" ]; then echo "FAIL $1: expected [$2], got [$3]"; fail=1; else echo "ok   $1"; fi
}
unset QT_LOGGING_RULES
export ORVALIE_DB="$work/o.sqlite"

out="$("$exe" --migrate 2>"$work/err")"; status=$?
expect "migrate output" "Base $ORVALIE_DB : version 9 / 0" "$out / $status"
expect "migrate prints no log line" "" "$(cat "$work/err")"

"$exe" --categories >/dev/null 2>"$work/err"
expect "categories print no log line" "" "$(cat "$work/err")"

QT_LOGGING_RULES="orvalie.database.info=true" "$exe" --categories >/dev/null 2>"$work/err"
case "$(cat "$work/err")" in
  *"orvalie.database"*) echo "ok   log lines on request" ;;
  *) echo "FAIL log lines on request: [$(cat "$work/err")]"; fail=1 ;;
esac

for page in menu break dashboard; do
  out="$(env -u XDG_RUNTIME_DIR "$exe" --render-page "$page" light "$work/$page.png" 2>&1)"; status=$?
  expect "render-page $page silent" " / 0" "$out / $status"
done
exit $fail
