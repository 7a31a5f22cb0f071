#!/usr/bin/env python3
"""Writes the hand-made seeds of the receive fuzz target into fuzz_receive/.

A script is read byte by byte (tests/fuzz/fuzz_receive.cpp): the first byte picks the state to
start in, then each step is one byte that picks what happens, followed by that step's own bytes.
"""

import os

# First byte, modulo 8.
IDLE, SIGNAL_WATCH, READ_HANDSHAKE, WRITE_HANDSHAKE, READING, AFTER_READ, WHOLE_WRITE, PORT = range(8)

# Step byte, modulo 13; 8 and above is a raw chunk.
REPLY, SIGNAL, IMAGE_PREFIX, UNMARKED_IMAGE, WAIT, RESET, ENTER, FLOOD, CHUNK = range(9)

# Between the blocks of a write, modulo 8.
NESTED_RESET, NESTED_SIGNAL_LEGGI, NESTED_FLOOD, NESTED_SIGNAL, NESTED_CHUNK = range(5)
NESTED_NOTHING = 7


def chunk(text):
    return bytes([CHUNK, len(text)]) + text


def signal(rest):
    """'+CSQ: ' followed by up to 7 bytes of the line."""
    return bytes([SIGNAL, len(rest)]) + rest


def wait(milliseconds):
    return bytes([WAIT, milliseconds // 50])


def flood(kib, pattern):
    return bytes([FLOOD, kib - 1, len(pattern) - 1]) + pattern


SEEDS = {
    # Readings of one and two digits, one split over two events, and one without digits.
    "signal-lines": bytes([SIGNAL_WATCH])
    + chunk(b"+CSQ: 18,99\r\n")
    + signal(b"5,99\r\n\r")
    + chunk(b"\r\n+CSQ: 2")
    + chunk(b"1,99\r\n")
    + signal(b"ab,99\r\n"),
    # The reply in two parts, the read start, then a whole image with its marker.
    "handshake-then-image": bytes([READ_HANDSHAKE])
    + chunk(b"AT+Con")
    + chunk(b"nesso\r\n")
    + wait(5000)
    + bytes([IMAGE_PREFIX, 210]),
    # An image without its marker, then a flood that keeps the message repeating, then Reset.
    "refused-image-flood": bytes([READING, UNMARKED_IMAGE])
    + flood(64, b"+CSQ: 1")
    + bytes([RESET]),
    # A whole write with readings, a flood and the signal Leggi between its blocks.
    "write-with-input": bytes([WHOLE_WRITE, NESTED_SIGNAL, 6])
    + b"18,99\r"
    + bytes([NESTED_NOTHING, NESTED_FLOOD, 40, 0])
    + b"x"
    + bytes([NESTED_SIGNAL_LEGGI, NESTED_CHUNK, 5])
    + b"+CSQ:"
    + bytes([NESTED_RESET]),
    # Readings kept after a read, then Scrivi and its reply.
    "after-read-then-scrivi": bytes([AFTER_READ])
    + chunk(b"+CSQ: 12,99\r\n") * 3
    + bytes([ENTER, WRITE_HANDSHAKE, REPLY])
    + wait(5000),
    # No reply: the failure path, then a late reply.
    "no-reply": bytes([WRITE_HANDSHAKE]) + wait(6000) + bytes([REPLY]),
}


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fuzz_receive")
    os.makedirs(folder, exist_ok=True)
    for name, script in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(script)


if __name__ == "__main__":
    main()
