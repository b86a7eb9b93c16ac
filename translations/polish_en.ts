<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>SyncSettingsSection</name>
    <message>
        <source>Calcul de la clé de chiffrement…</source>
        <translation>Working out the encryption key…</translation>
    </message>
</context>
</TS>
