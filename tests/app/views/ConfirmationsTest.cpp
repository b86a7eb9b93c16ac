// Every question asked before a destructive action follows the kit's rules:
// the destructive button is never the default nor the first focus, Return and
// Escape cancel, and only a click on the destructive button goes ahead.
#include "LanguageScope.h"
#include "TempDatabase.h"
#include "app/ui/Sheet.h"
#include "app/ui/SheetFrame.h"
#include "app/ui/SoftButton.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "import/Backups.h"
#include "import/views/BackupsSection.h"
#include "import/views/ImportView.h"
#include "platform/fake/FakeSecretStore.h"
#include "platform/Settings.h"
#include "platform/fake/FakeServices.h"
#include "storage/ActivityStore.h"
#include "storage/ProjectStore.h"
#include "sync/SyncSetup.h"
#include "sync/SyncStore.h"
#include "sync/views/SyncSettingsSection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

QAbstractButton* buttonNamed(QWidget& root, const QString& text) {
    for (auto* b : root.findChildren<QAbstractButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

QAbstractButton* destructiveButton(QMessageBox& box) {
    for (QAbstractButton* b : box.buttons())
        if (box.buttonRole(b) == QMessageBox::DestructiveRole)
            return b;
    return nullptr;
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// One confirmation of the program: how to bring it up, and whether what it
// guards happened.
struct Confirmation {
    const char* name;
    std::function<QMessageBox*()> open;
    std::function<bool()> happened;
};

// The places that ask, each with what it would destroy.
class Confirmations : public ::testing::Test {
protected:
    void SetUp() override { SecretStore::setShared(&secrets); }
    void TearDown() override { SecretStore::setShared(nullptr); }

    // Every destructive confirmation of the program.
    std::vector<Confirmation> all() {
        std::vector<Confirmation> list;

        // An editor sheet's "Supprimer" (projects, clients, categories, rules, notes).
        sheet = std::make_unique<SheetFrame>(QStringLiteral("Projet"), true, [] {}, [this] { ++sheetDeletions; });
        list.push_back({"editor sheet: Supprimer",
                        [this] {
                            sheet->deleteButton()->click();
                            return sheet->confirmation();
                        },
                        [this] { return sheetDeletions > 0; }});

        // Settings › Data › Synchronisation: erasing every computer's copy on the server.
        syncSetup = std::make_unique<SyncSetup>(database.db());
        syncCard = std::make_unique<SyncSettingsSection>(syncSetup.get());
        syncCard->setEnabledByUser(true);
        list.push_back({"sync: Supprimer les données du serveur…",
                        [this] {
                            buttonNamed(*syncCard, QStringLiteral("Supprimer les données du serveur…"))->click();
                            return activeBox();
                        },
                        [this] { return !syncSetup->store().meta(QStringLiteral("enabled")).has_value(); }});

        // Settings › Data › Sauvegardes: restoring over the current data.
        QDir().mkpath(Backups::folderFor(backupDatabase));
        QFile backup(Backups::folderFor(backupDatabase) + QStringLiteral("/orvalie-2026-10-19.sqlite"));
        backup.open(QIODevice::WriteOnly);
        backup.close();
        backups = std::make_unique<BackupsSection>(backupDatabase, relauncher, [] {});
        list.push_back({"backups: Restaurer",
                        [this] {
                            backups->findChild<QAbstractButton*>(QStringLiteral("restore-0"))->click();
                            return backups->confirmDialog();
                        },
                        [this] { return QFileInfo::exists(Backups::requestMarker(backupDatabase)); }});

        // The import sheet: removing the entries of an import.
        importView = std::make_unique<ImportView>(workspace);
        importView->model().useText(QStringLiteral("Start,End\n2026-10-05 09:00,2026-10-05 10:00\n"),
                                    QStringLiteral("t.csv"));
        importView->model().runImport();
        QCoreApplication::processEvents();
        list.push_back({"import: Annuler cet import",
                        [this] {
                            buttonNamed(*importView, QStringLiteral("Annuler cet import"))->click();
                            return importView->undoDialog();
                        },
                        [this] { return importView->model().batches().empty(); }});
        return list;
    }

    static QMessageBox* activeBox() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                return box;
        return nullptr;
    }

    LanguageScope language;
    TemporarySettings settings;
    FakeSecretStore secrets;
    TempDatabase database;
    ActivityStore activities{database.db()};
    Catalog catalog{&database.db()};
    ProjectStore projects{&database.db()};
    Workspace workspace{&activities, catalog, projects};
    QTemporaryDir backupFolder;
    QString backupDatabase = backupFolder.filePath(QStringLiteral("orvalie.sqlite"));
    FakeRelauncher relauncher;

    std::unique_ptr<SheetFrame> sheet;
    int sheetDeletions = 0;
    std::unique_ptr<SyncSetup> syncSetup;
    std::unique_ptr<SyncSettingsSection> syncCard;
    std::unique_ptr<BackupsSection> backups;
    std::unique_ptr<ImportView> importView;
};

}  // namespace

TEST_F(Confirmations, ReturnAndEscapeCancelEveryDestructiveConfirmation) {
    for (const Confirmation& c : all()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.happened());
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QPointer<QMessageBox> box = c.open();
            ASSERT_TRUE(box);
            QAbstractButton* destroy = destructiveButton(*box);
            ASSERT_TRUE(destroy) << "a confirmation names its destructive button";
            EXPECT_NE(box->defaultButton(), destroy);
            EXPECT_FALSE(qobject_cast<QPushButton*>(destroy)->autoDefault()) << "focus would make it the default";
            EXPECT_NE(box->focusWidget(), destroy);
            // The key where the user's keyboard is: the focused button, else the box.
            QWidget* target = box->focusWidget() ? box->focusWidget() : box.data();
            QTest::keyClick(target, key);
            settle();
            EXPECT_FALSE(box && box->isVisible()) << "the key answered the question";
            EXPECT_FALSE(c.happened()) << "key " << key << " went ahead";
            if (box)
                box->reject();
            settle();
        }
        // A deliberate click is what goes ahead: the probe sees it.
        QPointer<QMessageBox> box = c.open();
        ASSERT_TRUE(box);
        destructiveButton(*box)->click();
        settle();
        EXPECT_TRUE(c.happened());
    }
}

// The kit's question itself (cmake/CheckConfirmations.cmake keeps every other
// place from building its own).
TEST_F(Confirmations, TheKitsQuestionCancelsOnReturnAndGoesOnceAnswered) {
    QWidget parent;
    int confirmed = 0, cancelled = 0;
    QPointer<QMessageBox> box = Sheet::confirm(&parent, QStringLiteral("Effacer ?"), QStringLiteral("Détail"),
                                               QStringLiteral("Effacer"), [&] { ++confirmed; }, [&] { ++cancelled; });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->text(), QStringLiteral("Effacer ?"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("Détail"));
    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box.data(), Qt::Key_Return);
    settle();
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(box) << "deleted once answered";
}
