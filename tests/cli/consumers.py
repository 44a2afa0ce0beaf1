#!/usr/bin/env python3
"""The exports read back by the programs that consume them, or by parsers as
strict: the Foundry VTT documents against a JSON Schema of Foundry's
version-12 data models, the printable cards by an HTML5 parser that fails on
any parse error and by headless Chromium printing them to PDF, the Obsidian
notes' front matter by a YAML parser. Each check compares what it reads with
the JSON export of the same seed.

consumers.py foundry|html|obsidian|print PROGRAM DATA_ROOT SHIPPED_DATA [SCHEMA_DIR]
Exit status 77 (skipped) when Chromium or pdftotext is missing for print.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

MISSING = []
try:
    import jsonschema
except ImportError:
    MISSING.append("python3-jsonschema")
try:
    import html5lib
except ImportError:
    MISSING.append("python3-html5lib")
try:
    import yaml
except ImportError:
    MISSING.append("python3-yaml")

RELIABILITY = "Wiarygodno\u015b\u0107"
SEX_WORDS = {"m": "m\u0119\u017cczyzna", "k": "kobieta"}


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def run(program, *args):
    result = subprocess.run([program, *args], capture_output=True)
    check(result.returncode == 0, "%s exited with %d: %s" % (" ".join(args), result.returncode,
                                                             result.stderr.decode("utf-8", "replace")))
    return result.stdout


def contacts(program, data, seed, count):
    """The contacts as the JSON export gives them."""
    return json.loads(run(program, "generate", "--data", data, "--seed", str(seed), "--count", str(count),
                          "--format", "json"))


def plain(text):
    """A description as a page shows it: control characters other than tab become blanks."""
    return re.sub(r"[\x00-\x08\x0a-\x1f\x7f]", " ", text)


def full_name(contact):
    return " ".join(part for part in (contact["firstName"], contact["surname"]) if part)


def parse_html(text, fragment=False):
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    try:
        return parser.parseFragment(text) if fragment else parser.parse(text)
    except html5lib.html5parser.ParseError as error:
        fail("HTML parse error %s in: %s" % (error, text[:300]))


def text_of(element):
    return "".join(element.itertext())


def validator(schema_dir, name):
    with open(os.path.join(schema_dir, name), encoding="utf-8") as file:
        schema = json.load(file)
    jsonschema.Draft202012Validator.check_schema(schema)
    return jsonschema.Draft202012Validator(schema)


def validate(schema, document, what):
    errors = sorted(schema.iter_errors(document), key=lambda e: list(e.path))
    check(not errors, "%s: %s" % (what, "; ".join("%s at %s" % (e.message, list(e.path)) for e in errors[:5])))


def check_foundry(program, data_root, shipped, schema_dir):
    journal_schema = validator(schema_dir, "foundry-v12-journal-entry.schema.json")
    table_schema = validator(schema_dir, "foundry-v12-roll-table.schema.json")
    export = os.path.join(data_root, "export")
    cases = [(export, 5, 12, []), (shipped, 7, 30, ["--player"]),
             (shipped, 1, 3, ["--title", "\u0141\u00f3d\u017a & <okolice> \u2603 \U0001F600"]), (export, 1, 0, [])]
    for data, seed, count, extra in cases:
        what = "journal %s seed %d %s" % (os.path.basename(data.rstrip("/")), seed, " ".join(extra))
        document = json.loads(run(program, "generate", "--data", data, "--seed", str(seed), "--count", str(count),
                                  "--format", "foundry", *extra))
        validate(journal_schema, document, what)
        expected = contacts(program, data, seed, count)
        check(document["name"] == (extra[1] if "--title" in extra else "Kontakty"), what + ": name")
        pages = document["pages"]
        check(len(pages) == len(expected), what + ": one page per contact")
        check(len({page["_id"] for page in pages}) == len(pages), what + ": page ids unique")
        check([page["sort"] for page in pages] == sorted(page["sort"] for page in pages), what + ": sort order")
        for page, contact in zip(pages, expected):
            check(page["type"] == "text" and page["text"]["format"] == 1, what + ": an HTML text page")
            check(page["name"] == (full_name(contact) or "Kontakt %d" % contact["number"]), what + ": page name")
            shown = text_of(parse_html(page["text"]["content"], fragment=True))
            check(plain(contact["text"]) in shown, what + ": description in " + shown)
            check("Zdolno\u015b\u0107 Specjalna: %d" % contact["specialAbility"] in shown, what + ": level")
            check(("%s: %d" % (RELIABILITY, contact["reliability"]) in shown) != ("--player" in extra),
                  what + ": reliability")
            check("P\u0142e\u0107: " + SEX_WORDS.get(contact["sex"], contact["sex"]) in shown, what + ": sex")

    table_cases = [(os.path.join(data_root, "table"), []), (os.path.join(data_root, "table"), ["--no-chances"]),
                   (os.path.join(data_root, "worked"), ["--special", "3,8,1"]), (shipped, [])]
    for data, extra in table_cases:
        what = "table %s %s" % (os.path.basename(data.rstrip("/")), " ".join(extra))
        document = json.loads(run(program, "base", "--data", data, *extra))
        validate(table_schema, document, what)
        results = document["results"]
        check(results, what + ": results")
        end = 0
        for result in results:
            check(result["type"] == "text" and result["drawn"] is False, what + ": a text result not drawn")
            low, high = result["range"]
            check(low == end + 1 and high - low + 1 == result["weight"], what + ": ranges follow one another")
            end = high
            parse_html(result["text"], fragment=True)
        check(document["formula"] == "1d%d" % end, what + ": the formula rolls over the whole range")
        texts = " ".join(result["text"] for result in results)
        if os.path.basename(data) == "table":
            # The description whose chance is 0 comes only when chances are ignored.
            check(("Tego opisu nikt" in texts) == ("--no-chances" in extra), what + ": chance 0")


def check_html(program, data_root, shipped):
    export = os.path.join(data_root, "export")
    for data, seed, count, extra in [(export, 5, 12, []), (shipped, 2, 40, ["--player"]),
                                     (export, 3, 4, ["--title", "\u0141\u00f3d\u017a & <okolice> \U0001F600"])]:
        what = "cards %s seed %d %s" % (os.path.basename(data.rstrip("/")), seed, " ".join(extra))
        raw = run(program, "generate", "--data", data, "--seed", str(seed), "--count", str(count), "--format",
                  "html", *extra)
        raw.decode("utf-8")  # fails unless UTF-8
        document = parse_html(raw)
        check(document.find(".//meta[@charset='utf-8']") is not None, what + ": declares UTF-8")
        check(document.find(".//script") is None, what + ": no script")
        for element in document.iter():
            for attribute in ("src", "href", "srcset", "data"):
                check(attribute not in element.attrib, what + ": nothing to fetch (%s)" % attribute)
        style = "".join(text_of(element) for element in document.iter("style"))
        check("url(" not in style and "@import" not in style, what + ": the style fetches nothing")
        check("break-inside: avoid" in style, what + ": cards keep together")
        title = extra[1] if "--title" in extra else "Kontakty"
        check(text_of(document.find(".//title")) == title and text_of(document.find(".//h1")) == title,
              what + ": title")
        cards = [element for element in document.iter("article") if element.get("class") == "card"]
        expected = contacts(program, data, seed, count)
        check(len(cards) == len(expected), what + ": one card per contact")
        for card, contact in zip(cards, expected):
            heading = text_of(card.find("h2"))
            check(heading == "%d. %s %s" % (contact["number"], contact["firstName"], contact["surname"]),
                  what + ": " + heading)
            check(text_of(card.find("p")) == plain(contact["text"]), what + ": description")
            levels = text_of(card.find("ul"))
            check((RELIABILITY in levels) != ("--player" in extra), what + ": reliability")


def unescape_markdown(text):
    return re.sub(r"\\([!-/:-@\[-`{-~])", r"\1", text)


def check_obsidian(program, data_root, shipped):
    for data, seed, count in [(os.path.join(data_root, "export"), 5, 12), (shipped, 4, 25)]:
        what = "notes %s seed %d" % (os.path.basename(data.rstrip("/")), seed)
        with tempfile.TemporaryDirectory() as folder:
            run(program, "generate", "--data", data, "--seed", str(seed), "--count", str(count), "--format",
                "obsidian", "--output", folder)
            expected = contacts(program, data, seed, count)
            names = sorted(name for name in os.listdir(folder) if name != "Kontakty.md")
            check(len(names) == len(expected), what + ": one note per contact")
            for name, contact in zip(names, expected):
                with open(os.path.join(folder, name), encoding="utf-8", newline="") as file:
                    note = file.read()
                match = re.fullmatch(r"---\n(.*?)\n---\n(.*)\n", note, re.S)
                check(match is not None, what + ": front matter in " + name)
                properties = yaml.safe_load(match.group(1))
                check(properties == {"tags": ["kontakt"], "number": contact["number"], "name": full_name(contact),
                                     "sex": contact["sex"], "specialAbility": contact["specialAbility"],
                                     "reliability": contact["reliability"]},
                      what + ": properties of %s: %r" % (name, properties))
                check(all(type(properties[key]) is int for key in ("number", "specialAbility", "reliability")),
                      what + ": numbers are numbers")
                check(unescape_markdown(match.group(2)) == plain(contact["text"]),
                      what + ": body of " + name)
                check(name.startswith("%0*d" % (len(str(len(expected))), contact["number"])), what + ": " + name)
            with open(os.path.join(folder, "Kontakty.md"), encoding="utf-8") as file:
                index = file.read()
            links = re.findall(r"^- \[\[(.*)\]\]$", index, re.M)
            check(links == [name[:-3] for name in names], what + ": the index links every note")


def check_print(program, data_root, shipped):
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    pdftotext = shutil.which("pdftotext")
    if not chromium or not pdftotext:
        print("skipped: needs chromium and pdftotext (Debian packages chromium, poppler-utils)")
        sys.exit(77)
    count = 40
    expected = contacts(program, shipped, 9, count)
    with tempfile.TemporaryDirectory() as folder:
        page = os.path.join(folder, "karty.html")
        pdf = os.path.join(folder, "karty.pdf")
        with open(page, "wb") as file:
            file.write(run(program, "generate", "--data", shipped, "--seed", "9", "--count", str(count), "--format",
                           "html"))
        subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                        "--disable-component-update", "--disable-sync", "--no-first-run", "--no-pdf-header-footer",
                        "--user-data-dir=" + os.path.join(folder, "profile"), "--print-to-pdf=" + pdf,
                        "file://" + page], capture_output=True, timeout=120, check=True)
        pages = []
        while True:
            number = len(pages) + 1
            # -raw keeps the order the page was written in: each card whole, one after another.
            result = subprocess.run([pdftotext, "-f", str(number), "-l", str(number), "-raw", pdf, "-"],
                                    capture_output=True)
            if result.returncode != 0 or (number > 1 and not result.stdout.strip()):
                break
            pages.append(" ".join(result.stdout.decode("utf-8").split()))
            if number > 100:
                break
    check(len(pages) >= 3, "the cards fill several pages: %d" % len(pages))
    for contact in expected:
        name = "%d. %s %s" % (contact["number"], contact["firstName"], contact["surname"])
        # The first and the last words of the card on the same page: no card is split.
        words = " ".join(plain(contact["text"]).split())
        found = [index for index, text in enumerate(pages) if name in text]
        check(len(found) == 1, "%s on one page: %s" % (name, found))
        on_page = pages[found[0]]
        check(words[:25] in on_page and words[-25:] in on_page, "card %s split across pages" % name)
    print("%d cards on %d pages, none split" % (count, len(pages)))


def main():
    if MISSING:
        fail("missing Debian packages: " + " ".join(MISSING))
    command, program, data_root, shipped = sys.argv[1:5]
    if command == "foundry":
        check_foundry(program, data_root, shipped, sys.argv[5])
    elif command == "html":
        check_html(program, data_root, shipped)
    elif command == "obsidian":
        check_obsidian(program, data_root, shipped)
    elif command == "print":
        check_print(program, data_root, shipped)
    else:
        fail("unknown check " + command)
    print("passed")


if __name__ == "__main__":
    main()
