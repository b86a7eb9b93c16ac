#include "platform/linux/DesktopAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// A session bus that exists already; never one started on demand just to ask.
bool sessionBusPresent() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFile::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

// The portal wraps its answer in one or two variants, depending on its version.
QVariant unwrap(QVariant v) {
    while (v.userType() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}
}

DesktopAppearance::DesktopAppearance(QObject* parent) : SystemAppearance(parent) {
    if (const auto portal = readPortal())
        dark_ = *portal;
    else if (const auto gtk = readGtk())
        dark_ = *gtk;
    if (!sessionBusPresent())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                    SLOT(settingChanged(QString, QString, QDBusVariant)));
}

std::optional<bool> DesktopAppearance::fromColorScheme(const QVariant& value) {
    bool ok = false;
    const uint scheme = unwrap(value).toUInt(&ok);
    if (!ok)
        return std::nullopt;
    if (scheme == 1)
        return true;
    if (scheme == 2)
        return false;
    return std::nullopt;
}

std::optional<bool> DesktopAppearance::fromGtkThemeName(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n.isEmpty())
        return std::nullopt;
    return n.endsWith(QLatin1String("-dark")) || n.endsWith(QLatin1String(":dark")) ||
           n.endsWith(QLatin1String("_dark"));
}

std::optional<bool> DesktopAppearance::fromGtkSettings(const QString& iniText) {
    std::optional<bool> preferDark;
    std::optional<bool> fromTheme;
    const QStringList lines = iniText.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("gtk-application-prefer-dark-theme"))
            preferDark = value == QLatin1String("1") || value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        else if (key == QLatin1String("gtk-theme-name"))
            fromTheme = fromGtkThemeName(value);
    }
    if (preferDark && *preferDark)
        return true;
    if (fromTheme)
        return fromTheme;
    return preferDark;
}

std::optional<bool> DesktopAppearance::readPortal() const {
    if (!sessionBusPresent())
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       QStringLiteral("Read"));
    call << appearanceGroup << colorSchemeKey;
    // A missing portal must not hold up the start of the program.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 500);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariant value = unwrap(reply.arguments().constFirst());
    bool ok = false;
    value.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    // "No preference" is an answer too: light, as the desktop itself shows.
    return fromColorScheme(value).value_or(false);
}

std::optional<bool> DesktopAppearance::readGtk() {
    if (const auto env = fromGtkThemeName(qEnvironmentVariable("GTK_THEME")))
        return env;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const char* folder : {"gtk-4.0", "gtk-3.0"}) {
        QFile file(QDir(config).filePath(QLatin1String(folder) + QLatin1String("/settings.ini")));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        if (const auto found = fromGtkSettings(QString::fromUtf8(file.readAll())))
            return found;
    }
    return std::nullopt;
}

void DesktopAppearance::settingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
    if (group != appearanceGroup || key != colorSchemeKey)
        return;
    set(fromColorScheme(value.variant()).value_or(false));
}

void DesktopAppearance::set(bool dark) {
    if (dark == dark_)
        return;
    dark_ = dark;
    Q_EMIT changed();
}
