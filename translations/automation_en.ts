<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>MCPCardTexts</name>
    <message>
        <source>&lt;jeton&gt;</source>
        <translation>&lt;token&gt;</translation>
    </message>
    <message>
        <source>En marche sur </source>
        <translation>Running on </translation>
    </message>
    <message>
        <source>Arrêté</source>
        <translation>Stopped</translation>
    </message>
</context>
<context>
    <name>MCPService</name>
    <message>
        <source>Port %1 indisponible&#x202f;: %2</source>
        <translation>Port %1 unavailable: %2</translation>
    </message>
</context>
<context>
    <name>MCPSettingsSection</name>
    <message>
        <source>Agents IA (MCP)</source>
        <translation>AI agents (MCP)</translation>
    </message>
    <message>
        <source>Permet à Claude, ChatGPT ou Cursor de consulter et classer votre temps, sur cet ordinateur uniquement.</source>
        <translation>Lets Claude, ChatGPT or Cursor read and classify your time, on this computer only.</translation>
    </message>
    <message>
        <source>Activer le serveur MCP local</source>
        <translation>Turn on the local MCP server</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Jeton</source>
        <translation>Token</translation>
    </message>
    <message>
        <source>Afficher</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Régénérer</source>
        <translation>Regenerate</translation>
    </message>
    <message>
        <source>L&apos;ancien jeton cesse de fonctionner&#x202f;: mettez à jour vos agents.</source>
        <translation>The old token stops working: update your agents.</translation>
    </message>
    <message>
        <source>Configurer un agent (Claude Code, Claude Desktop)</source>
        <translation>Set up an agent (Claude Code, Claude Desktop)</translation>
    </message>
    <message>
        <source>Copier</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Rien ne quitte cet ordinateur&#x202f;: le serveur n&apos;écoute que sur 127.0.0.1 et exige le jeton. Mais l&apos;agent IA que vous connectez, lui, peut envoyer ce qu&apos;il lit à son fournisseur.</source>
        <translation>Nothing leaves this computer: the server only listens on 127.0.0.1 and requires the token. But the AI agent you connect may send what it reads to its provider.</translation>
    </message>
    <message>
        <source>adresse&#x202f;: </source>
        <translation>address: </translation>
    </message>
    <message>
        <source>Masquer</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Conservé dans le %1.</source>
        <translation>Kept in the %1.</translation>
    </message>
    <message>
        <source>Copié</source>
        <translation>Copied</translation>
    </message>
</context>
<context>
    <name>MCPToken</name>
    <message>
        <source>Générateur aléatoire indisponible</source>
        <translation>Random generator unavailable</translation>
    </message>
    <message>
        <source>Jeton non enregistré</source>
        <translation>Token not stored</translation>
    </message>
</context>
<context>
    <name>QuickSwitcher</name>
    <message>
        <source>Libre</source>
        <translation>Free</translation>
    </message>
    <message>
        <source>Sélecteur rapide</source>
        <translation>Quick switcher</translation>
    </message>
</context>
<context>
    <name>URLCommands</name>
    <message>
        <source>Commande inconnue&#x202f;: «&#xa0;%1&#xa0;»</source>
        <translation>Unknown command: “%1”</translation>
    </message>
    <message>
        <source>Projet introuvable&#x202f;: «&#xa0;%1&#xa0;»</source>
        <translation>Project not found: “%1”</translation>
    </message>
    <message>
        <source>Aucun projet nommé dans le lien</source>
        <translation>The link names no project</translation>
    </message>
</context>
<context>
    <name>VospelPicker</name>
    <message>
        <source>en cours</source>
        <translation>current</translation>
    </message>
    <message>
        <source>Sans client</source>
        <translation>No client</translation>
    </message>
    <message>
        <source>Aucun projet</source>
        <translation>No projects</translation>
    </message>
    <message>
        <source>Sur quoi&#x202f;?</source>
        <translation>On what?</translation>
    </message>
    <message>
        <source>Terminer</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Focus</translation>
    </message>
</context>
</TS>
