#!/bin/sh
# Runs a command on a virtual X server of its own:
#   with-xvfb.sh [--noreset] WxHxD command...
# The server picks a free display number itself and tells it once it is
# ready (-displayfd), so runs started at the same time (two test runs side by
# side) never pick the same number. A server resets when its last client
# leaves, so each program run starts on a clean screen (no window manager's
# marks left on the root window); with --noreset it does not, for tests that
# close their connection and open the next one at once, which would
# otherwise find the server in the middle of its reset. Only local clients
# reach it (no TCP), and it ends with the command. Exit 77 (skip) where Xvfb is not installed.
set -u
command -v Xvfb >/dev/null 2>&1 || exit 77
reset=
if [ "${1:-}" = "--noreset" ]; then
  reset=-noreset
  shift
fi
geometry=$1
shift
dir=$(mktemp -d "${TMPDIR:-/tmp}/with-xvfb.XXXXXX") || exit 1
Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp $reset 3>"$dir/display" 2>"$dir/log" &
server=$!
stop() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 1' INT TERM
# The number is written once the server accepts clients; 20 s at most.
tries=0
while [ ! -s "$dir/display" ]; do
  if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 200 ]; then
    echo "with-xvfb: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.1
done
DISPLAY=:$(tr -d '\n' <"$dir/display")
export DISPLAY
unset XAUTHORITY
"$@"
