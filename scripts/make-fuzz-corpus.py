#!/usr/bin/env python3
"""Writes the loader fuzzer's seed corpus to fuzz/corpus/.

Small catalogs of all five formats, laid out byte by byte: every custom
field type with default values and movie values (4.0 and 4.1), stored and
linked pictures, and the quirks a reader has to survive (tags that differ
only in case, a zero option character, colour tags beyond 12, a Checked
byte of 2, negative and zero picture sizes, a cut last record). The seeds
are committed; run this again after changing it.
"""

import pathlib
import struct

CORPUS = pathlib.Path(__file__).resolve().parent.parent / "fuzz" / "corpus"

PRODUCT = " Vornique Reelbook "
CREDIT_4X = "Images import, catalog 4.x    "
CREDIT_35 = "Images import, catalog 3.5    "
CREDIT_3X = "Images import, catalog 3.x    "


def signature(version):
    tag = {41: "4.1", 40: "4.0", 35: "3.5", 33: "3.3", 31: "3.1"}[version]
    credit = CREDIT_4X if version >= 40 else CREDIT_35 if version == 35 else CREDIT_3X
    text = " VRB_" + tag + PRODUCT + tag + ".x   " + credit
    assert len(text) == 65
    return text.encode("ascii")


def int32(value):
    return struct.pack("<i", value)


def byte(value):
    return bytes([value])


def string(text):
    data = text if isinstance(text, bytes) else text.encode("latin-1")
    return int32(len(data)) + data


class Definition:
    def __init__(self, tag, type_name, default="", list_values=(), option_char=",", list_options=b"\1\2\3\4"):
        self.tag = tag
        self.type_name = type_name
        self.default = default
        self.list_values = list_values
        self.option_char = option_char
        self.list_options = list_options

    def record(self, version):
        is_list = self.type_name.upper() == "FTLIST"
        out = string(self.tag + " name")  # FieldName
        if version >= 41:
            out += string("extra 1")  # ExtraText1
        out += string(self.type_name) + string(self.default)
        if version >= 41:
            out += string("extra 2")  # ExtraText2
        out += byte(7)  # OptionByte0
        if version >= 41:
            # OptionChar, OptionByte2..4, then OptionByte2 and 3 again
            out += self.option_char.encode("latin-1") + b"\x11\x22\x33" + b"\x11\x22"
        out += byte(0x33)  # OptionByte4
        out += string("extra 3")  # ExtraText3
        if is_list:
            out += int32(len(self.list_values)) + b"".join(string(v) for v in self.list_values)
            if version >= 41:
                out += self.list_options
        return out


def definitions_block(definitions, version):
    out = string("custom info 1") + string("custom info 2") + int32(len(definitions))
    for d in definitions:
        out += string(d.tag) + d.record(version)
    return out


def header(version, definitions):
    out = signature(version) + string("Info 1") + string("Info 2")
    if version < 35:
        out += string("discarded")
    out += string("Info 3") + string("Info 4")
    if version >= 40:
        out += definitions_block(definitions, version)
    return out


TEXT_MEMBERS = ["Borrower", "OriginalTitle", "TranslatedTitle", "Director", "Producer", "Country",
                "Category", "Actors", "URL", "Description", "Comments", "VideoFormat", "AudioFormat",
                "Resolution", "Framerate", "Languages", "Subtitles", "Size"]


def movie(version, number, picture="", stored=None, values=(), color=3, checked=1, rating=75,
          picture_size=None, title=None):
    out = b"".join(int32(v) for v in (number, 36000 + number, rating, 1990 + number, 100 + number, 4000, 192, 1))
    if version >= 41:
        out += int32(color)
    out += byte(checked) + string("DVD-%02d" % number)
    if version >= 33:
        out += string("DVD") + string("Shop")
    for member in TEXT_MEMBERS:
        text = title if member == "OriginalTitle" and title is not None else "%s %d" % (member, number)
        out += string(text)
    data = stored or b""
    out += string(picture) + int32(len(data) if picture_size is None else picture_size) + data
    if version >= 40:
        out += b"".join(string(v) for v in values)
    return out


PICTURE = bytes(range(0, 256, 7)) + b"\x89PNG\r\n\x1a\n"

ALL_TYPES = [  # sorted by tag without regard to case, as the writer lists them
    Definition("Bitrate", "ftReal", "2.5"),
    Definition("Bought", "ftDate", "today"),
    Definition("Format", "ftList", "DVD", ("DVD", "Blu-ray", "DVD")),
    Definition("Memo", "ftMemo", "unknown type name reads as a string"),
    Definition("Notes", "ftText", "line 1\r\nline 2"),
    Definition("Rank", "FTINTEGER", "12.9"),
    Definition("Seen", "ftBoolean", "yes"),
    Definition("Studio", "ftString", ""),
    Definition("Web", "ftUrl", "http://example.invalid/"),
]

# One value per definition, in the order above.
VALUES = [
    ["2,5", "12/25/1999", "Blu-ray", "memo", "text", "-3.7", "True", "North Pictures", "http://a.invalid"],
    ["1e18", "7/4", "", "", "", "9223372036854775808", "FALSE", "", ""],
    ["-0.0001", "today", "VHS", "", "", " 42 ", "-1", "\xe9t\xe9", ""],
]


def full_catalog(version):
    out = header(version, ALL_TYPES)
    out += movie(version, 1, ".png", PICTURE, VALUES[0])
    out += movie(version, 2, "covers\\linked.jpg", None, VALUES[1], color=12, checked=0, rating=-1)
    out += movie(version, 3, "", None, VALUES[2], color=0, rating=0)
    return out


def quirks_catalog():
    version = 41
    definitions = [
        Definition("alpha", "ftList", "", ("x",), option_char="\0"),
        Definition("ALPHA", "ftList", "", ("y", "z")),  # collapses into alpha
        Definition("Zeta", "ftBoolean", "0", option_char="\0"),
    ]
    out = header(version, definitions)
    out += movie(version, 1, ".jpg", PICTURE[:5], ["x", "y", "True"], color=27, checked=2)
    out += movie(version, -2, "linked.jpg", None, ["", "", ""], color=-14, picture_size=0)
    out += movie(version, 3, "negative.jpg", None, ["", "", "no"], color=13, picture_size=-5)
    cut = movie(version, 4, ".gif", PICTURE, ["a", "b", "c"])
    return out + cut[: len(cut) // 2]


def unsorted_tags_catalog():
    version = 41
    definitions = [Definition("b", "ftInteger"), Definition("a", "ftString")]
    return header(version, definitions) + movie(version, 1, "", None, ["5", "text"])


def seeds():
    yield "v41-all-types.vrb", full_catalog(41)
    yield "v40-all-types.vrb", full_catalog(40)
    for version in (35, 33, 31):
        body = header(version, [])
        body += movie(version, 1, ".bmp", PICTURE[:9], rating=7)
        body += movie(version, 2, "c:\\covers\\two.jpg", rating=-1)
        yield "v%d.vrb" % version, body
    yield "v41-empty.vrb", header(41, [])
    yield "v41-quirks.vrb", quirks_catalog()
    yield "v41-unsorted-tags.vrb", unsorted_tags_catalog()
    yield "signature-only.vrb", signature(41)
    yield "no-catalog.vrb", b"VRB_4.1 is not at the start"


def main():
    CORPUS.mkdir(parents=True, exist_ok=True)
    for name, data in seeds():
        (CORPUS / name).write_bytes(data)


if __name__ == "__main__":
    main()
