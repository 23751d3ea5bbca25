#!/usr/bin/env bash
# Runs a command with an X display: the current one, or a private Xvfb when there is none,
# so that render tests run the same on a desktop and in CI.
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$@"
fi
if command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
fi
exec "$@"
