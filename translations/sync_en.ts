<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CloudSync</name>
    <message>
        <source>Choisissez d&apos;abord un serveur de synchronisation.</source>
        <translation>Choose a sync server first.</translation>
    </message>
    <message>
        <source>Hors ligne&#x202f;: la synchro reprendra toute seule.</source>
        <translation>Offline: sync will resume on its own.</translation>
    </message>
    <message>
        <source>Le serveur de synchronisation a refusé vos identifiants.</source>
        <translation>The sync server refused your credentials.</translation>
    </message>
    <message>
        <source>L&apos;espace du serveur de synchronisation est plein.</source>
        <translation>The sync server&apos;s storage is full.</translation>
    </message>
    <message>
        <source>Phrase de passe incorrecte.</source>
        <translation>Wrong passphrase.</translation>
    </message>
    <message>
        <source>La synchronisation a échoué. Elle sera retentée.</source>
        <translation>Sync failed. It will be tried again.</translation>
    </message>
    <message>
        <source>Compte de synchronisation changé ou déconnecté&#x202f;: la synchronisation a été désactivée.</source>
        <translation>Sync account changed or signed out: sync has been turned off.</translation>
    </message>
    <message>
        <source>Des données du serveur sont illisibles ou modifiées&#x202f;: elles ne sont pas appliquées.</source>
        <translation>Some data on the server is unreadable or altered: it is not applied.</translation>
    </message>
    <message>
        <source>Réponse du serveur illisible ou trop volumineuse. Nouvel essai plus tard.</source>
        <translation>The server&apos;s answer is unreadable or too large. Trying again later.</translation>
    </message>
    <message>
        <source>Les données du serveur ont été supprimées ou recréées&#x202f;: la synchronisation a été désactivée sur cet ordinateur.</source>
        <translation>The server&apos;s data was deleted or made again: sync has been turned off on this computer.</translation>
    </message>
</context>
<context>
    <name>CouchAccount</name>
    <message>
        <source>Adresse de serveur invalide.</source>
        <translation>Invalid server address.</translation>
    </message>
    <message>
        <source>L&apos;adresse doit commencer par https:// (http:// seulement sur cet ordinateur).</source>
        <translation>The address must begin with https:// (http:// only on this computer).</translation>
    </message>
</context>
<context>
    <name>SyncServerDialog</name>
    <message>
        <source>Serveur de synchronisation</source>
        <translation>Sync server</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Utilisateur</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Mot de passe</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Phrase de passe</source>
        <translation>Passphrase</translation>
    </message>
    <message>
        <source>Tapez la même phrase de passe sur chacun de vos ordinateurs. Elle chiffre vos données avant leur envoi et ne peut pas être retrouvée&#x202f;: sans elle, les données du serveur restent illisibles.</source>
        <translation>Type the same passphrase on each of your computers. It encrypts your data before it is sent and cannot be recovered: without it, the data on the server stays unreadable.</translation>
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
        <source>La phrase de passe doit compter au moins 8 caractères.</source>
        <translation>The passphrase must be at least 8 characters long.</translation>
    </message>
    <message>
        <source>Le compte n&apos;a pas pu être enregistré.</source>
        <translation>The account could not be saved.</translation>
    </message>
</context>
<context>
    <name>SyncSettingsSection</name>
    <message>
        <source>Calcul de la clé de chiffrement…</source>
        <translation>Working out the encryption key…</translation>
    </message>
    <message>
        <source>Synchronisés&#x202f;: activités, clients, projets, règles, notes, statut facturé / payé, focus et pauses.</source>
        <translation>Synced: activities, clients, projects, rules, notes, billed / paid status, focus and breaks.</translation>
    </message>
    <message>
        <source>Titres de fenêtres, documents, sites, notes et noms de clients sont chiffrés avant d&apos;être envoyés&#x202f;: le serveur ne peut pas les lire.</source>
        <translation>Window titles, documents, sites, notes and client names are encrypted before they are sent: the server cannot read them.</translation>
    </message>
    <message>
        <source>Désactivée par défaut. L&apos;effacement de données sur un ordinateur s&apos;applique aussi aux autres.</source>
        <translation>Off by default. Erasing data on one computer applies to the others too.</translation>
    </message>
    <message>
        <source>Synchronisation</source>
        <translation>Sync</translation>
    </message>
    <message>
        <source>Le même temps sur tous vos ordinateurs, par votre propre serveur CouchDB. Chiffré de bout en bout, sans serveur Orvalie.</source>
        <translation>The same time on all your computers, through your own CouchDB server. End-to-end encrypted, no Orvalie server.</translation>
    </message>
    <message>
        <source>Synchroniser avec votre serveur</source>
        <translation>Sync with your server</translation>
    </message>
    <message>
        <source>Serveur…</source>
        <translation>Server…</translation>
    </message>
    <message>
        <source>Synchroniser maintenant</source>
        <translation>Sync now</translation>
    </message>
    <message>
        <source>Supprimer les données du serveur…</source>
        <translation>Delete the data on the server…</translation>
    </message>
    <message>
        <source>à l&apos;instant</source>
        <translation>just now</translation>
    </message>
    <message numerus="yes">
        <source>il y a %n min</source>
        <translation>
            <numerusform>%n min ago</numerusform>
            <numerusform>%n min ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>il y a %n h</source>
        <translation>
            <numerusform>%n h ago</numerusform>
            <numerusform>%n h ago</numerusform>
        </translation>
    </message>
    <message>
        <source>Cet ordinateur seulement pour l&apos;instant&#x202f;: activez la synchro sur vos autres ordinateurs.</source>
        <translation>This computer only for now: turn on sync on your other computers.</translation>
    </message>
    <message>
        <source>Cet ordinateur et 1 autre ordinateur. Le temps passé sur deux ordinateurs à la fois n&apos;est compté qu&apos;une fois.</source>
        <translation>This computer and 1 other computer. Time spent on two computers at once is counted once.</translation>
    </message>
    <message>
        <source>Cet ordinateur et %1 autres ordinateurs. Le temps passé sur deux ordinateurs à la fois n&apos;est compté qu&apos;une fois.</source>
        <translation>This computer and %1 other computers. Time spent on two computers at once is counted once.</translation>
    </message>
    <message>
        <source>%1 changement en attente</source>
        <translation>%1 change waiting</translation>
    </message>
    <message>
        <source>%1 changements en attente</source>
        <translation>%1 changes waiting</translation>
    </message>
    <message>
        <source>Envoi en cours · %1 changement restant</source>
        <translation>Sending · %1 change left</translation>
    </message>
    <message>
        <source>Envoi en cours · %1 changements restants</source>
        <translation>Sending · %1 changes left</translation>
    </message>
    <message>
        <source>Indisponible&#x202f;: la base de données n&apos;a pas pu être ouverte.</source>
        <translation>Unavailable: the database could not be opened.</translation>
    </message>
    <message>
        <source>À jour, %1</source>
        <translation>Up to date, %1</translation>
    </message>
    <message>
        <source>Synchronisation…</source>
        <translation>Syncing…</translation>
    </message>
    <message>
        <source>Désactivée&#x202f;: vos données restent uniquement sur cet ordinateur.</source>
        <translation>Off: your data stays on this computer only.</translation>
    </message>
    <message>
        <source>Serveur&#x202f;: %1</source>
        <translation>Server: %1</translation>
    </message>
    <message>
        <source> (utilisateur %1)</source>
        <translation> (user %1)</translation>
    </message>
    <message>
        <source>Identifiants et phrase de passe gardés dans %1.</source>
        <translation>Credentials and passphrase kept in %1.</translation>
    </message>
    <message>
        <source>Aucun serveur choisi.</source>
        <translation>No server chosen.</translation>
    </message>
    <message>
        <source>Compte de synchronisation illisible&#x202f;: %1</source>
        <translation>Sync account unreadable: %1</translation>
    </message>
    <message>
        <source>Impossible de changer la synchronisation&#x202f;: %1</source>
        <translation>Could not change sync: %1</translation>
    </message>
    <message>
        <source>Supprimer les données Orvalie du serveur&#x202f;?</source>
        <translation>Delete the Orvalie data on the server?</translation>
    </message>
    <message>
        <source>La copie sur le serveur est effacée et la synchronisation s&apos;arrête sur tous vos ordinateurs. Chaque ordinateur garde ses propres données.</source>
        <translation>The copy on the server is erased and sync stops on all your computers. Each computer keeps its own data.</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
</context>
</TS>
