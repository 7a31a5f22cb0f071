# What the end-to-end tests of the Windows build share (sourced, not run): Wine in a throwaway
# prefix whose COM1 is a link the test points at a pseudo-terminal, run so that it cannot reach
# /dev/ttyS* (the console of these machines: Wine would give it a COM name of its own).
#
#   e2e_wine_enter "$@"             first thing: runs the calling script again in a mount
#                                   namespace of its own, every /dev/ttyS* there /dev/null
#   e2e_wine_prefix WORK LINK QT    a prefix in WORK whose COM1 is LINK; Windows programs find
#                                   the DLLs of the Qt in QT and of the compiler
#   e2e_wine PROGRAM ARGS...        runs a Windows program (stdout and stderr its own)
#   e2e_wine_end                    stops the prefix's wineserver
#   e2e_windows_qt WINDOWS_BUILD    the Qt a Windows build folder was configured with
#   e2e_wine_name PATH              a path of the Linux side as Windows programs name it

e2e_wine_enter() {
    if [ -z "${DORVANEX_E2E_NAMESPACE:-}" ]; then
        local as=()
        [ "$(id -u)" -eq 0 ] || as=(--user --map-root-user)
        DORVANEX_E2E_NAMESPACE=1 exec unshare "${as[@]}" --mount --propagation private \
            bash "$0" "$@"
    fi
    local tty
    for tty in /dev/ttyS*; do
        [ -e "$tty" ] && mount --bind /dev/null "$tty"
    done
    return 0
}

e2e_windows_qt() {
    local dir
    dir=$(sed -n 's/^Qt6_DIR:[A-Z]*=//p' "$1/CMakeCache.txt")
    [ -n "$dir" ] || { echo "e2e: no Qt6_DIR in $1/CMakeCache.txt" >&2; return 1; }
    (cd "$dir/../../.." && pwd)
}

# A path of the Linux side as Windows programs name it (Z: is its root).
e2e_wine_name() {
    printf 'Z:%s' "${1//\//\\}"
}

# Folders as Windows programs name them, joined by ';'.
e2e_wine_folders() {
    local folder joined=""
    for folder in "$@"; do
        joined+="$(e2e_wine_name "$folder");"
    done
    printf '%s' "${joined%;}"
}

e2e_wine_prefix() {
    local work=$1 link=$2 qt=$3
    export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    export WINEARCH=win64
    local runtime
    runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
    export WINEPATH
    WINEPATH=$(e2e_wine_folders "$qt/bin" "$runtime" /usr/x86_64-w64-mingw32/lib)
    # Wine's own messages, and the list of its objects that its server prints when a line it
    # holds hangs up, go to a log rather than into the programs' output.
    wineboot --init >"$work/wine.log" 2>&1
    wine reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$link" /f >>"$work/wine.log" 2>&1
    wineserver --kill
    wineserver --wait
    # The ports are set up at the start of the prefix: COM1 is the link from now on.
    wineserver --persistent 2>>"$work/wine.log"
    wineboot >>"$work/wine.log" 2>&1
}

e2e_wine() {
    wine "$@"
}

e2e_wine_end() {
    wineserver --kill 2>/dev/null || true
    wineserver --wait 2>/dev/null || true
}
