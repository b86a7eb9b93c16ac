#!/usr/bin/env bash
# The command line as a user meets it: --migrate on new, current and newer files,
# and the unknown-option rule.
set -u
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
nnbsp="$(printf '\xe2\x80\xaf')"  # the narrow no-break space before a colon
# The system's own text for an error number, in the language the program runs in
# (French on a machine with the French locale, English without it).
reason() {
  /usr/bin/python3 -c 'import locale, os, sys
try:
    locale.setlocale(locale.LC_ALL, "")
except locale.Error:
    pass
print(os.strerror(int(sys.argv[1])))' "$1"
}
full="$(reason 28)"      # ENOSPC
closed="$(reason 9)"     # EBADF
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

# Not a database: a folder and a device are refused before SQLite touches them.
for path in "$work" /dev/null; do
  out="$(ORVALIE_DB="$path" "$exe" --migrate 2>/dev/null)"; status=$?
  expect "not a file $path" "Base $path non ouverte : Impossible d'ouvrir la base${nnbsp}: $path (pas un fichier ordinaire) / 1" "$out / $status"
  if [ -e "$path-journal" ] || [ -e "$path-wal" ]; then echo "FAIL $path: a journal was left beside it"; fail=1; fi
done

# A file or folder that refuses writes is no database to record into. Root
# passes file permissions, so the program runs without that power.
as_user() {
  if [ "$(id -u)" = 0 ]; then setpriv --bounding-set=-dac_override,-dac_read_search,-fowner -- "$@"; else "$@"; fi
}
ro="$work/ro/o.sqlite"
ORVALIE_DB="$ro" "$exe" --migrate >/dev/null 2>&1
chmod 0444 "$ro"
out="$(ORVALIE_DB="$ro" as_user "$exe" --migrate 2>/dev/null)"; status=$?
expect "read-only file" "Base $ro non ouverte : Impossible d'ouvrir la base${nnbsp}: $ro (lecture seule / 1" "${out%%, le fichier*} / $status"
chmod 0644 "$ro"; chmod 0555 "$work/ro"
out="$(ORVALIE_DB="$ro" as_user "$exe" --migrate 2>/dev/null)"; status=$?
expect "read-only folder" "Base $ro non ouverte : Impossible d'ouvrir la base${nnbsp}: $ro (lecture seule / 1" "${out%%, le fichier*} / $status"
chmod 0755 "$work/ro"

# Damaged pages: the activity table's root page overwritten.
bad="$work/bad.sqlite"
ORVALIE_DB="$bad" "$exe" --migrate >/dev/null 2>&1
root="$(sqlite3 "$bad" "PRAGMA journal_mode = DELETE; INSERT INTO activity (start, end, app_name, kind) VALUES (1, 2, 'x', 'app');
  SELECT rootpage FROM sqlite_master WHERE name = 'activity';" | tail -n1)"
size="$(sqlite3 "$bad" "PRAGMA page_size")"
head -c "$size" /dev/zero | tr '\0' 'Z' | dd of="$bad" bs="$size" seek=$((root - 1)) conv=notrunc status=none
out="$(ORVALIE_DB="$bad" "$exe" --migrate 2>/dev/null)"; status=$?
case "$out" in "Base $bad non ouverte : "?*) out="refused" ;; esac
expect "damaged file" "refused / 1" "$out / $status"

# Output that never arrived is a failure, with the system's reason.
db="$work/x/y/o.sqlite"
err="$(ORVALIE_DB="$db" "$exe" --categories 2>&1 >/dev/full)"; status=$?
expect "--categories on a full output" "Sortie standard non écrite${nnbsp}: $full / 1" "$err / $status"
err="$(ORVALIE_DB="$db" "$exe" --migrate 2>&1 >&-)"; status=$?
expect "--migrate on a closed output" "Sortie standard non écrite${nnbsp}: $closed / 1" "$err / $status"
err="$("$exe" --render-icon /dev/full 2>&1)"; status=$?
expect "--render-icon on a full device" "Icône non écrite : /dev/full : $full / 1" "$err / $status"
"$exe" --render-page menu dark /dev/full 2>"$work/err"; status=$?
err="$(grep -v '^qt\.' "$work/err")"
expect "--render-page on a full device" "Page non écrite : /dev/full : $full / 1" "$err / $status"
"$exe" --render-icon "$work/icon.png" 2>/dev/null; status=$?
expect "--render-icon on a file" "0 PNG" "$status $(head -c 4 "$work/icon.png" | tail -c 3)"
if ls "$work"/icon.png.* >/dev/null 2>&1; then echo "FAIL --render-icon left a temporary file"; fail=1; fi

for arg in --frobnicate --migrate=x --render-icon; do
  err="$("$exe" "$arg" 2>&1 >/dev/null)"; status=$?
  expect "unknown $arg" "Option inconnue ou incomplète : $arg / 2" "$err / $status"
done
exit $fail
