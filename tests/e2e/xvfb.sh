# Sourced by the tests that need an X server: start_xvfb starts a virtual one on a free display,
# exports DISPLAY and XVFB_PID, and exits 77 (skipped) when it cannot start here. The caller
# kills XVFB_PID when done and gives start_xvfb a scratch folder for the server's log.
#   start_xvfb NAME WORK_DIR
start_xvfb() {
  local name=$1 work=$2
  if ! command -v Xvfb >/dev/null; then
    echo "$name: Xvfb is missing (scripts/install-deps installs it)" >&2
    exit 1
  fi
  # The X server picks a free display and writes its number to fd 3 once it accepts clients.
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  XVFB_PID=$!
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    echo "$name: SKIPPED, the virtual X server did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 77
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
}
