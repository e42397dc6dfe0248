#!/usr/bin/env python3
"""plain_conversion.py SOURCE TARGET: the conversion written plainly, as the
benchmark's baseline for vrb-import.

Reads a catalog of format 3.1 to 4.1, stores every linked picture found at
its path as written (relative to the catalog's folder, backslashes read as
separators), logs one line per picture that cannot be read and removes it
from its movie, and writes the catalog as format 4.1. Custom values are
normalised as they are read, in the conventions of the environment's
locale. No name rules, no recovery after damage: a record that cannot be
read ends the movies.
"""

import datetime
import decimal
import locale
import os
import re
import struct
import sys
import time

CREDITS = {
    "4": "Images import, catalog 4.x    ",
    "3.5": "Images import, catalog 3.5    ",
    "3": "Images import, catalog 3.x    ",
}
SIGNATURES = {
    41: " VRB_4.1 Vornique Reelbook 4.1.x   " + CREDITS["4"],
    40: " VRB_4.0 Vornique Reelbook 4.0.x   " + CREDITS["4"],
    35: " VRB_3.5 Vornique Reelbook 3.5.x   " + CREDITS["3.5"],
    33: " VRB_3.3 Vornique Reelbook 3.3.x   " + CREDITS["3"],
    31: " VRB_3.1 Vornique Reelbook 3.1.x   " + CREDITS["3"],
}
TYPE_NAMES = ["ftString", "ftInteger", "ftReal", "ftBoolean", "ftDate", "ftList", "ftText", "ftUrl"]
FT_INTEGER, FT_REAL, FT_BOOLEAN, FT_DATE, FT_LIST = 1, 2, 3, 4, 5
MOVIE_TEXTS = 21  # MediaLabel to Size
INT32 = struct.Struct("<i")


class DamagedRecord(Exception):
    pass


class Reader:
    def __init__(self, data, position):
        self.data = data
        self.position = position

    def take(self, size):
        if self.position + size > len(self.data):
            raise DamagedRecord()
        part = self.data[self.position:self.position + size]
        self.position += size
        return part

    def int32(self):
        if self.position + 4 > len(self.data):
            raise DamagedRecord()
        (value,) = INT32.unpack_from(self.data, self.position)
        self.position += 4
        return value

    def byte(self):
        return self.take(1)[0]

    def string(self):
        size = self.int32()
        return self.take(size) if size > 0 else b""


def put_string(out, text):
    out.write(INT32.pack(len(text)))
    out.write(text)


# Numbers and dates in the locale's conventions.
locale.setlocale(locale.LC_ALL, "")
DECIMAL_SEPARATOR = locale.nl_langinfo(locale.RADIXCHAR)
if len(DECIMAL_SEPARATOR.encode()) != 1:
    DECIMAL_SEPARATOR = "."


def date_conventions(pattern):
    """The fields of a D_FMT pattern as (letter, padded), and the separator."""
    pattern = pattern.replace("%D", "%m/%d/%y").replace("%F", "%Y-%m-%d")
    found = re.findall(r"%([-_0^#EO]*)([demyY])", pattern)
    fields = [("d" if letter == "e" else letter.lower(), "-" not in flags and letter != "e")
              for flags, letter in found]
    between = [text.replace(" ", "") for text in re.split(r"%[-_0^#EO]*[demyY]", pattern)[1:-1]]
    if len(fields) != 3 or len({letter for letter, _ in fields}) != 3 or "" in between:
        return [("m", True), ("d", True), ("y", True)], "/"
    if len(between[0]) > 1 or len(between[1]) > 1:
        return fields, "/"
    return fields, between[0]


DATE_FIELDS, DATE_SEPARATOR = date_conventions(locale.nl_langinfo(locale.D_FMT))
CURRENT_YEAR = time.localtime().tm_year
NUMBER = re.compile(r" *([+-]?)(\d*)(?:" + re.escape(DECIMAL_SEPARATOR) + r"(\d*))?(?:[eE]([+-]?\d+))? *")
SEPARATOR = re.escape(DATE_SEPARATOR)
DATE = re.compile(r" *(\d+)" + SEPARATOR + r" *(\d+)(?:" + SEPARATOR + r" *(\d+))?(?:" + SEPARATOR + r")? *")


def parse_number(text):
    match = NUMBER.fullmatch(text.decode("latin-1"))
    if match is None or (match.group(2) == "" and match.group(3) is None):
        return None
    sign, whole, fraction, exponent = match.groups()
    return decimal.Decimal(sign + (whole or "0") + "." + (fraction or "0") + "E" + (exponent or "0"))


def integer_text(text):
    number = parse_number(text)
    if number is None:
        return b""
    if number.adjusted() > 19:
        return b""
    whole = int(number)  # towards zero
    return str(whole).encode() if -2**63 <= whole < 2**63 else b""


def real_text(text):
    number = parse_number(text)
    if number is None:
        return b""
    if number.adjusted() > 4932:  # beyond any 80-bit extended value
        return b""
    if number.adjusted() < -10:  # shown as 0.000 whatever follows
        number = decimal.Decimal(0).copy_sign(number)
    # As an 80-bit extended value holds it: 18 significant digits.
    with decimal.localcontext() as context:
        context.prec = 18
        context.rounding = decimal.ROUND_HALF_UP
        number = +number
    if abs(number) > decimal.Decimal("1.18973149535723177E4932"):
        return b""
    if abs(number) >= decimal.Decimal("1E18"):
        with decimal.localcontext() as context:
            context.prec = 15
            context.rounding = decimal.ROUND_HALF_UP
            digits = (+number).normalize().as_tuple()
        text = "".join(map(str, digits.digits))
        exponent = digits.exponent + len(text) - 1
        mantissa = text[0] + (DECIMAL_SEPARATOR + text[1:] if len(text) > 1 else "")
        return (("-" if digits.sign else "") + mantissa + "E" + str(exponent)).encode()
    fixed = number.quantize(decimal.Decimal("0.001"), rounding=decimal.ROUND_HALF_UP)
    if fixed == 0:
        fixed = abs(fixed)
    return str(fixed).replace(".", DECIMAL_SEPARATOR).encode()


def date_text(text):
    match = DATE.fullmatch(text.decode("latin-1"))
    if match is None:
        return b""
    numbers = [number for number in match.groups() if number is not None]
    order = [letter for letter, _ in DATE_FIELDS]
    if len(numbers) == 2:
        parts = dict(zip([letter for letter in order if letter != "y"], numbers))
        year = CURRENT_YEAR
    else:
        parts = dict(zip(order, numbers))
        year = int(parts["y"])
        if len(parts["y"]) <= 2:
            start = CURRENT_YEAR - 50
            year = start - start % 100 + year
            if year < start:
                year += 100
    try:
        day = datetime.date(year, int(parts["m"]), int(parts["d"]))
    except (ValueError, OverflowError):
        return b""
    shown = []
    for letter, padded in DATE_FIELDS:
        if letter == "y":
            shown.append("%04d" % day.year)  # four digits always: the century must survive
        else:
            shown.append(("%02d" if padded else "%d") % (day.day if letter == "d" else day.month))
    return DATE_SEPARATOR.join(shown).encode()


def normalize(value, field_type, allow_today):
    if value == b"" and field_type != FT_BOOLEAN:
        return b""
    if field_type == FT_INTEGER:
        return integer_text(value)
    if field_type == FT_REAL:
        return real_text(value)
    if field_type == FT_BOOLEAN:
        false = value in (b"", b"0", b"-1") or value.lower() == b"false"
        return b"" if false else b"True"
    if field_type == FT_DATE:
        if allow_today and value.lower() == b"today":
            return b"Today"
        return date_text(value)
    return value


def type_from_name(name):
    for code, type_name in enumerate(TYPE_NAMES):
        if code > 0 and name.upper() == type_name.upper().encode():
            return code
    return 0


def read_definitions(reader, version):
    info = [reader.string(), reader.string()]
    fields = {}  # by tag folded as the file's collation folds it (A-Z only)
    listed = []  # the tags folded, in the block's order: the order of every movie's values
    for _ in range(max(0, reader.int32())):
        tag = reader.string()
        listed.append(tag.lower())
        field = fields.setdefault(tag.lower(), {
            "tag": tag, "name": tag, "extra1": b"", "type": 0, "list": [], "list_options": b"\0\0\0\0",
            "default": b"", "extra2": b"", "byte0": 0, "char": 44, "byte2": 0, "byte3": 0, "byte4": 0,
            "extra3": b""})
        field["name"] = reader.string()
        if version >= 41:
            field["extra1"] = reader.string()
        field["type"] = type_from_name(reader.string())
        field["default"] = normalize(reader.string(), field["type"], True)
        if version >= 41:
            field["extra2"] = reader.string()
        field["byte0"] = reader.byte()
        if version >= 41:
            field["char"], field["byte2"], field["byte3"], field["byte4"] = reader.take(4)
            field["byte2"] = reader.byte()
            field["byte3"] = reader.byte()
        if field["char"] == 0:
            field["char"] = 44
        field["byte4"] = reader.byte()
        field["extra3"] = reader.string()
        if field["type"] == FT_LIST:
            field["list"] += [reader.string() for _ in range(max(0, reader.int32()))]
            if version >= 41:
                field["list_options"] = reader.take(4)
    return info, fields, listed


def write_definitions(out, info, fields):
    fields = [fields[key] for key in sorted(fields)]
    put_string(out, info[0])
    put_string(out, info[1])
    out.write(INT32.pack(len(fields)))
    for field in fields:
        for text in (field["tag"], field["name"], field["extra1"], TYPE_NAMES[field["type"]].encode(),
                     field["default"], field["extra2"]):
            put_string(out, text)
        out.write(bytes([field["byte0"], field["char"], field["byte2"], field["byte3"], field["byte4"],
                          field["byte2"], field["byte3"], field["byte4"]]))
        put_string(out, field["extra3"])
        if field["type"] == FT_LIST:
            out.write(INT32.pack(len(field["list"])))
            for item in field["list"]:
                put_string(out, item)
            out.write(field["list_options"])


def read_movie(reader, version, fields, listed):
    numbers = [reader.int32() for _ in range(8)]
    if version < 35 and numbers[2] != -1:
        numbers[2] *= 10
    if version >= 41:
        color = reader.int32()
        numbers.append(-(-color % 13) if color < 0 else color % 13)  # the sign kept, as C's %
    else:
        numbers.append(0)
    checked = reader.byte()
    texts = [reader.string()]
    texts += [reader.string(), reader.string()] if version >= 33 else [b"", b""]
    texts += [reader.string() for _ in range(MOVIE_TEXTS - 3)]
    picture = reader.string()
    size = reader.int32()
    data = reader.take(size) if size > 0 else None
    values = {}
    if version >= 40:
        for tag in listed:
            values[tag] = normalize(reader.string(), fields[tag]["type"], False)
    return {"numbers": numbers, "checked": checked, "texts": texts, "picture": picture, "data": data,
            "values": values}


def write_movie(out, movie, fields):
    out.write(struct.pack("<9i", *movie["numbers"]))
    out.write(bytes([movie["checked"]]))
    for text in movie["texts"]:
        put_string(out, text)
    put_string(out, movie["picture"])
    data = movie["data"] or b""
    out.write(INT32.pack(len(data)))
    out.write(data)
    for tag in sorted(fields):
        put_string(out, movie["values"].get(tag, b""))


def extension(picture):
    name_start = max(picture.rfind(b"\\"), picture.rfind(b":")) + 1
    dot = picture.rfind(b".")
    return picture[dot:] if dot >= name_start else b""


def store_picture(movie, folder):
    picture = movie["picture"]
    path = os.path.join(folder, os.fsdecode(picture.replace(b"\\", b"/")))
    try:
        with open(path, "rb") as file:
            movie["data"] = file.read()
        movie["picture"] = extension(picture)
    except OSError as error:
        movie["data"] = None
        movie["picture"] = b""
        print('Movie num=%d, label="%s", title="%s", picture="%s" : Cannot open file "%s". %s' % (
            movie["numbers"][0], movie["texts"][0].decode("latin-1"), movie["texts"][4].decode("latin-1"),
            picture.decode("latin-1"), os.path.abspath(path), error.strerror))


def main(source, target):
    with open(source, "rb") as file:
        data = file.read()
    head = data[:65]
    version = next((v for v, signature in SIGNATURES.items() if head == signature.encode()), None)
    if version is None:
        sys.exit('Unable to load file "%s": Cannot identify file type from header' % source)
    reader = Reader(data, 65)
    try:
        header = [reader.string(), reader.string()]
        if version < 35:
            reader.string()
        header += [reader.string(), reader.string()]
        info, fields, listed = read_definitions(reader, version) if version >= 40 else ([b"", b""], {}, [])
    except DamagedRecord:
        sys.exit('Unable to load file "%s": Stream read error' % source)
    movies = []
    try:
        while reader.position < len(data):
            movies.append(read_movie(reader, version, fields, listed))
    except DamagedRecord:
        pass
    folder = os.path.dirname(os.path.abspath(source))
    for movie in movies:
        if movie["data"] is None and movie["picture"]:
            store_picture(movie, folder)
    with open(target, "wb") as out:
        out.write(SIGNATURES[41].encode())
        for text in header:
            put_string(out, text)
        write_definitions(out, info, fields)
        for movie in movies:
            write_movie(out, movie, fields)
        out.flush()
        os.fsync(out.fileno())
    print("Conversion finished successfully")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: plain_conversion.py SOURCE TARGET")
    main(sys.argv[1], sys.argv[2])
