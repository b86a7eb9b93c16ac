#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <exception>

// A storage failure: SQLite's message, "erreur inconnue", or the opening failure.
class DatabaseError : public std::exception {
public:
    explicit DatabaseError(QString description) : description_(std::move(description)), utf8_(description_.toUtf8()) {}
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString description_;
    QByteArray utf8_;
};

// The file was written by a newer version of the program; it is never opened.
class NewerDatabaseError : public DatabaseError {
public:
    static constexpr std::int64_t newestKnown = 9;
    explicit NewerDatabaseError(std::int64_t version)
        : DatabaseError(QStringLiteral("schema %1 > %2").arg(version).arg(newestKnown)), version_(version) {}
    std::int64_t version() const { return version_; }

private:
    std::int64_t version_;
};
