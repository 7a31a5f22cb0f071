#!/usr/bin/env python3
"""Writes the image fixtures reset.img and sample.img byte by byte from the layout table."""

SIZE = 32768


def header(id_code, vol_rx, vol_tx, delay, flags):
    """Offsets 0..26; flags is the eleven '0'/'1' characters in index order."""
    h = bytearray(b" " * 27)
    h[0:4] = b"A" + f"{id_code}{vol_rx}{vol_tx}".encode()
    h[4:10] = b"111133"
    h[12] = ord("0")
    h[17] = ord("0")
    h[20] = ord(str(delay))
    for flag, offset in enumerate([10, 11, 13, 14, 15, 16, 21, 19, 18, 22, 26]):
        h[offset] = ord(flags[flag])
    return h


def image(head, records):
    img = bytearray(b" " * SIZE)
    img[0:27] = head
    for block in range(8):
        img[512 + 32 * block] = ord("#")
    for slot, digits in records.items():
        img[768 + 32 * slot : 768 + 32 * slot + len(digits)] = digits
    return img


with open("reset.img", "wb") as f:
    f.write(image(header(1, 3, 3, 5, "00001000000"), {}))

with open("sample.img", "wb") as f:
    f.write(
        image(
            header(7, 2, 9, 4, "10100110101"),
            {
                0: b"0123456789*" + b"#" * 13,
                1: b"#" * 24,
                500: b"3#3 ",
                999: b"123456789012345678901234",
            },
        )
    )
