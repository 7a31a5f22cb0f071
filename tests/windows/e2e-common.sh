# What the end-to-end tests of the Windows build share (sourced, not run). Each test takes a
# Linux build folder (the simulated dialer, the command line, the line's far end) and a Windows
# build folder, and runs the Windows programs under Wine in a throwaway prefix whose COM1 is a
# link the test points at a pseudo-terminal of the Linux side.
#
# The Windows programs run through the build's wine-test (wine-run: a /dev without serial
# devices or console, the DLLs of the build's Qt and compiler). Wine's server, which opens the
# files its programs ask for, runs for the whole test in a mount namespace of the test's own,
# where every serial device and /dev/console are /dev/null, and writes what it says to a log:
# when a line it holds hangs up, it prints the list of its objects.
#
#   e2e_begin "$@"                 first thing: runs the test again in that namespace, then sets
#                                  $linux, $windows, $repo and an empty folder $work, removed at
#                                  the end with every process handed to e2e_stop_at_end
#   e2e_stop_at_end PID            a process to end with the test, if it still runs
#   e2e_fail MESSAGE               says what failed and ends the test
#   e2e_wine_prefix                the prefix in $work, COM1 the link $work/com1, server running
#   e2e_wine PROGRAM ARGS...       runs a Windows program of the build, its output its own
#   e2e_wine_name PATH             a path of the Linux side as Windows programs name it
#   e2e_start_dialer RUN OPTIONS...
#                                  the simulated dialer with the folder RUN for its files and
#                                  OPTIONS besides; its pseudo-terminal in $dialer
#   e2e_stop_dialer RUN            ends it: it writes what it received and stored
#   e2e_received RUN               the bytes it received, one a line, without their times

e2e_begin() {
    if [ -z "${DORVANEX_E2E_NAMESPACE:-}" ]; then
        local as=()
        [ "$(id -u)" -eq 0 ] || as=(--user --map-root-user)
        DORVANEX_E2E_NAMESPACE=1 exec unshare "${as[@]}" --mount --propagation private \
            bash "$0" "$@"
    fi
    local node
    for node in /dev/ttyS* /dev/ttyUSB* /dev/ttyACM* /dev/console; do
        if [ -e "$node" ]; then
            mount --bind /dev/null "$node"
        fi
    done
    [ $# -ge 2 ] || e2e_fail "usage: bash $0 LINUX_BUILD WINDOWS_BUILD ..."
    linux=$(cd "$1" && pwd)
    windows=$(cd "$2" && pwd)
    repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
    work=$(mktemp -d "${TMPDIR:-/tmp}/dorvanex-e2e.XXXXXX")
    e2e_stopped=()
    trap e2e_end EXIT
}

e2e_stop_at_end() {
    e2e_stopped+=("$1")
}

e2e_end() {
    local pid
    for pid in "${e2e_stopped[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wineserver --kill 2>/dev/null || true
    wineserver --wait 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}

e2e_fail() {
    echo "$(basename "$0" .sh): $*" >&2
    exit 1
}

e2e_wine_name() {
    printf 'Z:%s' "${1//\//\\}"
}

e2e_wine() {
    bash "$windows/wine-test" "$@"
}

e2e_wine_prefix() {
    export WINEPREFIX="$work/prefix"
    e2e_wine reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$work/com1" /f >"$work/wine.log" 2>&1
    wineserver --kill
    wineserver --wait
    wineserver --persistent 2>>"$work/wine.log"
    # The ports are set up as the prefix starts: from now on COM1 is the link.
    e2e_wine wineboot >>"$work/wine.log" 2>&1
}

e2e_start_dialer() {
    local run=$1
    shift
    mkdir -p "$run"
    "$linux/sim/dorvanex-sim" --image "$repo/tests/data/sample.img" --log "$run/received.txt" \
        --store "$run/stored.img" "$@" >"$run/dialer.txt" 2>&1 &
    dialer_pid=$!
    e2e_stop_at_end "$dialer_pid"
    dialer=""
    for _ in $(seq 100); do
        dialer=$(sed -n 's/^dorvanex-sim: dialer on //p' "$run/dialer.txt")
        [ -n "$dialer" ] && return 0
        sleep 0.1
    done
    e2e_fail "the simulated dialer did not start: $(cat "$run/dialer.txt")"
}

e2e_stop_dialer() {
    kill -TERM "$dialer_pid"
    wait "$dialer_pid" || e2e_fail "the simulated dialer failed: $(cat "$1/dialer.txt")"
}

e2e_received() {
    cut -d' ' -f2 "$1/received.txt"
}
