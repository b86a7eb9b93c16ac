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
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QKeyEvent>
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

TEST(BackupsCard, dateTextStartsWithACapital) {
    const double monday = double(QDateTime(QDate(2026, 10, 19), QTime(10, 30)).toSecsSinceEpoch());
    EXPECT_EQ(BackupsSection::dateText(monday), QStringLiteral("Lundi 19 octobre 10:30"));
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

    view.model().useText(QStringLiteral("Start date,Start time,Project\n2026-10-05,09:00,P\n"), QStringLiteral("t.csv"));
    QApplication::processEvents();
    EXPECT_FALSE(view.findChild<MappingEditor*>());
}

TEST(ImportSheetView, undoAsksFirst) {
    Stores s;
    ImportView view(s.workspace);
    view.model().useText(QStringLiteral("Start,End\n2026-10-05 09:00,2026-10-05 10:00\n"), QStringLiteral("t.csv"));
    view.model().runImport();
    QApplication::processEvents();
    QAbstractButton* undo = nullptr;
    for (QAbstractButton* b : view.findChildren<QAbstractButton*>())
        if (b->text() == QStringLiteral("Annuler cet import"))
            undo = b;
    ASSERT_TRUE(undo);
    undo->click();
    ASSERT_TRUE(view.undoDialog());
    EXPECT_TRUE(view.model().undoing());
    bool offered = false;
    for (QAbstractButton* b : view.undoDialog()->buttons())
        offered = offered || b->text() == QStringLiteral("Supprimer les 1 entrées importées");
    EXPECT_TRUE(offered);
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

}
