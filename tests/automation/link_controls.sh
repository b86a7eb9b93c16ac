#!/usr/bin/env bash
# Any web page can open an "orvalie:" link. A second launch hands such a link,
# carrying terminal escape sequences (percent-encoded or raw), to the running
# copy: the launch's standard output and error, and the running copy's log of
# the refusal (the text its notification shows), carry no control character.
# Usage: link_controls.sh <orvalie> <work folder>
set -u
program=$1
work=$2
support="$(cd "$(dirname "$0")/../support" && pwd)"
. "$support/waits.sh"
. "$support/running_copy.sh"

# Prints, escaped, every control character of a file other than the line feed
# (C0, DEL, C1 as UTF-8); prints nothing when it has none.
controls() {
    /usr/bin/python3 - "$1" <<'PY'
import sys
text = open(sys.argv[1], "rb").read().decode("utf-8", "backslashreplace")
found = [c for c in text if c != "\n" and (ord(c) < 0x20 or 0x7f <= ord(c) <= 0x9f)]
if found:
    print(ascii("".join(found)))
PY
}

running_copy "$program" "$work"

esc=$'\033'
bel=$'\007'
# link | status of the launch | what it says (case ignored)
cases=(
    "orvalie://travailler?projet=%1B%5D0%3BPWNED%07x|1|Projet introuvable.*]0;PWNEDx"
    "orvalie:///%1B%5D0%3BPWNED%07%0A%0D%C2%9B2J|1|Commande inconnue.*]0;pwned2j"
    "orvalie://travailler?projet=${esc}]0;PWNED${bel}x|1|Projet introuvable.*]0;PWNEDx"
    "orvalie://travailler?projet=Lostec&note=%1B%5D0%3BPWNED%07|0|lui est transmis"
)
refused=0
for c in "${cases[@]}"; do
    IFS='|' read -r link status said <<<"$c"
    shown=$(printf '%s' "$link" | /usr/bin/python3 -c 'import sys; print(ascii(sys.stdin.read()))')
    timeout 60 "$program" "$link" >"$work/out.log" 2>"$work/err.log"
    got=$?
    [ "$got" = "$status" ] || fail "the launch with $shown ended with $got instead of $status: $(cat "$work/out.log" "$work/err.log")"
    for stream in out err; do
        found=$(controls "$work/$stream.log")
        [ -z "$found" ] || fail "the launch with $shown wrote control characters on its std$stream: $found"
    done
    grep -qi -- "$said" "$work/out.log" "$work/err.log" || fail "the launch with $shown did not say '$said': $(cat "$work/out.log" "$work/err.log")"
    if [ "$status" = 1 ]; then
        refused=$((refused + 1))
        until_true 60 sh -c "[ \$(grep -c 'Lien refusé' '$work/app.log') -ge $refused ]" || fail "the running copy did not log the refusal of $shown"
    fi
done
# The note reached the running copy without its escape sequence.
until_true 60 grep -q 'Projet actif : [1-9]' "$work/app.log" || fail "the accepted link chose no project"

# The running copy's log, where the refusals are told as their notifications show them.
found=$(controls "$work/app.log")
[ -z "$found" ] || fail "the running copy logged control characters: $found"
grep -q 'Lien refusé : Projet introuvable.*]0;PWNEDx' "$work/app.log" || fail "the refusal was not logged"
echo "link control characters OK"
