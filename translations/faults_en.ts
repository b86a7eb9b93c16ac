<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
    <context>
        <name>CommandLineTools</name>
        <message>
            <source>Sortie standard non écrite : %1</source>
            <translation>Standard output not written: %1</translation>
        </message>
        <message>
            <source>fichier endommagé : %1</source>
            <translation>damaged file: %1</translation>
        </message>
    </context>
    <context>
        <name>Database</name>
        <message>
            <source>pas un fichier ordinaire</source>
            <translation>not a regular file</translation>
        </message>
        <message>
            <source>lecture seule, le fichier ou son dossier refuse l'écriture</source>
            <translation>read-only, the file or its folder refuses writes</translation>
        </message>
    </context>
</TS>
