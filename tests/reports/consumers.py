"""Reads the exports of the fixture report back with outside programs.

Usage: consumers.py <export_fixture> <folder> <lines> <check>
check: csv, json, zip, html, pdf
"""
import csv
import io
import json
import re
import subprocess
import sys
import zipfile

tool, folder, lines, check = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
subprocess.run([tool, folder, str(lines)], check=True)
expected = json.load(open(f"{folder}/expected.json", encoding="utf-8"))
failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


def no_duplicates(pairs):
    keys = [k for k, _ in pairs]
    if len(keys) != len(set(keys)):
        raise ValueError(f"duplicate keys: {keys}")
    return dict(pairs)


def as_text(cell):
    """A CSV text cell as a spreadsheet must read it: never the start of a formula."""
    return "'" + cell if cell[:1] in ("=", "+", "-", "@", "\t", "\r") else cell


if check == "csv":
    with open(f"{folder}/table.csv", encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f, delimiter=";"))
    expected["table"] = [[as_text(c) for c in r] for r in expected["table"]]
    expected["summary"] = [[as_text(c) for c in r] for r in expected["summary"]]
    expect(rows == expected["table"], f"table.csv differs:\n{rows}\n{expected['table']}")
    raw = open(f"{folder}/table.csv", "rb").read()
    expect(raw.startswith(b"\xef\xbb\xbf"), "no byte-order mark")
    expect(raw.endswith(b"\r\n"), "no final CR LF")
    with open(f"{folder}/statement.csv", encoding="utf-8-sig", newline="") as f:
        summary = list(csv.reader(f, delimiter=";"))
    expect(all(len(r) == 9 for r in summary), "a statement record without 9 fields")
    expect(len(summary) == expected["lines"] + 2, "statement records")
    for got, want in zip(summary[1:], expected["summary"][1:]):
        expect(got[:4] == want, f"statement record {got[:4]} != {want}")

elif check == "json":
    for name in ("table.json", "timesheet.json"):
        text = open(f"{folder}/{name}", encoding="utf-8").read()
        document = json.loads(text, object_pairs_hook=no_duplicates)
        expect("nan" not in text.lower(), f"{name}: nan")
    table = json.load(open(f"{folder}/table.json", encoding="utf-8"))
    expect(table["montant_ht_total"] == 1100 + 275 * (lines - 3), f"total {table['montant_ht_total']}")
    expect(len(table["lignes"]) == expected["lines"], "row count")
    expect(table["client"] == 'A&B "Studio"', "client")
    expect('"\\/tmp\\/x & <y>"' in open(f"{folder}/table.json", encoding="utf-8").read(), "slash not escaped")
    sheet = json.load(open(f"{folder}/timesheet.json", encoding="utf-8"))
    keys = list(sheet["totaux"].keys())
    expect(any(k.endswith(" (2)") for k in keys), f"no numbered repeated week: {keys}")

elif check == "zip":
    path = f"{folder}/workbook.xlsx"
    with zipfile.ZipFile(path) as z:
        infos = z.infolist()
        expect(z.testzip() is None, "CRC error")
        expect(len(infos) == 6, f"{len(infos)} entries")
        for i in infos:
            expect(i.compress_type == zipfile.ZIP_STORED, f"{i.filename} compressed")
            expect(i.date_time == (1980, 1, 1, 0, 0, 0), f"{i.filename} dated {i.date_time}")
            expect(i.flag_bits & 0x800, f"{i.filename} not flagged UTF-8")
        names = [i.filename for i in infos]
        expect(names[0] == "[Content_Types].xml" and names[-1] == "xl/worksheets/sheet1.xml", f"order {names}")
        sheet = z.read("xl/worksheets/sheet1.xml").decode("utf-8")
        expect("<f>" not in sheet, "a formula")
    status = subprocess.run(["/usr/bin/unzip", "-tq", path], capture_output=True)
    expect(status.returncode == 0, f"unzip -tq: {status.stdout} {status.stderr}")

elif check == "html":
    path = f"{folder}/page.html"
    run = subprocess.run(["/usr/bin/xmllint", "--html", "--noout", path], capture_output=True, text=True)
    errors = [l for l in run.stderr.splitlines() if "error" in l.lower()]
    expect(all("Tag footer invalid" in e for e in errors), f"xmllint: {run.stderr}")

    def xpath(expression):
        r = subprocess.run(["/usr/bin/xmllint", "--html", "--xpath", expression, path], capture_output=True, text=True)
        return r.stdout.strip()

    expect(xpath("string(/html/@lang)") == "fr", "lang")
    expect(xpath("count(//tbody/tr)") == str(expected["lines"]), f"rows {xpath('count(//tbody/tr)')}")
    expect(xpath("string((//tbody/tr)[1]/td[@class='n'][1])") == "3:00", "first duration")
    expect(xpath("string(//tfoot//td[10])") == expected["table"][-1][9], "total amount")
    # A note's line break is a line break of the page.
    expect(xpath("string((//tbody/tr)[1]/td[4]/br/preceding-sibling::text()[1])") == 'Maquettes "v2"' and
           xpath("string((//tbody/tr)[1]/td[4]/br/following-sibling::text()[1])") == "ligne 2",
           f"note line break: {xpath('(//tbody/tr)[1]/td[4]')}")

elif check == "pdf":
    path = f"{folder}/statement.pdf"
    info = subprocess.run(["/usr/bin/pdfinfo", path], capture_output=True, text=True, check=True).stdout
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    expect(pages == expected["pages"], f"{pages} pages, {expected['pages']} expected")
    expect("595 x 842 pts" in info, "page size")
    expect(re.search(r"^Title:\s+Relevé d'activité — A&B \"Studio\"$", info, re.M), f"title: {info}")
    expect(re.search(r"^Creator:\s+Orvalie$", info, re.M), "creator")
    total = "Total"
    for k in range(1, pages + 1):
        text = subprocess.run(["/usr/bin/pdftotext", "-layout", "-f", str(k), "-l", str(k), path, "-"],
                              capture_output=True, text=True, check=True).stdout
        expect(f"Page {k} / {pages}" in text, f"page {k}: no footer")
        expect(("Montants hors taxes" in text) == (k == pages), f"page {k}: totals note")
        expect("Généré par Orvalie — données locales" in text, f"page {k}: footer text")
        expect('A&B "Studio" — ' in text, f"page {k}: the dash of a description is lost")
        rows = text.splitlines()
        if k == 1:
            # A note keeps its line break: its second line stands under its first.
            at = [i for i, row in enumerate(rows) if 'Maquettes "v2"' in row]
            expect(at and "ligne 2" not in rows[at[0]] and "ligne 2" in rows[at[0] + 1],
                   "a note's line break is lost")
        for i, row in enumerate(rows):
            if "Interne é" in row:
                # The figures stand beside the two lines of the description, a line lower.
                figures = " ".join(rows[i:i + 2])
                expect(re.search(r"1,00\s+—\s+—", figures), f"non-billable row: {figures}")
    bbox = subprocess.run(["/usr/bin/pdftotext", "-bbox", path, "-"], capture_output=True, text=True, check=True).stdout
    low = [float(m) for m in re.findall(r'yMax="([0-9.]+)"', bbox)]
    expect(low and max(low) <= 842 - 46 + 0.5, f"a word below the content box: {max(low) if low else None}")

else:
    failures.append(f"unknown check {check}")

for f in failures:
    print("FAILED:", f)
sys.exit(1 if failures else 0)
