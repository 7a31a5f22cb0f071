#!/usr/bin/env bash
# The Windows serial port under Wine against a pseudo-terminal: the suite tst_comport_win32.exe
# of a Windows build on COM1, which is linked to the line of dorvanex-line-peer of a Linux build.
# Usage: bash tests/windows/e2e-comport.sh LINUX_BUILD WINDOWS_BUILD [TEST ARGUMENTS...]
set -euo pipefail
source "$(dirname "$0")/e2e-common.sh"
e2e_begin "$@"

"$linux/tests/windows/e2e-peer/dorvanex-line-peer" "$work/com1" >"$work/peer.log" 2>&1 &
e2e_stop_at_end $!
for _ in $(seq 100); do
    [ -L "$work/com1" ] && break
    sleep 0.1
done
[ -L "$work/com1" ] || e2e_fail "the far end did not start: $(cat "$work/peer.log")"

e2e_wine_prefix
e2e_wine "$windows/tests/link/tst_comport_win32.exe" "${@:3}" ||
    e2e_fail "the suite failed; the far end's log: $(cat "$work/peer.log")"
