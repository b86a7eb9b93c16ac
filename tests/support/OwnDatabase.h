#pragma once
#include <QTemporaryDir>
#include <QtGlobal>

// The program's database in a folder of the test's own (ORVALIE_DB) for as long
// as it lives; the former value is put back after.
class OwnDatabase {
public:
    OwnDatabase() : previous_(qgetenv("ORVALIE_DB")) {
        qputenv("ORVALIE_DB", folder_.filePath(QStringLiteral("orvalie.sqlite")).toUtf8());
    }
    ~OwnDatabase() { qputenv("ORVALIE_DB", previous_); }
    OwnDatabase(const OwnDatabase&) = delete;
    OwnDatabase& operator=(const OwnDatabase&) = delete;

private:
    QTemporaryDir folder_;
    QByteArray previous_;
};
