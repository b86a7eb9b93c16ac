<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Reports</name>
    <message>
        <source>Document CSV</source>
        <translation>CSV document</translation>
    </message>
    <message>
        <source>Document PDF</source>
        <translation>PDF document</translation>
    </message>
    <message>
        <source>Données JSON</source>
        <translation>JSON data</translation>
    </message>
    <message>
        <source>Page HTML</source>
        <translation>HTML page</translation>
    </message>
    <message>
        <source>Classeur Excel</source>
        <translation>Excel workbook</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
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
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Heures</source>
        <translation>Hours</translation>
    </message>
    <message>
        <source>Jours</source>
        <translation>Days</translation>
    </message>
    <message>
        <source>Facturable</source>
        <translation>Billable</translation>
    </message>
    <message>
        <source>Taux</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Montant HT</source>
        <translation>Amount excl. tax</translation>
    </message>
    <message>
        <source> /h</source>
        <translation> /h</translation>
    </message>
    <message>
        <source> /j</source>
        <translation> /d</translation>
    </message>
    <message>
        <source>Oui</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Non</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>%1 j</source>
        <translation>%1 d</translation>
    </message>
    <message>
        <source>Cette semaine</source>
        <translation>This week</translation>
    </message>
    <message>
        <source>Semaine dernière</source>
        <translation>Last week</translation>
    </message>
    <message>
        <source>Ce mois-ci</source>
        <translation>This month</translation>
    </message>
    <message>
        <source>Mois dernier</source>
        <translation>Last month</translation>
    </message>
    <message>
        <source>Personnalisée</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>Tous les clients</source>
        <translation>All clients</translation>
    </message>
    <message>
        <source>Relevé d&apos;activité</source>
        <translation>Activity statement</translation>
    </message>
    <message>
        <source>Durée</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Statut</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Facture</source>
        <translation>Invoice</translation>
    </message>
    <message>
        <source>Feuille de temps</source>
        <translation>Timesheet</translation>
    </message>
    <message>
        <source>Privé</source>
        <translation>Private</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Hors ordinateur</source>
        <translation>Away from computer</translation>
    </message>
    <message>
        <source>Appli</source>
        <translation>App</translation>
    </message>
    <message>
        <source>Détail par appli, site et document</source>
        <translation>Detail by app, site and document</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Appli, site ou document</source>
        <translation>App, site or document</translation>
    </message>
    <message>
        <source>Catégorie</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>Notes et descriptions</source>
        <translation>Notes and descriptions</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Sem. %1</source>
        <translation>Wk %1</translation>
    </message>
    <message>
        <source>Relevé client</source>
        <translation>Client statement</translation>
    </message>
    <message>
        <source>Détail applis, sites, documents</source>
        <translation>Apps, sites, documents</translation>
    </message>
    <message>
        <source>Montants hors taxes. Généré par Orvalie — données locales.</source>
        <translation>Amounts excluding tax. Generated by Orvalie — local data.</translation>
    </message>
    <message>
        <source>Relevé d&apos;activité — %1</source>
        <translation>Activity statement — %1</translation>
    </message>
    <message>
        <source>Période : %1</source>
        <translation>Period: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n jour ouvré</source>
        <translation>
            <numerusform>%n working day</numerusform>
            <numerusform>%n working days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n jours ouvrés</source>
        <translation>
            <numerusform>%n working day</numerusform>
            <numerusform>%n working days</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n férié</source>
        <translation>
            <numerusform>, %n public holiday</numerusform>
            <numerusform>, %n public holidays</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n fériés</source>
        <translation>
            <numerusform>, %n public holiday</numerusform>
            <numerusform>, %n public holidays</numerusform>
        </translation>
    </message>
    <message>
        <source>Établi le %1</source>
        <translation>Issued on %1</translation>
    </message>
    <message>
        <source>Client — projet</source>
        <translation>Client — project</translation>
    </message>
    <message>
        <source>Aucun temps rattaché à un projet sur cette période.</source>
        <translation>No time assigned to a project in this period.</translation>
    </message>
    <message>
        <source>Montants hors taxes, calculés à partir des taux et arrondis définis pour chaque projet.</source>
        <translation>Amounts excluding tax, computed from the rates and roundings set for each project.</translation>
    </message>
    <message>
        <source>Généré par Orvalie — données locales</source>
        <translation>Generated by Orvalie — local data</translation>
    </message>
    <message>
        <source>Page %1 / %2</source>
        <translation>Page %1 / %2</translation>
    </message>
    <message>
        <source>%1 · %2 férié</source>
        <translation>%1 · %2 holiday</translation>
    </message>
    <message>
        <source>%1 · %2 fériés</source>
        <translation>%1 · %2 holidays</translation>
    </message>
    <message>
        <source>Jours ouvrés</source>
        <translation>Working days</translation>
    </message>
    <message>
        <source>Heures actives</source>
        <translation>Active hours</translation>
    </message>
    <message>
        <source>Facturables</source>
        <translation>Billable</translation>
    </message>
    <message>
        <source>Jours facturés</source>
        <translation>Billed days</translation>
    </message>
    <message>
        <source> et rédigée sur cet ordinateur par le modèle local</source>
        <translation> and written on this computer by the local model</translation>
    </message>
    <message>
        <source>Une phrase par jour et par projet, tirée de l&apos;activité%1. %2 ligne%3 sans note&#x202f;; les notes existantes sont conservées.</source>
        <translation>One sentence per day and project, drawn from the activity%1. %2 line%3 without a note; existing notes are kept.</translation>
    </message>
    <message>
        <source>Pas assez d&apos;activité à résumer</source>
        <translation>Not enough activity to summarize</translation>
    </message>
    <message>
        <source>%1 ligne décrite</source>
        <translation>%1 line described</translation>
    </message>
    <message>
        <source>%1 lignes décrites</source>
        <translation>%1 lines described</translation>
    </message>
    <message>
        <source>%1 ligne%2</source>
        <translation>%1 line%2</translation>
    </message>
    <message>
        <source>%1 jour%2 avec activité</source>
        <translation>%1 day%2 with activity</translation>
    </message>
    <message>
        <source>Relevé</source>
        <translation>Statement</translation>
    </message>
    <message>
        <source>Marquer comme facturé</source>
        <translation>Mark as billed</translation>
    </message>
    <message>
        <source>Le temps à facturer de %1, %2, passe à « Facturé » et sort du montant à facturer.</source>
        <translation>The time to bill for %1, %2, becomes “Billed” and leaves the amount to bill.</translation>
    </message>
    <message>
        <source>N° de facture (facultatif), ex. F-2026-014</source>
        <translation>Invoice no. (optional), e.g. F-2026-014</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Marquer comme payé&#x202f;?</source>
        <translation>Mark as paid?</translation>
    </message>
    <message>
        <source>Tout le temps facturable affiché (à facturer ou facturé) passe à « Payé ».</source>
        <translation>All the billable time shown (to bill or billed) becomes “Paid”.</translation>
    </message>
    <message>
        <source>Marquer comme payé</source>
        <translation>Mark as paid</translation>
    </message>
    <message>
        <source>Rien à afficher sur cette période.</source>
        <translation>Nothing to show for this period.</translation>
    </message>
    <message>
        <source>Par projet</source>
        <translation>By project</translation>
    </message>
    <message>
        <source>Tarif</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Aucun temps rattaché à un projet sur cette période. Créez des règles dans Projets &amp; clients ou corrigez la chronologie.</source>
        <translation>No time attached to a project in this period. Create rules in Projects &amp; clients or correct the timeline.</translation>
    </message>
    <message>
        <source>Non facturable</source>
        <translation>Not billable</translation>
    </message>
    <message>
        <source>Par jour</source>
        <translation>By day</translation>
    </message>
    <message>
        <source>Jour</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Actif</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Aucune activité sur cette période.</source>
        <translation>No activity in this period.</translation>
    </message>
    <message>
        <source>Week-end</source>
        <translation>Weekend</translation>
    </message>
    <message>
        <source>Férié</source>
        <translation>Holiday</translation>
    </message>
    <message>
        <source>Décrire les lignes</source>
        <translation>Describe the lines</translation>
    </message>
    <message>
        <source>Exporter</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Relevé PDF</source>
        <translation>PDF statement</translation>
    </message>
    <message>
        <source>CSV (Excel français)</source>
        <translation>CSV (semicolon-separated)</translation>
    </message>
    <message>
        <source>CSV (séparateur virgule)</source>
        <translation>CSV (comma-separated)</translation>
    </message>
    <message>
        <source>Excel (.xlsx)</source>
        <translation>Excel (.xlsx)</translation>
    </message>
    <message>
        <source>Page web (.html)</source>
        <translation>Web page (.html)</translation>
    </message>
    <message>
        <source>JSON</source>
        <translation>JSON</translation>
    </message>
    <message>
        <source>Rapports</source>
        <translation>Reports</translation>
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
        <source>Période</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Tout</source>
        <translation>All</translation>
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
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>Durées en heures décimales (2,50) ou en heures et minutes (2:30)</source>
        <translation>Durations in decimal hours (2.50) or in hours and minutes (2:30)</translation>
    </message>
    <message>
        <source>Modèle</source>
        <translation>Template</translation>
    </message>
    <message>
        <source>%1, %2.</source>
        <translation>%1, %2.</translation>
    </message>
    <message>
        <source>Rédaction…</source>
        <translation>Writing…</translation>
    </message>
    <message>
        <source>Lecture impossible&#x202f;: </source>
        <translation>Cannot read: </translation>
    </message>
    <message>
        <source>facturé, non payé</source>
        <translation>billed, not paid</translation>
    </message>
    <message>
        <source>encaissé</source>
        <translation>received</translation>
    </message>
    <message>
        <source>Marquer comme facturé…</source>
        <translation>Mark as billed…</translation>
    </message>
    <message>
        <source>Fériés&#x202f;:</source>
        <translation>Holidays:</translation>
    </message>
    <message>
        <source>tous les clients</source>
        <translation>all clients</translation>
    </message>
    <message>
        <source>L&apos;export n&apos;a pas pu être enregistré.</source>
        <translation>The export could not be saved.</translation>
    </message>
    <message>
        <source>Tous les fichiers (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
</TS>
