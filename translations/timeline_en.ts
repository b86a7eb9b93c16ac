<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ActiveProject</name>
    <message>
        <source>Sans client</source>
        <translation>No client</translation>
    </message>
    <message>
        <source>Ne plus rien imposer (classement automatique)</source>
        <translation>Stop choosing (automatic classification)</translation>
    </message>
    <message>
        <source>Créer un client et un projet…</source>
        <translation>Create a client and a project…</translation>
    </message>
    <message>
        <source>Changer</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Choisir un projet</source>
        <translation>Choose a project</translation>
    </message>
    <message>
        <source>Arrêter</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Je travaille pour %1</source>
        <translation>Working for %1</translation>
    </message>
    <message>
        <source>Depuis %1, tout votre temps est noté pour ce projet, sauf les distractions. Jusqu&apos;à ce soir minuit ou jusqu&apos;à ce que vous changiez.</source>
        <translation>Since %1, all your time is recorded for this project, except distractions. Until midnight tonight or until you change.</translation>
    </message>
    <message>
        <source>Sur quoi travaillez-vous&#x202f;?</source>
        <translation>What are you working on?</translation>
    </message>
    <message>
        <source>Choisissez un projet&#x202f;: tout ce que vous ferez ensuite sera noté pour lui. Sinon, Orvalie classe automatiquement avec vos règles.</source>
        <translation>Choose a project: everything you do next is recorded for it. Otherwise, Orvalie classifies automatically with your rules.</translation>
    </message>
    <message>
        <source>Je travaille pour</source>
        <translation>Working for</translation>
    </message>
    <message>
        <source>Automatique</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Sans client choisi, Orvalie classe votre temps avec vos règles.</source>
        <translation>With no client chosen, Orvalie classifies your time with your rules.</translation>
    </message>
    <message>
        <source>Revenir au classement automatique</source>
        <translation>Back to automatic classification</translation>
    </message>
    <message>
        <source>Sur quoi&#x202f;? (facultatif, ex. Maquettes v2)</source>
        <translation>On what? (optional, e.g. Mockups v2)</translation>
    </message>
    <message>
        <source>Appuyez sur Entrée&#x202f;: la note est ajoutée à tout le temps enregistré ensuite pour ce projet.</source>
        <translation>Press Return: the note is added to all the time recorded next for this project.</translation>
    </message>
    <message>
        <source>depuis %1</source>
        <translation>since %1</translation>
    </message>
</context>
<context>
    <name>BlockRow</name>
    <message>
        <source>Facturable</source>
        <translation>Billable</translation>
    </message>
</context>
<context>
    <name>Dashboard</name>
    <message>
        <source>mise à jour en cours…</source>
        <translation>updating…</translation>
    </message>
    <message>
        <source>Aujourd&apos;hui</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Cette semaine</source>
        <translation>This week</translation>
    </message>
    <message>
        <source>En veille</source>
        <translation>Asleep</translation>
    </message>
    <message>
        <source>Inactif en ce moment</source>
        <translation>Idle right now</translation>
    </message>
    <message>
        <source>En cours&#x202f;: %1</source>
        <translation>Now: %1</translation>
    </message>
    <message>
        <source>%1 % du temps actif</source>
        <translation>%1% of active time</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1%</translation>
    </message>
    <message>
        <source>À facturer&#x202f;: %1 HT</source>
        <translation>To bill: %1 excl. tax</translation>
    </message>
    <message>
        <source>%1 facturables pas encore facturées</source>
        <translation>%1 billable not yet billed</translation>
    </message>
    <message>
        <source>%1 facturables pas encore facturées · %2 facturés en attente de paiement</source>
        <translation>%1 billable not yet billed · %2 billed awaiting payment</translation>
    </message>
    <message>
        <source>%1 sur %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n sautée</source>
        <translation>
            <numerusform>%1 · %n skipped</numerusform>
            <numerusform>%1 · %n skipped</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n sautées</source>
        <translation>
            <numerusform>%1 · %n skipped</numerusform>
            <numerusform>%1 · %n skipped</numerusform>
        </translation>
    </message>
    <message>
        <source>Facturable</source>
        <translation>Billable</translation>
    </message>
    <message>
        <source>Non facturable</source>
        <translation>Non-billable</translation>
    </message>
    <message>
        <source>Moyenne %1 par jour travaillé</source>
        <translation>Average %1 per worked day</translation>
    </message>
    <message>
        <source>Sans projet</source>
        <translation>No project</translation>
    </message>
    <message>
        <source>Aucun temps enregistré pour l&apos;instant.</source>
        <translation>No time recorded yet.</translation>
    </message>
    <message>
        <source>Tout</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Applis</source>
        <translation>Apps</translation>
    </message>
    <message>
        <source>Sites</source>
        <translation>Sites</translation>
    </message>
    <message>
        <source>Documents</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>Les dossiers ouverts dans vos terminaux, et les documents importés ou synchronisés, apparaissent ici.</source>
        <translation>Folders open in your terminals, and imported or synced documents, show up here.</translation>
    </message>
    <message>
        <source>Les sites apparaissent ici quand ils viennent d&apos;un import ou d&apos;un ordinateur synchronisé&#x202f;: sous Linux, les onglets des navigateurs ne sont pas lus.</source>
        <translation>Sites show up here when they come from an import or a synced computer: on Linux, browser tabs are not read.</translation>
    </message>
    <message>
        <source>Changez d&apos;appli&#x202f;: elle apparaîtra ici.</source>
        <translation>Switch apps: it will show up here.</translation>
    </message>
    <message>
        <source>Non classé</source>
        <translation>Unclassified</translation>
    </message>
    <message>
        <source>Une partie du temps enregistré n&apos;a pas pu être lue&#x202f;: ces chiffres sont incomplets.</source>
        <translation>Part of the recorded time could not be read: these figures are incomplete.</translation>
    </message>
    <message>
        <source>Voir les rapports</source>
        <translation>See reports</translation>
    </message>
    <message>
        <source>Besoin de concentration&#x202f;? Pendant une session, Orvalie signale les distractions et compte vos pauses.</source>
        <translation>Need to focus? During a session, Orvalie flags distractions and counts your breaks.</translation>
    </message>
    <message>
        <source>En focus</source>
        <translation>In focus</translation>
    </message>
    <message>
        <source>Sessions terminées</source>
        <translation>Sessions completed</translation>
    </message>
    <message>
        <source>Plus longue période</source>
        <translation>Longest stretch</translation>
    </message>
    <message>
        <source>Pauses prises</source>
        <translation>Breaks taken</translation>
    </message>
    <message>
        <source>Gérer</source>
        <translation>Manage</translation>
    </message>
    <message>
        <source>Projets</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>Chronologie</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>Applis et sites</source>
        <translation>Apps and sites</translation>
    </message>
    <message>
        <source>Répartition par catégorie</source>
        <translation>Time by category</translation>
    </message>
    <message>
        <source>14 derniers jours</source>
        <translation>Last 14 days</translation>
    </message>
    <message>
        <source>Tableau de bord</source>
        <translation>Dashboard</translation>
    </message>
    <message>
        <source>Temps actif</source>
        <translation>Active time</translation>
    </message>
    <message>
        <source>Montant estimé</source>
        <translation>Estimated amount</translation>
    </message>
    <message>
        <source>Distractions</source>
        <translation>Distractions</translation>
    </message>
    <message>
        <source>hors taxes</source>
        <translation>excl. tax</translation>
    </message>
</context>
<context>
    <name>DayNavigator</name>
    <message>
        <source>Aujourd&apos;hui</source>
        <translation>Today</translation>
    </message>
</context>
<context>
    <name>DaySummaryCard</name>
    <message>
        <source>Résumé du jour</source>
        <translation>Day summary</translation>
    </message>
    <message>
        <source>Écrit par le modèle local, sur cet ordinateur&#x202f;: rien n&apos;est envoyé en ligne.</source>
        <translation>Written by the local model, on this computer: nothing is sent online.</translation>
    </message>
    <message>
        <source>Tiré des titres de fenêtres (aucune IA locale n&apos;est disponible sur cet ordinateur).</source>
        <translation>Taken from window titles (no local AI is available on this computer).</translation>
    </message>
    <message>
        <source>Les notes déjà écrites à la main sont conservées.</source>
        <translation>Notes already written by hand are kept.</translation>
    </message>
    <message>
        <source>Copier</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Tout appliquer</source>
        <translation>Apply all</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Proposé par le modèle local&#x202f;: relisez avant de facturer.</source>
        <translation>Suggested by the local model: review before billing.</translation>
    </message>
    <message>
        <source>Appliqué</source>
        <translation>Applied</translation>
    </message>
    <message>
        <source>Utiliser comme note</source>
        <translation>Use as note</translation>
    </message>
    <message>
        <source>Copié</source>
        <translation>Copied</translation>
    </message>
</context>
<context>
    <name>DayView</name>
    <message>
        <source>Chronologie</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>Blocs de la journée</source>
        <translation>Blocks of the day</translation>
    </message>
    <message>
        <source>Classer avec l&apos;IA locale</source>
        <translation>Classify with local AI</translation>
    </message>
    <message>
        <source>Le modèle tourne sur cet ordinateur&#x202f;: rien n&apos;est envoyé en ligne.</source>
        <translation>The model runs on this computer: nothing is sent online.</translation>
    </message>
    <message>
        <source>Temps hors ordinateur</source>
        <translation>Time away from the computer</translation>
    </message>
    <message>
        <source>Rien d&apos;enregistré ce jour-là.</source>
        <translation>Nothing recorded that day.</translation>
    </message>
    <message>
        <source>Astuce&#x202f;: glissez un bloc sur un projet de la barre latérale pour le classer.</source>
        <translation>Tip: drag a block onto a project in the sidebar to classify it.</translation>
    </message>
    <message>
        <source>Classement…</source>
        <translation>Classifying…</translation>
    </message>
</context>
<context>
    <name>DebugFeed</name>
    <message>
        <source>Flux de capture brut</source>
        <translation>Raw capture feed</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Debug</translation>
    </message>
</context>
<context>
    <name>EventsCard</name>
    <message>
        <source>Rendez-vous du calendrier</source>
        <translation>Calendar events</translation>
    </message>
    <message>
        <source>Lus sur cet ordinateur, jamais envoyés</source>
        <translation>Read on this computer, never sent</translation>
    </message>
    <message>
        <source>Compter pour…</source>
        <translation>Count for…</translation>
    </message>
</context>
<context>
    <name>ManualTimeSheet</name>
    <message>
        <source>Ajouter du temps hors ordinateur</source>
        <translation>Add time away from the computer</translation>
    </message>
    <message>
        <source>Un appel, un rendez-vous, un déplacement chez un client&#x202f;: du temps que Orvalie ne peut pas voir.</source>
        <translation>A call, a meeting, a trip to a client: time Orvalie cannot see.</translation>
    </message>
    <message>
        <source>Appel client</source>
        <translation>Client call</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Début</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Fin</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Projet</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ajouter</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Le temps n&apos;a pas pu être ajouté&#x202f;: %1</source>
        <translation>The time could not be added: %1</translation>
    </message>
</context>
<context>
    <name>NoteSheet</name>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>ex. Intégration de la page d&apos;accueil</source>
        <translation>e.g. Home page integration</translation>
    </message>
    <message>
        <source>Elle apparaît comme description dans les rapports CSV et le relevé PDF.</source>
        <translation>It appears as the description in CSV reports and the PDF statement.</translation>
    </message>
    <message>
        <source>Supprimer la note</source>
        <translation>Delete note</translation>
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
        <source>La note n&apos;a pas pu être enregistrée&#x202f;: %1</source>
        <translation>The note could not be saved: %1</translation>
    </message>
</context>
<context>
    <name>Timeline</name>
    <message>
        <source>Qualifier</source>
        <translation>Qualify</translation>
    </message>
    <message>
        <source>Hors ordinateur, sans projet</source>
        <translation>Away from the computer, no project</translation>
    </message>
    <message>
        <source>Pour un projet</source>
        <translation>For a project</translation>
    </message>
    <message>
        <source>Classer</source>
        <translation>Classify</translation>
    </message>
    <message>
        <source>Projet</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Aucun projet</source>
        <translation>No project</translation>
    </message>
    <message>
        <source>Catégorie</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>Toujours classer «&#xa0;%1&#xa0;» dans %2</source>
        <translation>Always classify “%1” as %2</translation>
    </message>
    <message>
        <source>Modifier la note…</source>
        <translation>Edit note…</translation>
    </message>
    <message>
        <source>Ajouter une note…</source>
        <translation>Add a note…</translation>
    </message>
    <message>
        <source>Revenir au classement automatique</source>
        <translation>Return to automatic classification</translation>
    </message>
    <message>
        <source>Supprimer ce temps</source>
        <translation>Delete this time</translation>
    </message>
    <message>
        <source>Hors ordinateur</source>
        <translation>Away from the computer</translation>
    </message>
    <message>
        <source>%1–%2</source>
        <translation>%1–%2</translation>
    </message>
    <message>
        <source>Actif</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Facturable</source>
        <translation>Billable</translation>
    </message>
    <message>
        <source>Sans projet</source>
        <translation>No project</translation>
    </message>
    <message>
        <source>Cette journée n&apos;a pu être lue qu&apos;en partie&#x202f;: %1</source>
        <translation>This day could only be read in part: %1</translation>
    </message>
    <message>
        <source>Disponible à la fin du rendez-vous</source>
        <translation>Available at the end of the event</translation>
    </message>
    <message>
        <source>Appel client</source>
        <translation>Client call</translation>
    </message>
    <message>
        <source>La fin doit suivre le début</source>
        <translation>The end must follow the start</translation>
    </message>
    <message>
        <source>Aucun</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Aucune base de données n&apos;est ouverte.</source>
        <translation>No database is open.</translation>
    </message>
    <message>
        <source>%1 · %2 · %3</source>
        <translation>%1 · %2 · %3</translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 dernières activités</source>
        <translation>%1 latest activities</translation>
    </message>
    <message>
        <source>Rédaction…</source>
        <translation>Writing…</translation>
    </message>
    <message>
        <source>Proposer un résumé</source>
        <translation>Suggest a summary</translation>
    </message>
    <message>
        <source>Recommencer</source>
        <translation>Start over</translation>
    </message>
    <message>
        <source>%1 (%2)&#x202f;: %3</source>
        <translation>%1 (%2): %3</translation>
    </message>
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
