# What the end-to-end tests of the Windows build share (sourced, not run): Wine in a throwaway
# prefix whose COM1 is a link the test points at a pseudo-terminal. The Windows programs run
# through the build's wine-test (wine-run: a /dev without serial devices or console, the DLLs of
# the build's Qt and compiler). Wine's server, which opens the files its programs ask for, runs
# for the whole test in a mount namespace of the test's own, where every serial device and
# /dev/console are /dev/null, and writes what it says to a log: when a line it holds hangs up,
# it prints the list of its objects.
#
#   e2e_wine_enter "$@"               first thing: runs the calling script again in that
#                                     namespace
#   e2e_wine_prefix WORK LINK WINDOWS_BUILD
#                                     a prefix in WORK whose COM1 is LINK, its server running
#   e2e_wine WINDOWS_BUILD PROGRAM ARGS...
#                                     runs a Windows program of the build, output its own
#   e2e_wine_end                      stops the prefix's server
#   e2e_wine_name PATH                a path of the Linux side as Windows programs name it

e2e_wine_enter() {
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
}

e2e_wine_name() {
    printf 'Z:%s' "${1//\//\\}"
}

e2e_wine_prefix() {
    local work=$1 link=$2 build=$3
    export WINEPREFIX="$work/prefix"
    e2e_wine "$build" reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$link" /f \
        >"$work/wine.log" 2>&1
    wineserver --kill
    wineserver --wait
    wineserver --persistent 2>>"$work/wine.log"
    # The ports are set up as the prefix starts: from now on COM1 is the link.
    e2e_wine "$build" wineboot >>"$work/wine.log" 2>&1
}

e2e_wine() {
    local build=$1
    shift
    bash "$build/wine-test" "$@"
}

e2e_wine_end() {
    wineserver --kill 2>/dev/null || true
    wineserver --wait 2>/dev/null || true
}
