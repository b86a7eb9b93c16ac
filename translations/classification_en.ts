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
        <source>%n bloc classé par l&apos;IA locale.</source>
        <translation>
            <numerusform>%n block classified by the local AI.</numerusform>
            <numerusform>%n blocks classified by the local AI.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n blocs classés par l&apos;IA locale.</source>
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
        <source>La modification n&apos;a pas pu être enregistrée</source>
        <translation>The change could not be saved</translation>
    </message>
    <message>
        <source>Rien n&apos;a été modifié. Réessayez&#x202f;; si le problème continue, redémarrez Orvalie. Détail&#x202f;: %1</source>
        <translation>Nothing was changed. Try again; if the problem persists, restart Orvalie. Detail: %1</translation>
    </message>
    <message>
        <source>Fin de l&apos;appel %1</source>
        <translation>%1 call ended</translation>
    </message>
    <message>
        <source>Bon retour&#x202f;!</source>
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
    <name>Catalog</name>
    <message>
        <source>Base de données indisponible.</source>
        <translation>Database unavailable.</translation>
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
    <name>Rule</name>
    <message>
        <source>Expression régulière invalide&#x202f;: vérifiez les parenthèses, crochets et barres obliques inverses.</source>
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
        <source>est (identifiant de l&apos;appli)</source>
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
</TS>
