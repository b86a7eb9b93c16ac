#include "LanguageScope.h"
#include "../SheetWork.h"
#include "TempDatabase.h"
#include "app/ui/KitLabel.h"
#include "app/ui/SoftButton.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "import/views/BackupsSection.h"
#include "import/views/ImportButton.h"
#include "import/views/ImportView.h"
#include "import/views/MappingEditor.h"
#include "platform/fake/FakeServices.h"
#include "storage/ActivityStore.h"
#include "storage/ProjectStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QPushButton>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QStringList texts(const QWidget& root) {
    QStringList out;
    for (const QLabel* label : root.findChildren<QLabel*>())
        out << label->text();
    for (const QAbstractButton* button : root.findChildren<QAbstractButton*>())
        out << button->text();
    return out;
}

void press(QWidget& widget, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

struct Stores {
    TempDatabase temp;
    ActivityStore activities{temp.db()};
    Catalog catalog{&temp.db()};
    ProjectStore projects{&temp.db()};
    Workspace workspace{&activities, catalog, projects};
};

// ---- backups card -------------------------------------------------------------

struct Card {
    QTemporaryDir dir;
    QString database = dir.filePath(QStringLiteral("orvalie.sqlite"));
    FakeRelauncher relauncher;
    int quits = 0;

    void backups(int count) {
        QDir().mkpath(Backups::folderFor(database));
        for (int i = 1; i <= count; ++i) {
            QFile f(Backups::folderFor(database) + QStringLiteral("/orvalie-2026-10-%1.sqlite").arg(i, 2, 10, QChar('0')));
            f.open(QIODevice::WriteOnly);
            f.write("x");
        }
    }
    std::unique_ptr<BackupsSection> make() {
        return std::make_unique<BackupsSection>(database, relauncher, [this] { ++quits; });
    }
};

TEST(BackupsCard, emptyFolderShowsOnlyTheText) {
    Card c;
    auto card = c.make();
    EXPECT_TRUE(texts(*card).contains(QStringLiteral("La première sauvegarde est faite au lancement de Orvalie.")));
    EXPECT_FALSE(card->findChild<QAbstractButton*>(QStringLiteral("restore-0")));
    EXPECT_TRUE(texts(*card).contains(QStringLiteral("Une copie par jour, gardée 14 jours, sur cet ordinateur.")));
}

TEST(BackupsCard, fourteenBackupsShowTheSevenNewest) {
    Card c;
    c.backups(14);
    auto card = c.make();
    EXPECT_TRUE(card->findChild<QAbstractButton*>(QStringLiteral("restore-6")));
    EXPECT_FALSE(card->findChild<QAbstractButton*>(QStringLiteral("restore-7")));
    EXPECT_EQ(QFileInfo(card->items().front().path).fileName(), QStringLiteral("orvalie-2026-10-14.sqlite"));
}

TEST(BackupsCard, confirmedRestoreRequestsAndRelaunches) {
    Card c;
    c.backups(2);
    auto card = c.make();
    card->findChild<QAbstractButton*>(QStringLiteral("restore-1"))->click();
    ASSERT_TRUE(card->confirmDialog());
    card->confirmDialog()->reject();  // cancelled: nothing on disk
    QApplication::processEvents();
    EXPECT_FALSE(QFileInfo::exists(Backups::requestMarker(c.database)));
    EXPECT_EQ(c.quits, 0);

    card->restore(card->items()[1]);
    QFile marker(Backups::requestMarker(c.database));
    ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(marker.readAll()), card->items()[1].path);
    EXPECT_EQ(c.relauncher.launches.size(), 1);
    EXPECT_EQ(c.quits, 1);
}

TEST(BackupsCard, requestThatCannotBeWrittenShowsTheAlertAndNoRelaunch) {
    Card c;
    c.backups(1);
    auto card = c.make();
    // A folder where the marker should go makes the write fail.
    QDir().mkpath(Backups::requestMarker(c.database));
    card->restore(card->items()[0]);
    ASSERT_TRUE(card->errorAlert());
    EXPECT_EQ(card->errorAlert()->text(), QStringLiteral("La restauration n'a pas pu être préparée"));
    EXPECT_TRUE(card->errorAlert()->informativeText().startsWith(
        QStringLiteral("Vos données actuelles n'ont pas changé. Détail : ")));
    EXPECT_EQ(c.relauncher.launches.size(), 0);
    EXPECT_EQ(c.quits, 0);
}

// The day as the other views write it: capitalised in French, the locale's own
// order in English ("Monday, October 19", never "Monday 19 October").
TEST(BackupsCard, dateTextIsWrittenAsEveryDayIs) {
    const double monday = double(QDateTime(QDate(2026, 10, 19), QTime(10, 30), QTimeZone("Europe/Paris")).toSecsSinceEpoch());
    {
        LanguageScope french(QStringLiteral("fr"));
        EXPECT_EQ(BackupsSection::dateText(monday), QStringLiteral("Lundi 19 octobre 10:30"));
    }
    LanguageScope english(QStringLiteral("en"));
    EXPECT_EQ(BackupsSection::dateText(monday), Format::longDay(monday) + ' ' + Format::clockTime(monday));
    EXPECT_TRUE(BackupsSection::dateText(monday).startsWith(QStringLiteral("Monday, October 19 10:30")))
        << BackupsSection::dateText(monday).toStdString();
}

// ---- import sheet -------------------------------------------------------------

QByteArray generic = "Quand,Jusqu'à,Quoi\n2026-10-05 09:00,2026-10-05 10:00,a\n";

TEST(ImportSheetView, cancelledPanelChangesNothing) {
    Stores s;
    ImportView view(s.workspace, [](QWidget*) { return std::nullopt; });
    view.choose();
    EXPECT_FALSE(view.model().preview());
    EXPECT_FALSE(view.model().error());
}

TEST(ImportSheetView, keysAndTheImportButton) {
    Stores s;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("Start,End\n2026-10-05 09:00,2026-10-05 10:00\n");
    f.close();
    ImportView view(s.workspace, [path](QWidget*) { return path; });
    auto* choose = view.findChild<SoftButton*>(QStringLiteral("chooseButton"));
    ASSERT_TRUE(choose);
    EXPECT_TRUE(choose->isProminent());
    press(view, Qt::Key_Return);  // no import button yet
    EXPECT_TRUE(view.model().batches().empty());
    view.choose();
    ASSERT_TRUE(view.model().preview()) << view.model().error().value_or(QString()).toStdString();
    EXPECT_FALSE(view.findChild<SoftButton*>(QStringLiteral("chooseButton"))->isProminent());
    EXPECT_TRUE(view.findChild<QAbstractButton*>(QStringLiteral("importButton")));
    press(view, Qt::Key_Return);
    finishWork(view.model());
    EXPECT_EQ(view.model().batches().size(), 1u);
    QApplication::processEvents();
    EXPECT_FALSE(view.findChild<QAbstractButton*>(QStringLiteral("importButton")));
    press(view, Qt::Key_Return);  // gone: nothing more
    EXPECT_EQ(view.model().batches().size(), 1u);
    int closed = 0;
    QObject::connect(&view, &ImportView::closeRequested, [&] { ++closed; });
    press(view, Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
}

TEST(ImportSheetView, mappingEditorOnlyForGenericFilesAndItsMenus) {
    Stores s;
    ImportView view(s.workspace);
    view.model().useText(QString::fromUtf8(generic), QStringLiteral("g.csv"));
    QApplication::processEvents();
    auto* editor = view.findChild<MappingEditor*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(MappingEditor::roles().size(), 9u);
    QComboBox* start = editor->menu(ImportMapping::Role::startDate);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->count(), 4);
    EXPECT_EQ(start->itemText(0), QStringLiteral("—"));
    EXPECT_EQ(start->currentIndex(), 0);
    start->setCurrentIndex(1);
    Q_EMIT start->activated(1);
    QApplication::processEvents();
    EXPECT_EQ(view.model().preview()->mapping.startDate, 0);

    view.model().useText(QStringLiteral("User,Email,Project,Start date,Start time\nJ,j@example.org,P,2026-10-05,09:00\n"),
                         QStringLiteral("t.csv"));
    QApplication::processEvents();
    EXPECT_FALSE(view.findChild<MappingEditor*>());
}

// While the import runs the sheet shows how far it is, offers no second
// import and no undo; afterwards the bar is gone.
TEST(ImportSheetView, progressBarWhileImporting) {
    Stores s;
    ImportView view(s.workspace);
    view.model().useText(QStringLiteral("Start,End\n2026-10-05 09:00,2026-10-05 10:00\n"), QStringLiteral("t.csv"));
    QApplication::processEvents();
    EXPECT_FALSE(view.progressBar());
    view.model().runImport();
    QApplication::sendPostedEvents();
    ASSERT_TRUE(view.progressBar());
    EXPECT_EQ(view.progressBar()->objectName(), QStringLiteral("importProgress"));
    EXPECT_FALSE(view.findChild<QAbstractButton*>(QStringLiteral("importButton")));
    EXPECT_FALSE(view.findChild<SoftButton*>(QStringLiteral("chooseButton"))->isEnabled());
    finishWork(view.model());
    QApplication::processEvents();
    EXPECT_FALSE(view.progressBar());
    EXPECT_EQ(view.model().batches().size(), 1u);
    EXPECT_TRUE(view.findChild<SoftButton*>(QStringLiteral("chooseButton"))->isEnabled());
}

TEST(ImportSheetView, undoAsksFirst) {
    Stores s;
    ImportView view(s.workspace);
    view.model().useText(QStringLiteral("Start,End\n2026-10-05 09:00,2026-10-05 10:00\n"), QStringLiteral("t.csv"));
    view.model().runImport();
    finishWork(view.model());
    QApplication::processEvents();
    QAbstractButton* undo = nullptr;
    for (QAbstractButton* b : view.findChildren<QAbstractButton*>())
        if (b->text() == QStringLiteral("Annuler cet import"))
            undo = b;
    ASSERT_TRUE(undo);
    undo->click();
    ASSERT_TRUE(view.undoDialog());
    EXPECT_TRUE(view.model().undoing());
    // The buttons say what they do, and the one that keeps the import is the default.
    EXPECT_EQ(view.undoDialog()->windowTitle(), QStringLiteral("Retirer cet import\u202f?"));
    auto* keep = view.undoDialog()->findChild<QPushButton*>(QStringLiteral("keepImport"));
    auto* remove = view.undoDialog()->findChild<QPushButton*>(QStringLiteral("removeImport"));
    ASSERT_TRUE(keep && remove);
    EXPECT_EQ(keep->text(), QStringLiteral("Garder l'import"));
    EXPECT_EQ(remove->text(), QStringLiteral("Retirer l'entrée"));
    EXPECT_EQ(view.undoDialog()->defaultButton(), keep);
    EXPECT_EQ(view.undoDialog()->escapeButton(), keep);
    for (QAbstractButton* b : view.undoDialog()->buttons())
        EXPECT_FALSE(b->text().contains(QStringLiteral("Annuler"))) << b->text().toStdString();
    view.undoDialog()->reject();
    QApplication::processEvents();
    EXPECT_FALSE(view.model().undoing());
    EXPECT_EQ(view.model().batches().size(), 1u);
}

TEST(ImportSheetView, overlapSwitchKeepsItsStateAcrossFiles) {
    Stores s;
    ImportView view(s.workspace);
    view.model().useText(QStringLiteral("Start,End\n2026-10-05 09:00,2026-10-05 10:00\n"), QStringLiteral("t.csv"));
    QApplication::processEvents();
    auto* toggle = view.findChild<QAbstractButton*>(QStringLiteral("skipOverlaps"));
    ASSERT_TRUE(toggle);
    EXPECT_TRUE(toggle->isChecked());
    toggle->click();
    QApplication::processEvents();
    EXPECT_FALSE(view.model().skipOverlaps());
    view.model().useText(QStringLiteral("Start,End\n2026-10-06 09:00,2026-10-06 10:00\n"), QStringLiteral("u.csv"));
    QApplication::processEvents();
    EXPECT_FALSE(view.findChild<QAbstractButton*>(QStringLiteral("skipOverlaps"))->isChecked());
}

// ---- what the sheet says of a file ----------------------------------------------

QString fixture(const char* name) { return QStringLiteral(ORVALIE_IMPORT_FIXTURES "/") + QString::fromLatin1(name); }

// The cells of the preview's data rows, row by row.
std::vector<QStringList> previewCells(const ImportView& view) {
    std::vector<QStringList> rows;
    for (const QWidget* row : view.findChildren<QWidget*>(QStringLiteral("previewRow"))) {
        QStringList cells;
        for (const KitLabel* cell : row->findChildren<KitLabel*>())
            cells << cell->text();
        rows.push_back(cells);
    }
    return rows;
}

// A tag column that nothing reads is named, not dropped without a word.
TEST(ImportSheetView, tagColumnLeftOutIsNamed) {
    Stores s;
    ImportView view(s.workspace, [](QWidget*) { return fixture("tags.csv"); });
    view.choose();
    finishWork(view.model());
    EXPECT_TRUE(texts(view).contains(QStringLiteral("Étiquettes non importées (colonne «\u00a0Tags\u00a0»)")));
}

// What the import will leave out, and the rows read on a guess, are shown
// before the button is pressed.
TEST(ImportSheetView, overlapsAndGuessesAreShownBeforeImporting) {
    Stores s;
    const char* name = "overlap-in-file.csv";
    ImportView view(s.workspace, [&name](QWidget*) { return fixture(name); });
    view.choose();
    finishWork(view.model());
    EXPECT_TRUE(texts(view).contains(QStringLiteral("1 entrée chevauche une entrée précédente du fichier (ligne 3) : "
                                                    "elle sera ignorée.")));
    name = "guesses.csv";
    view.choose();
    finishWork(view.model());
    EXPECT_TRUE(texts(view).contains(QStringLiteral("3 lignes à vérifier")));
    EXPECT_EQ(view.findChildren<QWidget*>(QStringLiteral("caution")).size(), 3);
    name = "mixed-encoding.csv";
    view.choose();
    finishWork(view.model());
    auto* note = view.findChild<QWidget*>(QStringLiteral("encodingNote"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisibleTo(&view));
}

// While the overlaps are looked for, the sheet says so; the answer replaces it.
TEST(ImportSheetView, saysItLooksForOverlapsUntilTheAnswer) {
    Stores s;
    ImportView view(s.workspace, [](QWidget*) { return fixture("overlap-in-file.csv"); });
    view.choose();
    ASSERT_TRUE(view.model().checkingOverlaps());
    EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("overlapCheck")));
    EXPECT_TRUE(texts(view).contains(QStringLiteral("Recherche des chevauchements…")));
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("overlapLine")));
    finishWork(view.model());
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("overlapCheck")));
    EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("overlapLine")));
}

// A big file: the sheet says it reads it, and answers meanwhile.
TEST(ImportSheetView, saysItReadsABigFile) {
    Stores s;
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.csv"));
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(halfHours(20000));
    file.close();
    ImportView view(s.workspace, [&](QWidget*) { return big; });
    view.choose();
    ASSERT_TRUE(view.model().readingFile());
    EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("fileReading")));
    EXPECT_TRUE(texts(view).contains(QStringLiteral("Lecture du fichier…")));
    finishWork(view.model());
    EXPECT_FALSE(view.findChild<QWidget*>(QStringLiteral("fileReading")));
    EXPECT_EQ(view.model().entryCount(), 20000);
    EXPECT_TRUE(view.model().showsImportButton());
}

// A known tracker's month-first file: the order offered with what was found,
// and the dates shown as read, in the interface's own format.
TEST(ImportSheetView, dateOrderOfferedEvenForAKnownTracker) {
    LanguageScope french;
    Stores s;
    ImportView view(s.workspace, [](QWidget*) { return fixture("toggl-us-dates.csv"); });
    view.choose();
    finishWork(view.model());
    ASSERT_TRUE(view.model().preview());
    EXPECT_EQ(view.model().preview()->source, ImportSource::toggl);
    auto* editor = view.findChild<MappingEditor*>();
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->menu(ImportMapping::Role::startDate));  // no column menus for a known tracker
    ASSERT_TRUE(editor->dateOrderMenu());
    EXPECT_EQ(editor->dateOrderMenu()->currentText(), QStringLiteral("Mois/jour/année"));
    const auto rows = previewCells(view);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].value(0), QStringLiteral("03/12/2026"));
    EXPECT_EQ(rows[3].value(0), QStringLiteral("25/12/2026"));

    // Asked the other way, the file reads otherwise, and what no longer reads is said.
    editor->dateOrderMenu()->setCurrentIndex(0);
    Q_EMIT editor->dateOrderMenu()->activated(0);
    QApplication::processEvents();
    EXPECT_EQ(view.model().preview()->mapping.dateOrder, DateOrder::dayFirst);
    EXPECT_EQ(previewCells(view).size(), 2u);
    EXPECT_EQ(view.model().preview()->warnings.size(), 2);
}

// Dates that cannot tell: the question, no import until it is answered.
TEST(ImportSheetView, ambiguousDatesAskBeforeImporting) {
    LanguageScope french;
    Stores s;
    ImportView view(s.workspace, [](QWidget*) { return fixture("ambiguous-dates.csv"); });
    view.choose();
    finishWork(view.model());
    auto* editor = view.findChild<MappingEditor*>();
    ASSERT_TRUE(editor);
    QComboBox* order = editor->dateOrderMenu();
    ASSERT_TRUE(order);
    EXPECT_EQ(order->currentIndex(), -1);
    EXPECT_EQ(order->placeholderText(), QStringLiteral("À choisir"));
    EXPECT_TRUE(editor->findChild<KitLabel*>(QStringLiteral("dateOrderQuestion")));
    EXPECT_FALSE(view.findChild<QAbstractButton*>(QStringLiteral("importButton")));
    press(view, Qt::Key_Return);
    EXPECT_TRUE(view.model().batches().empty());

    order->setCurrentIndex(1);
    Q_EMIT order->activated(1);
    QApplication::processEvents();
    EXPECT_TRUE(view.findChild<QAbstractButton*>(QStringLiteral("importButton")));
    EXPECT_FALSE(view.findChild<KitLabel*>(QStringLiteral("dateOrderQuestion")));
    const auto rows = previewCells(view);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value(0), QStringLiteral("04/03/2026"));  // 4 March, read month first, shown day first
}

// A file of hours per day is refused once, with the reason, and offers nothing to import.
TEST(ImportSheetView, hoursPerDayRefusedOnce) {
    Stores s;
    ImportView view(s.workspace, [](QWidget*) { return fixture("hours-per-day.csv"); });
    view.choose();
    finishWork(view.model());
    EXPECT_TRUE(texts(view).contains(view.model().refusalText()));
    EXPECT_FALSE(view.model().refusalText().isEmpty());
    EXPECT_FALSE(view.findChild<QAbstractButton*>(QStringLiteral("importButton")));
    EXPECT_EQ(view.model().warningsTitle(), QStringLiteral("0 ligne ignorée"));
}

// Times on the 12-hour clock take the room they need; client, project and note
// are cut with their whole text kept in a tooltip.
TEST(ImportSheetView, cellsAreWholeOrCutWithTheirText) {
    LanguageScope english(QStringLiteral("en"));
    Stores s;
    ImportView view(s.workspace);
    view.model().useText(QStringLiteral("Start,End,Client,Project,Description\n"
                                        "2026-10-05 10:30,2026-10-05 11:45,Un client au nom bien trop long pour sa "
                                        "colonne,Projet,Une description qui ne tient jamais sur la ligne du tableau "
                                        "de l'aperçu, même très large\n"),
                         QStringLiteral("t.csv"));
    view.show();
    QApplication::processEvents();
    const auto rows = view.findChildren<QWidget*>(QStringLiteral("previewRow"));
    ASSERT_EQ(rows.size(), 1);
    const auto cells = rows[0]->findChildren<KitLabel*>();
    ASSERT_EQ(cells.size(), 7);
    EXPECT_TRUE(cells[1]->text().endsWith(QStringLiteral("AM")) || cells[1]->text().endsWith(QStringLiteral("PM")));
    for (int i = 0; i < 4; ++i)
        EXPECT_GE(cells[i]->width(), cells[i]->fontMetrics().horizontalAdvance(cells[i]->text())) << i;
    EXPECT_TRUE(cells[4]->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(cells[4]->toolTip(), QStringLiteral("Un client au nom bien trop long pour sa colonne"));
    EXPECT_TRUE(cells[6]->text().endsWith(QChar(0x2026)));
    EXPECT_GE(cells[6]->width(), cells[6]->fontMetrics().horizontalAdvance(cells[6]->text()));
    EXPECT_LE(cells[6]->geometry().right(), rows[0]->width());
}

// In a window, the sheet follows its content: taller with a file, never past
// its screen (the preview scrolls inside it), shorter again when it holds less.
TEST(ImportSheetView, sheetFollowsItsContentWithinItsScreen) {
    Stores s;
    QWidget window;
    window.resize(780, 500);
    window.show();
    auto* button = new ImportButton(s.workspace, &window);
    button->button()->click();
    auto* sheet = window.findChild<QDialog*>();
    ASSERT_TRUE(sheet);
    auto* view = sheet->findChild<ImportView*>();
    ASSERT_TRUE(view);
    QApplication::processEvents();
    const int empty = sheet->height();
    EXPECT_EQ(empty, view->sizeHint().height());

    view->model().chooseFile(fixture("unclosed-quote.csv"));
    finishWork(view->model());
    QApplication::processEvents();
    const QRect free = sheet->screen()->availableGeometry();
    EXPECT_GT(sheet->height(), empty);
    EXPECT_LE(sheet->height(), free.height());
    EXPECT_GE(sheet->frameGeometry().top(), free.top());
    EXPECT_LE(sheet->frameGeometry().bottom(), free.bottom());
    QScrollArea* scroll = view->scrollArea();
    // Whatever does not fit scrolls, down to the last line.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QApplication::processEvents();
    auto* last = view->findChild<QAbstractButton*>(QStringLiteral("skipOverlaps"));
    ASSERT_TRUE(last);
    const QRect shown = scroll->viewport()->rect();
    EXPECT_TRUE(shown.contains(QRect(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size())));

    view->model().runImport();
    finishWork(view->model());
    view->model().requestUndo(view->model().batches().front());
    view->model().confirmUndo();
    finishWork(view->model());
    view->model().chooseFile(fixture("tags.csv"));
    finishWork(view->model());
    QApplication::processEvents();
    EXPECT_EQ(sheet->height(), std::min(view->sizeHint().height(), free.height()));
    EXPECT_EQ(view->height(), sheet->height());
    sheet->reject();
}

TEST(ImportButton, opensAFreshSheet) {
    Stores s;
    QWidget window;
    auto* button = new ImportButton(s.workspace, &window);
    EXPECT_EQ(button->button()->text(), QStringLiteral("Importer un historique…"));
    EXPECT_EQ(button->button()->toolTip(),
              QStringLiteral("Reprendre votre temps passé depuis Toggl Track, Timing, Rize ou un fichier CSV"));
    button->button()->click();
    auto* sheet = window.findChild<QDialog*>();
    ASSERT_TRUE(sheet);
    auto* view = sheet->findChild<ImportView*>();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->model().preview());
    EXPECT_TRUE(view->model().skipOverlaps());
    sheet->reject();
}

// ---- on a real screen ---------------------------------------------------------------
//
// The import sheet on an X screen of 1366 × 768 with a window manager and a
// panel (CTest runs it so; it is skipped on any other platform): chosen from the
// settings' button, fed a generic CSV, it keeps "Importer" and "Fermer" on the
// screen and every preview row whole, and takes its content's height again
// after an undo.

// A spreadsheet's export: French headers, semicolons, 40 rows and two that cannot be read.
QString genericExport(const QTemporaryDir& dir) {
    QByteArray text = "Date;Heure de début;Heure de fin;Client;Projet;Description\n";
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("%1/10/2026;%2:00;%2:45;Atelier Karvel;Refonte du site;Intégration de la page %3\n")
                    .arg(13 + i % 15)
                    .arg(8 + i % 9, 2, 10, QLatin1Char('0'))
                    .arg(i)
                    .toUtf8();
    text += "pas une date;09:00;10:00;X;Y;Z\n30/10/2026;09:00;;X;Y;Z\n";
    const QString path = dir.filePath(QStringLiteral("export.csv"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return path;
}

QAbstractButton* button(const QWidget& root, const QString& text, bool prefix = false) {
    for (QAbstractButton* b : root.findChildren<QAbstractButton*>())
        if (b->isVisible() && (prefix ? b->text().startsWith(text) : b->text() == text))
            return b;
    return nullptr;
}

QRect onScreen(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

// The rows of the preview table: the widgets holding a date cell.
QList<QWidget*> previewRows(const QWidget& root) {
    static const QRegularExpression day(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
    QList<QWidget*> rows;
    for (KitLabel* cell : root.findChildren<KitLabel*>())
        if (cell->isVisibleTo(&root) && day.match(cell->text()).hasMatch())
            rows << cell->parentWidget();
    return rows;
}

void settle() {
    for (int i = 0; i < 10; ++i)
        QTest::qWait(50);
}

// The window manager frames and places a sheet in its own time, much later on a
// loaded machine: waits until it has and the sheet is inside the free area.
bool framedInside(const QWidget* sheet, const QRect& free) {
    return QTest::qWaitFor([&] {
        const QRect frame = sheet->frameGeometry();
        return frame != sheet->geometry() && free.contains(frame);
    }, 30000);
}

TEST(ImportSheetOnScreen, genericCsvKeepsItsButtonsOnScreenAndRowsWhole) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X screen (tests/import/selfchecks.cmake runs it under Xvfb)";
    Stores s;
    QTemporaryDir dir;
    QWidget window;
    window.resize(1180, 738);
    auto* open = new ImportButton(s.workspace, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QScreen* screen = window.screen();
    ASSERT_EQ(screen->geometry().size(), QSize(1366, 768));
    const QRect free = screen->availableGeometry();

    QTest::mouseClick(open->button(), Qt::LeftButton);
    auto* sheet = window.findChild<QDialog*>();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    auto* view = sheet->findChild<ImportView*>();
    ASSERT_TRUE(view);
    // What the open panel hands over.
    view->model().chooseFile(genericExport(dir));
    finishWork(view->model());
    settle();

    QAbstractButton* run = button(*sheet, QStringLiteral("Importer "), true);
    QAbstractButton* close = button(*sheet, QStringLiteral("Fermer"));
    ASSERT_TRUE(run);
    ASSERT_TRUE(close);
    EXPECT_TRUE(framedInside(sheet, free)) << sheet->frameGeometry().bottom() << " > " << free.bottom();
    EXPECT_TRUE(free.contains(onScreen(run))) << onScreen(run).bottom() << " > " << free.bottom();
    EXPECT_TRUE(free.contains(onScreen(close)));
    const QList<QWidget*> rows = previewRows(*sheet);
    EXPECT_EQ(rows.size(), 10);
    for (QWidget* row : rows) {
        EXPECT_GE(row->height(), row->sizeHint().height());
        for (KitLabel* cell : row->findChildren<KitLabel*>())
            EXPECT_GE(cell->width(), cell->fontMetrics().horizontalAdvance(cell->text())) << cell->text().toStdString();
    }

    // Imported, then undone: the sheet holds less and is as tall as what it holds.
    const int full = sheet->height();
    QTest::mouseClick(run, Qt::LeftButton);
    finishWork(view->model());
    settle();
    ASSERT_EQ(view->model().batches().size(), 1u);
    view->model().requestUndo(view->model().batches().front());
    view->model().confirmUndo();
    finishWork(view->model());
    view->model().useText(QStringLiteral("Start,End\n2026-10-05 09:00,2026-10-05 10:00\n"), QStringLiteral("court.csv"));
    settle();
    EXPECT_LT(sheet->height(), full);
    EXPECT_EQ(sheet->height(), view->sizeHint().height());
    EXPECT_EQ(view->height(), sheet->height());
    EXPECT_TRUE(framedInside(sheet, free));
    ASSERT_TRUE(button(*sheet, QStringLiteral("Fermer")));
    const QPointer<QDialog> closing = sheet;
    QTest::mouseClick(button(*sheet, QStringLiteral("Fermer")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(!closing || !closing->isVisible());
}

}
