#!/usr/bin/env bash
# The Windows serial port under Wine against a pseudo-terminal: the suite tst_comport_win32.exe
# of a Windows build on COM1, which is linked to the line of dorvanex-line-peer of a Linux build.
# Usage: bash tests/windows/e2e-comport.sh LINUX_BUILD WINDOWS_BUILD [TEST ARGUMENTS...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/e2e-wine.sh"
e2e_wine_enter "$@"

linux=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/dorvanex-e2e.XXXXXX")
peer_pid=""
cleanup() {
    e2e_wine_end
    [ -z "$peer_pid" ] || kill "$peer_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

"$linux/tests/windows/e2e-peer/dorvanex-line-peer" "$work/com1" >"$work/peer.log" 2>&1 &
peer_pid=$!
for _ in $(seq 100); do
    [ -L "$work/com1" ] && break
    sleep 0.1
done
[ -L "$work/com1" ] || { cat "$work/peer.log" >&2; exit 1; }

e2e_wine_prefix "$work" "$work/com1" "$windows"
status=0
e2e_wine "$windows" "$windows/tests/link/tst_comport_win32.exe" "${@:3}" || status=$?
[ "$status" -eq 0 ] || { echo "e2e-comport: the far end's log:" >&2; cat "$work/peer.log" >&2; }
exit "$status"
