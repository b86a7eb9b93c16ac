<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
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
        <source>Export impossible : %1</source>
        <translation>Export failed: %1</translation>
    </message>
    <message>
        <source>Données exportées dans %1.</source>
        <translation>Data exported to %1.</translation>
    </message>
    <message>
        <source>Période vide : le premier jour vient après le dernier.</source>
        <translation>Empty period: the first day comes after the last.</translation>
    </message>
    <message>
        <source>Effacement impossible : %1</source>
        <translation>Erasing failed: %1</translation>
    </message>
    <message>
        <source>Données effacées ; compactage impossible : %1</source>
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
        <source>Source : calendrier « %1 » du système, lu sur cet ordinateur.</source>
        <translation>Source: the system&apos;s “%1” calendar, read on this computer.</translation>
    </message>
    <message>
        <source>Source : règles intégrées pour %1, calculées sur cet ordinateur.</source>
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
        <source>Le temps passé reste compté comme « Privé », sans appli, titre ni site.</source>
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
        <source>Les sites ne sont pas lus sur ce système : pour écarter un site, ajoutez un mot de son titre de fenêtre dans « Mots du titre ».</source>
        <translation>Sites are not read on this system: to leave a site out, add a word of its window title under “Title words”.</translation>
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
        <source>Utiliser le calendrier « %1 » du système</source>
        <translation>Use the system&apos;s “%1” calendar</translation>
    </message>
    <message>
        <source>Sinon, Orvalie applique ses propres règles pour %1.</source>
        <translation>Otherwise Orvalie applies its own rules for %1.</translation>
    </message>
    <message>
        <source>Prochains :</source>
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
        <source>Terminal : dossier courant</source>
        <translation>Terminal: current folder</translation>
    </message>
    <message>
        <source>Le dossier dans lequel vous travaillez (~/Clients/Karvel/site), pour que vos règles « Dossier » s&apos;appliquent aussi au terminal. Aucune commande ni sortie n&apos;est lue.</source>
        <translation>The folder you work in (~/Clients/Karvel/site), so that your folder rules also apply to the terminal. No command or output is read.</translation>
    </message>
    <message>
        <source>Messagerie : sujet et domaine de l&apos;interlocuteur</source>
        <translation>Mail: subject and the correspondent&apos;s domain</translation>
    </message>
    <message>
        <source>Aucune messagerie de ce système ne donne le sujet du message lu : une fenêtre de messagerie garde son titre.</source>
        <translation>No mail app on this system gives the subject of the message being read: a mail window keeps its title.</translation>
    </message>
    <message>
        <source>Titres des applis d&apos;IA et Electron</source>
        <translation>Titles of AI and Electron apps</translation>
    </message>
    <message>
        <source>Ce système ne donne pas le titre de la conversation ou de la page de ces applis : leur fenêtre garde le titre qu&apos;elle affiche.</source>
        <translation>This system does not give the conversation&apos;s or page&apos;s title of these apps: their window keeps the title it shows.</translation>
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
        <source>Les sites et les adresses ne sont pas lus sur ce système : aucune activité enregistrée ici n&apos;en a, la règle n&apos;y classera rien.</source>
        <translation>Sites and addresses are not read on this system: no activity recorded here has one, so the rule will classify nothing here.</translation>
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
</context>
</TS>
