#!/usr/bin/env bash
# scripts/start, which bash scripts/run ends with, on machines that a stand-in for the kernel's
# device tree describes, against the built command line and simulated dialer. A stand-in
# window tells which port it was given and talks to the simulated dialer as the window would.
#   tst_start_script.sh START_SCRIPT DORVANEX_CLI DORVANEX_SIM
set -uo pipefail
start=$1
cli=$2
sim=$3
export LC_ALL=C
unset DORVANEX_COM1 XDG_DATA_HOME

work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failed=0

fail() {
    echo "FAIL: $case: $*"
    failed=1
}

# A device tree with the console and the ports named: "tree FOLDER CONSOLE PORT...".
tree() {
    local root=$1 console=$2 port
    shift 2
    mkdir -p "$root/class/tty/console" "$root/class/tty/tty1"
    echo "$console" > "$root/class/tty/console/active"
    for port in "$@"; do
        mkdir -p "$root/devices/$port" "$root/class/tty/$port"
        ln -s "$root/devices/$port" "$root/class/tty/$port/device"
        case $port in ttyS*) echo 4 > "$root/class/tty/$port/type" ;; esac
    done
}

# The build folder the script is given: the programs under test, and the stand-in window.
build=$work/build
mkdir -p "$build/cli" "$build/sim" "$build/app"
ln -s "$cli" "$build/cli/dorvanex-cli"
ln -s "$sim" "$build/sim/dorvanex-sim"
cat > "$build/app/dorvanex" <<'WINDOW'
#!/usr/bin/env bash
# On the simulated dialer: waits for a signal reading as the signal "Leggi" does, then, when
# asked, writes an image as "Scrivi" does (as fast as the line takes it) and waits until the
# dialer reports its signal again, which it does once the write and the disconnect are handled.
set -eu
echo "window: COM1=${DORVANEX_COM1:-}"
[ -n "${DORVANEX_COM1:-}" ] || exit 0
"$(dirname "$0")/../cli/dorvanex-cli" signal --port "$DORVANEX_COM1" --count 1 --timeout 60
[ -n "${WINDOW_WRITES:-}" ] || exit 0
[ -z "${WINDOW_BEFORE_WRITE:-}" ] || eval "$WINDOW_BEFORE_WRITE"
exec 3<>"$DORVANEX_COM1"
printf 'AT+PC_CONN\n\r' >&3
timeout 60 grep -a -q -m1 'AT+Connesso' <&3
printf 'AT&S\n\r\0' >&3
head -c 32768 /dev/zero | tr '\0' 'A' >&3
printf 'AT+PC_SCON\n\r' >&3
timeout 60 grep -a -q -m1 '+CSQ:' <&3
echo "window: written"
WINDOW
chmod +x "$build/app/dorvanex"

# Runs the script as the user would, with permission bits obeyed even by root.
run() {
    local -a as_user=()
    if [ "$(id -u)" = 0 ]; then
        as_user=(setpriv --inh-caps=-all --bounding-set=-dac_override,-dac_read_search)
    fi
    "${as_user[@]}" env "$@" bash "$start" "$build" > "$work/out" 2> "$work/err"
    echo $? > "$work/status"
}

expect_line() {  # FILE LINE
    grep -qxF -- "$2" "$work/$1" || fail "$1 lacks \"$2\"; it holds: $(cat "$work/$1")"
}

pty_line() {  # the line naming the simulated dialer's terminal, its path taken from what ran
    local port
    port=$(sed -n 's|^window: COM1=\(/dev/pts/[0-9]*\)$|\1|p' "$work/out")
    [ -n "$port" ] || fail "the window was given no pseudo-terminal: $(cat "$work/out")"
    echo "COM1 = $port (the simulated dialer, as no serial port was found; $1)"
}

case="only the console: the simulated dialer, its memory in the data folder"
tree "$work/sys1" ttyS0 ttyS0
mkdir -p "$work/home1"
run DORVANEX_SYSFS="$work/sys1" HOME="$work/home1" WINDOW_WRITES=1
data=$work/home1/.local/share/dorvanex
expect_line out "$(pty_line "its memory in $data/dialer.img")"
expect_line out "Livello GSM: 18  [##########..........]"
expect_line out "window: written"
expect_line err "dialer: memory kept in $data/dialer.img"
[ "$(wc -c < "$data/dialer.img")" = 32768 ] || fail "the memory was not kept"
grep -q '^run:' "$work/err" && fail "a warning without cause: $(cat "$work/err")"

case="a home the user cannot write: the memory not kept, and said"
tree "$work/sys2" ttyS0 ttyS0
mkdir -p "$work/home2" && chmod 555 "$work/home2"
run DORVANEX_SYSFS="$work/sys2" HOME="$work/home2"
expect_line err "run: cannot keep the simulated dialer's memory: cannot create directory '$work/home2/.local': Permission denied."
expect_line out "$(pty_line "what is written to it is forgotten when the window closes")"
expect_line out "Livello GSM: 18  [##########..........]"
[ "$(cat "$work/status")" = 0 ] || fail "ended with status $(cat "$work/status"): $(cat "$work/err")"

case="a data folder the user cannot write"
tree "$work/sys3" ttyS0 ttyS0
mkdir -p "$work/data3/dorvanex" && chmod 555 "$work/data3/dorvanex"
run DORVANEX_SYSFS="$work/sys3" XDG_DATA_HOME="$work/data3" HOME="$work/home1"
expect_line err "run: cannot keep the simulated dialer's memory: $work/data3/dorvanex cannot be written."
expect_line out "$(pty_line "what is written to it is forgotten when the window closes")"

case="a data folder that stops taking files: the dialer's words reach the terminal"
tree "$work/sys4" ttyS0 ttyS0
mkdir -p "$work/data4"
run DORVANEX_SYSFS="$work/sys4" XDG_DATA_HOME="$work/data4" HOME="$work/home1" WINDOW_WRITES=1 \
    WINDOW_BEFORE_WRITE="chmod 555 '$work/data4/dorvanex'"
expect_line out "window: written"
grep -q "^dialer: cannot keep the memory in $work/data4/dorvanex/dialer.img: " "$work/err" ||
    fail "the dialer's failure was not shown: $(cat "$work/err")"

case="a USB adapter beside the console: COM1 is the adapter, no simulated dialer"
tree "$work/sys5" ttyS0 ttyS0 ttyUSB9
run DORVANEX_SYSFS="$work/sys5" HOME="$work/home1"
expect_line out "COM1 = /dev/ttyUSB9 (USB serial adapter) - cannot be opened: no such device"
expect_line out "window: COM1="

exit $failed
