# Sourced by the bench scripts: a desktop's PipeWire of the script's own
# (pipewire, wireplumber and pipewire-pulse on a private runtime folder and
# session bus; no SDL driver, no server address), kept in the folder $work
# that the caller made and removes, with a null sink at 48 kHz as the default
# output. The caller kills "${servers[@]}" on its way out.
#
#   start_pipewire      starts it all and returns once pactl answers
#   server_pids         the pids of pipewire, pipewire-pulse and wireplumber

servers=()

start_pipewire() {
  mkdir -p -m 700 "$work/run"
  mkdir -p "$work/home"
  export XDG_RUNTIME_DIR="$work/run" HOME="$work/home" XDG_STATE_HOME="$work/home/state"
  export XDG_CONFIG_HOME="$work/home/config"
  unset PULSE_SERVER SDL_AUDIODRIVER
  eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | {
    read -r address; read -r pid; echo "export DBUS_SESSION_BUS_ADDRESS='$address'; servers+=($pid)"; })"
  pipewire >"$work/pipewire.log" 2>&1 &
  servers+=($!)
  pipewire_pid=$!
  for _ in $(seq 100); do [ -S "$work/run/pipewire-0" ] && break; sleep 0.05; done
  wireplumber >"$work/wireplumber.log" 2>&1 &
  servers+=($!)
  wireplumber_pid=$!
  pipewire-pulse >"$work/pipewire-pulse.log" 2>&1 &
  servers+=($!)
  pulse_pid=$!
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl load-module module-null-sink sink_name=bench rate=48000 channels=2 >/dev/null
  pactl set-default-sink bench
}

server_pids() { echo "$pipewire_pid $pulse_pid $wireplumber_pid"; }
