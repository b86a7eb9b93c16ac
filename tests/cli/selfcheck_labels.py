#!/usr/bin/python3
"""Every line a self-check prints, compared with its expected text byte for byte.

Usage: selfcheck_labels.py ORVALIE OPTION

The table holds, for each self-check option, its lines in order: the label of a
check line (after "OK    " or "ÉCHEC " and a space) or a line of its own. In an
entry, "{}" stands for a value measured at run time; an entry starting with
"* " may match several lines in a row and one starting with "? " may be absent.
A failed check may go on with " : " and its failing cases, and may be followed
by detail lines. Self-check lines keep plain spaces: no U+00A0 or U+202F at all.

Where the program runs on Linux a few labels name the computer or the system in
place of the Mac, and the sync checks name the records of the user's server in
place of CloudKit's; those entries are marked below.
"""
import re
import subprocess
import sys

TABLE = {
    "--test-billing": [
        "70 €/h, 2 h 10, sans arrondi : {} (attendu {})",
        "70 €/h, 2 h 10, au ¼ h : {} (attendu {})",
        "TJM 550, 3 h sur 7 h, sans arrondi : {} (attendu {})",
        "TJM 550, 3 h, à la ½ journée : {} (attendu {})",
        "TJM 550, 4 h, à la ½ journée : {} (attendu {})",
        "TJM 550, 7 h, à la journée : {} (attendu {})",
        "TJM 600, journée de 8 h, 6 h : {} (attendu {})",
        "Non facturable : {} (attendu {})",
    ],
    "--test-store": [
        "Projet relu : {}, client supprimé sans perdre le projet : {}",
        "Libellé de semaine : {} ({} ; {})",
        "Actif : {} (attendu 2 h 45), activités du jour : {} (attendu 4)",
        "{}",
    ],
    "--test-timeline": [
        "Zoom ×2 au milieu : le milieu de la journée reste au milieu",
        "Double-clic à 60 % : ce moment reste sous le pointeur",
        "Zooms successifs au même endroit",
        "Déplacement : jamais après la fin de la journée",
        "Déplacement : jamais avant le début de la journée",
        "Vue d'ensemble : centrer sur midi",
        "Toute la journée",
    ],
    "--test-focus": [
        "Sessions enregistrées : {}",
        "Temps en focus 35 min ({})",
        "1 terminée, 1 interrompue ({}, {})",
        "Pauses : 1 prise, 2 sautées ({}, {})",
        "Règle des 80 % : 240/300 prise, 239/300 sautée",
        "Plus longue période : 2 h malgré un trou d'1 min",
    ],
    "--test-holidays": [
        "Pâques 2025 = 20 avril, 2028 = 16 avril",
        "France : Lundi de Pentecôte 2026 = 25 mai, 2027 = 17 mai",
        "France : Ascension 2027 = 6 mai",
        "France : 11 jours, 13 en Alsace-Moselle",
        "Alsace-Moselle : Vendredi saint 2027 = 26 mars, 26 décembre",
        "France : mai 2026, 17 jours ouvrés ({})",
        "Belgique : Lundi de Pâques 2026 = 6 avril, Fête nationale 21 juillet",
        "Belgique : Ascension 2027 = 6 mai, Lundi de Pentecôte 2025 = 9 juin",
        "Belgique : 10 jours, pas de 8 mai",
        "Belgique : novembre 2026, 20 jours ouvrés ({})",
        "Luxembourg : Journée de l'Europe 9 mai (2019+), Fête nationale 23 juin",
        "Luxembourg : Lundi de Pentecôte 2026 = 25 mai, 11 jours",
        "Luxembourg : décembre 2026, 22 jours ouvrés ({})",
        "Suisse : 1er août, Ascension 2026 = 14 mai, 4 jours",
        "Suisse : pas de Lundi de Pâques (cantonal)",
        "Suisse : août 2026, 21 jours ouvrés ({})",
        "Canada : fête de la Reine Victoria 2026 = 18 mai, 2027 = 24 mai, 2025 = 19 mai",
        "Canada : Action de grâce 2026 = 12 octobre, Fête du Travail = 7 septembre",
        "Canada : Vendredi saint 2026 = 3 avril, 30 septembre (2021+)",
        "Canada : Fête du Canada 2029 (dimanche) reportée au 2 juillet",
        "Canada : décembre 2027, Noël et lendemain reportés aux 27 et 28",
        "Royaume-Uni : début mai 2026 = 4 mai, printemps = 25 mai, été = 31 août",
        "Royaume-Uni : début mai 2020 déplacé au 8 mai",
        "Royaume-Uni : Boxing Day 2026 (samedi) reporté au lundi 28",
        "Royaume-Uni : Noël 2027 (samedi) → lundi 27, Boxing Day (dimanche) → mardi 28",
        "Royaume-Uni : Noël 2022 (dimanche) → mardi 27, Boxing Day lundi 26",
        "Royaume-Uni : Jour de l'an 2028 (samedi) → lundi 3 janvier",
        "Royaume-Uni : décembre 2026, 21 jours ouvrés ({})",
        "États-Unis : Thanksgiving 2026 = 26 novembre, 2027 = 25 novembre",
        "États-Unis : Memorial Day 2026 = 25 mai, 2027 = 31 mai",
        "États-Unis : Martin Luther King 2026 = 19 janvier, Washington = 16 février",
        "États-Unis : 4 juillet 2026 (samedi) chômé le vendredi 3",
        "États-Unis : 4 juillet 2027 (dimanche) chômé le lundi 5",
        "États-Unis : Juneteenth 2027 (samedi) chômé le 18, absent avant 2021",
        "États-Unis : Jour de l'an 2028 (samedi) chômé le 31 décembre 2027",
        "États-Unis : Columbus Day 2026 = 12 octobre, Labor Day = 7 septembre",
        "États-Unis : novembre 2026, 19 jours ouvrés ({})",
        "États-Unis : juillet 2026, 22 jours ouvrés ({})",
        "Allemagne : Vendredi saint 2026 = 3 avril, Lundi de Pentecôte 2027 = 17 mai",
        "Allemagne : Unité allemande 3 octobre, 26 décembre, 9 jours",
        "Allemagne : Réforme 31 octobre 2017 seulement",
        "Allemagne : octobre 2026, 22 jours ouvrés ({})",
        "Listes triées, sans doublon, dans leur année (2020-2035)",
        # Linux: "du système" for "du Mac".
        "Tests : règles intégrées, jamais le calendrier du système",
    ],
    "--test-capture": [
        "Heures de travail désactivées : toujours suivi",
        "Lundi 10 h 30 : suivi (8 h–19 h par défaut)",
        "Lundi 19 h 30 : pas suivi",
        "Samedi 10 h 30 : pas suivi (lun–ven)",
        "Samedi seul, dès 9 h : samedi 10 h 30 suivi",
        "Pause de 10 min active",
        "Reprise : plus en pause",
        "Pause dépassée : considérée comme finie",
        "Applis d'appel connues (Zoom, Teams, FaceTime)",
        "Sauvegarde du jour créée",
        "Pas de deuxième copie le même jour",
        "La copie contient les données",
        "14 copies gardées au plus ({})",
        "Rappel du soir : 42 min sans projet",
        "Rappel du soir : rien sous 15 min",
        "Récap hebdo : « {} »",
        "Sélecteur rond : chaque quartier est cliquable (1 à 12 projets)",
        "Sélecteur rond : centre blanc = arrêter",
        "Sélecteur rond : hors du disque = rien",
        "Sélecteur rond : en haut = projet 1, à droite = projet 2 (4 projets)",
        "Feuille : 30 min (pointe, dessus), 60 (pointe, dessous), 90 (base, dessous), libre (base, dessus)",
        "Feuille : centre blanc = terminer, hors de la feuille = rien",
        "Compte à rebours : 18:05",
        "Lecture des assertions d'énergie sans erreur",
    ],
    "--test-capture2": [
        "Domaine : « Jeanne Morel <jeanne@compta.karvel.fr> » → compta.karvel.fr",
        "Domaine : adresse seule, majuscules → karvel.fr",
        "Domaine : messageries grand public ignorées (gmail, orange, free, icloud)",
        "Domaine : texte sans adresse → rien",
        "Mail lu : sujet + domaine de l'expéditeur",
        "Mail en rédaction : sans objet, destinataire grand public → pas de domaine",
        "Mail : réponse vide ou inattendue → rien",
        "Terminal : « ttys003 » → /dev/ttys003",
        "Terminal : « /dev/ttys012 » gardé",
        "Terminal : réponse vide → rien",
        "Titre générique : « ChatGPT » pour ChatGPT",
        "Titre générique : « Claude — Claude », vide ou absent",
        "Titre utile : « Devis Karvel — Claude » gardé",
        "Dossier courant du processus de test lu sans autorisation ({})",
        "Dossier courant d'un processus inexistant → rien",
        # Linux: no script reads another application, whatever the option.
        "Sans option activée, pas de lecture de contexte",
        "Changement d'interlocuteur détecté (clé différente)",
    ],
    "--test-rules": [
        "Xcode → Code (règle d'appli, casse ignorée)",
        "Titre « Karvel » → projet Refonte",
        "github.com → Code (règle de site)",
        "www.youtube.com → Divertissement (domaine parent)",
        "Navigateur sans site → Navigation",
        "Correction manuelle prioritaire sur la règle",
        "Projet en cours : Xcode passe de Refonte à Lostec",
        "Projet en cours : la catégorie reste celle des règles (Code)",
        "Projet en cours : la correction manuelle de YouTube est gardée",
        "Projet en cours : une distraction n'est pas notée pour le client",
        "Sans projet en cours : retour au classement par les règles",
        "Nouveau projet : sa règle de site classe le temps (admin.vardel.fr)",
        "Règle de dossier : un document du dossier client va dans son projet",
        "Glisser-déposer : le bloc transporte ses activités",
        "? Glisser-déposer : une absence est reconnue comme telle",
        "Glisser-déposer : un texte étranger est ignoré",
        "Blocs : le passage de 1 min par Mail est absorbé ({} blocs)",
        "Actif 3 h 12 sans l'inactivité ({})",
        "Facturable 2 h 28, 275 € ({}, {})",
        "Rendez-vous compté : 1 h pour Lostec ({})",
        "Rendez-vous compté : +48 min d'actif, pas de double comptage",
        "Rendez-vous compté : l'absence hors rendez-vous reste (12:00–12:30)",
        "Rendez-vous impossible à écrire : échec signalé, rien de changé",
        "Recherche : « karvel » retrouve les 2 fenêtres Xcode ({})",
        "Recherche : rien sur un mot absent",
        "Recherche : « 100% » trouve le pourcentage, pas « 1000 »",
        "Recherche : « _v2\\ » cherché tel quel",
        "Lien orvalie:// : projet retrouvé par nom partiel",
        "Lien orvalie://travailler : projet en cours et note",
        "Lien orvalie://arreter : retour au classement automatique",
        "Lien inconnu refusé",
        "Note : enregistrée sans changer le classement",
        "Note : gardée après « revenir au classement automatique »",
        "Note : dans le rapport et le CSV",
        "Règles avancées — « contient » ignore casse et accents",
        "Règles avancées — « est » exige le titre entier",
        "Règles avancées — « commence par » / « finit par »",
        "Règles avancées — une appli se reconnaît aussi par son nom",
        "Règles avancées — regex valide : « devis\\s+\\d+$ »",
        "Règles avancées — regex gardée telle quelle (pas mise en minuscules)",
        "Règles avancées — regex invalide : erreur lisible et règle ignorée",
        "Règles avancées — ET : site ET titre",
        "Règles avancées — ET : une condition vide est retirée à l'enregistrement",
        "Règles avancées — horaire : mardi 10 h correspond",
        "Règles avancées — horaire : mardi 14 h ne correspond pas",
        "Règles avancées — jour : mercredi 10 h ne correspond pas",
        "Règles avancées — horaire de nuit : 22 h–2 h inclut 1 h",
        "Règles avancées — priorité : mardi matin → Karvel, l'après-midi → Vardel ({} / {})",
        "Règles avancées — compatibilité : site sans opérateur = site et sous-domaines",
        "Règles avancées — compatibilité : dossier sans opérateur",
        "Règles avancées — adresse complète",
        "Règles avancées — enregistrement : opérateur, conditions, horaires et jours relus",
        "Règles avancées — enregistrement : les règles par défaut restent simples",
    ],
    "--test-summary": [
        "Nettoyage : guillemets, point final, majuscule",
        "Résumé sans IA : les trois éléments principaux",
        "Regroupement par projet, distractions et inactivité exclues ({} groupes)",
        # Linux: the local model, not Apple's.
        "IA locale : {}",
        "*    • {} ({}) [{}] : {}",
        "Un résumé par projet",
        "? Rédigé par l'IA locale sur cet ordinateur",
        "Rapport : lignes sans note décrites ({} sur {})",
    ],
    "--test-data": [
        "Export JSON : 2 activités, 10 catégories, 1 affectation",
        "Effacer aujourd'hui : reste l'activité d'hier, plus d'affectation",
        "Effacer tout : plus aucune activité, catégories conservées",
        "Restauration : la dernière écriture est encore dans -wal ({} octets)",
        "Restauration : la base mise de côté garde la dernière écriture (avec son -wal)",
        "Restauration : la base restaurée est la sauvegarde",
        "Restauration réussie : pas d'alerte au lancement",
        "Copie impossible : échec signalé, fichiers d'origine remis en place (-wal compris)",
        "Copie impossible : alerte au lancement, une seule fois",
        "Copie impossible : les données d'origine sont intactes",
        "Copie impossible : pas de nouvelle tentative au lancement suivant",
        "Base d'une version plus récente : refusée, fichier intact",
    ],
    "--test-import": [
        "Toggl : format reconnu",
        "Toggl : 3 lignes lues ({})",
        "Toggl : 9:00–10:30, 1 h 30",
        "Toggl : virgule entre guillemets gardée",
        "Toggl : non facturable lu",
        "Toggl : 2 importées, 1 ignorée car déjà suivie",
        "Toggl : client et projet créés et liés",
        "Toggl : projet non facturable créé tel quel",
        "Toggl : entrée rangée dans Refonte avec sa note",
        "Timing : format reconnu",
        "Timing : 2 lues, 1 ignorée avec raison ({})",
        "Timing : fin calculée depuis la durée",
        "Timing : chemin découpé en client et projet",
        "Timing : titre et notes réunis",
        "Timing : 2 importées",
        "Rize : format reconnu",
        "Rize : 30 min et 1 h 15",
        "Rize : client et projet existants réutilisés (casse ignorée)",
        "CSV français : format générique",
        "CSV français : 3 lignes, 9:00–10:30",
        "CSV français : 1,5 h = 14:00–15:30",
        "CSV français : fin après minuit le lendemain",
        "CSV français : point-virgule entre guillemets gardé",
        "CSV français : 3 importées",
        "Durées : 01:30:00, 1:30, 1h30, 90m, 1,5, 45 min",
        "4 lots enregistrés",
        "Annulation : effectuée sans erreur",
        "Annulation : les entrées Toggl ont disparu",
        "Annulation : projets conservés, autres imports intacts",
    ],
    "--test-invoicing": [
        "À facturer au départ : 1 100 € ({})",
        "Temps non facturable : statut « Non facturable »",
        "Facturé : 825 €, reste à facturer 275 € ({}, {})",
        "Payé garde le n° de facture",
        "Filtre « à facturer » : une seule ligne",
        "Annuler un statut : de nouveau à facturer",
        "Relevé : statut et facture dans les lignes",
        "Feuille de temps : 7 colonnes de jours + projet + total ({})",
        "Notes : « Maquettes v2 »",
        "Détail : Xcode 9 h",
        "XLSX : archive ZIP valide (unzip -t)",
        "XLSX : les 6 parties XML sont bien formées",
        "XLSX : montants en vrais nombres (550, 1100) et facture",
        "HTML : montant et durée hh:mm",
        "JSON : montant total 1 100 €",
    ],
    "--test-reports": [
        "Pâques 2026 = 5 avril",
        "Pâques 2027 = 28 mars",
        "Ascension 2026 = 14 mai",
        "Lundi de Pentecôte 2026 = 25 mai",
        "11 jours fériés en métropole",
        "13 jours fériés en Alsace-Moselle",
        "Octobre 2026 : 22 jours ouvrés ({})",
        "Novembre 2026 : 20 jours ouvrés, 11/11 un mercredi ({})",
        "Relevé : 1 j facturé (½ + 1), 825 € ({}, {})",
        "CSV : BOM UTF-8",
        "CSV : séparateur ; et en-tête",
        "CSV : ligne du 05/10 avec virgule décimale",
        "CSV : total",
        "Période : du 1er octobre au 31 octobre 2026 ({})",
        "CSV anglais, région US : séparateur , point décimal, date MM/JJ/AAAA",
        "Montant anglais, région US : €825 ({})",
        "Heure CSV sur 24 h, sans AM/PM, même en région US ({})",
        "Semaine anglaise, région US : du dimanche 18 au dimanche 25 octobre",
        "Semaine anglaise, région UK : du lundi",
        "CSV anglais, région UK : date JJ/MM/AAAA",
        "CSV anglais, région Allemagne : séparateur ; et virgule décimale",
        "Retour au français : CSV inchangé",
        "Semaine française : du lundi 19 au lundi 26 octobre, quelle que soit la région",
        "PDF : écrit, {} page(s), {} Ko",
    ],
    "--test-mcp": [
        "initialize : 200 et serveur « orvalie »",
        "notification : 202 sans réponse",
        "tools/list : 9 outils ({})",
        "get_summary : 150 min actives, 120 facturables, 157,14 € (2 h sur 7 h à 550 €) ({}, {}, {})",
        "set_active_project : projet en cours et note",
        "stop_active_project",
        "assign_time dry_run : impact 30 min, rien écrit",
        "assign_time : appliqué",
        "get_timeline : blocs du jour",
        "search_activity : 120 min pour « karvel »",
        "sans jeton : 401",
        "mauvais jeton : 401",
        "Origin externe : 403",
        "Origin locale acceptée : 200",
        "Host non local refusé",
        "Appli en anglais : descriptions en anglais, mêmes noms d'outils",
        "Appli en anglais : erreurs en anglais ({})",
    ],
    # Linux: "ordinateur" for "Mac"; the records are those of the user's own
    # server, so "Enregistrement" stands for "CloudKit", and the last guard is
    # the server's choice rather than the iCloud entitlement.
    "--test-sync": [
        "Chaque ordinateur a son identifiant d'appareil",
        "Catégories par défaut : même identifiant sur les deux ordinateurs ({})",
        "Règles par défaut : même identifiant sur les deux ordinateurs",
        "Synchro désactivée : aucun changement noté",
        "Activation : les valeurs par défaut intactes ne partent pas",
        "Activation : la suppression faite hors synchro part aussi",
        "L'activité porte l'appareil qui l'a enregistrée",
        "Client créé des deux côtés : un seul après synchro",
        "Le changement le plus récent gagne (couleur de B)",
        "Projet reçu et rattaché au bon client",
        "Activité reçue avec son appareil d'origine",
        "Note et projet de l'activité reçus",
        "Statut facturé et n° de facture reçus",
        "Catégories sans doublon",
        "Rien ne reste en attente après la synchro",
        "Conflit : le dernier renommage gagne sur les deux ordinateurs",
        "Un changement plus ancien n'écrase pas le plus récent",
        "Deux ordinateurs détectés",
        "Heure travaillée sur deux ordinateurs comptée une fois ({})",
        "Chronologie : l'ordinateur actif l'emporte sur l'inactif",
        "Chronologie : pas de chevauchement",
        "Nouvel ordinateur : valeurs par défaut datées « jamais modifiées »",
        "Nouvel ordinateur : les valeurs par défaut ne partent pas",
        "Nouvel ordinateur : la couleur personnalisée gagne partout",
        "Nouvel ordinateur : tout l'historique reçu",
        "Écriture impossible : le changement reçu attend, les autres sont écrits",
        "Écriture impossible : la file d'attente survit au redémarrage",
        "Nouvel essai au fetch suivant : le changement est écrit, la file est vide",
        "Suppression propagée",
        "Le temps reste, sans projet",
        "Ce qui vient d'un autre ordinateur n'est pas renvoyé",
        "Synchro désactivée : données gardées, rien noté",
        "Enregistrement : titre de fenêtre chiffré, jamais en clair",
        "Enregistrement : aller-retour sans perte",
        "Enregistrement : nom d'enregistrement sans le nom du client",
        "Enregistrement : références et noms chiffrés",
        "Enregistrement : champs système conservés",
        "Sans serveur choisi : le moteur de synchro ne démarre pas",
        "Un seul ordinateur : rien ne change",
        "Inactif d'un ordinateur, actif sur l'autre : l'actif gagne",
        "Passage d'un ordinateur à l'autre : le dernier commencé gagne",
        "Coup d'œil sur l'autre ordinateur : l'activité reprend après, rien n'est perdu",
        "Inactif coupé autour de l'actif de l'autre ordinateur",
        "Synchro : tout est bon.",
    ],
}

STATUS = ("OK    ", "ÉCHEC ")


def pattern(entry):
    """The entry as a whole-label regular expression."""
    return re.compile("".join(".+?" if piece == "{}" else re.escape(piece)
                              for piece in re.split(r"(\{\})", entry)) + "$", re.S)


def compare(option, lines):
    """Failure messages: lines that are not the expected ones, in the expected order."""
    failures = []
    entries = [(e[2:], e[0]) if e[:2] in ("* ", "? ") else (e, "") for e in TABLE[option]]
    at = 0  # the entry the next line should match
    repeated = False  # the entry at `at` is a repeated one already matched once
    failed_check = False
    for number, line in enumerate(lines, 1):
        for space in ("\u00a0", "\u202f"):
            if space in line:
                failures.append(f"line {number}: no-break space U+{ord(space):04X}: {line!r}")
        status = line[:6] if line[:6] in STATUS else None
        if status and line[6:7] != " ":
            failures.append(f"line {number}: the label does not start at the eighth character: {line!r}")
        label = line[7:] if status else line
        while True:
            if at >= len(entries):
                failures.append(f"line {number}: {label!r}\n    expected: no more lines")
                break
            text, mark = entries[at]
            if pattern(text).match(label) or (status == "ÉCHEC " and pattern(text + " : {}").match(label)):
                failed_check = status == "ÉCHEC "
                if mark == "*":
                    repeated = True
                else:
                    at += 1
                break
            if mark == "?" or (mark == "*" and repeated):
                at, repeated = at + 1, False
                continue
            if failed_check and not status:
                break  # a detail line of the failed check above
            failures.append(f"line {number}: {label!r}\n    expected: {text!r}")
            at, repeated = at + 1, False
            break
    for index in range(at, len(entries)):
        text, mark = entries[index]
        if mark != "?" and not (mark == "*" and index == at and repeated):
            failures.append(f"missing line: {text!r}")
    return failures


def main():
    program, option = sys.argv[1], sys.argv[2]
    run = subprocess.run([program, option], capture_output=True, timeout=540)
    text = run.stdout.decode("utf-8")
    failures = compare(option, text.splitlines())
    for f in failures:
        print("FAILED:", f)
    if not failures:
        print(f"{option} : {len(text.splitlines())} lignes conformes")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
