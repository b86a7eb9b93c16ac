#include "import/LegacyMigration.h"

#include "platform/AppIdentity.h"
#include "platform/Log.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace LegacyMigration {
namespace {

constexpr const char* flag = "migratedFromPalmeo";

std::optional<Failure>& pending() {
    static std::optional<Failure> failure;
    return failure;
}

fs::path native(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }
QString fromNative(const fs::path& path) { return QFile::decodeName(QByteArray::fromStdString(path.string())); }

class CopyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void check(const std::error_code& ec, const fs::path& path) {
    if (ec)
        throw CopyError(path.string() + " : " + ec.message());
}

// Copies a file or a folder without following links (a link is left out); the
// source is only read.
void copyEntry(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(from, ec);
    check(ec, from);
    if (status.type() == fs::file_type::regular) {
        fs::copy_file(from, to, fs::copy_options::none, ec);
        check(ec, from);
    } else if (status.type() == fs::file_type::directory) {
        fs::create_directory(to, ec);
        check(ec, to);
        fs::directory_iterator it(from, ec);
        check(ec, from);
        for (const fs::directory_entry& e : it)
            copyEntry(e.path(), to / e.path().filename());
    }
}

QString targetName(const QString& name) {
    if (!name.startsWith(QLatin1String("palmeo.sqlite")))
        return name;
    return QString(name).replace(QStringLiteral("palmeo.sqlite"), QStringLiteral("orvalie.sqlite"));
}

// The main database file goes in last, after its side files, so it is never
// found without its log.
int order(const QString& name) {
    if (name == QLatin1String("orvalie.sqlite"))
        return 2;
    return name.startsWith(QLatin1String("orvalie.sqlite")) ? 1 : 0;
}

// Stages the copy beside the target, then renames it into place: a failure or
// an interruption leaves no half-copied entry. Throws CopyError.
void copyDataFolder(const Paths& paths) {
    const QFileInfo source(paths.source);
    if (!source.isDir() || source.isSymLink())
        return;
    const QString database = paths.target + QStringLiteral("/orvalie.sqlite");
    std::error_code ec;
    if (fs::symlink_status(native(database), ec).type() != fs::file_type::not_found)
        return;

    const QString parent = QFileInfo(paths.target).absolutePath();
    if (!QDir().mkpath(parent))
        throw CopyError(("dossier impossible : " + parent).toStdString());
    QTemporaryDir staging(parent + QStringLiteral("/.orvalie-reprise-XXXXXX"));
    if (!staging.isValid())
        throw CopyError(staging.errorString().toStdString());

    std::vector<QString> names;
    fs::directory_iterator it(native(paths.source), ec);
    check(ec, native(paths.source));
    for (const fs::directory_entry& entry : it) {
        const QString name = fromNative(entry.path().filename());
        const QString renamed = targetName(name);
        if (fs::symlink_status(native(paths.target + QLatin1Char('/') + renamed), ec).type() !=
            fs::file_type::not_found)
            continue;
        if (entry.symlink_status(ec).type() == fs::file_type::symlink)
            continue;
        copyEntry(entry.path(), native(staging.filePath(renamed)));
        names.push_back(renamed);
    }

    if (!QFileInfo::exists(paths.target)) {
        fs::rename(native(staging.path()), native(paths.target), ec);
        check(ec, native(paths.target));
        staging.setAutoRemove(false);
    } else {
        std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return order(a) < order(b); });
        for (const QString& name : names) {
            fs::rename(native(staging.filePath(name)), native(paths.target + QLatin1Char('/') + name), ec);
            check(ec, native(paths.target + QLatin1Char('/') + name));
        }
    }
    qCInfo(logMigration, "Données de Palmeo copiées vers Orvalie");
}

void copySettings(const Paths& paths, Settings& settings) {
    if (!QFileInfo(paths.sourceSettings).isFile())
        return;
    const QSettings former(paths.sourceSettings, QSettings::IniFormat);
    const QStringList keys = former.allKeys();
    for (const QString& key : keys)
        if (!settings.contains(key))
            settings.setValue(key, former.value(key));
    qCInfo(logMigration, "Réglages de Palmeo repris (%lld clés)", static_cast<long long>(keys.size()));
}

}  // namespace

Paths defaultPaths() {
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return {data + QStringLiteral("/Palmeo"), config + QStringLiteral("/Palmeo/palmeo.conf"),
            data + QStringLiteral("/Orvalie")};
}

void runIfNeeded() { runIfNeeded(defaultPaths(), Settings::standard(), AppIdentity::isOwn()); }

void runIfNeeded(const Paths& paths, Settings& settings, bool installedIdentity) {
    if (!installedIdentity || settings.boolValue(QString::fromLatin1(flag), false))
        return;
    try {
        copyDataFolder(paths);
    } catch (const std::exception& e) {
        // The flag stays unset: the next launch tries again while there is no database.
        const QString detail = QString::fromUtf8(e.what());
        qCCritical(logMigration, "Copie des données de Palmeo impossible : %s", qUtf8Printable(detail));
        pending() = Failure{
            QCoreApplication::translate("LegacyMigration", "Les données de Palmeo n'ont pas été reprises"),
            QCoreApplication::translate("LegacyMigration", "Elles sont intactes dans %1. Détail : ")
                    .arg(paths.source) + detail};
        copySettings(paths, settings);
        settings.sync();
        return;
    }
    copySettings(paths, settings);
    settings.setValue(QString::fromLatin1(flag), true);
    settings.sync();
}

std::optional<Failure> takeFailure() { return std::exchange(pending(), std::nullopt); }

}
