#!/usr/bin/env bash
# dorvanex-cli.exe of a Windows build under Wine against the simulated dialer of a Linux build,
# through Wine's COM1 linked to the dialer's pseudo-terminal, in scaled time: a read, then a
# write with its backup read and its check read. The Linux build's dorvanex-cli does the same
# against a dialer of its own. What the two dialers received and stored, the files the two
# programs wrote and what they printed must be the same bytes. Then, against one more dialer, two
# Ctrl+C during the write's blocks: the first only warns, the second stops the write after a
# block, the disconnect command goes out, and the program exits with status 3. Before all that,
# what ports says under Wine.
# Usage: bash tests/windows/e2e-cli.sh LINUX_BUILD WINDOWS_BUILD
set -euo pipefail
source "$(dirname "$0")/e2e-common.sh"
e2e_begin "$@"

scale=0.05

# One run in the folder $1, by the build $2 ("linux" or "windows").
transfers() {
    local run=$1 system=$2
    e2e_start_dialer "$run" --time-scale "$scale"
    cp "$repo/tests/data/sample.dat" "$run/written.dat"
    local port folder cli=()
    if [ "$system" = linux ]; then
        port=$dialer
        folder="$run/"
        cli=("$linux/cli/dorvanex-cli")
    else
        ln -sfn "$dialer" "$work/com1"
        port=COM1
        folder="$(e2e_wine_name "$run")\\"
        cli=(e2e_wine "$windows/cli/dorvanex-cli.exe")
    fi
    "${cli[@]}" read --port "$port" --time-scale "$scale" -o "${folder}read.dat" \
        >"$run/read.out" 2>"$run/read.err" || e2e_fail "$system read: $(cat "$run/read.err")"
    "${cli[@]}" write --port "$port" --time-scale "$scale" --verify "${folder}written.dat" \
        >"$run/write.out" 2>"$run/write.err" || e2e_fail "$system write: $(cat "$run/write.err")"
    e2e_stop_dialer "$run"
}

# What a run printed, with its port and folder as the other run names them, and without the
# byte counts and percentages of the progress lines: how many bytes have come when a tenth of
# the image is in depends on how the system hands them over.
printed() {
    local run=$1 port=$2 folder=$3
    cat "$run/read.out" "$run/read.err" "$run/write.out" "$run/write.err" |
        sed -e 's|\\|/|g' -e "s|$port|PORT|g" -e "s|$folder|FOLDER|g" \
            -e 's|written-backup-[0-9-]*\.dat|written-backup.dat|' \
            -E -e 's|^ *[0-9]+/32768 bytes +[0-9]+%|N/32768 bytes P%|'
}

same() {
    local what=$1 linux_file=$2 windows_file=$3
    cmp -s "$linux_file" "$windows_file" || {
        diff <(od -An -tx1 -v "$linux_file") <(od -An -tx1 -v "$windows_file") | head -20 >&2
        e2e_fail "$what differs between the Linux and the Windows build"
    }
    echo "e2e-cli: $what: the same bytes from both builds"
}

# Waits until the file $1 holds a line matching $2; fails after a minute.
await_line() {
    for _ in $(seq 600); do
        grep -q -- "$2" "$1" && return 0
        sleep 0.1
    done
    e2e_fail "no line '$2' came in $1: $(cat "$1")"
}

# Two Ctrl+C during the blocks of a write, as the console gives them (Wine turns SIGINT into
# the console's Ctrl+C), in a time scale that gives the blocks some 10 s.
interrupted_write() {
    local run="$work/interrupted" time_scale=0.2
    e2e_start_dialer "$run" --time-scale "$time_scale"
    cp "$repo/tests/data/sample.dat" "$run/written.dat"
    ln -sfn "$dialer" "$work/com1"
    # Started straight, so that the wrapper's one child is the Windows program.
    bash "$windows/wine-test" "$windows/cli/dorvanex-cli.exe" write --port COM1 \
        --time-scale "$time_scale" --no-backup "$(e2e_wine_name "$run/written.dat")" \
        >"$run/write.out" 2>"$run/write.err" &
    local runner=$!
    await_line "$run/write.out" "/32768 bytes"
    local program
    program=$(pgrep -P "$runner")
    kill -INT "$program"
    await_line "$run/write.err" "scrittura in corso"
    kill -INT "$program"
    local status=0
    wait "$runner" || status=$?
    e2e_stop_dialer "$run"
    [ "$status" -eq 3 ] || e2e_fail "an interrupted write exited with $status: $(cat "$run/write.err")"
    local blocks
    blocks=$(sed -n 's/^.*write stopped after block \([0-9]*\) of 128.*$/\1/p' "$run/write.err")
    [ -n "$blocks" ] || e2e_fail "the interrupted write did not say where it stopped: $(cat "$run/write.err")"
    # After the write command: that many blocks, then the disconnect command.
    local after
    after=$(e2e_received "$run" | tr '\n' ' ' | sed -n 's/^.*41 54 26 53 0a 0d 00 //p')
    [ "${#after}" -eq $((blocks * 256 * 3 + 36)) ] ||
        e2e_fail "after the write command the dialer got $((${#after} / 3)) bytes, not $blocks blocks and the disconnect command"
    [ "${after: -36}" = "41 54 2b 50 43 5f 53 43 4f 4e 0a 0d " ] ||
        e2e_fail "the interrupted write did not end with the disconnect command"
    echo "e2e-cli: two Ctrl+C during the blocks: a warning, then the write stopped after block $blocks, the disconnect command, status 3"
}

# What ports says under Wine, with COM1 linked to a dialer and nothing else, and what --port
# says of a port that is not there.
ports() {
    local run="$work/ports"
    e2e_start_dialer "$run"
    ln -sfn "$dialer" "$work/com1"
    local expected
    expected=$(printf 'COM1  built-in serial port  can be opened\n'
        printf 'COM%d  no device\n' 2 3 4 5 6 7 8
        printf 'Serial ports the system reports:\n  COM1  built-in serial port  can be opened')
    [ "$(e2e_wine "$windows/cli/dorvanex-cli.exe" ports)" = "$expected" ] ||
        e2e_fail "ports said: $(e2e_wine "$windows/cli/dorvanex-cli.exe" ports)"
    local status=0
    e2e_wine "$windows/cli/dorvanex-cli.exe" read --port COM5 -o "$(e2e_wine_name "$run/x.dat")" \
        2>"$run/read.err" || status=$?
    [ "$status" -eq 1 ] && [ "$(cat "$run/read.err")" = "dorvanex-cli read: COM5: Unable to open com port (Error: 2) - no such device" ] ||
        e2e_fail "a read on COM5 exited with $status: $(cat "$run/read.err")"
    e2e_stop_dialer "$run"
    echo "e2e-cli: ports lists COM1 alone, a read on COM5 says the port is not there"
}

# Ctrl+C while a read waits for the handshake ends it at once: the disconnect command goes out
# and the program exits as Ctrl+C ends a console program (STATUS_CONTROL_C_EXIT, of which a
# Linux parent sees the low byte, 58), not with the 3 of a write stopped part-way.
interrupted_read() {
    local run="$work/interrupted-read"
    e2e_start_dialer "$run" --no-reply
    ln -sfn "$dialer" "$work/com1"
    bash "$windows/wine-test" "$windows/cli/dorvanex-cli.exe" read --port COM1 \
        -o "$(e2e_wine_name "$run/read.dat")" >"$run/read.out" 2>"$run/read.err" &
    local runner=$!
    await_line "$run/dialer.txt" "connect command"
    kill -INT "$(pgrep -P "$runner")"
    local status=0
    wait "$runner" || status=$?
    e2e_stop_dialer "$run"
    [ "$status" -eq 58 ] || e2e_fail "an interrupted read exited with $status: $(cat "$run/read.err")"
    [ "$(e2e_received "$run" | tr '\n' ' ')" = "$(printf '%s ' 41 54 2b 50 43 5f 43 4f 4e 4e 0a 0d \
        41 54 2b 50 43 5f 53 43 4f 4e 0a 0d)" ] ||
        e2e_fail "an interrupted read sent more than the connect and the disconnect command"
    [ ! -e "$run/read.dat" ] || e2e_fail "an interrupted read wrote its file"
    echo "e2e-cli: Ctrl+C during a read's handshake: the disconnect command, status 58 (STATUS_CONTROL_C_EXIT)"
}

e2e_wine_prefix

ports
transfers "$work/linux" linux
linux_dialer=$dialer
transfers "$work/windows" windows

e2e_received "$work/linux" >"$work/linux/received.bytes"
e2e_received "$work/windows" >"$work/windows/received.bytes"
[ -s "$work/linux/received.bytes" ] || e2e_fail "the Linux build's dialer received nothing"
same "what the dialer received" "$work/linux/received.bytes" "$work/windows/received.bytes"
same "what the dialer stored" "$work/linux/stored.img" "$work/windows/stored.img"
"$linux/cli/dorvanex-cli" encode "$work/linux/written.dat" -o "$work/written.img"
same "the written file's image and the stored one" "$work/written.img" "$work/windows/stored.img"
same "the file read" "$work/linux/read.dat" "$work/windows/read.dat"
same "the write's backup" "$work"/linux/written-backup-*.dat "$work"/windows/written-backup-*.dat
printed "$work/linux" "$linux_dialer" "$work/linux" >"$work/linux/printed.txt"
printed "$work/windows" COM1 "Z:/${work#/}/windows" >"$work/windows/printed.txt"
same "what the programs printed" "$work/linux/printed.txt" "$work/windows/printed.txt"

interrupted_write
interrupted_read
