<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Timeline</name>
    <message>
        <source>Non classé</source>
        <translation>Uncategorized</translation>
    </message>
    <message>
        <source>Inactif</source>
        <translation>Idle</translation>
    </message>
    <message>
        <source>Privé</source>
        <translation>Private</translation>
    </message>
    <message>
        <source>%1–%2 · %3</source>
        <translation>%1–%2 · %3</translation>
    </message>
</context>
</TS>
