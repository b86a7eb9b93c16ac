"""LibreOffice reads the fixture report's workbook and CSV files: typed values and the texts shown.

Usage: libreoffice.py <export_fixture> <folder>
One headless run converts the three files to flat OpenDocument, with a profile of its own in the build
tree and a fixed locale; it shows both what each cell holds and what its number format displays. Each
start of LibreOffice costs seconds of processor time (the first one more, making the profile), many
times that on a busy machine: one start for all files.
"""
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

tool, folder = sys.argv[1], sys.argv[2]
subprocess.run([tool, folder, "4"], check=True)
soffice = shutil.which("soffice", path="/usr/bin:/usr/local/bin")
if not soffice:
    print("FAILED: soffice is not installed (libreoffice-calc-nogui)")
    sys.exit(1)
env = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8", LANGUAGE="en_US", HOME=folder)
profile = "file://" + os.path.abspath(folder) + "/lo-profile"
out = f"{folder}/converted"
shutil.rmtree(out, ignore_errors=True)
# The CSV files opened as a user would, formulas evaluated: text cells must stay text. The filter's
# options apply to every file of the run; the workbook is still read by the filter its type calls for.
csv_filter = "CSV:59,34,76,1,,1036,false,true,false,false,false,-1,true"
# Bounded below the test's own limit, so that what LibreOffice said is shown.
run = subprocess.run([soffice, f"-env:UserInstallation={profile}", "--headless", "--norestore",
                      f"--infilter={csv_filter}", "--convert-to", "fods", "--outdir", out,
                      f"{folder}/workbook.xlsx", f"{folder}/statement.csv", f"{folder}/table.csv"],
                     env=env, capture_output=True, text=True, timeout=800)
if run.returncode != 0:
    print(run.stdout, run.stderr)
    print(f"FAILED: soffice ended with {run.returncode}")
    sys.exit(1)

T = "{urn:oasis:names:tc:opendocument:xmlns:table:1.0}"
O = "{urn:oasis:names:tc:opendocument:xmlns:office:1.0}"
X = "{urn:oasis:names:tc:opendocument:xmlns:text:1.0}"


def read_rows(path):
    rows = []
    for row in ET.parse(path).iter(T + "table-row"):
        cells = []
        for cell in row.findall(T + "table-cell"):
            kind = cell.get(O + "value-type")
            value = cell.get(O + "value") or cell.get(O + "date-value") or cell.get(O + "time-value")
            shown = "\n".join("".join(p.itertext()) for p in cell.findall(X + "p"))
            entry = (kind, value, shown, cell.get(T + "formula"))
            cells += [entry] * min(int(cell.get(T + "number-columns-repeated", "1")), 64)
        if any(c[0] for c in cells):
            rows.append(cells)
    return rows


rows = read_rows(f"{out}/workbook.fods")

failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


expect(len(rows) == 1 + 5 + 1, f"{len(rows)} rows")  # header, five lines, total
monday, formula, tuesday, total = rows[1], rows[2], rows[3], rows[-1]
expect(monday[0][:3] == ("date", "2026-10-05", "05/10/2026"), f"date: {monday[0]}")
expect(monday[4][0] == "time" and monday[4][2] == "3:00", f"duration: {monday[4]}")
expect(monday[5][:2] == ("float", "0.5"), f"days: {monday[5]}")
expect(monday[9][:2] == ("float", "275"), f"amount: {monday[9]}")
expect(monday[3][2] == 'Maquettes "v2"\nligne 2', f"note: {monday[3]}")
expect(tuesday[9][:2] == ("float", "550"), f"amount: {tuesday[9]}")
expect(formula[2][:3] == ("string", None, "=1+1"), f"text read as a formula: {formula[2]}")
expect(total[0][2] == "Total" and total[9][:2] == ("float", "1375"), f"total: {total}")
expect(all(c[3] is None for r in rows for c in r), "a cell holds a formula")
for name in ("statement", "table"):
    sheet = read_rows(f"{out}/{name}.fods")
    expect(all(c[3] is None for r in sheet for c in r), f"{name}.csv: a cell holds a formula")
    texts = [c for r in sheet for c in r if "1+1" in c[2] or "2+3" in c[2]]
    expect(len(texts) >= 2 and all(c[0] == "string" for c in texts), f"{name}.csv: {texts}")
    expect(all(c[2].endswith("=1+1") or c[2].endswith("-2+3") for c in texts), f"{name}.csv: {texts}")
for f in failures:
    print("FAILED:", f)
sys.exit(1 if failures else 0)
