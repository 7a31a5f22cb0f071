#!/usr/bin/env bash
# The Windows installer under Wine, in a throwaway prefix: a silent install for the user (/S)
# puts every file of the portable zip, the uninstaller and the Start menu entry in place,
# registers the uninstaller and leaves no DLL the programs import missing; the installed window
# starts from its own folder, with nothing of the build's Qt in reach, and shows itself on a
# virtual display; the installed command line answers; the silent uninstall removes all of it.
# Usage: bash tests/windows/tst_installer.sh SETUP.exe PORTABLE.zip [PICTURE.png]
# PICTURE, when given, keeps a picture of the installed window.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
setup=$(realpath "$1")
zip=$(realpath "$2")
picture=${3:+$(realpath -m "$3")}

# The window as a user starts it: on Windows' own platform.
unset QT_QPA_PLATFORM
work=$(mktemp -d "${TMPDIR:-/tmp}/dorvanex-installer.XXXXXX")
export WINEPREFIX="$work/prefix"
window_pid=""
cleanup() {
    [ -z "$window_pid" ] || kill "$window_pid" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "tst_installer: $*" >&2
    exit 1
}
win() {
    bash "$here/wine-run" "$@"
}
# A Windows path of the prefix's drive C: as this side sees it.
linux_path() {
    local path=${1//\\//}
    printf '%s/drive_c%s' "$WINEPREFIX" "${path#C:}"
}
# The programs leave when every one of them has ended, the server a moment later.
wait_for_wine() {
    wineserver -w
}

local_appdata=$(win cmd /c 'echo %LOCALAPPDATA%' | tr -d '\r')
roaming=$(win cmd /c 'echo %APPDATA%' | tr -d '\r')
installed="$(linux_path "$local_appdata")/Programs/Dorvanex"
entry="$(linux_path "$roaming")/Microsoft/Windows/Start Menu/Programs/Programmazione Dorvanex.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Dorvanex'

start=$(date +%s)
win "$setup" /S || fail "the silent install failed"
wait_for_wine
echo "tst_installer: installed in $(($(date +%s) - start)) s"

# Every file of the portable zip, and the uninstaller; nothing else.
expected=$( (unzip -Z1 "$zip" | grep -v '/$' | cut -d/ -f2-; echo Disinstalla.exe) | sort)
actual=$(cd "$installed" && find . -type f | sed 's|^\./||' | sort)
[ "$actual" = "$expected" ] || fail "installed files differ from the zip's: $(diff <(echo "$expected") <(echo "$actual") | tr '\n' ' ')"
# Every DLL the installed programs and plugins import is installed beside the programs or is one
# of Windows' own, as Wine's system folder holds them, or one of the system's API sets
# (api-ms-win-*), which name no file: without one the window would end before it shows, with
# nothing said.
known=$( (ls "$installed"; ls "$WINEPREFIX/drive_c/windows/system32") | tr '[:upper:]' '[:lower:]' | sort -u)
needed=$(cd "$installed" && find . -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0 |
    xargs -0 -n1 x86_64-w64-mingw32-objdump -p | sed -n 's/^\s*DLL Name: //p' |
    tr '[:upper:]' '[:lower:]' | grep -v '^api-ms-win-' | sort -u)
missing=$(comm -23 <(echo "$needed") <(echo "$known") | tr '\n' ' ')
[ -z "$missing" ] || fail "the installed programs need DLLs that are not installed: $missing"
[ -f "$entry" ] || fail "no Start menu entry at $entry"
win reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 ||
    fail "the uninstaller is not registered"

version=$(win "$installed/dorvanex-cli.exe" --version | tr -d '\r')
case $version in
"dorvanex-cli "*) ;;
*) fail "the installed dorvanex-cli answers '$version'" ;;
esac

# The modules the programs load when one command or action needs them, which no import names,
# are installed; the installed command line's report writes its sheet through its own (drive Z:
# is this machine's root).
for module in dorvanex-sheet.dll dorvanex-printing.dll; do
    [ -f "$installed/$module" ] || fail "the module $module is not installed"
done
sample=$(realpath "$here/../data/sample.dat")
win "$installed/dorvanex-cli.exe" report "Z:${sample//\//\\}" -o 'C:\sheet.pdf' >"$work/report.log" 2>&1 ||
    fail "the installed report failed: $(cat "$work/report.log")"
[ "$(head -c 5 "$WINEPREFIX/drive_c/sheet.pdf")" = "%PDF-" ] ||
    fail "the installed report wrote no PDF"

# The window from its installed folder, where it finds its DLLs, platform plugin and style.
(cd "$installed" && exec bash "$here/wine-run" dorvanex.exe) >"$work/window.log" 2>&1 &
window_pid=$!
window=""
for _ in $(seq 1 120); do
    window=$(xdotool search --onlyvisible --name '^Programmazione Dorvanex' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$window_pid" 2>/dev/null || fail "the installed window ended: $(cat "$work/window.log")"
    sleep 1
done
[ -n "$window" ] || fail "the installed window did not show within 120 s"
sleep 2
import -window "$window" "$work/window.png"
colours=$(convert "$work/window.png" -format %k info:)
[ "$colours" -gt 16 ] || fail "the installed window shows only $colours colours"
[ -z "$picture" ] || cp "$work/window.png" "$picture"
echo "tst_installer: the installed window shows: $(xdotool getwindowname "$window"), $colours colours"
# Closed as a user closes it (Alt+F4): the window ends through its own close.
xdotool windowfocus "$window" 2>/dev/null || true
xdotool key --window "$window" alt+F4
for _ in $(seq 1 30); do
    kill -0 "$window_pid" 2>/dev/null || break
    sleep 1
done
kill -0 "$window_pid" 2>/dev/null && fail "the installed window did not close"
window_pid=""
wait_for_wine

# The uninstaller runs from a copy of itself in the temporary folder, and the call returns at
# once: the server's end says it is done.
win "$installed/Disinstalla.exe" /S || fail "the silent uninstall failed"
wait_for_wine
[ ! -e "$installed" ] || fail "left after the uninstall: $(cd "$installed" && find . | tr '\n' ' ')"
[ ! -e "$entry" ] || fail "the Start menu entry is left"
if win reg query "$uninstall_key" >/dev/null 2>&1; then
    fail "the uninstaller is still registered"
fi
echo "tst_installer: installed, started, uninstalled: all removed"
