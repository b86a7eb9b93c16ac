<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
    <context>
        <name>AIClassifier</name>
        <message>
            <source>Tout est déjà classé.</source>
            <translation>Everything is already classified.</translation>
        </message>
        <message>
            <source>Aucune suggestion fiable.</source>
            <translation>No reliable suggestion.</translation>
        </message>
        <message numerus="yes">
            <source>%n bloc(s) classé(s) par l'IA locale.</source>
            <translation>
                <numerusform>%n block classified by the local AI.</numerusform>
                <numerusform>%n blocks classified by the local AI.</numerusform>
            </translation>
        </message>
        <message>
            <source>Disponible sur cet ordinateur</source>
            <translation>Available on this computer</translation>
        </message>
    </context>
    <context>
        <name>ActivityTracker</name>
        <message>
            <source>Appel</source>
            <translation>Call</translation>
        </message>
        <message>
            <source>Application</source>
            <translation>Application</translation>
        </message>
    </context>
    <context>
        <name>AppDelegate</name>
        <message>
            <source>Vos données viennent d'une version plus récente de Orvalie</source>
            <translation>Your data comes from a newer version of Orvalie</translation>
        </message>
        <message>
            <source>Cette copie de Orvalie est plus ancienne : elle ne peut pas lire ces données sans risquer de les abîmer. Installez la dernière version de Orvalie. Vos données n'ont pas été modifiées.</source>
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
            <source>Le suivi est désactivé. Détail : %1</source>
            <translation>Tracking is turned off. Detail: %1</translation>
        </message>
        <message>
            <source>Pas d'icône dans la barre système</source>
            <translation>No icon in the system tray</translation>
        </message>
        <message>
            <source>Ce bureau n'affiche pas d'icônes de la barre système. Orvalie continue de suivre votre temps ; relancez Orvalie pour retrouver cette fenêtre.</source>
            <translation>This desktop does not show system tray icons. Orvalie keeps tracking your time; launch Orvalie again to get this window back.</translation>
        </message>
    </context>
    <context>
        <name>AwayPrompt</name>
        <message>
            <source>Appel %1</source>
            <translation>%1 call</translation>
        </message>
        <message>
            <source>Hors ordinateur</source>
            <translation>Away from the computer</translation>
        </message>
        <message>
            <source>La modification n'a pas pu être enregistrée</source>
            <translation>The change could not be saved</translation>
        </message>
        <message>
            <source>Rien n'a été modifié. Réessayez ; si le problème continue, redémarrez Orvalie. Détail : %1</source>
            <translation>Nothing was changed. Try again; if the problem persists, restart Orvalie. Detail: %1</translation>
        </message>
        <message>
            <source>Fin de l'appel %1</source>
            <translation>%1 call ended</translation>
        </message>
        <message>
            <source>Bon retour !</source>
            <translation>Welcome back!</translation>
        </message>
        <message>
            <source>De %1 à %2, soit %3.</source>
            <translation>From %1 to %2, that is %3.</translation>
        </message>
        <message>
            <source>Absent de %1 à %2, soit %3.</source>
            <translation>Away from %1 to %2, that is %3.</translation>
        </message>
    </context>
    <context>
        <name>AwayView</name>
        <message>
            <source>Un appel client ? Comptez-le pour son projet, sans double comptage.</source>
            <translation>A client call? Count it for its project, without counting it twice.</translation>
        </message>
        <message>
            <source>C'était pour un client ? Un clic et ce temps est compté.</source>
            <translation>Was it for a client? One click and this time is counted.</translation>
        </message>
        <message>
            <source>Ne pas compter</source>
            <translation>Don't count</translation>
        </message>
        <message>
            <source>C'était une pause</source>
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
        <name>BreakPanel</name>
        <message>
            <source>C'est l'heure d'une pause</source>
            <translation>Time for a break</translation>
        </message>
        <message>
            <source>Levez-vous, regardez au loin, buvez un verre d'eau.</source>
            <translation>Stand up, look into the distance, drink a glass of water.</translation>
        </message>
        <message>
            <source>+ 5 min</source>
            <translation>+ 5 min</translation>
        </message>
        <message>
            <source>Passer</source>
            <translation>Skip</translation>
        </message>
    </context>
    <context>
        <name>CalendarSource</name>
        <message>
            <source>Rendez-vous</source>
            <translation>Appointment</translation>
        </message>
    </context>
    <context>
        <name>Categories</name>
        <message>
            <source>Code</source>
            <translation>Code</translation>
        </message>
        <message>
            <source>Design</source>
            <translation>Design</translation>
        </message>
        <message>
            <source>Communication</source>
            <translation>Communication</translation>
        </message>
        <message>
            <source>Réunions</source>
            <translation>Meetings</translation>
        </message>
        <message>
            <source>Rédaction</source>
            <translation>Writing</translation>
        </message>
        <message>
            <source>Administratif</source>
            <translation>Administration</translation>
        </message>
        <message>
            <source>Navigation</source>
            <translation>Browsing</translation>
        </message>
        <message>
            <source>Divertissement</source>
            <translation>Entertainment</translation>
        </message>
        <message>
            <source>Réseaux sociaux</source>
            <translation>Social networks</translation>
        </message>
        <message>
            <source>Orvalie</source>
            <translation>Orvalie</translation>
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
        <name>Database</name>
        <message>
            <source>Impossible d'ouvrir la base : %1 (%2)</source>
            <translation>Cannot open the database: %1 (%2)</translation>
        </message>
    </context>
    <context>
        <name>DaySummarizer</name>
        <message>
            <source>Travail sur le projet</source>
            <translation>Work on the project</translation>
        </message>
        <message>
            <source>Sans projet</source>
            <translation>No project</translation>
        </message>
    </context>
    <context>
        <name>FocusController</name>
        <message>
            <source>Session terminée</source>
            <translation>Session finished</translation>
        </message>
        <message>
            <source>Bravo ! Pensez à faire une courte pause.</source>
            <translation>Well done! Remember to take a short break.</translation>
        </message>
        <message>
            <source>votre session</source>
            <translation>your session</translation>
        </message>
        <message>
            <source>Retour à %1 ?</source>
            <translation>Back to %1?</translation>
        </message>
        <message>
            <source>%1 vous a peut-être distrait.</source>
            <translation>%1 may have distracted you.</translation>
        </message>
    </context>
    <context>
        <name>Format</name>
        <message>
            <source>&lt; 1 min</source>
            <translation>&lt; 1 min</translation>
        </message>
        <message>
            <source>%1 min</source>
            <translation>%1 min</translation>
        </message>
        <message>
            <source>%1 h %2</source>
            <translation>%1 h %2</translation>
        </message>
        <message>
            <source>%1 h</source>
            <translation>%1 h</translation>
        </message>
        <message>
            <source>Semaine du %1</source>
            <translation>Week of %1</translation>
        </message>
    </context>
    <context>
        <name>HolidayCountry</name>
        <message>
            <source>France</source>
            <translation>France</translation>
        </message>
        <message>
            <source>Belgique</source>
            <translation>Belgium</translation>
        </message>
        <message>
            <source>Luxembourg</source>
            <translation>Luxembourg</translation>
        </message>
        <message>
            <source>Suisse</source>
            <translation>Switzerland</translation>
        </message>
        <message>
            <source>Canada</source>
            <translation>Canada</translation>
        </message>
        <message>
            <source>Royaume-Uni</source>
            <translation>United Kingdom</translation>
        </message>
        <message>
            <source>États-Unis</source>
            <translation>United States</translation>
        </message>
        <message>
            <source>Allemagne</source>
            <translation>Germany</translation>
        </message>
        <message>
            <source>Les 11 jours fériés légaux (Code du travail).</source>
            <translation>The 11 statutory public holidays (French Labour Code).</translation>
        </message>
        <message>
            <source>Les 10 jours fériés légaux.</source>
            <translation>The 10 statutory public holidays.</translation>
        </message>
        <message>
            <source>Les 11 jours fériés légaux, dont la Journée de l'Europe.</source>
            <translation>The 11 statutory public holidays, including Europe Day.</translation>
        </message>
        <message>
            <source>Jours fériés communs à tous les cantons seulement : les autres (Vendredi saint, lundis de Pâques et de Pentecôte, 26 décembre…) varient d'un canton à l'autre.</source>
            <translation>Only the holidays common to every canton: the others (Good Friday, Easter and Whit Mondays, 26 December…) vary from one canton to another.</translation>
        </message>
        <message>
            <source>Jours fériés fédéraux (Code canadien du travail) : les provinces ont leurs propres listes.</source>
            <translation>Federal holidays (Canada Labour Code): the provinces have their own lists.</translation>
        </message>
        <message>
            <source>Bank holidays d'Angleterre et du pays de Galles (l'Écosse et l'Irlande du Nord diffèrent).</source>
            <translation>Bank holidays of England and Wales (Scotland and Northern Ireland differ).</translation>
        </message>
        <message>
            <source>Jours fériés fédéraux, avec le jour chômé quand ils tombent un week-end.</source>
            <translation>Federal holidays, with the observed day when they fall on a weekend.</translation>
        </message>
        <message>
            <source>Jours fériés nationaux seulement : chaque Land en ajoute d'autres.</source>
            <translation>National holidays only: each state adds others.</translation>
        </message>
    </context>
    <context>
        <name>Holidays</name>
        <message>
            <source>(anticipé)</source>
            <translation>(observed)</translation>
        </message>
        <message>
            <source>(reporté)</source>
            <translation>(observed)</translation>
        </message>
        <message>
            <source>500 ans de la Réforme</source>
            <translation>500th Anniversary of the Reformation</translation>
        </message>
        <message>
            <source>Action de grâce</source>
            <translation>Thanksgiving</translation>
        </message>
        <message>
            <source>Anniversaire de Washington</source>
            <translation>Washington's Birthday</translation>
        </message>
        <message>
            <source>Armistice</source>
            <translation>Armistice Day</translation>
        </message>
        <message>
            <source>Armistice 1918</source>
            <translation>Armistice Day</translation>
        </message>
        <message>
            <source>Ascension</source>
            <translation>Ascension Day</translation>
        </message>
        <message>
            <source>Assomption</source>
            <translation>Assumption Day</translation>
        </message>
        <message>
            <source>Columbus Day</source>
            <translation>Columbus Day</translation>
        </message>
        <message>
            <source>Congé civique</source>
            <translation>Civic Holiday</translation>
        </message>
        <message>
            <source>Couronnement du Roi</source>
            <translation>Coronation of the King</translation>
        </message>
        <message>
            <source>Deuxième jour de Noël</source>
            <translation>Second Day of Christmas</translation>
        </message>
        <message>
            <source>Funérailles de la Reine</source>
            <translation>State Funeral of the Queen</translation>
        </message>
        <message>
            <source>Fête de la Reine Victoria</source>
            <translation>Victoria Day</translation>
        </message>
        <message>
            <source>Fête du Canada</source>
            <translation>Canada Day</translation>
        </message>
        <message>
            <source>Fête du Travail</source>
            <translation>Labour Day</translation>
        </message>
        <message>
            <source>Fête nationale</source>
            <translation>National Day</translation>
        </message>
        <message>
            <source>Jour de Martin Luther King</source>
            <translation>Martin Luther King Jr. Day</translation>
        </message>
        <message>
            <source>Jour de l'Indépendance</source>
            <translation>Independence Day</translation>
        </message>
        <message>
            <source>Jour de l'Unité allemande</source>
            <translation>German Unity Day</translation>
        </message>
        <message>
            <source>Jour de l'an</source>
            <translation>New Year's Day</translation>
        </message>
        <message>
            <source>Jour de l'an (anticipé)</source>
            <translation>New Year's Day (observed)</translation>
        </message>
        <message>
            <source>Jour de l'an (reporté)</source>
            <translation>New Year's Day (observed)</translation>
        </message>
        <message>
            <source>Jour des anciens combattants</source>
            <translation>Veterans Day</translation>
        </message>
        <message>
            <source>Jour du Souvenir</source>
            <translation>Remembrance Day</translation>
        </message>
        <message>
            <source>Jour férié d'été</source>
            <translation>Summer Bank Holiday</translation>
        </message>
        <message>
            <source>Jour férié de début mai</source>
            <translation>Early May Bank Holiday</translation>
        </message>
        <message>
            <source>Jour férié de printemps</source>
            <translation>Spring Bank Holiday</translation>
        </message>
        <message>
            <source>Journée de l'Europe</source>
            <translation>Europe Day</translation>
        </message>
        <message>
            <source>Journée de la vérité et de la réconciliation</source>
            <translation>National Day for Truth and Reconciliation</translation>
        </message>
        <message>
            <source>Jubilé d'or de la Reine</source>
            <translation>Queen's Golden Jubilee</translation>
        </message>
        <message>
            <source>Jubilé de diamant de la Reine</source>
            <translation>Queen's Diamond Jubilee</translation>
        </message>
        <message>
            <source>Jubilé de platine de la Reine</source>
            <translation>Queen's Platinum Jubilee</translation>
        </message>
        <message>
            <source>Juneteenth</source>
            <translation>Juneteenth</translation>
        </message>
        <message>
            <source>Lendemain de Noël</source>
            <translation>Boxing Day</translation>
        </message>
        <message>
            <source>Lundi de Pentecôte</source>
            <translation>Whit Monday</translation>
        </message>
        <message>
            <source>Lundi de Pâques</source>
            <translation>Easter Monday</translation>
        </message>
        <message>
            <source>Memorial Day</source>
            <translation>Memorial Day</translation>
        </message>
        <message>
            <source>Nouvel an</source>
            <translation>New Year's Day</translation>
        </message>
        <message>
            <source>Noël</source>
            <translation>Christmas Day</translation>
        </message>
        <message>
            <source>Saint-Étienne</source>
            <translation>St Stephen's Day</translation>
        </message>
        <message>
            <source>Thanksgiving</source>
            <translation>Thanksgiving</translation>
        </message>
        <message>
            <source>Toussaint</source>
            <translation>All Saints' Day</translation>
        </message>
        <message>
            <source>Vendredi saint</source>
            <translation>Good Friday</translation>
        </message>
        <message>
            <source>Victoire 1945</source>
            <translation>Victory in Europe Day</translation>
        </message>
    </context>
    <context>
        <name>LanguageModel</name>
        <message>
            <source>Aucune IA locale n'est disponible sur cet ordinateur</source>
            <translation>No local AI is available on this computer</translation>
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
            <source>Aujourd'hui</source>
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
            <source>Hors de vos heures de travail : rien n'est suivi</source>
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
            <source>Le TJM doit être un montant positif, sans lettres, d'au plus 1 000 000 000.</source>
            <translation>The day rate must be a positive amount, without letters, of at most 1,000,000,000.</translation>
        </message>
        <message>
            <source>Le client n'a pas pu être enregistré. Réessayez, ou passez cette étape.</source>
            <translation>The client could not be saved. Try again, or skip this step.</translation>
        </message>
        <message>
            <source>Le projet n'a pas pu être enregistré. Réessayez, ou passez cette étape.</source>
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
            <source>Tout reste sur cet ordinateur : aucun compte, aucun serveur.</source>
            <translation>Everything stays on this computer: no account, no server.</translation>
        </message>
        <message>
            <source>Jamais de captures d'écran ni de frappes au clavier.</source>
            <translation>Never any screenshots or keystrokes.</translation>
        </message>
        <message>
            <source>Un outil pour suivre votre propre temps, pas pour surveiller quelqu'un.</source>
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
            <source>Orvalie lit le titre de la fenêtre active : « Devis Karvel.pdf » plutôt que seulement « Visionneuse de documents ». C'est ce qui permet de classer le temps par client.</source>
            <translation>Orvalie reads the title of the active window: “Devis Karvel.pdf” rather than just “Document Viewer”. That is what lets it sort time by client.</translation>
        </message>
        <message>
            <source>Les sites web</source>
            <translation>Websites</translation>
        </message>
        <message>
            <source>Orvalie ne lit aucun onglet de navigateur : il garde seulement le titre de la fenêtre, comme pour toute autre application. Le site apparaît quand le navigateur le met dans son titre.</source>
            <translation>Orvalie reads no browser tab: it keeps only the window title, as for any other application. The site shows when the browser puts it in its title.</translation>
        </message>
        <message>
            <source>Rien à activer : aucune adresse complète n'est enregistrée.</source>
            <translation>Nothing to turn on: no full address is recorded.</translation>
        </message>
        <message>
            <source>Votre premier client</source>
            <translation>Your first client</translation>
        </message>
        <message>
            <source>Créez un client et un projet pour voir tout de suite votre temps facturable. Vous en ajouterez d'autres dans « Projets &amp; clients ».</source>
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
            <source>Rien à autoriser : dans cette session, le titre de la fenêtre active se lit sans permission.</source>
            <translation>Nothing to allow: in this session, the title of the active window is read without permission.</translation>
        </message>
        <message>
            <source>Le TJM doit être un nombre, par exemple 550.</source>
            <translation>The day rate must be a number, for example 550.</translation>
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
            <source>Jusqu'à demain</source>
            <translation>Until tomorrow</translation>
        </message>
        <message>
            <source>Jusqu'à ce que je reprenne</source>
            <translation>Until I resume</translation>
        </message>
        <message>
            <source>Suivi en pause</source>
            <translation>Tracking paused</translation>
        </message>
        <message>
            <source>Suivi en pause jusqu'à %1</source>
            <translation>Tracking paused until %1</translation>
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
            <source>À facturer</source>
            <translation>To bill</translation>
        </message>
        <message>
            <source>Facturé</source>
            <translation>Billed</translation>
        </message>
        <message>
            <source>Payé</source>
            <translation>Paid</translation>
        </message>
        <message>
            <source>Non facturable</source>
            <translation>Not billable</translation>
        </message>
        <message>
            <source>Sans taux</source>
            <translation>No rate</translation>
        </message>
        <message>
            <source>TJM %1</source>
            <translation>Day rate %1</translation>
        </message>
        <message>
            <source>%1 / h</source>
            <translation>%1 / h</translation>
        </message>
        <message>
            <source>Aucun</source>
            <translation>None</translation>
        </message>
        <message>
            <source>Au ¼ d'heure</source>
            <translation>To the quarter hour</translation>
        </message>
        <message>
            <source>À la ½ heure</source>
            <translation>To the half hour</translation>
        </message>
        <message>
            <source>À la ½ journée</source>
            <translation>To the half day</translation>
        </message>
        <message>
            <source>À la journée</source>
            <translation>To the day</translation>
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
        <name>Platform</name>
        <message>
            <source>Aucun affichage graphique : la fenêtre au premier plan ne peut pas être lue.</source>
            <translation>No graphical display: the front window cannot be read.</translation>
        </message>
        <message>
            <source>Le bureau ne dit pas quelles applications empêchent la mise en veille de l'écran.</source>
            <translation>The desktop does not tell which applications keep the screen from sleeping.</translation>
        </message>
        <message>
            <source>Impossible de se connecter à l'affichage X11 %1.</source>
            <translation>Cannot connect to the X11 display %1.</translation>
        </message>
        <message>
            <source>Bus système injoignable : la veille et le verrouillage ne sont pas suivis.</source>
            <translation>System bus unreachable: sleep and screen locking are not followed.</translation>
        </message>
        <message>
            <source>Session de connexion introuvable : le verrouillage n'est pas suivi.</source>
            <translation>Login session not found: screen locking is not followed.</translation>
        </message>
        <message>
            <source>Les applications ne reçoivent pas de scripts sous Linux</source>
            <translation>Applications do not receive scripts on Linux</translation>
        </message>
        <message>
            <source>L'affichage X11 ne donne pas le temps d'inactivité (extension MIT-SCREEN-SAVER absente).</source>
            <translation>The X11 display does not give the idle time (MIT-SCREEN-SAVER extension missing).</translation>
        </message>
        <message>
            <source>Le système a refusé : %1</source>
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
    </context>
    <context>
        <name>Reminders</name>
        <message>
            <source>Votre journée avec Orvalie</source>
            <translation>Your day with Orvalie</translation>
        </message>
        <message>
            <source>Il reste %1 sans projet aujourd'hui. Glissez les blocs sur vos projets dans la Chronologie.</source>
            <translation>%1 left without a project today. Drag the blocks onto your projects in the Timeline.</translation>
        </message>
        <message>
            <source>Votre semaine</source>
            <translation>Your week</translation>
        </message>
        <message>
            <source>%1 de travail, dont %2 facturables (%3 HT estimés).</source>
            <translation>%1 of work, including %2 billable (%3 estimated, before tax).</translation>
        </message>
        <message>
            <source>%1 de travail, dont %2 facturables.</source>
            <translation>%1 of work, including %2 billable.</translation>
        </message>
    </context>
    <context>
        <name>RichCapture</name>
        <message>
            <source>(sans objet)</source>
            <translation>(no subject)</translation>
        </message>
    </context>
    <context>
        <name>Rule</name>
        <message>
            <source>Expression régulière invalide : vérifiez les parenthèses, crochets et barres obliques inverses.</source>
            <translation>Invalid regular expression: check the parentheses, brackets and backslashes.</translation>
        </message>
        <message>
            <source>Appli</source>
            <translation>App</translation>
        </message>
        <message>
            <source>Site</source>
            <translation>Site</translation>
        </message>
        <message>
            <source>Titre</source>
            <translation>Title</translation>
        </message>
        <message>
            <source>Chemin</source>
            <translation>Path</translation>
        </message>
        <message>
            <source>Adresse</source>
            <translation>Address</translation>
        </message>
        <message>
            <source>est (identifiant de l'appli)</source>
            <translation>is (app identifier)</translation>
        </message>
        <message>
            <source>est ce site ou un sous-domaine</source>
            <translation>is this site or a subdomain</translation>
        </message>
        <message>
            <source>contient</source>
            <translation>contains</translation>
        </message>
        <message>
            <source>est dans ce dossier</source>
            <translation>is in this folder</translation>
        </message>
        <message>
            <source>est</source>
            <translation>is</translation>
        </message>
        <message>
            <source>commence par</source>
            <translation>starts with</translation>
        </message>
        <message>
            <source>finit par</source>
            <translation>ends with</translation>
        </message>
        <message>
            <source>expression régulière</source>
            <translation>regular expression</translation>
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
            <source>Ce que Orvalie enregistre, quand, et ce qu'il ignore.</source>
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
        <name>Sidebar</name>
        <message>
            <source>Vos données restent ici</source>
            <translation>Your data stays here</translation>
        </message>
    </context>
    <context>
        <name>SystemAccess</name>
        <message>
            <source>Autorisé</source>
            <translation>Allowed</translation>
        </message>
        <message>
            <source>Refusé</source>
            <translation>Denied</translation>
        </message>
        <message>
            <source>Pas encore demandé</source>
            <translation>Not asked yet</translation>
        </message>
        <message>
            <source>Ouvrez le navigateur pour vérifier</source>
            <translation>Open the browser to check</translation>
        </message>
        <message>
            <source>Inconnu</source>
            <translation>Unknown</translation>
        </message>
        <message>
            <source>Dates en secondes depuis le 1er janvier 1970 (UTC), montants en centimes.</source>
            <translation>Dates in seconds since 1 January 1970 (UTC), amounts in cents.</translation>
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
    </context>
    <context>
        <name>Updater</name>
        <message>
            <source>Orvalie ne se met pas à jour lui-même : mettez-le à jour là où vous l'avez installé (gestionnaire de paquets ou boutique d'applications).</source>
            <translation>Orvalie does not update itself: update it where you installed it (package manager or app store).</translation>
        </message>
    </context>
    <context>
        <name>WriteErrorAlert</name>
        <message>
            <source>La modification n'a pas pu être enregistrée</source>
            <translation>The change could not be saved</translation>
        </message>
        <message>
            <source>Rien n'a été modifié. Réessayez ; si le problème continue, redémarrez Orvalie. Détail : </source>
            <translation>Nothing was changed. Try again; if the problem persists, restart Orvalie. Detail: </translation>
        </message>
    </context>
</TS>
