<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>BackupsSection</name>
    <message>
        <source>Sauvegardes</source>
        <translation>Backups</translation>
    </message>
    <message>
        <source>Une copie par jour, gardée %1 jours, sur cet ordinateur.</source>
        <translation>One copy a day, kept %1 days, on this computer.</translation>
    </message>
    <message>
        <source>La première sauvegarde est faite au lancement de Orvalie.</source>
        <translation>The first backup is made when Orvalie starts.</translation>
    </message>
    <message>
        <source>Restaurer…</source>
        <translation>Restore…</translation>
    </message>
    <message>
        <source>Restaurer cette sauvegarde&#x202f;?</source>
        <translation>Restore this backup?</translation>
    </message>
    <message>
        <source>Les données actuelles sont mises de côté (pas supprimées), puis Orvalie redémarre avec la sauvegarde.</source>
        <translation>Your current data is set aside (not deleted), then Orvalie restarts with the backup.</translation>
    </message>
    <message>
        <source>Restaurer et relancer Orvalie</source>
        <translation>Restore and relaunch Orvalie</translation>
    </message>
    <message>
        <source>La restauration n&apos;a pas pu être préparée</source>
        <translation>The restore could not be prepared</translation>
    </message>
    <message>
        <source>Vos données actuelles n&apos;ont pas changé. Détail&#x202f;: </source>
        <translation>Your current data has not changed. Detail: </translation>
    </message>
</context>
<context>
    <name>ImportButton</name>
    <message>
        <source>Importer un historique…</source>
        <translation>Import history…</translation>
    </message>
    <message>
        <source>Reprendre votre temps passé depuis Toggl Track, Timing, Rize ou un fichier CSV</source>
        <translation>Bring in your past time from Toggl Track, Timing, Rize or a CSV file</translation>
    </message>
    <message>
        <source>Importer un historique</source>
        <translation>Import history</translation>
    </message>
</context>
<context>
    <name>ImportReader</name>
    <message>
        <source>Ligne %1 ignorée&#x202f;: début illisible («&#xa0;%2&#xa0;»)</source>
        <translation>Line %1 skipped: unreadable start (“%2”)</translation>
    </message>
    <message>
        <source>Ligne %1 ignorée&#x202f;: fin ou durée manquante</source>
        <translation>Line %1 skipped: missing end or duration</translation>
    </message>
    <message>
        <source>Ligne %1 ignorée&#x202f;: plus de 24 heures</source>
        <translation>Line %1 skipped: more than 24 hours</translation>
    </message>
    <message>
        <source>Ligne %1 ignorée&#x202f;: guillemet ouvert jamais refermé</source>
        <translation>Line %1 skipped: a quote opened here is never closed</translation>
    </message>
    <message>
        <source>Ligne %1 ignorée&#x202f;: guillemet refermé seulement ligne %2</source>
        <translation>Line %1 skipped: a quote opened here closes only on line %2</translation>
    </message>
    <message>
        <source>Ligne %1 ignorée&#x202f;: ordre des dates à choisir («&#xa0;%2&#xa0;»)</source>
        <translation>Line %1 skipped: choose the date order (“%2”)</translation>
    </message>
    <message>
        <source>Ligne %1 ignorée&#x202f;: heure de début manquante («&#xa0;%2&#xa0;»)</source>
        <translation>Line %1 skipped: missing start time (“%2”)</translation>
    </message>
    <message>
        <source>Ligne %1 ignorée&#x202f;: fin avant le début</source>
        <translation>Line %1 skipped: end before start</translation>
    </message>
    <message>
        <source>Ce fichier donne des dates sans heure de début&#x202f;: il faut une heure de début pour placer chaque entrée dans la journée.</source>
        <translation>This file gives dates without a start time: each entry needs a start time to be placed in its day.</translation>
    </message>
    <message>
        <source>Ligne %1 ignorée&#x202f;: heure inexistante (changement d&apos;heure) («&#xa0;%2&#xa0;»)</source>
        <translation>Line %1 skipped: this time does not exist (clock change) (“%2”)</translation>
    </message>
    <message>
        <source>Ligne %1 ignorée&#x202f;: heure de fin inexistante (changement d&apos;heure) («&#xa0;%2&#xa0;»)</source>
        <translation>Line %1 skipped: this end time does not exist (clock change) (“%2”)</translation>
    </message>
    <message>
        <source>Ligne %1&#x202f;: la durée «&#xa0;%2&#xa0;» contredit le début et la fin&#x202f;; début et fin retenus (%3)</source>
        <translation>Line %1: the duration “%2” contradicts the start and end; start and end kept (%3)</translation>
    </message>
    <message>
        <source>Ligne %1&#x202f;: la fin «&#xa0;%2&#xa0;» n&apos;est pas après le début&#x202f;; fin calculée avec la durée «&#xa0;%3&#xa0;»</source>
        <translation>Line %1: the end “%2” is not after the start; end computed from the duration “%3”</translation>
    </message>
    <message>
        <source>Ligne %1&#x202f;: fin avant le début, lue le lendemain&#x202f;: %2 de nuit</source>
        <translation>Line %1: end before the start, read as the next day: %2 overnight</translation>
    </message>
    <message>
        <source>Ligne %1 ignorée&#x202f;: durée nulle</source>
        <translation>Line %1 skipped: zero duration</translation>
    </message>
    <message>
        <source>Ligne %1 ignorée&#x202f;: durée négative «&#xa0;%2&#xa0;»</source>
        <translation>Line %1 skipped: negative duration “%2”</translation>
    </message>
    <message>
        <source>Ligne %1 ignorée&#x202f;: durée illisible «&#xa0;%2&#xa0;»</source>
        <translation>Line %1 skipped: unreadable duration “%2”</translation>
    </message>
    <message>
        <source>Ligne %1 ignorée&#x202f;: fin illisible «&#xa0;%2&#xa0;»</source>
        <translation>Line %1 skipped: unreadable end “%2”</translation>
    </message>
    <message>
        <source>Ligne %1&#x202f;: 24:00 lu comme minuit du jour suivant</source>
        <translation>Line %1: 24:00 read as midnight of the next day</translation>
    </message>
    <message>
        <source>Ce fichier n&apos;a que sa ligne d&apos;en-têtes&#x202f;: aucune ligne à importer.</source>
        <translation>This file has only its header line: no rows to import.</translation>
    </message>
</context>
<context>
    <name>ImportSource</name>
    <message>
        <source>Importé d&apos;un CSV</source>
        <translation>Imported from a CSV</translation>
    </message>
    <message>
        <source>Importé de %1</source>
        <translation>Imported from %1</translation>
    </message>
</context>
<context>
    <name>ImportView</name>
    <message>
        <source>Annulation de l&apos;import…</source>
        <translation>Undoing the import…</translation>
    </message>
    <message>
        <source>Import en cours…</source>
        <translation>Importing…</translation>
    </message>
    <message>
        <source>Recherche des chevauchements…</source>
        <translation>Looking for overlaps…</translation>
    </message>
    <message>
        <source>Lecture du fichier…</source>
        <translation>Reading the file…</translation>
    </message>
    <message>
        <source>L&apos;import n&apos;a pas pu être annulé entièrement&#x202f;: le reste sera retiré au prochain lancement.</source>
        <translation>The import could not be undone entirely: the rest will be removed at the next launch.</translation>
    </message>
    <message numerus="yes">
        <source>%n entrée importée</source>
        <translation>
            <numerusform>%n entry imported</numerusform>
            <numerusform>%n entries imported</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entrées importées</source>
        <translation>
            <numerusform>%n entry imported</numerusform>
            <numerusform>%n entries imported</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n projet créé</source>
        <translation>
            <numerusform>%n project created</numerusform>
            <numerusform>%n projects created</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n projets créés</source>
        <translation>
            <numerusform>%n project created</numerusform>
            <numerusform>%n projects created</numerusform>
        </translation>
    </message>
    <message>
        <source>Format %1</source>
        <translation>%1 format</translation>
    </message>
    <message numerus="yes">
        <source>%n entrée · %1</source>
        <translation>
            <numerusform>%n entry · %1</numerusform>
            <numerusform>%n entries · %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entrées · %1</source>
        <translation>
            <numerusform>%n entry · %1</numerusform>
            <numerusform>%n entries · %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Importer %n entrée</source>
        <translation>
            <numerusform>Import %n entry</numerusform>
            <numerusform>Import %n entries</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Importer %n entrées</source>
        <translation>
            <numerusform>Import %n entry</numerusform>
            <numerusform>Import %n entries</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ligne ignorée</source>
        <translation>
            <numerusform>%n line skipped</numerusform>
            <numerusform>%n lines skipped</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n lignes ignorées</source>
        <translation>
            <numerusform>%n line skipped</numerusform>
            <numerusform>%n lines skipped</numerusform>
        </translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Début</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Fin</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Durée</source>
        <translation>Duration</translation>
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
        <source>%1 · %2</source>
        <translation>%1 · %2</translation>
    </message>
    <message>
        <source>%1 entrées · %2</source>
        <translation>%1 entries · %2</translation>
    </message>
    <message>
        <source>Fichier illisible.</source>
        <translation>Unreadable file.</translation>
    </message>
    <message>
        <source>Fichier trop volumineux.</source>
        <translation>File too large.</translation>
    </message>
    <message>
        <source>L&apos;import a échoué&#x202f;: rien n&apos;a été modifié.</source>
        <translation>The import failed: nothing was changed.</translation>
    </message>
    <message>
        <source>L&apos;import n&apos;a pas pu être annulé&#x202f;: rien n&apos;a été supprimé.</source>
        <translation>The import could not be undone: nothing was deleted.</translation>
    </message>
    <message>
        <source>Choisissez l&apos;export CSV de Toggl Track, Timing, Rize ou d&apos;un autre outil.</source>
        <translation>Choose the CSV export of Toggl Track, Timing, Rize or another tool.</translation>
    </message>
    <message>
        <source>Fichiers CSV ou texte (*.csv *.txt)</source>
        <translation>CSV or text files (*.csv *.txt)</translation>
    </message>
    <message>
        <source>Aucune ligne lisible&#x202f;: vérifiez les colonnes.</source>
        <translation>No readable line: check the columns.</translation>
    </message>
    <message>
        <source>Importer un historique</source>
        <translation>Import history</translation>
    </message>
    <message>
        <source>Depuis Toggl Track, Timing, Rize ou n&apos;importe quel CSV. Le temps importé devient du temps «&#xa0;hors ordinateur&#xa0;», rangé par client et projet.</source>
        <translation>From Toggl Track, Timing, Rize or any CSV. Imported time becomes “off-computer” time, filed by client and project.</translation>
    </message>
    <message>
        <source>Choisir un fichier CSV…</source>
        <translation>Choose a CSV file…</translation>
    </message>
    <message>
        <source>Ignorer les entrées qui chevauchent du temps déjà suivi par Orvalie</source>
        <translation>Skip entries that overlap time Orvalie already tracked</translation>
    </message>
    <message>
        <source>Imports précédents</source>
        <translation>Previous imports</translation>
    </message>
    <message>
        <source>Annuler cet import</source>
        <translation>Undo this import</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Les entrées de cet import disparaissent. Les clients et projets créés sont conservés.</source>
        <translation>The entries of this import disappear. The clients and projects it created are kept.</translation>
    </message>
    <message>
        <source>Début (date ou date et heure)</source>
        <translation>Start (date or date and time)</translation>
    </message>
    <message>
        <source>Heure de début</source>
        <translation>Start time</translation>
    </message>
    <message>
        <source>Heure de fin</source>
        <translation>End time</translation>
    </message>
    <message>
        <source>Facturable</source>
        <translation>Billable</translation>
    </message>
    <message>
        <source>Colonnes</source>
        <translation>Columns</translation>
    </message>
    <message>
        <source>Ces dates se lisent jour/mois ou mois/jour&#x202f;: choisissez l&apos;ordre des dates pour les importer.</source>
        <translation>These dates read day/month or month/day: choose the date order to import them.</translation>
    </message>
    <message>
        <source>Étiquettes non importées (colonne «&#xa0;%1&#xa0;»)</source>
        <translation>Tags not imported (column “%1”)</translation>
    </message>
    <message>
        <source>Ordre des dates</source>
        <translation>Date order</translation>
    </message>
    <message>
        <source>Jour/mois/année</source>
        <translation>Day/month/year</translation>
    </message>
    <message>
        <source>Mois/jour/année</source>
        <translation>Month/day/year</translation>
    </message>
    <message>
        <source>À choisir</source>
        <translation>Choose…</translation>
    </message>
    <message numerus="yes">
        <source>%n entrée chevauche du temps déjà suivi (%1)&#x202f;: elle sera ignorée.</source>
        <translation>
            <numerusform>%n entry overlaps time already tracked (%1): it will be skipped.</numerusform>
            <numerusform>%n entries overlap time already tracked (%1): they will be skipped.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entrées chevauchent du temps déjà suivi (%1)&#x202f;: elles seront ignorées.</source>
        <translation>
            <numerusform>%n entry overlaps time already tracked (%1): it will be skipped.</numerusform>
            <numerusform>%n entries overlap time already tracked (%1): they will be skipped.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entrée chevauche du temps déjà suivi (%1)&#x202f;: elle sera importée en double.</source>
        <translation>
            <numerusform>%n entry overlaps time already tracked (%1): it will be imported twice.</numerusform>
            <numerusform>%n entries overlap time already tracked (%1): they will be imported twice.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entrées chevauchent du temps déjà suivi (%1)&#x202f;: elles seront importées en double.</source>
        <translation>
            <numerusform>%n entry overlaps time already tracked (%1): it will be imported twice.</numerusform>
            <numerusform>%n entries overlap time already tracked (%1): they will be imported twice.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entrée chevauche une entrée précédente du fichier (%1)&#x202f;: elle sera ignorée.</source>
        <translation>
            <numerusform>%n entry overlaps an earlier entry of the file (%1): it will be skipped.</numerusform>
            <numerusform>%n entries overlap an earlier entry of the file (%1): they will be skipped.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entrées chevauchent une entrée précédente du fichier (%1)&#x202f;: elles seront ignorées.</source>
        <translation>
            <numerusform>%n entry overlaps an earlier entry of the file (%1): it will be skipped.</numerusform>
            <numerusform>%n entries overlap an earlier entry of the file (%1): they will be skipped.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entrée chevauche une entrée précédente du fichier (%1)&#x202f;: elle sera importée quand même.</source>
        <translation>
            <numerusform>%n entry overlaps an earlier entry of the file (%1): it will be imported anyway.</numerusform>
            <numerusform>%n entries overlap an earlier entry of the file (%1): they will be imported anyway.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entrées chevauchent une entrée précédente du fichier (%1)&#x202f;: elles seront importées quand même.</source>
        <translation>
            <numerusform>%n entry overlaps an earlier entry of the file (%1): it will be imported anyway.</numerusform>
            <numerusform>%n entries overlap an earlier entry of the file (%1): they will be imported anyway.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ignorée car elle chevauche du temps déjà suivi (%1)</source>
        <translation>
            <numerusform>%n skipped for overlapping time already tracked (%1)</numerusform>
            <numerusform>%n skipped for overlapping time already tracked (%1)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ignorées car elles chevauchent du temps déjà suivi (%1)</source>
        <translation>
            <numerusform>%n skipped for overlapping time already tracked (%1)</numerusform>
            <numerusform>%n skipped for overlapping time already tracked (%1)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ignorée car elle chevauche une entrée précédente du fichier (%1)</source>
        <translation>
            <numerusform>%n skipped for overlapping an earlier entry of the file (%1)</numerusform>
            <numerusform>%n skipped for overlapping an earlier entry of the file (%1)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ignorées car elles chevauchent une entrée précédente du fichier (%1)</source>
        <translation>
            <numerusform>%n skipped for overlapping an earlier entry of the file (%1)</numerusform>
            <numerusform>%n skipped for overlapping an earlier entry of the file (%1)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n ligne à vérifier</source>
        <translation>
            <numerusform>%n row to check</numerusform>
            <numerusform>%n rows to check</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n lignes à vérifier</source>
        <translation>
            <numerusform>%n row to check</numerusform>
            <numerusform>%n rows to check</numerusform>
        </translation>
    </message>
    <message>
        <source>Ce fichier est vide.</source>
        <translation>This file is empty.</translation>
    </message>
    <message>
        <source>Ce fichier n&apos;est pas un texte&#x202f;: choisissez un export CSV ou un texte séparé par des tabulations.</source>
        <translation>This file is not text: choose a CSV export or a tab-delimited text.</translation>
    </message>
    <message>
        <source>Fichier en UTF-8, sauf la ligne %1, lue en Windows-1252&#x202f;: vérifiez-la.</source>
        <translation>File in UTF-8, except line %1, read as Windows-1252: check it.</translation>
    </message>
    <message>
        <source>Fichier en UTF-8, sauf les lignes %1, lues en Windows-1252&#x202f;: vérifiez-les.</source>
        <translation>File in UTF-8, except lines %1, read as Windows-1252: check them.</translation>
    </message>
    <message>
        <source>Fichier lu en Windows-1252 (il n&apos;est pas en UTF-8)&#x202f;: vérifiez les accents dans l&apos;aperçu.</source>
        <translation>File read as Windows-1252 (it is not UTF-8): check the accents in the preview.</translation>
    </message>
    <message>
        <source>Garder l&apos;import</source>
        <translation>Keep the import</translation>
    </message>
    <message>
        <source>Retirer cet import&#x202f;?</source>
        <translation>Remove this import?</translation>
    </message>
    <message>
        <source>Retirer l&apos;entrée</source>
        <translation>Remove the entry</translation>
    </message>
    <message>
        <source>Retirer les %1 entrées</source>
        <translation>Remove the %1 entries</translation>
    </message>
    <message>
        <source>Toutes les entrées chevauchent du temps déjà suivi (fichier déjà importé&#x202f;?)&#x202f;: aucune ne sera importée.</source>
        <translation>Every entry overlaps time already tracked (file already imported?): none will be imported.</translation>
    </message>
    <message>
        <source>Une seule colonne sur la première ligne&#x202f;: il faut une ligne d&apos;en-têtes dont les colonnes sont séparées par des virgules, des points-virgules ou des tabulations.</source>
        <translation>A single column on the first line: a header line is needed, its columns separated by commas, semicolons or tabs.</translation>
    </message>
    <message>
        <source>ligne %1</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>lignes %1</source>
        <translation>lines %1</translation>
    </message>
</context>
<context>
    <name>LegacyMigration</name>
    <message>
        <source>Les données de Palmeo n&apos;ont pas été reprises</source>
        <translation>Palmeo&apos;s data was not brought over</translation>
    </message>
    <message>
        <source>Elles sont intactes dans %1. Détail&#x202f;: </source>
        <translation>It is intact in %1. Detail: </translation>
    </message>
</context>
</TS>
