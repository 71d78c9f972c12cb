#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

    python3 fuzz/make_corpus.py --build build

BUILD is an ordinary build of the library (its shared library, its installation tree,
talvek-uct-writer, talvek-ust-writer and talvek-msg-compiler). The seeds come from the
sample data: the mapping sources of data/charsets/ (small tables written by the build's table
writer from a few lines of each, and text the library itself converts into every character
set), the sort table sources of data/collate/ (the small dictionary tables of the tree, and
small tables written by the sort table writer from a few lines of each binary-order source),
the characters of data/upstream/ucd/3.1.0/UnicodeData.txt with decompositions and digit
values, the edge cases of the tests (overlong and cut UTF-8, lone surrogates, values past
U+10FFFF), and the message sources of data/locales/ with the files compiled from them.

Every seed starts with the choice bytes its target reads first (see the comment at the top
of each fuzz/<target>.cpp); the converter a conversion seed names is its index in the
target's list: the tables of the installation tree by name, sorted, then the registry rows
of src/convert/registry.cpp in their order, without the row of tables named by the caller.
A collation seed names its collation by its index among the rows of
src/collate/builtin_collations.cpp that it takes (the built-in rows, or the file-based rows
after the use by table name), in their order.
Running the script again gives the same files.
"""
import argparse
import ctypes
import os
import re
import shutil
import struct
import subprocess
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
CORPUS = REPO / "fuzz" / "corpus"

# Text in many scripts: every converter keeps some of it and substitutes the rest.
SAMPLE = ("Hello, w\u00f6rld! \\~ \u00a5\u203e \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac "
          "\u041a\u0438\u0440\u0438\u043b\u043b\u0438\u0446\u0430 \u65e5\u672c\u8a9e\u306e"
          "\u30c6\u30ad\u30b9\u30c8 \u4e2d\u6587 \ud55c\uad6d\uc5b4 \uff76\uff80\uff76\uff85 "
          "\uff21\uff22\uff23 \u20ac \u0e44\u0e17\u0e22 \u05e2\u05d1 \u0639\u0631\u0628\u064a "
          "\ue000\U00020000")

# UTF-8 edge cases of the text tests.
UTF8_EDGES = [b"\xc0\xaf", b"\xe0\x80\xaf", b"\xf0\x80\x80\xaf", b"\xed\xa0\x80",
              b"\xed\xa0\x80\xed\xb0\x80", b"\xf4\x8f\xbf\xbf", b"\xf4\x90\x80\x80", b"\xe2\x82",
              b"\x80\x80A", b"\xf8\x88\x80\x80\x80", b"\xef\xbf\xbd\xef\xbf\xbf", b"\xc2"]

# The table a table-driven id reads (checked against the library below), for the loader's
# seeds of each family.
FAMILY_TABLES = {6: "sjis", 7: "sjis", 9: "euccns", 10: "eucgb", 932: "cp932", 936: "cp936",
                 949: "cp949", 950: "cp950", 48: "gb18030", 300: "cp300", 930: "cp300",
                 835: "cp835", 937: "cp835", 834: "cp834"}


def utf16le(text):
    return text.encode("utf-16-le", "surrogatepass")


def registry_ids():
    """The registry rows' ids and built-in flags, in order."""
    header = (REPO / "src/convert/registry.h").read_text()
    named = {m[1]: int(m[2]) for m in re.finditer(r"constexpr int32_t (\w+) = (-?\d+);", header)}
    source = (REPO / "src/convert/registry.cpp").read_text()
    block = source[source.index("constexpr Row rows[]"):]
    block = block[:block.index("};")]
    rows = [(int(named.get(m[1], m[1])), int(m[2]))
            for m in re.finditer(r"\{encoding_\w+, (-?\w+), (\d),", block)]
    assert rows, "no registry rows found"
    return [(i, b) for i, b in rows if i != named["generic_table_id"]]


class Library:
    """The public conversion functions of the built library."""

    def __init__(self, build):
        self.lib = ctypes.CDLL(str(build / "src/exports/libtalvekuni.so"))
        self.lib.uniconv_unistreamToS.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int,
                                                  ctypes.c_char_p, ctypes.c_void_p,
                                                  ctypes.c_void_p]
        self.lib.uniconv_unistreamFromS.argtypes = [ctypes.c_void_p, ctypes.c_char_p,
                                                    ctypes.c_int, ctypes.c_char_p,
                                                    ctypes.c_void_p, ctypes.c_void_p]

    def handle(self, charset_id):
        handle = ctypes.c_void_p()
        result = self.lib.uniconv_HandleGet(charset_id, ctypes.byref(handle))
        return handle if result == 1 else None

    def handle_of_table(self, name):
        request = (ctypes.c_uint32 * 3)()
        self.lib.i18nuni_RequestSetDefaults(request)
        handle = ctypes.c_void_p()
        result = self.lib.uniconv_HandleGetU(-2, request, None, utf16le(name) + b"\0\0",
                                             ctypes.byref(handle))
        return handle if result == 1 else None

    def from_unicode(self, handle, text):
        units = utf16le(text) + b"\0\0"
        out = ctypes.create_string_buffer(4 * len(units) + 8)
        count = ctypes.c_int()
        self.lib.uniconv_unistreamToS(handle, out, len(out), units, None, ctypes.byref(count))
        return out.raw[:max(count.value - 1, 0)]

    def to_unicode(self, handle, data):
        out = ctypes.create_string_buffer(2 * len(data) + 8)
        count = ctypes.c_int()
        self.lib.uniconv_unistreamFromS(handle, out, len(out) // 2, data + b"\0", None,
                                        ctypes.byref(count))
        return out.raw[:2 * max(count.value - 1, 0)]


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def conversion_seeds(library, tables, rows):
    """Seeds of to_utf16, from_utf16 and streams: the sample text in each character set."""
    choices = [("table-" + t, lambda t=t: library.handle_of_table(t)) for t in tables]
    choices += [("id%d" % i, lambda i=i: library.handle(i)) for i, _ in rows]
    # Every registry row, and a few tables by name.
    picked = [(k, c) for k, c in enumerate(choices) if not c[0].startswith("table-") or
              c[0] in ("table-cp1252", "table-cp037", "table-cp932", "table-koi8")]
    for n, (index, (label, get_handle)) in enumerate(picked):
        handle = get_handle()
        if handle is None:
            raise SystemExit("no handle for " + label)
        data = library.from_unicode(handle, SAMPLE)
        units = library.to_unicode(handle, data) + utf16le("\ud800x\udc00")
        library.lib.uniconv_HandleFree(handle)
        size = (3, 7, 0xF0)[n % 3]
        write("to_utf16", label, bytes([index, n & 1, size]) + data)
        write("from_utf16", label, bytes([index, n & 1, size, n & 15]) + units)
        plan = bytes([2, 5, 1, 9, 3, 0xF0]) + bytes([3, 17, 40, 41, 90, 200])
        mode = 2 * (n & 1)
        write("streams", label, bytes([index, mode]) + plan + (units if mode else data))


def utf8_seeds():
    text = SAMPLE.encode("utf-8")
    write("utf8_readers", "sample", bytes([25, 40, 3]) + text)
    write("utf8_readers", "sample-small", bytes([4, 200, 1]) + text)
    for n, edge in enumerate(UTF8_EDGES):
        write("utf8_readers", "edge%02d" % n, bytes([n % 5, len(edge) + 1, n % 3]) + b"a" + edge)
    values = [ord(c) for c in SAMPLE] + [0xD800, 0xDFFF, 0xFFFF, 0x10FFFF, 0x110000, 0xFFFFFFFF]
    for n, size in enumerate((25, 3, 8)):
        chosen = values[n::2] if n else values
        write("utf32_readers", "values%d" % n, bytes([size]) + struct.pack("<%dI" % len(chosen),
                                                                           *chosen))
    write("utf32_readers", "units", bytes([9]) + utf16le(SAMPLE + "\ud800\udc00\udc00"))


def charset_name_seeds():
    names = ["utf-8", "UTF-16BE", "utf-16le", "iso-10646-ucs-2", "Shift_JIS", "euc-jp",
             "windows-31j", "gb2312", "cp1252", "IBM037", "windows-1250", "ISO-8859-1",
             "iso_8859-1:1987", "latin-8859-15", "ansi_x3.4-1968", "macintosh", "hp-roman8",
             "cp850", "cp437", "ibm-9999", "cp36"]
    ids = [0, 1, 37, 437, 850, 1140, 1252, 1999, 2000, -1, -4]
    for n, name in enumerate(names):
        charset_id = ids[n % len(ids)] & 0xFFFFFFFF
        write("charset_names", "name%02d" % n,
              bytes([n % 20]) + struct.pack(">I", charset_id) + name.encode())


def unicode_data():
    for line in (REPO / "data/upstream/ucd/3.1.0/UnicodeData.txt").read_text().splitlines():
        fields = line.split(";")
        yield int(fields[0], 16), fields


def character_seeds():
    canonical, compatibility, digits, marks = [], [], [], []
    for code, fields in unicode_data():
        if 0xD800 <= code <= 0xDFFF:
            continue
        decomposition = fields[5]
        if decomposition.startswith("<"):
            compatibility.append(code)
        elif decomposition:
            canonical.append(code)
        if fields[6]:
            digits.append(code)
        if fields[3] != "0":
            marks.append(code)
    texts = {
        "canonical": canonical[::60],
        "compatibility": compatibility[::200] + [0xFDFA],
        "marks": [0x61] + marks[::40] + [0x62, 0x316, 0x301, 0x328],
        "hangul": [0xAC00, 0x1100, 0x1161, 0x11A8, 0xD7A3, 0x1112, 0x1175],
        "supplementary": [0x1D15E, 0x1D164, 0x2F800, 0x10400, 0x61, 0xD800],
        "ascii": [ord(c) for c in "Hello, world: Caf\u00e9 \uff21\uff22"],
    }
    for n, (label, codes) in enumerate(sorted(texts.items())):
        text = "".join(chr(c) for c in codes)
        for form in (1, 2, 3, 4):
            write("normalizer", "%s-form%d" % (label, form),
                  bytes([form, (3, 25, 7, 12)[(n + form) % 4]]) + utf16le(text))
    words = {
        "digits": "".join(chr(c) for c in digits[::7]),
        "latin": "Robert Rupert Tymczak Pfister Ashcraft",
        "thai": "\u0e2a\u0e21\u0e0a\u0e32\u0e22 \u0e40\u0e1b\u0e47\u0e19",
        "case": "\u00c0\u00e0\u01c5\u0130\u0131\U00010400\U00010428\uff21\uff41",
        "width": "\uff76\uff9e\uff8a\uff9f\u3000\uff10\uffe5",
        "hex": "0123456789abcdefABCDEF\uff10\uff41",
    }
    for n, (label, text) in enumerate(sorted(words.items())):
        write("character_functions", label,
              bytes([2 + n * 3, n * 5, n, 7 + n]) + struct.pack(">I", 0x12345 * (n + 1)) +
              utf16le(text))


def table_seeds(build, library, rows):
    """Seeds of the loader: small tables written from a few lines of each mapping source,
    each by table name and, for the families, through an id that reads that table."""
    uses = [None] + [i for i, built_in in rows if not built_in]
    writer = build / "tools/uct_writer/talvek-uct-writer"
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        tree = scratch / "root" / "charsets" / "unicode"
        tree.mkdir(parents=True)
        os.environ["TALVEKTEST"] = str(scratch / "root")

        def small_table(name):
            lines = (REPO / "data/charsets" / (name + ".map")).read_text().splitlines()
            header = [l for l in lines if l.startswith("#")]
            body = [l for l in lines if l and not l.startswith("#")]
            # Some single bytes, then the first codes of the first pages of double bytes.
            wide = [l for l in body if len(l.split()[0]) > 4]
            chosen = list(dict.fromkeys(body[:40] + wide[:60:3]))
            source = scratch / (name + ".map")
            source.write_text("\n".join(header + chosen) + "\n")
            table = scratch / (name + ".uct")
            subprocess.run([str(writer), str(source), str(table)], check=True)
            return table.read_bytes()

        def seed(label, use, flags, table):
            sample = SAMPLE.encode("utf-8")[:24]
            write("table_loader", label, bytes([use, flags, 5, len(sample)]) + sample + table)

        for n, name in enumerate(["cp1252", "cp037", "koi8", "iso88597", "cp864", "mac"]):
            seed("name-" + name, 0, n & 1, (build / "root/charsets/unicode" /
                                            (name + ".uct")).read_bytes())
        for n, (charset_id, name) in enumerate(sorted(FAMILY_TABLES.items())):
            table = small_table(name)
            # The id must read this table: with only it in the tree the handle is granted.
            shutil.copy(scratch / (name + ".uct"), tree / (name + ".uct"))
            handle = library.handle(charset_id)
            if handle is None:
                raise SystemExit("id %d does not read %s" % (charset_id, name))
            library.lib.uniconv_HandleFree(handle)
            library.lib.uniconv_CvtCacheClear()
            (tree / (name + ".uct")).unlink()
            seed("id%d-%s" % (charset_id, name), uses.index(charset_id), n & 1, table)
            seed("name-small-" + name, 0, n & 1, table)
        del os.environ["TALVEKTEST"]


def collation_rows():
    """The ids and built-in flags of the built-in collation table's rows, in order."""
    source = (REPO / "src/collate/builtin_collations.cpp").read_text()
    block = source[source.index("constexpr CollationRow collation_rows[]"):]
    block = block[:block.index("};")]
    rows = [(int(m[1]), int(m[2])) for m in re.finditer(r"\{(\d+), \d+, ([01]),", block)]
    assert rows, "no collation rows found"
    return rows


# Text for the collations: accents and case, contractions, Thai reordering, ignorable
# characters, marks in both orders, Hangul, ideographs, surrogates.
COLLATION_PAIRS = [
    ("a-b", "-ab"), ("c\u00f4te", "cot\u00e9"), ("coop", "co-op"), ("chico", "cz"),
    ("llama", "luz"), ("csak", "cukor"), ("\u00e6on", "aeon"), ("Stra\u00dfe", "strasse"),
    ("\u0e40\u0e01", "\u0e01\u0e40"), ("\u0ec0\u0e81", "\u0e81"),
    ("\u0026\u2016", "\u0026\u0313\u2016"), ("a\u0302\u0301", "a\u0301\u0302"),
    ("x\u0308\u0301", "\u0301a"), ("\u0418\u0306", "\u0419"), ("\uac00\uac01", "\u1100\u1161"),
    ("\u4e00\U00020000", "\u4e01"), ("\ud800x\udc00", "\uffff"), ("a b", "ab"),
    ("\u00c5ngstr\u00f6m", "Angstrom"), ("\u0451\u0436", "\u0435\u0436"), ("\u0131", "I"),
    ("\u3042\u30a2\uff71", "\u3041"),
]

# Marks for the combining-sequence lookup: a first mark with sequences and the marks after it.
MARKS = ["\u0302\u0301", "\u0308\u0301\u0300", "\u0301", "\u0323\u0302", "\u0300\u0300\u0300"]


def collation_seeds():
    built_in = [i for i, b in collation_rows() if b]
    for n, (first, second) in enumerate(COLLATION_PAIRS):
        for k in range(2):
            index = (2 * n + k) % len(built_in)
            marks = MARKS[(n + k) % len(MARKS)]
            text = utf16le(marks + first) if k else utf16le(first)
            units = text + utf16le(second)
            # The target cuts the units at count * byte // 255: the byte that cuts after text.
            cut = -(-(len(text) // 2) * 255 // (len(units) // 2))
            sizes = bytes([(3, 7, 0xF0)[(n + k) % 3], (2, 9, 0xF0)[n % 3]])
            write("comparison", "id%d-%02d%s" % (built_in[index], n, "ab"[k]),
                  bytes([index, (n + k) % 6]) + sizes + bytes([cut, 1 + (n + k) % 4]) + units)


def sort_table_seeds(build):
    """Seeds of the sort-table loader: the small tables of the tree, through every file-based
    id whose row names them, and small tables written from a few lines of each binary-order
    source, by name and through an id."""
    file_ids = [i for i, b in collation_rows() if not b]
    source = (REPO / "src/collate/builtin_collations.cpp").read_text()
    names = {int(m[1]): m[2]
             for m in re.finditer(r"\{(\d+), \d+, 0, [^{}]*\"(\w+)\"\}", source)}
    writer = build / "tools/ust_writer/talvek-ust-writer"
    # The loader reads its sample text most significant byte first.
    sample = "Ab\u00e7\u0131\u0451\u3042\u4e00".encode("utf-16-be")

    def seed(label, use, given, table):
        write("sort_table_loader", label, bytes([use, given, len(sample) // 2]) + sample + table)

    for n, collation_id in enumerate(file_ids):
        path = build / "root/collate/unicode" / (names[collation_id] + ".ust")
        if path.stat().st_size < 4096:
            seed("id%d-%s" % (collation_id, names[collation_id]), 1 + n, n & 1, path.read_bytes())
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        for n, collation_id in enumerate(file_ids):
            name = names[collation_id]
            lines = (REPO / "data/collate" / (name + ".src")).read_text().splitlines()
            if not name.endswith(("bin", "bn")):
                continue
            # The first 16 weights of the first two pages, each page only as wide as they are.
            body, pages = ["table " + name], 0
            for i, line in enumerate(lines):
                if not line.startswith("page "):
                    continue
                following = lines[i + 1:]
                end = next((k for k, l in enumerate(following) if l.startswith("page ")),
                           len(following))
                weights = [l for l in following[:end] if l.startswith("U+")][:16]
                lows = [int(l[4:6], 16) for l in weights]
                body.append("page %s first %02X last %02X" % (line.split()[1], min(lows),
                                                              max(lows)))
                body += weights
                pages += 1
                if pages == 2:
                    break
            (scratch / (name + ".src")).write_text("\n".join(body) + "\n")
            table = scratch / (name + ".ust")
            subprocess.run([str(writer), str(scratch / (name + ".src")), str(table)], check=True)
            seed("small-%s" % name, 0, n & 1, table.read_bytes())
            seed("id%d-small-%s" % (collation_id, name), 1 + n, (n + 1) & 1, table.read_bytes())


def composition_seeds():
    # Choice bytes: tag, last index, argument number, output size, argument count; then the
    # arguments' units, each ended by 0, and the template.
    templates = ["Table %1 has %2 rows in %3.", "%9%%%1%", "\u0966%\u0661 %\u0e52 100%",
                 "%1%1%1%1%1%1%1%1"]
    for i, template in enumerate(templates):
        arguments = ["orders", "12 345", "日本"]
        units = "".join(a + "\0" for a in arguments) + template
        write("composition", f"template-{i}", bytes([1, 5, 3, 20 + 9 * i, 3]) + utf16le(units))


def shaping_seeds():
    # Choice bytes: output size, alphabet (1: picked units, 0: raw units); then the text.
    arabic = "\u0628\u064e\u0627\u0628 \u0644\u0627 \u0633\u0644\u0627\u0645 \u0640\u0628\u200d 12"
    write("shaping", "arabic", bytes([0xF0, 0]) + utf16le(arabic))
    write("shaping", "arabic-small", bytes([4, 0]) + utf16le(arabic))
    write("shaping", "forms", bytes([0xF0, 0]) + utf16le("\ufe91\ufe8d\ufe8f\ufefb\ufe70\ufe80"))
    write("shaping", "picked", bytes([6, 1]) + bytes(range(0, 39)))


def compression_seeds():
    # Choice byte: output size; then bytes read both as compressed input and as UTF-16 units.
    write("compression", "sample", bytes([0xF0]) + utf16le(SAMPLE))
    write("compression", "sample-small", bytes([5]) + utf16le(SAMPLE))
    # A compact run (marker, header 0x0006, "abcdef") and RCSU window and quote tags.
    write("compression", "compact-run", bytes([0xF0]) + utf16le("\uffff\u0006\u6162\u6364\u6566x"))
    write("compression", "rcsu-tags", bytes([8]) + bytes([0x41, 0x11, 0xB0, 0x01, 0x80, 0x0F,
                                                          0x30, 0x42, 0xE0, 0x00, 0x41]))


def message_seeds(build):
    """Seeds of the message compiler (the sources of data/locales/ and a few edge cases) and
    of the message loader (the files compiled from them, their times fixed so that the seeds
    stay the same)."""
    compiler = build / "tools/msg_compiler/talvek-msg-compiler"
    sources = sorted((REPO / "data/locales").glob("*/*/*.msg"))
    edges = {
        "escapes": "@list-separator ;\nk = a\\lb\\tc\\n\\u00E9\\uD83D\\uDE00\n\\ lead = trail\\ \n",
        "sections": "top = 1\n[b]\n[a]\nk = in a\n[b]\nk = in b\n[]\nlast = 2\n[empty]\n",
    }
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        for n, source in enumerate(sources):
            label = source.parent.parent.name + "-" + source.stem
            text = source.read_bytes()
            write("message_compiler", label, text)
            fixed = scratch / (label + ".msg")
            fixed.write_bytes(b"@created 0\n@modified 0\n" + text)
            table = scratch / (label + ".lcu")
            subprocess.run([str(compiler), str(fixed), str(table)], check=True)
            write("message_loader", label, bytes([n & 1, (5, 0xF0)[n % 2]]) + table.read_bytes())
        for label, text in edges.items():
            write("message_compiler", label, text.encode("utf-8"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, default=REPO / "build")
    build = parser.parse_args().build.resolve()
    os.environ["TALVEK"] = str(build / "root")
    os.environ.pop("TALVEKTEST", None)
    library = Library(build)
    tables = sorted(p.stem for p in (build / "root/charsets/unicode").glob("*.uct"))
    rows = registry_ids()
    if CORPUS.exists():
        shutil.rmtree(CORPUS)
    conversion_seeds(library, tables, rows)
    utf8_seeds()
    charset_name_seeds()
    character_seeds()
    table_seeds(build, library, rows)
    composition_seeds()
    shaping_seeds()
    compression_seeds()
    message_seeds(build)
    collation_seeds()
    sort_table_seeds(build)


if __name__ == "__main__":
    main()
