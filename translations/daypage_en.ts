<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>BlockRow</name>
    <message>
        <source>Facturable</source>
        <translation>Billable</translation>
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
</context>
</TS>
