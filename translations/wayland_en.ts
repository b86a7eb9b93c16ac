<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Onboarding</name>
    <message>
        <source>Installer l&apos;extension GNOME</source>
        <translation>Install the GNOME extension</translation>
    </message>
    <message>
        <source>raison inconnue</source>
        <translation>unknown reason</translation>
    </message>
    <message>
        <source>L&apos;extension n&apos;a pas pu être installée&#x202f;: %1</source>
        <translation>The extension could not be installed: %1</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>Extension GNOME non installée</source>
        <translation>GNOME extension not installed</translation>
    </message>
    <message>
        <source>Extension GNOME installée, non activée</source>
        <translation>GNOME extension installed, not enabled</translation>
    </message>
    <message>
        <source>Extension GNOME activée, chargée à la prochaine connexion</source>
        <translation>GNOME extension enabled, loaded at the next login</translation>
    </message>
    <message>
        <source>Extension GNOME active</source>
        <translation>GNOME extension active</translation>
    </message>
    <message>
        <source>GNOME ne charge une nouvelle extension qu&apos;à l&apos;ouverture de session&#x202f;: une fois l&apos;extension d&apos;Orvalie installée et activée, fermez la session et reconnectez-vous.</source>
        <translation>GNOME loads a new extension only when a session opens: once Orvalie's extension is installed and enabled, log out and log in again.</translation>
    </message>
    <message>
        <source>GNOME (Wayland)&#x202f;: la fenêtre au premier plan est lue par l&apos;extension GNOME d&apos;Orvalie. %1. %2</source>
        <translation>GNOME (Wayland): the front window is read by Orvalie's GNOME extension. %1. %2</translation>
    </message>
    <message>
        <source>Session Wayland (%1)&#x202f;: ce bureau ne donne ni la fenêtre au premier plan ni l&apos;inactivité. Le suivi demande GNOME, KDE Plasma, un bureau wlroots (sway, Hyprland…) ou une session X11 (par exemple «&#xa0;GNOME sur Xorg&#xa0;»).</source>
        <translation>Wayland session (%1): this desktop gives neither the front window nor idle time. Tracking needs GNOME, KDE Plasma, a wlroots desktop (sway, Hyprland…) or an X11 session (for example “GNOME on Xorg”).</translation>
    </message>
    <message>
        <source>bureau inconnu</source>
        <translation>unknown desktop</translation>
    </message>
    <message>
        <source>KDE Plasma (Wayland)&#x202f;: le script KWin qui donne la fenêtre au premier plan n&apos;a pas pu être chargé (%1).</source>
        <translation>KDE Plasma (Wayland): the KWin script that gives the front window could not be loaded (%1).</translation>
    </message>
    <message>
        <source>La connexion au compositeur Wayland est perdue.</source>
        <translation>The connection to the Wayland compositor was lost.</translation>
    </message>
    <message>
        <source>%1 ne donne pas le temps d&apos;inactivité aux applications.</source>
        <translation>%1 does not give idle time to applications.</translation>
    </message>
    <message>
        <source>KWin absent du bus de session</source>
        <translation>KWin is not on the session bus</translation>
    </message>
    <message>
        <source>objet D-Bus non enregistré</source>
        <translation>D-Bus object not registered</translation>
    </message>
    <message>
        <source>script refusé</source>
        <translation>script refused</translation>
    </message>
    <message>
        <source>KWin absent</source>
        <translation>KWin absent</translation>
    </message>
    <message>
        <source>dossier %1 non créé</source>
        <translation>folder %1 not created</translation>
    </message>
    <message>
        <source>%1 non écrit</source>
        <translation>%1 not written</translation>
    </message>
    <message>
        <source>gsettings n&apos;a pas répondu</source>
        <translation>gsettings did not answer</translation>
    </message>
    <message>
        <source>gsettings n&apos;a pas enregistré l&apos;extension</source>
        <translation>gsettings did not record the extension</translation>
    </message>
</context>
<context>
    <name>PreferenceCards</name>
    <message>
        <source>Sous GNOME, Orvalie lit la fenêtre active par son extension&#x202f;: voici ce que cette session permet de lire.</source>
        <translation>Under GNOME, Orvalie reads the active window through its extension: here is what this session lets it read.</translation>
    </message>
    <message>
        <source>L&apos;extension n&apos;a pas pu être installée&#x202f;: %1</source>
        <translation>The extension could not be installed: %1</translation>
    </message>
</context>
</TS>
