<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ActivityTracker</name>
    <message>
        <source>Appel</source>
        <translation>Call</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Application</translation>
    </message>
</context>
<context>
    <name>RichCapture</name>
    <message>
        <source>(sans objet)</source>
        <translation>(no subject)</translation>
    </message>
</context>
<context>
    <name>SystemAccess</name>
    <message>
        <source>Autorisé</source>
        <translation>Allowed</translation>
    </message>
    <message>
        <source>Refusé</source>
        <translation>Denied</translation>
    </message>
    <message>
        <source>Pas encore demandé</source>
        <translation>Not asked yet</translation>
    </message>
    <message>
        <source>Ouvrez le navigateur pour vérifier</source>
        <translation>Open the browser to check</translation>
    </message>
    <message>
        <source>Inconnu</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Dates en secondes depuis le 1er janvier 1970 (UTC), montants en centimes.</source>
        <translation>Dates in seconds since 1 January 1970 (UTC), amounts in cents.</translation>
    </message>
</context>
</TS>
