<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>SidebarProjects</name>
    <message>
        <source>en cours</source>
        <translation>active</translation>
    </message>
    <message>
        <source>Hors ordinateur</source>
        <translation>Away from the computer</translation>
    </message>
    <message>
        <source>Cliquez pour arrêter de tout noter pour ce projet</source>
        <translation>Click to stop recording everything for this project</translation>
    </message>
    <message>
        <source>Cliquez pour tout noter pour ce projet à partir de maintenant. Déposez ici un bloc de la chronologie pour le classer.</source>
        <translation>Click to record everything for this project from now on. Drop a timeline block here to classify it.</translation>
    </message>
    <message>
        <source>Arrêter (classement automatique)</source>
        <translation>Stop (automatic classification)</translation>
    </message>
    <message>
        <source>Je travaille pour ce projet</source>
        <translation>I am working on this project</translation>
    </message>
    <message>
        <source>Modifier le projet…</source>
        <translation>Edit project…</translation>
    </message>
    <message>
        <source>Déposez ici un bloc pour le retirer de son projet</source>
        <translation>Drop a block here to take it out of its project</translation>
    </message>
    <message>
        <source>Sans projet</source>
        <translation>No project</translation>
    </message>
    <message>
        <source>CLIENTS</source>
        <translation>CLIENTS</translation>
    </message>
    <message>
        <source>Gérer les clients et projets</source>
        <translation>Manage clients and projects</translation>
    </message>
    <message>
        <source>Ajoutez un client pour classer votre temps en un geste.</source>
        <translation>Add a client to classify your time in one gesture.</translation>
    </message>
    <message>
        <source>Sans client</source>
        <translation>No client</translation>
    </message>
</context>
<context>
    <name>SearchPage</name>
    <message>
        <source>7 jours</source>
        <translation>7 days</translation>
    </message>
    <message>
        <source>30 jours</source>
        <translation>30 days</translation>
    </message>
    <message>
        <source>12 mois</source>
        <translation>12 months</translation>
    </message>
    <message>
        <source>Tout</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Recherche</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Retrouvez le temps passé sur un sujet : appli, titre de fenêtre, site ou document.</source>
        <translation>Find the time spent on a subject: app, window title, site or document.</translation>
    </message>
    <message>
        <source>ex. Karvel, %1, Devis…</source>
        <translation>e.g. Karvel, %1, Quote…</translation>
    </message>
    <message>
        <source>Cherchez dans tout votre historique</source>
        <translation>Search your whole history</translation>
    </message>
    <message>
        <source>Tapez un nom de client, un site ou un mot du titre : Orvalie additionne le temps correspondant, et vous pouvez tout classer d&apos;un coup ou créer une règle.</source>
        <translation>Type a client&apos;s name, a site or a word of the title: Orvalie adds up the matching time, and you can classify it all at once or create a rule.</translation>
    </message>
    <message>
        <source>Temps trouvé</source>
        <translation>Time found</translation>
    </message>
    <message>
        <source>Déjà facturable</source>
        <translation>Already billable</translation>
    </message>
    <message>
        <source>Sans projet</source>
        <translation>No project</translation>
    </message>
    <message>
        <source>Tout classer dans</source>
        <translation>Classify everything in</translation>
    </message>
    <message>
        <source>un projet…</source>
        <translation>a project…</translation>
    </message>
    <message>
        <source>Créer une règle « %1 » →</source>
        <translation>Create a rule “%1” →</translation>
    </message>
    <message>
        <source>Une règle « titre contient » : le temps futur et passé correspondant ira dans ce projet.</source>
        <translation>A “title contains” rule: matching future and past time will go to this project.</translation>
    </message>
    <message>
        <source>Par appli, site ou document</source>
        <translation>By app, site or document</translation>
    </message>
    <message>
        <source>Aucun résultat sur cette période.</source>
        <translation>No results in this period.</translation>
    </message>
    <message numerus="yes">
        <source>%n activité(s)</source>
        <translation>
            <numerusform>%n activity</numerusform>
            <numerusform>%n activities</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n activités les plus récentes seulement</source>
        <translation>
            <numerusform>only the %n most recent activity</numerusform>
            <numerusform>only the %n most recent activities</numerusform>
        </translation>
    </message>
</context>
</TS>
