#!/usr/bin/env python3
"""Writes the configuration file fixture sample.dat line by line from the file format table."""

CRLF = b"\r\n"

# Lines 1..27: marker, IdCode 7, VolumeRx 2, VolumeTx 9, fixed 1 1 1 1 3 3, flags 0 and 1,
# fixed 0, flags 2..5, fixed 0, flags 6 and 7, CompDelay 4, flags 8 and 9, fixed 0 0 0, flag 10.
# Flags set: 0, 2, 5, 6, 8, 10.
values = "A 7 2 9 1 1 1 1 3 3 1 0 0 1 0 0 1 0 1 0 4 1 0 0 0 0 1".split()
header = [v.encode() for v in values] + [b"#"] * 16


def record(name, number):
    return name.encode("cp1252").ljust(16) + number.encode("cp1252").ljust(24)


records = [record("", "")] * 1000
records[0] = record("MARIO", "0123456789")
records[1] = record("ANNA", "*12")
records[2] = record("PERCH\u00c8", "5551234")
records[999] = record("ULTIMO", "123456789012345678901234")

with open("sample.dat", "wb") as f:
    f.write(b"".join(line + CRLF for line in header + records))
