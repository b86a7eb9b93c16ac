#!/usr/bin/env bash
# End to end under Wayland: Orvalie records the Wayland clients brought to the
# front in turn under a headless compositor (sway, KWin in its virtual mode, or
# GNOME Shell with Orvalie's extension), with their app ids and titles, ends a row when its client closes and
# records idle time when no input comes.
# Usage: wayland_session.sh <sway|kwin|gnome|cage> <orvalie executable> <test window program> [titles]
# "titles": a window renamed once another script brought it to the front, and
# two windows of the same title, each recorded under its own title. Under cage
# (a kiosk without a window list) Orvalie says what that desktop gives.
# Compositors refuse to run as root (and CI runs as root): there the session
# runs as an ordinary user made for the test. Exits 77 when the compositor
# cannot start here. With BENCH naming the tick benchmark, the session runs it
# with one window in front instead (tests/capture/bench_tick.sh).
set -euo pipefail
compositor="$1"
orvalie="$2"
window="$3"
scenario="${4:-}"
here="$(cd "$(dirname "$0")" && pwd)"
case "$compositor" in
sway) needed=(sway swaymsg) ;;
kwin) needed=(kwin_wayland) ;;
gnome) needed=(gnome-shell gsettings) ;;
cage) needed=(cage) ;;
*) echo "compositeur inconnu : $compositor"; exit 2 ;;
esac
for tool in "${needed[@]}" dbus-run-session dbus-send sqlite3; do
  command -v "$tool" >/dev/null || { echo "IGNORÉ  outil manquant : $tool (voir tools/deps.sh)"; exit 77; }
done

work="$(mktemp -d /tmp/orvalie-wayland.XXXXXX)"
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
chmod 0755 "$work"
mkdir -p "$work/home" "$work/runtime" "$work/config/Orvalie" "$work/data"
# No input device: idle after a minute (after an hour for the titles, whose
# windows would otherwise give way to the idle row on a loaded machine).
idle_seconds=60
[ "$scenario" = titles ] && idle_seconds=3600
printf '[General]\nidleSeconds=%s\n' "$idle_seconds" >"$work/config/Orvalie/orvalie-dev.ini"
cp "$here/wayland_record.sh" "$work/record.sh"
cp "$here/../support/waits.sh" "$work/waits.sh"
kwin=""
if [ "$compositor" = kwin ]; then
  # Debian gives kwin_wayland a file capability, which a process may not gain
  # in a container: a plain copy runs the same.
  cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
  kwin="$work/kwin_wayland"
fi

run_as=()
if [ "$(id -u)" -eq 0 ]; then
  user=orvalie-wayland
  if ! id "$user" >/dev/null 2>&1; then
    # Tests run in parallel: one useradd at a time.
    flock /tmp/orvalie-useradd.lock sh -c "id $user >/dev/null 2>&1 || useradd --system --shell /bin/bash --home-dir /nonexistent $user"
  fi
  chown -R "$user:" "$work/home" "$work/runtime" "$work/config" "$work/data"
  chown "$user:" "$work"
  run_as=(runuser -u "$user" --)
fi
chmod 0700 "$work/runtime"

set +e
"${run_as[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 \
  XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_SESSION_TYPE=wayland BENCH="${BENCH:-}" SCENARIO="$scenario" EXTENSION="$here/../../data/gnome-shell-extension/orvalie-front-window@orvalie.app" \
  ORVALIE_DB="$work/data/orvalie.sqlite" WORK="$work" \
  dbus-run-session -- bash "$work/record.sh" "$compositor" "$orvalie" "$window" "$kwin"
status=$?
set -e
[ "$status" -eq 0 ] || { [ "$status" -eq 77 ] || tail -n 30 "$work/compositor.log" 2>/dev/null; exit "$status"; }
[ -z "${BENCH:-}" ] || exit 0

if [ "$compositor" = cage ]; then
  # What the program tells the user: cage gives idle time, not its windows.
  said="$(grep -m1 "Capture indisponible" "$work/orvalie.log" || true)"
  echo "       $said"
  has() { [[ "$said" == *"$1"* ]]; }
  fails=0
  if has "donne le temps d'inactivité" && has "pas la fenêtre au premier plan" && has "liste de ses fenêtres"; then
    echo "OK     cage donne le temps d'inactivité, mais ni la fenêtre au premier plan ni la liste de ses fenêtres"
  else
    echo "ÉCHEC  ce que cage donne et ne donne pas n'est pas dit"
    fails=1
  fi
  if has wlroots || has "ni l'inactivité"; then
    echo "ÉCHEC  cage est dit sans inactivité, ou un bureau wlroots est demandé"
    fails=1
  else
    echo "OK     ni « sans inactivité » ni « bureau wlroots » pour cage"
  fi
  exit "$fails"
fi

/usr/bin/python3 - "$compositor" "$work/data/orvalie.sqlite" "$work/times" "$scenario" <<'PY'
import sqlite3, sys
compositor, db, times = sys.argv[1], sys.argv[2], dict((l.split()[0], float(l.split()[1])) for l in open(sys.argv[3]))
scenario = sys.argv[4]
rows = sqlite3.connect(db).execute(
    "SELECT bundle_id, title, kind, start, end FROM activity ORDER BY start").fetchall()
for r in rows:
    print("       %-16s %-10s %-5s %.2f → %.2f" % (r[0], r[1], r[2], r[3] - times["started"], r[4] - times["started"]))
tick, slack = 5.0, 0.5
failures = []
def check(ok, text):
    print(("OK     " if ok else "ÉCHEC  ") + text)
    if not ok:
        failures.append(text)
def rows_of(app, title):
    return [r for r in rows if r[0] == app and r[1] == title and r[2] == "app"]
def no_overlap():
    check(all(r[4] <= s[3] + 0.01 or s[4] <= r[3] + 0.01 for r in rows for s in rows if r is not s),
          "aucune ligne n'en chevauche une autre")
if scenario == "titles":
    a = [r for r in rows if r[0] == "orvalie-essai-a"]
    titles = ["Fenêtre A", "Fenêtre A", "Fenêtre A renommée", "Fenêtre A renommée", "Fenêtre A revue"]
    check([r[1] for r in a] == titles,
          "A ramenée devant par un autre script puis renommée, deux fois (%r)" % [r[1] for r in a])
    if len(a) == len(titles):
        # A title change is read by the tick.
        for row, moment in ((a[2], "a_renamed"), (a[4], "a_renamed_again")):
            check(times[moment] - slack <= row[3] <= times[moment] + tick + slack,
                  "« %s » commence au changement (%.2f s après)" % (row[1], row[3] - times[moment]))
        check(times["a_closed"] - slack <= a[4][4] <= times["a_closed"] + tick + slack,
              "A finit à sa fermeture (%.2f s après)" % (a[4][4] - times["a_closed"]))
    same = [r for r in rows if r[0] in ("orvalie-essai-b", "orvalie-essai-c")]
    check(len(same) >= 2 and all(r[1] == "Même titre" for r in same),
          "deux fenêtres du même titre gardent leur propre titre (%r)" % [r[1] for r in same])
    no_overlap()
    sys.exit(1 if failures else 0)
a, b = rows_of("orvalie-essai-a", "Fenêtre A"), rows_of("orvalie-essai-b", "Fenêtre B")
if compositor == "gnome":
    # B over A or behind it, as the Shell chose; the front one closes and the
    # other takes its place; away, back, and the other closed with nothing after.
    if times["b_front"]:
        check(len(a) == 3 and len(b) == 1, "B devant A dès son apparition, A à sa place et après l'absence, avec leur app id et leur titre (A %d, B %d)" % (len(a), len(b)))
        front, other = b, a
    else:
        check(len(a) == 1 and len(b) == 2, "B derrière A, à sa place et après l'absence, avec leur app id et leur titre (A %d, B %d)" % (len(a), len(b)))
        front, other = a, b
    if not failures and times["b_front"]:
        # The switch happened between B's launch and the moment the Shell listed it.
        check(times["b_started"] - slack <= a[0][4] <= times["b_shown"] + tick + slack,
              "A finit quand B passe devant (%.2f s après le lancement de B)" % (a[0][4] - times["b_started"]))
        check(times["b_started"] - slack <= b[0][3] <= times["b_shown"] + tick + slack,
              "B commence en passant devant (%.2f s après son lancement)" % (b[0][3] - times["b_started"]))
    if not failures:
        check(times["front_closed"] - slack <= front[-1][4] <= times["front_closed"] + tick + slack,
              "la fenêtre devant finit à sa fermeture (%.2f s après)" % (front[-1][4] - times["front_closed"]))
        check(times["front_closed"] - slack <= other[-2][3] <= times["front_closed"] + tick + slack,
              "l'autre prend sa place (%.2f s après)" % (other[-2][3] - times["front_closed"]))
        check(times["back"] - slack <= other[-1][3] <= times["back"] + tick + slack,
              "l'autre reprend au retour (%.2f s après)" % (other[-1][3] - times["back"]))
        check(times["other_closed"] - slack <= other[-1][4] <= times["other_closed"] + tick + slack,
              "l'autre finit à sa fermeture, sans fenêtre après elle (%.2f s après)" % (other[-1][4] - times["other_closed"]))
else:
    check(len(a) == 2 and len(b) == 2, "deux lignes par client, avec son app id et son titre (A %d, B %d)" % (len(a), len(b)))
if not failures and compositor != "gnome":
    check(times["a_front"] - slack <= a[1][3] <= times["a_front"] + tick + slack,
          "A revient devant (%.2f s après)" % (a[1][3] - times["a_front"]))
    check(times["a_closed"] - slack <= a[1][4] <= times["a_closed"] + tick + slack,
          "A finit à sa fermeture (%.2f s après)" % (a[1][4] - times["a_closed"]))
    check(times["b_closed"] - slack <= b[1][4] <= times["b_closed"] + tick + slack,
          "B finit à sa fermeture, sans fenêtre après elle (%.2f s après)" % (b[1][4] - times["b_closed"]))
no_overlap()
idle = [r for r in rows if r[2] == "idle"]
check(len(idle) == 1, "une ligne d'inactivité sans saisie")
if idle and compositor == "gnome":
    check(times["input"] - 1.5 <= idle[0][3] <= times["input_taken"] + 1.5 and times["idle_seen"] - times["input"] >= 60 - slack,
          "l'inactivité commence à la dernière saisie, une fois le seuil passé (%.2f s après)" % (idle[0][3] - times["input"]))
    check(times["back"] - slack <= idle[0][4] <= times["back"] + tick + slack, "l'inactivité finit au retour")
elif idle:
    check(idle[0][3] >= times["b_closed"] and times["idle_seen"] - times["started"] >= 60 - tick,
          "l'inactivité commence après le seuil, au plus tôt au début de la ligne ouverte")
sys.exit(1 if failures else 0)
PY
