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
        <name>StorageAlert</name>
        <message>
            <source>Le disque est plein&#x202f;: Orvalie ne peut plus enregistrer</source>
            <translation>The disk is full: Orvalie can no longer record</translation>
        </message>
        <message>
            <source>Le suivi continue en mémoire et sera enregistré dès qu&apos;il y aura de la place. Libérez de l&apos;espace sur le disque.</source>
            <translation>Tracking goes on in memory and will be saved as soon as there is room. Free some space on the disk.</translation>
        </message>
        <message>
            <source>Orvalie ne peut plus écrire dans sa base de données</source>
            <translation>Orvalie can no longer write to its database</translation>
        </message>
        <message>
            <source>Le fichier ou son dossier refuse désormais l&apos;écriture. Le suivi continue en mémoire et sera enregistré dès que l&apos;écriture sera de nouveau possible.</source>
            <translation>The file or its folder now refuses writes. Tracking goes on in memory and will be saved as soon as writing is possible again.</translation>
        </message>
        <message>
            <source>La base de données de Orvalie est endommagée</source>
            <translation>Orvalie's database is damaged</translation>
        </message>
        <message>
            <source>Une partie de vos données ne peut plus être lue ni écrite.</source>
            <translation>Part of your data can no longer be read or written.</translation>
        </message>
        <message>
            <source>Vos sauvegardes quotidiennes sont dans «&#xa0;%1&#xa0;»&#x202f;; Réglages › Données › Sauvegardes en restaure une.</source>
            <translation>Your daily backups are in “%1”; Settings › Data › Backups restores one.</translation>
        </message>
        <message>
            <source>Détail&#x202f;: %1</source>
            <translation>Detail: %1</translation>
        </message>
    </context>
</TS>
