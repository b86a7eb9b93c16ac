#!/usr/bin/env bash
# CPU of one recording tick on each real backend, side by side: X11 (a private
# Xvfb), then a headless sway, KWin and GNOME Shell (as wayland_session.sh
# runs them). Not a test. Usage: tests/capture/bench_tick.sh [build folder]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../../build}" && pwd)"
bench="$build/tests/bench_capture"
[ -x "$bench" ] || { echo "bench_capture manque (libbenchmark-dev, puis tools/build.sh)"; exit 1; }
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
for session in x11 sway kwin gnome; do
  if [ "$session" = x11 ]; then
    "$here/../platform/x11_backend.sh" "$bench" --benchmark_filter='^Tick' >"$out" 2>&1
  else
    BENCH="$bench" "$here/wayland_session.sh" "$session" "$build/orvalie" "$build/tests/orvalie_wayland_window" >"$out" 2>&1
  fi
  line="$(grep -E '^Tick' "$out" | tail -n1)"
  if [ -n "$line" ]; then
    # Tick/process_time/real_time  <real> us  <cpu> us  <iterations>
    printf '%-6s %s\n' "$session" "$(echo "$line" | awk '{printf "processeur %s %s par pas (temps réel %s %s, %s pas)", $4, $5, $2, $3, $6}')"
  else
    printf '%-6s non mesuré\n' "$session"
    tail -n 5 "$out"
  fi
done
