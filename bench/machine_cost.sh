#!/usr/bin/env bash
# What playing costs the whole machine, not the player alone: on a desktop's
# PipeWire of the script's own (bench/pipewire_world.sh; no recorder, which
# would be a client asking its own latency), the same 192 kbit/s MP3 played
# by two builds of the player (`lirvan1 FILE`, its window offscreen) and by
# the peers found here (ffplay from ffmpeg; mpv), one after the other in one
# run. Over 10 s of playing (from 3 s in), for each:
#
# - the player's CPU (ms a second, all its threads' schedstat);
# - the server's: pipewire, pipewire-pulse and wireplumber together, CPU and
#   wake-ups (voluntary context switches) a second;
# - player and server together, and the latency the stream asked of the
#   graph (node.latency in pw-dump), which sets the graph's quantum.
#
# Then the same for the two builds on a PulseAudio daemon of the script's own
# (bench/pulse_server.sh; the daemon's CPU and wake-ups as the server's), and
# each build's own CPU with its window shown on an Xvfb of the script's own,
# and with the window unmapped (as on another workspace), beside ffplay's.
# How soon a pause, a seek and a stop are heard on PipeWire is
# bench/before_after.sh's; on PulseAudio the recorded tests assert it.
#
# Medians of RUNS runs.
#
#   bench/machine_cost.sh BEFORE_BUILD AFTER_BUILD [RUNS]     (default: 3)
#
# (a build is a folder holding lirvan1 and its modules; packages: pipewire
# pipewire-pulse wireplumber pulseaudio-utils ffmpeg xvfb xdotool, and mpv if
# it is to be compared; scripts/setup installs them.)
set -euo pipefail
cd "$(dirname "$0")/.."
builds=("$(realpath "$1")" "$(realpath "$2")")
runs=${3:-3}
for build in "${builds[@]}"; do
  [ -x "$build/lirvan1" ] || { echo "no $build/lirvan1" >&2; exit 1; }
done
for command in pipewire wireplumber pipewire-pulse pw-dump pactl ffplay ffmpeg dbus-daemon Xvfb xdotool; do
  command -v $command >/dev/null || { echo "$command is missing (scripts/setup installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
source bench/pipewire_world.sh
xvfb=0
trap 'kill ${servers[@]+"${servers[@]}"} $xvfb 2>/dev/null; rm -rf "$work"' EXIT
start_pipewire
ffmpeg -nostdin -loglevel error -y -f lavfi -i "sine=frequency=440:duration=15" \
  -f lavfi -i "anoisesrc=color=pink:amplitude=0.1:duration=15" -filter_complex amix=inputs=2 -ac 2 \
  -ar 44100 -b:a 192k "$work/song.mp3"

# Each build run from a copy with its own playlists' folder, as installed.
for side in 0 1; do
  mkdir -p "$work/player$side/pl"
  cp "${builds[$side]}/lirvan1" "$work/player$side/"
  cp "${builds[$side]}"/*.so "$work/player$side/" 2>/dev/null || true
done

# "cpu-ns voluntary-switches" of every thread of the pids, added up.
usage() {
  for pid; do
    for task in /proc/"$pid"/task/*; do
      awk 'FNR == NR { ns += $1; next } /^voluntary_ctxt_switches:/ { v += $2 }
        END { print ns + 0, v + 0 }' "$task/schedstat" "$task/status" 2>/dev/null || true
    done
  done | awk '{ ns += $1; v += $2 } END { printf "%d %d\n", ns, v }'
}
# The node.latency of the playing stream(s), as pw-dump lists them.
latency() {
  pw-dump 2>/dev/null | /usr/bin/python3 -c '
import json, sys
asked = [o["info"]["props"].get("node.latency", "-") for o in json.load(sys.stdin)
         if o.get("type") == "PipeWire:Interface:Node"
         and o.get("info", {}).get("props", {}).get("media.class") == "Stream/Output/Audio"]
print(",".join(asked) or "-")'
}
# Median of the numbers on standard input.
median() { sort -g | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : "none" }'; }
stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; sleep 0.5; }

# Plays with NAME's command line for 13 s; its figures go to $work/NAME.*.
measure() {
  local name=$1
  shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 3
  local p0 s0 p1 s1
  p0=$(usage "$pid")
  s0=$(usage $(server_pids))
  sleep 10
  p1=$(usage "$pid")
  s1=$(usage $(server_pids))
  latency >>"$work/$name.latency"
  stop "$pid"
  read -r pns _ <<<"$p0"
  read -r pns1 _ <<<"$p1"
  read -r sns sv <<<"$s0"
  read -r sns1 sv1 <<<"$s1"
  awk -v a="$pns" -v b="$pns1" 'BEGIN { print (b - a) / 1e7 }' >>"$work/$name.player"
  awk -v a="$sns" -v b="$sns1" 'BEGIN { print (b - a) / 1e7 }' >>"$work/$name.server"
  echo $(((sv1 - sv) / 10)) >>"$work/$name.wakeups"
  awk -v a="$pns" -v b="$pns1" -v c="$sns" -v d="$sns1" 'BEGIN { print (b - a + d - c) / 1e7 }' \
    >>"$work/$name.total"
}

players=(before after ffplay)
command -v mpv >/dev/null && players+=(mpv)
for run in $(seq "$runs"); do
  QT_QPA_PLATFORM=offscreen measure before "$work/player0/lirvan1" "$work/song.mp3"
  QT_QPA_PLATFORM=offscreen measure after "$work/player1/lirvan1" "$work/song.mp3"
  measure ffplay ffplay -nodisp -autoexit -loglevel error "$work/song.mp3"
  if command -v mpv >/dev/null; then
    measure mpv mpv --no-config --no-video --really-quiet "$work/song.mp3"
  fi
done

printf 'medians of %s runs, on PipeWire (null sink at 48 kHz), 10 s of the same MP3\n' "$runs"
printf '%-8s %12s %12s %18s %10s   %s\n' player "player ms/s" "server ms/s" "server wake-ups/s" total \
  node.latency
for name in "${players[@]}"; do
  printf '%-8s %12s %12s %18s %10s   %s\n' "$name" "$(median <"$work/$name.player")" \
    "$(median <"$work/$name.server")" "$(median <"$work/$name.wakeups")" "$(median <"$work/$name.total")" \
    "$(sort "$work/$name.latency" | uniq -c | sort -rn | awk 'NR == 1 { print $2 }')"
done
best=$(for name in "${players[@]:2}"; do median <"$work/$name.total"; done | sort -g | head -1)
echo "  target: after's total <= half the best peer's ($best / 2), and no more than before's on PulseAudio"

# The same two builds on the PulseAudio daemon.
kill ${servers[@]+"${servers[@]}"} 2>/dev/null || true
servers=()
source bench/pulse_server.sh
pulse_setup
unset SDL_AUDIODRIVER
start_server
servers+=("$daemon")
server_pids() { echo "$daemon"; }
latency() { echo -; }
for run in $(seq "$runs"); do
  QT_QPA_PLATFORM=offscreen measure pulse-before "$work/player0/lirvan1" "$work/song.mp3"
  QT_QPA_PLATFORM=offscreen measure pulse-after "$work/player1/lirvan1" "$work/song.mp3"
done
printf '\non the PulseAudio daemon (null sink at 44.1 kHz)\n'
printf '%-13s %7s %12s %18s %10s\n' player "ms/s" "server ms/s" "server wake-ups/s" total
for name in pulse-before pulse-after; do
  printf '%-13s %7s %12s %18s %10s\n' "$name" "$(median <"$work/$name.player")" \
    "$(median <"$work/$name.server")" "$(median <"$work/$name.wakeups")" "$(median <"$work/$name.total")"
done
echo "  target: after's total no more than before's"

# The window shown, then unmapped, on an X server of the script's own.
display=:$((RANDOM % 500 + 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
for run in $(seq "$runs"); do
  for side in 0 1; do
    DISPLAY=$display QT_QPA_PLATFORM=xcb "$work/player$side/lirvan1" "$work/song.mp3" >/dev/null 2>&1 &
    pid=$!
    sleep 2
    a=$(usage "$pid")
    sleep 4
    b=$(usage "$pid")
    for window in $(DISPLAY=$display xdotool search --pid "$pid" --onlyvisible --name . 2>/dev/null); do
      DISPLAY=$display xdotool windowunmap "$window"
    done
    sleep 1
    c=$(usage "$pid")
    sleep 4
    d=$(usage "$pid")
    stop "$pid"
    awk -v a="${a% *}" -v b="${b% *}" 'BEGIN { print (b - a) / 4e6 }' >>"$work/$side.shown"
    awk -v a="${c% *}" -v b="${d% *}" 'BEGIN { print (b - a) / 4e6 }' >>"$work/$side.unmapped"
  done
done
ffplay_cpu=$(median <"$work/ffplay.player")
printf '\nthe player alone, its window on Xvfb (ms/s; ffplay %s)\n' "$ffplay_cpu"
printf '%-8s %10s %10s %18s\n' build shown unmapped "unmapped/ffplay"
for side in 0 1; do
  unmapped=$(median <"$work/$side.unmapped")
  printf '%-8s %10s %10s %18s\n' "${players[$side]}" "$(median <"$work/$side.shown")" "$unmapped" \
    "$(awk -v u="$unmapped" -v f="$ffplay_cpu" 'BEGIN { printf "%.2f", u / f }')"
done
echo "  target: unmapped <= 0.15 x ffplay's"
