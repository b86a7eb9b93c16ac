<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Dashboard</name>
    <message>
        <source>mise à jour en cours…</source>
        <translation>updating…</translation>
    </message>
    <message>
        <source>Aujourd'hui</source>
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
        <source>En cours : %1</source>
        <translation>Now: %1</translation>
    </message>
    <message>
        <source>%1 % du temps actif</source>
        <translation>%1% of active time</translation>
    </message>
    <message>
        <source>À facturer : %1 HT</source>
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
    <message>
        <source>%1 · %2 sautée(s)</source>
        <translation>%1 · %2 skipped</translation>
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
        <source>Aucun temps enregistré pour l'instant.</source>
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
        <source>Les sites apparaissent ici quand ils viennent d'un import ou d'un ordinateur synchronisé : sous Linux, les onglets des navigateurs ne sont pas lus.</source>
        <translation>Sites show up here when they come from an import or a synced computer: on Linux, browser tabs are not read.</translation>
    </message>
    <message>
        <source>Changez d'appli : elle apparaîtra ici.</source>
        <translation>Switch apps: it will show up here.</translation>
    </message>
    <message>
        <source>Non classé</source>
        <translation>Unclassified</translation>
    </message>
    <message>
        <source>Une partie du temps enregistré n'a pas pu être lue : ces chiffres sont incomplets.</source>
        <translation>Part of the recorded time could not be read: these figures are incomplete.</translation>
    </message>
    <message>
        <source>Voir les rapports</source>
        <translation>See reports</translation>
    </message>
    <message>
        <source>Besoin de concentration ? Pendant une session, Orvalie signale les distractions et compte vos pauses.</source>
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
        <source>Choisir un client</source>
        <translation>Choose a client</translation>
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
        <source>Depuis %1, tout votre temps est noté pour ce projet, sauf les distractions. Jusqu'à ce soir minuit ou jusqu'à ce que vous changiez.</source>
        <translation>Since %1, all your time is recorded for this project, except distractions. Until midnight tonight or until you change.</translation>
    </message>
    <message>
        <source>Sur quoi travaillez-vous ?</source>
        <translation>What are you working on?</translation>
    </message>
    <message>
        <source>Choisissez un projet : tout ce que vous ferez ensuite sera noté pour lui. Sinon, Orvalie classe automatiquement avec vos règles.</source>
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
        <source>Sur quoi ? (facultatif, ex. Maquettes v2)</source>
        <translation>On what? (optional, e.g. Mockups v2)</translation>
    </message>
    <message>
        <source>Appuyez sur Entrée : la note est ajoutée à tout le temps enregistré ensuite pour ce projet.</source>
        <translation>Press Return: the note is added to all the time recorded next for this project.</translation>
    </message>
    <message>
        <source>depuis %1</source>
        <translation>since %1</translation>
    </message>
</context>
</TS>
