#!/usr/bin/python3
"""Checks the English tables: every text lupdate finds in the sources is in exactly one
translations/<area>_en.ts, the table of an area whose code holds it; no text is in two tables,
and each table is named after an area of src/. Texts looked up by computed keys (lupdate
cannot see them) are counted, not refused; Qt's own contexts (QFileDialog …) are left to Qt's tables.
Usage: tools/check-translations.py [path to lupdate]"""
import collections, glob, os, re, subprocess, sys, tempfile
import xml.etree.ElementTree as ET

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
lupdate = sys.argv[1] if len(sys.argv) > 1 else '/usr/lib/qt6/bin/lupdate'


def messages(path):
    """(context, source, comment) and the areas of src/ where lupdate saw it."""
    out = {}
    for context in ET.parse(path).getroot().findall('context'):
        name = context.find('name').text
        for message in context.findall('message'):
            comment = message.find('comment')
            key = (name, message.find('source').text, comment.text if comment is not None else '')
            out[key] = {os.path.relpath(os.path.join(os.path.dirname(path), l.get('filename')), root)
                        .split(os.sep)[1] for l in message.findall('location')}
    return out


def keys(path):
    return list(messages(path))


tables = sorted(glob.glob(os.path.join(root, 'translations', '*.ts')))
areas = {d for d in os.listdir(os.path.join(root, 'src')) if os.path.isdir(os.path.join(root, 'src', d))}
faults = []
where = collections.defaultdict(list)
for table in tables:
    name = os.path.basename(table)
    if not name.endswith('_en.ts') or name[:-len('_en.ts')] not in areas:
        faults.append('%s is not named after an area of src/' % name)
    for key in keys(table):
        where[key].append(name)
for key, names in where.items():
    if len(names) > 1:
        faults.append('%s / %r is in %s' % (key[0], key[1], ', '.join(names)))

with tempfile.TemporaryDirectory() as scratch:
    found_ts = os.path.join(scratch, 'found.ts')
    subprocess.run([lupdate, '-silent', '-locations', 'absolute', os.path.join(root, 'src'), '-ts', found_ts],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Qt's own contexts ("QFileDialog", "QPlatformTheme" …) are translated by Qt's tables.
    found = {key: areas for key, areas in messages(found_ts).items() if not re.match(r'Q[A-Z]', key[0])}
for key in sorted(found):
    if key not in where:
        faults.append('%s / %r is in no table' % (key[0], key[1]))
    elif not {name[:-len('_en.ts')] for name in where[key]} & found[key]:
        faults.append('%s / %r is in %s, not in the table of %s'
                      % (key[0], key[1], ', '.join(where[key]), ' or '.join(sorted(found[key]))))

unseen = sorted(set(where) - set(found))
print('%d texts in %d tables; %d found by lupdate; %d looked up by computed keys or helpers lupdate cannot see'
      % (len(where), len(tables), len(found), len(unseen)))
for fault in faults:
    print('fault:', fault)
sys.exit(1 if faults else 0)
