#!/bin/bash
# --categories lists the default categories in the program's language, whatever
# language the catalog was seeded in, and a renamed one by the user's name; the
# stored rows stay as they were written.
set -u
orvalie=$1
home=$(mktemp -d "${TMPDIR:-/tmp}/orvalie-categories-XXXXXX")
trap 'rm -rf "$home"' EXIT
db="$home/data/orvalie.sqlite"
fail=0
list() { XDG_CONFIG_HOME="$home/config" ORVALIE_DB="$db" LANGUAGE=$1 LANG=$2 "$orvalie" --categories | head -n 1; }
names() { /usr/bin/python3 -c 'import sqlite3, sys
print(", ".join(r[0] for r in sqlite3.connect(sys.argv[1]).execute("SELECT name FROM category ORDER BY id")))' "$db"; }
expect() {
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: expected [$2], got [$3]"
    fail=1
  fi
}

french="Code, Design, Communication, Réunions, Rédaction, Administratif, Navigation, Divertissement, Réseaux sociaux, Orvalie"
expect "seeded in French" "$french" "$(list fr_FR fr_FR.UTF-8)"
expect "shown in English" "Code, Design, Communication, Meetings, Writing, Administration, Browsing, Entertainment, Social networks, Orvalie" \
  "$(list en_US en_US.UTF-8)"
expect "stored rows unchanged" "$french" "$(names)"

/usr/bin/python3 -c 'import sqlite3, sys
c = sqlite3.connect(sys.argv[1]); c.execute("UPDATE category SET name = ? WHERE name = ?", ("Paperasse", "Administratif")); c.commit()' "$db"
expect "renamed, in English" "Code, Design, Communication, Meetings, Writing, Paperasse, Browsing, Entertainment, Social networks, Orvalie" \
  "$(list en_US en_US.UTF-8)"
expect "renamed, in French" "Code, Design, Communication, Réunions, Rédaction, Paperasse, Navigation, Divertissement, Réseaux sociaux, Orvalie" \
  "$(list fr_FR fr_FR.UTF-8)"
exit $fail
