#include "platform/linux/GnomeShellBridge.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(logGnome, "orvalie.platform.gnome")

namespace {

const QString shellService = QStringLiteral("org.gnome.Shell");
const QString objectPath = QStringLiteral("/app/orvalie/FrontWindow");
const QString interfaceName = QStringLiteral("app.orvalie.FrontWindow");
// Calls made at each tick, which the recorder waits for.
constexpr int callTimeoutMs = 500;
// The question whether the extension is there waits for nobody: the Shell may
// take its time (a login, a loaded machine) without being called missing.
constexpr int probeTimeoutMs = 10 * 1000;
// While the extension is missing it is asked for again at most this often.
constexpr qint64 probeEveryMs = 10 * 1000;
constexpr qsizetype maxText = 4096;

std::optional<QString> runProgram(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(3000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(1000);
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// An error that says nothing of the extension: the Shell (or the bus) did not
// answer in time.
bool unanswered(const QDBusMessage& reply) {
    switch (QDBusError(reply).type()) {
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
        return true;
    default:
        return false;
    }
}

}  // namespace

GnomeShellBridge::GnomeShellBridge(QDBusConnection bus, ReportedFrontWindow& front, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), front_(front) {
    // Signals are matched to the current owner of the Shell's name: no other
    // client of the bus can speak for the extension.
    bus_.connect(shellService, objectPath, interfaceName, QStringLiteral("FrontChanged"), this,
                 SLOT(frontChanged(QString, QString, QString, uint)));
    bus_.connect(shellService, objectPath, interfaceName, QStringLiteral("WindowClosed"), this,
                 SLOT(windowClosed(QString)));
    watcher_ = new QDBusServiceWatcher(shellService, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        front_.show(std::nullopt);
        setAnswer(Answer::none);
        probe();
    });
    probe();
}

void GnomeShellBridge::probe() {
    if (probing_)
        return;
    probing_ = true;
    lastProbe_.start();
    const QDBusMessage call = QDBusMessage::createMethodCall(shellService, objectPath, interfaceName, QStringLiteral("Front"));
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, probeTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        probed(w->reply());
        w->deleteLater();
    });
}

void GnomeShellBridge::probed(const QDBusMessage& reply) {
    probing_ = false;
    const QVariantList args = reply.arguments();
    if (reply.type() == QDBusMessage::ReplyMessage && args.size() == 4) {
        frontChanged(args[0].toString(), args[1].toString(), args[2].toString(), args[3].toUInt());
        return;
    }
    // Unanswered, the question is asked again at the next look; an answer
    // without the extension (no such object, or another form) is final.
    if (!unanswered(reply))
        setAnswer(Answer::missing);
}

void GnomeShellBridge::setAnswer(Answer answer) {
    if (answer == answer_)
        return;
    answer_ = answer;
    if (answer == Answer::loaded)
        qCInfo(logGnome, "Extension GNOME Shell active");
    else if (answer == Answer::missing)
        qCInfo(logGnome, "Extension GNOME Shell absente : la fenêtre au premier plan n'est pas lue");
    Q_EMIT answerChanged();
}

GnomeShellBridge::Answer GnomeShellBridge::answer() {
    if (!probing_ && (answer_ == Answer::none || (answer_ == Answer::missing && lastProbe_.elapsed() >= probeEveryMs)))
        probe();
    return answer_;
}

Availability GnomeShellBridge::availability(DesktopExtension& extension) {
    if (answer() != Answer::missing)
        return Availability::yes();
    return Availability::no(DesktopExtension::missingText(extension.state()));
}

void GnomeShellBridge::frontChanged(const QString& key, const QString& appId, const QString& title, uint pid) {
    setAnswer(Answer::loaded);
    if (key.isEmpty()) {
        front_.show(std::nullopt);
        return;
    }
    front_.show(WindowReport{key.left(maxText), appId.left(maxText), title.left(maxText), qint64(pid)});
}

void GnomeShellBridge::windowClosed(const QString& key) { front_.closed(key); }

std::vector<WindowReport> GnomeShellBridge::windows() {
    std::vector<WindowReport> out;
    if (answer_ != Answer::loaded)
        return out;
    const QDBusMessage call = QDBusMessage::createMethodCall(shellService, objectPath, interfaceName, QStringLiteral("Windows"));
    const QDBusMessage reply = bus_.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return out;
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    if (list.currentSignature() != QLatin1String("a(ssu)"))
        return out;
    list.beginArray();
    while (!list.atEnd() && out.size() < 1000) {
        WindowReport w;
        uint pid = 0;
        list.beginStructure();
        list >> w.key >> w.appId >> pid;
        list.endStructure();
        w.pid = pid;
        out.push_back(w);
    }
    list.endArray();
    return out;
}

std::optional<double> GnomeShellBridge::idleSeconds() {
    const QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                                                             QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
                                                             QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                                                             QStringLiteral("GetIdletime"));
    const QDBusMessage reply = bus_.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    bool ok = false;
    const qulonglong ms = reply.arguments().constFirst().toULongLong(&ok);
    return ok ? std::optional<double>(double(ms) / 1000.0) : std::nullopt;
}

bool GnomeShellBridge::hasIdleMonitor() {
    return bus_.interface() && bus_.interface()->isServiceRegistered(QStringLiteral("org.gnome.Mutter.IdleMonitor")).value();
}

// ---- the extension ----------------------------------------------------------

GnomeShellExtension::GnomeShellExtension(GnomeShellBridge* bridge, QDBusConnection bus, QString dataHome,
                                         QStringList systemDirs, Runner run)
    : bridge_(bridge), bus_(std::move(bus)), dataHome_(std::move(dataHome)), systemDirs_(std::move(systemDirs)),
      run_(run ? std::move(run) : Runner(runProgram)) {}

QStringList GnomeShellExtension::shippedFiles() {
    return {QStringLiteral("metadata.json"), QStringLiteral("extension.js")};
}

QString GnomeShellExtension::userFolder() const {
    return dataHome_ + QStringLiteral("/gnome-shell/extensions/") + QLatin1String(GnomeShellBridge::uuid);
}

bool GnomeShellExtension::filesPresent() const {
    QStringList folders{userFolder()};
    for (const QString& dir : systemDirs_)
        folders << dir + QStringLiteral("/gnome-shell/extensions/") + QLatin1String(GnomeShellBridge::uuid);
    for (const QString& folder : folders)
        if (QFileInfo::exists(folder + QStringLiteral("/metadata.json")))
            return true;
    return false;
}

QStringList GnomeShellExtension::parseStringList(const QString& text) {
    QStringList out;
    // Items are single-quoted (or double-quoted when they hold a quote), with
    // backslash escapes.
    static const QRegularExpression item(QStringLiteral(R"re('((?:[^'\\]|\\.)*)'|"((?:[^"\\]|\\.)*)")re"));
    for (auto it = item.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString value = m.captured(1).isNull() ? m.captured(2) : m.captured(1);
        static const QRegularExpression escape(QStringLiteral(R"(\\(.))"));
        value.replace(escape, QStringLiteral("\\1"));
        out << value;
    }
    return out;
}

QString GnomeShellExtension::formatStringList(const QStringList& list) {
    QStringList quoted;
    for (QString v : list) {
        v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        v.replace(QLatin1Char('\''), QLatin1String("\\'"));
        quoted << QLatin1Char('\'') + v + QLatin1Char('\'');
    }
    return QLatin1Char('[') + quoted.join(QLatin1String(", ")) + QLatin1Char(']');
}

std::optional<QStringList> GnomeShellExtension::enabledList() {
    if (enabled_ && enabledAge_.isValid() && enabledAge_.elapsed() < 60 * 1000)
        return enabled_;
    enabled_.reset();
    const std::optional<QString> out = run_(QStringLiteral("gsettings"),
                                            {QStringLiteral("get"), QStringLiteral("org.gnome.shell"),
                                             QStringLiteral("enabled-extensions")});
    if (!out)
        return std::nullopt;
    enabled_ = parseStringList(*out);
    enabledAge_.start();
    return enabled_;
}

DesktopExtension::State GnomeShellExtension::state() {
    if (bridge_ && bridge_->active())
        return State::active;
    if (!filesPresent())
        return State::notInstalled;
    const std::optional<QStringList> enabled = enabledList();
    return enabled && enabled->contains(QLatin1String(GnomeShellBridge::uuid)) ? State::enabled : State::installed;
}

bool GnomeShellExtension::enableThroughShell() {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell.Extensions"),
                                                       QStringLiteral("/org/gnome/Shell/Extensions"),
                                                       QStringLiteral("org.gnome.Shell.Extensions"),
                                                       QStringLiteral("EnableExtension"));
    call << QString::fromLatin1(GnomeShellBridge::uuid);
    const QDBusMessage reply = bus_.call(call, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

bool GnomeShellExtension::install(QString* error) {
    enabled_.reset();
    const QString folder = userFolder();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QCoreApplication::translate("Platform", "dossier %1 non créé").arg(folder);
        return false;
    }
    for (const QString& name : shippedFiles()) {
        const QString target = folder + QLatin1Char('/') + name;
        QFile::remove(target);
        if (!QFile::copy(QStringLiteral(":/gnome-shell-extension/%1/%2").arg(QLatin1String(GnomeShellBridge::uuid), name), target)) {
            if (error)
                *error = QCoreApplication::translate("Platform", "%1 non écrit").arg(target);
            return false;
        }
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // The Shell enables an extension it already knows; one installed during
    // this session is only known at the next login, so the setting is written.
    if (enableThroughShell())
        return true;
    std::optional<QStringList> enabled = enabledList();
    if (!enabled) {
        if (error)
            *error = QCoreApplication::translate("Platform", "gsettings n'a pas répondu");
        return false;
    }
    if (enabled->contains(QLatin1String(GnomeShellBridge::uuid)))
        return true;
    enabled->append(QString::fromLatin1(GnomeShellBridge::uuid));
    if (!run_(QStringLiteral("gsettings"), {QStringLiteral("set"), QStringLiteral("org.gnome.shell"),
                                            QStringLiteral("enabled-extensions"), formatStringList(*enabled)})) {
        if (error)
            *error = QCoreApplication::translate("Platform", "gsettings n'a pas enregistré l'extension");
        return false;
    }
    enabled_.reset();
    return true;
}
