#pragma once
#include <QDate>
#include <QString>

// The generated history that the history benchmark makes and the others read:
// one file per span, generator and day (today's rows depend on the day).
namespace HistoryFile {

// Changing the generator changes this, so older files are made again.
constexpr int generatorVersion = 2;

inline QString path(const QString& folder, int days, QDate day = QDate::currentDate()) {
    return folder + QStringLiteral("/history-%1d-v%2-%3.sqlite")
                        .arg(days)
                        .arg(generatorVersion)
                        .arg(day.toString(Qt::ISODate));
}

}
