#include "LanguageScope.h"
#include "TempDatabase.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "SheetWork.h"
#include "import/ImportSheetModel.h"
#include "storage/ActivityStore.h"
#include "storage/ProjectStore.h"

#include "storage/Format.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Sheet {
    TempDatabase temp;
    ActivityStore activities{temp.db()};
    Catalog catalog{&temp.db()};
    ProjectStore projects{&temp.db()};
    Workspace workspace{&activities, catalog, projects};
    ImportSheetModel model{workspace};
    QTemporaryDir dir;

    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    void choose(const char* fixture) {
        model.chooseFile(QStringLiteral(ORVALIE_IMPORT_FIXTURES "/") + QString::fromLatin1(fixture));
    }
    std::int64_t activityCount() {
        std::int64_t n = -1;
        temp.db().forEachRow(QStringLiteral("SELECT COUNT(*) FROM activity"), {},
                             [&](const Row& r) { n = r.int64(0); });
        return n;
    }
};

QByteArray toggl(int rows, int firstDay = 1) {
    QByteArray text = "User,Email,Client,Project,Task,Description,Billable,Start date,Start time,End date,End time,"
                      "Duration\n";
    for (int i = 0; i < rows; ++i) {
        const QByteArray day = QByteArray::number(firstDay + i / 8).rightJustified(2, '0');
        const QByteArray hour = QByteArray::number(8 + i % 8).rightJustified(2, '0');
        text += "J,j@example.org,Karvel,Site,,Ligne " + QByteArray::number(i) + ",Yes,2026-10-" + day + "," + hour +
                ":00:00,2026-10-" + day + "," + hour + ":30:00,00:30:00\n";
    }
    return text;
}

TEST(ImportSheet, startsEmptyWithTheSwitchOn) {
    Sheet s;
    EXPECT_FALSE(s.model.preview());
    EXPECT_TRUE(s.model.skipOverlaps());
    EXPECT_FALSE(s.model.showsImportButton());
    EXPECT_FALSE(s.model.error());
    EXPECT_TRUE(s.model.batches().empty());
}

TEST(ImportSheet, togglExportShowsTenRowsAndItsButton) {
    Sheet s;
    s.model.chooseFile(s.file(QStringLiteral("toggl.csv"), toggl(25)));
    ASSERT_TRUE(s.model.preview());
    EXPECT_EQ(s.model.pillText(), QStringLiteral("Format Toggl Track"));
    EXPECT_FALSE(s.model.showsMappingEditor());
    EXPECT_EQ(s.model.shownEntries().size(), 10u);
    EXPECT_EQ(s.model.importButtonText(), QStringLiteral("Importer 25 entrées"));
    EXPECT_TRUE(s.model.showsImportButton());
    EXPECT_EQ(s.model.fileName(), QStringLiteral("toggl.csv"));
}

TEST(ImportSheet, genericFileShowsTheEditorAndFollowsItsColumns) {
    Sheet s;
    s.model.chooseFile(s.file(QStringLiteral("x.csv"), "Quand,Jusqu'à,Quoi\n2026-10-05 09:00,2026-10-05 10:00,a\n"));
    EXPECT_EQ(s.model.pillText(), QStringLiteral("CSV"));
    EXPECT_TRUE(s.model.showsMappingEditor());
    EXPECT_EQ(s.model.entryCount(), 0);
    EXPECT_FALSE(s.model.showsImportButton());
    s.model.setColumn(ImportMapping::Role::startDate, 0);
    s.model.setColumn(ImportMapping::Role::endDate, 1);
    EXPECT_EQ(s.model.entryCount(), 1);
    EXPECT_TRUE(s.model.showsImportButton());
    s.model.setColumn(ImportMapping::Role::title, 2);
    s.model.setColumn(ImportMapping::Role::project, 2);  // one column, two roles
    EXPECT_EQ(s.model.preview()->entries[0].note, QStringLiteral("a"));
    EXPECT_EQ(s.model.preview()->entries[0].project, QStringLiteral("a"));
    s.model.setColumn(ImportMapping::Role::endDate, -1);
    EXPECT_EQ(s.model.entryCount(), 0);
    EXPECT_EQ(s.model.warningsTitle(), QStringLiteral("1 ligne ignorée"));
}

TEST(ImportSheet, duplicateHeadersStayTwoChoices) {
    Sheet s;
    s.model.useText(QStringLiteral("Date,Date\nx,2026-10-05 09:00\n"), QStringLiteral("d.csv"));
    s.model.setColumn(ImportMapping::Role::startDate, 1);
    s.model.setColumn(ImportMapping::Role::duration, 1);
    EXPECT_EQ(s.model.preview()->mapping.startDate, 1);
}

TEST(ImportSheet, failureLinesAndWhatStays) {
    Sheet s;
    s.model.chooseFile(s.file(QStringLiteral("a.csv"), toggl(2)));
    s.model.chooseFile(s.dir.filePath(QStringLiteral("absent.csv")));
    EXPECT_EQ(s.model.error(), QStringLiteral("Fichier illisible."));
    EXPECT_EQ(s.model.fileName(), QStringLiteral("a.csv"));
    EXPECT_EQ(s.model.entryCount(), 2);
    s.model.chooseFile(s.dir.path());  // a folder
    EXPECT_EQ(s.model.error(), QStringLiteral("Fichier illisible."));

    QFile big(s.dir.filePath(QStringLiteral("big.csv")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(ImportSheetModel::maxFileBytes + 1));
    big.close();
    s.model.chooseFile(big.fileName());
    EXPECT_EQ(s.model.error(), QStringLiteral("Fichier trop volumineux."));
    EXPECT_EQ(s.model.entryCount(), 2);

    s.model.chooseFile(s.file(QStringLiteral("one.csv"), "seul\nx\n"));
    EXPECT_TRUE(s.model.error()->startsWith(QStringLiteral("Une seule colonne sur la première ligne")));
    EXPECT_FALSE(s.model.preview());
    EXPECT_EQ(s.model.fileName(), QStringLiteral("one.csv"));

    s.model.chooseFile(s.file(QStringLiteral("b.csv"), toggl(1)));
    EXPECT_FALSE(s.model.error());
}

TEST(ImportSheet, unreadableRowsShowFourWarningsAndNoButton) {
    Sheet s;
    QByteArray text = "Start,End\n";
    for (int i = 0; i < 7; ++i)
        text += "x,y\n";
    s.model.chooseFile(s.file(QStringLiteral("bad.csv"), text));
    EXPECT_EQ(s.model.warningsTitle(), QStringLiteral("7 lignes ignorées"));
    EXPECT_EQ(s.model.shownWarnings().size(), 4);
    EXPECT_FALSE(s.model.showsImportButton());
    EXPECT_TRUE(s.model.countText().startsWith(QStringLiteral("0 entrée · ")));
}

TEST(ImportSheet, importThenUndo) {
    Sheet s;
    s.model.chooseFile(s.file(QStringLiteral("t.csv"), toggl(14)));
    s.model.runImport();
    finishWork(s.model);
    ASSERT_TRUE(s.model.result());
    EXPECT_FALSE(s.model.showsImportButton());
    EXPECT_EQ(s.model.resultText(), QStringLiteral("14 entrées importées, 1 projet créé."));
    ASSERT_EQ(s.model.batches().size(), 1u);
    EXPECT_EQ(ImportSheetModel::batchTitle(s.model.batches()[0]), QStringLiteral("Toggl Track · t.csv"));

    s.model.requestUndo(s.model.batches()[0]);
    EXPECT_EQ(s.model.undoButtonText(), QStringLiteral("Retirer les 14 entrées"));
    s.model.cancelUndo();
    EXPECT_EQ(s.model.batches().size(), 1u);
    s.model.requestUndo(s.model.batches()[0]);
    s.model.confirmUndo();
    finishWork(s.model);
    EXPECT_TRUE(s.model.batches().empty());
    EXPECT_FALSE(s.model.result());
    EXPECT_FALSE(s.model.undoing());
    EXPECT_TRUE(s.model.showsImportButton());

    s.model.runImport();
    finishWork(s.model);
    s.model.chooseFile(s.file(QStringLiteral("t2.csv"), toggl(3)));
    EXPECT_FALSE(s.model.result());
    EXPECT_TRUE(s.model.showsImportButton());
}

// The import runs from the event loop: the sheet says how far it is, and a
// second import or an undo cannot start meanwhile.
TEST(ImportSheet, importRunsFromTheEventLoopOneAtATime) {
    Sheet s;
    s.model.chooseFile(s.file(QStringLiteral("t.csv"), toggl(2)));
    int progressed = 0;
    QObject::connect(&s.model, &ImportSheetModel::progressed, [&] { ++progressed; });
    s.model.runImport();
    ASSERT_TRUE(s.model.busy());
    EXPECT_EQ(s.model.work(), ImportSheetModel::Work::importing);
    EXPECT_EQ(s.model.progressTotal(), 2);
    EXPECT_EQ(s.model.progressText(), QStringLiteral("Import en cours…"));
    s.model.runImport();  // ignored: one at a time
    finishWork(s.model);
    EXPECT_FALSE(s.model.busy());
    EXPECT_GE(progressed, 1);
    ASSERT_EQ(s.model.batches().size(), 1u);
    ASSERT_TRUE(s.model.result());
    EXPECT_EQ(s.model.result()->imported, 2);

    s.model.requestUndo(s.model.batches()[0]);
    s.model.confirmUndo();
    ASSERT_TRUE(s.model.busy());
    EXPECT_EQ(s.model.work(), ImportSheetModel::Work::undoing);
    EXPECT_EQ(s.model.progressText(), QStringLiteral("Annulation de l'import…"));
    s.model.runImport();  // ignored while undoing
    finishWork(s.model);
    EXPECT_TRUE(s.model.batches().empty());
    EXPECT_FALSE(s.model.error());
}

TEST(ImportSheet, failedImportAndFailedUndoSayNothingChanged) {
    Sheet s;
    s.model.chooseFile(s.file(QStringLiteral("t.csv"), toggl(2)));
    s.temp.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON import_batch BEGIN "
                                       "SELECT RAISE(ABORT, 'non'); END"));
    s.model.runImport();
    finishWork(s.model);
    EXPECT_EQ(s.model.error(), QStringLiteral("L'import a échoué : rien n'a été modifié."));
    EXPECT_TRUE(s.model.showsImportButton());
    s.temp.db().execute(QStringLiteral("DROP TRIGGER refuse; CREATE TRIGGER keep BEFORE DELETE ON import_batch "
                                       "BEGIN SELECT RAISE(ABORT, 'non'); END"));
    s.model.runImport();
    finishWork(s.model);
    ASSERT_EQ(s.model.batches().size(), 1u);
    s.model.requestUndo(s.model.batches()[0]);
    s.model.confirmUndo();
    finishWork(s.model);
    EXPECT_EQ(s.model.error(), QStringLiteral("L'import n'a pas pu être annulé : rien n'a été supprimé."));
    EXPECT_EQ(s.model.batches().size(), 1u);
    EXPECT_FALSE(s.model.result());
}

TEST(ImportSheet, twelveImportsListTheFiveNewest) {
    Sheet s;
    for (int i = 0; i < 12; ++i)
        s.temp.db().run(QStringLiteral("INSERT INTO import_batch (id, source, file, at, count) VALUES (?, 'CSV', ?, ?, 1)"),
                        {QString::number(i), QStringLiteral("f%1.csv").arg(i), double(1000 + i)});
    s.model.readBatches();
    const auto shown = s.model.shownBatches();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].file, QStringLiteral("f11.csv"));
    EXPECT_EQ(shown[4].file, QStringLiteral("f7.csv"));
}

TEST(ImportSheet, rowCells) {
    ImportEntry e;
    e.start = double(QDateTime(QDate(2026, 10, 5), QTime(9, 0)).toSecsSinceEpoch());
    e.end = e.start + 5400;
    const QStringList cells = ImportSheetModel::cells(e);
    ASSERT_EQ(cells.size(), 7);
    EXPECT_EQ(cells[0], QStringLiteral("05/10/2026"));
    EXPECT_EQ(cells[4], QStringLiteral("—"));
    EXPECT_EQ(cells[5], QStringLiteral("—"));
    EXPECT_EQ(cells[6], QString());
}

TEST(ImportSheet, decodingUtf8ElseWindows1252) {
    EXPECT_EQ(ImportSheetModel::decode("Dur\xc3\xa9" "e"), QStringLiteral("Durée"));
    EXPECT_EQ(ImportSheetModel::decode("Dur\xe9" "e 10 \x80 \x9c" "uvre"), QStringLiteral("Durée 10 € œuvre"));
    Sheet s;
    s.model.chooseFile(s.file(QStringLiteral("w.csv"),
                              "Date;Heure de d\xe9" "but;Dur\xe9" "e;Projet;Description\r\n"
                              "15/10/2026;14:00;1,5;R\xe9" "fection;Man\x9c" "uvre 10 \x80\r\n"));
    ASSERT_TRUE(s.model.preview());
    ASSERT_EQ(s.model.entryCount(), 1);
    EXPECT_EQ(s.model.preview()->entries[0].project, QStringLiteral("Réfection"));
    EXPECT_EQ(s.model.preview()->entries[0].note, QStringLiteral("Manœuvre 10 €"));
    EXPECT_EQ(s.model.preview()->entries[0].end - s.model.preview()->entries[0].start, 5400);
}

// ---- files as people have them ----------------------------------------------------

double local(int year, int month, int day, int hour = 0, int minute = 0) {
    return double(QDateTime(QDate(year, month, day), QTime(hour, minute)).toSecsSinceEpoch());
}

// Two rows of one file that overlap on an empty database: the later one is
// skipped for overlapping the earlier one, never "déjà suivies".
TEST(ImportSheetRealFiles, overlapWithinTheFileIsNamedBeforeAndAfter) {
    Sheet s;
    s.choose("overlap-in-file.csv");
    finishWork(s.model);
    ASSERT_TRUE(s.model.preview());
    EXPECT_EQ(s.model.entryCount(), 3);
    EXPECT_EQ(s.model.overlaps().earlier, std::vector<int>{3});
    EXPECT_TRUE(s.model.overlaps().tracked.empty());
    EXPECT_EQ(s.model.overlapTexts(),
              QStringList{QStringLiteral("1 entrée chevauche une entrée précédente du fichier (ligne 3) : elle "
                                         "sera ignorée.")});
    s.model.runImport();
    finishWork(s.model);
    ASSERT_TRUE(s.model.result());
    EXPECT_EQ(s.model.result()->imported, 2);
    EXPECT_EQ(s.model.result()->overlapEarlier, std::vector<int>{3});
    EXPECT_EQ(s.model.resultText(),
              QStringLiteral("2 entrées importées, 1 ignorée car elle chevauche une entrée précédente du "
                             "fichier (ligne 3), 1 projet créé."));
    EXPECT_FALSE(s.model.resultText().contains(QStringLiteral("déjà suivi")));
}

// The same file again: every entry overlaps stored time, and the preview says
// so before anything is imported; the import still records its empty batch.
TEST(ImportSheetRealFiles, aFileImportedAgainSaysSoFirst) {
    Sheet s;
    s.choose("overlap-in-file.csv");
    s.model.runImport();
    finishWork(s.model);
    s.choose("overlap-in-file.csv");
    finishWork(s.model);
    ASSERT_TRUE(s.model.preview());
    EXPECT_EQ(s.model.overlaps().tracked, (std::vector<int>{2, 3, 4}));
    ASSERT_EQ(s.model.overlapTexts().size(), 1);
    EXPECT_TRUE(s.model.overlapTexts().front().startsWith(QStringLiteral("Toutes les entrées chevauchent du temps "
                                                                         "déjà suivi")));
    s.model.setSkipOverlaps(false);
    EXPECT_EQ(s.model.overlapTexts(),
              QStringList{QStringLiteral("3 entrées chevauchent du temps déjà suivi (lignes 2, 3, 4) : elles seront "
                                         "importées en double.")});
    s.model.setSkipOverlaps(true);
    s.model.runImport();
    finishWork(s.model);
    ASSERT_TRUE(s.model.result());
    EXPECT_EQ(s.model.result()->imported, 0);
    EXPECT_EQ(s.model.result()->overlapTracked, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(s.model.resultText(), QStringLiteral("0 entrée importée, 3 ignorées car elles chevauchent du "
                                                   "temps déjà suivi (lignes 2, 3, 4)."));
    EXPECT_EQ(s.model.batches().size(), 2u);
    EXPECT_EQ(s.model.batches().front().count, 0);
}

// Across the autumn clock change, rows that follow each other are not lost as
// overlaps; the ones that do overlap are named by line.
TEST(ImportSheetRealFiles, overlapLinesAreListedFirstFive) {
    Sheet s;
    QByteArray text = "Start,End\n";
    for (int i = 0; i < 8; ++i)
        text += "2026-10-14 09:00,2026-10-14 10:00\n";
    s.model.chooseFile(s.file(QStringLiteral("same.csv"), text));
    finishWork(s.model);
    EXPECT_EQ(s.model.overlaps().earlier.size(), 7u);
    EXPECT_EQ(s.model.overlapTexts(),
              QStringList{QStringLiteral("7 entrées chevauchent une entrée précédente du fichier (lignes 3, 4, 5, 6, "
                                         "7…) : elles seront ignorées.")});
}

TEST(ImportSheetRealFiles, encodings) {
    Sheet s;
    s.choose("mixed-encoding.csv");
    ASSERT_TRUE(s.model.preview());
    ASSERT_EQ(s.model.entryCount(), 3);
    // UTF-8 kept for the rest of the file: no "CafÃ©".
    EXPECT_EQ(s.model.preview()->entries[0].project, QStringLiteral("Café"));
    EXPECT_EQ(s.model.preview()->entries[0].note, QStringLiteral("Réunion"));
    EXPECT_EQ(s.model.preview()->entries[1].note, QStringLiteral("Dépôt"));
    EXPECT_EQ(s.model.preview()->entries[2].note, QStringLiteral("Été"));
    EXPECT_EQ(s.model.encodingNote(),
              QStringLiteral("Fichier en UTF-8, sauf la ligne 3, lue en Windows-1252 : vérifiez-la."));

    s.choose("windows-1252.csv");
    ASSERT_EQ(s.model.entryCount(), 1);
    EXPECT_EQ(s.model.preview()->entries[0].note, QStringLiteral("Manœuvre 10 €"));
    EXPECT_TRUE(s.model.encodingNote().startsWith(QStringLiteral("Fichier lu en Windows-1252")));

    s.choose("overlap-in-file.csv");
    EXPECT_TRUE(s.model.encodingNote().isEmpty());

    // A spreadsheet's "Unicode text": UTF-16 with its mark, tab-separated.
    QByteArray utf16 = "\xFF\xFE";
    const QString unicodeText = QStringLiteral("Date\tDébut\tFin\n14/10/2026\t09:00\t10:00\n");
    utf16.append(reinterpret_cast<const char*>(unicodeText.utf16()), unicodeText.size() * 2);
    s.model.chooseFile(s.file(QStringLiteral("unicode.txt"), utf16));
    ASSERT_TRUE(s.model.preview());
    EXPECT_EQ(s.model.entryCount(), 1);
}

TEST(ImportSheetRealFiles, refusalsSayWhatIsWrong) {
    Sheet s;
    s.model.chooseFile(s.file(QStringLiteral("empty.csv"), QByteArray()));
    EXPECT_EQ(s.model.error(), QStringLiteral("Ce fichier est vide."));
    s.model.chooseFile(s.file(QStringLiteral("blank.csv"), "\n  \r\n"));
    EXPECT_EQ(s.model.error(), QStringLiteral("Ce fichier est vide."));
    s.model.chooseFile(s.file(QStringLiteral("image.csv"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
    EXPECT_TRUE(s.model.error()->startsWith(QStringLiteral("Ce fichier n'est pas un texte")));
    EXPECT_FALSE(s.model.preview());
    s.model.chooseFile(s.file(QStringLiteral("one.csv"), "Date|Début|Fin\n14/10/2026|09:00|10:00\n"));
    EXPECT_TRUE(s.model.error()->startsWith(QStringLiteral("Une seule colonne sur la première ligne")));
    s.choose("tab-delimited.txt");
    EXPECT_FALSE(s.model.error());
    EXPECT_EQ(s.model.entryCount(), 2);
    s.choose("header-only.csv");
    EXPECT_FALSE(s.model.error());
    EXPECT_EQ(s.model.refusalText(), QStringLiteral("Ce fichier n'a que sa ligne d'en-têtes : aucune ligne à importer."));
}

TEST(ImportSheetRealFiles, cautionsAreShownBeforeImporting) {
    Sheet s;
    s.choose("guesses.csv");
    ASSERT_TRUE(s.model.preview());
    EXPECT_EQ(s.model.cautionsTitle(), QStringLiteral("3 lignes à vérifier"));
    EXPECT_EQ(s.model.shownCautions().size(), 3);
    EXPECT_TRUE(s.model.showsImportButton());
    EXPECT_EQ(s.model.preview()->entries[2].end, local(2026, 10, 15, 14, 30));
}

TEST(ImportSheetRealFiles, theUndoButtonsSayWhatTheyDo) {
    Sheet s;
    s.choose("overlap-in-file.csv");
    s.model.runImport();
    finishWork(s.model);
    ASSERT_EQ(s.model.batches().size(), 1u);
    s.model.requestUndo(s.model.batches().front());
    EXPECT_EQ(s.model.undoButtonText(), QStringLiteral("Retirer les 2 entrées"));
    EXPECT_EQ(ImportSheetModel::keepButtonText(), QStringLiteral("Garder l'import"));
    EXPECT_EQ(ImportSheetModel::undoTitle(), QStringLiteral("Retirer cet import ?"));
    s.model.confirmUndo();
    finishWork(s.model);
    EXPECT_EQ(s.activityCount(), 0);
    EXPECT_TRUE(s.model.overlaps().tracked.empty());
}

// A file's overlaps are looked for on a worker: the sheet answers at once,
// says it is looking, and takes the answer from the event loop.
TEST(ImportSheetOverlapCheck, theAnswerComesFromTheEventLoop) {
    Sheet s;
    QSignalSpy changed(&s.model, &ImportSheetModel::changed);
    s.choose("overlap-in-file.csv");
    ASSERT_TRUE(s.model.preview());
    EXPECT_TRUE(s.model.checkingOverlaps());
    EXPECT_EQ(s.model.checkingText(), QStringLiteral("Recherche des chevauchements…"));
    EXPECT_TRUE(s.model.overlaps().earlier.empty());
    EXPECT_TRUE(s.model.overlapTexts().isEmpty());
    EXPECT_TRUE(s.model.showsImportButton());
    const qsizetype before = changed.count();
    finishWork(s.model);
    EXPECT_FALSE(s.model.checkingOverlaps());
    EXPECT_EQ(s.model.overlaps().earlier, std::vector<int>{3});
    EXPECT_EQ(changed.count(), before + 1);
}

// Only the answer for what the sheet holds now is taken: a file, columns or a
// date order changed meanwhile drop the one before.
TEST(ImportSheetOverlapCheck, aLateAnswerForWhatChangedIsDropped) {
    QByteArray same = "Start,End\n";
    for (int i = 0; i < 8; ++i)
        same += "2026-10-14 09:00,2026-10-14 10:00\n";
    const struct {
        const char* name;
        std::function<void(Sheet&)> change;
        std::vector<int> earlier;
    } cases[] = {
        {"another file", [&](Sheet& s) { s.model.chooseFile(s.file(QStringLiteral("same.csv"), same)); },
         {3, 4, 5, 6, 7, 8, 9}},
        {"a file that is no CSV", [](Sheet& s) { s.model.chooseFile(s.file(QStringLiteral("empty.csv"), {})); }, {}},
        {"the start date column taken away",
         [](Sheet& s) { s.model.setColumn(ImportMapping::Role::startDate, -1); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s;
        s.choose("overlap-in-file.csv");
        ASSERT_TRUE(s.model.checkingOverlaps());
        c.change(s);
        finishWork(s.model);
        EXPECT_FALSE(s.model.checkingOverlaps());
        EXPECT_EQ(s.model.overlaps().earlier, c.earlier);
    }
}

// A big file is read on a worker: the sheet keeps what it held, without its
// import button, until the new preview comes from the event loop.
TEST(ImportSheetFileRead, aBigFileIsReadOnAWorker) {
    Sheet s;
    const QString big = s.file(QStringLiteral("big.csv"), halfHours(20000));
    ASSERT_GT(QFileInfo(big).size(), ImportSheetModel::readAtOnceBytes);
    s.choose("overlap-in-file.csv");
    finishWork(s.model);
    s.model.chooseFile(big);
    EXPECT_TRUE(s.model.readingFile());
    EXPECT_EQ(s.model.readingText(), QStringLiteral("Lecture du fichier…"));
    EXPECT_EQ(s.model.entryCount(), 3);
    EXPECT_FALSE(s.model.showsImportButton());
    s.model.runImport();
    EXPECT_FALSE(s.model.busy());
    finishWork(s.model);
    EXPECT_FALSE(s.model.readingFile());
    EXPECT_EQ(s.model.fileName(), QStringLiteral("big.csv"));
    EXPECT_EQ(s.model.entryCount(), 20000);
    EXPECT_TRUE(s.model.showsImportButton());
    EXPECT_TRUE(s.model.overlaps().earlier.empty());
    EXPECT_EQ(s.activityCount(), 0);
}

// A newer choice wins over a big file still being read.
TEST(ImportSheetFileRead, aNewerChoiceDropsTheRead) {
    Sheet s;
    const QString big = s.file(QStringLiteral("big.csv"), halfHours(20000));
    s.model.chooseFile(big);
    ASSERT_TRUE(s.model.readingFile());
    s.choose("overlap-in-file.csv");
    EXPECT_FALSE(s.model.readingFile());
    finishWork(s.model);
    EXPECT_EQ(s.model.fileName(), QStringLiteral("overlap-in-file.csv"));
    EXPECT_EQ(s.model.entryCount(), 3);
}

// Many rows are read again on a worker after a change of columns: the new
// column shows at once, the rows follow; while a new file is read, the
// columns of the one on its way out no longer change.
TEST(ImportSheetFileRead, manyRowsAreReadAgainOnAWorker) {
    Sheet s;
    s.model.useText(QString::fromLatin1(halfHours(12000)), QStringLiteral("many.csv"));
    finishWork(s.model);
    ASSERT_EQ(s.model.entryCount(), 12000);
    s.model.setColumn(ImportMapping::Role::startDate, -1);
    EXPECT_TRUE(s.model.readingFile());
    EXPECT_FALSE(s.model.preview()->mapping.startDate);
    EXPECT_EQ(s.model.entryCount(), 12000);
    EXPECT_FALSE(s.model.showsImportButton());
    finishWork(s.model);
    EXPECT_EQ(s.model.entryCount(), 0);
    s.model.setColumn(ImportMapping::Role::startDate, 0);
    finishWork(s.model);
    EXPECT_EQ(s.model.entryCount(), 12000);
    EXPECT_TRUE(s.model.showsImportButton());

    s.model.chooseFile(s.file(QStringLiteral("big.csv"), halfHours(20000)));
    ASSERT_TRUE(s.model.readingFile());
    s.model.setColumn(ImportMapping::Role::startDate, -1);
    EXPECT_EQ(s.model.preview()->mapping.startDate, 0);
    finishWork(s.model);
    EXPECT_EQ(s.model.fileName(), QStringLiteral("big.csv"));
    EXPECT_EQ(s.model.entryCount(), 20000);
}

// A sheet closed while a worker reads its file or looks for its overlaps:
// the worker stops, nothing reaches the closed sheet, and the database is
// free for the next writer.
TEST(ImportSheetClosed, whileAWorkerRunsTakesNoAnswer) {
    const struct {
        const char* name;
        QByteArray text;
        bool (ImportSheetModel::*working)() const;
    } cases[] = {
        {"looking for overlaps", toggl(4000), &ImportSheetModel::checkingOverlaps},
        {"reading a big file", halfHours(20000), &ImportSheetModel::readingFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s;
        const QString path = s.file(QStringLiteral("file.csv"), c.text);
        auto model = std::make_unique<ImportSheetModel>(s.workspace);
        int answers = 0;
        QObject::connect(model.get(), &ImportSheetModel::changed, [&] { ++answers; });
        model->chooseFile(path);
        ASSERT_TRUE(((*model).*c.working)());
        answers = 0;
        model.reset();
        EXPECT_EQ(LatestRead::running(), 0);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(answers, 0);
        ImportPreview one;
        one.entries.resize(1);
        one.entries[0].start = local(2026, 10, 14, 9);
        one.entries[0].end = local(2026, 10, 14, 10);
        EXPECT_TRUE(Importer::run(one, QStringLiteral("f.csv"), true, s.workspace));
    }
}

}

namespace {
// Half an hour from `start`, the entry of data row `id`.
ImportEntry spanEntry(int id, double start) {
    ImportEntry e;
    e.id = id;
    e.start = start;
    e.end = start + 1800;
    return e;
}
}

// Every count of the sheet reads singular or plural: French counts 0 and 1 in
// the singular, English only 1.
TEST(ImportSheetTexts, countsAreSingularOrPluralInBothLanguages) {
    struct Case {
        const char* language;
        int n;
        QStringList texts;  // count, button, ignored lines, lines to check, summary
    };
    const std::vector<Case> cases = {
        {"fr", 0, {"0 entrée", "Importer 0 entrée", "0 ligne ignorée", "0 ligne à vérifier", "0 entrée importée."}},
        {"fr", 1,
         {"1 entrée", "Importer 1 entrée", "1 ligne ignorée", "1 ligne à vérifier",
          "1 entrée importée, 1 ignorée car elle chevauche une entrée précédente du fichier (ligne 5), 1 ignorée car "
          "elle chevauche du temps déjà suivi (ligne 7), 1 projet créé."}},
        {"fr", 2,
         {"2 entrées", "Importer 2 entrées", "2 lignes ignorées", "2 lignes à vérifier",
          "2 entrées importées, 2 ignorées car elles chevauchent une entrée précédente du fichier (lignes 5, 6), 2 "
          "ignorées car elles chevauchent du temps déjà suivi (lignes 7, 8), 2 projets créés."}},
        {"en", 0, {"0 entries", "Import 0 entries", "0 lines skipped", "0 rows to check", "0 entries imported."}},
        {"en", 1,
         {"1 entry", "Import 1 entry", "1 line skipped", "1 row to check",
          "1 entry imported, 1 skipped for overlapping an earlier entry of the file (line 5), 1 skipped for "
          "overlapping time already tracked (line 7), 1 project created."}},
        {"en", 2,
         {"2 entries", "Import 2 entries", "2 lines skipped", "2 rows to check",
          "2 entries imported, 2 skipped for overlapping an earlier entry of the file (lines 5, 6), 2 skipped for "
          "overlapping time already tracked (lines 7, 8), 2 projects created."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.n));
        LanguageScope language(QString::fromLatin1(c.language));
        L10n::installTranslator();  // English only; French is the source
        Sheet s;
        ImportPreview preview;
        for (int i = 0; i < c.n; ++i) {
            preview.entries.push_back(spanEntry(i, 1.8e9 + i * 3600));
            preview.warnings << QStringLiteral("illisible");
            preview.cautions << QStringLiteral("à vérifier");
        }
        const ImportSheetModel model(s.workspace, preview, QStringLiteral("x.csv"));
        Importer::Result result;
        result.imported = c.n;
        result.projectsCreated = c.n;
        result.overlapEarlier.assign({5, 6});
        result.overlapEarlier.resize(std::size_t(c.n));
        result.overlapTracked.assign({7, 8});
        result.overlapTracked.resize(std::size_t(c.n));
        EXPECT_EQ(model.countText(), c.texts[0] + QStringLiteral(" · ") + Format::duration(c.n * 1800.0));
        EXPECT_EQ(model.importButtonText(), c.texts[1]);
        EXPECT_EQ(model.warningsTitle(), c.texts[2]);
        EXPECT_EQ(model.cautionsTitle(), c.texts[3]);
        EXPECT_EQ(Importer::summary(result), c.texts[4]);
    }
}

// The overlap lines of the preview, with one and two entries overlapping, either
// switch position, in both languages.
TEST(ImportSheetTexts, overlapLinesAreSingularOrPluralInBothLanguages) {
    struct Case {
        const char* language;
        int n;
        QStringList texts;  // earlier skipped, earlier kept, tracked skipped, tracked kept
    };
    const std::vector<Case> cases = {
        {"fr", 1,
         {"1 entrée chevauche une entrée précédente du fichier (ligne 3)\u202f: elle sera ignorée.",
          "1 entrée chevauche une entrée précédente du fichier (ligne 3)\u202f: elle sera importée quand même.",
          "1 entrée chevauche du temps déjà suivi (ligne 2)\u202f: elle sera ignorée.",
          "1 entrée chevauche du temps déjà suivi (ligne 2)\u202f: elle sera importée en double."}},
        {"fr", 2,
         {"2 entrées chevauchent une entrée précédente du fichier (lignes 3, 4)\u202f: elles seront ignorées.",
          "2 entrées chevauchent une entrée précédente du fichier (lignes 3, 4)\u202f: elles seront importées quand même.",
          "2 entrées chevauchent du temps déjà suivi (lignes 2, 3)\u202f: elles seront ignorées.",
          "2 entrées chevauchent du temps déjà suivi (lignes 2, 3)\u202f: elles seront importées en double."}},
        {"en", 1,
         {"1 entry overlaps an earlier entry of the file (line 3): it will be skipped.",
          "1 entry overlaps an earlier entry of the file (line 3): it will be imported anyway.",
          "1 entry overlaps time already tracked (line 2): it will be skipped.",
          "1 entry overlaps time already tracked (line 2): it will be imported twice."}},
        {"en", 2,
         {"2 entries overlap an earlier entry of the file (lines 3, 4): they will be skipped.",
          "2 entries overlap an earlier entry of the file (lines 3, 4): they will be imported anyway.",
          "2 entries overlap time already tracked (lines 2, 3): they will be skipped.",
          "2 entries overlap time already tracked (lines 2, 3): they will be imported twice."}},
    };
    const double t0 = 1.8e9;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.n));
        LanguageScope language(QString::fromLatin1(c.language));
        L10n::installTranslator();  // English only; French is the source
        Sheet s;
        // n + 1 entries at the same hour: the last n overlap the first.
        ImportPreview same;
        for (int i = 0; i <= c.n; ++i)
            same.entries.push_back(spanEntry(i, t0));
        ImportSheetModel earlier(s.workspace, same, QStringLiteral("x.csv"));
        EXPECT_EQ(earlier.overlapTexts(), QStringList{c.texts[0]});
        earlier.setSkipOverlaps(false);
        EXPECT_EQ(earlier.overlapTexts(), QStringList{c.texts[1]});
        // n entries inside stored time, one beside it (not all overlap, so the lines are counted).
        Activity stored;
        stored.kind = Activity::Kind::manual;
        stored.appName = QStringLiteral("Réunion");
        stored.start = t0 - 3600;
        stored.end = t0 + c.n * 3600;
        s.activities.insert(stored);
        ImportPreview inside;
        for (int i = 0; i <= c.n; ++i)
            inside.entries.push_back(spanEntry(i, t0 + i * 3600));
        ImportSheetModel tracked(s.workspace, inside, QStringLiteral("x.csv"));
        EXPECT_EQ(tracked.overlapTexts(), QStringList{c.texts[2]});
        tracked.setSkipOverlaps(false);
        EXPECT_EQ(tracked.overlapTexts(), QStringList{c.texts[3]});
    }
}
