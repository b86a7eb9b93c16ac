#pragma once
#include "storage/Database.h"

#include <QTemporaryDir>
#include <memory>

// A database in a fresh temporary folder, removed with the fixture.
class TempDatabase {
public:
    TempDatabase();
    QString path() const { return dir_.filePath(QStringLiteral("orvalie.sqlite")); }
    QString folder() const { return dir_.path(); }
    Database& db() { return *db_; }
    // Opens the file again, as a new launch would.
    Database& reopen();

private:
    QTemporaryDir dir_;
    std::unique_ptr<Database> db_;
};
