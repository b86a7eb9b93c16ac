#include "settings/DataErasing.h"

#include "storage/Database.h"
#include "storage/DatabaseError.h"
#include "storage/Format.h"
#include "storage/ProgramCalendar.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimeZone>

namespace {
QString tr(const char* text) { return QCoreApplication::translate("DataErasing", text); }
}

namespace DataErasing {

const QList<Choice>& choices() {
    static const QList<Choice> list{Choice::today, Choice::range, Choice::everything};
    return list;
}

QString label(Choice choice) {
    switch (choice) {
    case Choice::today: return tr("Aujourd'hui");
    case Choice::range: return tr("Une période");
    case Choice::everything: return tr("Tout");
    }
    return {};
}

QString confirmWord() { return tr("EFFACER"); }

bool canErase(Choice choice, const QString& typed) { return choice != Choice::everything || typed == confirmWord(); }

std::optional<SystemAccess::EraseScope> scope(Choice choice, const QDate& from, const QDate& to) {
    switch (choice) {
    case Choice::today: return SystemAccess::EraseScope::today();
    case Choice::everything: return SystemAccess::EraseScope::everything();
    case Choice::range: {
        if (!from.isValid() || !to.isValid() || from > to)
            return std::nullopt;
        const ProgramCalendar calendar = Format::calendar();
        return SystemAccess::EraseScope::range(calendar.startOfDay(from), calendar.startOfDay(to));
    }
    }
    return std::nullopt;
}

QDate lastDayAfterMoving(const QDate& from, const QDate& to) { return to < from ? from : to; }

QString exportFileName(double now) {
    const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(now * 1000), QTimeZone::utc()).date();
    return QStringLiteral("Orvalie-export-") + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".json");
}

QString explanation(bool syncOn) {
    return syncOn ? tr("Les activités, leurs corrections, les sessions de focus et les pauses sont supprimées. Vos "
                       "clients, projets, catégories et règles sont conservés. C'est définitif, et cela s'applique aussi "
                       "à vos autres ordinateurs synchronisés.")
                  : tr("Les activités, leurs corrections, les sessions de focus et les pauses sont supprimées. Vos "
                       "clients, projets, catégories et règles sont conservés. C'est définitif.");
}

QString exportTo(const QString& path, Database* db) {
    if (!db)
        return tr("Base de données indisponible.");
    QString failure;
    try {
        const QByteArray json = SystemAccess::exportJSON(*db);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
            failure = file.errorString();
    } catch (const DatabaseError& e) {
        failure = e.description();
    }
    if (!failure.isEmpty())
        return tr("Export impossible : %1").arg(failure);
    return tr("Données exportées dans %1.").arg(QFileInfo(path).fileName());
}

Outcome erase(Choice choice, const QDate& from, const QDate& to, Database* db) {
    if (!db)
        return {tr("Base de données indisponible."), false};
    const std::optional<SystemAccess::EraseScope> what = scope(choice, from, to);
    if (!what)
        return {tr("Période vide : le premier jour vient après le dernier."), false};
    try {
        SystemAccess::eraseRows(*what, *db);
    } catch (const DatabaseError& e) {
        return {tr("Effacement impossible : %1").arg(e.description()), false};
    }
    if (choice == Choice::everything) {
        try {
            SystemAccess::compact(*db);
        } catch (const DatabaseError& e) {
            return {tr("Données effacées ; compactage impossible : %1").arg(e.description()), true};
        }
    }
    return {tr("Données effacées."), true};
}

}
