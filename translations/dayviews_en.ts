<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Sidebar</name>
    <message>
        <source>Ici et sur votre serveur</source>
        <translation>Here and on your server</translation>
    </message>
    <message>
        <source>Vos données restent sur cet ordinateur et sur votre serveur de synchronisation.</source>
        <translation>Your data stays on this computer and on your sync server.</translation>
    </message>
</context>
<context>
    <name>DataSection</name>
    <message>
        <source>Un fichier sur cet ordinateur, protégé par le chiffrement du disque si vous l&apos;avez activé, et une copie sur votre serveur de synchronisation.</source>
        <translation>One file on this computer, protected by disk encryption if you turned it on, and a copy on your sync server.</translation>
    </message>
</context>
</TS>
