#!/usr/bin/env bash
# The file commands of the Windows build's dorvanex-cli.exe under Wine against the Linux build's
# dorvanex-cli on the same inputs, in folders and under names with letters no Western code page
# holds: every ".dat", CSV list, device image and printed text must be the same bytes. The list
# holds names and numbers with the 8-bit characters of the files' code page (accented capitals,
# the euro sign) and with characters it cannot hold; a list exported and imported again gives
# the same file back.
# Usage: bash tests/windows/same-bytes.sh LINUX_BUILD WINDOWS_BUILD
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
linux_cli="$(cd "$1" && pwd)/cli/dorvanex-cli"
windows_build="$(cd "$2" && pwd)"

work=$(mktemp -d "${TMPDIR:-/tmp}/dorvanex-same-bytes.XXXXXX")
export WINEPREFIX="$work/prefix"
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "same-bytes: $*" >&2
    exit 1
}

# A folder each, named in Italian, Greek and Chinese letters.
folder_name=$'Citt\u00e0 \u0391\u03b8\u03ae\u03bd\u03b1 \u6587\u4ef6'
mkdir -p "$work/linux/$folder_name" "$work/windows/$folder_name"
for side in linux windows; do
    cp "$repo/tests/data/sample.dat" "$repo/tests/data/sample.img" "$work/$side/$folder_name/"
done
# Names with the code page's 8-bit characters (upper-cased as stored), numbers with '*'; and a
# list the import refuses, for names and numbers it cannot take, in messages that quote them.
good=$'slot,name,number\n1,perch\u00e8 s\u00ec,0612345678\n2,CAF\u00c9 \u20ac 5,*31*\n'
good+=$'3,Ni\u00f1o \u00c6\u00d8\u00c5,0039347\n999,ULTIMO \u00ff\u00de,9\n'
bad=$'slot,name,number\n1,\u0141\u00f3d\u017a \u6587,112\n2,S\u00cc,+39347\n'
list=$'lista \u00e8.csv'
for side in linux windows; do
    printf '%s' "$good" >"$work/$side/$folder_name/$list"
    printf '%s' "$bad" >"$work/$side/$folder_name/errata.csv"
done

# The same command line in each build's folder, its current folder: the Linux program as it
# is, the Windows one under Wine. What each prints goes to NAME.out and NAME.err beside what it
# saves; each must end with STATUS.
run_both() {
    local name=$1 status=$2
    shift 2
    local linux_status=0 windows_status=0
    (cd "$work/linux/$folder_name" && "$linux_cli" "$@" >"$name.out" 2>"$name.err") ||
        linux_status=$?
    (cd "$work/windows/$folder_name" &&
        bash "$windows_build/wine-test" "$windows_build/cli/dorvanex-cli.exe" "$@" \
            >"$name.out" 2>"$name.err") || windows_status=$?
    [ "$linux_status" -eq "$status" ] ||
        fail "linux: $* ended with $linux_status: $(cat "$work/linux/$folder_name/$name.err")"
    [ "$windows_status" -eq "$status" ] ||
        fail "windows: $* ended with $windows_status: $(cat "$work/windows/$folder_name/$name.err")"
}

saved=$'importata \u00e0.dat'
run_both import 0 import "$list" --base sample.dat -o "$saved"
run_both refused 1 import errata.csv -o "errata.dat"
run_both export 0 export "$saved" -o "esportata.csv"
run_both reimport 0 import "esportata.csv" --base sample.dat -o "di nuovo.dat"
run_both decode 0 decode sample.img --names "$saved" -o "dal combinatore.dat"
run_both encode 0 encode "$saved" -o "immagine.img"
run_both show 0 show "$saved"
run_both diff 1 diff sample.dat "$saved"

# Every file either build made, compared byte for byte.
compared=0
for file in "$work/linux/$folder_name"/*; do
    name=$(basename "$file")
    cmp -s "$file" "$work/windows/$folder_name/$name" ||
        fail "$name differs: $(cmp "$file" "$work/windows/$folder_name/$name" || true)"
    compared=$((compared + 1))
done
[ "$(ls "$work/windows/$folder_name" | wc -l)" -eq "$compared" ] ||
    fail "the Windows build made other files: $(ls "$work/windows/$folder_name" | tr '\n' ' ')"

# The round trip gives the file back, and the file holds the code page's own bytes.
windows_saved="$work/windows/$folder_name/$saved"
cmp -s "$windows_saved" "$work/windows/$folder_name/di nuovo.dat" ||
    fail "export and import again changed the file"
# Read in place: tail cut short by head would end the script silently under pipefail.
slot2=$(od -An -tx1 -j $((43 * 3 + 42 * 2)) -N 42 "$windows_saved")
expected=$(printf 'CAF\311 \200 5        *31*                    \r\n' | od -An -tx1)
[ "$slot2" = "$expected" ] || fail "slot 2 is not CAF\xC9 \x80 5 in Windows-1252: $slot2"
[ -s "$work/windows/$folder_name/refused.err" ] || fail "the refused list gave no reasons"
echo "same-bytes: $compared files the same from both builds"
