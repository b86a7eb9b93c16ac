#include "platform/linux/XdgAutostart.h"

#include "platform/AppIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

XdgAutostart::XdgAutostart(QString program) : program_(std::move(program)) {}

QString XdgAutostart::filePath() const {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/") + AppIdentity::running() + QStringLiteral(".desktop");
}

QString XdgAutostart::quoteExec(const QString& program) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool plain = !program.isEmpty();
    for (const QChar c : program)
        if (reserved.contains(c))
            plain = false;
    QString exec;
    if (plain) {
        exec = program;
    } else {
        // Inside double quotes, ", `, $ and \ are escaped with a backslash.
        exec = QStringLiteral("\"");
        for (const QChar c : program) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                exec.append(QLatin1Char('\\'));
            exec.append(c);
        }
        exec.append(QLatin1Char('"'));
    }
    // "%" starts a field code; a literal one is doubled.
    exec.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The value itself is a string of the key file: its backslashes are escaped once more.
    exec.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return exec;
}

QString XdgAutostart::entryText(const QString& program) {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Orvalie\n"
                          "Exec=%1\n"
                          "Icon=orvalie\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(quoteExec(program));
}

bool XdgAutostart::opensAtLogin() {
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // The desktop's own settings switch an entry off without removing it.
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(4096).trimmed().toLower();
        if (line == "hidden=true" || line == "x-gnome-autostart-enabled=false")
            return false;
    }
    return true;
}

std::optional<QString> XdgAutostart::setOpensAtLogin(bool enabled) {
    const QString path = filePath();
    // The caller logs the refusal with the message it shows.
    auto refuse = [](const QString& why) -> std::optional<QString> {
        return QCoreApplication::translate("Platform", "Le système a refusé : %1").arg(why);
    };
    if (!enabled) {
        QFile file(path);
        if (file.exists() && !file.remove())
            return refuse(file.errorString());
        return std::nullopt;
    }
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        return refuse(QCoreApplication::translate("Platform", "impossible de créer le dossier %1").arg(dir));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return refuse(file.errorString());
    const QString program = program_.isEmpty() ? QCoreApplication::applicationFilePath() : program_;
    file.write(entryText(program).toUtf8());
    if (!file.commit())
        return refuse(file.errorString());
    return std::nullopt;
}
