#!/usr/bin/env python3
"""Writes the sample catalog examples/sample.vrb and its cover pictures.

The catalog is laid out byte by byte in format 4.1: signature, header,
definitions block, movie records. Four movies: two link pictures by
relative names (one written with Windows backslashes), one links a picture
that does not exist, one has its picture stored already.
"""

import pathlib
import struct
import zlib

EXAMPLES = pathlib.Path(__file__).resolve().parent.parent / "examples"


def int32(value):
    return struct.pack("<i", value)


def string(text):
    data = text.encode("latin-1")
    return int32(len(data)) + data


def png(width, height, pixel):
    """A truecolour PNG; pixel(x, y) gives (r, g, b)."""

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def lighthouse(x, y):
    return (255, 255, 255) if 6 <= x <= 9 and y >= 3 else (40, 60, 140)


def harbour(x, y):
    return (20, 90, 160) if y >= 8 else (250, 200, 90)


def moon(x, y):
    return (240, 240, 200) if (x - 8) ** 2 + (y - 6) ** 2 <= 16 else (20, 20, 40)


SIGNATURE = " VRB_4.1 Vornique Reelbook 4.1.x   Images import, catalog 4.x    "
assert len(SIGNATURE) == 65

STUDIO = "Studio"  # the one custom field


def definitions_block():
    block = string("") + string("") + int32(1)
    block += string(STUDIO)
    block += string(STUDIO) + string("")  # FieldName, ExtraText1
    block += string("ftString") + string("") + string("")  # type, DefaultValue, ExtraText2
    block += bytes([0]) + b",\0\0\0" + bytes([0, 0, 0])  # option bytes
    block += string("")  # ExtraText3
    return block


def movie(number, label, title, year, picture, studio, stored=b""):
    record = b"".join(int32(v) for v in (number, 45000 + number, 70 + number, year, 95 + number, -1, -1, 1))
    record += int32(number % 13)  # ColorTag
    record += bytes([1])  # Checked
    texts = {
        "MediaLabel": label, "MediaType": "DVD", "Source": "Shop", "Borrower": "",
        "OriginalTitle": title, "TranslatedTitle": "", "Director": "A. Director", "Producer": "",
        "Country": "", "Category": "Drama", "Actors": "", "URL": "", "Description": "",
        "Comments": "Sample movie", "VideoFormat": "", "AudioFormat": "", "Resolution": "",
        "Framerate": "", "Languages": "English", "Subtitles": "", "Size": "",
    }
    record += b"".join(string(text) for text in texts.values())
    record += string(picture) + int32(len(stored)) + stored
    record += string(studio)  # values block: one string per definition
    return record


def main():
    covers = EXAMPLES / "covers"
    covers.mkdir(parents=True, exist_ok=True)
    (covers / "lighthouse.png").write_bytes(png(16, 12, lighthouse))
    (covers / "harbour.png").write_bytes(png(16, 12, harbour))

    catalog = SIGNATURE.encode("ascii")
    catalog += string("Sample catalog") + string("Made by scripts/make-example.py") + string("") + string("")
    catalog += definitions_block()
    catalog += movie(1, "DVD-01", "The Lighthouse Keeper", 1998, "covers/lighthouse.png", "North Pictures")
    catalog += movie(2, "DVD-02", "Northern Harbour", 2004, "covers\\harbour.png", "")
    catalog += movie(3, "DVD-03", "The Lost Reel", 1987, "covers/lost-reel.jpg", "Reel Works")
    catalog += movie(4, "DVD-04", "Paper Moon Garden", 2011, ".png", "", png(16, 12, moon))
    (EXAMPLES / "sample.vrb").write_bytes(catalog)


if __name__ == "__main__":
    main()
