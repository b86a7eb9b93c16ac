#include "platform/linux/DisplayPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

namespace {

// The value of a Qt option given as "-name value" or "--name value"; the last
// one counts, as for Qt.
QString option(const QStringList& arguments, const QString& name) {
    QString value;
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == QLatin1Char('-') + name || arguments[i] == QLatin1String("--") + name)
            value = arguments[++i];
    return value;
}

bool isWayland(const QString& platform) { return platform.startsWith(QLatin1String("wayland")); }

// Where a Wayland client connects: WAYLAND_DISPLAY, a name in the runtime
// folder or a path, "wayland-0" when unset.
QString waylandSocket(const QProcessEnvironment& env) {
    QString name = env.value(QStringLiteral("WAYLAND_DISPLAY"));
    if (name.isEmpty())
        name = QStringLiteral("wayland-0");
    if (QDir::isAbsolutePath(name))
        return name;
    return env.value(QStringLiteral("XDG_RUNTIME_DIR")) + QLatin1Char('/') + name;
}

// The package of Debian that brings a platform's plugin.
QString package(const QString& platform) {
    if (isWayland(platform))
        return QStringLiteral("qt6-wayland");
    if (platform == QLatin1String("xcb"))
        return QStringLiteral("libqt6gui6");
    return {};
}

}

QStringList DisplayPlatform::wanted(const QProcessEnvironment& env, const QStringList& arguments) {
    QString asked = option(arguments, QStringLiteral("platform"));
    if (asked.isEmpty())
        asked = env.value(QStringLiteral("QT_QPA_PLATFORM"));
    QStringList out;
    if (!asked.isEmpty()) {
        // "name:option=value;other": the names, in order.
        for (const QString& item : asked.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString name = item.section(QLatin1Char(':'), 0, 0).trimmed();
            if (!name.isEmpty() && !out.contains(name))
                out.append(name);
        }
        return out;
    }
    if (!env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
        env.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland"))
        out.append(QStringLiteral("wayland"));
    out.append(QStringLiteral("xcb"));
    return out;
}

QStringList DisplayPlatform::installed(const QProcessEnvironment& env, const QStringList& arguments) {
    QStringList folders;
    QString direct = option(arguments, QStringLiteral("platformpluginpath"));
    if (direct.isEmpty())
        direct = env.value(QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH"));
    if (!direct.isEmpty())
        folders.append(direct);
    for (const QString& path : env.value(QStringLiteral("QT_PLUGIN_PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders.append(path + QStringLiteral("/platforms"));
    folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    QStringList out;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.so")}, QDir::Files)) {
            // The plugin's metadata is read from the file; nothing of it runs.
            const QJsonObject data =
                QPluginLoader(file.absoluteFilePath()).metaData().value(QStringLiteral("MetaData")).toObject();
            for (const QJsonValue& key : data.value(QStringLiteral("Keys")).toArray())
                if (!out.contains(key.toString().toLower()))
                    out.append(key.toString().toLower());
        }
    }
    return out;
}

std::vector<DisplayPlatform::Refusal> DisplayPlatform::refusals(const QStringList& wanted, const QStringList& installed,
                                                               const QProcessEnvironment& env) {
    std::vector<Refusal> out;
    for (const QString& platform : wanted) {
        if (!installed.contains(platform.toLower()))
            out.push_back({platform, Refusal::Why::notInstalled, {}});
        else if (isWayland(platform) && env.value(QStringLiteral("WAYLAND_SOCKET")).isEmpty() &&
                 !QFileInfo::exists(waylandSocket(env)))
            out.push_back({platform, Refusal::Why::noWaylandDisplay, waylandSocket(env)});
        else if (platform == QLatin1String("xcb") && env.value(QStringLiteral("DISPLAY")).isEmpty())
            out.push_back({platform, Refusal::Why::noX11Display, {}});
        else
            return {};
    }
    return out;
}

std::vector<DisplayPlatform::Refusal> DisplayPlatform::refusals(const QProcessEnvironment& env,
                                                               const QStringList& arguments) {
    return refusals(wanted(env, arguments), installed(env, arguments), env);
}

QString DisplayPlatform::explanation(const std::vector<Refusal>& refusals) {
    QString text = QCoreApplication::translate("Platform", "Orvalie ne peut pas s'afficher :");
    for (const Refusal& r : refusals) {
        QString reason;
        switch (r.why) {
        case Refusal::Why::notInstalled:
            reason = package(r.platform).isEmpty()
                ? QCoreApplication::translate("Platform", "le module d'affichage « %1 » de Qt n'est pas installé")
                      .arg(r.platform)
                : QCoreApplication::translate("Platform",
                                              "le module d'affichage « %1 » de Qt n'est pas installé "
                                              "(paquet %2)")
                      .arg(r.platform, package(r.platform));
            break;
        case Refusal::Why::noWaylandDisplay:
            reason = QCoreApplication::translate("Platform", "aucun affichage Wayland en %1").arg(r.where);
            break;
        case Refusal::Why::noX11Display:
            reason = QCoreApplication::translate("Platform", "aucun affichage X11 (DISPLAY est vide)");
            break;
        }
        text += QStringLiteral("\n  - ") + reason;
    }
    return text;
}
