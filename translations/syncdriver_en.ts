<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CloudSync</name>
    <message>
        <source>Choisissez d'abord un serveur de synchronisation.</source>
        <translation>Choose a sync server first.</translation>
    </message>
    <message>
        <source>Hors ligne : la synchro reprendra toute seule.</source>
        <translation>Offline: sync will resume on its own.</translation>
    </message>
    <message>
        <source>Le serveur de synchronisation a refusé vos identifiants.</source>
        <translation>The sync server refused your credentials.</translation>
    </message>
    <message>
        <source>L'espace du serveur de synchronisation est plein.</source>
        <translation>The sync server's storage is full.</translation>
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
        <source>Compte de synchronisation changé ou déconnecté : la synchronisation a été désactivée.</source>
        <translation>Sync account changed or signed out: sync has been turned off.</translation>
    </message>
    <message>
        <source>Des données du serveur sont illisibles ou modifiées : elles ne sont pas appliquées.</source>
        <translation>Some data on the server is unreadable or altered: it is not applied.</translation>
    </message>
    <message>
        <source>Réponse du serveur illisible ou trop volumineuse. Nouvel essai plus tard.</source>
        <translation>The server's answer is unreadable or too large. Trying again later.</translation>
    </message>
    <message>
        <source>Les données du serveur ont été supprimées ou recréées : la synchronisation a été désactivée sur cet ordinateur.</source>
        <translation>The server's data was deleted or made again: sync has been turned off on this computer.</translation>
    </message>
</context>
</TS>