<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Platform</name>
    <message>
        <source>Ouvrir le sélecteur rapide</source>
        <translation>Open the quick switcher</translation>
    </message>
    <message>
        <source>Raccourci global indisponible&#x202f;: écran X11 injoignable.</source>
        <translation>Global shortcut unavailable: the X11 display cannot be reached.</translation>
    </message>
    <message>
        <source>Raccourci global indisponible&#x202f;: pas de touche C sur ce clavier.</source>
        <translation>Global shortcut unavailable: this keyboard has no C key.</translation>
    </message>
    <message>
        <source>Ctrl+Alt+Super+C est déjà pris par un autre programme&#x202f;: le sélecteur rapide s&apos;ouvre depuis le menu de l&apos;icône.</source>
        <translation>Ctrl+Alt+Super+C is already taken by another program: open the quick switcher from the icon&apos;s menu.</translation>
    </message>
    <message>
        <source>Pas de raccourci global dans cette session&#x202f;: le sélecteur rapide s&apos;ouvre depuis le menu de l&apos;icône.</source>
        <translation>No global shortcut in this session: open the quick switcher from the icon&apos;s menu.</translation>
    </message>
</context>
<context>
    <name>QuickSwitcher</name>
    <message>
        <source>Libre</source>
        <translation>Free</translation>
    </message>
    <message>
        <source>Sélecteur rapide</source>
        <translation>Quick switcher</translation>
    </message>
</context>
<context>
    <name>VospelPicker</name>
    <message>
        <source>en cours</source>
        <translation>current</translation>
    </message>
    <message>
        <source>Sans client</source>
        <translation>No client</translation>
    </message>
    <message>
        <source>Aucun projet</source>
        <translation>No projects</translation>
    </message>
    <message>
        <source>Sur quoi&#x202f;?</source>
        <translation>On what?</translation>
    </message>
    <message>
        <source>Terminer</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Focus</translation>
    </message>
</context>
<context>
    <name>Tray</name>
    <message>
        <source>Sélecteur rapide…</source>
        <translation>Quick switcher…</translation>
    </message>
</context>
</TS>
