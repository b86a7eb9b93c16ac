<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CategoriesSection</name>
    <message>
        <source>Catégories</source>
        <translation>Categories</translation>
    </message>
    <message>
        <source>Catégorie</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>Les catégories marquées «&#xa0;distraction&#xa0;» déclenchent un rappel pendant un focus.</source>
        <translation>Categories marked “distraction” trigger a reminder during a focus session.</translation>
    </message>
</context>
<context>
    <name>CategoryEditing</name>
    <message>
        <source>Nouvelle catégorie</source>
        <translation>New category</translation>
    </message>
    <message>
        <source>Modifier la catégorie</source>
        <translation>Edit category</translation>
    </message>
    <message>
        <source>Enregistrement impossible&#x202f;: %1</source>
        <translation>Could not save: %1</translation>
    </message>
</context>
<context>
    <name>CategoryEditor</name>
    <message>
        <source>Les règles de cette catégorie sont supprimées&#x202f;; le temps redevient non classé.</source>
        <translation>The rules of this category are deleted; its time becomes unclassified again.</translation>
    </message>
    <message>
        <source>Ex. Formation</source>
        <translation>E.g. Training</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Couleur</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Symbole</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Distraction&#x202f;: me le rappeler pendant un focus</source>
        <translation>Distraction: remind me during a focus session</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Focus</translation>
    </message>
</context>
<context>
    <name>DataErasing</name>
    <message>
        <source>Aujourd&apos;hui</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Une période</source>
        <translation>A period</translation>
    </message>
    <message>
        <source>Tout</source>
        <translation>Everything</translation>
    </message>
    <message>
        <source>EFFACER</source>
        <translation>ERASE</translation>
    </message>
    <message>
        <source>Les activités, leurs corrections, les sessions de focus et les pauses sont supprimées. Vos clients, projets, catégories et règles sont conservés. C&apos;est définitif, et cela s&apos;applique aussi à vos autres ordinateurs synchronisés.</source>
        <translation>Activities, their corrections, focus sessions and breaks are deleted. Your clients, projects, categories and rules are kept. This is final, and it also applies to your other synchronised computers.</translation>
    </message>
    <message>
        <source>Les activités, leurs corrections, les sessions de focus et les pauses sont supprimées. Vos clients, projets, catégories et règles sont conservés. C&apos;est définitif.</source>
        <translation>Activities, their corrections, focus sessions and breaks are deleted. Your clients, projects, categories and rules are kept. This is final.</translation>
    </message>
    <message>
        <source>Base de données indisponible.</source>
        <translation>Database unavailable.</translation>
    </message>
    <message>
        <source>Export impossible&#x202f;: %1</source>
        <translation>Export failed: %1</translation>
    </message>
    <message>
        <source>Données exportées dans %1.</source>
        <translation>Data exported to %1.</translation>
    </message>
    <message>
        <source>Période vide&#x202f;: le premier jour vient après le dernier.</source>
        <translation>Empty period: the first day comes after the last.</translation>
    </message>
    <message>
        <source>Effacement impossible&#x202f;: %1</source>
        <translation>Erasing failed: %1</translation>
    </message>
    <message>
        <source>Données effacées&#x202f;; compactage impossible&#x202f;: %1</source>
        <translation>Data erased; compacting failed: %1</translation>
    </message>
    <message>
        <source>Données effacées.</source>
        <translation>Data erased.</translation>
    </message>
</context>
<context>
    <name>DataSection</name>
    <message>
        <source>Un fichier sur cet ordinateur, protégé par le chiffrement du disque si vous l&apos;avez activé, et une copie sur votre serveur de synchronisation.</source>
        <translation>One file on this computer, protected by disk encryption if you turned it on, and a copy on your sync server.</translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation>JSON (*.json)</translation>
    </message>
    <message>
        <source>Vos données</source>
        <translation>Your data</translation>
    </message>
    <message>
        <source>Un seul fichier, sur cet ordinateur, protégé par le chiffrement du disque si vous l&apos;avez activé.</source>
        <translation>A single file, on this computer, protected by disk encryption if you turned it on.</translation>
    </message>
    <message>
        <source>Taille de vos données</source>
        <translation>Size of your data</translation>
    </message>
    <message>
        <source>Exporter toutes mes données</source>
        <translation>Export all my data</translation>
    </message>
    <message>
        <source>Effacer…</source>
        <translation>Erase…</translation>
    </message>
</context>
<context>
    <name>EraseSheet</name>
    <message>
        <source>Effacer du temps enregistré</source>
        <translation>Erase recorded time</translation>
    </message>
    <message>
        <source>Du</source>
        <translation>From</translation>
    </message>
    <message>
        <source>au</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Pour confirmer, tapez %1</source>
        <translation>To confirm, type %1</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Effacer définitivement</source>
        <translation>Erase permanently</translation>
    </message>
</context>
<context>
    <name>HolidaySource</name>
    <message>
        <source>Le calendrier du système ne connaît pas les jours fériés d&apos;Alsace-Moselle.</source>
        <translation>The system calendar does not know the Alsace-Moselle holidays.</translation>
    </message>
    <message>
        <source>Si vous affichez vos rendez-vous, Orvalie pourra aussi lire le calendrier «&#xa0;Jours fériés&#xa0;» du système.</source>
        <translation>If you show your appointments, Orvalie can also read the system’s “Holidays” calendar.</translation>
    </message>
    <message>
        <source>Aucun calendrier «&#xa0;Jours fériés&#xa0;» n&apos;a été trouvé dans les calendriers du bureau pour ce pays.</source>
        <translation>No “Holidays” calendar was found in the desktop’s calendars for this country.</translation>
    </message>
    <message>
        <source>Source&#x202f;: calendrier «&#xa0;%1&#xa0;» du système, lu sur cet ordinateur.</source>
        <translation>Source: the system&apos;s “%1” calendar, read on this computer.</translation>
    </message>
    <message>
        <source>Source&#x202f;: règles intégrées pour %1, calculées sur cet ordinateur.</source>
        <translation>Source: built-in rules for %1, computed on this computer.</translation>
    </message>
</context>
<context>
    <name>NeverTrackSection</name>
    <message>
        <source>Ne jamais suivre</source>
        <translation>Never track</translation>
    </message>
    <message>
        <source>Le temps passé reste compté comme «&#xa0;Privé&#xa0;», sans appli, titre ni site.</source>
        <translation>The time still counts as “Private”, without app, title or site.</translation>
    </message>
    <message>
        <source>Ajouter une appli</source>
        <translation>Add an app</translation>
    </message>
    <message>
        <source>Applis</source>
        <translation>Apps</translation>
    </message>
    <message>
        <source>banque-exemple.fr</source>
        <translation>bank-example.com</translation>
    </message>
    <message>
        <source>Sites</source>
        <translation>Sites</translation>
    </message>
    <message>
        <source>Les sites ne sont lus que dans Firefox, pour l&apos;onglet au premier plan, quand sa lecture est activée dans «&#xa0;Autorisations&#xa0;». Pour un autre navigateur, ajoutez un mot de son titre de fenêtre dans «&#xa0;Mots du titre&#xa0;».</source>
        <translation>Sites are only read in Firefox, for the front tab, once reading it is turned on in “Permissions”. For another browser, add a word of its window title to “Title words”.</translation>
    </message>
    <message>
        <source>médical</source>
        <translation>medical</translation>
    </message>
    <message>
        <source>Mots du titre</source>
        <translation>Title words</translation>
    </message>
    <message>
        <source>Les gestionnaires de mots de passe (KeePassXC, Bitwarden, 1Password, Mots de passe et clés…) sont toujours exclus.</source>
        <translation>Password managers (KeePassXC, Bitwarden, 1Password, Passwords and Keys…) are always left out.</translation>
    </message>
    <message>
        <source>Aucune autre appli ouverte</source>
        <translation>No other app open</translation>
    </message>
</context>
<context>
    <name>PreferenceCards</name>
    <message>
        <source>Il suit les jours fériés que publie ce calendrier. Sinon, Orvalie applique ses propres règles pour %1.</source>
        <translation>It follows the holidays this calendar publishes. Otherwise Orvalie applies its own rules for %1.</translation>
    </message>
    <message>
        <source>Lus localement dans les calendriers du bureau (%1), pour compter une réunion pour un client en un clic.</source>
        <translation>Read locally from the desktop’s calendars (%1), to count a meeting for a client in one click.</translation>
    </message>
    <message>
        <source>Lus localement dans les calendriers du bureau (GNOME Agenda, Evolution, comptes en ligne… déjà configurés sur cet ordinateur), pour compter une réunion pour un client en un clic.</source>
        <translation>Read locally from the desktop’s calendars (GNOME Calendar, Evolution, online accounts… already set up on this computer), to count a meeting for a client in one click.</translation>
    </message>
    <message>
        <source>«&#xa0;%1&#xa0;»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>Tout reste sur cet ordinateur et sur votre serveur de synchronisation. Aucun compte, aucune statistique d&apos;usage.</source>
        <translation>Everything stays on this computer and on your sync server. No account, no usage statistics.</translation>
    </message>
    <message>
        <source>Jours fériés</source>
        <translation>Public holidays</translation>
    </message>
    <message>
        <source>Je travaille en Alsace ou en Moselle</source>
        <translation>I work in Alsace or Moselle</translation>
    </message>
    <message>
        <source>Bas-Rhin, Haut-Rhin et Moselle ont deux jours fériés de plus (Vendredi saint et 26 décembre), pris en compte dans les jours ouvrés des rapports.</source>
        <translation>Bas-Rhin, Haut-Rhin and Moselle have two more public holidays (Good Friday and 26 December), counted in the reports&apos; working days.</translation>
    </message>
    <message>
        <source>Utiliser le calendrier «&#xa0;%1&#xa0;» du système</source>
        <translation>Use the system&apos;s “%1” calendar</translation>
    </message>
    <message>
        <source>Prochains&#x202f;:</source>
        <translation>Next:</translation>
    </message>
    <message>
        <source>Capture avancée</source>
        <translation>Advanced capture</translation>
    </message>
    <message>
        <source>Plus de précision pour classer sans y penser. Chaque option est facultative et tout reste sur cet ordinateur.</source>
        <translation>More precision to classify without thinking about it. Every option is optional and everything stays on this computer.</translation>
    </message>
    <message>
        <source>Terminal&#x202f;: dossier courant</source>
        <translation>Terminal: current folder</translation>
    </message>
    <message>
        <source>Messagerie&#x202f;: sujet et domaine de l&apos;interlocuteur</source>
        <translation>Mail: subject and the correspondent&apos;s domain</translation>
    </message>
    <message>
        <source>Aucune messagerie de ce système ne donne le sujet du message lu&#x202f;: une fenêtre de messagerie garde son titre.</source>
        <translation>No mail app on this system gives the subject of the message being read: a mail window keeps its title.</translation>
    </message>
    <message>
        <source>Titres des applis d&apos;IA et Electron</source>
        <translation>Titles of AI and Electron apps</translation>
    </message>
    <message>
        <source>Ce système ne donne pas le titre de la conversation ou de la page de ces applis&#x202f;: leur fenêtre garde le titre qu&apos;elle affiche.</source>
        <translation>This system does not give the conversation&apos;s or page&apos;s title of these apps: their window keeps the title it shows.</translation>
    </message>
    <message>
        <source>Inactivité</source>
        <translation>Idle time</translation>
    </message>
    <message>
        <source>Sans clavier ni souris pendant ce délai, Orvalie arrête de compter et reprend à votre retour.</source>
        <translation>With no keyboard or mouse for this long, Orvalie stops counting and resumes when you are back.</translation>
    </message>
    <message>
        <source>Rythme de travail</source>
        <translation>Work rhythm</translation>
    </message>
    <message>
        <source>Pauses, absences et heures de travail.</source>
        <translation>Breaks, absences and working hours.</translation>
    </message>
    <message>
        <source>Jamais</source>
        <translation>Never</translation>
    </message>
    <message>
        <source>%1 min de travail</source>
        <translation>%1 min of work</translation>
    </message>
    <message>
        <source>Proposer une pause après</source>
        <translation>Suggest a break after</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>Au retour d&apos;une absence, demander à quoi elle a servi après</source>
        <translation>When back from an absence, ask what it was for after</translation>
    </message>
    <message>
        <source>À la fin d&apos;un appel vidéo, proposer de le compter pour un projet</source>
        <translation>At the end of a video call, offer to count it for a project</translation>
    </message>
    <message>
        <source>Zoom, Teams, Webex, Slack, Discord, Skype. Pendant un appel ou une vidéo, l&apos;inactivité n&apos;est pas comptée.</source>
        <translation>Zoom, Teams, Webex, Slack, Discord, Skype. During a call or a video, idle time is not counted.</translation>
    </message>
    <message>
        <source>Suivre seulement pendant mes heures de travail</source>
        <translation>Track only during my working hours</translation>
    </message>
    <message>
        <source>En dehors, rien n&apos;est enregistré&#x202f;: vos soirées et week-ends restent à vous.</source>
        <translation>Outside them nothing is recorded: your evenings and weekends stay yours.</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1:00</translation>
    </message>
    <message>
        <source>De</source>
        <translation>From</translation>
    </message>
    <message>
        <source>à</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Aucun jour sélectionné&#x202f;: rien ne sera enregistré.</source>
        <translation>No day selected: nothing will be recorded.</translation>
    </message>
    <message>
        <source>Calendrier et jours fériés</source>
        <translation>Calendar and public holidays</translation>
    </message>
    <message>
        <source>Vos rendez-vous dans la Chronologie et les jours ouvrés des rapports.</source>
        <translation>Your appointments in the Timeline and the working days of reports.</translation>
    </message>
    <message>
        <source>Afficher mes rendez-vous dans la Chronologie</source>
        <translation>Show my appointments in the Timeline</translation>
    </message>
    <message>
        <source>Aucun calendrier du système n&apos;est lisible ici&#x202f;: aucun rendez-vous n&apos;est affiché.</source>
        <translation>No system calendar can be read here: no appointment is shown.</translation>
    </message>
    <message>
        <source>Classement assisté</source>
        <translation>Assisted classification</translation>
    </message>
    <message>
        <source>Le modèle tourne sur cet ordinateur, dans le serveur local que vous avez installé&#x202f;: rien n&apos;est envoyé.</source>
        <translation>The model runs on this computer, in the local server you installed: nothing is sent.</translation>
    </message>
    <message>
        <source>Automatique (Ollama, LM Studio, llama.cpp, LocalAI)</source>
        <translation>Automatic (Ollama, LM Studio, llama.cpp, LocalAI)</translation>
    </message>
    <message>
        <source>Serveur</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Modèle</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Classement assisté par un modèle local</source>
        <translation>Classification assisted by a local model</translation>
    </message>
    <message>
        <source>Propose une catégorie pour le temps non classé. %1.</source>
        <translation>Suggests a category for unclassified time. %1.</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Un point en fin de journée et un récapitulatif en fin de semaine.</source>
        <translation>A check at the end of the day and a summary at the end of the week.</translation>
    </message>
    <message>
        <source>Rappel à 18 h s&apos;il reste du temps sans projet</source>
        <translation>Reminder at 6 PM if time is left without a project</translation>
    </message>
    <message>
        <source>Seulement s&apos;il reste au moins 15 minutes à classer.</source>
        <translation>Only when at least 15 minutes are left to classify.</translation>
    </message>
    <message>
        <source>Récapitulatif de la semaine le vendredi à 17 h</source>
        <translation>Weekly summary on Friday at 5 PM</translation>
    </message>
    <message>
        <source>Heures, part facturable et montant estimé.</source>
        <translation>Hours, billable share and estimated amount.</translation>
    </message>
    <message>
        <source>Ce que Orvalie enregistre</source>
        <translation>What Orvalie records</translation>
    </message>
    <message>
        <source>L&apos;appli au premier plan, avec l&apos;heure de début et de fin.</source>
        <translation>The app in front, with its start and end time.</translation>
    </message>
    <message>
        <source>Le titre de la fenêtre active, sous X11 et sous Wayland avec GNOME (par l&apos;extension d&apos;Orvalie), KDE ou un compositeur wlroots (Sway…).</source>
        <translation>The title of the active window, under X11 and under Wayland with GNOME (through Orvalie&apos;s extension), KDE or a wlroots compositor (Sway…).</translation>
    </message>
    <message>
        <source>Le dossier ouvert dans le terminal au premier plan.</source>
        <translation>The folder open in the terminal in front.</translation>
    </message>
    <message>
        <source>Rien d&apos;autre&#x202f;: ni frappes au clavier, ni captures d&apos;écran, ni contenu.</source>
        <translation>Nothing else: no keystrokes, no screenshots, no content.</translation>
    </message>
    <message>
        <source>Tout reste sur cet ordinateur. Aucun compte, aucune statistique d&apos;usage.</source>
        <translation>Everything stays on this computer. No account, no usage statistics.</translation>
    </message>
    <message>
        <source>Général</source>
        <translation>General</translation>
    </message>
    <message>
        <source>Apparence, démarrage et devise.</source>
        <translation>Appearance, start-up and currency.</translation>
    </message>
    <message>
        <source>Automatique</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Clair</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>Sombre</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>Apparence</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>Ouvrir Orvalie automatiquement à l&apos;ouverture de session</source>
        <translation>Open Orvalie automatically when you log in</translation>
    </message>
    <message>
        <source>Devise des montants</source>
        <translation>Currency of amounts</translation>
    </message>
    <message>
        <source>Taux, montants et exports.</source>
        <translation>Rates, amounts and exports.</translation>
    </message>
    <message>
        <source>Mises à jour</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>Orvalie ne cherche pas de nouvelle version lui-même&#x202f;: rien n&apos;est lu ni envoyé sur Internet.</source>
        <translation>Orvalie does not look for new versions itself: nothing is read from or sent to the Internet.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Autorisations</source>
        <translation>Permissions</translation>
    </message>
    <message>
        <source>Rien à autoriser sur ce système&#x202f;: voici ce que cette session permet de lire.</source>
        <translation>Nothing to allow on this system: here is what this session lets Orvalie read.</translation>
    </message>
    <message>
        <source>Titre des fenêtres</source>
        <translation>Window titles</translation>
    </message>
    <message>
        <source>Pour lire le titre de la fenêtre active (le document, le dossier, le fil de discussion).</source>
        <translation>To read the title of the active window (the document, the folder, the conversation).</translation>
    </message>
    <message>
        <source>Navigateurs</source>
        <translation>Browsers</translation>
    </message>
    <message>
        <source>Aucun navigateur compatible installé.</source>
        <translation>No compatible browser installed.</translation>
    </message>
    <message>
        <source>Onglet non lu&#x202f;: seulement le titre de la fenêtre</source>
        <translation>Tab not read: only the window title</translation>
    </message>
    <message>
        <source>Titres des fenêtres lisibles&#x202f;; seul l&apos;onglet de Firefox peut être lu.</source>
        <translation>Window titles readable; only Firefox&apos;s tab can be read.</translation>
    </message>
    <message>
        <source>Détails</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Sous GNOME, Orvalie lit la fenêtre active par son extension&#x202f;: voici ce que cette session permet de lire.</source>
        <translation>Under GNOME, Orvalie reads the active window through its extension: here is what this session lets it read.</translation>
    </message>
    <message>
        <source>L&apos;extension n&apos;a pas pu être installée&#x202f;: %1</source>
        <translation>The extension could not be installed: %1</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>Le fichier de la fenêtre active, quand son titre en donne le nom&#x202f;: parmi les fichiers que l&apos;appli garde ouverts dans votre dossier personnel (avec les fichiers de verrou de LibreOffice et de vim), sinon parmi les documents récents du bureau (recently-used.xbel, historique de LibreOffice). Une appli qui ne met pas le nom du fichier dans son titre ne donne aucun document.</source>
        <translation>The file of the active window, when its title gives its name: among the files the app keeps open in your home folder (with the lock files of LibreOffice and vim), otherwise among the desktop&apos;s recent documents (recently-used.xbel, LibreOffice&apos;s history). An app that does not put the file&apos;s name in its title gives no document.</translation>
    </message>
    <message>
        <source>Aucune session de Firefox trouvée&#x202f;: ses onglets restent sans site.</source>
        <translation>No Firefox session found: its tabs stay without a site.</translation>
    </message>
    <message>
        <source>Firefox, si vous l&apos;activez&#x202f;: le site de l&apos;onglet au premier plan, lu dans la session que Firefox enregistre dans son profil (%1). Seul le nom du site est gardé, jamais l&apos;adresse complète&#x202f;; les fenêtres privées n&apos;y sont jamais écrites. Chromium, Chrome, Brave, Edge, Vivaldi et Opera n&apos;offrent rien de tel&#x202f;: on garde seulement le titre de leur fenêtre.</source>
        <translation>Firefox, if you turn it on: the site of the front tab, read from the session Firefox saves in its profile (%1). Only the site&apos;s name is kept, never the full address; private windows are never written there. Chromium, Chrome, Brave, Edge, Vivaldi and Opera offer nothing of the kind: only their window title is kept.</translation>
    </message>
    <message>
        <source>Le dossier dans lequel vous travaillez (~/Clients/Karvel/site), pour que vos règles «&#xa0;Dossier&#xa0;» s&apos;appliquent aussi au terminal. Il est lu dans les processus du terminal&#x202f;; quand un même processus sert plusieurs fenêtres ou onglets (GNOME Terminal, Konsole, Xfce Terminal…), dans le titre que le shell donne à la fenêtre («&#xa0;moi@poste&#x202f;: ~/dossier&#xa0;», ce que fait le .bashrc de Debian). Un titre qui ne nomme aucun dossier existant n&apos;en donne pas. Aucune commande ni sortie n&apos;est lue.</source>
        <translation>The folder you work in (~/Clients/Karvel/site), so that your “Folder” rules apply to the terminal too. It is read from the terminal&apos;s processes; when one process serves several windows or tabs (GNOME Terminal, Konsole, Xfce Terminal…), from the title the shell gives the window (“me@host: ~/folder”, as Debian&apos;s .bashrc does). A title that names no existing folder gives none. No command or output is read.</translation>
    </message>
    <message>
        <source>Des navigateurs, le titre de la fenêtre&#x202f;; de Firefox, si vous l&apos;activez, le site de l&apos;onglet au premier plan. Jamais les fenêtres privées.</source>
        <translation>From browsers, the window title; from Firefox, if you turn it on, the site of the front tab. Never private windows.</translation>
    </message>
    <message>
        <source>Le document de la fenêtre active, quand son titre donne le nom du fichier.</source>
        <translation>The document of the active window, when its title gives the file&apos;s name.</translation>
    </message>
</context>
<context>
    <name>RuleEditing</name>
    <message>
        <source>Nouvelle règle</source>
        <translation>New rule</translation>
    </message>
    <message>
        <source>Modifier la règle</source>
        <translation>Edit rule</translation>
    </message>
    <message>
        <source>Ex. ^devis-\d+</source>
        <translation>E.g. ^quote-\d+</translation>
    </message>
    <message>
        <source>org.gnome.Builder ou Builder</source>
        <translation>org.gnome.Builder or Builder</translation>
    </message>
    <message>
        <source>%1 (sous-domaines inclus)</source>
        <translation>%1 (subdomains included)</translation>
    </message>
    <message>
        <source>Ex. Karvel</source>
        <translation>E.g. Karvel</translation>
    </message>
    <message>
        <source>/home/moi/Clients/Karvel/</source>
        <translation>/home/me/Clients/Karvel/</translation>
    </message>
    <message>
        <source>Ex. %1/karvel</source>
        <translation>E.g. %1/karvel</translation>
    </message>
</context>
<context>
    <name>RuleEditor</name>
    <message>
        <source>Le temps concerné sera reclassé par les autres règles.</source>
        <translation>The time concerned will be reclassified by the other rules.</translation>
    </message>
    <message>
        <source>Quand</source>
        <translation>When</translation>
    </message>
    <message>
        <source>Opérateur</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Ajouter une condition (ET)</source>
        <translation>Add a condition (AND)</translation>
    </message>
    <message>
        <source>Et aussi</source>
        <translation>And also</translation>
    </message>
    <message>
        <source>Seulement entre</source>
        <translation>Only between</translation>
    </message>
    <message>
        <source>et</source>
        <translation>and</translation>
    </message>
    <message>
        <source>Horaires</source>
        <translation>Hours</translation>
    </message>
    <message>
        <source>Jours</source>
        <translation>Days</translation>
    </message>
    <message>
        <source>Ne pas changer</source>
        <translation>Don&apos;t change</translation>
    </message>
    <message>
        <source>Catégorie</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>Aucun</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Projet</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Aperçu</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Choisir…</source>
        <translation>Choose…</translation>
    </message>
    <message>
        <source>motif</source>
        <translation>pattern</translation>
    </message>
    <message>
        <source>Retirer cette condition</source>
        <translation>Remove this condition</translation>
    </message>
    <message>
        <source>tous les jours</source>
        <translation>every day</translation>
    </message>
    <message>
        <source>Les sites et les adresses ne sont lus que dans Firefox (l&apos;onglet au premier plan, quand sa lecture est activée dans «&#xa0;Autorisations&#xa0;»)&#x202f;: les autres navigateurs n&apos;en donnent pas, la règle n&apos;y classera rien.</source>
        <translation>Sites and addresses are only read in Firefox (the front tab, once reading it is turned on in “Permissions”): other browsers give none, and the rule will file nothing there.</translation>
    </message>
</context>
<context>
    <name>RuleGroups</name>
    <message>
        <source>«&#xa0;%1&#xa0;»</source>
        <translation>“%1”</translation>
    </message>
</context>
<context>
    <name>RulePreview</name>
    <message>
        <source>Saisissez un motif pour voir ce que la règle classerait.</source>
        <translation>Type a pattern to see what the rule would classify.</translation>
    </message>
    <message>
        <source>Cette règle classe %1 sur les 30 derniers jours (%2 activités).</source>
        <translation>This rule classifies %1 over the last 30 days (%2 activities).</translation>
    </message>
    <message>
        <source>Cette règle classe %1 sur les 30 derniers jours (%2 activité).</source>
        <translation>This rule classifies %1 over the last 30 days (%2 activity).</translation>
    </message>
</context>
<context>
    <name>RulesSection</name>
    <message>
        <source>Règle</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>Règles de classement</source>
        <translation>Classification rules</translation>
    </message>
    <message>
        <source>Une appli, un site ou un mot du titre → une catégorie et/ou un projet. La règle la plus précise l&apos;emporte, vos corrections manuelles aussi.</source>
        <translation>An app, a site or a word of the title → a category and/or a project. The most specific rule wins, and so do your manual corrections.</translation>
    </message>
    <message>
        <source>Projets</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>Sans cible</source>
        <translation>No target</translation>
    </message>
    <message>
        <source>+ %1</source>
        <translation>+ %1</translation>
    </message>
    <message>
        <source>Afficher toutes les règles de «&#xa0;%1&#xa0;»</source>
        <translation>Show every rule of “%1”</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Réglages · %1</source>
        <translation>Settings · %1</translation>
    </message>
</context>
</TS>
