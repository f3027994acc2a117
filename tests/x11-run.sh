#!/usr/bin/env bash
# Runs one test program on a real X server with a window manager (Xvfb + openbox), where focus
# and activation are handed over as on a desktop; offscreen hides faults of that kind.
set -euo pipefail
program=$1
shift
workdir=$(mktemp -d)
# Xvfb picks a free display number itself and writes it once it accepts connections: no race
# with another X server starting at the same time.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$workdir/display" >"$workdir/xvfb.log" 2>&1 &
xvfb=$!
wm=""
cleanup() {
  [[ -n "$wm" ]] && kill "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT
for _ in $(seq 600); do
  [[ -s "$workdir/display" ]] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$workdir/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[[ -s "$workdir/display" ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$workdir/display")"
HOME=$workdir openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
wm=$!
# The first window must be mapped after openbox has taken over the screen, or it is never managed:
# wait until openbox announces itself on the root window (however busy the machine is).
for _ in $(seq 600); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm" 2>/dev/null || { cat "$workdir/openbox.log" >&2; exit 1; }
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || { echo "openbox did not start" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
"$program" "$@"
