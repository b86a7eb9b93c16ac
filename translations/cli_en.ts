<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CommandLineTools</name>
    <message>
        <source>Sortie standard non écrite&#x202f;: %1</source>
        <translation>Standard output not written: %1</translation>
    </message>
    <message>
        <source>fichier endommagé&#x202f;: %1</source>
        <translation>damaged file: %1</translation>
    </message>
</context>
</TS>
