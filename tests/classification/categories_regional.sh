#!/bin/bash
# --categories with the currency and the holiday country set in the preferences:
# a fresh database is seeded and listed, then "Devise : CHF · jours fériés : Suisse".
set -u
orvalie=$1
home=$(mktemp -d "${TMPDIR:-/tmp}/orvalie-categories-XXXXXX")
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config/Orvalie"
# The preferences file of the installed program and of a build-tree run.
for identity in orvalie orvalie-dev; do
  printf "[General]\ncurrency=CHF\nholidayCountry=ch\n" > "$home/config/Orvalie/$identity.ini"
done
out=$(XDG_CONFIG_HOME="$home/config" ORVALIE_DB="$home/data/orvalie.sqlite" "$orvalie" --categories) || exit 1
echo "$out"
expected="Code, Design, Communication, Réunions, Rédaction, Administratif, Navigation, Divertissement, Réseaux sociaux, Orvalie
Devise : CHF · jours fériés : Suisse"
[ "$out" = "$expected" ]
