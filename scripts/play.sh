#!/usr/bin/env bash
# Plays the game: in a window when a display is there, otherwise headless with the autopilot.
set -euo pipefail
cd "$(dirname "$0")/.."
exec build/release/hole "$@"
