#include "app/AppController.h"
#include "app/StorageAlert.h"
#include "platform/Settings.h"
#include "storage/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The running program's one alert when its database stops taking writes or
// reads as damaged.
namespace {

using Fault = DatabaseError::Fault;

class CountingAlerts final : public AppAlerts {
public:
    QStringList messages, informatives;
    int show(Style, const QString& message, const QString& informative, const QStringList&) override {
        messages << message;
        informatives << informative;
        return 0;
    }
    void openUrl(const QString&) override {}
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
    const QString folder = StorageAlert::backupsFolder(dir.filePath(QStringLiteral("orvalie.sqlite")));
    EXPECT_EQ(folder, dir.filePath(QStringLiteral("Sauvegardes")));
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
            EXPECT_EQ(informative.contains(QStringLiteral("Réglages › Sauvegardes")), withBackups) << qPrintable(informative);
            EXPECT_EQ(informative.contains(folder), withBackups);
        }
    }
}

// A full disk while the program runs: one alert, however many writes fail.
TEST(StorageAlert, theControllerAlertsOncePerFault) {
    QTemporaryDir dir;
    TemporarySettings settings;
    const QByteArray previous = qgetenv("ORVALIE_DB");
    qputenv("ORVALIE_DB", dir.filePath(QStringLiteral("orvalie.sqlite")).toUtf8());
    {
        auto alerts = std::make_unique<CountingAlerts>();
        CountingAlerts* seen = alerts.get();
        AppController controller(false, std::move(alerts));
        Database* db = controller.database();
        ASSERT_TRUE(db);
        const std::int64_t pages =
            db->query(QStringLiteral("PRAGMA page_count"), {}, [](const Row& r) { return r.int64(0); }).at(0);
        db->execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
        for (int i = 0; i < 500; ++i) {
            try {
                db->run(QStringLiteral("INSERT INTO client (name) VALUES (?)"), {QString(300, QLatin1Char('x'))});
            } catch (const DatabaseError&) {
            }
        }
        EXPECT_TRUE(seen->messages.isEmpty());  // never from inside the failing call
        QCoreApplication::processEvents();
        EXPECT_EQ(seen->messages, QStringList{QStringLiteral("Le disque est plein\u202f: Orvalie ne peut plus enregistrer")});
    }
    qputenv("ORVALIE_DB", previous);
}

}  // namespace
