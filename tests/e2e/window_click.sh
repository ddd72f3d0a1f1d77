#!/usr/bin/env bash
# A player's mouse on the real window: under a virtual X server with SDL's X11 driver, xdotool
# clicks the main menu's store button where it is drawn, and the game's own script checks that
# the shop came up. Skips (exit 77) only when the X server cannot start here.
#   window_click.sh OFFROAD_BINARY
set -euo pipefail
bin=$1
work=$(mktemp -d)
XVFB_PID=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if ! command -v xdotool >/dev/null; then
  echo "window_click: xdotool is missing (scripts/install-deps installs it)" >&2
  exit 1
fi
# shellcheck source=tests/e2e/xvfb.sh
. "$(dirname "$0")/xvfb.sh"
start_xvfb window_click "$work"

# The splash takes 10 s of real time in a window; the store must be open well before the end.
cat >"$work/click.script" <<'SCRIPT'
at 30 expect scene "Gun Selection"
SCRIPT
# Under the sanitizers the X11 and Mesa libraries keep memory for the life of the process that
# the leak check would report as ours; the address checks stay on, as in the render tests.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$bin" --window 1280x720 --data-dir "$work/data" \
  --consent-required no --ad-fill 0 --script "$work/click.script" >"$work/game.log" 2>&1 &
game_pid=$!

# The window is 1280x720, so its layout is the reference one: the store button's centre is
# 200 right of and 70 below the middle. The game logs no scene changes, so the mouse clicks there
# once a second until the script ends: clicks on the splash and on the shop hit no button.
clicked=0
for _ in $(seq 60); do
  kill -0 "$game_pid" 2>/dev/null || break
  if window=$(xdotool search --name "Offroad Missions" 2>/dev/null | head -n1) && [ -n "$window" ]; then
    xdotool mousemove --window "$window" 840 430 click 1 >/dev/null 2>&1 && clicked=$((clicked + 1))
  fi
  sleep 1
done

set +e
wait "$game_pid"
code=$?
game_pid=
set -e
if [ "$code" != 0 ]; then
  echo "window_click: the game ended with $code after $clicked clicks" >&2
  cat "$work/game.log" >&2
  exit 1
fi
echo "window_click: the shop opened ($clicked clicks sent)"
