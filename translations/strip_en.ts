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
    <message>
        <source>Contenu masqué&#x202f;: appli ou site exclu du suivi.</source>
        <translation>Content hidden: app or site excluded from tracking.</translation>
    </message>
    <message>
        <source>Ni clavier ni souris pendant ce temps.</source>
        <translation>No keyboard or mouse during this time.</translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>Toute la journée&#x202f;: cliquez ou glissez pour vous déplacer</source>
        <translation>Whole day: click or drag to move</translation>
    </message>
    <message>
        <source>Toute la journée</source>
        <translation>Whole day</translation>
    </message>
    <message>
        <source>Dézoomer (Ctrl+−)</source>
        <translation>Zoom out (Ctrl+−)</translation>
    </message>
    <message>
        <source>Zoomer (Ctrl++)</source>
        <translation>Zoom in (Ctrl++)</translation>
    </message>
    <message>
        <source>Zoom ×%1 · balayez à deux doigts pour vous déplacer</source>
        <translation>Zoom ×%1 · swipe with two fingers to move</translation>
    </message>
    <message>
        <source>Double-cliquez ou pincez la frise pour zoomer</source>
        <translation>Double-click or pinch the strip to zoom</translation>
    </message>
</context>
</TS>
