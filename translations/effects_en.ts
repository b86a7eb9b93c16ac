<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>PreferenceCards</name>
    <message>
        <source>Tout reste sur cet ordinateur et sur votre serveur de synchronisation. Aucun compte, aucune statistique d&apos;usage.</source>
        <translation>Everything stays on this computer and on your sync server. No account, no usage statistics.</translation>
    </message>
</context>
</TS>
