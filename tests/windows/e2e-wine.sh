# What the end-to-end tests of the Windows build share (sourced, not run): Wine in a throwaway
# prefix whose COM1 is a link the test points at a pseudo-terminal, in a mount namespace where
# Wine cannot reach /dev/ttyS* (the console of these machines, which Wine would give a COM name
# of its own) nor /dev/console. Windows programs run through the build's wine-test, which finds
# Qt's and the compiler's DLLs.
#
#   e2e_wine_enter "$@"               first thing: runs the calling script again in a mount
#                                     namespace of its own, those nodes /dev/null there
#   e2e_wine_prefix WORK LINK         a prefix in WORK whose COM1 is LINK, its server running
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
    for node in /dev/ttyS* /dev/console; do
        if [ -e "$node" ]; then
            mount --bind /dev/null "$node"
        fi
    done
}

e2e_wine_name() {
    printf 'Z:%s' "${1//\//\\}"
}

e2e_wine_prefix() {
    local work=$1 link=$2
    export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    # Wine's own messages, and the list of its objects that its server prints when a line it
    # holds hangs up, go to a log rather than into the programs' output.
    wineboot --init >"$work/wine.log" 2>&1
    wine reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$link" /f >>"$work/wine.log" 2>&1
    wineserver --kill
    wineserver --wait
    # The ports are set up as the prefix starts: from now on COM1 is the link.
    wineserver --persistent 2>>"$work/wine.log"
    wineboot >>"$work/wine.log" 2>&1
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
