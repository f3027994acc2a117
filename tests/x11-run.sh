#!/usr/bin/env bash
# Runs one test program on a real X server with a window manager (Xvfb + openbox), where focus
# and activation are handed over as on a desktop; offscreen hides faults of that kind.
set -euo pipefail
program=$1
shift
display=""
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=$n; break; fi
done
[[ -n "$display" ]] || { echo "no free X display number" >&2; exit 1; }
workdir=$(mktemp -d)
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$workdir/xvfb.log" 2>&1 &
xvfb=$!
wm=""
cleanup() {
  [[ -n "$wm" ]] && kill "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT
export DISPLAY=":$display"
for _ in $(seq 600); do
  [[ -e /tmp/.X11-unix/X$display ]] && break
  sleep 0.1
done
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
