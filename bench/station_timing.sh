#!/usr/bin/env bash
# How soon a station is heard (against ffplay), how soon it is heard again
# after its source comes back, and what playing it costs against the same MP3
# as a file: bench/station_timing.cpp, on an Icecast 2 and a PipeWire session
# of its own.
#
#   bench/station_timing.sh [BUILD_DIR] [RUNS]     (default: build, 5)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
[ -x "$build/bench/station_timing" ] || { echo "no $build/bench/station_timing: build with -DLIRVAN_BENCH=ON first" >&2; exit 1; }
for command in icecast2 ffmpeg ffplay pipewire wireplumber pipewire-pulse parec; do
  command -v $command >/dev/null || { echo "$command is missing (scripts/setup installs it)" >&2; exit 1; }
done
unset SDL_AUDIODRIVER PULSE_SERVER
exec "$build/bench/station_timing" "$runs"
