<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Database</name>
    <message>
        <source>Impossible d&apos;ouvrir la base&#x202f;: %1 (%2)</source>
        <translation>Cannot open the database: %1 (%2)</translation>
    </message>
    <message>
        <source>pas un fichier ordinaire</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>lecture seule, le fichier ou son dossier refuse l&apos;écriture</source>
        <translation>read-only, the file or its folder refuses writes</translation>
    </message>
    <message>
        <source>Le disque est plein</source>
        <translation>The disk is full</translation>
    </message>
    <message>
        <source>La base refuse l&apos;écriture</source>
        <translation>The database refuses writes</translation>
    </message>
    <message>
        <source>La base est endommagée</source>
        <translation>The database is damaged</translation>
    </message>
    <message>
        <source>La base est occupée par un autre programme</source>
        <translation>The database is busy with another program</translation>
    </message>
    <message>
        <source>Le disque a refusé une lecture ou une écriture</source>
        <translation>The disk refused a read or a write</translation>
    </message>
</context>
<context>
    <name>Format</name>
    <message>
        <source>&lt; 1 min</source>
        <translation>&lt; 1 min</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 h %2</source>
        <translation>%1 h %2</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>Semaine du %1</source>
        <translation>Week of %1</translation>
    </message>
</context>
<context>
    <name>Orvalie</name>
    <message>
        <source>Inactif</source>
        <translation>Idle</translation>
    </message>
    <message>
        <source>Privé</source>
        <translation>Private</translation>
    </message>
    <message>
        <source>À facturer</source>
        <translation>To bill</translation>
    </message>
    <message>
        <source>Facturé</source>
        <translation>Billed</translation>
    </message>
    <message>
        <source>Payé</source>
        <translation>Paid</translation>
    </message>
    <message>
        <source>Non facturable</source>
        <translation>Not billable</translation>
    </message>
    <message>
        <source>Sans taux</source>
        <translation>No rate</translation>
    </message>
    <message>
        <source>TJM %1</source>
        <translation>Day rate %1</translation>
    </message>
    <message>
        <source>%1 / h</source>
        <translation>%1 / h</translation>
    </message>
    <message>
        <source>Aucun</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Au ¼ d&apos;heure</source>
        <translation>To the quarter hour</translation>
    </message>
    <message>
        <source>À la ½ heure</source>
        <translation>To the half hour</translation>
    </message>
    <message>
        <source>À la ½ journée</source>
        <translation>To the half day</translation>
    </message>
    <message>
        <source>À la journée</source>
        <translation>To the day</translation>
    </message>
</context>
<context>
    <name>TypedNumber</name>
    <message>
        <source>Nombre illisible&#x202f;: écrivez par exemple 512,5.</source>
        <translation>Not a number: write for example 512.5.</translation>
    </message>
    <message>
        <source>Nombre ambigu&#x202f;: écrivez 1500 ou 1,5.</source>
        <translation>Ambiguous number: write 1500 or 1.5.</translation>
    </message>
</context>
</TS>
