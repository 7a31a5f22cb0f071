#!/usr/bin/env bash
# The window program of a Windows build, dorvanex.exe, under Wine on a virtual display, against
# the simulated dialer of a Linux build through Wine's COM1: "Leggi", "Strumenti" > "Esporta
# elenco...", then "Scrivi", by clicks and keys, in real time (about two minutes). What the dialer
# received must be what the Linux build's dorvanex-cli sends for a read and a write of the
# configuration read, what it stored the same image, and the list exported the bytes that
# dorvanex-cli export writes of the configuration read. With PICTURE, the window after the read
# is written there (docs/images/windows.png).
# Usage: bash tests/windows/e2e-window.sh LINUX_BUILD WINDOWS_BUILD [PICTURE]
set -euo pipefail
source "$(dirname "$0")/e2e-common.sh"
if [ -z "${DORVANEX_E2E_DISPLAY:-}" ]; then
    DORVANEX_E2E_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi
e2e_begin "$@"
picture=${3:+$(realpath -m "$3")}

# Waits until the dialer of the folder $1 has taken its $2-th disconnect command; fails after
# two minutes.
await_disconnect() {
    for _ in $(seq 1200); do
        [ "$(grep -c 'disconnect command' "$1/dialer.txt")" -ge "$2" ] && return 0
        sleep 0.1
    done
    e2e_fail "the dialer took no disconnect command number $2: $(cat "$1/dialer.txt")"
}

same() {
    cmp -s "$2" "$3" || e2e_fail "$1 differs between the window and the Linux command line"
    echo "e2e-window: $1: the same bytes"
}

e2e_wine_prefix

# The window against its dialer, which sends at 115200 baud so that the image comes in 3 s.
e2e_start_dialer "$work/window" --baud 115200
ln -sfn "$dialer" "$work/com1"
e2e_wine "$windows/app/dorvanex.exe" >"$work/window.txt" 2>&1 &
e2e_stop_at_end $!
window=$(timeout 60 xdotool search --sync --name "Programmazione Dorvanex" | head -n 1) ||
    e2e_fail "the window did not appear: $(cat "$work/window.txt")"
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
# "Strumenti", "Esporta elenco...": the directory just read as a list, named in Windows' own save
# dialog (Wine's, under Wine), whose name field has the focus.
xdotool windowfocus --sync "$window"
xdotool key alt+s e
dialog=""
for _ in $(seq 600); do
    dialog=$(xdotool search --onlyvisible --name "^Esporta elenco$" 2>/dev/null | head -n 1 || true)
    [ -n "$dialog" ] && break
    sleep 0.1
done
[ -n "$dialog" ] || e2e_fail "the export's dialog did not appear: $(cat "$work/window.txt")"
sleep 1
xdotool windowfocus --sync "$dialog"
xdotool type "$(e2e_wine_name "$work/window/list.csv")"
xdotool key Return
# The list is saved whole or not at all (a temporary file renamed).
for _ in $(seq 300); do
    [ -e "$work/window/list.csv" ] && break
    sleep 0.1
done
[ -e "$work/window/list.csv" ] || e2e_fail "the export wrote no list: $(cat "$work/window.txt")"
# "Scrivi": the numbers just read are there, so it asks nothing.
click 399 53 45 25
await_disconnect "$work/window" 2
e2e_stop_dialer "$work/window"

# The Linux build's command line against a dialer of its own: a read, then a write of what it
# read.
e2e_start_dialer "$work/cli" --time-scale 0.05
"$linux/cli/dorvanex-cli" read --port "$dialer" --time-scale 0.05 -o "$work/cli/read.dat" \
    >/dev/null || e2e_fail "the Linux build's read failed"
"$linux/cli/dorvanex-cli" write --port "$dialer" --time-scale 0.05 --no-backup \
    "$work/cli/read.dat" >/dev/null || e2e_fail "the Linux build's write failed"
e2e_stop_dialer "$work/cli"
"$linux/cli/dorvanex-cli" export "$work/cli/read.dat" -o "$work/cli/list.csv" ||
    e2e_fail "the Linux build's export failed"

e2e_received "$work/window" >"$work/window/received.bytes"
e2e_received "$work/cli" >"$work/cli/received.bytes"
same "what the dialer received for Leggi and Scrivi" "$work/cli/received.bytes" \
    "$work/window/received.bytes"
same "what the dialer stored" "$work/cli/stored.img" "$work/window/stored.img"
same "the list Esporta elenco wrote of what Leggi read" "$work/cli/list.csv" "$work/window/list.csv"
