#!/usr/bin/env bash
# Long "orvalie:" links handed to the running copy by a second launch: a link
# as long as one argument can be (a note of thousands of characters, 100 kB, the
# kernel's 131 071 bytes) is taken and carried out, counted in the bytes given,
# invalid ones too (each is read as a three-byte replacement character only once
# received). None is ever refused as too long nor "ne répond pas".
# Usage: link_length.sh <orvalie> <work folder>
set -u
program=$1
work=$2
support="$(cd "$(dirname "$0")/../support" && pwd)"
. "$support/waits.sh"
. "$support/running_copy.sh"

running_copy "$program" "$work"

repeat() { head -c "$2" /dev/zero | tr '\0' "$1"; }
# name | link | status of the launch | what it says
cases=(
    "note of 5000 characters|orvalie://travailler?projet=Lostec&note=$(repeat n 5000)|0|lui est transmis"
    "100 kB argument|orvalie://arreter?x=$(repeat a 100000)|0|lui est transmis"
    "131071 bytes with one invalid byte|orvalie://arreter?x=$(repeat '\377' 1)$(repeat a $((131071 - 20 - 1)))|0|lui est transmis"
    "60000 invalid bytes|orvalie://arreter?x=$(repeat '\377' 60000)|0|lui est transmis"
)
taken=0
for c in "${cases[@]}"; do
    IFS='|' read -r name link status said <<<"$c"
    timeout 60 "$program" "$link" >"$work/out.log" 2>"$work/err.log"
    got=$?
    told=$(cat "$work/out.log" "$work/err.log" | cut -c 1-300)
    [ "$got" = "$status" ] || fail "the launch with a $name ended with $got instead of $status: $told"
    grep -q -- "$said" "$work/out.log" "$work/err.log" || fail "the launch with a $name did not say '$said': $told"
    if [ "$status" = 0 ]; then
        taken=$((taken + 1))
        until_true 60 sh -c "[ \$(grep -c 'Commande ' '$work/app.log') -ge $taken ]" ||
            fail "the running copy did not carry out the link with a $name"
    fi
done
grep -q 'Projet actif : [1-9]' "$work/app.log" || fail "the link with a long note chose no project"
kill -0 "$app" 2>/dev/null || fail "the running copy ended"
echo "long links OK"
