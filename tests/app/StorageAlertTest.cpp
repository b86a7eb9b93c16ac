#include "app/AppController.h"
#include "app/StorageAlert.h"
#include "import/Backups.h"
#include "platform/Settings.h"
#include "storage/Database.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The running program's one alert when its database stops taking writes or
// reads as damaged.
namespace {

using Fault = DatabaseError::Fault;

class CountingAlerts final : public AppAlerts {
public:
    QStringList messages, informatives;
    int questions = 0;  // modal ones
    int closed = 0;
    int show(Style, const QString&, const QString&, const QStringList&) override {
        ++questions;
        return 0;
    }
    void openUrl(const QString&) override {}
    void showNotice(Style, const QString& message, const QString& informative) override {
        messages << message;
        informatives << informative;
    }
    void closeNotice() override { ++closed; }
};

// SQLite's page limit as a full disk.
void fillDisk(Database& db) {
    const std::int64_t pages =
        db.query(QStringLiteral("PRAGMA page_count"), {}, [](const Row& r) { return r.int64(0); }).at(0);
    db.execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    for (int i = 0; i < 500; ++i) {
        try {
            db.run(QStringLiteral("INSERT INTO client (name) VALUES (?)"), {QString(300, QLatin1Char('x'))});
        } catch (const DatabaseError&) {
        }
    }
}
// Room again, and a new row stored: the sign that writing works.
void freeDisk(Database& db) {
    db.execute(QStringLiteral("PRAGMA max_page_count = 1073741823"));
    db.run(QStringLiteral("DELETE FROM client WHERE name = ?"), {QString(300, QLatin1Char('x'))});
    db.run(QStringLiteral("INSERT INTO client (name) VALUES ('Après')"));
}

// The program's database in a temporary folder, for one controller.
class DatabaseScope {
public:
    DatabaseScope() : previous_(qgetenv("ORVALIE_DB")) { qputenv("ORVALIE_DB", dir_.filePath(QStringLiteral("orvalie.sqlite")).toUtf8()); }
    ~DatabaseScope() { qputenv("ORVALIE_DB", previous_); }

private:
    QTemporaryDir dir_;
    TemporarySettings settings_;
    QByteArray previous_;
};

TEST(StorageAlert, saysWhatHappenedAndPointsToBackupsOnceThereAreSome) {
    struct Case {
        Fault fault;
        const char* message;
        const char* meanwhile;  // a part of the informative text
    };
    const Case cases[] = {
        {Fault::full, "Le disque est plein\u202f: Orvalie ne peut plus enregistrer", "Le suivi continue en mémoire"},
        {Fault::readOnly, "Orvalie ne peut plus écrire dans sa base de données", "Le suivi continue en mémoire"},
        {Fault::damaged, "La base de données de Orvalie est endommagée", "ne peut plus être lue"},
    };
    QTemporaryDir dir;
    const QString folder = Backups::folderFor(dir.filePath(QStringLiteral("orvalie.sqlite")));
    for (const bool withBackups : {false, true}) {
        if (withBackups) {
            QDir().mkpath(folder);
            QFile copy(folder + QStringLiteral("/orvalie-2026-10-19.sqlite"));
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        }
        for (const Case& c : cases) {
            const auto [message, informative] = StorageAlert::texts(DatabaseError(QStringLiteral("raison"), c.fault), folder);
            EXPECT_EQ(message, QString::fromUtf8(c.message));
            EXPECT_TRUE(informative.contains(QString::fromUtf8(c.meanwhile))) << qPrintable(informative);
            EXPECT_TRUE(informative.endsWith(QStringLiteral("Détail\u202f: raison"))) << qPrintable(informative);
            // The settings group that holds the backups card.
            EXPECT_EQ(informative.contains(QStringLiteral("Réglages › Données › Sauvegardes")), withBackups) << qPrintable(informative);
            EXPECT_EQ(informative.contains(folder), withBackups);
        }
    }
}

// A full disk while the program runs: one notice, however many writes fail,
// never a modal question; it goes once a write passes, and comes back with the
// next fault.
TEST(StorageAlert, theControllerNoticesOncePerFaultUntilWritesPassAgain) {
    DatabaseScope scope;
    auto alerts = std::make_unique<CountingAlerts>();
    CountingAlerts* seen = alerts.get();
    AppController controller(false, std::move(alerts));
    Database* db = controller.database();
    ASSERT_TRUE(db);
    fillDisk(*db);
    EXPECT_TRUE(seen->messages.isEmpty());  // never from inside the failing call
    QCoreApplication::processEvents();
    EXPECT_EQ(seen->messages, QStringList{QStringLiteral("Le disque est plein\u202f: Orvalie ne peut plus enregistrer")});
    // SQLite's words come after a sentence in French.
    EXPECT_TRUE(seen->informatives.value(0).endsWith(QStringLiteral("Détail\u202f: Le disque est plein — database or disk is full")))
        << qPrintable(seen->informatives.value(0));
    EXPECT_EQ(seen->questions, 0);

    // A row changed in place is no sign of health (on a full disk it may pass),
    // nor is a failed statement inside a transaction.
    db->run(QStringLiteral("UPDATE client SET name = name WHERE id = (SELECT min(id) FROM client)"));
    EXPECT_THROW(db->transaction([&] { db->run(QStringLiteral("INSERT INTO client (name) VALUES (?)"), {QString(3000, QLatin1Char('y'))}); }),
                 DatabaseError);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen->closed, 0);

    freeDisk(*db);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen->closed, 1);

    fillDisk(*db);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen->messages.size(), 2) << "a new fault is told again";
    freeDisk(*db);
}

// The program's own notice blocks nothing: no modal window while it is up, and
// it closes itself once writes pass again.
TEST(StorageAlert, theNoticeIsNotModalAndGoesAway) {
    DatabaseScope scope;
    AppController controller(false);
    Database* db = controller.database();
    ASSERT_TRUE(db);
    fillDisk(*db);
    QCoreApplication::processEvents();
    QMessageBox* notice = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            notice = box;
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const QPointer<QMessageBox> watched(notice);

    freeDisk(*db);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!watched || !watched->isVisible());
}

}  // namespace
