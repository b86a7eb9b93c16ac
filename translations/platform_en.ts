<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>LocalServerLanguageModel</name>
    <message>
        <source>Recherche d&apos;un serveur de modèle local…</source>
        <translation>Looking for a local model server…</translation>
    </message>
    <message>
        <source>Le serveur de %1 ne parle ni le protocole d&apos;Ollama ni celui d&apos;OpenAI</source>
        <translation>The server at %1 speaks neither Ollama&apos;s protocol nor OpenAI&apos;s</translation>
    </message>
    <message>
        <source>Aucun serveur de modèle local ne répond (Ollama, llama.cpp, LM Studio ou LocalAI)</source>
        <translation>No local model server answers (Ollama, llama.cpp, LM Studio or LocalAI)</translation>
    </message>
    <message>
        <source>Le serveur de modèle local ne répond pas à %1</source>
        <translation>The local model server does not answer at %1</translation>
    </message>
    <message>
        <source>Le serveur local n&apos;a aucun modèle&#x202f;: téléchargez-en un (par exemple «&#xa0;ollama pull qwen2.5:3b&#xa0;»)</source>
        <translation>The local server has no model: download one (for example “ollama pull qwen2.5:3b”)</translation>
    </message>
    <message>
        <source>Le modèle «&#xa0;%1&#xa0;» n&apos;est pas sur le serveur local</source>
        <translation>The model “%1” is not on the local server</translation>
    </message>
    <message>
        <source>Disponible sur cet ordinateur&#x202f;: %1 sur %2</source>
        <translation>Available on this computer: %1 at %2</translation>
    </message>
    <message>
        <source>Le serveur de modèle local ne répond plus (%1)</source>
        <translation>The local model server no longer answers (%1)</translation>
    </message>
</context>
<context>
    <name>LoopbackAddress</name>
    <message>
        <source>Adresse du serveur illisible&#x202f;: %1</source>
        <translation>Unreadable server address: %1</translation>
    </message>
    <message>
        <source>Adresse refusée&#x202f;: le serveur doit tourner sur cet ordinateur (127.0.0.1, [::1] ou localhost), rien de votre journée n&apos;en sort</source>
        <translation>Address refused: the server must run on this computer (127.0.0.1, [::1] or localhost), nothing of your day leaves it</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>Orvalie ne peut pas s&apos;afficher&#x202f;:</source>
        <translation>Orvalie cannot show itself:</translation>
    </message>
    <message>
        <source>le module d&apos;affichage «&#xa0;%1&#xa0;» de Qt n&apos;est pas installé</source>
        <translation>Qt’s “%1” display plugin is not installed</translation>
    </message>
    <message>
        <source>le module d&apos;affichage «&#xa0;%1&#xa0;» de Qt n&apos;est pas installé (paquet %2)</source>
        <translation>Qt’s “%1” display plugin is not installed (package %2)</translation>
    </message>
    <message>
        <source>aucun affichage Wayland en %1</source>
        <translation>no Wayland display at %1</translation>
    </message>
    <message>
        <source>aucun affichage X11 (DISPLAY est vide)</source>
        <translation>no X11 display (DISPLAY is empty)</translation>
    </message>
    <message>
        <source>Aucun bus de session ici&#x202f;: les calendriers du bureau ne sont pas lisibles.</source>
        <translation>No session bus here: the desktop’s calendars cannot be read.</translation>
    </message>
    <message>
        <source>Le service de calendriers (Evolution Data Server) ne démarre pas&#x202f;: aucun rendez-vous n&apos;est affiché.</source>
        <translation>The calendar service (Evolution Data Server) does not start: no appointment is shown.</translation>
    </message>
    <message>
        <source>Le service de calendriers (Evolution Data Server) ne répond pas&#x202f;: aucun rendez-vous n&apos;est affiché.</source>
        <translation>The calendar service (Evolution Data Server) does not answer: no appointment is shown.</translation>
    </message>
    <message>
        <source>Le service de calendriers (Evolution Data Server) n&apos;a pas encore répondu&#x202f;: aucun rendez-vous n&apos;est encore affiché.</source>
        <translation>The calendar service (Evolution Data Server) has not answered yet: no appointment is shown yet.</translation>
    </message>
    <message>
        <source>%1 garde ses agendas dans Akonadi, qu&apos;Orvalie ne lit pas&#x202f;: aucun rendez-vous n&apos;est affiché.</source>
        <translation>%1 keeps its calendars in Akonadi, which Orvalie does not read: no appointment is shown.</translation>
    </message>
    <message>
        <source>Aucun service de calendriers (Evolution Data Server) sur ce bureau (%1)&#x202f;: aucun rendez-vous n&apos;est affiché.</source>
        <translation>No calendar service (Evolution Data Server) on this desktop (%1): no appointment is shown.</translation>
    </message>
    <message>
        <source>Aucun affichage graphique&#x202f;: la fenêtre au premier plan ne peut pas être lue.</source>
        <translation>No graphical display: the front window cannot be read.</translation>
    </message>
    <message>
        <source>Le bureau ne dit pas quelles applications empêchent la mise en veille de l&apos;écran.</source>
        <translation>The desktop does not tell which applications keep the screen from sleeping.</translation>
    </message>
    <message>
        <source>Impossible de se connecter à l&apos;affichage X11 %1.</source>
        <translation>Cannot connect to the X11 display %1.</translation>
    </message>
    <message>
        <source>Bus système injoignable&#x202f;: la veille et le verrouillage ne sont pas suivis.</source>
        <translation>System bus unreachable: sleep and screen locking are not followed.</translation>
    </message>
    <message>
        <source>Session de connexion introuvable&#x202f;: le verrouillage n&apos;est pas suivi.</source>
        <translation>Login session not found: screen locking is not followed.</translation>
    </message>
    <message>
        <source>Les applications ne reçoivent pas de scripts sous Linux</source>
        <translation>Applications do not receive scripts on Linux</translation>
    </message>
    <message>
        <source>L&apos;affichage X11 ne donne pas le temps d&apos;inactivité (extension MIT-SCREEN-SAVER absente).</source>
        <translation>The X11 display does not give the idle time (MIT-SCREEN-SAVER extension missing).</translation>
    </message>
    <message>
        <source>Le système a refusé&#x202f;: %1</source>
        <translation>The system refused: %1</translation>
    </message>
    <message>
        <source>impossible de créer le dossier %1</source>
        <translation>cannot create the folder %1</translation>
    </message>
    <message>
        <source>Le gestionnaire de fenêtres ne publie pas la fenêtre active (norme EWMH).</source>
        <translation>The window manager does not publish the active window (EWMH standard).</translation>
    </message>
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
        <translation>GNOME loads a new extension only when a session opens: once Orvalie&apos;s extension is installed and enabled, log out and log in again.</translation>
    </message>
    <message>
        <source>GNOME (Wayland)&#x202f;: la fenêtre au premier plan est lue par l&apos;extension GNOME d&apos;Orvalie. %1. %2</source>
        <translation>GNOME (Wayland): the front window is read by Orvalie&apos;s GNOME extension. %1. %2</translation>
    </message>
    <message>
        <source>Session Wayland (%1)&#x202f;: %2 Le suivi demande un bureau qui publie ses fenêtres (GNOME, KDE Plasma, sway, Hyprland…) ou une session X11 (par exemple «&#xa0;GNOME sur Xorg&#xa0;»).</source>
        <translation>Wayland session (%1): %2 Tracking needs a desktop that publishes its windows (GNOME, KDE Plasma, sway, Hyprland…) or an X11 session (for example “GNOME on Xorg”).</translation>
    </message>
    <message>
        <source>ce bureau donne le temps d&apos;inactivité, mais pas la fenêtre au premier plan&#x202f;: il ne publie pas la liste de ses fenêtres.</source>
        <translation>this desktop gives idle time but not the front window: it does not publish the list of its windows.</translation>
    </message>
    <message>
        <source>ce bureau ne donne ni la fenêtre au premier plan ni l&apos;inactivité.</source>
        <translation>this desktop gives neither the front window nor idle time.</translation>
    </message>
    <message>
        <source>La connexion à l&apos;affichage X11 %1 est perdue.</source>
        <translation>The connection to the X11 display %1 is lost.</translation>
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
    <message>
        <source>Aucun gestionnaire de fenêtres ne publie la liste des fenêtres ouvertes.</source>
        <translation>No window manager publishes the list of open windows.</translation>
    </message>
</context>
<context>
    <name>SecretStore</name>
    <message>
        <source>fichier réservé à l&apos;utilisateur (%1)</source>
        <translation>file readable by you only (%1)</translation>
    </message>
    <message>
        <source>trousseau du bureau (service de secrets)</source>
        <translation>desktop keyring (secret service)</translation>
    </message>
</context>
</TS>
