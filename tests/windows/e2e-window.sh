#!/usr/bin/env bash
# The window program of a Windows build, dorvanex.exe, under Wine on a virtual display, against
# the simulated dialer of a Linux build through Wine's COM1: "Leggi", then "Scrivi", by clicks,
# in real time (about two minutes). What the dialer received must be what the Linux build's
# dorvanex-cli sends for a read and a write of the configuration read, and what it stored the
# same image. With PICTURE, the window after the read is written there (docs/images/windows.png).
# Usage: bash tests/windows/e2e-window.sh LINUX_BUILD WINDOWS_BUILD [PICTURE]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
source "$here/e2e-wine.sh"
e2e_wine_enter "$@"
if [ -z "${DORVANEX_E2E_DISPLAY:-}" ]; then
    DORVANEX_E2E_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi

linux=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
picture=${3:+$(realpath -m "$3")}
work=$(mktemp -d "${TMPDIR:-/tmp}/dorvanex-e2e.XXXXXX")
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    e2e_wine_end
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "e2e-window: $*" >&2
    exit 1
}

# The simulated dialer in the folder $1, sending at 115200 baud so that an image comes in
# about 3 s; further options after it. Its pseudo-terminal in $dialer, its process in $dialer_pid.
start_dialer() {
    local run=$1
    shift
    mkdir -p "$run"
    "$linux/sim/dorvanex-sim" --image "$repo/tests/data/sample.img" --baud 115200 \
        --log "$run/received.txt" --store "$run/stored.img" "$@" >"$run/dialer.txt" 2>&1 &
    dialer_pid=$!
    pids+=("$dialer_pid")
    dialer=""
    for _ in $(seq 100); do
        dialer=$(sed -n 's/^dorvanex-sim: dialer on //p' "$run/dialer.txt")
        [ -n "$dialer" ] && return 0
        sleep 0.1
    done
    fail "the simulated dialer did not start: $(cat "$run/dialer.txt")"
}

stop_dialer() {
    kill -TERM "$dialer_pid"
    wait "$dialer_pid" || fail "the simulated dialer failed: $(cat "$1/dialer.txt")"
}

# Waits until the dialer of the folder $1 has taken its $2-th disconnect command; fails after
# two minutes.
await_disconnect() {
    for _ in $(seq 1200); do
        [ "$(grep -c 'disconnect command' "$1/dialer.txt")" -ge "$2" ] && return 0
        sleep 0.1
    done
    fail "the dialer took no disconnect command number $2: $(cat "$1/dialer.txt")"
}

received_bytes() {
    cut -d' ' -f2 "$1/received.txt"
}

same() {
    cmp -s "$2" "$3" || fail "$1 differs between the window and the Linux command line"
    echo "e2e-window: $1: the same bytes"
}

e2e_wine_prefix "$work" "$work/com1" "$windows"

# The window against its dialer.
start_dialer "$work/window"
ln -sfn "$dialer" "$work/com1"
bash "$windows/wine-test" "$windows/app/dorvanex.exe" >"$work/window.txt" 2>&1 &
pids+=($!)
window=$(timeout 60 xdotool search --sync --name "Programmazione Dorvanex" | head -n 1) ||
    fail "the window did not appear: $(cat "$work/window.txt")"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$window")"
# Controls are placed in the client area below the menu bar (653 pixels high).
menu=$((HEIGHT - 653))
click() {  # the centre of a control, from its left, top, width and height in the client area
    xdotool mousemove --window "$window" $(($1 + $3 / 2)) $((menu + $2 + $4 / 2)) click 1
}

# "Leggi"; once the dialer has taken the disconnect command, the window waits 12 s.
click 329 53 45 25
await_disconnect "$work/window" 1
sleep 14
if [ -n "$picture" ]; then
    mkdir -p "$(dirname "$picture")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$picture"
fi
# "Scrivi": the numbers just read are there, so it asks nothing.
click 399 53 45 25
await_disconnect "$work/window" 2
stop_dialer "$work/window"

# The Linux build's command line against a dialer of its own: a read, then a write of what it
# read.
start_dialer "$work/cli" --time-scale 0.05
"$linux/cli/dorvanex-cli" read --port "$dialer" --time-scale 0.05 -o "$work/cli/read.dat" \
    >/dev/null || fail "the Linux build's read failed"
"$linux/cli/dorvanex-cli" write --port "$dialer" --time-scale 0.05 --no-backup \
    "$work/cli/read.dat" >/dev/null || fail "the Linux build's write failed"
stop_dialer "$work/cli"

received_bytes "$work/window" >"$work/window/received.bytes"
received_bytes "$work/cli" >"$work/cli/received.bytes"
same "what the dialer received for Leggi and Scrivi" "$work/cli/received.bytes" \
    "$work/window/received.bytes"
same "what the dialer stored" "$work/cli/stored.img" "$work/window/stored.img"
