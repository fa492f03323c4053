#!/usr/bin/env python3
"""Writes packaging/windows/taiyi.ico from the program's PNG icons (packaging/icons/).

Each size goes into the icon file as a PNG image, which Windows Vista and later read.
Run by hand when the icons change:  tools/gen_windows_icon.py
"""
import pathlib
import struct

root = pathlib.Path(__file__).resolve().parent.parent
sizes = [16, 24, 32, 48, 64, 128, 256]
images = [(root / f"packaging/icons/taiyi-{size}.png").read_bytes() for size in sizes]

header = struct.pack("<HHH", 0, 1, len(images))
offset = len(header) + 16 * len(images)
entries = b""
for size, png in zip(sizes, images):
    width, height = struct.unpack(">II", png[16:24])
    assert (width, height) == (size, size), f"taiyi-{size}.png is {width}x{height}"
    entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(png), offset)
    offset += len(png)
(root / "packaging/windows/taiyi.ico").write_bytes(header + entries + b"".join(images))
