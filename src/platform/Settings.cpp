#include "platform/Settings.h"

#include "platform/AppIdentity.h"
#include "platform/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <climits>
#include <cmath>

namespace {
Settings* replaced = nullptr;
}

Settings::Settings()
    : store_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                         QStringLiteral("Orvalie"), AppIdentity::running())) {}

Settings::Settings(const QString& filePath)
    : store_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

bool Settings::contains(const QString& key) const { return store_->contains(key); }

QVariant Settings::value(const QString& key, const QVariant& fallback) const {
    return store_->value(key, fallback);
}

void Settings::setValue(const QString& key, const QVariant& value) { store_->setValue(key, value); }

void Settings::remove(const QString& key) { store_->remove(key); }

bool Settings::boolValue(const QString& key, bool fallback) const {
    const QVariant v = store_->value(key);
    if (!v.isValid())
        return fallback;
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return v.toBool();
}

double Settings::doubleValue(const QString& key, double fallback) const {
    bool ok = false;
    const double d = store_->value(key).toDouble(&ok);
    return ok ? d : fallback;
}

qint64 Settings::intValue(const QString& key, qint64 fallback) const {
    const QVariant v = store_->value(key);
    if (!v.isValid())
        return fallback;
    bool ok = false;
    // A double goes through the range check below: QVariant's own conversion of
    // one outside the 64-bit range (or NaN) gives no failure, only a wrong number.
    const int type = v.typeId();
    if (type != QMetaType::Double && type != QMetaType::Float) {
        const qint64 i = type == QMetaType::QString ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
        if (ok)
            return i;
    }
    const double d = v.toDouble(&ok);
    constexpr double limit = 9223372036854775808.0;  // 2^63
    if (!ok || !(d >= -limit && d < limit))
        return fallback;
    return static_cast<qint64>(d);
}

QString Settings::stringValue(const QString& key, const QString& fallback) const {
    const QVariant v = store_->value(key);
    return v.isValid() ? v.toString() : fallback;
}

std::optional<QStringList> Settings::list(const QString& key) const {
    if (!store_->contains(key))
        return std::nullopt;
    const QVariant v = store_->value(key);
    // An empty list comes back from the file as a key without a value.
    if (!v.isValid())
        return QStringList{};
    // A one-entry list comes back as the entry alone; an empty text is no entry.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        return s.isEmpty() ? QStringList{} : QStringList{s};
    }
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList();
    if (v.typeId() == QMetaType::QVariantList) {
        QStringList texts;
        for (const QVariant& item : v.toList())
            texts.append(item.toString());
        return texts;
    }
    // A number or a flag written alone stands for a one-entry list.
    return v.canConvert<QString>() ? QStringList{v.toString()} : QStringList{};
}

QStringList Settings::stringList(const QString& key) const { return list(key).value_or(QStringList{}); }

std::optional<QList<int>> Settings::intList(const QString& key) const {
    const std::optional<QStringList> texts = list(key);
    if (!texts)
        return std::nullopt;
    QList<int> out;
    for (const QString& text : *texts) {
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        if (!ok || d != std::floor(d) || d < INT_MIN || d > INT_MAX)
            return std::nullopt;
        out.append(int(d));
    }
    return out;
}

QList<int> Settings::intList(const QString& key, const QList<int>& fallback) const {
    return intList(key).value_or(fallback);
}

void Settings::setList(const QString& key, const QStringList& list) { store_->setValue(key, list); }

void Settings::setIntList(const QString& key, const QList<int>& list) {
    QStringList texts;
    for (int n : list)
        texts.append(QString::number(n));
    setList(key, texts);
}

std::optional<QDateTime> Settings::date(const QString& key) const {
    const QVariant v = store_->value(key);
    if (!v.isValid())
        return std::nullopt;
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    QDateTime d = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

void Settings::setDate(const QString& key, const QDateTime& when) {
    store_->setValue(key, when.toUTC().toString(Qt::ISODateWithMs));
}

void Settings::sync() { store_->sync(); }

QString Settings::fileName() const { return store_->fileName(); }

Settings& Settings::standard() {
    if (replaced)
        return *replaced;
    static Settings user;
    return user;
}

void Settings::setStandard(Settings* settings) { replaced = settings; }

TemporarySettings::TemporarySettings()
    : path_(QDir(TemporaryFolder::path()).filePath(QStringLiteral("orvalie-test-%1.conf")
                                      .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()))),
      settings_(std::make_unique<Settings>(path_)),
      previous_(replaced) {
    Settings::setStandard(settings_.get());
}

TemporarySettings::~TemporarySettings() {
    Settings::setStandard(previous_);
    settings_.reset();
    QFile::remove(path_);
}
