#include "platform/linux/KWinScriptBridge.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(logKWin, "orvalie.platform.kwin")

namespace {

const QString kwinService = QStringLiteral("org.kde.KWin");
constexpr int callTimeoutMs = 2000;
// Bounds on what one report may carry.
constexpr qsizetype maxText = 4096;
constexpr qsizetype maxWindows = 1000;

// The script KWin runs: KWin 5 names windows "clients", KWin 6 "windows".
const char scriptTemplate[] = R"JS(// Orvalie: tells Orvalie which window is in front.
const service = "@SERVICE@";
const token = "@TOKEN@";
function send(message) {
    message.token = token;
    callDBus(service, "/app/orvalie/KWinWindows", "app.orvalie.KWinWindows", "Report", JSON.stringify(message));
}
function describe(w) {
    if (!w)
        return null;
    return {key: String(w.internalId), appId: String(w.desktopFileName || w.resourceClass || ""),
            title: String(w.caption || ""), pid: Number(w.pid) || 0};
}
// The same window may reach a script as several wrappers (KWin 5.27 after
// another script activated it): windows are told apart by their id.
function same(a, b) {
    return !!a && !!b && String(a.internalId) === String(b.internalId);
}
function all() {
    return workspace.windowList ? workspace.windowList() : workspace.clientList();
}
function sendWindows() {
    send({event: "windows", windows: all().filter(function (w) { return w.normalWindow && !w.skipTaskbar; }).map(describe)});
}
let front = null;
let left = null;
function activated(w) {
    if (!w && front)
        left = front;
    if (w)
        left = null;
    front = w || null;
    send({event: "active", window: describe(front)});
}
function watch(w) {
    w.captionChanged.connect(function () {
        if (same(w, front))
            send({event: "active", window: describe(w)});
    });
}
function added(w) {
    watch(w);
    sendWindows();
}
function removed(w) {
    if (same(w, front) || same(w, left)) {
        send({event: "closed", key: String(w.internalId)});
        if (same(w, front))
            front = null;
        left = null;
    }
    sendWindows();
}
(workspace.windowActivated || workspace.clientActivated).connect(activated);
(workspace.windowAdded || workspace.clientAdded).connect(added);
(workspace.windowRemoved || workspace.clientRemoved).connect(removed);
all().forEach(watch);
sendWindows();
activated(workspace.activeWindow !== undefined ? workspace.activeWindow : workspace.activeClient);
)JS";

// KWin's caption carries what KWin adds to the window's own title: " <@host>"
// and a left-to-right mark for a remote X11 client, " <2>" on a second window
// of the same title (with the mark for an X11 client, without for a Wayland
// one).
QString ownTitle(QString caption) {
    static const QRegularExpression added(QStringLiteral("(?: <@[^<>]*>\\x{200E})?(?: <\\d+>\\x{200E}?)?$"));
    return caption.remove(added);
}

std::optional<WindowReport> windowFrom(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    if (!o.value(QLatin1String("key")).isString())
        return std::nullopt;
    WindowReport w;
    w.key = o.value(QLatin1String("key")).toString().left(maxText);
    w.appId = o.value(QLatin1String("appId")).toString().left(maxText);
    w.title = ownTitle(o.value(QLatin1String("title")).toString()).left(maxText);
    const double pid = o.value(QLatin1String("pid")).toDouble();
    w.pid = pid > 0 && pid < 4194305 ? qint64(pid) : 0;
    return w;
}

// Compares in a time that does not depend on where the texts differ.
bool sameToken(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    if (x.size() != y.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < x.size(); ++i)
        diff |= static_cast<unsigned char>(x[i] ^ y[i]);
    return diff == 0;
}

}  // namespace

std::optional<KWinReport> KWinReport::parse(const QString& json, const QString& token) {
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isObject() || token.isEmpty())
        return std::nullopt;
    const QJsonObject o = doc.object();
    if (!sameToken(o.value(QLatin1String("token")).toString(), token))
        return std::nullopt;
    const QString event = o.value(QLatin1String("event")).toString();
    KWinReport r;
    if (event == QLatin1String("active")) {
        r.kind = Kind::active;
        const QJsonValue window = o.value(QLatin1String("window"));
        if (!window.isNull()) {
            r.window = windowFrom(window);
            if (!r.window)
                return std::nullopt;
        }
    } else if (event == QLatin1String("closed")) {
        r.kind = Kind::closed;
        r.closedKey = o.value(QLatin1String("key")).toString();
        if (r.closedKey.isEmpty())
            return std::nullopt;
    } else if (event == QLatin1String("windows")) {
        r.kind = Kind::windows;
        const QJsonArray list = o.value(QLatin1String("windows")).toArray();
        for (const QJsonValue& v : list) {
            if (r.windows.size() >= size_t(maxWindows))
                break;
            if (const auto w = windowFrom(v))
                r.windows.push_back(*w);
        }
    } else {
        return std::nullopt;
    }
    return r;
}

KWinScriptBridge::KWinScriptBridge(QDBusConnection bus, ReportedFrontWindow& front, QString scriptDir, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), front_(front), scriptDir_(std::move(scriptDir)) {
    // A new token per run: a script left by an earlier run is not listened to.
    const quint64 words[2] = {QRandomGenerator::system()->generate64(), QRandomGenerator::system()->generate64()};
    token_ = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
    watcher_ = new QDBusServiceWatcher(kwinService, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this, [this](const QString&, const QString&, const QString& owner) {
        kwinOwner_ = owner;
        // A restarted KWin has forgotten the script.
        if (!owner.isEmpty() && loaded_)
            start();
    });
}

KWinScriptBridge::~KWinScriptBridge() {
    if (!loaded_ || kwinOwner_.isEmpty())
        return;
    QDBusMessage unload = QDBusMessage::createMethodCall(kwinService, QStringLiteral("/Scripting"),
                                                         QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("unloadScript"));
    unload << QString::fromLatin1(pluginName);
    bus_.call(unload, QDBus::Block, callTimeoutMs);
    QFile::remove(QDir(scriptDir_).filePath(QStringLiteral("orvalie-kwin.js")));
}

void KWinScriptBridge::readKWinOwner() {
    kwinOwner_ = bus_.interface() ? bus_.interface()->serviceOwner(kwinService).value() : QString();
}

QString KWinScriptBridge::scriptText(const QString& service, const QString& token) {
    QString text = QString::fromUtf8(scriptTemplate);
    text.replace(QLatin1String("@SERVICE@"), service);
    text.replace(QLatin1String("@TOKEN@"), token);
    return text;
}

bool KWinScriptBridge::start() {
    readKWinOwner();
    if (kwinOwner_.isEmpty()) {
        error_ = QCoreApplication::translate("Platform", "KWin absent du bus de session");
        return false;
    }
    if (!loaded_ && !bus_.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportAllSlots)) {
        error_ = QCoreApplication::translate("Platform", "objet D-Bus non enregistré");
        return false;
    }
    QDir().mkpath(scriptDir_);
    QFile::setPermissions(scriptDir_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString path = QDir(scriptDir_).filePath(QStringLiteral("orvalie-kwin.js"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error_ = file.errorString();
        return false;
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(scriptText(bus_.baseService(), token_).toUtf8());
    file.close();

    auto call = [this](const QString& method, const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(kwinService, QStringLiteral("/Scripting"),
                                                        QStringLiteral("org.kde.kwin.Scripting"), method);
        m.setArguments(args);
        return bus_.call(m, QDBus::Block, callTimeoutMs);
    };
    // A script of an earlier run may still be loaded under the same name.
    call(QStringLiteral("unloadScript"), {QString::fromLatin1(pluginName)});
    const QDBusMessage id = call(QStringLiteral("loadScript"), {path, QString::fromLatin1(pluginName)});
    if (id.type() != QDBusMessage::ReplyMessage || id.arguments().value(0).toInt() < 0) {
        error_ = id.errorMessage().isEmpty() ? QCoreApplication::translate("Platform", "script refusé") : id.errorMessage();
        qCWarning(logKWin, "Script KWin non chargé : %s", qUtf8Printable(error_));
        return false;
    }
    const QDBusMessage started = call(QStringLiteral("start"), {});
    if (started.type() != QDBusMessage::ReplyMessage) {
        error_ = started.errorMessage();
        qCWarning(logKWin, "Script KWin non lancé : %s", qUtf8Printable(error_));
        return false;
    }
    loaded_ = true;
    error_.clear();
    qCInfo(logKWin, "Script KWin chargé");
    return true;
}

Availability KWinScriptBridge::availability() const {
    if (loaded_ && !kwinOwner_.isEmpty())
        return Availability::yes();
    return Availability::no(QCoreApplication::translate(
        "Platform", "KDE Plasma (Wayland) : le script KWin qui donne la fenêtre au premier plan n'a pas pu être chargé (%1).")
                                .arg(error_.isEmpty() ? QCoreApplication::translate("Platform", "KWin absent") : error_));
}

void KWinScriptBridge::Report(const QString& json) {
    // Only KWin runs the script; any other client of the bus is turned away.
    const QString sender = calledFromDBus() ? message().service() : QString();
    if (sender.isEmpty() || kwinOwner_.isEmpty() || sender != kwinOwner_) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("refusé"));
        return;
    }
    const std::optional<KWinReport> report = KWinReport::parse(json, token_);
    if (!report) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("refusé"));
        return;
    }
    switch (report->kind) {
    case KWinReport::Kind::active:
        front_.show(report->window);
        break;
    case KWinReport::Kind::closed:
        front_.closed(report->closedKey);
        break;
    case KWinReport::Kind::windows:
        windows_ = report->windows;
        break;
    }
}
