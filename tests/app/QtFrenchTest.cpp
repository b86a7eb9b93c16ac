#include "app/ui/FileDialogs.h"
#include "import/Backups.h"
#include "import/views/BackupsSection.h"
#include "platform/fake/FakeServices.h"
#include "storage/L10n.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Qt's own texts (the buttons of a confirmation, the file dialogs) speak the
// program's French, from Qt's French translation loaded with the program's language.
namespace {

class QtFrench : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(L10n::installQtTranslator()) << "Qt's French translation (qt6-translations-l10n)"; }
    void TearDown() override { L10n::removeQtTranslator(); }
};

TEST_F(QtFrench, aConfirmationCancelsInFrench) {
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("orvalie.sqlite"));
    QDir().mkpath(Backups::folderFor(database));
    QFile backup(Backups::folderFor(database) + QStringLiteral("/orvalie-2026-10-19.sqlite"));
    ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    backup.close();
    FakeRelauncher relauncher;
    BackupsSection card(database, relauncher, [] {});
    card.findChild<QAbstractButton*>(QStringLiteral("restore-0"))->click();
    ASSERT_TRUE(card.confirmDialog());
    auto* box = qobject_cast<QMessageBox*>(card.confirmDialog());
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->button(QMessageBox::Cancel));
    EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), QStringLiteral("Annuler"));
    box->reject();
}

TEST_F(QtFrench, theFileDialogsAreInFrench) {
    const std::unique_ptr<QFileDialog> dialog(FileDialogs::make(nullptr));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(dialog->labelText(QFileDialog::LookIn), QStringLiteral("Voir dans :"));
    EXPECT_EQ(dialog->labelText(QFileDialog::FileName), QStringLiteral("&Nom de fichier :"));
    EXPECT_EQ(dialog->labelText(QFileDialog::FileType), QStringLiteral("Fichiers de type :"));
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("&Enregistrer"));
    EXPECT_EQ(dialog->labelText(QFileDialog::Reject), QStringLiteral("Annuler"));
}

// Qt speaks English without a table: none is loaded for an English program.
TEST(QtEnglish, noTableForAnEnglishProgram) {
    const QString before = L10n::language();
    L10n::setLanguage(QStringLiteral("en"));
    EXPECT_FALSE(L10n::installQtTranslator());
    QMessageBox box(QMessageBox::Warning, QString(), QString(), QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
    L10n::setLanguage(before);
}

}  // namespace
