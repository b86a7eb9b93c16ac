<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Catalog</name>
    <message>
        <source>Base de données indisponible.</source>
        <translation>Database unavailable.</translation>
    </message>
</context>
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
    <name>PreferenceCards</name>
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
        <source>Un modèle local tournerait sur cet ordinateur&#x202f;: rien ne serait envoyé.</source>
        <translation>A local model would run on this computer: nothing would be sent.</translation>
    </message>
    <message>
        <source>Disponible sur cet ordinateur</source>
        <translation>Available on this computer</translation>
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
        <source>Le titre de la fenêtre active, quand la session graphique permet de le lire (X11).</source>
        <translation>The title of the active window, when the graphical session lets it be read (X11).</translation>
    </message>
    <message>
        <source>Des navigateurs, seulement le titre de la fenêtre&#x202f;: ni onglet ni adresse ne sont lus.</source>
        <translation>From browsers, only the window title: no tab or address is read.</translation>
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
        <source>Rechercher maintenant</source>
        <translation>Check now</translation>
    </message>
    <message>
        <source>Rechercher automatiquement les mises à jour</source>
        <translation>Check for updates automatically</translation>
    </message>
    <message>
        <source>Télécharger et installer automatiquement</source>
        <translation>Download and install automatically</translation>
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
        <source>Les onglets et les adresses ne sont pas lus ici&#x202f;: un navigateur est enregistré avec le titre de sa fenêtre, sans les fenêtres privées.</source>
        <translation>Tabs and addresses are not read here: a browser is recorded with its window title, private windows excepted.</translation>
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
        <source>Titres des fenêtres lisibles&#x202f;; aucun onglet n&apos;est lu.</source>
        <translation>Window titles readable; no tab is read.</translation>
    </message>
    <message>
        <source>Détails</source>
        <translation>Details</translation>
    </message>
</context>
<context>
    <name>RulesSection</name>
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
