<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>BreakPanel</name>
    <message>
        <source>C&apos;est l&apos;heure d&apos;une pause</source>
        <translation>Time for a break</translation>
    </message>
    <message>
        <source>Levez-vous, regardez au loin, buvez un verre d&apos;eau.</source>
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
    <name>FocusController</name>
    <message>
        <source>Session terminée</source>
        <translation>Session finished</translation>
    </message>
    <message>
        <source>Bravo&#x202f;! Pensez à faire une courte pause.</source>
        <translation>Well done! Remember to take a short break.</translation>
    </message>
    <message>
        <source>votre session</source>
        <translation>your session</translation>
    </message>
    <message>
        <source>Retour à %1&#x202f;?</source>
        <translation>Back to %1?</translation>
    </message>
    <message>
        <source>%1 vous a peut-être distrait.</source>
        <translation>%1 may have distracted you.</translation>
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
        <source>Les 11 jours fériés légaux, dont la Journée de l&apos;Europe.</source>
        <translation>The 11 statutory public holidays, including Europe Day.</translation>
    </message>
    <message>
        <source>Jours fériés communs à tous les cantons seulement&#x202f;: les autres (Vendredi saint, lundis de Pâques et de Pentecôte, 26 décembre…) varient d&apos;un canton à l&apos;autre.</source>
        <translation>Only the holidays common to every canton: the others (Good Friday, Easter and Whit Mondays, 26 December…) vary from one canton to another.</translation>
    </message>
    <message>
        <source>Jours fériés fédéraux (Code canadien du travail)&#x202f;: les provinces ont leurs propres listes.</source>
        <translation>Federal holidays (Canada Labour Code): the provinces have their own lists.</translation>
    </message>
    <message>
        <source>Bank holidays d&apos;Angleterre et du pays de Galles (l&apos;Écosse et l&apos;Irlande du Nord diffèrent).</source>
        <translation>Bank holidays of England and Wales (Scotland and Northern Ireland differ).</translation>
    </message>
    <message>
        <source>Jours fériés fédéraux, avec le jour chômé quand ils tombent un week-end.</source>
        <translation>Federal holidays, with the observed day when they fall on a weekend.</translation>
    </message>
    <message>
        <source>Jours fériés nationaux seulement&#x202f;: chaque Land en ajoute d&apos;autres.</source>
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
        <translation>Washington&apos;s Birthday</translation>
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
        <source>Jour de l&apos;Indépendance</source>
        <translation>Independence Day</translation>
    </message>
    <message>
        <source>Jour de l&apos;Unité allemande</source>
        <translation>German Unity Day</translation>
    </message>
    <message>
        <source>Jour de l&apos;an</source>
        <translation>New Year&apos;s Day</translation>
    </message>
    <message>
        <source>Jour de l&apos;an (anticipé)</source>
        <translation>New Year&apos;s Day (observed)</translation>
    </message>
    <message>
        <source>Jour de l&apos;an (reporté)</source>
        <translation>New Year&apos;s Day (observed)</translation>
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
        <source>Jour férié d&apos;été</source>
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
        <source>Journée de l&apos;Europe</source>
        <translation>Europe Day</translation>
    </message>
    <message>
        <source>Journée de la vérité et de la réconciliation</source>
        <translation>National Day for Truth and Reconciliation</translation>
    </message>
    <message>
        <source>Jubilé d&apos;or de la Reine</source>
        <translation>Queen&apos;s Golden Jubilee</translation>
    </message>
    <message>
        <source>Jubilé de diamant de la Reine</source>
        <translation>Queen&apos;s Diamond Jubilee</translation>
    </message>
    <message>
        <source>Jubilé de platine de la Reine</source>
        <translation>Queen&apos;s Platinum Jubilee</translation>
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
        <translation>New Year&apos;s Day</translation>
    </message>
    <message>
        <source>Noël</source>
        <translation>Christmas Day</translation>
    </message>
    <message>
        <source>Saint-Étienne</source>
        <translation>St Stephen&apos;s Day</translation>
    </message>
    <message>
        <source>Thanksgiving</source>
        <translation>Thanksgiving</translation>
    </message>
    <message>
        <source>Toussaint</source>
        <translation>All Saints&apos; Day</translation>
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
    <name>Reminders</name>
    <message>
        <source>Votre journée avec Orvalie</source>
        <translation>Your day with Orvalie</translation>
    </message>
    <message>
        <source>Il reste %1 sans projet aujourd&apos;hui. Glissez les blocs sur vos projets dans la Chronologie.</source>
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
</TS>
