#!/usr/bin/env python3
"""talvek-uni through a shell, as a user runs it, from an installed prefix.

    cli_test.py --prefix PREFIX --group GROUP

Every group runs in a scratch folder with PATH leading to PREFIX/bin and TALVEK naming
PREFIX/share/talvek; a failed check ends the run with what the command printed.
"""
import argparse
import os
import random
import shlex
import shutil
import subprocess
import sys
import tempfile

SUBCOMMANDS = ["convert", "charsets", "info", "normalize", "case", "soundex", "table", "sort",
               "compare", "msg", "compress", "expand", "shape", "unshape"]


class Shell:
    def __init__(self, prefix, folder):
        self.prefix = prefix
        self.folder = folder
        self.env = dict(os.environ)
        self.env["PATH"] = os.path.join(prefix, "bin") + os.pathsep + self.env.get("PATH", "")
        self.env["TALVEK"] = os.path.join(prefix, "share", "talvek")
        self.env.pop("TALVEKTEST", None)
        self.env["LC_ALL"] = "C.UTF-8"

    def run(self, command, stdin=b"", env=None):
        done = subprocess.run(command, shell=True, cwd=self.folder, input=stdin,
                              capture_output=True, env=env or self.env)
        return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")

    def ok(self, command, stdin=b""):
        code, out, err = self.run(command, stdin)
        check(code == 0, f"{command}: exit {code}\n{err}")
        return out

    def fails(self, command, expected_code, *phrases, stdin=b""):
        code, out, err = self.run(command, stdin)
        check(code == expected_code, f"{command}: exit {code}, expected {expected_code}\n{err}")
        for phrase in phrases:
            check(phrase in err, f"{command}: the message lacks {phrase!r}:\n{err}")
        return out, err

    def write(self, name, data):
        with open(os.path.join(self.folder, name), "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("utf-8"))

    def read(self, name):
        with open(os.path.join(self.folder, name), "rb") as f:
            return f.read()


def check(condition, message):
    if not condition:
        sys.exit("FAILED: " + message)


def group_help(sh):
    tool_help = sh.ok("talvek-uni --help").decode()
    for name in SUBCOMMANDS:
        check(f"  {name} " in tool_help, f"--help does not list {name}")
        for form in (f"talvek-uni {name} --help", f"talvek-uni help {name}"):
            text = sh.ok(form).decode()
            check(text.startswith(f"usage: talvek-uni {name}"), f"{form} gave {text[:60]!r}")
    check(sh.ok("talvek-uni --version").decode().startswith("talvek-uni 7.0"), "--version")
    # The installed manual page holds every command's help.
    with open(os.path.join(sh.prefix, "share", "man", "man1", "talvek-uni.1")) as f:
        page = f.read()
    for name in SUBCOMMANDS:
        check(f".SS {name}\n.nf\nusage: talvek-uni {name}" in page, f"the manual page lacks {name}")


# Names the library's own lookup does not know, next to ones it does: each converts its sample.
NAMES = [
    ("GB18030", "中文"), ("Big5", "中文"), ("ISO-8859-2", "Łódź"), ("latin1", "Grüße"),
    ("US-ASCII", "plain"), ("utf8", "Grüße 東京"), ("iso_8859-2:1987", "Łódź"),
    ("Shift_JIS", "東京"), ("windows-31j", "東京"), ("sjis", "東京"), ("cp1252", "€uro"),
    ("IBM037", "EBCDIC"), ("1047", "EBCDIC"), ("KOI8-R", "Москва"), ("EUC-KR", "한국"),
    ("csISOLatin5", "İstanbul"), ("IBM01141", "Grüße"),
]


def group_names(sh):
    for name, text in NAMES:
        sh.write("in.txt", text)
        encoded = sh.ok(f"talvek-uni convert -f UTF-8 -t {shlex.quote(name)} in.txt")
        sh.write("enc.bin", encoded)
        back = sh.ok(f"talvek-uni convert -f {shlex.quote(name)} -t UTF-8 enc.bin").decode()
        check(back == text, f"{name}: {text!r} came back as {back!r}")


# Sets with a sample of their repertoire; the text goes there and back unchanged.
ROUND_TRIPS = [
    ("Shift_JIS", "日本語のテキスト ｶﾀｶﾅ ABC\n"), ("EUC-JP", "日本語のテキスト ｶﾀｶﾅ\n"),
    ("GB18030", "中文 𠀀 😀 €\n"), ("GBK", "中文简体\n"), ("Big5-HKSCS", "香港\n"),
    ("IBM930", "日本語 ｶﾀｶﾅ ABC 123\n"), ("IBM939", "日本語 abc\n"), ("IBM937", "中文 abc\n"),
    ("IBM1047", "Grüße [x] {y}\n"), ("IBM037", "Grüße\n"), ("windows-1251", "Привет\n"),
    ("UTF-16", "Grüße 😀\n"), ("UTF-16LE", "Grüße 😀\n"), ("UTF-16BE", "Grüße 😀\n"),
    ("UTF-32", "Grüße 😀\n"), ("UTF-32LE", "Grüße 😀\n"), ("UTF-32BE", "Grüße 😀\n"),
    ("ISO-8859-15", "€ Œuvre\n"), ("macintosh", "café\n"),
]


def group_convert_round_trips(sh):
    for name, text in ROUND_TRIPS:
        sh.write("in.txt", text)
        sh.ok(f"talvek-uni convert -f UTF-8 -t {name} -o enc.bin in.txt")
        sh.ok(f"talvek-uni convert -f {name} -t UTF-8 -o back.txt enc.bin")
        check(sh.read("back.txt").decode() == text, f"{name}: round trip differs")
    # Several inputs, and the standard input, make one output; a text's own NUL is kept.
    sh.write("a.txt", "eins\0")
    sh.write("b.txt", "zwei\n")
    out = sh.ok("talvek-uni convert -f UTF-8 -t IBM1047 a.txt - b.txt", stdin="drei".encode())
    back = sh.ok("talvek-uni convert -f IBM1047 -t UTF-8", stdin=out)
    check(back == b"eins\0dreizwei\n", f"several inputs gave {back!r}")
    # The byte-order marks of the unmarked forms.
    check(sh.ok("printf A | talvek-uni convert -f UTF-8 -t UTF-16") == b"\xff\xfeA\x00", "UTF-16 mark")
    check(sh.ok("printf '\\376\\377\\000A' | talvek-uni convert -f UTF-16 -t UTF-8") == b"A",
          "UTF-16 big-endian mark")


def group_convert_in_pieces(sh):
    # Text of several pieces, with characters of every length cut at the piece boundaries.
    random.seed(7)
    chars = [chr(c) for c in range(0x3041, 0x3094)] + list("日本語東京大阪ｱｲｳ abcXYZ\n")
    text = "".join(random.choice(chars) for _ in range(500000))
    sh.write("big.txt", text)
    for name in ("Shift_JIS", "EUC-JP", "IBM930", "GB18030", "UTF-16BE", "UTF-32LE"):
        sh.ok(f"talvek-uni convert -f UTF-8 -t {name} -o big.enc big.txt")
        encoded = sh.read("big.enc")
        sh.ok(f"talvek-uni convert -f {name} -t UTF-8 -o big.back big.enc")
        check(sh.read("big.back").decode() == text, f"{name}: the text in pieces came back changed")
        if name == "IBM930":
            # One conversion of the whole text: no shift-in followed by a shift-out.
            check(b"\x0f\x0e" not in encoded, "IBM930: a double-byte run split at a piece")
        iconv = shutil.which("iconv")
        if iconv and name in ("Shift_JIS", "EUC-JP", "IBM930"):
            code, theirs, _ = sh.run(f"iconv -f UTF-8 -t {name} big.txt")
            if code == 0:
                check(theirs == encoded, f"{name}: the bytes differ from iconv's")


def group_convert_troubles(sh):
    # Invalid bytes under --strict: the offset and the bytes, exit status 1.
    sh.write("bad.gb", b"abc\x81\x30xyz")
    out, _ = sh.fails("talvek-uni convert --strict -f GB18030 -t UTF-8 bad.gb", 1,
                      "bad.gb: byte 3", "81 30", "UNIRC_CVT_BAD_INPUT")
    check(out == b"abc", f"the output before the fault is {out!r}")
    sh.write("bad.utf8", b"ok \xe2\x82")
    sh.fails("talvek-uni convert --strict -f UTF-8 -t UTF-16LE bad.utf8", 1, "byte 3", "E2 82")
    sh.write("overlong.utf8", b"a\xc0\x80b")
    sh.fails("talvek-uni convert --strict -f UTF-8 -t UTF-16LE overlong.utf8", 1, "byte 1",
             "UNIUTF_OVERLONG")
    # Without --strict the same input is substituted, with a note.
    _, err = sh.fails("talvek-uni convert -f GB18030 -t UTF-8 bad.gb", 0, "substituted")
    check(sh.run("talvek-uni convert -f GB18030 -t UTF-8 bad.gb")[1] == "abc\ufffd0xyz".encode(),
          "substitution of a cut GB 18030 sequence")
    # Unmappable characters: the substitution byte, the look-alike with --fallback, the
    # offset and the character under --strict.
    sh.write("grüße.txt", "Grüße €")
    code, out, _ = sh.run("talvek-uni convert -f UTF-8 -t US-ASCII grüße.txt")
    check(code == 0 and out == b"Gr\x1a\x1ae \x1a", f"substitution gave {out!r}")
    code, out, _ = sh.run("talvek-uni convert --fallback -f UTF-8 -t US-ASCII grüße.txt")
    check(code == 0 and out == b"Gruesse \x1a", f"--fallback gave {out!r}")
    code, out, _ = sh.run("talvek-uni convert --fallback -f UTF-8 -t IBM037 grüße.txt")
    back = sh.ok("talvek-uni convert -f IBM037 -t UTF-8", stdin=out)
    check(back == "Grüße \x1a".encode(), f"--fallback through EBCDIC gave {back!r}")
    out, _ = sh.fails("talvek-uni convert --strict -f UTF-8 -t latin1 grüße.txt", 1,
                      "byte 8", "U+20AC (bytes E2 82 AC)", "ISO-8859-1", "UNIRC_CVT_SUBSTITUTED")
    check(out == "Grüße ".encode("latin-1"), f"strict output before the fault is {out!r}")
    sh.write("kanji.sjis", b"ab\x85\x40")
    sh.fails("talvek-uni convert --strict -f Shift_JIS -t UTF-8 kanji.sjis", 1, "byte 2",
             "85 40", "no mapping to Unicode")
    # Files that cannot be read.
    sh.fails("talvek-uni convert -f UTF-8 -t latin1 missing.txt", 1, "cannot open missing.txt")
    os.mkdir(os.path.join(sh.folder, "folder"))
    sh.fails("talvek-uni convert -f UTF-8 -t latin1 folder", 1, "folder", "directory")
    sh.fails("talvek-uni convert -f UTF-8 -t latin1 -o no/such/out.txt grüße.txt", 1,
             "cannot create no/such/out.txt")


def group_charsets(sh):
    listing = sh.ok("talvek-uni charsets").decode()
    tables = os.listdir(os.path.join(sh.env["TALVEK"], "charsets", "unicode"))
    for table in tables:
        name = table[:-4]
        lines = [l for l in listing.splitlines() if f" {name} " in l]
        check(lines and all(" installed " in l for l in lines), f"charsets: table {name}")
    check("missing" not in listing, "charsets lists a missing table")
    check("convert by their name" not in listing, "a shipped table without a name")
    for word in ("Shift_JIS", "windows-31j", "Big5-HKSCS", "IBM1047", "UTF-16LE", "EBCDIC mixed"):
        check(word in listing, f"charsets lacks {word}")


def group_info(sh):
    out = sh.ok("talvek-uni info é U+00BD U+0301 U+1D7CE").decode()
    for phrase in ("U+00E9 é", "0x21020009", "alphabetic", "upper U+00C9",
                   "canonical decomposition U+0065 U+0301", "U+00BD", "numeric value 0.5",
                   "compatibility decomposition U+0031 U+2044 U+0032", "combining class 230",
                   "bidi NSM", "U+1D7CE", "decimal digit"):
        check(phrase in out, f"info lacks {phrase!r}:\n{out}")
    sh.fails("talvek-uni info U+110000", 2, "no code point")


def group_normalize(sh):
    cases = [("NFC", "e\u0301", "é"), ("NFD", "é", "e\u0301"), ("NFKC", "ﬁ", "fi"),
             ("NFKD", "①", "1"), ("NFC", "\u1100\u1161", "가")]
    for form, text, expected in cases:
        out = sh.ok(f"talvek-uni normalize --form {form} {shlex.quote(text)}").decode()
        check(out == expected + "\n", f"{form} of {text!r} gave {out!r}")
    out = sh.ok("talvek-uni normalize --form NFD", stdin="é\nü\n".encode()).decode()
    check(out == "e\u0301\nu\u0308\n", f"normalising lines gave {out!r}")
    sh.fails("talvek-uni normalize --form NFX x", 2, "unknown form")


def group_case(sh):
    check(sh.ok("talvek-uni case upper 'grüße 𐐨'").decode() == "GRÜßE 𐐀\n", "upper")
    check(sh.ok("talvek-uni case lower", stdin="ÉCOLE\n".encode()).decode() == "école\n", "lower")
    sh.fails("talvek-uni case title x", 2, "unknown case")


def group_soundex(sh):
    out = sh.ok("talvek-uni soundex --variant 1 Robert Rupert Tymczak Ashcraft Pfister").decode()
    check(out == "Robert\tR163\nRupert\tR163\nTymczak\tT522\nAshcraft\tA226\nPfister\tP236\n",
          f"soundex gave {out!r}")
    check(sh.ok("talvek-uni soundex --variant 43 เก").decode() == "เก\tเ200\n", "Thai variant")


def group_table(sh):
    sh.write("mine.map", "# table: mine\n# kind: single-byte\n# family: ascii\n"
             "0x00 0x0000\n0x41 0x0041\n0x42 0x00E9\n0x43 0x2603 |3\n0x44 0x263A |1\n")
    sh.ok("talvek-uni table compile mine.map mine.uct")
    dumped = sh.ok("talvek-uni table dump mine.uct").decode()
    check("0x43 0x2603 |3" in dumped and "0x44 0x263A |1" in dumped, f"dump:\n{dumped}")
    sh.ok("talvek-uni table dump mine.uct again.map && talvek-uni table compile again.map again.uct")
    check(sh.read("again.uct") == sh.read("mine.uct"), "dump and compile again differ")
    # A table placed in a tree converts by its name.
    os.makedirs(os.path.join(sh.folder, "tree", "charsets", "unicode"))
    shutil.copy(os.path.join(sh.folder, "mine.uct"),
                os.path.join(sh.folder, "tree", "charsets", "unicode", "mine.uct"))
    env = dict(sh.env, TALVEK=os.path.join(sh.folder, "tree"))
    code, out, err = sh.run("printf 'ABC' | talvek-uni convert -f mine -t UTF-8", env=env)
    check(code == 0 and out == "Aé☃".encode(), f"a table by name gave {out!r} {err}")
    sh.write("broken.map", "0x41 zz\n")
    sh.fails("talvek-uni table compile broken.map broken.uct", 1, "line 1")
    sh.fails("talvek-uni table dump mine.map", 1, "mine.map: shorter than its header")


WORDS = "peach\npéché\npêche\nPêche\nchapeau\ncsak\ncukor\nzebra\nÆble\nØre\n"


def group_sort(sh):
    sh.write("words.txt", WORDS)
    # The same words in the order of the default weights, traditional Spanish (ch after c),
    # Hungarian (cs after c), Nordic (æ and ø after z) and French (the last accent decides).
    orders = {
        "0": "Æble chapeau csak cukor Øre peach péché pêche Pêche zebra",
        "55": "Æble csak cukor chapeau Øre peach péché Pêche pêche zebra",
        "69": "Æble chapeau cukor csak Øre peach péché pêche Pêche zebra",
        "47": "chapeau csak cukor peach péché Pêche pêche zebra Æble Øre",
        "258": "Æble chapeau csak cukor Øre peach pêche Pêche péché zebra",
    }
    for collation, expected in orders.items():
        out = sh.ok(f"talvek-uni sort -c {collation} words.txt").decode().split()
        check(out == expected.split(), f"sort -c {collation} gave {out}")
    check(sh.ok("talvek-uni sort", stdin=WORDS.encode()).decode().split() == orders["0"].split(),
          "sort of the standard input")
    keyed = sh.ok("talvek-uni sort --keys words.txt").decode().splitlines()
    check(all("\t" in line and line.split("\t")[0].split()[0].isalnum() for line in keyed),
          f"sort --keys:\n{keyed}")
    # A file-based collation, and one of the tree's sort tables by name.
    sh.write("cyrillic.txt", "щука\nаист\nЯблоко\nёж\n")
    check(sh.ok("talvek-uni sort -c 58 cyrillic.txt").decode().split()[0] == "аист", "sort -c 58")
    check(sh.ok("talvek-uni sort -c rusdict cyrillic.txt").decode().split()[0] == "аист",
          "sort -c rusdict")
    listing = sh.ok("talvek-uni sort --list").decode()
    check("traditional Spanish" in listing and "rusdict" in listing, "sort --list")
    sh.fails("talvek-uni sort -c 9999 words.txt", 2, "unknown collation 9999")
    sh.fails("talvek-uni sort -c nosuchtable words.txt", 1, "UNIRC_CANNOT_READ_FILE")


def group_compare(sh):
    cases = [("0", "peach", "péché", "<"), ("258", "cote", "côte", "<"), ("0", "Abc", "abc", ">"),
             ("46", "Abc", "abc", "="), ("0", "abc", "ab", "> ab (B is a prefix of A)")]
    for collation, a, b, relation in cases:
        out = sh.ok(f"talvek-uni compare -c {collation} {a} {b}").decode().strip()
        check(out == f"{a} {relation}" + ("" if "prefix" in relation else f" {b}"),
              f"compare -c {collation} {a} {b} gave {out!r}")
    sh.fails("talvek-uni compare -c 0 a", 2, "two texts")


def group_msg(sh):
    out = sh.ok("talvek-uni msg get eng/win32/dbmsgs banner 7.0").decode()
    check(out == "TALVEK Database Server 7.0\n", f"msg get gave {out!r}")
    out = sh.ok("talvek-uni msg get -n eng/win32/dbmsgs 101 db1 5432").decode()
    check(out == 'Cannot connect to server "db1" on port 5432.\n', f"msg get -n gave {out!r}")
    out = sh.ok("talvek-uni msg get -s query eng/win32/dbmsgs 00000201 FROM 3 14").decode()
    check("near \"FROM\" at line 3, column 14" in out, f"msg get -s gave {out!r}")
    check(sh.ok("talvek-uni msg get eng/win32/dbmsgs banner").decode().endswith("%1\n"),
          "a message without arguments keeps its placeholders")
    # A file of our own: compiled, changed, printed back.
    sh.write("mine.msg", "@owner TEST\nhello = Hello, %1!\n[farewell]\nbye = Bye, %1.\n")
    sh.ok("talvek-uni msg compile mine.msg mine.lcu")
    check(sh.ok("talvek-uni msg get mine.lcu hello world").decode() == "Hello, world!\n", "own file")
    sh.ok("talvek-uni msg set mine.lcu hello 'Hallo, %1!'")
    sh.ok("talvek-uni msg set -s farewell mine.lcu later 'See you, %1.'")
    check(sh.ok("talvek-uni msg get mine.lcu hello Welt").decode() == "Hallo, Welt!\n", "msg set")
    dumped = sh.ok("talvek-uni msg dump mine.lcu").decode()
    check("hello = Hallo, %1!" in dumped and "later = See you, %1." in dumped, f"dump:\n{dumped}")
    sh.ok("talvek-uni msg dump mine.lcu again.msg && talvek-uni msg compile again.msg again.lcu")
    check(sh.ok("talvek-uni msg dump again.lcu") == dumped.encode(), "dump and compile again")
    sh.fails("talvek-uni msg get mine.lcu nosuch", 1, "UNIRC_KEY_NOT_FOUND")
    sh.fails("talvek-uni msg get missing.lcu hello", 1, "UNIRC_CANNOT_READ_FILE")
    sh.fails("talvek-uni msg get eng/dbmsgs banner", 2, "OUTER/INNER/NAME")
    sh.write("broken.msg", "no equals sign here\n")
    sh.fails("talvek-uni msg compile broken.msg broken.lcu", 1, "line 1")


def group_compress(sh):
    text = "Grüße, 東京 — Москва 123, ﻿x\n" * 20
    sh.write("text.txt", text)
    for form in ("rcsu", "compact"):
        sh.ok(f"talvek-uni compress {form} -o text.{form} text.txt")
        packed = len(sh.read(f"text.{form}"))
        check(packed < 2 * len(text), f"{form}: {packed} bytes for {len(text)} characters")
        out = sh.ok(f"talvek-uni expand {form} text.{form}").decode()
        check(out == text, f"{form}: the text came back changed")
    sh.fails("printf '\\001\\002' | talvek-uni expand rcsu", 1, "byte 0", "UNIRCSU_BAD_BYTE")
    sh.fails("printf 'a\\357\\277\\277' | talvek-uni compress compact", 1, "character 1",
             "U+FFFF")
    sh.fails("talvek-uni compress zip text.txt", 2, "unknown format")


def group_shape(sh):
    # An alef between two joining letters would be medial, has no such form and stays isolated.
    shaped = sh.ok("talvek-uni shape سلام").decode().strip()
    check(shaped == "\ufeb3\ufee0\ufe8d\ufee1", f"shape gave {shaped.encode('unicode_escape')}")
    check(sh.ok("talvek-uni shape لا").decode() == "\ufedf\ufe8e\n", "lam alef, no ligature")
    again = sh.ok(f"talvek-uni unshape {shaped} | talvek-uni shape").decode().strip()
    check(again == shaped, "unshape and shape again")
    check(sh.ok("talvek-uni shape abc").decode() == "abc\n", "other text is copied")


def group_usage_faults(sh):
    sh.fails("talvek-uni frobnicate", 2, "unknown command 'frobnicate'")
    sh.fails("talvek-uni", 2, "a command is needed")
    sh.fails("talvek-uni convert -f UTF-8 x", 2, "-t TO")
    sh.fails("talvek-uni convert -f NoSuchSet -t UTF-8 x", 2, "unknown character set 'NoSuchSet'")
    sh.fails("talvek-uni convert --speed -f UTF-8 -t UTF-8", 2, "unknown option --speed")
    sh.fails("talvek-uni table", 2, "compile or dump")
    sh.write("keep.txt", "keep me")
    sh.fails("talvek-uni convert -f UTF-8 -t latin1 -o keep.txt keep.txt", 2, "is the input")
    check(sh.read("keep.txt") == b"keep me", "the input was cut")


def group_missing_tree(sh):
    sh.write("in.txt", "東京")
    env = dict(sh.env)
    env.pop("TALVEK")
    code, _, err = sh.run("talvek-uni convert -f UTF-8 -t Shift_JIS in.txt", env=env)
    check(code == 1, f"exit {code} without TALVEK")
    for phrase in ("TALVEK is not set", "charsets/unicode", "UNIRC_CANNOT_READ_FILE",
                   "export TALVEK="):
        check(phrase in err, f"without TALVEK the message lacks {phrase!r}:\n{err}")
    # Built-in sets need no tree.
    code, out, _ = sh.run("talvek-uni convert -f UTF-8 -t IBM1047 in.txt", env=env)
    check(code == 0, "a built-in set without TALVEK")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--group", required=True)
    args = parser.parse_args()
    group = globals().get("group_" + args.group)
    if group is None:
        sys.exit(f"no group {args.group}")
    with tempfile.TemporaryDirectory(prefix="talvek-uni-test-") as folder:
        group(Shell(os.path.abspath(args.prefix), folder))
    print(f"{args.group}: passed")


if __name__ == "__main__":
    main()
