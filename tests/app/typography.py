#!/usr/bin/python3
"""French typography of the interface texts.

Reads every translatable text of the sources (tr, translate and the NOOP
markers) and every French key of the translation tables, and reports a
breaking space where French typography wants a no-break one: after « and
before » (U+00A0), and before : ; ! ? (U+202F, U+00A0 accepted too).

Usage: typography.py SOURCE_DIR   (exit 1 and one line per fault when any)
"""
import html
import pathlib
import re
import sys

FAULTS = [
    (re.compile("« "), "espace sécable après «"),
    (re.compile(" »"), "espace sécable avant »"),
    (re.compile(" [:;!?]"), "espace sécable avant : ; ! ?"),
]

# Texts whose spaces are ordinary ones by design: the how-it-works steps, the
# search page's texts, the budget tooltip, the statement's period line and the
# billing sheet's sentences are written with plain spaces.
ORDINARY = {
    "Un projet = une mission. Indiquez s'il est facturable et son tarif : TJM ou taux horaire.",
    "Cliquez sur le projet dans la barre latérale ou dans le menu de l'icône de la zone de notification : "
    "tout ce que vous faites ensuite est noté pour lui.",
    "Retrouvez le temps passé sur un sujet : appli, titre de fenêtre, site ou document.",
    "Tapez un nom de client, un site ou un mot du titre : Orvalie additionne le temps correspondant, et vous "
    "pouvez tout classer d'un coup ou créer une règle.",
    "Créer une règle « %1 » →",
    "Une règle « titre contient » : le temps futur et passé correspondant ira dans ce projet.",
    "Budget consommé : %1 %",
    "Période : %1",
    "Le temps à facturer de %1, %2, passe à « Facturé » et sort du montant à facturer.",
    "Tout le temps facturable affiché (à facturer ou facturé) passe à « Payé ».",
}

CALL = re.compile(r"\b(tr|translate|QT_TR_NOOP|QT_TRANSLATE_NOOP|QT_TRANSLATE_NOOP3|qsTr)\s*\(")
LITERAL = re.compile(r'(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"')


def strip_comments(text):
    """Blanks out comments, keeping string literals and line numbers."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def unescape(body):
    """The text a C++ literal holds, for the escapes interface texts use."""
    def one(m):
        e = m.group(1)
        if e[0] in "uU":
            return chr(int(e[1:], 16))
        return {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'"}.get(e, e)
    return re.sub(r"\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)", one, body)


def literal_run(text, pos):
    """The adjacent string literals from pos on (after blanks), joined, and where they end."""
    parts = []
    while True:
        m = re.compile(r"\s*").match(text, pos)
        pos = m.end()
        lit = LITERAL.match(text, pos)
        if not lit:
            # QStringLiteral("…") and friends wrap the literal.
            wrap = re.compile(r"(QStringLiteral|QLatin1String|QString::fromUtf8)\s*\(\s*").match(text, pos)
            if wrap and not parts:
                inner, end = literal_run(text, wrap.end())
                return inner, end
            break
        parts.append(unescape(lit.group(1)))
        pos = lit.end()
    return ("".join(parts) if parts else None), pos


def source_texts(path):
    text = strip_comments(path.read_text(encoding="utf-8"))
    for call in CALL.finditer(text):
        pos = call.end()
        first, pos = literal_run(text, pos)
        if call.group(1).startswith(("translate", "QT_TRANSLATE")):
            # The context comes first; the text is the second argument.
            m = re.compile(r"\s*,").match(text, pos)
            if not m:
                continue
            first, pos = literal_run(text, m.end())
        if first:
            line = text.count("\n", 0, call.start()) + 1
            yield line, first


def table_texts(path):
    text = path.read_text(encoding="utf-8")
    for m in re.finditer(r"<source>(.*?)</source>", text, re.S):
        yield text.count("\n", 0, m.start()) + 1, html.unescape(m.group(1))


def faults_in(texts):
    for line, value in texts:
        if value in ORDINARY:
            continue
        for pattern, label in FAULTS:
            if pattern.search(value):
                yield line, label, value


def main():
    root = pathlib.Path(sys.argv[1])
    found = 0
    files = sorted(p for ext in ("cpp", "h") for p in (root / "src").rglob("*." + ext))
    for path in files:
        for line, label, value in faults_in(source_texts(path)):
            print(f"{path.relative_to(root)}:{line}: {label}: {value!r}")
            found += 1
    for path in sorted((root / "translations").glob("*.ts")):
        for line, label, value in faults_in(table_texts(path)):
            print(f"{path.relative_to(root)}:{line}: {label}: {value!r}")
            found += 1
    print(f"{found} faute(s) de typographie" if found else "typographie française : rien à redire")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
