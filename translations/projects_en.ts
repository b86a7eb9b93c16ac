<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ClientEditor</name>
    <message>
        <source>Base de données indisponible.</source>
        <translation>Database unavailable.</translation>
    </message>
    <message>
        <source>Ses projets sont conservés, sans client.</source>
        <translation>Its projects are kept, without a client.</translation>
    </message>
    <message>
        <source>Ex. Atelier Karvel</source>
        <translation>E.g. Atelier Karvel</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Couleur</source>
        <translation>Colour</translation>
    </message>
</context>
<context>
    <name>HowItWorks</name>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>Comment ça marche</source>
        <translation>How it works</translation>
    </message>
    <message>
        <source>Masquer</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Créez vos clients et projets</source>
        <translation>Create your clients and projects</translation>
    </message>
    <message>
        <source>Un projet = une mission. Indiquez s&apos;il est facturable et son tarif : TJM ou taux horaire.</source>
        <translation>One project = one engagement. Say whether it is billable and its rate: day rate or hourly rate.</translation>
    </message>
    <message>
        <source>Dites sur quoi vous travaillez</source>
        <translation>Say what you are working on</translation>
    </message>
    <message>
        <source>Cliquez sur le projet dans la barre latérale ou dans le menu de l&apos;icône de la zone de notification : tout ce que vous faites ensuite est noté pour lui.</source>
        <translation>Click the project in the sidebar or in the menu of the tray icon: everything you do next is recorded for it.</translation>
    </message>
    <message>
        <source>Ou laissez Orvalie classer</source>
        <translation>Or let Orvalie classify</translation>
    </message>
    <message>
        <source>Ajoutez des règles dans la fiche projet (appli, site, mot du titre). Pour corriger, glissez un bloc de la Chronologie sur un projet.</source>
        <translation>Add rules in the project sheet (app, site, title word). To correct, drag a block from the Timeline onto a project.</translation>
    </message>
    <message>
        <source>Le temps facturable et le montant hors taxes apparaissent dans le Tableau de bord et les Rapports.</source>
        <translation>Billable time and the amount before tax appear in the Dashboard and in Reports.</translation>
    </message>
</context>
<context>
    <name>ProjectEditing</name>
    <message>
        <source>Modifier le client</source>
        <translation>Edit client</translation>
    </message>
    <message>
        <source>Nouveau client</source>
        <translation>New client</translation>
    </message>
    <message>
        <source>Modifier le projet</source>
        <translation>Edit project</translation>
    </message>
    <message>
        <source>Nouveau projet</source>
        <translation>New project</translation>
    </message>
    <message>
        <source>%1 HT / jour</source>
        <translation>%1 excl. tax / day</translation>
    </message>
    <message>
        <source>%1 HT / heure</source>
        <translation>%1 excl. tax / hour</translation>
    </message>
    <message>
        <source>Valeur trop grande pour être enregistrée.</source>
        <translation>Value too large to be stored.</translation>
    </message>
    <message>
        <source>Un tarif ne peut pas être négatif.</source>
        <translation>A rate cannot be negative.</translation>
    </message>
    <message>
        <source>Un tarif se compte au centime près&#x202f;: écrivez %1.</source>
        <translation>A rate is counted to the cent: write %1.</translation>
    </message>
    <message>
        <source>Un tarif se compte au centime près&#x202f;: écrivez %1 ou %2.</source>
        <translation>A rate is counted to the cent: write %1 or %2.</translation>
    </message>
    <message>
        <source>Un budget ne peut pas être négatif.</source>
        <translation>A budget cannot be negative.</translation>
    </message>
    <message>
        <source>Un budget se compte à la minute près&#x202f;: écrivez %1.</source>
        <translation>A budget is counted to the minute: write %1.</translation>
    </message>
    <message>
        <source>Un budget se compte à la minute près&#x202f;: écrivez %1 ou %2.</source>
        <translation>A budget is counted to the minute: write %1 or %2.</translation>
    </message>
    <message>
        <source>Un budget doit dépasser 0 heure&#x202f;: videz le champ pour n&apos;en fixer aucun.</source>
        <translation>A budget must be more than 0 hours: empty the field for no budget.</translation>
    </message>
    <message>
        <source>Une journée doit durer plus de 0 heure.</source>
        <translation>A day must last more than 0 hours.</translation>
    </message>
</context>
<context>
    <name>ProjectEditor</name>
    <message>
        <source>Base de données indisponible.</source>
        <translation>Database unavailable.</translation>
    </message>
    <message>
        <source>Le temps déjà classé dans ce projet redevient non classé.</source>
        <translation>Time already classified in this project becomes unclassified again.</translation>
    </message>
    <message>
        <source>Ex. Refonte du site</source>
        <translation>E.g. Website redesign</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Sans client</source>
        <translation>No client</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Couleur</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Temps facturable</source>
        <translation>Billable time</translation>
    </message>
    <message>
        <source>Facturation</source>
        <translation>Billing</translation>
    </message>
    <message>
        <source>Taux horaire</source>
        <translation>Hourly rate</translation>
    </message>
    <message>
        <source>TJM</source>
        <translation>Day rate</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Tarif</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>Journée</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>heures de travail = 1 jour facturé</source>
        <translation>hours of work = 1 billed day</translation>
    </message>
    <message>
        <source>Arrondi</source>
        <translation>Rounding</translation>
    </message>
    <message>
        <source>Aucun</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Budget</source>
        <translation>Budget</translation>
    </message>
    <message>
        <source>heures (facultatif)</source>
        <translation>hours (optional)</translation>
    </message>
    <message>
        <source>Règle avancée…</source>
        <translation>Advanced rule…</translation>
    </message>
    <message>
        <source>Enregistrez d&apos;abord le projet.</source>
        <translation>Save the project first.</translation>
    </message>
    <message>
        <source>Conditions combinées, expressions régulières, horaires et jours.</source>
        <translation>Combined conditions, regular expressions, hours and days.</translation>
    </message>
    <message>
        <source>Règles</source>
        <translation>Rules</translation>
    </message>
</context>
<context>
    <name>ProjectRulesEditor</name>
    <message>
        <source>Retirer</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Les documents ouverts depuis ce dossier seront classés dans ce projet.</source>
        <translation>Documents opened from this folder will be classified in this project.</translation>
    </message>
    <message>
        <source>Choisir</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Ajouter</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Choisir un dossier…</source>
        <translation>Choose a folder…</translation>
    </message>
    <message>
        <source>Choisir parmi les applis ouvertes…</source>
        <translation>Choose from open apps…</translation>
    </message>
    <message>
        <source>Tout ce qui correspond est classé dans ce projet, y compris le temps déjà enregistré.</source>
        <translation>Everything that matches is classified in this project, including time already recorded.</translation>
    </message>
    <message>
        <source>Aucune règle&#x202f;: le temps arrive dans ce projet quand vous le choisissez ou le classez à la main.</source>
        <translation>No rule: time reaches this project when you choose it or classify it by hand.</translation>
    </message>
</context>
<context>
    <name>ProjectsPage</name>
    <message>
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Budget consommé : %1 %</source>
        <translation>Budget used: %1%</translation>
    </message>
    <message>
        <source>Budget dépassé de %1</source>
        <translation>Budget exceeded by %1</translation>
    </message>
    <message>
        <source>mise à jour en cours…</source>
        <translation>updating…</translation>
    </message>
    <message>
        <source>%1 projet</source>
        <translation>%1 project</translation>
    </message>
    <message>
        <source>%1 projets</source>
        <translation>%1 projects</translation>
    </message>
    <message>
        <source>Non facturable</source>
        <translation>Non-billable</translation>
    </message>
    <message>
        <source>Facturable</source>
        <translation>Billable</translation>
    </message>
    <message>
        <source>Arrondi %1</source>
        <translation>Rounded %1</translation>
    </message>
</context>
<context>
    <name>ProjectsView</name>
    <message>
        <source>cette semaine</source>
        <translation>this week</translation>
    </message>
    <message>
        <source>Sans client</source>
        <translation>No client</translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Projet</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Projets &amp; clients</source>
        <translation>Projects &amp; clients</translation>
    </message>
    <message>
        <source>Facturable ou non, taux horaire ou TJM, arrondi et budget.</source>
        <translation>Billable or not, hourly or day rate, rounding and budget.</translation>
    </message>
</context>
<context>
    <name>QuickRules</name>
    <message>
        <source>Appli</source>
        <translation>App</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Mot du titre</source>
        <translation>Title word</translation>
    </message>
    <message>
        <source>Dossier</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>ex. atelier-karvel.fr</source>
        <translation>e.g. atelier-karvel.fr</translation>
    </message>
    <message>
        <source>ex. Karvel</source>
        <translation>e.g. Karvel</translation>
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
        <source>%n activité</source>
        <translation>
            <numerusform>%n activity</numerusform>
            <numerusform>%n activities</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n activités</source>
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
</TS>
