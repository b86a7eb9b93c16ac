<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
    <context>
        <name>Reports</name>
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
            <source>Relevé d'activité</source>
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
            <source>Relevé d'activité — %1</source>
            <translation>Activity statement — %1</translation>
        </message>
        <message>
            <source>Période : %1</source>
            <translation>Period: %1</translation>
        </message>
        <message>
            <source>%1 jours ouvrés</source>
            <translation>%1 working days</translation>
        </message>
        <message>
            <source>, %1 férié(s)</source>
            <translation>, %1 public holiday(s)</translation>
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
    </context>
</TS>
