#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <exception>

// A storage failure: SQLite's message, "erreur inconnue", or the opening failure.
class DatabaseError : public std::exception {
public:
    // What the failure means for the data: the three that last until the user
    // acts (a file that refuses writes, a full disk, damaged pages), or another.
    enum class Fault { other, readOnly, full, damaged };

    explicit DatabaseError(QString description, Fault fault = Fault::other)
        : description_(std::move(description)), utf8_(description_.toUtf8()), fault_(fault) {}
    const QString& description() const { return description_; }
    Fault fault() const { return fault_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString description_;
    QByteArray utf8_;
    Fault fault_;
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
