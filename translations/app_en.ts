<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AppController</name>
    <message>
        <source>Lien Orvalie refusé</source>
        <translation>Orvalie link refused</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Vos données viennent d&apos;une version plus récente de Orvalie</source>
        <translation>Your data comes from a newer version of Orvalie</translation>
    </message>
    <message>
        <source>Cette copie de Orvalie est plus ancienne&#x202f;: elle ne peut pas lire ces données sans risquer de les abîmer. Installez la dernière version de Orvalie. Vos données n&apos;ont pas été modifiées.</source>
        <translation>This copy of Orvalie is older: it cannot read this data without risking damage to it. Install the latest version of Orvalie. Your data has not been changed.</translation>
    </message>
    <message>
        <source>Télécharger la dernière version</source>
        <translation>Download the latest version</translation>
    </message>
    <message>
        <source>Quitter</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Orvalie ne peut pas ouvrir sa base de données</source>
        <translation>Orvalie cannot open its database</translation>
    </message>
    <message>
        <source>Le suivi est désactivé. Détail&#x202f;: %1</source>
        <translation>Tracking is turned off. Detail: %1</translation>
    </message>
    <message>
        <source>Pas d&apos;icône dans la barre système</source>
        <translation>No icon in the system tray</translation>
    </message>
    <message>
        <source>Ce bureau n&apos;affiche pas d&apos;icônes de la barre système. Orvalie continue de suivre votre temps&#x202f;; relancez Orvalie pour retrouver cette fenêtre.</source>
        <translation>This desktop does not show system tray icons. Orvalie keeps tracking your time; launch Orvalie again to get this window back.</translation>
    </message>
    <message>
        <source>La sauvegarde n&apos;a pas pu être restaurée</source>
        <translation>The backup could not be restored</translation>
    </message>
    <message>
        <source>Orvalie a gardé vos données actuelles, sans rien changer. Vous pouvez réessayer depuis Réglages › Données › Sauvegardes. Détail&#x202f;: </source>
        <translation>Orvalie kept your current data, without changing anything. You can try again from Settings › Data › Backups. Detail: </translation>
    </message>
</context>
<context>
    <name>AwayView</name>
    <message>
        <source>Un appel client&#x202f;? Comptez-le pour son projet, sans double comptage.</source>
        <translation>A client call? Count it for its project, without counting it twice.</translation>
    </message>
    <message>
        <source>C&apos;était pour un client&#x202f;? Un clic et ce temps est compté.</source>
        <translation>Was it for a client? One click and this time is counted.</translation>
    </message>
    <message>
        <source>Ne pas compter</source>
        <translation>Don&apos;t count</translation>
    </message>
    <message>
        <source>C&apos;était une pause</source>
        <translation>It was a break</translation>
    </message>
    <message>
        <source>Autre projet…</source>
        <translation>Other project…</translation>
    </message>
    <message>
        <source>Hors ordinateur, sans projet</source>
        <translation>Away from the computer, no project</translation>
    </message>
</context>
<context>
    <name>Chip</name>
    <message>
        <source>Retirer</source>
        <translation>Remove</translation>
    </message>
</context>
<context>
    <name>MenuBarLabel</name>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
</context>
<context>
    <name>MenuContent</name>
    <message>
        <source>Sans projet</source>
        <translation>No project</translation>
    </message>
    <message>
        <source>Pause en cours</source>
        <translation>Break in progress</translation>
    </message>
    <message>
        <source>Passer</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Terminer la session</source>
        <translation>End the session</translation>
    </message>
    <message>
        <source>Concentration</source>
        <translation>Focus</translation>
    </message>
    <message>
        <source>Session libre</source>
        <translation>Open session</translation>
    </message>
    <message>
        <source>Aujourd&apos;hui</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Ouvrir le tableau de bord</source>
        <translation>Open the dashboard</translation>
    </message>
    <message>
        <source>Rechercher les mises à jour…</source>
        <translation>Check for updates…</translation>
    </message>
    <message>
        <source>Quitter Orvalie</source>
        <translation>Quit Orvalie</translation>
    </message>
    <message>
        <source>Inactif</source>
        <translation>Idle</translation>
    </message>
    <message>
        <source>En veille</source>
        <translation>Asleep</translation>
    </message>
    <message>
        <source>Reprendre</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Hors de vos heures de travail&#x202f;: rien n&apos;est suivi</source>
        <translation>Outside your working hours: nothing is tracked</translation>
    </message>
    <message>
        <source>Mettre le suivi en pause</source>
        <translation>Pause tracking</translation>
    </message>
</context>
<context>
    <name>Onboarding</name>
    <message>
        <source>Commencer</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Continuer</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Le TJM doit être un montant positif, sans lettres, d&apos;au plus 1 000 000 000.</source>
        <translation>The day rate must be a positive amount, without letters, of at most 1,000,000,000.</translation>
    </message>
    <message>
        <source>Le client n&apos;a pas pu être enregistré. Réessayez, ou passez cette étape.</source>
        <translation>The client could not be saved. Try again, or skip this step.</translation>
    </message>
    <message>
        <source>Le projet n&apos;a pas pu être enregistré. Réessayez, ou passez cette étape.</source>
        <translation>The project could not be saved. Try again, or skip this step.</translation>
    </message>
    <message>
        <source>Titres des fenêtres lisibles</source>
        <translation>Window titles readable</translation>
    </message>
    <message>
        <source>Non pris en charge dans cette session</source>
        <translation>Not supported in this session</translation>
    </message>
    <message>
        <source>Avec</source>
        <translation>With</translation>
    </message>
    <message>
        <source>Sans</source>
        <translation>Without</translation>
    </message>
    <message>
        <source>Retour</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Plus tard</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>Créer et commencer</source>
        <translation>Create and start</translation>
    </message>
    <message>
        <source>Suivez votre temps.
Gardez vos données.</source>
        <translation>Track your time.
Keep your data.</translation>
    </message>
    <message>
        <source>Orvalie note automatiquement sur quoi vous travaillez, pour savoir où passe votre journée et facturer juste.</source>
        <translation>Orvalie automatically notes what you work on, so you know where your day goes and bill fairly.</translation>
    </message>
    <message>
        <source>Tout reste sur cet ordinateur&#x202f;: aucun compte, aucun serveur.</source>
        <translation>Everything stays on this computer: no account, no server.</translation>
    </message>
    <message>
        <source>Jamais de captures d&apos;écran ni de frappes au clavier.</source>
        <translation>Never any screenshots or keystrokes.</translation>
    </message>
    <message>
        <source>Un outil pour suivre votre propre temps, pas pour surveiller quelqu&apos;un.</source>
        <translation>A tool to track your own time, not to watch someone.</translation>
    </message>
    <message>
        <source>Vous pouvez tout exporter ou tout effacer, à tout moment.</source>
        <translation>You can export or erase everything, at any time.</translation>
    </message>
    <message>
        <source>Le titre des fenêtres</source>
        <translation>Window titles</translation>
    </message>
    <message>
        <source>Orvalie lit le titre de la fenêtre active&#x202f;: «&#xa0;Devis Karvel.pdf&#xa0;» plutôt que seulement «&#xa0;Visionneuse de documents&#xa0;». C&apos;est ce qui permet de classer le temps par client.</source>
        <translation>Orvalie reads the title of the active window: “Devis Karvel.pdf” rather than just “Document Viewer”. That is what lets it sort time by client.</translation>
    </message>
    <message>
        <source>Les sites web</source>
        <translation>Websites</translation>
    </message>
    <message>
        <source>Votre premier client</source>
        <translation>Your first client</translation>
    </message>
    <message>
        <source>Créez un client et un projet pour voir tout de suite votre temps facturable. Vous en ajouterez d&apos;autres dans «&#xa0;Projets &amp; clients&#xa0;».</source>
        <translation>Create a client and a project to see your billable time right away. You will add others in “Projects &amp; clients”.</translation>
    </message>
    <message>
        <source>Ex. Atelier Karvel</source>
        <translation>E.g. Atelier Karvel</translation>
    </message>
    <message>
        <source>Ex. Refonte du site</source>
        <translation>E.g. Website redesign</translation>
    </message>
    <message>
        <source>%1 HT / jour (facultatif)</source>
        <translation>%1 excl. tax / day (optional)</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Projet</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>TJM</source>
        <translation>Day rate</translation>
    </message>
    <message>
        <source>Rien à autoriser&#x202f;: dans cette session, le titre de la fenêtre active se lit sans permission.</source>
        <translation>Nothing to allow: in this session, the title of the active window is read without permission.</translation>
    </message>
    <message>
        <source>Le TJM doit être un nombre, par exemple 550.</source>
        <translation>The day rate must be a number, for example 550.</translation>
    </message>
    <message>
        <source>Le TJM se compte au centime près&#x202f;: deux décimales au plus.</source>
        <translation>The day rate is counted to the cent: two decimals at most.</translation>
    </message>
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
    <message>
        <source>Orvalie lit le site de l&apos;onglet au premier plan de Firefox, dans la session que Firefox enregistre lui-même, une fois cette lecture activée dans Réglages, «&#xa0;Autorisations&#xa0;». Les autres navigateurs gardent seulement le titre de leur fenêtre, comme toute autre application.</source>
        <translation>Orvalie reads the site of Firefox&apos;s front tab, from the session Firefox saves itself, once this reading is turned on in Settings, “Permissions”. Other browsers keep only their window title, like any other application.</translation>
    </message>
    <message>
        <source>Seul le nom du site est gardé&#x202f;: aucune adresse complète n&apos;est enregistrée, aucune fenêtre privée n&apos;est lue.</source>
        <translation>Only the site&apos;s name is kept: no full address is recorded, no private window is read.</translation>
    </message>
</context>
<context>
    <name>Orvalie</name>
    <message>
        <source>15 minutes</source>
        <translation>15 minutes</translation>
    </message>
    <message>
        <source>1 heure</source>
        <translation>1 hour</translation>
    </message>
    <message>
        <source>Jusqu&apos;à demain</source>
        <translation>Until tomorrow</translation>
    </message>
    <message>
        <source>Jusqu&apos;à ce que je reprenne</source>
        <translation>Until I resume</translation>
    </message>
    <message>
        <source>Suivi en pause</source>
        <translation>Tracking paused</translation>
    </message>
    <message>
        <source>Suivi en pause jusqu&apos;à %1</source>
        <translation>Tracking paused until %1</translation>
    </message>
</context>
<context>
    <name>Pages</name>
    <message>
        <source>Tableau de bord</source>
        <translation>Dashboard</translation>
    </message>
    <message>
        <source>Chronologie</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>Recherche</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Projets &amp; clients</source>
        <translation>Projects &amp; clients</translation>
    </message>
    <message>
        <source>Rapports</source>
        <translation>Reports</translation>
    </message>
    <message>
        <source>Réglages</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>SettingsGroups</name>
    <message>
        <source>Suivi</source>
        <translation>Tracking</translation>
    </message>
    <message>
        <source>Classement</source>
        <translation>Classification</translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Données</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Application</translation>
    </message>
    <message>
        <source>Avancé</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Ce que Orvalie enregistre, quand, et ce qu&apos;il ignore.</source>
        <translation>What Orvalie records, when, and what it ignores.</translation>
    </message>
    <message>
        <source>Catégories, règles et classement assisté.</source>
        <translation>Categories, rules and assisted classification.</translation>
    </message>
    <message>
        <source>Des rappels discrets, désactivables un par un.</source>
        <translation>Discreet reminders, each of which can be turned off.</translation>
    </message>
    <message>
        <source>Sauvegardes, synchronisation, export et effacement.</source>
        <translation>Backups, sync, export and erasure.</translation>
    </message>
    <message>
        <source>Apparence, démarrage et mises à jour.</source>
        <translation>Appearance, start-up and updates.</translation>
    </message>
    <message>
        <source>Connecter des agents IA à Orvalie, sur cet ordinateur uniquement.</source>
        <translation>Connect AI agents to Orvalie, on this computer only.</translation>
    </message>
</context>
<context>
    <name>SheetFrame</name>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Supprimer&#x202f;?</source>
        <translation>Delete?</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Vos données restent ici</source>
        <translation>Your data stays here</translation>
    </message>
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
        <translation>Orvalie&apos;s database is damaged</translation>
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
<context>
    <name>Tray</name>
    <message>
        <source>Ouvrir le tableau de bord</source>
        <translation>Open the dashboard</translation>
    </message>
    <message>
        <source>Reprendre</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Mettre le suivi en pause</source>
        <translation>Pause tracking</translation>
    </message>
    <message>
        <source>Passer la pause</source>
        <translation>Skip the break</translation>
    </message>
    <message>
        <source>Terminer la session</source>
        <translation>End the session</translation>
    </message>
    <message>
        <source>Concentration</source>
        <translation>Focus</translation>
    </message>
    <message>
        <source>Session libre</source>
        <translation>Open session</translation>
    </message>
    <message>
        <source>Rechercher les mises à jour…</source>
        <translation>Check for updates…</translation>
    </message>
    <message>
        <source>Quitter Orvalie</source>
        <translation>Quit Orvalie</translation>
    </message>
    <message>
        <source>Sélecteur rapide…</source>
        <translation>Quick switcher…</translation>
    </message>
</context>
<context>
    <name>Updater</name>
    <message>
        <source>Orvalie ne se met pas à jour lui-même&#x202f;: mettez-le à jour là où vous l&apos;avez installé (gestionnaire de paquets ou boutique d&apos;applications).</source>
        <translation>Orvalie does not update itself: update it where you installed it (package manager or app store).</translation>
    </message>
</context>
<context>
    <name>WriteErrorAlert</name>
    <message>
        <source>La modification n&apos;a pas pu être enregistrée</source>
        <translation>The change could not be saved</translation>
    </message>
    <message>
        <source>Rien n&apos;a été modifié. Réessayez&#x202f;; si le problème continue, redémarrez Orvalie. Détail&#x202f;: </source>
        <translation>Nothing was changed. Try again; if the problem persists, restart Orvalie. Detail: </translation>
    </message>
    <message>
        <source>La modification n&apos;a été enregistrée qu&apos;en partie</source>
        <translation>The change was only partly saved</translation>
    </message>
    <message>
        <source>Affectation interrompue&#x202f;: %1 activité sur %2 modifiée&#x202f;; </source>
        <translation>Assignment interrupted: %1 of %2 activities changed; </translation>
    </message>
    <message>
        <source>Affectation interrompue&#x202f;: %1 activités sur %2 modifiées&#x202f;; </source>
        <translation>Assignment interrupted: %1 of %2 activities changed; </translation>
    </message>
    <message>
        <source>l&apos;autre n&apos;a pas été modifiée. </source>
        <translation>the other one was not changed. </translation>
    </message>
    <message>
        <source>les %1 autres n&apos;ont pas été modifiées. </source>
        <translation>the other %1 were not changed. </translation>
    </message>
    <message>
        <source>Réessayez&#x202f;; si le problème continue, redémarrez Orvalie. Détail&#x202f;: </source>
        <translation>Try again; if the problem persists, restart Orvalie. Detail: </translation>
    </message>
</context>
</TS>
