<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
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
    <name>Database</name>
    <message>
        <source>Impossible d&apos;ouvrir la base : %1</source>
        <translation>Cannot open the database: %1</translation>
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
        <source>Les 11 jours fériés légaux, dont la Journée de l&apos;Europe.</source>
        <translation>The 11 statutory public holidays, including Europe Day.</translation>
    </message>
    <message>
        <source>Jours fériés communs à tous les cantons seulement : les autres (Vendredi saint, lundis de Pâques et de Pentecôte, 26 décembre…) varient d&apos;un canton à l&apos;autre.</source>
        <translation>Only the holidays common to every canton: the others (Good Friday, Easter and Whit Mondays, 26 December…) vary from one canton to another.</translation>
    </message>
    <message>
        <source>Jours fériés fédéraux (Code canadien du travail) : les provinces ont leurs propres listes.</source>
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
        <source>Jours fériés nationaux seulement : chaque Land en ajoute d&apos;autres.</source>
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
</TS>
