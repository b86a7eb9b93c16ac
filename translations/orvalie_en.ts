<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Database</name>
    <message>
        <source>Impossible d&apos;ouvrir la base : %1</source>
        <translation>Cannot open the database: %1</translation>
    </message>
</context>
</TS>
