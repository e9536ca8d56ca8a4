#!/bin/sh
# Runs a test program on an X server of its own, so that interface tests run side by side
# without taking each other's focus or covering each other's windows: Xvfb picks a free
# display itself and writes its number once it accepts connections (no race for numbers);
# it is ended by its process id when the program ends.
set -u
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$number_file"' EXIT
# The number comes with a newline once the server is ready; the wait ends early if the
# server ends (no xvfb package, say).
waited=0
while ! grep -q '^[0-9][0-9]*$' "$number_file" 2>/dev/null; do
  if ! kill -0 "$server" 2>/dev/null; then
    echo "Xvfb could not be started (package xvfb)" >&2
    exit 1
  fi
  if [ "$waited" -ge 1200 ]; then
    echo "Xvfb gave no display number within 120 s" >&2
    exit 1
  fi
  sleep 0.1
  waited=$((waited + 1))
done
DISPLAY=":$(cat "$number_file")"
export DISPLAY
# A server that has just taken a number that another one gave up may not be reachable at
# once (the old one's socket can linger while it ends): the test starts once a client can
# connect.
waited=0
until xdotool getdisplaygeometry >/dev/null 2>&1; do
  if [ "$waited" -ge 1200 ]; then
    echo "no client could connect to Xvfb on $DISPLAY within 120 s" >&2
    exit 1
  fi
  sleep 0.1
  waited=$((waited + 1))
done
"$@"
