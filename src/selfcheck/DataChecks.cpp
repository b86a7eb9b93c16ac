#include "selfcheck/DataChecks.h"

#include "capture/SystemAccess.h"
#include "classification/Catalog.h"
#include "import/Backups.h"
#include "platform/Clock.h"
#include "selfcheck/SelfCheck.h"
#include "storage/ActivityStore.h"
#include "storage/Database.h"
#include "storage/Format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <algorithm>
#include <memory>

namespace CommandLineTools {
namespace {

using Check = std::function<void(const QString&, bool)>;

Activity appActivity(const QString& name, double start, double end) {
    Activity a;
    a.start = start;
    a.end = end;
    a.appName = name;
    a.kind = Activity::Kind::app;
    return a;
}

constexpr double distantPast = -1e12;
constexpr double distantFuture = 1e12;

QStringList names(const QString& path) {
    Database db(path);
    ActivityStore store(db);
    store.refresh();
    QStringList list;
    for (const Activity& a : store.activities(distantPast, distantFuture))
        list << a.appName;
    std::sort(list.begin(), list.end());
    return list;
}

void removeDatabase(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

// What a crash leaves on disk: the files of a database still open, copied as they are.
QString crashCopy(const QString& root, const QString& live, const QString& into) {
    const QString target = root + QLatin1Char('/') + into + QStringLiteral("/orvalie.sqlite");
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(live + suffix) && !QFile::copy(live + suffix, target + suffix))
            throw DatabaseError(QStringLiteral("copie impossible : ") + live + suffix);
    return target;
}

}  // namespace

void testRestore(const Check& check) {
    const QString root = SelfCheck::temporaryPath(QStringLiteral("restore"), QString());
    struct Cleanup {
        QString root;
        ~Cleanup() { QDir(root).removeRecursively(); }
    } cleanup{root};
    for (const QString& sub : {QStringLiteral("live"), QStringLiteral("a"), QStringLiteral("b")})
        if (!QDir().mkpath(root + QLatin1Char('/') + sub))
            throw DatabaseError(QStringLiteral("dossier impossible : ") + root + QLatin1Char('/') + sub);
    const QString live = root + QStringLiteral("/live/orvalie.sqlite");
    const QString folder = root + QStringLiteral("/Sauvegardes");
    const double base = Format::calendar().startOfDay(Clock::shared().now()) + 32400;

    Database db(live);
    ActivityStore store(db);
    store.refresh();
    store.insert(appActivity(QStringLiteral("Avant sauvegarde"), base, base + 600));
    const std::optional<QString> backup = Backups::dailyIfNeeded(db, folder, Clock::shared().now());
    if (!backup) {
        check(QStringLiteral("Restauration : sauvegarde du jour écrite"), false);
        return;
    }
    store.insert(appActivity(QStringLiteral("Dernière écriture"), base + 600, base + 1200));
    const qint64 walSize = QFileInfo(live + QStringLiteral("-wal")).size();
    check(QStringLiteral("Restauration : la dernière écriture est encore dans -wal (%1 octets)").arg(walSize),
          walSize > 0);

    const QStringList both = {QStringLiteral("Avant sauvegarde"), QStringLiteral("Dernière écriture")};
    const QString a = crashCopy(root, live, QStringLiteral("a"));
    Backups::requestRestore(*backup, a, folder);
    const Backups::RestoreResult restored = Backups::applyPendingRestore(a, Clock::shared().now(), Backups::defaultCopy, folder);
    if (restored.kind == Backups::RestoreResult::Kind::restored) {
        check(QStringLiteral("Restauration : la base mise de côté garde la dernière écriture (avec son -wal)"),
              names(restored.aside) == both);
        check(QStringLiteral("Restauration : la base restaurée est la sauvegarde"),
              names(a) == QStringList{QStringLiteral("Avant sauvegarde")});
        check(QStringLiteral("Restauration réussie : pas d'alerte au lancement"), !Backups::takeRestoreFailure(a));
    } else {
        check(QStringLiteral("Restauration : effectuée (") + restored.text() + QLatin1Char(')'), false);
    }

    const QString b = crashCopy(root, live, QStringLiteral("b"));
    Backups::requestRestore(*backup, b, folder);
    const auto failingCopy = [](const QString&, const QString&) { throw Backups::FileError(QStringLiteral("CopyFailed")); };
    const Backups::RestoreResult failed = Backups::applyPendingRestore(b, Clock::shared().now(), failingCopy, folder);
    const QStringList listed = QDir(root + QStringLiteral("/b")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const bool nothingAside = std::none_of(listed.begin(), listed.end(), [](const QString& n) {
        return n.startsWith(QLatin1String("orvalie-avant-restauration"));
    });
    check(QStringLiteral("Copie impossible : échec signalé, fichiers d'origine remis en place (-wal compris)"),
          failed.kind == Backups::RestoreResult::Kind::failed && QFileInfo::exists(b + QStringLiteral("-wal")) &&
              nothingAside);
    const bool once = Backups::takeRestoreFailure(b).has_value();
    check(QStringLiteral("Copie impossible : alerte au lancement, une seule fois"), once && !Backups::takeRestoreFailure(b));
    check(QStringLiteral("Copie impossible : les données d'origine sont intactes"), names(b) == both);
    check(QStringLiteral("Copie impossible : pas de nouvelle tentative au lancement suivant"),
          Backups::applyPendingRestore(b, Clock::shared().now(), Backups::defaultCopy, folder) ==
              Backups::RestoreResult{});
}

int testData() {
    SelfCheck c;
    const auto check = [&c](const QString& label, bool passed) { c.check(label, passed); };
    QString newer;
    try {
        const QString path = SelfCheck::temporaryPath(QStringLiteral("data"), QStringLiteral(".sqlite"));
        newer = SelfCheck::temporaryPath(QStringLiteral("newer"), QStringLiteral(".sqlite"));
        Database db(path);
        ActivityStore store(db);
        store.refresh();
        Catalog catalog(&db);
        const double today = Format::calendar().startOfDay(Clock::shared().now());
        const double yesterday = today - 86400;
        const std::int64_t t = store.insert(appActivity(QStringLiteral("Xcode"), today + 3600, today + 7200));
        store.insert(appActivity(QStringLiteral("Mail"), yesterday + 3600, yesterday + 7200));
        std::optional<std::int64_t> firstCategory;
        if (!catalog.categories().empty())
            firstCategory = catalog.categories().front().id;
        catalog.assign({t}, std::nullopt, firstCategory, QStringLiteral("manual"));

        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(SystemAccess::exportJSON(db), &parseError);
        if (parseError.error != QJsonParseError::NoError)
            throw DatabaseError(parseError.errorString());
        const QJsonObject tables = doc.object().value(QStringLiteral("tables")).toObject();
        const auto rows = [&](const char* name) {
            const QJsonValue v = tables.value(QLatin1String(name));
            return v.isArray() ? v.toArray().size() : -1;
        };
        c.check(QStringLiteral("Export JSON : 2 activités, %1 catégories, 1 affectation")
                    .arg(Catalog::defaultCategories().size()),
                doc.isObject() && rows("activity") == 2 && rows("category") == 10 && rows("assignment") == 1);

        SystemAccess::erase(SystemAccess::EraseScope::today(), db);
        QStringList left;
        for (const Activity& a : store.activities(distantPast, distantFuture))
            left << a.appName;
        std::int64_t assignments = -1;
        db.forEachRow(QStringLiteral("SELECT COUNT(*) FROM assignment"), {},
                      [&](const Row& r) { assignments = r.int64(0); });
        c.check(QStringLiteral("Effacer aujourd'hui : reste l'activité d'hier, plus d'affectation"),
                left == QStringList{QStringLiteral("Mail")} && assignments == 0);

        SystemAccess::erase(SystemAccess::EraseScope::everything(), db);
        c.check(QStringLiteral("Effacer tout : plus aucune activité, catégories conservées"),
                store.activities(distantPast, distantFuture).empty() && !catalog.categories().empty());

        testRestore(check);

        {
            Database made(newer);
            made.execute(QStringLiteral("PRAGMA user_version = 10"));
        }
        QFile file(newer);
        if (!file.open(QIODevice::ReadOnly))
            throw DatabaseError(file.errorString());
        const QByteArray before = file.readAll();
        file.close();
        bool refused = false;
        try {
            Database again(newer);
        } catch (const NewerDatabaseError&) {
            refused = true;
        }
        QByteArray after;
        if (file.open(QIODevice::ReadOnly))
            after = file.readAll();
        const QFileInfo wal(newer + QStringLiteral("-wal"));
        c.check(QStringLiteral("Base d'une version plus récente : refusée, fichier intact"),
                refused && after == before && !before.isEmpty() && (!wal.exists() || wal.size() == 0));
        removeDatabase(newer);
    } catch (const std::exception& e) {
        if (!newer.isEmpty())
            removeDatabase(newer);
        return SelfCheck::setupFailure(QString::fromUtf8(e.what()));
    }
    return c.exitStatus();
}

}
