#!/usr/bin/env python3
"""Checks the contact base files (Opis.frd, Imiona.frd, Nazw.frd) before they ship.

Reads the files exactly as the program does (byte lines, ASCII trimming, the
same tag scanning) and reports what the program would silently ignore or read
differently from what the author meant, as FILE:LINE: message. Also checks
that the files are Windows-1250 rather than UTF-8 and prints a summary.

Exit status: 0 when no errors were found (warnings allowed unless --strict),
1 otherwise, 2 when a file cannot be read.

Usage: tools/check_data.py [DIR] [--strict] [--quiet]
"""

import argparse
import os
import sys

WHITE = b" \t\n\v\f\r"
LEVELS = range(1, 11)


class Report:
    def __init__(self, quiet):
        self.errors = 0
        self.warnings = 0
        self.quiet = quiet

    def error(self, path, line, msg):
        self.errors += 1
        print(f"{path}:{line}: error: {msg}")

    def warning(self, path, line, msg):
        self.warnings += 1
        print(f"{path}:{line}: warning: {msg}")


def show(b):
    return b.decode("cp1250", errors="replace")


def ascii_lower(b):
    return bytes(c + 32 if 65 <= c <= 90 else c for c in b)


def read_lines(path, rep):
    """The file's lines as the program sees them: (line number, trimmed bytes)."""
    with open(path, "rb") as f:
        data = f.read()

    if b"\x1a" in data:
        pos = data.index(b"\x1a")
        if data[pos + 1 :].strip(WHITE):
            rep.warning(path, data.count(b"\n", 0, pos) + 1, "Ctrl-Z ends the file here; the rest is never read")
        data = data[:pos]

    if data.startswith(b"\xef\xbb\xbf"):
        rep.error(path, 1, "UTF-8 byte order mark; the file must be Windows-1250")
    if any(c >= 0x80 for c in data):
        try:
            data.decode("utf-8")
            rep.error(path, 1, "the file is UTF-8; convert it: iconv -f UTF-8 -t WINDOWS-1250")
        except UnicodeDecodeError:
            pass

    crlf = data.count(b"\r\n")
    lf = data.count(b"\n") - crlf
    if crlf and lf:
        rep.warning(path, 1, f"mixed line ends: {crlf} CR LF and {lf} LF")

    lines = []
    for no, raw in enumerate(data.split(b"\n"), start=1):
        if raw.endswith(b"\r"):
            raw = raw[:-1]
        try:
            raw.decode("cp1250")
        except UnicodeDecodeError:
            rep.error(path, no, "byte that Windows-1250 does not define")
        for c in raw.strip(WHITE):
            if c < 0x20 and c != 0x09:
                rep.warning(path, no, f"control character 0x{c:02x} inside the line")
                break
        lines.append((no, raw.strip(WHITE)))
    return lines


def content_lines(lines):
    for no, line in lines:
        if line and not line.startswith(b"#"):
            yield no, line


# The C library's scans, on bytes; each returns (value or None, next position).
def scan_int(b, pos, base_auto=False):
    i = pos
    while i < len(b) and b[i] in WHITE:
        i += 1
    sign = 1
    if i < len(b) and b[i] in b"+-":
        sign = -1 if b[i] == ord("-") else 1
        i += 1
    base = 10
    digits = b"0123456789"
    if base_auto and i < len(b) and b[i] == ord("0"):
        if i + 1 < len(b) and b[i + 1] in b"xX":
            if i + 2 < len(b) and b[i + 2] in b"0123456789abcdefABCDEF":
                base, digits, i = 16, b"0123456789abcdefABCDEF", i + 2
            else:
                return 0, i + 1
        else:
            base, digits = 8, b"01234567"
    start = i
    while i < len(b) and b[i] in digits:
        i += 1
    if i == start:
        return None, pos
    return sign * int(b[start:i].decode("ascii"), base), i


def check_names(path, rep):
    surnames = []
    seen = {}
    for no, line in content_lines(read_lines(path, rep)):
        if line in seen:
            rep.warning(path, no, f"duplicate surname {show(line)!r} (first on line {seen[line]})")
        seen.setdefault(line, no)
        if ascii_lower(line).endswith((b"ski", b"cki", b"dzki")):
            rep.warning(path, no, f"{show(line)!r} changes with sex; the report shows it unchanged for women")
        surnames.append(line)
    return surnames


def check_first_names(path, rep):
    tables = {"m": [], "k": []}
    seen = {}
    section = None
    for no, line in content_lines(read_lines(path, rep)):
        if line.startswith(b"{"):
            low = ascii_lower(line)
            if low == b"{meskie}":
                section = "m"
            elif low == b"{zenskie}":
                section = "k"
            else:
                rep.error(path, no, f"unknown section line {show(line)!r}; names go on into the open section")
            continue
        if section is None:
            rep.error(path, no, f"name {show(line)!r} before the first {{meskie}}/{{zenskie}} line is ignored")
            continue
        key = (section, line)
        if key in seen:
            rep.warning(path, no, f"duplicate name {show(line)!r} (first on line {seen[key]})")
        seen.setdefault(key, no)
        tables[section].append(line)
    return tables


def parse_header(path, no, line, rep):
    """Tags of one header line, read as the program reads them, with warnings."""
    rec = {"from": 1, "to": 10, "sex": "n", "chance": 100, "line": no}
    low = ascii_lower(line)
    rest = bytearray(low[1:])

    def blank(pos, end):
        rest[pos - 1 : end - 1] = b" " * (end - pos)

    pos = low.find(b"poziom:")
    if pos >= 0:
        p = pos + 7
        lo, p2 = scan_int(low, p)
        hi = None
        if lo is None:
            rep.error(path, no, "poziom: without a number keeps the levels 1-10")
        else:
            rec["from"] = lo
            if p2 < len(low) and low[p2] == ord("-"):
                hi, p3 = scan_int(low, p2 + 1)
                if hi is None:
                    rep.error(path, no, "poziom: no number after the dash; the upper level stays 10")
                else:
                    rec["to"] = hi
                    p2 = p3
            elif p2 < len(low) and low[p2:].lstrip(WHITE).startswith(b"-"):
                rep.error(path, no, "poziom: blank before the dash; the upper level stays 10")
            else:
                rep.warning(path, no, f"poziom:{lo} has one number; it means {lo}-10 (write {lo}-{lo} for one level)")
        blank(pos, max(p2, pos + 7))
    elif b"poziom" in low:
        rep.error(path, no, "'poziom' without a colon right after it is not read")

    pos = low.find(b"plec:")
    if pos >= 0:
        if pos + 5 < len(low):
            rec["sex"] = chr(low[pos + 5])
            blank(pos, pos + 6)
        else:
            blank(pos, pos + 5)
        if rec["sex"] not in "mkn":
            rep.error(path, no, f"plec:{rec['sex']!r} is not m, k or n; it counts for both sexes")
    elif b"plec" in low or b"p\xb3e\xe6" in low:
        rep.error(path, no, "'plec' must be written without Polish letters and with a colon right after it")

    pos = low.find(b"szansa:")
    if pos >= 0:
        p = pos + 7
        q = p
        while q < len(low) and low[q] in WHITE:
            q += 1
        if q < len(low) and low[q] in b"+-":
            q += 1
        value, end = scan_int(low, p, base_auto=True)
        if value is None:
            rep.error(path, no, "szansa: without a number keeps 100")
        else:
            rec["chance"] = value
            if q + 1 < len(low) and low[q] == ord("0") and low[q + 1 : q + 2].isdigit():
                rep.warning(path, no, f"szansa with a leading 0 is octal: {show(line[p:end].strip())} means {value}")
            if value <= 0:
                rep.error(path, no, f"szansa:{value} never passes when chances are on")
            elif value > 100:
                rep.warning(path, no, f"szansa:{value} is above 100")
        blank(pos, max(end, pos + 7))
    elif b"szansa" in low:
        rep.error(path, no, "'szansa' without a colon right after it is not read")

    if bytes(rest).strip(WHITE):
        rep.warning(path, no, f"header text that is no tag is ignored: {show(bytes(rest).strip(WHITE))!r}")

    lo, hi = rec["from"], rec["to"]
    if lo > hi:
        rep.error(path, no, f"poziom:{lo}-{hi}: the lower level is above the upper one; no level gets it")
    elif lo < 1 or hi > 10:
        rep.error(path, no, f"poziom:{lo}-{hi} reaches outside the levels 1-10")
    return rec


def check_descriptions(path, rep):
    records = []
    pending = None  # the header waiting for its text
    state = "outside"  # outside, header (text expected), text (female text may follow)
    seen = {}
    for no, line in content_lines(read_lines(path, rep)):
        if line.startswith(b"@"):
            if state == "header":
                rep.error(path, pending["line"], "header without text is dropped")
            pending = parse_header(path, no, line, rep)
            state = "header"
            continue
        if state == "outside":
            if records:
                rep.error(path, no, "third text line of a record is ignored (a text is one line)")
            else:
                rep.error(path, no, "text before the first header is ignored")
            continue
        if state == "header":
            pending["text"] = line
            pending["female"] = None
            records.append(pending)
            state = "text"
        else:
            records[-1]["female"] = line
            state = "outside"
            if line == records[-1]["text"]:
                rep.warning(path, no, "female text equal to the text")
            if records[-1]["sex"] == "m":
                rep.warning(path, no, "female text of a plec:m record is never printed")
        if line in seen:
            rep.warning(path, no, f"duplicate text (first on line {seen[line]})")
        seen.setdefault(line, no)
        if len(line) > 400:
            rep.warning(path, no, f"very long text ({len(line)} bytes)")
    if state == "header":
        rep.error(path, pending["line"], "header at the end of the file without text is dropped")

    counts = [0] * 11
    for rec in records:
        for level in range(max(rec["from"], 1), min(rec["to"], 10) + 1):
            counts[level] += 1
    for level in LEVELS:
        if counts[level] == 0:
            rep.error(path, 0, f"no description for special-ability level {level}")
    return records, counts


def main():
    ap = argparse.ArgumentParser(description="Check the contact base files.")
    ap.add_argument("dir", nargs="?", default="Dane", help="data directory (default: Dane)")
    ap.add_argument("--strict", action="store_true", help="fail on warnings too")
    ap.add_argument("--quiet", action="store_true", help="no summary")
    args = ap.parse_args()

    rep = Report(args.quiet)
    paths = {name: os.path.join(args.dir, name) for name in ("Nazw.frd", "Imiona.frd", "Opis.frd")}
    for path in paths.values():
        if not os.path.isfile(path):
            print(f"{path}: cannot be read", file=sys.stderr)
            return 2

    surnames = check_names(paths["Nazw.frd"], rep)
    names = check_first_names(paths["Imiona.frd"], rep)
    records, counts = check_descriptions(paths["Opis.frd"], rep)

    if not surnames:
        rep.error(paths["Nazw.frd"], 0, "no surnames")
    for sex, label in (("m", "male"), ("k", "female")):
        if not names[sex]:
            rep.error(paths["Imiona.frd"], 0, f"no {label} first names")

    if not args.quiet:
        male = sum(1 for r in records if r["sex"] != "k")
        female = sum(1 for r in records if r["sex"] != "m")
        with_female = sum(1 for r in records if r["female"] is not None)
        with_chance = sum(1 for r in records if r["chance"] < 100)
        print(f"descriptions: {len(records)} (usable for men {male}, for women {female}; "
              f"with a female text {with_female}, with a chance below 100 {with_chance})")
        print("per level: " + "  ".join(f"{level}:{counts[level]}" for level in LEVELS))
        print(f"first names: {len(names['m'])} male, {len(names['k'])} female; surnames: {len(surnames)}")
        print(f"{rep.errors} error(s), {rep.warnings} warning(s)")

    if rep.errors or (args.strict and rep.warnings):
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
